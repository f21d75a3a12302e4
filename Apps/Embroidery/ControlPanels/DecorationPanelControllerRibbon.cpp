// The Embellish tab's ribbon, yarn and string-of-beads lines: the picker that asks for
// colour and width before a line is drawn or a shape placed, and the sheet that edits
// the selected yarn and pearl lines with Apply, OK and Cancel.
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"

#include "Apps/Embroidery/DialogTypeWindow/RibbonProperties.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Databases/BorderDatabase.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Qh4::RecreationParams::RibbonParameters;
using EmbroideryEditing::CDesignElementList;
using YarnOrPearlProperty = CDesignElementList::YarnOrPearlProperty;

namespace {

// Turns a colour and width chosen in a sheet into ribbon, yarn or pearl lines, and changes the
// lines already selected. To add a line, StartToolOfAddState picks the kind, StartLineTool shows
// the picker, and OK either starts a drawing tool or places a fitted shape through withShapePoints
// and PlaceShapeLine. To edit yarn or pearls, EditSelectedLines supplies the apply and fill steps
// and EditYarnOrPearlProperties runs the sheet, with a shared state counting undo steps for
// Cancel. Records and lines hold widths in tenths of a millimetre, while the sheets work in
// millimetres.
std::shared_ptr<RibbonParameters> MakeRecord(uint8_t red, uint8_t green, uint8_t blue, uint16_t width)
{
    auto record = std::make_shared<RibbonParameters>();
    *record = {red, green, blue, width};
    return record;
}

// Red, green, blue, then width in tenths of a millimetre: ribbon starts at 10 mm, yarn at 3 mm and
// pearls at 2 mm.
constexpr RibbonParameters kRibbonStart{195, 59, 136, 100}, kYarnStart{206, 155, 29, 30}, kPearlStart{53, 158, 208, 20};

} // namespace

// The pointer is const but the record is not: the picker writes new values into the same object,
// so each holder of the pointer sees them.
const std::shared_ptr<RibbonParameters> g_ribbonProperties =
    MakeRecord(kRibbonStart.red, kRibbonStart.green, kRibbonStart.blue, kRibbonStart.width);
const std::shared_ptr<RibbonParameters> g_yarnProperties =
    MakeRecord(kYarnStart.red, kYarnStart.green, kYarnStart.blue, kYarnStart.width);
const std::shared_ptr<RibbonParameters> g_pearlProperties =
    MakeRecord(kPearlStart.red, kPearlStart.green, kPearlStart.blue, kPearlStart.width);

// Writes into the existing records instead of replacing them, so pointers handed out earlier stay
// valid and see the start values.
void ResetRememberedLineProperties()
{
    *g_ribbonProperties = kRibbonStart;
    *g_yarnProperties = kYarnStart;
    *g_pearlProperties = kPearlStart;
}

