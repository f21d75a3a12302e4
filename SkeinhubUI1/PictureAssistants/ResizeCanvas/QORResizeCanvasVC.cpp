/*
 * Lays out the resize sheet and ties its fields, steppers and radio buttons to the width and
 * height held by the base class. Creating a controller registers the builder, and loading the
 * window runs the base setup first, then fills the controls, then hands each field and stepper
 * pair to the edit helper. New sizes go through setWidth and setHeight, which store one side and,
 * under the lock, derive the other from m_aspectRatio. The radio buttons only change the flag that
 * keepOriginalScale reports.
 */
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/ResizeCanvasLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 380, kHeight = 230;

// Frames are measured from the bottom left of the content, so a row further down has the smaller
// y: width sits at 230 - 50 = 180 and height at 146.
void BuildResizeCanvas(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Resize Canvas"));
    auto& content = *window->ContentView();
    QorResizeCanvasLayout::SizeRow(ctx, content, "Width:", kHeight - 50, "m_widthTextBox", "m_widthClicker");
    QorResizeCanvasLayout::SizeRow(ctx, content, "Height:", kHeight - 84, "m_heightTextBox", "m_heightClicker");
    // The button spans both rows: it starts at the height row's 146 and its 56 points reach 202,
    // the top of the 22-point width field at 180.
    QorResizeCanvasLayout::LockButton(ctx, content, Foundation::MakeRect(250, kHeight - 84, 28, 56));
    const struct { const char* outlet; const char* title; double y; } radios[] = {
        {"m_scaleRadioButton", "Scale the picture", kHeight - 124},
        {"m_keepOriginalRadioButton", "Keep the original scale", kHeight - 148}};
    // Both buttons share one parent view and one action, the condition under which AppKit treats
    // radio buttons as a single group. The action tells them apart by the sender.
    for (const auto& r : radios) {
        auto radio = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, r.y, 300, 20), AppKit::ButtonType::Radio);
        radio->SetTitle(ProgramLocalizedString(r.title));
        radio->SetIdentifier(r.outlet);
        content.AddSubview(radio);
        ctx.SetAction(radio, "scaleRadioAction:", ctx.Owner());
        ctx.Connect(r.outlet, radio);
    }
    QorResizeCanvasLayout::ButtonBar(ctx, content, kWidth);
    ctx.Connect("window", window);
}

} // namespace

void RegisterQORResizeCanvasVCLayout()
{
    // The constructor calls this for each new controller, so the flag keeps the builder from being
    // added twice.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORResizeCanvasVC::kLayoutName, BuildResizeCanvas}}); });
}

// The names must equal the strings the layout passes to Connect and SetAction. They are matched as
// text, so the compiler does not notice when one side is renamed alone.
void QORResizeCanvasVC::Describe(Foundation::ClassBuilder<QORResizeCanvasVC>& c)
{
    using C = QORResizeCanvasVC;
    c.Outlet("m_widthTextBox", &C::m_widthTextBox)
        .Outlet("m_heightTextBox", &C::m_heightTextBox)
        .Outlet("m_widthClicker", &C::m_widthClicker)
        .Outlet("m_heightClicker", &C::m_heightClicker)
        .Outlet("m_scaleRadioButton", &C::m_scaleRadioButton)
        .Outlet("m_keepOriginalRadioButton", &C::m_keepOriginalRadioButton)
        .Action("scaleRadioAction:", &C::scaleRadioAction);
}

QORResizeCanvasVC::QORResizeCanvasVC() : QORResizeCanvasBase(kLayoutName, kHelpID) { RegisterQORResizeCanvasVCLayout(); }

// The lock is off during the nested call, otherwise setHeight would call back here without end.
// With a ratio of 1.5, 300 mm gives a height of 200, and setHeight then stops at its own lock
// test. The height follows from the value passed in, not from the value stored.
void QORResizeCanvasVC::setWidth(float mm)
{
    setWidthValue(mm);
    if (m_locked) {
        m_locked = false;
        setHeight(mm / m_aspectRatio);
        m_locked = true;
    }
}

// Mirror of setWidth, multiplying instead of dividing: at a ratio of 1.5, 200 mm gives a width of
// 300.
void QORResizeCanvasVC::setHeight(float mm)
{
    setHeightValue(mm);
    if (m_locked) {
        m_locked = false;
        setWidth(mm * m_aspectRatio);
        m_locked = true;
    }
}

void QORResizeCanvasVC::WindowDidLoad()
{
    QORResizeCanvasBase::WindowDidLoad();
    setupControls();
    initMeasurementEditHelper();
}

// The cast drops the fraction, so 209.9 mm is shown as 209 while m_width and m_height keep their
// exact values. A control whose outlet is gone is passed over.
void QORResizeCanvasVC::setupControls()
{
    const struct { std::weak_ptr<AppKit::TextField> field; std::weak_ptr<AppKit::Stepper> stepper; float value; } rows[] = {
        {m_widthTextBox, m_widthClicker, m_width}, {m_heightTextBox, m_heightClicker, m_height}};
    for (const auto& row : rows) {
        const auto whole = int64_t(row.value);
        if (auto stepper = row.stepper.lock())
            stepper->SetIntegerValue(whole);
        if (auto field = row.field.lock())
            field->SetIntegerValue(whole);
    }
    if (auto scale = m_scaleRadioButton.lock())
        scale->SetState(m_keepOriginalScale ? 0 : 1);
    if (auto keep = m_keepOriginalRadioButton.lock())
        keep->SetState(m_keepOriginalScale ? 1 : 0);
    showLockState();
}

void QORResizeCanvasVC::initMeasurementEditHelper()
{
    // whole millimetres, or inches with two decimals read back to whole millimetres
    const int32_t type = m_metric ? 0 : 2;
    // Needs the controller to be owned by a shared_ptr already, so this cannot run from the
    // constructor.
    auto self = shared_from_this();
    const struct { std::weak_ptr<AppKit::TextField> field; std::weak_ptr<AppKit::Stepper> stepper; const char* key; } rows[] = {
        {m_widthTextBox, m_widthClicker, "width"}, {m_heightTextBox, m_heightClicker, "height"}};
    for (const auto& row : rows) {
        auto stepper = row.stepper.lock();
        // The stepper supplies the limits for the pair, so a row without one is skipped.
        if (!stepper)
            continue;
        QorMeasurementEditHelper::SetFormatterByType(type, self, row.field.lock(), stepper, row.key,
                                                     float(stepper->MinValue()), float(stepper->MaxValue()), m_unbinder);
    }
}

void QORResizeCanvasVC::scaleRadioAction(const std::shared_ptr<Foundation::Object>& sender)
{
    // A sender other than the keep button selects scaling. The null test matters: a null sender
    // would otherwise compare equal to an expired outlet and select keeping.
    m_keepOriginalScale = sender && sender == m_keepOriginalRadioButton.lock();
}

std::shared_ptr<AppKit::Control> QORResizeCanvasVC::heightLimitControl() const { return m_heightClicker.lock(); }
