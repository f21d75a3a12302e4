/*
 * Builds the tab for adding and editing decoration lines and keeps its buttons in step with the
 * embroidery view. Tables of rows drive both the layout, which wires titles, actions and enabled
 * bindings, and setFlag, which finds the same buttons again to show their check states. A click
 * sends an action to the controller, which either runs a menu command on the document's core or
 * switches the view's tool; updateUI reads the view back and rewrites the flags. The shape popover
 * reports its choice through an observation that updates the shape button. Loading has to finish
 * before awakeFromNib, which relies on the connected outlets.
 */
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"

#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <cstdio>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::ContextMenuCommand;

namespace {

// In points. Rows are stacked with a further 6 between them, so one row takes 32.
constexpr double kDecorationPanelHeight = 420, kDecorationInset = 10, kDecorationRowHeight = 26, kAddButtonWidth = 40;

// One button as data. The action and the two keys are looked up by name, so they must be spelled
// exactly as Describe registers them; the identifier is how setFlag finds the button after the
// layout is built.
struct DecorationControlRow {
    const char* identifier;
    const char* title;
    const char* action;
    const char* enabledKey; // bound to the button's enabled state; null: always enabled
    const char* stateKey;   // shown as the button's check state; null: none
};

// The ways of adding a line, then the commands on selected lines.
constexpr DecorationControlRow kRibbonRows[] = {
    {"embellishmentDrawFreehand", "Draw freehand", "embellishmentDrawFreehand:", "canDrawLines", "drawFreehandToolActive"},
    {"embellishmentDrawPoint", "Draw point by point", "embellishmentDrawPoint:", "canMakePointLine", "drawPointToolActive"},
    {"embellishmentPlaceShape", "Place shape", "embellishmentPlaceShape:", "canPlaceShape", nullptr},
};
// The edit view's height is worked out for five rows. A sixth would land at y 134 - 5 x 32 = -26,
// outside the view, unless the factor in BuildDecorationPanel grows with the table.
constexpr DecorationControlRow kEditRows[] = {
    {"selectDecorations", "Select", "selectDecorations:", "selectToolEnabled", "selectionModeActive"},
    {"insertPoints", "Insert points", "insertPoints:", "insertPointsEnabled", "insertPointsModeActive"},
    {"deletePoints", "Delete points", "deletePoints:", "deletePointsEnabled", "deletePointsModeActive"},
    {"deleteSelection", "Delete selected", "deleteSelection:", "deleteSelectedEnabled", nullptr},
    {"breakUpLine", "Break up line", "breakUpLine:", "breakupLineEnabled", nullptr},
};
// The index is the add state's value and is shared with the two tables below, so all three must
// keep one order: entry 2 is clickAddPearls, named "String of Beads" and placed through
// pearlsButtonX. With no enabledKey, these buttons get no enabled binding.
constexpr DecorationControlRow kAddRows[kAddStateCount] = {
    {"clickAddRibbon", "Rib", "clickAddRibbon:", nullptr, "isAddRibbon"},
    {"clickAddYarn", "Yrn", "clickAddYarn:", nullptr, "isAddYarn"},
    {"clickAddPearls", "Bds", "clickAddPearls:", nullptr, "isAddPearls"},
    {"clickAddDecorations", "Dec", "clickAddDecorations:", nullptr, "isAddDecorations"},
};
// The add buttons are too narrow for their names: the tips and the line above them say them.
constexpr const char* kAddStateNames[kAddStateCount] = {"Ribbon", "Yarn", "String of Beads", "Decorations"};
constexpr const char* kAddPositionOutlets[kAddStateCount] = {"ribbonButtonX", "yarnButtonX", "pearlsButtonX",
                                                             "decorationsButtonX"};

// Makes one button from its row and puts it into the parent. The target is the layout's owner, so
// the action goes straight to the controller instead of along the responder chain. No outlet is
// connected here; callers add one where they need it.
std::shared_ptr<AppKit::Button> MakeDecorationButton(AppKit::LayoutContext& ctx, const DecorationControlRow& row, Foundation::Rect frame,
                                              AppKit::View& parent)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(row.title);
    button->SetIdentifier(row.identifier);
    // Only rows with a check state become on/off buttons; the rest stay ordinary push buttons.
    if (row.stateKey)
        button->SetButtonType(AppKit::ButtonType::PushOnPushOff);
    ctx.SetAction(button, row.action, ctx.Owner());
    if (row.enabledKey)
        ctx.Bind(button, "enabled", ctx.Owner(), row.enabledKey);
    parent.AddSubview(button);
    return button;
}