namespace {

// The values index the table in RowOf, so both must keep the same order.
enum class LineKind { Ribbon, Yarn, Pearl };

struct LineKindRow {
    // Points at the global pointer itself, so the table holds no share of the record.
    const std::shared_ptr<RibbonParameters>* record;
    const char* addUndoName;
};

const LineKindRow& RowOf(LineKind kind)
{
    static const LineKindRow rows[] = {
        {&g_ribbonProperties, "Add ribbon design"},
        {&g_yarnProperties, "Add Yarn design"},
        {&g_pearlProperties, "Add String of Beads design"},
    };
    return rows[int(kind)];
}

// Without settings the answer is millimetres.
bool ShowsMillimetres()
{
    auto settings = EmbroideryEditing::ConfigureSettings::get();
    return !settings || settings->isMetric();
}

// Shows the picker as a sheet on the host view's window with the remembered values; OK
// stores the sheet's values in the record, then runs ok; anything else runs cancel.
template <class Dialog>
void ShowPickerUIThen(const std::shared_ptr<AppKit::View>& host, std::function<void(RibbonProperties&)> ok,
                      std::function<void()> cancel, const std::shared_ptr<RibbonParameters>& record)
{
    // With no window or no record the sheet never opens, and neither ok nor cancel is called.
    auto window = host ? host->GetWindow() : nullptr;
    if (!window || !record)
        return;
    auto dialog = Dialog::create();
    dialog->enableApplyButton(false);
    dialog->setColor({record->red, record->green, record->blue});
    // Rounds tenths to the nearest whole millimetre, halves up: 34 gives 3 and 35 gives 4.
    dialog->setRibbonWidthInMm((record->width + 5) / 10);
    dialog->setDisplayUnitsAreMmNotInches(true);
    if (!ShowsMillimetres())
        dialog->setDisplayUnitsAreMmNotInches(false);
    // This shared cell keeps the dialog alive after the function returns, for as long as the
    // sheet's handler needs it.
    auto held = std::make_shared<std::shared_ptr<RibbonProperties>>(dialog);
    window->BeginSheet(dialog->GetWindow(), [held, ok = std::move(ok), cancel = std::move(cancel), record](long code) {
        // Taking the dialog out empties the cell, so a second call of the handler finds nothing
        // and returns.
        auto shown = std::move(*held);
        if (!shown)
            return;
        if (code == RibbonProperties::kOkCode) {
            // Back from millimetres to tenths, so 3 mm is stored as 30. The record is updated
            // before ok runs, so the next picker of this kind offers these values whatever ok
            // does.
            const libQh4::Qh4Rgb colour = shown->color();
            *record = {colour.r, colour.g, colour.b, uint16_t(shown->ribbonWidthInMm() * 10)};
            if (ok)
                ok(*shown);
        } else {
            // The handler lets go of the dialog before cancel runs; the remembered record stays as
            // it was.
            shown.reset();
            if (cancel)
                cancel();
        }
    });
}

// Adds the line of the kind through the shape as a new element, selected alone, as one
// undo step; then the window and the panel refresh.
void PlaceShapeLine(LineKind kind, const std::shared_ptr<EmbroideryEditing::CEmbroideryView>& view,
                    const RibbonParameters& properties, const std::weak_ptr<DecorationPanelController>& panel,
                    const std::vector<CommonTypes::PointI>& points, const std::vector<int>& kinds)
{
    // View, document and design list are each checked, and a gap in the chain ends the call before
    // anything is created.
    auto doc = view ? view->GetDocument() : nullptr;
    auto list = doc ? doc->GetDesignList() : nullptr;
    if (!list)
        return;
    std::shared_ptr<EmbroideryEditing::IBaseElement> element;
    // Yarn and pearl elements take the values as one structure; the ribbon element takes them one
    // by one.
    const EmbroideryEditing::CYarnPearlProperties line{properties.red, properties.green, properties.blue, properties.width};
    switch (kind) {
    case LineKind::Ribbon: {
        std::shared_ptr<EmbroideryEditing::CRibbonElement> ribbon = EmbroideryEditing::CRibbonElement::CreateElement();
        ribbon->AddRibbonLine(properties.red, properties.green, properties.blue, properties.width, points, kinds);
        element = ribbon;
        break;
    }
    case LineKind::Yarn: {
        auto yarn = std::make_shared<EmbroideryEditing::CYarnElement>();
        yarn->AddLine(line, points, kinds);
        element = yarn;
        break;
    }
    case LineKind::Pearl: {
        auto pearl = std::make_shared<EmbroideryEditing::CPearlElement>();
        pearl->AddLine(line, points, kinds);
        element = pearl;
        break;
    }
    }
    list->Add(element);
    // Everything is deselected after the element is added and before it is selected, which leaves
    // the new line as the whole selection. The undo step is recorded after these changes and the
    // hoop update.
    doc->DesignSelectAll(false);
    element->SetEnabled(true);
    element->SetSelected(true);
    doc->UpdateInHoop();
    doc->AddUndo(ExpandUtf8(Localization::ProgramLocalizedString(RowOf(kind).addUndoName)), false);
    // The panel is needed only for the refresh: if it is gone, the line is still placed and its
    // undo step recorded.
    auto owner = panel.lock();
    auto platform = owner ? owner->document() : nullptr;
    if (auto wc = platform ? platform->mainWindowController() : nullptr) {
        wc->updateView();
        wc->updateControlPanel();
    }
}

template <class Dialog>
void StartLineTool(DecorationPanelController& panel, LineKind kind, int style,
                   const std::shared_ptr<EmbroideryEditing::CEmbroideryView>& view)
{
    using View = EmbroideryEditing::CEmbroideryView;
    if (!view || !panel.IsViewLoaded())
        return;
    std::weak_ptr<DecorationPanelController> weak =
        std::static_pointer_cast<DecorationPanelController>(panel.shared_from_this());
    // Holds the view strongly, so the tool still has its target when the sheet closes. The values
    // are read from the dialog with the same conversion that the picker used for the remembered
    // record.
    auto ok = [weak, view, style, kind](RibbonProperties& dialog) {
        const libQh4::Qh4Rgb colour = dialog.color();
        const RibbonParameters properties{colour.r, colour.g, colour.b, uint16_t(dialog.ribbonWidthInMm() * 10)};
        const auto type = View::EmbellishmentAddToolType(style);
        // A shape is placed at once and starts no tool. The chosen shape belongs to the panel, so
        // this branch needs the panel alive, while the drawing tools below need only the view.
        if (type == View::eAddByShape) {
            if (auto owner = weak.lock())
                owner->withShapePoints([kind, view, properties, weak](const auto& points, const auto& kinds) {
                    PlaceShapeLine(kind, view, properties, weak, points, kinds);
                });
            return;
        }
        // Ribbon has a tool call of its own; yarn and pearls share one, where the second argument
        // is true for yarn.
        if (kind == LineKind::Ribbon)
            view->SetRibbonTool(type, properties, {}, {});
        else
            view->SetYarnOrPearlTool(type, kind == LineKind::Yarn,
                                     {properties.red, properties.green, properties.blue, properties.width}, {}, {});
    };
    // A strong hold, so the panel is still there to refresh its controls when the picker is
    // cancelled.
    auto strong = std::static_pointer_cast<DecorationPanelController>(panel.shared_from_this());
    auto cancel = [strong] { strong->updateUI(); };
    ShowPickerUIThen<Dialog>(panel.GetView(), ok, cancel, *RowOf(kind).record);
}

} // namespace

