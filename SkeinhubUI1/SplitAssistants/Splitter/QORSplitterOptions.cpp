/*
 * Runs the sheet that sets hoop, orientation, counts across and down, overlap, and the stitch
 * choices of a split. The layout builder creates the controls, and Describe ties them by name to
 * members and actions. While the sheet is open the steppers hold the working counts, and OK copies
 * them into the members; overlap, hoop and radio choices change the members at once. Most edits
 * end in calcMaxOverlap and calculateTotalArea, which keep the limit and the shown area in step.
 * The sheet ends with code 1 for OK and 0 for cancel, after its bindings are removed.
 */
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterOptions.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASplitEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace SA = QorSoftware::SplitAssistants;
namespace ObjC = QorSoftware::ObjC;

namespace {

constexpr double kSplitterOptionsWidth = 460, kSplitterOptionsHeight = 380;

// Typed and stepped counts to whole numbers without undefined casts.
long long SplitterOptionsCount(double v)
{
    return std::isfinite(v) ? (long long)std::clamp(v, -1e9, 1e9) : 0;
}

// Every outlet and action name used here must also stand in Describe, or the control stays
// unconnected. The y values count upwards from the bottom edge, so each row is placed by lowering
// y.
void BuildSplitterOptions(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kSplitterOptionsWidth, kSplitterOptionsHeight));
    auto content = window->ContentView();
    auto tabs = ctx.Make<AppKit::TabView>(Foundation::MakeRect(12, 52, kSplitterOptionsWidth - 24, kSplitterOptionsHeight - 64));
    content->AddSubview(tabs);
    ctx.Connect("m_tabView", tabs);
    auto layoutPage = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kSplitterOptionsWidth - 24, kSplitterOptionsHeight - 64));
    auto stitchPage = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kSplitterOptionsWidth - 24, kSplitterOptionsHeight - 64));
    // The order of the pages matters: WindowDidLoad opens the stitch page by index 1.
    for (auto [id, label, page] : {std::tuple{"layout", "Layout", layoutPage}, std::tuple{"stitches", "Stitches", stitchPage}}) {
        auto item = ctx.Make<AppKit::TabViewItem>(id);
        item->SetLabel(ProgramLocalizedString(label));
        item->SetView(page);
        tabs->AddTabViewItem(item);
    }
    // One string serves as both the view's identifier and its outlet name.
    auto add = [&](const std::shared_ptr<AppKit::View>& page, const char* outlet, const std::shared_ptr<AppKit::View>& v) {
        v->SetIdentifier(outlet);
        page->AddSubview(v);
        ctx.Connect(outlet, v);
    };
    auto button = [&](const std::shared_ptr<AppKit::View>& page, const char* outlet, const char* title, const char* action,
                      AppKit::ButtonType type, double x, double y, double w) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, w, 24), type);
        b->SetTitle(ProgramLocalizedString(title));
        add(page, outlet, b);
        ctx.SetAction(b, action, owner);
        return b;
    };
    auto field = [&](const std::shared_ptr<AppKit::View>& page, const char* outlet, double x, double y, double w, bool editable) {
        auto f = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x, y, w, 22));
        f->SetEditable(editable);
        add(page, outlet, f);
        return f;
    };
    // The lower limit is 1 because a layout has at least one hooping each way. All steppers send
    // the same action, and clickerAction tells them apart by sender.
    auto stepper = [&](const char* outlet, double x, double y, double max) {
        auto s = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x, y, 19, 24));
        s->SetMinValue(1);
        s->SetMaxValue(max);
        s->SetIncrement(1);
        add(layoutPage, outlet, s);
        ctx.SetAction(s, "clickerAction:", owner);
        return s;
    };
    const auto radio = AppKit::ButtonType::Radio;
    // Several calls below lower y inside their argument list, so the order of the calls is the
    // order of the rows: 270 for the name, 242 for the size, 214 for the orientation, then 180,
    // 150, 120 and 90. Moving a line shifts everything after it.
    double y = kSplitterOptionsHeight - 110;
    field(layoutPage, "m_hoopNameTextBox", 12, y, 300, false);
    button(layoutPage, "m_changeHoopButton", "Change Hoop…", "changeHoopAction:", AppKit::ButtonType::MomentaryPushIn, 320, y, 100);
    field(layoutPage, "m_hoopSizeTextBox", 12, y -= 28, 300, false);
    button(layoutPage, "m_portraitButton", "Natural", "portraitAction:", radio, 12, y -= 28, 100);
    button(layoutPage, "m_landscapeButton", "Rotated", "landscapeAction:", radio, 120, y, 100);
    auto across = field(layoutPage, "m_acrossTextBox", 120, y -= 34, 60, true);
    // Delegating to the owner brings each typed change to controlTextDidChange. The overlap field
    // gets no delegate because it is bound to the "overlap" property instead.
    across->SetDelegate(owner);
    stepper("m_acrossClicker", 184, y, SA::kMaxSplitterHoopsAlong);
    auto down = field(layoutPage, "m_downTextBox", 120, y -= 30, 60, true);
    down->SetDelegate(owner);
    stepper("m_downClicker", 184, y, SA::kMaxSplitterHoopsAlong);
    field(layoutPage, "m_overlapTextBox", 120, y -= 30, 60, true);
    // This upper limit only holds until calcMaxOverlap derives one from the hoop. The minimum is
    // then lowered to 0, since hoopings may meet without overlapping.
    auto overlap = stepper("m_overlapClicker", 184, y, QORSplitterOptions::kMaxOverlapStepper);
    overlap->SetMinValue(0);
    button(layoutPage, "m_bestFitButton", "Best Fit", "autoSelectAction:", AppKit::ButtonType::MomentaryPushIn, 240, y, 100);
    field(layoutPage, "m_totalAreaTextBox", 12, y -= 30, 300, false);
    double sy = kSplitterOptionsHeight - 110;
    button(stitchPage, "m_AlignmentNoneRadioButton", "No Alignment", "alignRadioAction:", radio, 12, sy, 140);
    button(stitchPage, "m_AlignmentCornerRadioButton", "Corners", "alignRadioAction:", radio, 12, sy -= 26, 140);
    button(stitchPage, "m_AlignmentBasteRadioButton", "Baste", "alignRadioAction:", radio, 12, sy -= 26, 140);
    sy = kSplitterOptionsHeight - 110;
    // Each further radio set has a parent view and an action of its own, the two things by which
    // AppKit tells one radio group from another. Positions inside the box are relative to it, so x
    // starts at 0 again.
    auto compensationBox = ctx.Make<AppKit::View>(Foundation::MakeRect(160, 0, 130, kSplitterOptionsHeight - 64));
    stitchPage->AddSubview(compensationBox);
    button(compensationBox, "m_CompensationNoneRadioButton", "No Compensation", "compensationRadioAction:", radio, 0, sy, 130);
    button(compensationBox, "m_CompensationLowRadioButton", "Low", "compensationRadioAction:", radio, 0, sy -= 26, 130);
    button(compensationBox, "m_CompensationHighRadioButton", "High", "compensationRadioAction:", radio, 0, sy -= 26, 130);
    sy = kSplitterOptionsHeight - 110;
    auto connectionBox = ctx.Make<AppKit::View>(Foundation::MakeRect(300, 0, 130, kSplitterOptionsHeight - 64));
    stitchPage->AddSubview(connectionBox);
    button(connectionBox, "m_DivivirionTrimRadioButton", "Trim", "connectionRadioAction:", radio, 0, sy, 130);
    button(connectionBox, "m_DivivirionRunningStitchRadioButton", "Running Stitch", "connectionRadioAction:", radio, 0, sy -= 26,
           130);
    button(content, "m_helpButton", "Help", "helpAction:", AppKit::ButtonType::MomentaryPushIn, 12, 12, 80);
    button(content, "m_cancelButton", "Cancel", "cancelAction:", AppKit::ButtonType::MomentaryPushIn, kSplitterOptionsWidth - 220, 12, 100);
    button(content, "m_OKButton", "OK", "OKAction:", AppKit::ButtonType::MomentaryPushIn, kSplitterOptionsWidth - 112, 12, 100);
    ctx.Connect("window", window);
}

} // namespace

