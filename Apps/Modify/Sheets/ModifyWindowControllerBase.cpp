/*
 * Carries the shared life of a parameter sheet: it reads the unit setting when made, keeps a
 * preview's zoom slider and view in step, and ends the sheet on OK or Cancel. Both endings take a
 * copy of the ender, call it with the window and a result code, then undo the measurement
 * bindings. OK first makes the edited field commit and stops there if it refuses.
 */
#include "Apps/Modify/Sheets/ModifyWindowControllerBase.h"

#include "Apps/Modify/SharedData.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;

QorUIFrameworkModalEnder::QorUIFrameworkModalEnder()
    : m_callable([](const Controller&, const WindowPtr& window, long code) { AppKit::EndSheetOf(window, code); })
{
}

void QorUIFrameworkModalEnder::call(const Controller& controller, const WindowPtr& window, long code) const
{
    // The argument is a reference, so the callable could reset the very pointer it refers to; this
    // copy keeps the controller alive until the call returns.
    const Controller held = controller;
    if (m_callable)
        m_callable(held, window, code);
}

void ModifyWindowControllerBase::Describe(Foundation::ClassBuilder<ModifyWindowControllerBase>& c)
{
    using W = ModifyWindowControllerBase;
    c.Property("isMetric", &W::isMetric, &W::setIsMetric)
        .Action("clickOK:", &W::clickOK)
        .Action("clickCancel:", &W::clickCancel);
}

std::optional<float> SheetZoomForPercentage(float percent)
{
    // With a real-size scale of 2, 150 percent gives a zoom of 0.75. A scale of 0 makes the result
    // non-finite, which yields no value.
    const float zoom = percent / 100.0f / SharedData::configureSettings().RealSizeAsScale();
    return std::isfinite(zoom) && zoom > 0 ? std::optional<float>(zoom) : std::nullopt;
}

std::optional<float> SheetPercentageForViewScale(float storedPercent, float scale)
{
    const float r = SharedData::configureSettings().RealSizeAsScale();
    if (!std::isfinite(scale) || !(scale > 0) || !std::isfinite(r) || !(r > 0))
        return std::nullopt;
    // With a real-size scale of 2, a stored 150 matches a view scale of 0.75 and yields nothing,
    // while a view scale of 1 yields 200.
    if (std::fabs(storedPercent / 100.0f / r - scale) / scale < 0.0001f)
        return std::nullopt;
    return scale * 100.0f * r;
}

void ModifyWindowControllerBase::setSheetZoomPercentage(float& stored, float percent, QORZoomView* view)
{
    // The percentage is stored and announced even when it gives no usable zoom; in that case the
    // view stays as it was.
    Foundation::SetObserved(*this, "zoomPercentage", stored, percent);
    if (const auto zoom = SheetZoomForPercentage(percent); view && zoom)
        view->ZoomSet(*zoom, true);
}

void ModifyWindowControllerBase::setSheetZoomPercentageFromViewScale(float& stored, float scale)
{
    const auto percent = SheetPercentageForViewScale(stored, scale);
    if (!percent)
        return;
    WillChangeValueForKey("zoomPercentage");
    stored = *percent;
    DidChangeValueForKey("zoomPercentage");
}

ModifyWindowControllerBase::ModifyWindowControllerBase(const std::string& layoutName)
    : WindowController(layoutName), m_isMetric(SharedData::configureSettings().IsMetricAsBool()),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    m_settings.reserve(10);
}

// The layout's name is the class's.
ModifyWindowControllerBase::~ModifyWindowControllerBase() { Foundation::Log("~%s\n", LayoutName().c_str()); }

void ModifyWindowControllerBase::setIsMetric(bool on) { Foundation::SetObserved(*this, "isMetric", m_isMetric, on); }

QorUIFrameworkModalEnder ModifyWindowControllerBase::ender() const
{
    // Callers get a copy, so the lock is not held while the ender runs and a callback may call
    // setEnder.
    std::lock_guard lock(m_enderLock);
    return m_ender;
}

void ModifyWindowControllerBase::setEnder(const QorUIFrameworkModalEnder& ender)
{
    std::lock_guard lock(m_enderLock);
    m_ender = ender;
}

bool ModifyWindowControllerBase::doClickOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    // Making the window itself first responder takes focus from the field being edited, which
    // forces it to commit.
    if (window && !window->MakeFirstResponder(window))
        return false;
    // The ender may drop the last outside reference, and the unbinder is still used afterwards.
    auto self = std::static_pointer_cast<AppKit::WindowController>(shared_from_this());
    ender().call(self, window, kSheetOK);
    m_unbinder->UnbindAll();
    return true;
}

void ModifyWindowControllerBase::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    // No commit is attempted here, so an unacceptable entry cannot block Cancel.
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    auto self = std::static_pointer_cast<AppKit::WindowController>(shared_from_this());
    ender().call(self, window, kSheetCancel);
    m_unbinder->UnbindAll();
}

} // namespace Modify