// Uses one scale for both axes, so the proportions stay. For a shape from (0,0) to (100,50) and
// width 400, the centre is (50,25) and the scale 4, which gives corners (-200,-100) and (200,100).
std::optional<std::vector<CommonTypes::PointI>> FitShapeToWidth(const std::vector<CommonTypes::PointI>& points, int width)
{
    if (points.empty())
        return std::nullopt;
    // The bounds are 64-bit so that sums and differences of extreme 32-bit coordinates cannot
    // overflow.
    int64_t left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const auto& p : points) {
        left = std::min<int64_t>(left, p.x);
        right = std::max<int64_t>(right, p.x);
        top = std::min<int64_t>(top, p.y);
        bottom = std::max<int64_t>(bottom, p.y);
    }
    // A single point or a vertical line has no width, and the scale below would divide by zero.
    if (right <= left)
        return std::nullopt;
    // Halves of the centre truncate toward zero.
    const int64_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double scale = double(width) / double(right - left);
    std::vector<CommonTypes::PointI> fitted;
    fitted.reserve(points.size());
    for (const auto& p : points) {
        const double x = std::round(double(p.x - cx) * scale), y = std::round(double(p.y - cy) * scale);
        // Checked before the cast, because converting a double outside the int32_t range is
        // undefined. One point out of range rejects the whole shape.
        if (std::fabs(x) > INT32_MAX || std::fabs(y) > INT32_MAX)
            return std::nullopt;
        fitted.push_back({int32_t(x), int32_t(y)});
    }
    return fitted;
}

void DecorationPanelController::StartToolOfAddState(int style)
{
    auto view = getEmbroideryView();
    if (!IsViewLoaded() || !view)
        return;
    // toggleAddState leaves at most one of these flags set, so the order of the tests does not
    // matter after it has run. With no state chosen, nothing starts.
    if (isAddRibbon)
        startRibbonTool(style, view);
    else if (isAddDecorations)
        return; // the bead tools come with the decorations
    else if (isAddYarn)
        startYarnTool(style, view);
    else if (isAddPearls)
        startPearlsTool(style, view);
}

void DecorationPanelController::embellishmentDrawFreehand(const std::shared_ptr<Foundation::Object>&)
{
    // Freehand drawing uses the tablet input style.
    StartToolOfAddState(View::eAddByTablet);
}
void DecorationPanelController::embellishmentDrawPoint(const std::shared_ptr<Foundation::Object>&)
{
    StartToolOfAddState(View::eAddByPoints);
}
void DecorationPanelController::embellishmentPlaceShape(const std::shared_ptr<Foundation::Object>&)
{
    StartToolOfAddState(View::eAddByShape);
}

