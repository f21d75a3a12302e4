/*
 * Runs the options dialog for exporting or printing appliqué pieces, stores and restores its
 * choices, and starts the export that matches the chosen mode. BuildDialog creates the controls
 * and ties them by name to the properties, outlets and actions registered in Describe, so a user's
 * change arrives through the setters. The mode number is the central state: it selects the row of
 * kModes that decides the OK title and the enabled option groups. After the sheet ends,
 * algorithmWithSettings reads the settings and calls the export algorithm, while the print modes
 * are left to printWithDesigns. PlatformMethods supplies that algorithm with alerts and the save
 * panel, and remembers the last panel result so the chosen folder can be handed back.
 */
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "ObjectExports/ExportForCutworkNeedles.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Export/CutterExports/EAPPrintView.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCustomLayout.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCutter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace EAA = QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;
namespace fs = std::filesystem;

namespace {

// Sizes kModes and the radio button table, and bounds the mode check in setMode; a new mode needs
// a row in both tables.
constexpr int32_t kModeCount = 5;
// The radio button for a mode has this tag plus the mode number, so mode 3 is found under tag 103.
constexpr int64_t kModeButtonTag = 100;
constexpr double kWidth = 520, kHeight = 330, kMargin = 20;

// What a mode changes in the dialog: the OK button's title and which of the three option groups
// can be used.
struct ModeRow {
    const char* okText;
    bool cutter, cutwork, print;
};
// Indexed by mode number, so the row order must match the radio buttons in BuildDialog and the
// numbers in the mode actions. Print templates enables no group because its job ignores the flip
// option.
constexpr ModeRow kModes[kModeCount] = {
    {"Export", true, false, false}, // cutter
    {"Export", false, true, false}, // cutwork needles
    {"Print", false, false, false}, // print templates
    {"Print", false, false, true},  // print appliqué pieces
    {"Export", false, false, false}, // custom layout
};

// An entry of the stored dictionary that is missing, mistyped or out of range.
struct BadParseException : std::runtime_error {
    explicit BadParseException(const std::string& key) : std::runtime_error("bad entry " + key) {}
};

// A missing key and a value that is not a dictionary end the same way, in the exception, so
// callers need no null check.
const Foundation::ValueDictionary& SubDictionary(const Foundation::ValueDictionary& d, const std::string& key)
{
    const auto it = d.find(key);
    const Foundation::ValueDictionary* sub = it != d.end() ? it->second.Dictionary() : nullptr;
    if (!sub)
        throw BadParseException(key);
    return *sub;
}

// The shared check behind Int32 and Boolean. Flags go through it as well, so a stored flag has to
// count as a number.
const Foundation::Value& Number(const Foundation::ValueDictionary& d, const std::string& key)
{
    const auto it = d.find(key);
    if (it == d.end() || !it->second.IsNumber())
        throw BadParseException(key);
    return it->second;
}

int32_t Int32(const Foundation::ValueDictionary& d, const std::string& key)
{
    return int32_t(Number(d, key).AsInteger());
}

bool Boolean(const Foundation::ValueDictionary& d, const std::string& key) { return Number(d, key).AsBool(); }

// Sub-dictionaries merge key by key; anything else replaces.
void Merge(Foundation::ValueDictionary& into, const Foundation::ValueDictionary& from)
{
    for (const auto& [key, value] : from) {
        if (const Foundation::ValueDictionary* sub = value.Dictionary()) {
            // Indexing creates the key if it is new, and the merge then starts from an empty
            // dictionary.
            const Foundation::ValueDictionary* existing = into[key].Dictionary();
            Foundation::ValueDictionary merged = existing ? *existing : Foundation::ValueDictionary();
            Merge(merged, *sub);
            // The merged copy is written back whole. Merging method-f into a cutwork entry that
            // holds method leaves both keys there, where a plain assignment would lose method.
            into[key] = Foundation::Value(std::move(merged));
        } else {
            into[key] = value;
        }
    }
}

// Made on first use and then shared; the function-local static makes that first call thread-safe.
const EAA::IEQorEAPToString& Names()
{
    static const std::unique_ptr<EAA::IEQorEAPToString> names = EAA::MakeEQorEAPToString();
    return *names;
}

// A group that is not shown stays visible in the dialog; it only gets the theme's disabled text
// colour.
Foundation::Colour GroupColour(bool shown)
{
    AppKit::Theme::State state;
    state.disabled = !shown;
    const Graphics::Color c = AppKit::Theme::TextColour(state);
    return Foundation::Colour{c.red, c.green, c.blue, c.alpha};
}

// A popup of fixed choices bound by index to the owner's key and enabled with the group.
void Choices(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& in, Foundation::Rect frame,
             const char* key, const char* shownKey, std::initializer_list<const char*> titles)
{
    auto popup = ctx.Make<AppKit::PopUpButton>(frame);
    popup->SetIdentifier(key);
    // The position of a title is the number the bound property receives, so reordering the titles
    // changes the meaning of stored settings. Picking DXF, the second format, gives 1.
    for (const char* t : titles)
        popup->AddItemWithTitle(ProgramLocalizedString(t));
    ctx.Bind(popup, "selectedIndex", ctx.Owner(), key);
    ctx.Bind(popup, "enabled", ctx.Owner(), shownKey);
    in->AddSubview(popup);
}

// Same pattern as Choices: one binding carries the value, the other switches the box on and off
// with its group.
void CheckBox(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& in, Foundation::Rect frame, const char* key,
              const char* shownKey, const char* title)
{
    auto box = ctx.Make<AppKit::Button>(frame);
    box->SetButtonType(AppKit::ButtonType::Switch);
    box->SetIdentifier(key);
    box->SetTitle(ProgramLocalizedString(title));
    ctx.Bind(box, "value", ctx.Owner(), key);
    ctx.Bind(box, "enabled", ctx.Owner(), shownKey);
    in->AddSubview(box);
}

// Builds the dialog when the registered layout is loaded. Vertical positions count up from the
// bottom edge, so rows further down have smaller y values.
void BuildDialog(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    // The order is the mode number, the same as in kModes.
    const struct {
        const char* title;
        const char* action;
    } modes[kModeCount] = {{"Cutter", "modeCutter:"},
                           {"Cutwork needles", "modeCutworkNeedles:"},
                           {"Print templates", "modePrintTemplates:"},
                           {"Print appliqué pieces", "modePrintAppliquePieces:"},
                           {"Custom layout", "modeCustomLayout:"}};
    for (int i = 0; i < kModeCount; ++i) {
        // Rows are 26 apart, from y 290 for mode 0 down to 186 for mode 4.
        auto radio = ctx.Make<AppKit::Button>(Foundation::MakeRect(kMargin, kHeight - 40 - 26 * i, 170, 20));
        radio->SetButtonType(AppKit::ButtonType::Radio);
        radio->SetTag(kModeButtonTag + i);
        radio->SetIdentifier(std::string("mode") + std::to_string(i));
        radio->SetTitle(ProgramLocalizedString(modes[i].title));
        ctx.SetAction(radio, modes[i].action, ctx.Owner());
        view->AddSubview(radio);
    }
    // The option column starts at 200 and is 520 - 200 - 20 = 300 wide. From here y steps down
    // from 290; the steps of 40 separate the groups and the smaller ones keep a group together.
    const double x = 200, w = kWidth - x - kMargin;
    double y = kHeight - 40;
    view->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(x, y, 120, 20), "Format:"));
    Choices(ctx, view, Foundation::MakeRect(x + 130, y - 3, w - 130, 26), "cutterFormat", "showCutterOptions", {"SVG", "DXF", "FCM"});
    y -= 30;
    view->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(x, y, 120, 20), "Units:"));
    Choices(ctx, view, Foundation::MakeRect(x + 130, y - 3, w - 130, 26), "cutterUnitsMeasurement", "showCutterOptions",
            {"Inches", "Millimetres", "Points"});
    y -= 40;
    view->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(x, y, 120, 20), "Needles:"));
    Choices(ctx, view, Foundation::MakeRect(x + 130, y - 3, w - 130, 26), "cutworkMethod", "showCutworkOptions",
            {"2 needles", "4 needles"});
    y -= 30;
    view->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(x, y, 120, 20), "File format:"));
    Choices(ctx, view, Foundation::MakeRect(x + 130, y - 3, w - 130, 26), "cutworkFileFormat", "showCutworkOptions",
            {"Qh4", "VP3"});
    y -= 28;
    CheckBox(ctx, view, Foundation::MakeRect(x, y, w, 20), "cutworkIncludeSecurePoints", "showCutworkOptions",
             "Include securing points");
    y -= 28;
    view->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(x, y, 120, 20), "Distance:"));
    // Only the enabled state is bound here. The number in the field and the stepper are tied to
    // cutworkDistSecureMM in ViewDidLoad, which knows the unit and the limits.
    auto distance = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 130, y - 1, 90, 22));
    distance->SetIdentifier("cutworkDistSecureMM");
    ctx.Bind(distance, "enabled", ctx.Owner(), "showCutworkOptions");
    view->AddSubview(distance);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 224, y - 3, 19, 27));
    stepper->SetIdentifier("cutworkDistSecureStepper");
    ctx.Bind(stepper, "enabled", ctx.Owner(), "showCutworkOptions");
    view->AddSubview(stepper);
    y -= 40;
    CheckBox(ctx, view, Foundation::MakeRect(x, y, w, 20), "printAppliqueFlip", "showPrintOptions", "Flip the pieces");
    // Never shown itself: this hidden label stores the custom layout text, which setTextForMode
    // copies into the visible label below.
    auto extra = LayoutLabel(ctx, Foundation::MakeRect(kMargin, 60, kWidth - 2 * kMargin, 34),
                       "Each piece becomes a picture to lay out and print.");
    extra->SetIdentifier("extraInfoLabel_customLayout");
    extra->SetHidden(true);
    view->AddSubview(extra);
    // Occupies the same frame as the hidden label and starts empty; its text follows the
    // extraInfoLabelText property.
    auto shown = LayoutLabel(ctx, Foundation::MakeRect(kMargin, 60, kWidth - 2 * kMargin, 34), "");
    shown->SetIdentifier("extraInfoLabelText");
    ctx.Bind(shown, "value", ctx.Owner(), "extraInfoLabelText");
    view->AddSubview(shown);

    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - kMargin - 230, 16, 110, 28));
    cancel->SetIdentifier("cancelButton");
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    // Escape triggers Cancel, and Return triggers the OK button below.
    cancel->SetKeyEquivalent("\x1b");
    ctx.SetAction(cancel, "cancel:", ctx.Owner());
    view->AddSubview(cancel);
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - kMargin - 110, 16, 110, 28));
    ok->SetIdentifier("okButton");
    ok->SetKeyEquivalent("\r");
    // Bound rather than fixed because the title changes between Export and Print with the mode.
    ctx.Bind(ok, "title", ctx.Owner(), "textForOkButton");
    ctx.SetAction(ok, "next:", ctx.Owner());
    view->AddSubview(ok);

    // The first three names must match the outlets in Describe. They have to be connected before
    // ViewDidLoad, which uses the field, the stepper and the label.
    ctx.Connect("extraInfoLabel_customLayout", extra);
    ctx.Connect("tfDistSecure", distance);
    ctx.Connect("stDistSecure", stepper);
    ctx.Connect("view", view);
}

