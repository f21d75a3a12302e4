/*
 * Builds and runs the density sheet. Field and stepper are both bound to the one "density"
 * property, so a change in either shows in the other. The buttons only end the sheet with a code;
 * the value stays in the controller whichever was pressed, so the caller has to look at the code
 * before using it.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADensityWC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 340, kHeight = 150;

void BuildDensityWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    content->AddSubview(
        AppKit::TextField::Label(ProgramLocalizedString("Stitch density:"), Foundation::MakeRect(20, 96, 130, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(156, 94, 60, 22));
    field->SetIdentifier("ctrlDensityTF");
    auto whole = Foundation::Make<AppKit::NumberFormatter>();
    whole->SetMaximumFractionDigits(0);
    whole->SetAllowsFloats(false);
    // An emptied field gives nil instead of a number, and that arrives in SetNilValueForKey.
    whole->SetBlankIsNil(true);
    // The range of 1 to 10 is kept by this formatter and by the stepper's limits; setDensity
    // stores what it is given.
    whole->SetMinimum(double(PSADensityWC::kMinDensity));
    whole->SetMaximum(double(PSADensityWC::kMaxDensity));
    field->SetFormatter(whole);
    content->AddSubview(field);
    ctx.Bind(field, "value", ctx.Owner(), "density");
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(220, 94, 15, 22));
    stepper->SetIdentifier("ctrlDensityST");
    stepper->SetMinValue(double(PSADensityWC::kMinDensity));
    stepper->SetMaxValue(double(PSADensityWC::kMaxDensity));
    stepper->SetIncrement(1);
    content->AddSubview(stepper);
    ctx.Bind(stepper, "value", ctx.Owner(), "density");

    PictureAssistantLayouts::AddHelpCancelOKButtons(ctx, *content, kWidth);
    ctx.Connect("window", window);
}

void RegisterDensityLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{PSADensityWC::kLayoutName, BuildDensityWindow}}); });
}

} // namespace

void PSADensityWC::Describe(Foundation::ClassBuilder<PSADensityWC>& c)
{
    using W = PSADensityWC;
    // Bindings see a signed number, converted both ways here.
    c.Property("density", [](const W& w) { return int64_t(w.density()); },
               [](W& w, int64_t v) { w.setDensity(uint64_t(v)); })
        .Action("onOKPressed:", &W::onOKPressed)
        .Action("onCancelPressed:", &W::onCancelPressed)
        .Action("onHelpPressed:", &W::onHelpPressed);
}

// The base is built first and gets only the name; the builder is registered after it, so the
// layout must not be looked up before construction is over.
PSADensityWC::PSADensityWC() : WindowController(kLayoutName) { RegisterDensityLayout(); }

void PSADensityWC::setDensity(uint64_t density) { Foundation::SetObserved(*this, "density", m_density, density); }

// Does not touch the density: Cancel does not put back an earlier value.
void PSADensityWC::closeWithCode(long code) { AppKit::EndSheetOf(GetWindow(), code); }

void PSADensityWC::onOKPressed(const std::shared_ptr<Foundation::Object>&) { closeWithCode(kOK); }

void PSADensityWC::onCancelPressed(const std::shared_ptr<Foundation::Object>&) { closeWithCode(kCancel); }

void PSADensityWC::onHelpPressed(const std::shared_ptr<Foundation::Object>&)
{
    sendShowHelpWithIdentifier(kHelpIdentifier, nullptr);
}

// Without this an emptied field would have no number to store. Clearing a 7 leaves 7 in place
// until the queued block runs, which then sets 1.
void PSADensityWC::SetNilValueForKey(const std::string& key)
{
    if (key != "density")
        return;
    // Not inside the binding's own call: the field shows the new value after it.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    // Holds the controller weakly, so a sheet that has gone by then is left alone.
    Foundation::DispatchAsyncMain([weak] {
        if (auto self = std::static_pointer_cast<PSADensityWC>(weak.lock()))
            self->setDensity(kClearedDensity);
    });
}