void DecorationPanelController::startRibbonTool(int style, const std::shared_ptr<View>& view)
{
    // The three start methods differ only in the dialog class and the kind; the kind selects the
    // remembered record and the undo name.
    StartLineTool<RibbonProperties>(*this, LineKind::Ribbon, style, view);
}
void DecorationPanelController::startYarnTool(int style, const std::shared_ptr<View>& view)
{
    StartLineTool<YarnProperties>(*this, LineKind::Yarn, style, view);
}
void DecorationPanelController::startPearlsTool(int style, const std::shared_ptr<View>& view)
{
    StartLineTool<PearlProperties>(*this, LineKind::Pearl, style, view);
}

void DecorationPanelController::withShapePoints(const ShapeFn& fn)
{
    // A negative index must stop here, since the cast to uint32_t below would turn -1 into
    // 4294967295.
    if (!fn || selectedEmbellishmentShape < 0)
        return;
    std::vector<CommonTypes::PointI> points;
    std::vector<int> kinds;
    {
        // The lock lasts only for this block. Points and flags are copied out, so the callback,
        // which may change the document, runs after the database is released.
        Databases::CBorderDatabase::Lock lock;
        auto shape = lock.get().GetItem(uint32_t(selectedEmbellishmentShape));
        // One corner flag per point, or the line cannot be built.
        if (!shape || shape->m_points.empty() || shape->m_corners.size() != shape->m_points.size())
            return;
        points = shape->m_points;
        kinds.assign(shape->m_corners.begin(), shape->m_corners.end());
    }
    auto doc = document();
    const auto& core = doc ? doc->getCommonDocument() : nullptr;
    // Without a hoop the points go on exactly as stored, neither centred nor scaled. With one, a
    // shape that cannot be fitted ends the call and fn is not run.
    if (core && core->GetHoop()) {
        auto fitted = FitShapeToWidth(points, kPlacedShapeWidth);
        if (!fitted)
            return;
        points = std::move(*fitted);
    }
    fn(points, kinds);
}

// ---- editing the selected yarn and pearl lines