// Can be called for each dialog that loads; the once flag keeps the layout from being added a
// second time, also when threads race.
void RegisterLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kExportAppliquePiecesLayout, BuildDialog}}); });
}

} // namespace

// Publishes the names that the bindings and actions in BuildDialog look up as strings, so a
// renamed entry has to be changed in both places. Integer properties travel as int64_t and are
// narrowed to int32_t in the setters. Entries without a setter are read-only and derive from the
// mode.
void ExportAppliquePieces::Describe(Foundation::ClassBuilder<ExportAppliquePieces>& c)
{
    using C = ExportAppliquePieces;
    c.Property("mode", [](const C& s) { return int64_t(s.mode()); }, [](C& s, int64_t v) { s.setMode(int32_t(v)); })
        .Property("cutterFormat", [](const C& s) { return int64_t(s.cutterFormat()); },
                  [](C& s, int64_t v) { s.setCutterFormat(int32_t(v)); })
        .Property("cutterUnitsMeasurement", [](const C& s) { return int64_t(s.cutterUnitsMeasurement()); },
                  [](C& s, int64_t v) { s.setCutterUnitsMeasurement(int32_t(v)); })
        .Property("cutworkMethod", [](const C& s) { return int64_t(s.cutworkMethod()); },
                  [](C& s, int64_t v) { s.setCutworkMethod(int32_t(v)); })
        .Property("cutworkFileFormat", [](const C& s) { return int64_t(s.cutworkFileFormat()); },
                  [](C& s, int64_t v) { s.setCutworkFileFormat(int32_t(v)); })
        .Property("cutworkIncludeSecurePoints", &C::cutworkIncludeSecurePoints,
                  [](C& s, bool on) { s.setCutworkIncludeSecurePoints(on); })
        .Property("cutworkDistSecureMM", &C::cutworkDistSecureMM, [](C& s, float mm) { s.setCutworkDistSecureMM(mm); })
        .Property("cutworkDistSecure", [](const C& s) { return int64_t(s.cutworkDistSecure()); },
                  [](C& s, int64_t v) { s.setCutworkDistSecure(int32_t(v)); })
        .Property("printAppliqueFlip", &C::printAppliqueFlip, [](C& s, bool on) { s.setPrintAppliqueFlip(on); })
        .Property("textForOkButton", &C::textForOkButton)
        .Property("showCutterOptions", &C::showCutterOptions)
        .Property("showCutworkOptions", &C::showCutworkOptions)
        .Property("showPrintOptions", &C::showPrintOptions)
        .Property("cutterOptionsTextColor", &C::cutterOptionsTextColor)
        .Property("cutworkOptionsTextColor", &C::cutworkOptionsTextColor)
        .Property("printOptionsTextColor", &C::printOptionsTextColor)
        .Property("extraInfoLabelText", &C::extraInfoLabelText)
        .Outlet("extraInfoLabel_customLayout", &C::m_extraInfoLabel)
        .Outlet("tfDistSecure", &C::m_tfDistSecure)
        .Outlet("stDistSecure", &C::m_stDistSecure)
        .Action("modeCutter:", &C::modeCutter)
        .Action("modeCutworkNeedles:", &C::modeCutworkNeedles)
        .Action("modePrintTemplates:", &C::modePrintTemplates)
        .Action("modePrintAppliquePieces:", &C::modePrintAppliquePieces)
        .Action("modeCustomLayout:", &C::modeCustomLayout)
        .Action("next:", &C::next)
        .Action("cancel:", &C::cancel)
        .Action("earlyFinishAlert:", &C::earlyFinishAlert);
}