// Every constructor calls this, and the once flag keeps the layout from being added a second time.
void RegisterSplitterOptionsLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORSplitterOptions::kLayoutName, BuildSplitterOptions}}); });
}

void QORSplitterOptions::Describe(Foundation::ClassBuilder<QORSplitterOptions>& c)
{
    using Self = QORSplitterOptions;
    c.Outlet("m_OKButton", &Self::m_OKButton);
    c.Outlet("m_cancelButton", &Self::m_cancelButton);
    c.Outlet("m_helpButton", &Self::m_helpButton);
    c.Outlet("m_portraitButton", &Self::m_portraitButton);
    c.Outlet("m_landscapeButton", &Self::m_landscapeButton);
    c.Outlet("m_changeHoopButton", &Self::m_changeHoopButton);
    c.Outlet("m_bestFitButton", &Self::m_bestFitButton);
    c.Outlet("m_AlignmentNoneRadioButton", &Self::m_AlignmentNoneRadioButton);
    c.Outlet("m_AlignmentCornerRadioButton", &Self::m_AlignmentCornerRadioButton);
    c.Outlet("m_AlignmentBasteRadioButton", &Self::m_AlignmentBasteRadioButton);
    c.Outlet("m_CompensationNoneRadioButton", &Self::m_CompensationNoneRadioButton);
    c.Outlet("m_CompensationLowRadioButton", &Self::m_CompensationLowRadioButton);
    c.Outlet("m_CompensationHighRadioButton", &Self::m_CompensationHighRadioButton);
    c.Outlet("m_DivivirionTrimRadioButton", &Self::m_DivivirionTrimRadioButton);
    c.Outlet("m_DivivirionRunningStitchRadioButton", &Self::m_DivivirionRunningStitchRadioButton);
    c.Outlet("m_hoopNameTextBox", &Self::m_hoopNameTextBox);
    c.Outlet("m_hoopSizeTextBox", &Self::m_hoopSizeTextBox);
    c.Outlet("m_totalAreaTextBox", &Self::m_totalAreaTextBox);
    c.Outlet("m_acrossTextBox", &Self::m_acrossTextBox);
    c.Outlet("m_downTextBox", &Self::m_downTextBox);
    c.Outlet("m_overlapTextBox", &Self::m_overlapTextBox);
    c.Outlet("m_acrossClicker", &Self::m_acrossClicker);
    c.Outlet("m_downClicker", &Self::m_downClicker);
    c.Outlet("m_overlapClicker", &Self::m_overlapClicker);
    c.Outlet("m_tabView", &Self::m_tabView);
    // The binding of the overlap field and stepper works through this key. Writing goes through
    // setOverlap, so a bound edit gets the same clamping, change notice and area update as one
    // made in code.
    c.Property(
        "overlap", [](const Self& s) { return double(s.overlap()); },
        [](Self& s, double v) { s.setOverlap(float(v)); });
    c.Action("OKAction:", &Self::OKAction)
        .Action("cancelAction:", &Self::cancelAction)
        .Action("dismissAction:", &Self::dismissAction)
        .Action("helpAction:", &Self::helpAction)
        .Action("changeHoopAction:", &Self::changeHoopAction)
        .Action("portraitAction:", &Self::portraitAction)
        .Action("landscapeAction:", &Self::landscapeAction)
        .Action("alignRadioAction:", &Self::alignRadioAction)
        .Action("compensationRadioAction:", &Self::compensationRadioAction)
        .Action("connectionRadioAction:", &Self::connectionRadioAction)
        .Action("autoSelectAction:", &Self::autoSelectAction)
        .Action("clickerAction:", &Self::clickerAction)
        .Action("controlTextDidChange:", &Self::controlTextDidChange);
}