namespace {

struct YarnPearlEditHelper {
    // Shared by the apply and undo steps of one sheet, so that Cancel knows what Apply has done.
    struct State {
        // Tells a sheet that has applied nothing from one whose last values happen to equal the
        // zeroed lastApplied.
        bool hasApplied = false;
        YarnOrPearlProperty lastApplied{};
        SheetUndoSteps steps;
    };
};

// Dialog appears in no member; it only carries the sheet class through to where the sheet is
// created.
template <class Dialog> struct EditYarnOrPearlPropertiesInput {
    std::function<void(RibbonProperties&, const std::shared_ptr<CEmbroideryViewOSX>&, const std::shared_ptr<CDesignElementList>&)>
        applyProperties;
    std::function<void(RibbonProperties&, CDesignElementList&)> fillDialog;
    std::function<uint32_t()> appliedStepCount;
    std::shared_ptr<CEmbroideryViewOSX> view;
    std::shared_ptr<AppKit::Window> documentWindow;
};

struct YarnPearlKind {
    bool yarn;
    const char* undoName;
};

template <class Dialog>
void EditYarnOrPearlProperties(EditYarnOrPearlPropertiesInput<Dialog> input, const std::shared_ptr<YarnPearlEditHelper::State>& state)
{
    // The list is fetched once, so each Apply works on the list that was current when the sheet
    // opened.
    auto list = input.view ? input.view->GetDesignList() : nullptr;
    if (!list || !input.documentWindow)
        return;
    auto apply = [applyProperties = input.applyProperties, view = input.view, list](RibbonProperties& dialog) {
        applyProperties(dialog, view, list);
    };
    std::weak_ptr<CEmbroideryViewOSX> weakView = input.view;
    // If the view or its platform document is gone, TakeBack receives null and undoes nothing.
    auto undo = [weakView, state] {
        auto view = weakView.lock();
        state->steps.TakeBack(view ? view->GetEmbroideryDocNS() : nullptr);
    };
    std::shared_ptr<RibbonProperties> dialog = Dialog::create();
    dialog->enableApplyButton(true);
    input.fillDialog(*dialog, *list);
    dialog->setShouldShowRibbonCalculation(true);
    dialog->setDisplayUnitsAreMmNotInches(true);
    if (!ShowsMillimetres())
        dialog->setDisplayUnitsAreMmNotInches(false);
    // Both copies of the handler below share this cell. The dialog is given a handler that in turn
    // holds the dialog, so emptying the cell is what breaks the circle and lets the dialog go.
    auto held = std::make_shared<std::shared_ptr<RibbonProperties>>(dialog);
    auto handler = [held, apply, undo](long code) {
        if (!*held)
            return;
        // Cancel undoes the steps already applied, OK applies once more and closes, and Apply
        // keeps the dialog for further use. Another code drops the dialog and leaves applied
        // changes in place.
        switch (code) {
        case RibbonProperties::kCancelCode:
            undo();
            held->reset();
            break;
        case RibbonProperties::kOkCode:
            apply(**held);
            held->reset();
            break;
        case RibbonProperties::kApplyCode:
            apply(**held);
            break;
        default:
            held->reset();
        }
    };
    dialog->setCompletionHandler(handler);
    // The same handler serves the dialog's own buttons and the end of the sheet; once one call has
    // emptied the cell, later calls do nothing.
    input.documentWindow->BeginSheet(dialog->GetWindow(), handler);
}

template <class Dialog>
void EditSelectedLines(const YarnPearlKind kind, const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& anyView,
                       const std::shared_ptr<AppKit::Window>& window)
{
    // A new state for each sheet, so Cancel cannot reach steps from an earlier one.
    auto state = std::make_shared<YarnPearlEditHelper::State>();
    const std::wstring undoName = ExpandUtf8(Localization::ProgramLocalizedString(kind.undoName));
    EditYarnOrPearlPropertiesInput<Dialog> input;
    input.applyProperties = [state, undoName, yarn = kind.yarn](RibbonProperties& dialog,
                                                                 const std::shared_ptr<CEmbroideryViewOSX>& view,
                                                                 const std::shared_ptr<CDesignElementList>& list) {
        const libQh4::Qh4Rgb colour = dialog.color();
        YarnOrPearlProperty property;
        property.width = uint16_t(dialog.ribbonWidthInMm() * 10);
        property.red = colour.r;
        property.green = colour.g;
        property.blue = colour.b;
        property.length = 0;
        const YarnOrPearlProperty& last = state->lastApplied;
        // Apply followed by OK with the same values makes one undo step, not two. The first press
        // always goes through, even when the values match the lines already there. Length is left
        // out of the comparison because it is not something the user sets here.
        if (state->hasApplied && last.width == property.width && last.red == property.red && last.green == property.green &&
            last.blue == property.blue)
            return;
        state->lastApplied = property;
        state->hasApplied = true;
        if (yarn)
            list->UpdateSelectedYarnLinesToProperty(property);
        else
            list->UpdateSelectedPearlLinesToProperty(property);
        auto doc = view ? view->GetDocument() : nullptr;
        if (doc)
            doc->UpdateInHoop();
        // Recorded after the lines have changed. Without a document nothing is counted, so Cancel
        // does not undo an unrelated step.
        state->steps.Record(doc, undoName);
        auto platform = view ? view->GetEmbroideryDocNS() : nullptr;
        if (auto wc = platform ? platform->mainWindowController() : nullptr)
            wc->updateView();
    };
    input.fillDialog = [yarn = kind.yarn](RibbonProperties& dialog, CDesignElementList& list) {
        // The first selected line supplies the colour and width shown for the whole selection.
        // With none selected, the dialog keeps the values it was created with.
        const auto first = yarn ? list.GetFirstSelectedYarnLineProperty() : list.GetFirstSelectedPearlLineProperty();
        if (!first)
            return;
        dialog.setColor({first->red, first->green, first->blue});
        dialog.setRibbonWidthInMm((first->width + 5) / 10);
        // Unlike colour and width, the length covers all the selected lines of the kind.
        const auto length = yarn ? list.CalculateLengthOfYarnLines(CDesignElementList::SelectedLines)
                                 : list.CalculateLengthOfPearlLines(CDesignElementList::SelectedLines);
        dialog.setLengthInDecimillimetres(float(length));
    };
    input.appliedStepCount = [state] { return state->steps.count(); };
    // A view of another class, or none, becomes null here, and the sheet is not shown.
    input.view = std::dynamic_pointer_cast<CEmbroideryViewOSX>(anyView);
    input.documentWindow = window;
    if (!input.view)
        return;
    EditYarnOrPearlProperties<Dialog>(std::move(input), state);
}

// The flag selects the yarn or the pearl calls on the list; the text is the name localised for the
// undo step.
constexpr YarnPearlKind kYarnKind{true, "Modify Yarn line"}, kPearlKind{false, "Modify String of Beads line"};

} // namespace

