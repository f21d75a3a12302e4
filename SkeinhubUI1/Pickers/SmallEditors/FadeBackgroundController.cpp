/*
 * Builds the sheet with the fade slider and turns its movement into notifications. The binding
 * writes to the `sliderPct` property, which rounds the value and calls setSliderPct; a real change
 * there is stored and then posted. Closing the sheet alters no value.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/FadeBackgroundController.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 360, kHeight = 120;

void BuildFadeBackground(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    content->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Background Fade"), Foundation::MakeRect(16, 84, 300, 20)));
    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(16, 52, kWidth - 32, 24));
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    slider->SetContinuous(true);
    slider->SetIdentifier("sliderPct");
    content->AddSubview(slider);
    // Lets the binding pass values on while the knob is being dragged, not just when it is let go.
    AppKit::BindingOptions live;
    live.continuouslyUpdatesValue = true;
    ctx.Bind(slider, "value", owner, "sliderPct", live);
    auto close = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 106, 12, 90, 28));
    close->SetTitle(ProgramLocalizedString("Close"));
    content->AddSubview(close);
    ctx.SetAction(close, "fadeBackgroundClose:", owner);
    ctx.Connect("window", window);
}

} // namespace

void RegisterFadeBackgroundLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{FadeBackgroundController::kLayoutName, BuildFadeBackground}}); });
}

// The setter turns 49.6 into 50, and NaN or infinity into 0. The clamp comes before the rounding
// so that the result fits an int32_t; the range 0 to 100 is set by the slider, not here.
void FadeBackgroundController::Describe(Foundation::ClassBuilder<FadeBackgroundController>& c)
{
    // The slider gives any double; the percentage is whole.
    c.Property(
         "sliderPct", [](const FadeBackgroundController& f) { return int64_t(f.sliderPct()); },
         [](FadeBackgroundController& f, double v) { f.setSliderPct(std::isfinite(v) ? int32_t(std::lround(std::clamp(v, -1e9, 1e9))) : 0); })
        .Action("fadeBackgroundClose:", &FadeBackgroundController::fadeBackgroundClose);
}

FadeBackgroundController::FadeBackgroundController() : WindowController(kLayoutName) { RegisterFadeBackgroundLayout(); }

void FadeBackgroundController::setSliderPct(int32_t pct)
{
    // Neighbouring slider positions often round alike: 49.8 and 50.2 both give 50, and the second
    // one stops here.
    if (pct == m_sliderPct)
        return;
    Foundation::SetObserved(*this, "sliderPct", m_sliderPct, pct);
    // Posted after the value is stored, so a receiver that reads sliderPct() gets the new one.
    // shared_from_this needs a controller that is already owned by a shared_ptr, which rules out a
    // change of value inside the constructor.
    Foundation::NotificationCenter::Default().Post(kFadeBackgroundNotification, shared_from_this());
}

void FadeBackgroundController::fadeBackgroundClose(const std::shared_ptr<Foundation::Object>&)
{
    if (IsWindowLoaded())
        AppKit::EndSheetOf(GetWindow(), 1);
}