ExportAppliquePieces::ExportAppliquePieces()
    : ViewController(kExportAppliquePiecesLayout), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    // The defaults go through the setters so that derived state follows. setMode(0) also sets the
    // OK title and enables the cutter group; it leaves the radio buttons alone because no view is
    // loaded yet.
    setCutterFormat(0);
    // Index 1 in the units popup, Millimetres.
    setCutterUnitsMeasurement(1);
    setCutworkDistSecureMM(30.0f);
    setCutworkFileFormat(0);
    setCutworkIncludeSecurePoints(true);
    setCutworkMethod(0);
    setMode(0);
    setPrintAppliqueFlip(false);
}

ExportAppliquePieces::~ExportAppliquePieces()
{
    // next and cancel unbind as well, so this may find nothing left to release.
    m_unbinder->UnbindAll();
}

void ExportAppliquePieces::LoadView()
{
    // The layout must be registered before it can be loaded by name.
    RegisterLayout();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

// Finishes what needs the connected outlets: the info text, the distance field with its stepper,
// and the radio button states.
void ExportAppliquePieces::ViewDidLoad()
{
    setTextForMode();
    // Only an explicit non-metric setting selects 3. An unset preference counts as metric, as it
    // does in algorithmWithSettings.
    const int32_t type = (m_isMetric.has_value() && !*m_isMetric) ? 3 : 1;
    // The limits are given in millimetres and are the same ones initParametersFromDictionary
    // applies to a stored distance.
    QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), tfDistSecure(), stDistSecure(),
                                                 "cutworkDistSecureMM", kMinCutworkDistSecureMM,
                                                 kMaxCutworkDistSecureMM, m_unbinder);
    setMode(m_mode); // the radio buttons follow
}

