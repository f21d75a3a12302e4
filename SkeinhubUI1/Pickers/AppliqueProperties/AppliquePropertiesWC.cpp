/*
 * Runs a dialog that edits its own copy of an appliqué's settings. The layout is built in code and
 * its controls are connected to the controller by name; when the window loads, stored lengths
 * become shown ones and the controls are bound to keyed properties. Edits therefore land in
 * members and reach the copy only on OK, which first commits the field being typed in. Cancel
 * writes nothing. Both buttons undo the bindings before they end the dialog, with code 1 for OK
 * and 0 for Cancel.
 */
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliquePropertiesWC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/LayoutLimits.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// These limits serve the density field and its stepper; the width and the stitch lengths take
// theirs from the layout's dictionary.
constexpr int32_t kMinDensity = 1, kMaxDensity = 10;
constexpr double kWindowWidth = 360;

// Adds one row of label, number field and stepper. The outlet names double as identifiers and must
// match names declared in Describe. The label sits 3 points higher so that its text lines up with
// the field's.
void AddLabelled(AppKit::View& content, AppKit::LayoutContext& ctx, double y, const std::string& label,
                 const std::string& fieldOutlet, const std::string& stepperOutlet)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(16, y + 3, 170, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(190, y, 100, 22));
    field->SetIdentifier(fieldOutlet);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(294, y, 15, 22));
    stepper->SetIdentifier(stepperOutlet);
    content.AddSubview(field);
    content.AddSubview(stepper);
    ctx.Connect(fieldOutlet, field);
    ctx.Connect(stepperOutlet, stepper);
}

// Builds the window for the controller that owns ctx. Rows are placed from the bottom edge
// upwards, so a larger y is higher in the window.
void BuildAppliquePropertiesWC(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWindowWidth, 330));
    // The é is written as its two UTF-8 bytes; the space after it ends the hexadecimal escape.
    window->SetTitle(ProgramLocalizedString("Appliqu\xC3\xA9 Properties"));
    auto& content = *window->ContentView();

    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, 250, 320, 60), AppKit::MatrixMode::Radio);
    // The prototype has to be set before RenewRows, which makes the cells from it.
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(2, 1);
    matrix->SetCellSize({320, 26});
    // The titles count from 1 but the stored method counts from 0: "Method 1" is the cell for
    // method 0.
    const std::pair<int64_t, const char*> cells[] = {{AppliquePropertiesWC::kTagMethod0, "Method 1"},
                                                     {AppliquePropertiesWC::kTagMethod1, "Method 2"}};
    for (size_t i = 0; i < 2; ++i) {
        // The selection is bound by tag, so the tag, and not the row, ties a cell to its method.
        matrix->Cells()[i]->SetTag(cells[i].first);
        matrix->Cells()[i]->SetTitle(ProgramLocalizedString(cells[i].second));
    }
    matrix->SetIdentifier("appliqueMethodMatrix");
    content.AddSubview(matrix);
    ctx.Connect("appliqueMethodMatrix", matrix);

    AddLabelled(content, ctx, 214, "Satin line width:", "satinLineWidthTF", "satinLineWidthST");
    AddLabelled(content, ctx, 184, "Satin line density:", "satinLineDensityTF", "satinLineDensityST");
    auto underlay = ctx.Make<AppKit::Button>(Foundation::MakeRect(190, 154, 150, 22), AppKit::ButtonType::Switch);
    underlay->SetTitle(ProgramLocalizedString("Underlay"));
    underlay->SetIdentifier("satinLineUnderlayCB");
    content.AddSubview(underlay);
    ctx.Connect("satinLineUnderlayCB", underlay);
    AddLabelled(content, ctx, 114, "Running stitch length:", "runningStitchLengthTF", "runningStitchLengthST");
    AddLabelled(content, ctx, 84, "Double stitch length:", "doubleStitchLengthTF", "doubleStitchLengthST");

    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 28, 28));
    help->SetTitle("?");
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(160, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(256, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    for (const auto& button : {help, cancel, ok})
        content.AddSubview(button);
    // The action names must be the ones declared in Describe, since the owner is the controller.
    ctx.SetAction(ok, "onOKPressed:", ctx.Owner());
    ctx.SetAction(cancel, "onCancelPressed:", ctx.Owner());
    ctx.Connect("ctrlHelpBtn", help);
    ctx.Connect("window", window);
    // Looked up under the layout's name, the same one the limits are registered with.
    ctx.Connect("limitsDictionary", MakeQorLayoutLimitsDictionary(ctx, AppliquePropertiesWC::kLayoutName));
}

} // namespace

