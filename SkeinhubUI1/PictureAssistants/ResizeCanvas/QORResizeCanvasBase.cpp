/*
 * Holds the size, proportion and lock of a canvas resize sheet and brings the sheet to its end.
 * setCanvasSize turns the host's tenths into millimetres and fixes the proportion, subclasses
 * carry out the edits in setWidth and setHeight, and getCanvasSize turns the result back into
 * tenths. OK and the lock button first make the window first responder, so that a pending field
 * edit is settled before the sizes are used.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasBase.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <cmath>

using namespace QorPlatform;

namespace {

// Tenths cut to an integer, then to whole millimetres; what cannot be a size gives 0.
double WholeMillimetreTenths(float mm)
{
    const double tenths = double(mm) * 10.0;
    if (!std::isfinite(tenths) || tenths <= 0)
        return 0;
    // The cap keeps the conversion to int64_t in range. For example, 123.46 mm is 1234.6 tenths,
    // cut to 1234, and the integer division then makes it 1230.
    const auto cut = int64_t(std::min(tenths, 1e15));
    return double(cut / 10 * 10);
}

// The lock pictures are drawn, not shipped: a body and a shackle, open to the right when
// unlocked. A picture of the same name in the library's resources takes their place.
std::shared_ptr<Graphics::Image> LockPicture(const char* name, bool locked)
{
    if (auto shipped = SkeinhubUI1Locator::ImageForResource(name, "png"))
        return shipped;
    return Graphics::DrawingHandlerImageRep::ImageWithSize({16, 20}, false, [locked](Graphics::RectF) {
        const auto context = Graphics::GraphicsContext::CurrentContext();
        if (!context)
            return false;
        const Graphics::Color ink{0.25, 0.25, 0.25, 1};
        context->Fill(Graphics::BezierPath::WithRoundedRect(1, 1, 14, 10, 2, 2), ink);
        Graphics::BezierPath shackle;
        // Locked, the shackle spans x 4 to 12, centred over the body, with both legs reaching the
        // body's top at y 11. Unlocked, it moves 5 to the right and its left leg ends at 14, clear
        // of the body.
        const double left = locked ? 4 : 9, right = left + 8;
        shackle.MoveToPoint({left, locked ? 11.0 : 14.0});
        shackle.LineToPoint({left, 15});
        shackle.CurveToPoint({right, 15}, {left, 20.5}, {right, 20.5});
        shackle.LineToPoint({right, 11});
        shackle.SetLineWidth(2);
        context->Stroke(shackle, ink);
        return true;
    });
}

} // namespace

void QORResizeCanvasBase::Describe(Foundation::ClassBuilder<QORResizeCanvasBase>& c)
{
    using C = QORResizeCanvasBase;
    // Writes to these properties go through the virtual setters, so they obey the same rules as an
    // edit in the sheet.
    c.Property("width", [](const C& w) { return double(w.width()); }, [](C& w, double v) { w.setWidth(float(v)); })
        .Property("height", [](const C& w) { return double(w.height()); },
                  [](C& w, double v) { w.setHeight(float(v)); })
        .Outlet("m_OKButton", &C::m_OKButton)
        .Outlet("m_cancelButton", &C::m_cancelButton)
        .Outlet("m_helpButton", &C::m_helpButton)
        .Outlet("m_lockUnlockButton", &C::m_lockUnlockButton)
        .Action("OKAction:", &C::OKAction)
        .Action("cancelAction:", &C::cancelAction)
        .Action("dismissAction:", &C::dismissAction)
        .Action("helpAction:", &C::helpAction)
        .Action("lockUnlockAction:", &C::lockUnlockAction);
}

QORResizeCanvasBase::QORResizeCanvasBase(const char* layoutName, const char* helpID)
    : WindowController(layoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()), m_helpID(helpID)
{
}

void QORResizeCanvasBase::setCanvasSize(Foundation::Size tenths)
{
    // Both sides are stored directly and not through setWidth and setHeight, so the lock cannot
    // alter one side while the other is being set.
    setWidthValue(float(tenths.width) * 0.1f);
    setHeightValue(float(tenths.height) * 0.1f);
    // A ratio of 0 or infinity would send the other side to infinity under the lock.
    const float ratio = m_width / m_height;
    // The proportion is width over height: 2000 x 1000 tenths gives 2. It stays that of the given
    // size, whatever is edited later.
    m_aspectRatio = m_height != 0 && std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f;
}

Foundation::Size QORResizeCanvasBase::getCanvasSize() const
{
    return {WholeMillimetreTenths(m_width), WholeMillimetreTenths(m_height)};
}

void QORResizeCanvasBase::OKAction(const std::shared_ptr<Foundation::Object>&)
{
    // Taking first-responder status ends an edit in progress, or is refused by a field
    // whose text its formatter will not take.
    auto window = GetWindow();
    // Code 1 reports acceptance, and the two cancelling actions report 0. When the field refuses
    // to give up its edit, the sheet stays open.
    if (window && window->MakeFirstResponder(window))
        closeDialogWithReturnCode(1);
}

void QORResizeCanvasBase::cancelAction(const std::shared_ptr<Foundation::Object>&) { closeDialogWithReturnCode(0); }

void QORResizeCanvasBase::dismissAction(const std::shared_ptr<Foundation::Object>&) { closeDialogWithReturnCode(0); }

void QORResizeCanvasBase::closeDialogWithReturnCode(long code)
{
    // Bindings are released before the window ends, whether the size was accepted or not.
    m_unbinder->UnbindAll();
    if (auto window = GetWindow())
        AppKit::EndSheetOrOrderOut(window, code);
}

void QORResizeCanvasBase::helpAction(const std::shared_ptr<Foundation::Object>&)
{
    sendShowHelpWithIdentifier(m_helpID, m_helpButton.lock());
}

void QORResizeCanvasBase::showLockState()
{
    auto button = m_lockUnlockButton.lock();
    if (!button)
        return;
    button->SetState(m_locked ? 1 : 0);
    button->SetImage(LockPicture(lockImageName(), m_locked));
}

void QORResizeCanvasBase::lockUnlockAction(const std::shared_ptr<Foundation::Object>& sender)
{
    auto button = m_lockUnlockButton.lock();
    if (!button || sender != button)
        return;
    auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(window)) {
        // The click has already changed the button's own state, so it is set back to match
        // m_locked, which has not changed.
        showLockState();
        return;
    }
    m_locked = button->State() != 0;
    showLockState();
    if (!m_locked)
        return;
    // Turning the lock on restores the proportion, with the width leading unless the height would
    // leave its range. With proportion 2, width 300 gives height 150. With proportion 0.05 and a
    // limit of 3000, width 300 would need height 6000, so a height of 1000 leads instead and the
    // width becomes 50.
    const float follow = m_width / m_aspectRatio;
    auto limit = heightLimitControl();
    if (limit && (follow > limit->MaxValue() || follow < limit->MinValue()))
        setWidth(m_height * m_aspectRatio);
    else
        setHeight(follow);
}