// cutworkDistSecure is computed from this value and has no field of its own, so its change is
// announced by hand around the assignment. An equal value returns early and notifies no one.
void ExportAppliquePieces::setCutworkDistSecureMM(float mm)
{
    if (mm == m_distSecureMM)
        return;
    WillChangeValueForKey("cutworkDistSecure");
    Foundation::SetObserved(*this, "cutworkDistSecureMM", m_distSecureMM, mm);
    DidChangeValueForKey("cutworkDistSecure");
}

// The distance in tenths of a millimetre, the unit used in the stored options and by the cutwork
// export: 30.0 mm gives 300 and 2.54 mm gives 25.
int32_t ExportAppliquePieces::cutworkDistSecure() const
{
    const double tenths = std::round(double(m_distSecureMM) * 10.0); // half away from zero
    // Clamped while still a double, because converting a value outside the int32_t range is
    // undefined.
    return int32_t(std::clamp(tenths, double(INT32_MIN), double(INT32_MAX)));
}

// The three text colours are computed from these flags. Their change notices therefore open before
// the first flag changes and close after the last, so observers read the colours with all flags up
// to date.
void ExportAppliquePieces::setGroups(bool cutter, bool cutwork, bool print)
{
    WillChangeValueForKey("cutterOptionsTextColor");
    WillChangeValueForKey("cutworkOptionsTextColor");
    WillChangeValueForKey("printOptionsTextColor");
    Foundation::SetObserved(*this, "showCutterOptions", m_showCutter, cutter);
    Foundation::SetObserved(*this, "showCutworkOptions", m_showCutwork, cutwork);
    Foundation::SetObserved(*this, "showPrintOptions", m_showPrint, print);
    DidChangeValueForKey("printOptionsTextColor");
    DidChangeValueForKey("cutworkOptionsTextColor");
    DidChangeValueForKey("cutterOptionsTextColor");
}