void RegisterAppliquePropertiesLayouts()
{
    // The constructor calls this for each dialog, so the registration itself has to happen only
    // once.
    static std::once_flag once;
    std::call_once(once, [] {
        // Limits go in before the layout, whose builder asks for them.
        AddQorUIFrameworkLayoutLimits(
            AppliquePropertiesWC::kLayoutName,
            {{"MinWidth", 1}, {"MaxWidth", 10}, {"MinStitchLength", 1}, {"MaxStitchLength", 12}},
            {"MinWidth", "MaxWidth", "MinStitchLength", "MaxStitchLength"});
        AddQorUIFrameworkLayouts({{AppliquePropertiesWC::kLayoutName, BuildAppliquePropertiesWC}});
    });
}

// Ties names to members. The property names are the keys used by the bindings in WindowDidLoad,
// and the outlet and action names are those the layout connects; a name changed here has to be
// changed there too.
void AppliquePropertiesWC::Describe(ClassBuilder<AppliquePropertiesWC>& c)
{
    c.Property("isMetric", &AppliquePropertiesWC::IsMetric, &AppliquePropertiesWC::SetIsMetric)
        .Property("satinLineDensity", &AppliquePropertiesWC::SatinLineDensity, &AppliquePropertiesWC::SetSatinLineDensity)
        .Property("satinLineUnderlay", &AppliquePropertiesWC::SatinLineUnderlay,
                  &AppliquePropertiesWC::SetSatinLineUnderlay)
        .Property("floatSatinLineWidth", &AppliquePropertiesWC::FloatSatinLineWidth,
                  &AppliquePropertiesWC::SetFloatSatinLineWidth)
        .Property("floatRunningStitchLength", &AppliquePropertiesWC::FloatRunningStitchLength,
                  &AppliquePropertiesWC::SetFloatRunningStitchLength)
        .Property("floatDoubleStitchLength", &AppliquePropertiesWC::FloatDoubleStitchLength,
                  &AppliquePropertiesWC::SetFloatDoubleStitchLength)
        .Property("appliqueMethodTag", &AppliquePropertiesWC::AppliqueMethodTag,
                  &AppliquePropertiesWC::SetAppliqueMethodTag)
        .Outlet("limitsDictionary", &AppliquePropertiesWC::limitsDictionary)
        .Outlet("satinLineWidthTF", &AppliquePropertiesWC::satinLineWidthTF)
        .Outlet("satinLineWidthST", &AppliquePropertiesWC::satinLineWidthST)
        .Outlet("runningStitchLengthTF", &AppliquePropertiesWC::runningStitchLengthTF)
        .Outlet("runningStitchLengthST", &AppliquePropertiesWC::runningStitchLengthST)
        .Outlet("doubleStitchLengthTF", &AppliquePropertiesWC::doubleStitchLengthTF)
        .Outlet("doubleStitchLengthST", &AppliquePropertiesWC::doubleStitchLengthST)
        .Outlet("satinLineDensityTF", &AppliquePropertiesWC::satinLineDensityTF)
        .Outlet("satinLineDensityST", &AppliquePropertiesWC::satinLineDensityST)
        .Outlet("satinLineUnderlayCB", &AppliquePropertiesWC::satinLineUnderlayCB)
        .Outlet("ctrlHelpBtn", &AppliquePropertiesWC::ctrlHelpBtn)
        .Outlet("appliqueMethodMatrix", &AppliquePropertiesWC::appliqueMethodMatrix)
        .Action("onOKPressed:", &AppliquePropertiesWC::OnOKPressed)
        .Action("onCancelPressed:", &AppliquePropertiesWC::OnCancelPressed);
}

