/*
 * Builds the windows of the stitch and splitting option sheets in code and supplies the
 * controllers behind them. The builders tie controls to their controller by name: bindings to
 * properties, actions to methods and connections to outlets, so these strings must match the ones
 * in each Describe. Popup choices reach the controller through bindings while the sheet is open,
 * and closing only ends it. The tolerance field and its stepper are set up later, in
 * WindowDidLoad, because their format depends on the user's units.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Used both for the field's formatter and in the "tolerance" setter, so what can be typed and what
// is stored share one range.
constexpr float kMinToleranceMm = 1.0f, kMaxToleranceMm = 3.0f;


// The popups made here are bound by selectedIndex, so the order of the titles is the meaning of
// the stored number. Moving "Straight line" from index 1, for instance, would break the test in
// methodChanged.
std::shared_ptr<AppKit::PopUpButton> Choices(AppKit::LayoutContext& ctx, Foundation::Rect frame, const char* id,
                                             std::initializer_list<const char*> titles)
{
    auto popup = ctx.Make<AppKit::PopUpButton>(frame);
    popup->SetIdentifier(id);
    for (const char* t : titles)
        popup->AddItemWithTitle(ProgramLocalizedString(t));
    return popup;
}

// With toOwner off the action is set without a target. The stitch sheet's help button uses this,
// since its action is not one that StitchOptionsController describes.
std::shared_ptr<AppKit::Button> PushButton(AppKit::LayoutContext& ctx, Foundation::Rect frame, const char* id,
                                           const char* title, const char* action, bool toOwner = true)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetIdentifier(id);
    button->SetTitle(ProgramLocalizedString(title));
    ctx.SetAction(button, action, toOwner ? ctx.Owner() : nullptr);
    return button;
}

void BuildStitchOptions(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 400, 150), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    content->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(20, 104, 160, 20), "Sensitivity:"));
    auto sensitivity = Choices(ctx, Foundation::MakeRect(190, 100, 180, 26), "lengthSensitivity", {"Low", "Medium", "High"});
    ctx.Bind(sensitivity, "selectedIndex", ctx.Owner(), "lengthSensitivity");
    content->AddSubview(sensitivity);
    content->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(20, 68, 160, 20), "Minimum stitch length:"));
    auto length = Choices(ctx, Foundation::MakeRect(190, 64, 180, 26), "minLength", {"0.6 mm", "0.8 mm", "1.0 mm"});
    ctx.Bind(length, "selectedIndex", ctx.Owner(), "minLength");
    content->AddSubview(length);
    auto help = PushButton(ctx, Foundation::MakeRect(20, 16, 28, 28), "help", "?", "qorUiFrameworkActnShowHelp:", false);
    content->AddSubview(help);
    // Fills the m_help outlet, through which WindowDidLoad gives the button its help identifier.
    ctx.Connect("ctrlHelpBtn", help);
    content->AddSubview(PushButton(ctx, Foundation::MakeRect(290, 16, 90, 28), "close", "OK", "clickClose:"));
    ctx.Connect("window", window);
}

void BuildSplittingOptions(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 420, 220), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    content->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(20, 176, 170, 20), "Split method:"));
    auto method = Choices(ctx, Foundation::MakeRect(200, 172, 200, 26), "method", {"Intelligent", "Straight line"});
    ctx.Bind(method, "selectedIndex", ctx.Owner(), "method");
    // The popup has an action besides its binding: the binding stores the index, and the action
    // switches the controls that depend on it. methodChanged reads m_method and not the popup, so
    // it needs the index stored by then.
    ctx.SetAction(method, "methodChanged:", ctx.Owner());
    content->AddSubview(method);
    content->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(20, 140, 170, 20), "Tolerance:"));
    // Neither the field nor the stepper is bound here; they are only handed to the controller as
    // outlets, for SetFormatterByType to tie to "tolerance".
    auto tolerance = ctx.Make<AppKit::TextField>(Foundation::MakeRect(200, 138, 90, 22));
    tolerance->SetIdentifier("tolerance");
    content->AddSubview(tolerance);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(294, 136, 19, 27));
    stepper->SetIdentifier("toleranceStepper");
    content->AddSubview(stepper);
    content->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(20, 104, 170, 20), "Compensation:"));
    auto compensation = Choices(ctx, Foundation::MakeRect(200, 100, 200, 26), "compensation", {"None", "Low", "High"});
    ctx.Bind(compensation, "selectedIndex", ctx.Owner(), "compensation");
    content->AddSubview(compensation);
    auto alignment = ctx.Make<AppKit::Button>(Foundation::MakeRect(20, 66, 380, 20));
    alignment->SetButtonType(AppKit::ButtonType::Switch);
    alignment->SetIdentifier("alignment");
    alignment->SetTitle(ProgramLocalizedString("Add alignment stitches for turnable hoops"));
    ctx.Bind(alignment, "value", ctx.Owner(), "alignment");
    content->AddSubview(alignment);
    content->AddSubview(PushButton(ctx, Foundation::MakeRect(20, 16, 28, 28), "help", "?", "clickHelp:"));
    content->AddSubview(PushButton(ctx, Foundation::MakeRect(310, 16, 90, 28), "close", "OK", "clickClose:"));
    ctx.Connect("tfTolerance", tolerance);
    ctx.Connect("stepper", stepper);
    // The outlet bnPopup is the compensation popup, not the method one; methodChanged enables and
    // disables it.
    ctx.Connect("bnPopup", compensation);
    ctx.Connect("window", window);
}

} // namespace

// A label is a text field that cannot be edited and has no bezel or background. The caller must
// still add it to a view.
std::shared_ptr<AppKit::TextField> LayoutLabel(AppKit::LayoutContext& ctx, Foundation::Rect frame, const char* text)
{
    auto label = ctx.Make<AppKit::TextField>(frame);
    label->SetStringValue(ProgramLocalizedString(text));
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    return label;
}

// May be called any number of times and from several threads: the once flag lets the layouts be
// added a single time.
void RegisterOptionSheetLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kStitchOptionsLayout, BuildStitchOptions}, {kSplittingOptionsLayout, BuildSplittingOptions}});
    });
}

// The properties are exchanged as signed indexes but stored unsigned, so without the lower bound
// of 0 an index of -1 would turn into 18446744073709551615.
void StitchOptionsController::Describe(Foundation::ClassBuilder<StitchOptionsController>& c)
{
    // Choice indexes; a negative one from a cleared popup counts as the first.
    c.Property(
         "lengthSensitivity", [](const StitchOptionsController& s) { return int64_t(s.lengthSensitivity()); },
         [](StitchOptionsController& s, int64_t v) { s.setLengthSensitivity(uint64_t(std::max<int64_t>(v, 0))); })
        .Property(
            "minLength", [](const StitchOptionsController& s) { return int64_t(s.minLength()); },
            [](StitchOptionsController& s, int64_t v) { s.setMinLength(uint64_t(std::max<int64_t>(v, 0))); })
        .Outlet("ctrlHelpBtn", &StitchOptionsController::m_help)
        .Action("clickClose:", &StitchOptionsController::clickClose);
}

// Replaces the identifier "help" set by the layout with the one that names this sheet's topic. A
// missing outlet is passed over.
void StitchOptionsController::WindowDidLoad()
{
    if (auto help = ctrlHelpBtn())
        help->SetIdentifier("DesignExportOptions");
}

// Nothing is copied from the controls here, as both popups are bound to their options.
void StitchOptionsController::clickClose(const std::shared_ptr<Foundation::Object>&) { EndSheetOf(GetWindow(), 1); }

void SplittingOptionsController::Describe(Foundation::ClassBuilder<SplittingOptionsController>& c)
{
    c.Property("method", &SplittingOptionsController::method, [](SplittingOptionsController& s, int32_t v) { s.setMethod(v); })
        .Property("tolerance", [](const SplittingOptionsController& s) { return double(s.tolerance()); },
                  [](SplittingOptionsController& s, double v) {
                      // The field gives millimetres; the option holds whole ones within the sheet's range.
                      const double held = v == v ? std::clamp(v, double(kMinToleranceMm), double(kMaxToleranceMm)) : 1.0;
                      // Adding a half before the fraction is cut rounds to the nearest whole: 2.4
                      // gives 2 and 2.5 gives 3. Clamping comes first, so 7 gives 3 and 0.2 gives
                      // 1. NaN, the one value not equal to itself, has become 1 by now, which
                      // keeps the conversion to an integer defined.
                      s.setTolerance(uint64_t(held + 0.5));
                  })
        .Property("compensation", &SplittingOptionsController::compensation,
                  [](SplittingOptionsController& s, int32_t v) { s.setCompensation(v); })
        .Property("alignment", &SplittingOptionsController::alignment, [](SplittingOptionsController& s, bool v) { s.setAlignment(v); })
        .Outlet("tfTolerance", &SplittingOptionsController::m_tfTolerance)
        .Outlet("stepper", &SplittingOptionsController::m_stepper)
        .Outlet("bnPopup", &SplittingOptionsController::m_bnPopup)
        .Action("methodChanged:", &SplittingOptionsController::methodChanged)
        .Action("clickClose:", &SplittingOptionsController::clickClose)
        .Action("clickHelp:", [](SplittingOptionsController&, const std::shared_ptr<Foundation::Object>&) {})
        .Action("toleranceChanged:", [](SplittingOptionsController&, const std::shared_ptr<Foundation::Object>&) {});
}

// The unbinder is made here and not on loading, because clickClose uses it without a null test.
SplittingOptionsController::SplittingOptionsController()
    : WindowController(kSplittingOptionsLayout), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
}

// Runs once the outlets are connected, since the formatter and methodChanged both work on them.
void SplittingOptionsController::WindowDidLoad()
{
    const auto settings = Foundation::Make<QORConfigureSettingsBase>();
    const Foundation::Value metric = settings->IsMetric();
    // A units setting that has no value counts as metric.
    const bool isMetric = metric.IsNil() || metric.AsBool();
    // The limits are passed in millimetres whichever format is chosen, as the "tolerance" property
    // holds millimetres.
    QorMeasurementEditHelper::SetFormatterByType(isMetric ? 0 : 2, shared_from_this(), m_tfTolerance, m_stepper, "tolerance",
                                                 kMinToleranceMm, kMaxToleranceMm, m_unbinder);
    // Brings the enabled controls in line with the method the sheet opens with, as no popup action
    // has been sent yet. The sender is not used, so null will do.
    methodChanged(nullptr);
}

// Compensation applies to the straight line method (index 1) and tolerance to any other, so
// exactly one of the two groups is enabled. With method 0 the field and stepper are on and the
// compensation popup is off. Outlets are tested first, so a call without them does nothing.
void SplittingOptionsController::methodChanged(const std::shared_ptr<Foundation::Object>&)
{
    const bool straight = m_method == 1;
    if (m_bnPopup)
        m_bnPopup->SetEnabled(straight);
    if (m_tfTolerance)
        m_tfTolerance->SetEnabled(!straight);
    if (m_stepper)
        m_stepper->SetEnabled(!straight);
}

void SplittingOptionsController::clickClose(const std::shared_ptr<Foundation::Object>&)
{
    // The unbinder was handed to SetFormatterByType on loading; the tolerance controls are
    // released through it before the sheet ends, while the window is still in use.
    m_unbinder->UnbindAll();
    EndSheetOf(GetWindow(), 1);
}