// The one place where the mode changes, together with what hangs on it. It does not refresh the
// info text; callers that need this run setTextForMode afterwards.
void ExportAppliquePieces::setMode(int32_t mode)
{
    Foundation::SetObserved(*this, "mode", m_mode, mode);
    if (mode >= 0 && mode < kModeCount) {
        const ModeRow& row = kModes[mode];
        setTextForOkButton(ProgramLocalizedString(row.okText));
        setGroups(row.cutter, row.cutwork, row.print);
    } else {
        // A number outside 0 to 4 is still stored, but it disables all option groups and leaves
        // the OK title as it was.
        setGroups(false, false, false);
    }
    // The constructor, and options restored before the dialog opens, come through here without
    // buttons to update; ViewDidLoad calls again once they exist.
    if (!IsViewLoaded())
        return;
    // Sets all the buttons, not just the chosen one, so the previous choice is cleared. An
    // out-of-range mode leaves none selected.
    for (int i = 0; i < kModeCount; ++i)
        if (auto radio = std::dynamic_pointer_cast<AppKit::Button>(GetView()->ViewWithTag(kModeButtonTag + i)))
            radio->SetState(i == mode ? 1 : 0);
}

// The colours are computed on request and not stored, which is why setGroups has to announce them
// itself.
Foundation::Colour ExportAppliquePieces::cutterOptionsTextColor() const { return GroupColour(m_showCutter); }
Foundation::Colour ExportAppliquePieces::cutworkOptionsTextColor() const { return GroupColour(m_showCutwork); }
Foundation::Colour ExportAppliquePieces::printOptionsTextColor() const { return GroupColour(m_showPrint); }

// Shows the hidden label's text in custom layout mode and clears it in the others. It reads
// m_mode, so the mode has to be set first.
void ExportAppliquePieces::setTextForMode()
{
    std::string text;
    // The label is held weakly; if it is not connected or already gone, the text stays empty.
    if (m_mode == int32_t(EAA::EQorEAP_Mode::customLayout))
        if (auto label = m_extraInfoLabel.lock())
            text = label->StringValue();
    Foundation::SetObserved(*this, "extraInfoLabelText", m_extraInfo, std::move(text));
}