bool SheetUndoSteps::Record(const std::shared_ptr<EmbroideryEditing::CEmbroideryDocument>& document, const std::wstring& name)
{
    if (!document)
        return false;
    document->AddUndo(name, false);
    ++m_steps;
    return true;
}

void SheetUndoSteps::TakeBack(const std::shared_ptr<EmbroideryDocument>& document)
{
    if (!document)
        return;
    // One undo for each recorded step: applying 3 mm and then 4 mm counts two, and Cancel undoes
    // both. The count is then cleared, so a second call takes back nothing more; with no document
    // it is kept.
    for (uint32_t i = 0; i < m_steps; ++i)
        document->undoViaDocUndoManager();
    m_steps = 0;
}

void DecorationPanelController::editYarnProperties(const std::shared_ptr<Foundation::Object>&)
{
    // The loaded check comes first because the sheet's window is taken from the view.
    if (IsViewLoaded())
        EditSelectedLines<YarnProperties>(kYarnKind, getEmbroideryView(), GetView()->GetWindow());
}

void DecorationPanelController::editPearlsProperties(const std::shared_ptr<Foundation::Object>&)
{
    if (IsViewLoaded())
        EditSelectedLines<PearlProperties>(kPearlKind, getEmbroideryView(), GetView()->GetWindow());
}

void DecorationPanelController::editYarnPropertiesWithView(const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& view,
                                                           const std::shared_ptr<AppKit::Window>& documentWindow,
                                                           const YarnOrPearlProperty&)
{
    // Static, so it works without a panel: the caller supplies both the view and the window.
    EditSelectedLines<YarnProperties>(kYarnKind, view, documentWindow);
}

void DecorationPanelController::editPearlsPropertiesWithView(const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& view,
                                                             const std::shared_ptr<AppKit::Window>& documentWindow,
                                                             const YarnOrPearlProperty&)
{
    EditSelectedLines<PearlProperties>(kPearlKind, view, documentWindow);
}

// ---- ribbon lines

float SelectedRibbonStitchTotal(CDesignElementList& list)
{
    float total = 0;
    const EmbroideryEditing::CElementsContainer::ConstElementFn add =
        [&total](const std::shared_ptr<EmbroideryEditing::IBaseElement>& element) {
            if (auto ribbon = std::dynamic_pointer_cast<EmbroideryEditing::CRibbonElement>(element))
                total += float(ribbon->GetRibbonStitchesCount(true));
            return true;
        };
    // The const list selects the overload that takes the read-only callback, so counting cannot
    // replace elements.
    std::as_const(list).EnumerateElements(true, add);
    return total;
}

void UpdateSelectedRibbonLines(CDesignElementList& list, libQh4::Qh4Rgb colour, uint16_t width, bool& changed)
{
    const EmbroideryEditing::CElementsContainer::ElementFn update = [&](std::shared_ptr<EmbroideryEditing::IBaseElement>& element) {
        auto ribbon = std::dynamic_pointer_cast<EmbroideryEditing::CRibbonElement>(element);
        unsigned long first = 0;
        // Elements with no selected line leave before MutateRibbonData is called, so they do not
        // get a record of their own for nothing.
        if (!ribbon || !ribbon->GetFirstSelectedRibbonsElement(first))
            return true;
        auto record = ribbon->MutateRibbonData();
        for (auto& line : record->ribbons) {
            // Lines with a zero flag keep their colour and width, even when another line of the
            // same element is updated.
            if (line.lineFlag == 0)
                continue;
            if (line.Colour.r != colour.r || line.Colour.g != colour.g || line.Colour.b != colour.b || line.Width != width) {
                line.Colour = colour;
                line.Width = width;
                // Set but never cleared here, so the caller must start with false to learn whether
                // this call changed something. A line that already has the colour and width leaves
                // it alone.
                changed = true;
            }
        }
        return true;
    };
    list.EnumerateElements(true, update);
}

} // namespace QorSoftware::Studio