// Add buttons along the top, the ribbon view (ways of adding and the shape button) under
// them, the edit view (commands on selected lines) below, the help button at the bottom.
void BuildDecorationPanel(AppKit::LayoutContext& ctx)
{
    const double width = kControlPanelMaxWidth;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, kDecorationPanelHeight));
    view->SetIdentifier("decoration-panel");
    // y is the bottom edge of the part being placed and moves down from the top. With a height of
    // 420 the label sits at 390, the add buttons at 360, the ribbon view at 222 and the edit view
    // at 52, which clears the help button's top edge at 36.
    double y = kDecorationPanelHeight - kDecorationInset - 20;
    auto label = AppKit::TextField::Label("", Foundation::MakeRect(kDecorationInset, y, width - 2 * kDecorationInset, 20));
    label->SetIdentifier("addStateLabel");
    label->SetAutoresizingMask(AppKit::kViewMinYMargin);
    view->AddSubview(label);
    ctx.Connect("addStateLabel", label);
    y -= 4 + kDecorationRowHeight;
    // All the add buttons start at the same x. What is connected to the outlet is a position
    // object rather than the button itself, and its setConstant later spreads them along the row.
    for (int i = 0; i < kAddStateCount; ++i) {
        auto button = MakeDecorationButton(ctx, kAddRows[i], Foundation::MakeRect(kDecorationInset, y, kAddButtonWidth, kDecorationRowHeight), *view);
        button->SetToolTip(Localization::ProgramLocalizedString(kAddStateNames[i]));
        button->SetAutoresizingMask(AppKit::kViewMinYMargin);
        auto position = ctx.Make<AddButtonPosition>();
        position->button = button;
        ctx.Connect(kAddPositionOutlets[i], position);
    }
    // Room for four rows, 128 in all, though the table fills three, at y 102, 70 and 38 within the
    // ribbon view.
    const double ribbonHeight = 4 * (kDecorationRowHeight + 6);
    y -= kDecorationInset + ribbonHeight;
    auto ribbon = ctx.Make<AppKit::View>(Foundation::MakeRect(0, y, width, ribbonHeight));
    ribbon->SetIdentifier("ribbonView");
    ribbon->SetAutoresizingMask(AppKit::kViewMinYMargin);
    double rowY = ribbonHeight - kDecorationRowHeight;
    for (const DecorationControlRow& row : kRibbonRows) {
        MakeDecorationButton(ctx, row, Foundation::MakeRect(kDecorationInset, rowY, width - 2 * kDecorationInset - 56, kDecorationRowHeight), *ribbon);
        rowY -= kDecorationRowHeight + 6;
    }
    // Stands beside the three rows and spans them exactly: from y 128 - 78 - 12 = 38, 90 high, up
    // to 128. The rows end at x 194 and this button begins at 200, which is why they give up 56 of
    // their width.
    auto shape = ctx.Make<AppKit::Button>(Foundation::MakeRect(width - kDecorationInset - 50, ribbonHeight - 3 * kDecorationRowHeight - 12, 50,
                                                               3 * kDecorationRowHeight + 12));
    shape->SetIdentifier("btnRibbonShapePopover");
    shape->SetImagePosition(AppKit::ImagePosition::ImageAbove);
    ctx.SetAction(shape, "clickRibbonShapePopover:", ctx.Owner());
    // Shares its enabled key with the "Place shape" row, so both become available together.
    ctx.Bind(shape, "enabled", ctx.Owner(), "canPlaceShape");
    ribbon->AddSubview(shape);
    ctx.Connect("btnRibbonShapePopover", shape);
    view->AddSubview(ribbon);
    ctx.Connect("ribbonView", ribbon);

    const double editHeight = 5 * (kDecorationRowHeight + 6);
    y -= kDecorationInset + editHeight;
    auto edit = ctx.Make<AppKit::View>(Foundation::MakeRect(0, y, width, editHeight));
    edit->SetIdentifier("editView");
    edit->SetAutoresizingMask(AppKit::kViewMinYMargin);
    rowY = editHeight - kDecorationRowHeight;
    for (const DecorationControlRow& row : kEditRows) {
        MakeDecorationButton(ctx, row, Foundation::MakeRect(kDecorationInset, rowY, width - 2 * kDecorationInset, kDecorationRowHeight), *edit);
        rowY -= kDecorationRowHeight + 6;
    }
    view->AddSubview(edit);
    ctx.Connect("editView", edit);
    // The same view serves two outlets: embellishView here and the base controller's view at the
    // end.
    ctx.Connect("embellishView", view);
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(width - kDecorationInset - 26, kDecorationInset, 26, 26));
    help->SetTitle("?");
    help->SetIdentifier("helpButton");
    // No target is given, unlike the other buttons: help is left to whoever on the responder chain
    // answers it.
    ctx.SetAction(help, "showHelp:");
    view->AddSubview(help);
    ctx.Connect("helpButton", help);
    ctx.Connect("ribbonShapePopover", ctx.Make<QORShapePopover>());
    ctx.Connect("view", view);
}

} // namespace