// The base class gets only the layout's name, so the layout itself must be registered before the
// window is first loaded.
QORSplitterOptions::QORSplitterOptions() : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterSplitterOptionsLayout();
}

QORSplitterOptions::~QORSplitterOptions() = default;

// Takes the orientation from the hoop so that m_portrait and the hoop agree. A null hoop leaves
// m_portrait as it was. No control is refreshed here; setupHoops does that.
void QORSplitterOptions::setHoop(std::shared_ptr<QORHoopIdentifier> hoop)
{
    m_hoop = std::move(hoop);
    if (m_hoop)
        m_portrait = m_hoop->isNatural();
}

// The overlap is in millimetres. Negative and non-finite values become 0, but there is no upper
// limit here: calcMaxOverlap applies that and calls back with the limit itself.
void QORSplitterOptions::setOverlap(float overlap)
{
    {
        // The inner braces confine the change object to the assignment, so it is gone before the
        // total area is worked out.
        Foundation::KeyValueChange change(*this, "overlap");
        m_overlap = std::isfinite(overlap) ? std::max(overlap, 0.0f) : 0.0f;
    }
    calculateTotalArea();
}

// The stepper's limits are handed over as plain numbers at this moment, so they must be set
// beforehand, and a later change of limit needs a new binding. The flag prevents binding twice.
// The object must already be owned by a shared pointer for shared_from_this to work.
void QORSplitterOptions::initMeasurementEditHelper()
{
    if (!m_overlapTextBox || !m_overlapClicker || m_overlapBound)
        return;
    QorMeasurementEditHelper::SetFormatterByType(m_metric ? 0 : 2, shared_from_this(), m_overlapTextBox, m_overlapClicker,
                                                 "overlap", float(m_overlapClicker->MinValue()),
                                                 float(m_overlapClicker->MaxValue()), m_unbinder);
    m_overlapBound = true;
}