void ExportAppliquePieces::modeCutter(const std::shared_ptr<Object>&)
{
    // The numbers in these five actions are row indexes into kModes. setMode comes first because
    // setTextForMode depends on the new mode.
    setMode(0);
    setTextForMode();
}
void ExportAppliquePieces::modeCutworkNeedles(const std::shared_ptr<Object>&)
{
    setMode(1);
    setTextForMode();
}
void ExportAppliquePieces::modePrintTemplates(const std::shared_ptr<Object>&)
{
    setMode(2);
    setTextForMode();
}
void ExportAppliquePieces::modePrintAppliquePieces(const std::shared_ptr<Object>&)
{
    setMode(3);
    setTextForMode();
}
void ExportAppliquePieces::modeCustomLayout(const std::shared_ptr<Object>&)
{
    setMode(4);
    setTextForMode();
}

// Ends the sheet with 1, the accepted result; cancel ends it with 0.
void ExportAppliquePieces::next(const std::shared_ptr<Object>&)
{
    auto window = GetView()->GetWindow();
    // Moving the focus to the window makes a field being edited commit its text. If the field
    // refuses, the sheet stays open with the bindings intact, and a half-typed distance is not
    // exported.
    if (!window || !window->MakeFirstResponder(window))
        return;
    // The measurement bindings hold the controller: they go with the sheet.
    m_unbinder->UnbindAll();
    EndSheetOf(window, 1);
}

// Unlike next, this does not move the focus first, so an unfinished edit cannot keep the sheet
// open.
void ExportAppliquePieces::cancel(const std::shared_ptr<Object>&)
{
    m_unbinder->UnbindAll();
    EndSheetOf(GetView()->GetWindow(), 0);
}

// True for the modes printWithDesigns handles, which are also those where algorithmWithSettings
// returns 3 without exporting.
bool ExportAppliquePieces::shouldPrintNow() const
{
    return m_mode == int32_t(EAA::EQorEAP_Mode::printTemplates) ||
           m_mode == int32_t(EAA::EQorEAP_Mode::printAppliquePieces);
}

// Produces the dictionary that initParametersFromDictionary reads back. With friendly set,
// readable texts are merged in, and the result is meant for display rather than for reading back.
Foundation::ValueDictionary ExportAppliquePieces::parametersWithFriendlyNames(bool friendly) const
{
    using Foundation::Value;
    using Foundation::ValueDictionary;
    // The keys are a stored format and must match the reader's. The cutter format sits under the
    // key cutter inside the cutter dictionary, and the distance is in tenths, 300 for 30 mm.
    ValueDictionary plain{
        {"qorExportAppliquePieces_version", Value(int64_t(kExportAppliquePiecesVersion))},
        {"cutwork", Value(ValueDictionary{{"method", Value(m_cutworkMethod)},
                                          {"fileFormat", Value(m_cutworkFileFormat)},
                                          {"includeSecurePoints", Value(m_includeSecurePoints)},
                                          {"distanceSecure", Value(cutworkDistSecure())}})},
        {"cutter", Value(ValueDictionary{{"cutter", Value(m_cutterFormat)}, {"unitsMeasurement", Value(m_cutterUnits)}})},
        {"print", Value(ValueDictionary{{"appliqueFlip", Value(m_printFlip)}})},
        {"mode", Value(m_mode)}};
    if (!friendly)
        return plain;
    const EAA::IEQorEAPToString& names = Names();
    char distance[64];
    // Tenths back to millimetres: 300 becomes 30.0mm. The longest int32_t value needs far fewer
    // than 64 characters.
    std::snprintf(distance, sizeof distance, "%.1fmm", double(cutworkDistSecure()) / 10.0);
    // The -f suffix keeps these texts beside the numbers they describe. mode has no suffix, so its
    // text takes the place of the number.
    const ValueDictionary names_{
        {"cutwork",
         Value(ValueDictionary{{"method-f", Value(names(EAA::EQorEAP_CutworkMethodNeedleCount(m_cutworkMethod), "?"))},
                               {"fileFormat-f", Value(names(EAA::EQorEAP_CutworkFileFormat(m_cutworkFileFormat), "?"))},
                               {"distanceSecure-f", Value(std::string(distance))}})},
        {"cutter",
         Value(ValueDictionary{{"format-f", Value(names(EAA::EQorEAP_CutterFormat(m_cutterFormat), "?"))},
                               {"unitsMeasurement-f",
                                Value(names(QorSoftware::Graphics::VectorWriteUnits::Unit(uint32_t(m_cutterUnits)), "?"))}})},
        {"mode", Value(names(EAA::EQorEAP_Mode(m_mode), "?"))}};
    // The order matters: the names go in second so that the text for mode wins. Entries without a
    // text, such as includeSecurePoints and the print group, come through from plain unchanged.
    ValueDictionary merged;
    Merge(merged, plain);
    Merge(merged, names_);
    return merged;
}