// The range is tested before the table is indexed, so a value such as -1 gives an empty name
// instead of reading outside it.
std::string AddStateName(int value)
{
    return value >= 0 && value < kAddStateCount ? Localization::ProgramLocalizedString(kAddStateNames[value]) : "";
}

// Sets three members and leaves the others as the type initialises them. selectDecorations needs
// it because SetDecorationTool takes a beads element even when the tool is selection.
Qh4::RecreationParams::BeadsElement DefaultBeadsElement()
{
    Qh4::RecreationParams::BeadsElement bead;
    bead.Size = 100;
    bead.Spacing = 105;
    bead.FollowLine = true;
    return bead;
}

// The value is an offset from the panel's inset: 50 puts the button at x 60. It is stored even
// when the button is gone, and only x changes, so the row's y and the button's size survive.
void AddButtonPosition::setConstant(double value)
{
    constant = value;
    if (auto view = button.lock()) {
        Foundation::Rect frame = view->Frame();
        frame.origin.x = kDecorationInset + value;
        view->SetFrame(frame);
    }
}

// Takes the property's name from the field itself, so the two cannot drift apart. It relies on the
// alias C inside Describe and is undefined again right after it.
#define QOR_DECORATION_FLAG(name) .Property(#name, [](const C& c) { return c.name; })

// Publishes the names that the layout's bindings, outlets and actions are resolved by. A renamed
// flag must also be changed in the row tables and in the keys passed to setFlag, which are plain
// strings the compiler does not check.
void DecorationPanelController::Describe(Foundation::ClassBuilder<DecorationPanelController>& c)
{
    using C = DecorationPanelController;
    // The properties get a getter and no setter here; changes go through setFlag and setNumber,
    // which notify the observers.
    c.Property("isAddValue", [](const C& p) { return p.isAddValue; })
        .Property("selectedEmbellishmentShape", [](const C& p) { return p.selectedEmbellishmentShape; })
        QOR_DECORATION_FLAG(isAddRibbon) QOR_DECORATION_FLAG(isAddYarn) QOR_DECORATION_FLAG(isAddPearls)
        QOR_DECORATION_FLAG(isAddDecorations) QOR_DECORATION_FLAG(canPlaceIndividual) QOR_DECORATION_FLAG(canDrawLines)
        QOR_DECORATION_FLAG(canMakePointLine) QOR_DECORATION_FLAG(canPlaceShape) QOR_DECORATION_FLAG(canInsertGallery)
        QOR_DECORATION_FLAG(individualBeadToolActive) QOR_DECORATION_FLAG(drawPointToolActive)
        QOR_DECORATION_FLAG(drawFreehandToolActive) QOR_DECORATION_FLAG(selectionModeActive)
        QOR_DECORATION_FLAG(insertPointsModeActive) QOR_DECORATION_FLAG(deletePointsModeActive)
        QOR_DECORATION_FLAG(isPropertiesEnabled) QOR_DECORATION_FLAG(insertPointsEnabled)
        QOR_DECORATION_FLAG(deletePointsEnabled) QOR_DECORATION_FLAG(deleteSelectedEnabled)
        QOR_DECORATION_FLAG(breakupLineEnabled) QOR_DECORATION_FLAG(selectToolEnabled)
        .Outlet("ribbonShapePopover", &C::ribbonShapePopover)
        .Outlet("btnRibbonShapePopover", &C::btnRibbonShapePopover)
        .Outlet("ribbonButtonX", &C::ribbonButtonX)
        .Outlet("yarnButtonX", &C::yarnButtonX)
        .Outlet("pearlsButtonX", &C::pearlsButtonX)
        .Outlet("decorationsButtonX", &C::decorationsButtonX)
        .Outlet("ribbonView", &C::ribbonView)
        .Outlet("embellishView", &C::embellishView)
        .Outlet("editView", &C::editView)
        .Outlet("helpButton", &C::helpButton)
        .Outlet("addStateLabel", &C::addStateLabel)
        .Action("clickAddRibbon:", &C::clickAddRibbon)
        .Action("clickAddYarn:", &C::clickAddYarn)
        .Action("clickAddPearls:", &C::clickAddPearls)
        .Action("clickAddDecorations:", &C::clickAddDecorations)
        .Action("clickRibbonShapePopover:", &C::clickRibbonShapePopover)
        .Action("selectDecorations:", &C::selectDecorations)
        .Action("insertPoints:", &C::insertPoints)
        .Action("deletePoints:", &C::deletePoints)
        .Action("deleteSelection:", &C::deleteSelection)
        .Action("breakUpLine:", &C::breakUpLine)
        .Action("embellishmentDrawFreehand:", &C::embellishmentDrawFreehand)
        .Action("embellishmentDrawPoint:", &C::embellishmentDrawPoint)
        .Action("embellishmentPlaceShape:", &C::embellishmentPlaceShape)
        .Action("editYarnProperties:", &C::editYarnProperties)
        .Action("editPearlsProperties:", &C::editPearlsProperties);
}