// Clearing the flag does two things: initMeasurementEditHelper may bind again, and showOverlap
// writes the text field itself until it does.
void QORSplitterOptions::removeBindings()
{
    if (m_unbinder)
        m_unbinder->UnbindAll();
    m_overlapBound = false;
}

// ---- loading

void QORSplitterOptions::WindowDidLoad()
{
    // Must come before the binding, which copies the stepper's limits. It also lowers an overlap
    // that is too large before the originals are recorded, so that correction alone does not count
    // as a change when OK compares them.
    calcMaxOverlap();
    initMeasurementEditHelper();
    setupControls();
    // The starting values, against which OKAction decides whether edited split points would be
    // lost.
    m_origNumAcross = m_across;
    m_origNumDown = m_down;
    m_origOverlap = m_overlap;
    m_origHoopSize = m_hoop ? m_hoop->hoopSize() : SizeF{};
    m_origCompensation = m_compensation;
    calcMaxOverlap();
    // With a turnable hoop the counts, the overlap and the hoop cannot be chosen, so those
    // controls are switched off and the sheet opens on the stitch page.
    if (m_turnableHoop) {
        for (const auto& c : std::initializer_list<std::shared_ptr<AppKit::Control>>{
                 m_acrossTextBox, m_downTextBox, m_overlapTextBox, m_acrossClicker, m_downClicker, m_overlapClicker,
                 m_changeHoopButton, m_bestFitButton})
            if (c)
                c->SetEnabled(false);
        if (m_tabView)
            m_tabView->SelectTabViewItemAtIndex(1);
    }
}

// The text follows the chosen unit, so 25.4 mm reads as 25 in metric and 1.00 in inches. The
// stepper keeps millimetres in both cases.
void QORSplitterOptions::showOverlap()
{
    char text[32];
    if (m_metric)
        std::snprintf(text, sizeof text, "%.0f", double(m_overlap));
    else
        std::snprintf(text, sizeof text, "%.2f", double(m_overlap) / 25.4);
    // A bound field shows the value itself.
    if (m_overlapTextBox && !m_overlapBound)
        m_overlapTextBox->SetStringValue(text);
    if (m_overlapClicker)
        m_overlapClicker->SetDoubleValue(m_overlap);
}

// Limits the overlap to half the shorter side of the hoop and lowers the current value if it is
// above that. For a turnable hoop the present overlap itself becomes the maximum. Without a hoop
// nothing changes. Call it after each change of hoop or orientation.
void QORSplitterOptions::calcMaxOverlap()
{
    if (m_turnableHoop) {
        if (m_overlapClicker) {
            m_overlapClicker->SetMaxValue(m_overlap);
            m_overlapClicker->SetDoubleValue(m_overlap);
        }
        showOverlap();
        return;
    }
    if (!m_hoop)
        return;
    const SizeF s = m_hoop->hoopSize();
    // Hoop sizes are in tenths of a millimetre, so 0.05 combines the conversion to millimetres
    // with the halving: a hoop of 1300 by 1800 allows 65 mm.
    const double max = std::min(s.width, s.height) * 0.05;
    // An unchanged hoop gives exactly the same number again, so the binding is only rebuilt when
    // the limit has really moved.
    if (m_overlapClicker && m_overlapClicker->MaxValue() != max) {
        // The binding holds the limits: bound again with the new one.
        const bool bound = m_overlapBound;
        removeBindings();
        m_overlapClicker->SetMaxValue(max);
        if (bound)
            initMeasurementEditHelper();
    }
    if (double(m_overlap) > max)
        setOverlap(float(max));
    showOverlap();
}

// The steppers must be filled before setupHoops, because the total area is calculated from them
// and not from m_across and m_down.
void QORSplitterOptions::setupControls()
{
    if (m_acrossClicker)
        m_acrossClicker->SetDoubleValue(double(m_across));
    if (m_acrossTextBox)
        m_acrossTextBox->SetStringValue(std::to_string(m_across));
    if (m_downClicker)
        m_downClicker->SetDoubleValue(double(m_down));
    if (m_downTextBox)
        m_downTextBox->SetStringValue(std::to_string(m_down));
    setupHoops();
    setupRadios();
}

