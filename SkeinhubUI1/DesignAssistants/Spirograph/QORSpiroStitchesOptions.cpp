/*
 * Builds the stitch options sheet and keeps its three values in step with the controls. The
 * constructor registers the layout; when the window loads, the builder connects the outlets and
 * WindowDidLoad fills the controls from the values the owner set beforehand. Edits go straight
 * into the members through the setters, with lengths held in millimetres whatever unit is shown.
 * Cancel therefore restores nothing: it differs from OK in the code it ends with, and the owner
 * must read the values only after OK.
 */
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroStitchesOptions.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroEditing.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroTexts.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Spiro = QorSoftware::Spiro;

namespace {

// The outlet string serves as identifier and as connection name. The three radios share one
// action, and radioAction, not the buttons, keeps just one of them lit.
std::shared_ptr<AppKit::Button> Radio(AppKit::LayoutContext& ctx, AppKit::View& content, double y, const char* title,
                                      const char* outlet)
{
    auto radio = ctx.Make<AppKit::Button>(Foundation::MakeRect(24, y, 200, 22), AppKit::ButtonType::Radio);
    radio->SetTitle(ProgramLocalizedString(title));
    radio->SetIdentifier(outlet);
    content.AddSubview(radio);
    ctx.Connect(outlet, radio);
    ctx.SetAction(radio, "radioAction:", ctx.Owner());
    return radio;
}

// The field's delegate is the owner, so typing reaches controlTextDidChange. The stepper gets no
// action here; it is handed to the measurement helper together with the field once the window has
// loaded. The limits are in millimetres.
void Labelled(AppKit::LayoutContext& ctx, AppKit::View& content, double y, const char* label, const char* fieldOutlet,
              const char* stepperOutlet, double lo, double hi)
{
    // The label sits 3 points higher than the box so that their texts line up.
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(24, y + 3, 150, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(180, y, 90, 22));
    field->SetIdentifier(fieldOutlet);
    field->SetDelegate(ctx.Owner());
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(274, y, 15, 22));
    stepper->SetIdentifier(stepperOutlet);
    stepper->SetMinValue(lo);
    stepper->SetMaxValue(hi);
    content.AddSubview(field);
    content.AddSubview(stepper);
    ctx.Connect(fieldOutlet, field);
    ctx.Connect(stepperOutlet, stepper);
}

void BuildSpiroStitchesOptions(AppKit::LayoutContext& ctx)
{
    // Positions count from the bottom left, so the radios at 200, 174 and 148 run downwards and
    // the buttons at 16 are the lowest row.
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 320, 250));
    window->SetTitle(ProgramLocalizedString("Stitch Options"));
    auto& content = *window->ContentView();
    Radio(ctx, content, 200, "Running stitch", "m_runningStitchRadio");
    Radio(ctx, content, 174, "Double stitch", "m_doubleStitchRadio");
    Radio(ctx, content, 148, "Triple stitch", "m_tripleStitchRadio");
    Labelled(ctx, content, 108, "Stitch length:", "m_stitchLengthTextBox", "m_stitchLengthStepper",
             QORSpiroStitchesOptions::kMinStitchLengthMm, QORSpiroStitchesOptions::kMaxStitchLengthMm);
    Labelled(ctx, content, 76, "Maximum gap to trim:", "m_gapToTrimTextBox", "m_gapToTrimStepper",
             QORSpiroStitchesOptions::kMinGapToTrimMm, QORSpiroStitchesOptions::kMaxGapToTrimMm);

    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 28, 28));
    help->SetTitle("?");
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(124, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(220, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    for (const auto& button : {help, cancel, ok})
        content.AddSubview(button);
    ctx.SetAction(ok, "OKAction:", ctx.Owner());
    ctx.SetAction(cancel, "cancelAction:", ctx.Owner());
    ctx.SetAction(help, "helpAction:", ctx.Owner());
    ctx.Connect("m_helpButton", help);
    // Gives the controller its window, which OK and Cancel need in order to close the sheet.
    ctx.Connect("window", window);
}

} // namespace

void RegisterSpiroStitchesOptionsLayouts()
{
    // The constructor calls this for each new sheet; the flag lets only the first call add the
    // layout, even when two threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORSpiroStitchesOptions::kLayoutName, BuildSpiroStitchesOptions}}); });
}