// Restores the options and returns false if they are refused. Values are applied as they are read,
// so a bad distance is found after the method and file format have already been set.
bool ExportAppliquePieces::initParametersFromDictionary(const Foundation::ValueDictionary& d)
{
    const auto version = d.find("qorExportAppliquePieces_version");
    // Only the exact current version is accepted, and this is checked before any setter runs, so
    // another version changes nothing.
    if (version == d.end() || !version->second.IsNumber() || version->second.AsInteger() != kExportAppliquePiecesVersion)
        return false;
    try {
        const auto& cutwork = SubDictionary(d, "cutwork");
        setCutworkMethod(Int32(cutwork, "method"));
        setCutworkFileFormat(Int32(cutwork, "fileFormat"));
        setCutworkIncludeSecurePoints(Boolean(cutwork, "includeSecurePoints"));
        // The distance field's own limits: a stored 0 or negative distance would reach
        // the cutwork export unchecked.
        const int32_t distance = Int32(cutwork, "distanceSecure");
        // The limits are in millimetres and the stored value in tenths, hence the factor of ten.
        // Both limits themselves are accepted.
        if (distance < int32_t(kMinCutworkDistSecureMM * 10) || distance > int32_t(kMaxCutworkDistSecureMM * 10))
            throw BadParseException("distanceSecure");
        setCutworkDistSecure(distance);
        const auto& cutter = SubDictionary(d, "cutter");
        setCutterFormat(Int32(cutter, "cutter"));
        setCutterUnitsMeasurement(Int32(cutter, "unitsMeasurement"));
        const auto& print = SubDictionary(d, "print");
        setPrintAppliqueFlip(Boolean(print, "appliqueFlip"));
        // The mode is read from the top level, not from a sub-dictionary. Setting it also updates
        // the option groups and the OK title.
        setMode(Int32(d, "mode"));
    } catch (const std::exception& e) {
        // Catches the refusals thrown by the helpers above as well as other standard exceptions,
        // so the caller only sees false.
        Foundation::Log("ExportAppliquePieces - stored options refused: %s\n", e.what());
        return false;
    }
    return true;
}

// Runs the export for the mode in s and returns its result code. foldersAndFiles supplies the
// starting folder and name and receives the folder the user chose.
int ExportAppliquePieces::algorithmWithSettings(const ExportAppliquePieces& s, const Designs& designs,
                                                FoldersAndFiles& foldersAndFiles)
{
    // Declared before keep, so it is destroyed after it; keep's destructor still needs the
    // services. A new object per run also means no panel result carries over from an earlier
    // export.
    const std::unique_ptr<EAA::IPlatformMethods> services = EAA::MakeEAAPlatformMethods();
    const QorSoftware::optional<EAA::FolderAndFilename> start =
        EAA::FolderAndFilename{foldersAndFiles.folder, foldersAndFiles.filename};
    // The chosen folder comes back however the export ended.
    struct KeepChosenFolder {
        const EAA::IPlatformMethods& services;
        FoldersAndFiles& record;
        ~KeepChosenFolder()
        {
            // Runs on return and on an exception alike. Without a panel result chosenFolder keeps
            // its old value.
            if (const auto chosen = services.GetShowDialogResult())
                record.chosenFolder = chosen->folder;
        }
    } keep{*services, foldersAndFiles};
    switch (s.mode()) {
    case int32_t(EAA::EQorEAP_Mode::cutter): {
        // An unset preference counts as metric.
        const bool metric = s.isMetricOpt().has_value() ? *s.isMetricOpt() : true;
        QorSoftware::Graphics::VectorWriteUnits units;
        const int32_t u = s.cutterUnitsMeasurement();
        // 0 and 2 pass through unchanged; 1 and any unexpected number become millimetres.
        units.unit = (u == 0 || u == 2) ? uint32_t(u) : uint32_t(QorSoftware::Graphics::VectorWriteUnits::Millimetres);
        return EAA::ExportForCutter(*services, EAA::EQorEAP_CutterFormat(s.cutterFormat()), start, designs, units, metric);
    }
    case int32_t(EAA::EQorEAP_Mode::cutworkNeedles):
        // The distance is passed in tenths of a millimetre, so 30 mm arrives as 300.
        return EAA::ExportForCutworkNeedles(*services, start, designs,
                                            EAA::EQorEAP_CutworkMethodNeedleCount(s.cutworkMethod()),
                                            s.cutworkIncludeSecurePoints(), s.cutworkDistSecure(),
                                            EAA::EQorEAP_CutworkFileFormat(s.cutworkFileFormat()));
    case int32_t(EAA::EQorEAP_Mode::customLayout): return EAA::ExportForCustomLayout(*services, designs, start);
    case int32_t(EAA::EQorEAP_Mode::printTemplates):
    // Nothing is exported here; the actual printing goes through printWithDesigns.
    case int32_t(EAA::EQorEAP_Mode::printAppliquePieces): return 3;
    default: return 0;
    }
}

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