#undef QOR_DECORATION_FLAG

// The fields are written directly rather than through setFlag: nobody can observe an object still
// being constructed, and there is no view to bring up to date. Select starts enabled, and updateUI
// keeps it so.
DecorationPanelController::DecorationPanelController() : ViewController(kDecorationPanelLayout)
{
    selectedEmbellishmentShape = 0;
    isPropertiesEnabled = insertPointsModeActive = insertPointsEnabled = false;
    deletePointsModeActive = deletePointsEnabled = deleteSelectedEnabled = breakupLineEnabled = false;
    selectToolEnabled = selectionModeActive = false;
    selectToolEnabled = true;
}

// The observation and the window-update registration end with their tokens.
DecorationPanelController::~DecorationPanelController() = default;

void DecorationPanelController::LoadView()
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(kDecorationPanelLayout, BuildDecorationPanel); });
    ViewController::LoadView();
    // Only after the base class has loaded the view, since the set-up below reads the popover and
    // button outlets.
    awakeFromNib();
}

// The counter lets the set-up run once however often this is called; a second run would replace
// the shape observation and choose the initial add state again. It also needs shared_from_this, so
// it cannot be called from the constructor.
void DecorationPanelController::awakeFromNib()
{
    if (m_awakeFromNibCounter++ > 0)
        return;
    awakeFromNib_ShapePopover();
    selectInitialAddState();
}

void DecorationPanelController::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    updateButtonLayouts();
}

// Goes through ViewDidAppear to give the window hook-up another chance, in case the view was not
// yet in a window when it first appeared. The tab never refuses to become active.
bool DecorationPanelController::setActive()
{
    ViewDidAppear();
    return true;
}

void DecorationPanelController::ViewDidAppear()
{
    ViewController::ViewDidAppear();
    // Window updates can be hooked up only once the view sits in a window. Until then the flag
    // stays false and a later appearance tries again; afterwards the block is skipped, so there is
    // a single registration. The add controls are refreshed at once rather than at the next window
    // update.
    if (!hasSetupWindowsUpdates && IsViewLoaded() && GetView()->GetWindow()) {
        hookupWindowsUpdates();
        hasSetupWindowsUpdates = true;
        windowDidUpdate_AddControls();
    }
}

std::string DecorationPanelController::panelTitle() const { return Localization::ProgramLocalizedString("Embellish"); }

std::shared_ptr<QorPlatform::Graphics::Image> DecorationPanelController::panelIcon() { return AppKit::ImageNamed(kDecorationPanelIcon); }

// Null when there is no document, when it has no core, or when the current view is missing or of
// another kind. Callers must test the result each time, as the current view can change between
// calls.
std::shared_ptr<DecorationPanelController::View> DecorationPanelController::getEmbroideryView() const
{
    auto doc = document();
    const auto& core = doc ? doc->getCommonDocument() : nullptr;
    return core ? std::dynamic_pointer_cast<View>(core->GetCurrentView()) : nullptr;
}