void QORSpiroStitchesOptions::Describe(ClassBuilder<QORSpiroStitchesOptions>& c)
{
    // These property names are also the keys the setters pass to SetObserved, and the two lengths'
    // names are given to the measurement helper as well. A rename has to reach all of those
    // places.
    c.Property("stitchLength", &QORSpiroStitchesOptions::stitchLength, &QORSpiroStitchesOptions::setStitchLength)
        .Property("maxGapToTrim", &QORSpiroStitchesOptions::maxGapToTrim, &QORSpiroStitchesOptions::setMaxGapToTrim)
        .Property("numStitches", &QORSpiroStitchesOptions::numStitches, &QORSpiroStitchesOptions::setNumStitches)
        .Outlet("m_runningStitchRadio", &QORSpiroStitchesOptions::m_runningStitchRadio)
        .Outlet("m_doubleStitchRadio", &QORSpiroStitchesOptions::m_doubleStitchRadio)
        .Outlet("m_tripleStitchRadio", &QORSpiroStitchesOptions::m_tripleStitchRadio)
        .Outlet("m_helpButton", &QORSpiroStitchesOptions::m_helpButton)
        .Outlet("m_stitchLengthStepper", &QORSpiroStitchesOptions::m_stitchLengthStepper)
        .Outlet("m_gapToTrimStepper", &QORSpiroStitchesOptions::m_gapToTrimStepper)
        .Outlet("m_stitchLengthTextBox", &QORSpiroStitchesOptions::m_stitchLengthTextBox)
        .Outlet("m_gapToTrimTextBox", &QORSpiroStitchesOptions::m_gapToTrimTextBox)
        .Action("radioAction:", &QORSpiroStitchesOptions::radioAction)
        .Action("controlTextDidChange:", &QORSpiroStitchesOptions::controlTextDidChange)
        .Action("OKAction:", &QORSpiroStitchesOptions::OKAction)
        .Action("cancelAction:", &QORSpiroStitchesOptions::cancelAction)
        .Action("dismissAction:", &QORSpiroStitchesOptions::dismissAction)
        .Action("helpAction:", &QORSpiroStitchesOptions::helpAction);
}

// The unbinder is made here, before any binding can exist, because OK and Cancel use it without a
// null check.
QORSpiroStitchesOptions::QORSpiroStitchesOptions()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterSpiroStitchesOptionsLayouts();
}

QORSpiroStitchesOptions::~QORSpiroStitchesOptions() = default;

void QORSpiroStitchesOptions::setNumStitches(int n)
{
    // Limits the count to 1 to 3, the values the radios can show: 0 becomes 1 and 7 becomes 3.
    Foundation::SetObserved(*this, "numStitches", m_numStitches, n <= 0 ? 1 : n >= 4 ? 3 : n);
}

// The test for not a number comes before the clamp because every comparison with such a value is
// false, so the clamp could not be relied on to bring it into range.
void QORSpiroStitchesOptions::setStitchLength(float mm)
{
    // Not a number is no length: the lower limit.
    const float v = std::isnan(mm) ? kMinStitchLengthMm : std::clamp(mm, kMinStitchLengthMm, kMaxStitchLengthMm);
    Foundation::SetObserved(*this, "stitchLength", m_stitchLength, v);
}

void QORSpiroStitchesOptions::setMaxGapToTrim(float mm)
{
    // The same order as for the stitch length, here with 0 to 20 mm.
    const float v = std::isnan(mm) ? kMinGapToTrimMm : std::clamp(mm, kMinGapToTrimMm, kMaxGapToTrimMm);
    Foundation::SetObserved(*this, "maxGapToTrim", m_maxGapToTrim, v);
}

// Takes millimetres and shows them in the sheet's unit. The units flag is on for the first display
// and off when a box is rewritten during typing.
std::string QORSpiroStitchesOptions::getDisplayValue(float mm, bool units) const
{
    return Spiro::DisplayValue(mm, units, m_metric);
}

// Ties each box and its stepper to one property. The range comes from the stepper, which the
// layout gave the same limits; the constants stand in if the stepper is not connected. A missing
// box skips its pair altogether.
void QORSpiroStitchesOptions::initMeasurementEditHelper()
{
    auto self = shared_from_this();
    if (auto field = m_stitchLengthTextBox.lock()) {
        auto stepper = m_stitchLengthStepper.lock();
        QorMeasurementEditHelper::SetFormatterByType(m_metric ? 1 : 3, self, field, stepper, "stitchLength",
                                                     stepper ? float(stepper->MinValue()) : kMinStitchLengthMm,
                                                     stepper ? float(stepper->MaxValue()) : kMaxStitchLengthMm,
                                                     m_unbinder);
    }
    if (auto field = m_gapToTrimTextBox.lock()) {
        auto stepper = m_gapToTrimStepper.lock();
        QorMeasurementEditHelper::SetFormatterByType(m_metric ? 0 : 2, self, field, stepper, "maxGapToTrim",
                                                     stepper ? float(stepper->MinValue()) : kMinGapToTrimMm,
                                                     stepper ? float(stepper->MaxValue()) : kMaxGapToTrimMm,
                                                     m_unbinder);
    }
}

void QORSpiroStitchesOptions::WindowDidLoad()
{
    // The order matters: the base class goes first, then the helper is attached, and the boxes get
    // their text last, so that the values with their units are what the user sees.
    WindowController::WindowDidLoad();
    initMeasurementEditHelper();
    if (auto field = m_stitchLengthTextBox.lock())
        field->SetStringValue(getDisplayValue(m_stitchLength, true));
    if (auto field = m_gapToTrimTextBox.lock())
        field->SetStringValue(getDisplayValue(m_maxGapToTrim, true));
    const auto on = [](const std::weak_ptr<AppKit::Button>& radio, bool state) {
        if (auto r = radio.lock())
            r->SetState(state ? 1 : 0);
    };
    // Running stitch takes every count other than 2 and 3, so one radio is lit in any case.
    on(m_runningStitchRadio, m_numStitches != 2 && m_numStitches != 3);
    on(m_doubleStitchRadio, m_numStitches == 2);
    on(m_tripleStitchRadio, m_numStitches == 3);
}