void QORSplitterOptions::setupHoops()
{
    setHoopOrientation();
    setHoopDescription();
    calculateTotalArea();
}

// The numbers here must match those stored by the radio actions below. A value outside the range
// leaves its whole group switched off.
void QORSplitterOptions::setupRadios()
{
    auto on = [](const std::shared_ptr<AppKit::Button>& b, bool state) {
        if (b)
            b->SetState(state ? 1 : 0);
    };
    on(m_AlignmentNoneRadioButton, m_stitchAlignment == 0);
    on(m_AlignmentCornerRadioButton, m_stitchAlignment == 1);
    on(m_AlignmentBasteRadioButton, m_stitchAlignment == 2);
    on(m_CompensationNoneRadioButton, m_compensation == 0);
    on(m_CompensationLowRadioButton, m_compensation == 1);
    on(m_CompensationHighRadioButton, m_compensation == 2);
    on(m_DivivirionTrimRadioButton, m_connection == 0);
    on(m_DivivirionRunningStitchRadioButton, m_connection == 1);
}

// Without a hoop the natural button shows as chosen, but neither can be clicked.
void QORSplitterOptions::setHoopOrientation()
{
    if (!m_portraitButton || !m_landscapeButton)
        return;
    m_portraitButton->SetState(!m_hoop || m_portrait ? 1 : 0);
    m_landscapeButton->SetState(m_hoop && !m_portrait ? 1 : 0);
    m_portraitButton->SetEnabled(m_hoop != nullptr);
    m_landscapeButton->SetEnabled(m_hoop != nullptr);
}

void QORSplitterOptions::setHoopDescription()
{
    if (!m_hoopNameTextBox || !m_hoopSizeTextBox)
        return;
    if (!m_hoop) {
        m_hoopNameTextBox->SetStringValue(ProgramLocalizedString("Unknown hoop"));
        m_hoopSizeTextBox->SetStringValue(ProgramLocalizedString("Unknown hoop size"));
        return;
    }
    // Only the part before the first " - " is kept, as size and orientation have a field of their
    // own.
    std::string name = m_hoop->prettyName(200, 200, m_metric);
    if (const auto cut = name.find(" - "); cut != std::string::npos)
        name.resize(cut);
    m_hoopNameTextBox->SetStringValue(name);
    const SizeF raw = m_hoop->rawHoopSize();
    // The raw size is not turned with the hoop, so the sides are swapped here for the natural
    // orientation: raw 1800 by 1300 reads "130 mm x 180 mm" natural and "180 mm x 130 mm" rotated.
    // In inches the divisor is 254, as the sizes are in tenths of a millimetre.
    const double w = m_portrait ? raw.height : raw.width, h = m_portrait ? raw.width : raw.height;
    char text[96];
    if (m_metric)
        std::snprintf(text, sizeof text, "%d mm x %d mm", int(std::clamp(w * 0.1, -1e9, 1e9)), int(std::clamp(h * 0.1, -1e9, 1e9)));
    else
        std::snprintf(text, sizeof text, "%.2f\" x %.2f\"", w / 254, h / 254);
    std::string size = text;
    // A hoop whose size was typed in gets no orientation suffix.
    if (m_hoop->hoopId() != QorSoftware::Hoops::kEnterSizeHoopId)
        size += " - " + ProgramLocalizedString(m_hoop->isRotated90() ? "Rotated" : "Natural");
    m_hoopSizeTextBox->SetStringValue(size);
}

// Expects millimetres, unlike the raw sizes in setHoopDescription, hence the divisor 25.4. Metric
// text drops the fraction instead of rounding.
std::string QORSplitterOptions::areaText(double width, double height) const
{
    char text[96];
    if (m_metric)
        std::snprintf(text, sizeof text, "%d mm x %d mm", int(std::clamp(width, -1e9, 1e9)), int(std::clamp(height, -1e9, 1e9)));
    else
        std::snprintf(text, sizeof text, "%.2f\" x %.2f\"", width / 25.4, height / 25.4);
    return text;
}