// Any non-zero answer from the panel counts as OK. The algorithm's wide text is converted to UTF-8
// for the alert.
bool PlatformMethods::MessageBoxWarningType_OKCancel(const std::wstring& text) const
{
    return RunAlertPanelOKCancel(Utf16ToUtf8(text)) != 0;
}

void PlatformMethods::MessageBoxError_OK(const std::wstring& text) const
{
    RunAlertPanel_Critical(Utf16ToUtf8(text));
}

optional<FolderAndFilename> PlatformMethods::ShowDialogForExtension(const optional<FolderAndFilename>& initial,
                                                                    FileTypeExtension fileType)
{
    // Cancelling stores an empty result too, so after several panels only the last outcome is
    // remembered.
    m_last = ShowDialogForExtension_OSX(*this, initial, fileType);
    return m_last;
}

// Passes the program's own translation in as a callback, which turns the English message into the
// user's language.
std::wstring PlatformMethods::GetSaveErrorsWarnings_OSX(ErrorsWarnings which, const std::wstring& filename)
{
    return GetSaveErrorsWarnings_Translated(which, filename,
                                            [](const std::string& english) { return ProgramLocalizedString(english); });
}

bool PlatformMethods::PathFileExists_OSX(const std::wstring& path)
{
    return PathFileExists_Filesystem(path);
}

// Runs the save panel and splits the answer into folder and file name. An empty result means
// cancelled or unusable; only the unusable case shows an error.
optional<FolderAndFilename> PlatformMethods::ShowDialogForExtension_OSX(const IPlatformMethods& services,
                                                                        const optional<FolderAndFilename>& initial,
                                                                        FileTypeExtension fileType)
{
    auto panel = Foundation::Make<AppKit::SavePanel>();
    // If there is no extension for the type, the panel's file types are left unrestricted.
    if (const std::string ext = ExtensionOf(fileType); !ext.empty())
        panel->SetAllowedFileTypes({ext});
    if (initial.has_value()) {
        panel->SetDirectoryURL(Utf16ToUtf8(initial->folder));
        panel->SetNameFieldStringValue(Utf16ToUtf8(initial->filename));
    }
    // 1 is the panel's accept result; anything else is treated as a cancel.
    if (panel->RunModal() != 1)
        return nullopt;
    const auto chosen = ExportLogic::ChosenPath(panel->URL());
    const fs::path path = chosen ? fs::u8path(*chosen) : fs::path();
    // A path ending in a slash has no file name and is refused like a missing one.
    if (!chosen || path.filename().empty()) {
        services.MessageBoxError_OK(Utf8ToUtf16(ProgramLocalizedString("The file chosen is invalid.")));
        return nullopt;
    }
    // For example, /out/a.svg becomes the folder /out and the name a.svg.
    return FolderAndFilename{Utf8ToUtf16(path.parent_path().string()), Utf8ToUtf16(path.filename().string())};
}

// The caller owns the new object, whose remembered panel result starts fresh.
std::unique_ptr<IPlatformMethods> MakeEAAPlatformMethods()
{
    return std::make_unique<PlatformMethods>();
}

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