// Sets a flag, tells its observers and mirrors it on the button whose row has this stateKey. With
// "drawPointToolActive" and true, the button embellishmentDrawPoint is switched on; a key such as
// "deletePointsEnabled" matches no row and reaches its button through the binding alone.
void DecorationPanelController::setFlag(const char* key, bool& field, bool value)
{
    Foundation::SetObserved(*this, key, field, value);
    // Check states follow the flags one way: a click only sends the button's action.
    if (!IsViewLoaded())
        return;
    auto root = GetView();
    // Runs even when the flag has not changed. An on/off button flips itself when clicked, and
    // this puts it back to what the flag says. The keys are compared as text, not as pointers.
    auto apply = [&](const DecorationControlRow& row) {
        if (row.stateKey && std::string_view(row.stateKey) == key)
            if (auto button = std::dynamic_pointer_cast<AppKit::Button>(root->ViewWithIdentifier(row.identifier)))
                button->SetState(value ? AppKit::kOnState : AppKit::kOffState);
    };
    for (const DecorationControlRow& row : kRibbonRows)
        apply(row);
    for (const DecorationControlRow& row : kEditRows)
        apply(row);
    for (const DecorationControlRow& row : kAddRows)
        apply(row);
}

// Numbers have no check state to mirror, so telling the observers is enough.
void DecorationPanelController::setNumber(const char* key, int& field, int value)
{
    Foundation::SetObserved(*this, key, field, value);
}

// Reads the tools from the view first, because the mode derived from them decides which commands
// are available. Without a view the tool flags keep their last values, while the mode returns to 0
// and the command flags take the defaults of a freshly made availability.
void DecorationPanelController::updateUI()
{
    auto view = getEmbroideryView();
    m_availabilityMode = 0;
    if (view) {
        using T = View::DecorationTool;
        setFlag("drawPointToolActive", drawPointToolActive, view->IsDecorationToolActive(T::eDecorationDrawPoints));
        setFlag("drawFreehandToolActive", drawFreehandToolActive, view->IsDecorationToolActive(T::eDecorationFreehand));
        setFlag("individualBeadToolActive", individualBeadToolActive,
                view->IsDecorationToolActive(T::eDecorationIndividualBead));
        setFlag("selectionModeActive", selectionModeActive, view->IsDecorationToolActive(T::eDecorationSelection));
        setFlag("insertPointsModeActive", insertPointsModeActive, view->IsDecorationToolActive(T::eDecorationInsertPoints));
        setFlag("deletePointsModeActive", deletePointsModeActive, view->IsDecorationToolActive(T::eDecorationDeletePoints));
        // Deleting points takes precedence: 1 when that tool is active, 2 when only inserting is,
        // otherwise 0.
        m_availabilityMode = deletePointsModeActive ? 1 : insertPointsModeActive ? 2 : 0;
    }
    EmbroideryEditing::EmbellishmentFunctionAvailability available;
    // Needs both a view and its design list; if either is missing, the defaults stand.
    if (auto list = view ? view->GetDesignList() : nullptr)
        available = EmbroideryEditing::EmbellishmentFunctionAvailability::Calculate(
            EmbroideryEditing::EmbellishmentFunctionAvailability::ConditionsOf(m_availabilityMode, *list));
    setFlag("isPropertiesEnabled", isPropertiesEnabled, available.properties);
    setFlag("deletePointsEnabled", deletePointsEnabled, available.deletePoints);
    setFlag("deleteSelectedEnabled", deleteSelectedEnabled, available.deleteSelection);
    setFlag("insertPointsEnabled", insertPointsEnabled, available.insertPoints);
    setFlag("breakupLineEnabled", breakupLineEnabled, available.breakUpLine);
    setFlag("selectToolEnabled", selectToolEnabled, true);
    enableDisableAddControls();
}

// ---- shape button