// Shows the area covered by all hoopings together. A turnable hoop counts as one hooping, whatever
// the steppers hold.
void QORSplitterOptions::calculateTotalArea()
{
    if (!m_totalAreaTextBox)
        return;
    if (!m_hoop) {
        m_totalAreaTextBox->SetStringValue(ProgramLocalizedString("Unknown total area"));
        return;
    }
    const SizeF s = m_hoop->hoopSize();
    const double w = s.width * 0.1, h = s.height * 0.1;
    if (m_turnableHoop) {
        m_totalAreaTextBox->SetStringValue(areaText(w, h));
        return;
    }
    // The steppers are read first because they hold the counts not yet confirmed; the members only
    // change on OK.
    const double across = m_acrossClicker ? m_acrossClicker->DoubleValue() : double(m_across);
    const double down = m_downClicker ? m_downClicker->DoubleValue() : double(m_down);
    const double o = m_overlap;
    // Neighbouring hoopings share one overlap, so n of them lose n - 1: three hoops of 130 mm with
    // 20 mm overlap cover 390 - 40 = 350 mm. A single hooping has nothing to subtract.
    const double width = across >= 2 ? across * w - (across - 1) * o : w;
    const double height = down >= 2 ? down * h - (down - 1) * o : h;
    m_totalAreaTextBox->SetStringValue(areaText(width, height));
}

// ---- orientation and best fit

void QORSplitterOptions::setHoopPortrait(bool portrait)
{
    if (portrait == m_portrait)
        return;
    m_portrait = portrait;
    if (m_hoop) {
        const SizeF raw = m_hoop->rawHoopSize();
        // A new identifier is made with the same id, raw size and hint, and the old one is not
        // turned. A caller still holding the old hoop therefore keeps its orientation if the sheet
        // is cancelled.
        m_hoop = QORHoopIdentifier::hoopWithIdentifier(m_hoop->hoopId().c_str(), portrait, Foundation::Value(raw.width),
                                                       Foundation::Value(raw.height), m_hoop->dictionaryValueForKey("uiHint"),
                                                       m_hoopDb);
    }
    setupHoops();
    calcMaxOverlap();
}

void QORSplitterOptions::portraitAction(const std::shared_ptr<Object>&)
{
    // The buttons are set first because setHoopPortrait returns early when the orientation is
    // unchanged, and a click must still leave exactly one of the two on.
    if (m_portraitButton)
        m_portraitButton->SetState(1);
    if (m_landscapeButton)
        m_landscapeButton->SetState(0);
    setHoopPortrait(true);
}

void QORSplitterOptions::landscapeAction(const std::shared_ptr<Object>&)
{
    if (m_portraitButton)
        m_portraitButton->SetState(0);
    if (m_landscapeButton)
        m_landscapeButton->SetState(1);
    setHoopPortrait(false);
}

// Fits counts and overlap to the design and puts them in the controls. Returns true only when
// apply is false and the better orientation differs from the present one: the hoop is then left
// unturned and the caller has to ask the user. In all other cases it returns false, having turned
// the hoop if doOrientation allows it.
bool QORSplitterOptions::autoSelect(bool apply, bool doOrientation)
{
    if (!m_hoop)
        return false;
    bool landscape = m_hoop->isRotated90();
    int overlap = 0;
    // The design size is in millimetres and the layout rules work in tenths, so 250 becomes 2500.
    // Negative and non-finite sizes become 0, and the upper bound keeps the result within int.
    const auto toTenths = [](double mm) { return std::isfinite(mm) ? int(std::clamp(mm * 10, 0.0, 1e8)) : 0; };
    const QorSoftware::CommonTypes::RectI design{0, 0, toTenths(m_designSize.width), toTenths(m_designSize.height)};
    const SizeF hooping = m_hoop->hoopSize();
    const auto counts = QORSplitterAssistant::calcOptimalAcrossAndDown(design, hooping, overlap, landscape, doOrientation);
    // Still in tenths here: a hoop of 1300 by 1800 caps the overlap at 650, the same 65 mm that
    // calcMaxOverlap allows.
    const double half = std::min(hooping.width, hooping.height) / 2;
    if (overlap > half)
        overlap = int(half);
    const int across = SA::ClampedSplitterHoopCount(counts.width), down = SA::ClampedSplitterHoopCount(counts.height);
    if (m_acrossClicker)
        m_acrossClicker->SetDoubleValue(across);
    if (m_acrossTextBox)
        m_acrossTextBox->SetStringValue(std::to_string(across));
    if (m_downClicker)
        m_downClicker->SetDoubleValue(down);
    if (m_downTextBox)
        m_downTextBox->SetStringValue(std::to_string(down));
    // The integer division comes before the conversion, so the overlap ends in whole millimetres:
    // 255 becomes 25.
    m_overlap = float(overlap / 10);
    calcMaxOverlap();
    calculateTotalArea();
    const SizeF raw = m_hoop->rawHoopSize();
    // A hoop with equal sides looks the same either way, so turning it is not worth a question.
    if (!apply && raw.width != raw.height && landscape != m_hoop->isRotated90())
        return true;
    // Both actions ignore their sender, so null will do.
    if (doOrientation)
        landscape ? landscapeAction(nullptr) : portraitAction(nullptr);
    return false;
}