// Works on a clone, so the caller's object is not written by this dialog. Without an object the
// dialog starts from a default one. The layout is registered in the body, before the window can
// load.
AppliquePropertiesWC::AppliquePropertiesWC(const AppliqueProperties::CAppliqueProperty* applique)
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterAppliquePropertiesLayouts();
    if (applique) {
        auto clone = applique->Clone();
        // The clone comes back as a pointer to a base class. It has the type of the object it was
        // made from, so the cast holds, and release hands the ownership to m_applique.
        m_applique.reset(static_cast<AppliqueProperties::CAppliqueProperty*>(clone.release()));
    } else {
        m_applique = std::make_shared<AppliqueProperties::CAppliqueProperty>();
    }
    // A negative density becomes 0 before the unsigned conversion; -1 would otherwise turn into
    // 4294967295.
    m_density = uint32_t(std::max(m_applique->satinLineDensity, 0));
    m_underlay = m_applique->satinLineUnderlay;
}

AppliquePropertiesWC::~AppliquePropertiesWC() = default;

// Reads a limit from the dictionary outlet, so it gives real limits only once the layout has
// loaded.
float AppliquePropertiesWC::Limit(const std::string& key) const
{
    if (const auto& limits = limitsDictionary) {
        const auto& values = limits->Values();
        if (auto it = values.find(key); it != values.end() && it->second.IsNumber())
            return float(it->second.AsInteger());
    }
    Foundation::Log("appliqué properties: layout has no limit '%s'\n", key.c_str());
    // A missing limit leaves that side practically open: names beginning with "Min" get -1000000,
    // others 1000000. The minimum then stays below the maximum and the field can still be used.
    return key.rfind("Min", 0) == 0 ? -1.0e6f : 1.0e6f;
}