void QORSpiroStitchesOptions::radioAction(const std::shared_ptr<Foundation::Object>& sender)
{
    auto button = std::dynamic_pointer_cast<AppKit::Button>(sender);
    if (!button)
        return;
    // The order fixes the meaning: position plus one is the stitch count, so a click on the double
    // radio, index 1, stores 2.
    const std::weak_ptr<AppKit::Button> radios[3] = {m_runningStitchRadio, m_doubleStitchRadio, m_tripleStitchRadio};
    for (int i = 0; i < 3; ++i) {
        auto radio = radios[i].lock();
        if (!radio)
            continue;
        // The state is set on the clicked radio too, so clicking the lit one again leaves it lit.
        radio->SetState(radio == button ? 1 : 0);
        if (radio == button)
            setNumStitches(i + 1);
    }
}

// Reads a box after each change, turns the text into millimetres, limits it, and passes it to the
// stepper and the setter. With inches shown, typing 0.5 as the stitch length gives 12.7 mm; that
// exceeds 12, so the box is rewritten, the stepper gets 12 / 25.4, about 0.472, and 12 is stored.
void QORSpiroStitchesOptions::controlTextDidChange(const std::shared_ptr<Foundation::Object>& object)
{
    auto field = std::dynamic_pointer_cast<AppKit::TextField>(object);
    // The flag is handed to ReplaceBoxText below, so that a change made by this method itself is
    // not read as new typing.
    if (!field || m_rewriting)
        return;
    const bool isLength = field == m_stitchLengthTextBox.lock();
    if (!isLength && field != m_gapToTrimTextBox.lock())
        return;
    // A local copy, since a typed "mm" alters the unit for this one reading only. With inches
    // shown, 5mm counts as 5 mm, while the stepper still gets about 0.197.
    bool metric = m_metric;
    std::string text = field->DisplayedText();
    double value = 0;
    if (Spiro::RemoveMark(text, "mm")) {
        Spiro::ReplaceBoxText(*field, text, m_rewriting);
        metric = true;
    }
    // An inch mark overrides the sheet's unit, so the number is converted even when the sheet is
    // metric.
    if (Spiro::RemoveMark(text, Spiro::kInchMark)) {
        Spiro::ReplaceBoxText(*field, text, m_rewriting);
        value = Spiro::NumberOfText(text) * Spiro::kMmPerInch;
    } else {
        value = Spiro::NumberOfText(text) * (metric ? 1.0 : Spiro::kMmPerInch);
    }
    const float lo = isLength ? kMinStitchLengthMm : kMinGapToTrimMm;
    const float hi = isLength ? kMaxStitchLengthMm : kMaxGapToTrimMm;
    // Only a value out of range has its text replaced; otherwise what the user typed is left
    // alone.
    if (value < lo || value > hi) {
        value = value < lo ? lo : hi;
        Spiro::ReplaceBoxText(*field, getDisplayValue(float(value), false), m_rewriting);
    }
    // The stepper counts in the unit shown, so the millimetres are converted back for it, using
    // m_metric and not the local flag.
    if (auto stepper = (isLength ? m_stitchLengthStepper : m_gapToTrimStepper).lock())
        stepper->SetDoubleValue(value / (m_metric ? 1.0 : Spiro::kMmPerInch));
    isLength ? setStitchLength(float(value)) : setMaxGapToTrim(float(value));
}

void QORSpiroStitchesOptions::OKAction(const std::shared_ptr<Foundation::Object>&)
{
    // Moving the focus to the controller ends any edit in progress. If a box refuses to give it
    // up, the sheet stays open.
    auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // Unbinding waits until the last edit has ended; done earlier, that edit could miss its
    // property.
    m_unbinder->UnbindAll();
    EndWith(1);
}

// Does not ask the focused box to finish, so half-typed text cannot hold the sheet open.
void QORSpiroStitchesOptions::cancelAction(const std::shared_ptr<Foundation::Object>&)
{
    m_unbinder->UnbindAll();
    EndWith(0);
}

void QORSpiroStitchesOptions::dismissAction(const std::shared_ptr<Foundation::Object>& sender) { cancelAction(sender); }

void QORSpiroStitchesOptions::helpAction(const std::shared_ptr<Foundation::Object>&)
{
    Spiro::ShowHelp(m_helpButton.lock(), kHelpIdentifier);
}

// The code tells the owner how the sheet ended: 1 from OK, 0 from Cancel or dismissal.
void QORSpiroStitchesOptions::EndWith(long code) { AppKit::EndSheetOrOrderOut(GetWindow(), code); }