void QORSplitterOptions::changeHoopAction(const std::shared_ptr<Object>&)
{
    auto window = GetWindow();
    // A picker still held means its sheet is open, so a second click does nothing.
    if (m_hoopPicker || !window)
        return;
    m_hoopPicker = Foundation::Make<HoopPicker>();
    m_hoopPicker->setIsMetric(m_metric);
    m_hoopPicker->setHoopDb(m_hoopDb);
    m_hoopPicker->setHoopId(m_hoop, true);
    // The split page's filter: no multi-position hoop.
    m_hoopPicker->setHoopFilterBlock(SplitPageAcceptsHoop);
    // The callback holds the sheet weakly, so a pending answer does not keep it alive, and an
    // answer that arrives after it is gone is dropped.
    std::weak_ptr<QORSplitterOptions> weak = std::static_pointer_cast<QORSplitterOptions>(shared_from_this());
    window->BeginSheet(m_hoopPicker->GetWindow(), [weak](long code) {
        if (auto self = weak.lock())
            self->hoopPickerDidEnd(code);
    });
}

void QORSplitterOptions::hoopPickerDidEnd(long code)
{
    // Moving the picker out empties the member on every path, including cancel, so that the next
    // click can open a new one. The local pointer keeps it alive until its hoop has been read.
    auto picker = std::move(m_hoopPicker);
    auto hoop = code == 1 && picker ? picker->currentHoop() : nullptr;
    if (!hoop)
        return;
    m_hoop = hoop;
    // Set directly, as the picked hoop already has its orientation and setHoopPortrait would build
    // it anew.
    m_portrait = !hoop->isRotated90();
    setupHoops();
    calcMaxOverlap();
    // A trial run: the new counts are already in the controls, but a turn that needs the user's
    // consent is only reported.
    const bool ask = autoSelect(false, true);
    // The new hoop changes the limit: bound again at once, the question or not.
    removeBindings();
    initMeasurementEditHelper();
    if (!ask)
        return;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString(kSwitchQuestion));
    alert->AddButton(ProgramLocalizedString("Yes"));
    alert->AddButton(ProgramLocalizedString("No"));
    m_alert = alert;
    std::weak_ptr<QORSplitterOptions> weak = std::static_pointer_cast<QORSplitterOptions>(shared_from_this());
    // 1000 is AppKit's code for the first button, here Yes. Either answer fits the layout again:
    // Yes with the turn, No for the orientation the hoop has now.
    alert->BeginSheetModal(GetWindow(), [weak](long answer) {
        if (auto self = weak.lock())
            self->autoSelect(true, answer == 1000);
    });
}

// ---- radios, steppers and typed counts

void QORSplitterOptions::alignRadioAction(const std::shared_ptr<Object>& sender)
{
    if (sender && sender == m_AlignmentNoneRadioButton)
        m_stitchAlignment = 0;
    else if (sender && sender == m_AlignmentCornerRadioButton)
        m_stitchAlignment = 1;
    else if (sender && sender == m_AlignmentBasteRadioButton)
        m_stitchAlignment = 2;
}

// Unlike alignment and connection, compensation is among the values OKAction compares, so changing
// it can bring up the question about resetting the splits.
void QORSplitterOptions::compensationRadioAction(const std::shared_ptr<Object>& sender)
{
    if (sender && sender == m_CompensationNoneRadioButton)
        m_compensation = 0;
    else if (sender && sender == m_CompensationLowRadioButton)
        m_compensation = 1;
    else if (sender && sender == m_CompensationHighRadioButton)
        m_compensation = 2;
}

void QORSplitterOptions::connectionRadioAction(const std::shared_ptr<Object>& sender)
{
    if (sender && sender == m_DivivirionTrimRadioButton)
        m_connection = 0;
    else if (sender && sender == m_DivivirionRunningStitchRadioButton)
        m_connection = 1;
}