void DecorationPanelController::awakeFromNib_ShapePopover()
{
    if (ribbonShapePopover) {
        // Both captures are weak. The controller holds the observation and the observation holds
        // this closure, so a strong capture of the controller would keep it alive for ever.
        std::weak_ptr<DecorationPanelController> weak =
            std::static_pointer_cast<DecorationPanelController>(shared_from_this());
        std::weak_ptr<QORShapePopover> from = ribbonShapePopover;
        m_shapeObservation = Foundation::Observe(ribbonShapePopover, "selectedShape", 0, [weak, from](const auto&) {
            auto self = weak.lock();
            auto popover = from.lock();
            // Ignores a late notice from a popover that has since been replaced in the outlet.
            if (!self || !popover || popover != self->ribbonShapePopover)
                return;
            self->updateRibbonShapeButtonForPopover();
            if (!popover->isStillShowing())
                popover->close();
        });
    }
    // Done outside the condition, so the button shows its number from the start even without a
    // popover.
    updateRibbonShapeButtonJustUI();
}

void DecorationPanelController::clickRibbonShapePopover(const std::shared_ptr<Foundation::Object>&)
{
    auto button = btnRibbonShapePopover.lock();
    if (!ribbonShapePopover || !button)
        return;
    // Hands over the current choice before opening, so the popover starts on the shape the button
    // shows.
    ribbonShapePopover->setSelectedShape(selectedEmbellishmentShape, false);
    ribbonShapePopover->showPopoverByView(button, AppKit::RectEdge::MaxY);
}

// Takes over the popover's choice, then redraws. The order matters, since the redraw reads
// selectedEmbellishmentShape; the JustUI variant redraws without changing the choice.
void DecorationPanelController::updateRibbonShapeButtonForPopover()
{
    if (ribbonShapePopover)
        setNumber("selectedEmbellishmentShape", selectedEmbellishmentShape, ribbonShapePopover->selectedShape());
    updateRibbonShapeButtonJustUI();
}

void DecorationPanelController::updateRibbonShapeButtonJustUI()
{
    updateShapeButtonJustUIForPopover(ribbonShapePopover, btnRibbonShapePopover.lock(), selectedEmbellishmentShape);
}

// Shapes are counted from 0 but shown from 1, so index 0 reads "1". The picture gets 40 percent of
// the button's width and its height less 4: at the layout's 50 x 90 that is 20 x 86. Without a
// popover the picture stays as it is and only the number changes.
void DecorationPanelController::updateShapeButtonJustUIForPopover(const std::shared_ptr<QORShapePopover>& popover,
                                                                  const std::shared_ptr<AppKit::Button>& button,
                                                                  int selectedShape)
{
    if (!button)
        return;
    char title[16];
    std::snprintf(title, sizeof title, "%d", selectedShape + 1);
    const Foundation::Rect bounds = button->Bounds();
    if (popover)
        button->SetImage(popover->shapeImageWithIndex(selectedShape, float(bounds.size.width * 0.4),
                                                      float(bounds.size.height - 4)));
    button->SetTitle(title);
}

// ---- commands on selected lines

void DecorationPanelController::RunMenuCommand(ContextMenuCommand command)
{
    auto doc = document();
    const auto& core = doc ? doc->getCommonDocument() : nullptr;
    if (!core || !getEmbroideryView())
        return;
    if (core->HandleMenuCommand(command))
        if (auto wc = doc->mainWindowController())
            wc->updateView();
}

// This action and the three after it ignore the sender and differ only in the command they pass
// on; RunMenuCommand makes the checks for them.
void DecorationPanelController::insertPoints(const std::shared_ptr<Foundation::Object>&)
{
    RunMenuCommand(ContextMenuCommand::InsertPoints);
}
void DecorationPanelController::deletePoints(const std::shared_ptr<Foundation::Object>&)
{
    RunMenuCommand(ContextMenuCommand::DeletePoints);
}
void DecorationPanelController::breakUpLine(const std::shared_ptr<Foundation::Object>&)
{
    RunMenuCommand(ContextMenuCommand::BreakUpLine);
}
void DecorationPanelController::deleteSelection(const std::shared_ptr<Foundation::Object>&)
{
    RunMenuCommand(ContextMenuCommand::DeleteSelection);
}

void DecorationPanelController::selectDecorations(const std::shared_ptr<Foundation::Object>&)
{
    auto view = getEmbroideryView();
    if (!view)
        return;
    // Switches the button on at once, before the view has the tool. The next updateUI replaces the
    // flag with what the view reports, so it does not stay on if the tool is not active.
    setFlag("selectionModeActive", selectionModeActive, true);
    view->SetDecorationTool(View::eDecorationSelection, DefaultBeadsElement(), {}, {});
}

} // namespace QorSoftware::Studio