// Values are prepared first and controls are bound afterwards, so the controls start with the
// loaded values instead of writing their own empty ones back.
void AppliquePropertiesWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // A method the matrix has no cell for selects none and is kept unless the user picks.
    m_methodTag = m_applique->method == 0 ? kTagMethod0 : m_applique->method == 1 ? kTagMethod1 : 0;
    // The stored number and its shown form are kept apart under the key, which is used again in
    // Reshown and in Store.
    m_width = m_lengths.Show("floatSatinLineWidth", m_applique->satinLineWidth);
    m_running = m_lengths.Show("floatRunningStitchLength", m_applique->runningStitchLength);
    m_double = m_lengths.Show("floatDoubleStitchLength", m_applique->doubleStitchLength);

    auto self = shared_from_this();
    // The unit is read here, so isMetric has to be set before the window loads to reach this
    // set-up.
    const int32_t type = m_isMetric ? 1 : 3;
    const struct {
        std::weak_ptr<AppKit::TextField> field;
        std::weak_ptr<AppKit::Stepper> stepper;
        const char* key;
        const char* minKey;
        const char* maxKey;
    } rows[] = {{satinLineWidthTF, satinLineWidthST, "floatSatinLineWidth", "MinWidth", "MaxWidth"},
                {runningStitchLengthTF, runningStitchLengthST, "floatRunningStitchLength", "MinStitchLength",
                 "MaxStitchLength"},
                {doubleStitchLengthTF, doubleStitchLengthST, "floatDoubleStitchLength", "MinStitchLength",
                 "MaxStitchLength"}};
    for (const auto& row : rows) {
        auto field = row.field.lock();
        // A row whose field is not connected is skipped whole: its value is neither clamped nor
        // formatted.
        if (!field)
            continue;
        const float lo = Limit(row.minKey), hi = Limit(row.maxKey);
        // Shown within the limits; the stored value stays unless the user edits it.
        const double shown = ValueForKey(row.key).AsDouble();
        // std::clamp requires lo <= hi, so limits in the wrong order leave the value alone. With a
        // maximum width of 10, a shown 12 becomes 10.
        if (lo <= hi && (shown < lo || shown > hi)) {
            const double clamped = std::clamp(shown, double(lo), double(hi));
            // Records that the clamped figure stands for the stored one before the property
            // changes. In the example above, OK without an edit then keeps the stored width and
            // does not save 10.
            m_lengths.Reshown(row.key, float(shown), float(clamped));
            SetValueForKey(Value(clamped), row.key);
        }
        // Comes after the clamping, so the field starts with a value its formatter accepts. The
        // unbinder is passed along to take these bindings too.
        QorMeasurementEditHelper::SetFormatterByType(type, self, field, row.stepper.lock(), row.key, lo, hi, m_unbinder);
    }

    // Binds a control to a property of this controller and notes the binding, so that UnbindAll
    // can undo it. A control that is not connected is passed over.
    auto bindToSelf = [&](const std::shared_ptr<Foundation::Object>& control, const char* binding, const char* key) {
        if (!control)
            return;
        AppKit::Bind(control, binding, self, key);
        m_unbinder->AddBindWithBoundObject(control, binding);
    };
    if (auto field = satinLineDensityTF.lock()) {
        auto formatter = Foundation::Make<AppKit::NumberFormatter>();
        // The density is a whole number, so no decimals are shown.
        formatter->SetMaximumFractionDigits(0);
        formatter->SetMinimum(kMinDensity);
        formatter->SetMaximum(kMaxDensity);
        field->SetFormatter(formatter);
        bindToSelf(field, "value", "satinLineDensity");
    }
    if (auto stepper = satinLineDensityST.lock()) {
        stepper->SetMinValue(kMinDensity);
        stepper->SetMaxValue(kMaxDensity);
        stepper->SetIncrement(1);
        // Field and stepper share one key, so a change in either shows in the other.
        bindToSelf(stepper, "value", "satinLineDensity");
    }
    bindToSelf(satinLineUnderlayCB.lock(), "value", "satinLineUnderlay");
    auto matrix = appliqueMethodMatrix.lock();
    bindToSelf(matrix, "selectedTag", "appliqueMethodTag");
    // Follows the binding, so that the cleared selection is the last word. Tag 0 stands for "no
    // cell", which works only while neither method tag is 0.
    if (matrix && m_methodTag == 0)
        matrix->SelectCellAtRowColumn(-1, -1);
    if (auto help = ctrlHelpBtn.lock())
        help->SetIdentifier(kHelpIdentifier);
}

void AppliquePropertiesWC::OnOKPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Taking the focus away makes the field being typed in hand over its text. If it refuses, for
    // example because the number is out of range, the dialog stays open and nothing has been
    // written yet.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    auto& a = *m_applique;
    // Goes through the key used for showing, so a length that was not edited gives back its stored
    // number and not a rounded one.
    a.satinLineWidth = m_lengths.Store<int32_t>("floatSatinLineWidth", m_width);
    // Capped before the conversion to signed: 3000000000 would be stored as 2147483647 and not as
    // a negative number.
    a.satinLineDensity = int32_t(std::min<uint32_t>(m_density, uint32_t(INT32_MAX)));
    a.satinLineUnderlay = m_underlay;
    a.runningStitchLength = m_lengths.Store<int32_t>("floatRunningStitchLength", m_running);
    a.doubleStitchLength = m_lengths.Store<int32_t>("floatDoubleStitchLength", m_double);
    // Any other tag leaves the method alone: an object with method 5 still has 5 after OK unless a
    // cell was picked.
    if (m_methodTag == kTagMethod0)
        a.method = 0;
    else if (m_methodTag == kTagMethod1)
        a.method = 1;
    // Undone before the window closes, so no control still refers to this controller afterwards.
    m_unbinder->UnbindAll();
    EndWith(1);
}

// The text being typed is not committed here, and the copy keeps the values it was loaded with.
void AppliquePropertiesWC::OnCancelPressed(const std::shared_ptr<Foundation::Object>&)
{
    m_unbinder->UnbindAll();
    EndWith(0);
}

// The shared exit of both buttons; the code is what tells the caller whether the copy holds
// accepted edits.
void AppliquePropertiesWC::EndWith(long code)
{
    AppKit::EndSheetOrOrderOut(GetWindow(), code);
}