// The count steppers only update their text, as the counts are read from the steppers again on OK.
// The overlap stepper stores its value at once through setOverlap, which also tells the bound
// field.
void QORSplitterOptions::clickerAction(const std::shared_ptr<Object>& sender)
{
    auto stepper = std::dynamic_pointer_cast<AppKit::Stepper>(sender);
    if (!stepper)
        return;
    if (stepper == m_downClicker && m_downTextBox)
        m_downTextBox->SetStringValue(std::to_string(SplitterOptionsCount(stepper->DoubleValue())));
    else if (stepper == m_acrossClicker && m_acrossTextBox)
        m_acrossTextBox->SetStringValue(std::to_string(SplitterOptionsCount(stepper->DoubleValue())));
    else if (stepper == m_overlapClicker)
        setOverlap(float(stepper->DoubleValue()));
    calcMaxOverlap();
    calculateTotalArea();
}

void QORSplitterOptions::controlTextDidChange(const std::shared_ptr<Object>& sender)
{
    auto field = std::dynamic_pointer_cast<AppKit::TextField>(sender);
    // The conditional yields a temporary pointer, which the const reference keeps alive to the end
    // of the function. If field is null it may match a missing outlet, so the next test checks
    // field as well.
    const auto& stepper = field == m_acrossTextBox ? m_acrossClicker : field == m_downTextBox ? m_downClicker : nullptr;
    if (!field || !stepper)
        return;
    // Text without a leading number reads as 0, which is below the minimum of 1, so emptying the
    // field puts a 1 in it at once. Numbers too long for the type stop at its limit and are then
    // clamped to the stepper's maximum.
    long long value = std::strtoll(field->StringValue().c_str(), nullptr, 10);
    const long long min = SplitterOptionsCount(stepper->MinValue()), max = SplitterOptionsCount(stepper->MaxValue());
    if (value < min || value > max) {
        value = std::clamp(value, min, max);
        field->SetStringValue(std::to_string(value));
    }
    stepper->SetDoubleValue(double(value));
    calcMaxOverlap();
    calculateTotalArea();
}

// ---- ending

void QORSplitterOptions::OKAction(const std::shared_ptr<Object>& sender)
{
    auto window = GetWindow();
    // Making the window first responder ends any editing in a field. If the field refuses to give
    // up an invalid entry, the sheet stays open.
    if (window && !window->MakeFirstResponder(window))
        return;
    if (sender) {
        if (m_acrossClicker)
            m_across = uint64_t(std::max<long long>(1, SplitterOptionsCount(m_acrossClicker->DoubleValue())));
        if (m_downClicker)
            m_down = uint64_t(std::max<long long>(1, SplitterOptionsCount(m_downClicker->DoubleValue())));
        const SizeF size = m_hoop ? m_hoop->hoopSize() : SizeF{};
        // Asks only when points were edited by hand and something that shapes the cut lines has
        // changed. Turning the hoop counts, because it swaps width and height. After Cancel the
        // sheet stays open and the originals are untouched, so the next OK asks again.
        if (m_hasChangedPoints &&
            (m_across != m_origNumAcross || m_down != m_origNumDown || m_overlap != m_origOverlap ||
             m_compensation != m_origCompensation || size.width != m_origHoopSize.width ||
             size.height != m_origHoopSize.height)) {
            auto alert = Foundation::Make<AppKit::Alert>();
            alert->SetMessageText(ProgramLocalizedString(kResetQuestion));
            alert->AddButton(ProgramLocalizedString("Reset Splits"));
            alert->AddButton(ProgramLocalizedString("Cancel"));
            m_alert = alert;
            std::weak_ptr<QORSplitterOptions> weak = std::static_pointer_cast<QORSplitterOptions>(shared_from_this());
            alert->BeginSheetModal(window, [weak](long code) {
                if (auto self = weak.lock(); self && code == 1000)
                    self->OKAction(nullptr);
            });
            return;
        }
    }
    endWith(1);
}

// Nothing is put back: overlap, hoop and radio choices keep their edited values in this object, so
// the caller must not apply them after code 0.
void QORSplitterOptions::cancelAction(const std::shared_ptr<Object>&) { endWith(0); }

// The bindings go first, while the controls they connect are still there. The window is only
// requested if it has been loaded, so ending a sheet that never showed does not load it.
void QORSplitterOptions::endWith(long code)
{
    removeBindings();
    if (IsWindowLoaded())
        AppKit::EndSheetOf(GetWindow(), code);
}

void QORSplitterOptions::helpAction(const std::shared_ptr<Object>&)
{
    // The button carries the help identifier before the request is sent, since the button is
    // passed along with it.
    if (m_helpButton)
        m_helpButton->SetIdentifier(kHelpIdentifier);
    sendShowHelpWithIdentifier(kHelpIdentifier, m_helpButton);
}
