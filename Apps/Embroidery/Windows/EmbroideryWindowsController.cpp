/*
 * Builds the document window in code and keeps its control bar, panels, filmstrip and work area in
 * step with the document. The registered layout calls BuildWindow, which makes the views and ties
 * them to the engine's document; WindowDidLoad then reads the settings, adds the panels and
 * observers, and installs the design view's controller. SwitchViewController exchanges that
 * controller for the edit mode's and back, carrying zoom and scroll state across. Changes from
 * events, settings and the document end in updateView, which redraws the work area and validates
 * the bar. Callbacks hold this object weakly, so none of them keeps a closed window alive.
 */
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"

#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/Filmstrip/FilmstripDocumentReader.h"
#include "EmbroideryEditing/DesignListBridge.h"
#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "Apps/Embroidery/Filmstrip/FilmstripViewController.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Utility/SegmentedCellWithMenuOverride.h"
#include "Apps/Embroidery/Windows/WindowMenus.h"
#include "Apps/Embroidery/Windows/EmbroideryViewController.h"
#include "Apps/Embroidery/Windows/WorkAreaDrawing.h"
#include "Fundamentals/InstalledSlot.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SharedCode/FileTypes.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/MenuHelpers.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <cmath>
#include <filesystem>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using AppKit::SegmentedControl;

namespace {

// A segmented control of the bar: its segments' labels and tags, sending its action
// along the responder chain.
std::shared_ptr<SegmentedControl> MakeBarSegments(const char* identifier, const char* action,
                                                  const std::vector<std::pair<const char*, int64_t>>& segments,
                                                  AppKit::SegmentSwitchTracking tracking)
{
    // The control starts with a nominal width and gets its real one after the loop, once the
    // segments have been added up. No target is set, which is what sends the action along the
    // responder chain.
    auto control = Foundation::Make<SegmentedControl>(Foundation::MakeRect(0, 0, 10, 24));
    control->SetIdentifier(identifier);
    control->SetSegmentCount(segments.size());
    double width = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        control->SetLabel(i, segments[i].first);
        control->SetTag(i, segments[i].second);
        // An estimate from the label's length, not a measurement: 12 points plus 7 for each byte.
        // "Area" gets 40 and "Fit" 33; the zoom control's four segments come to 19 + 19 + 40 + 33
        // = 111, and its frame to 113.
        const double w = 12 + 7 * double(std::string_view(segments[i].first).size());
        control->SetWidth(i, w);
        width += w;
    }
    control->SetFrameSize({width + 2, 24});
    control->SetTrackingMode(tracking);
    control->SetAction(Foundation::Sel(action));
    return control;
}

// File names the window takes: the readable design kinds.
bool TakesDroppedFile(const Foundation::Url& url)
{
    // Goes from the cheap checks to the one that touches the disk: URL kind, file name, then file
    // status.
    if (!url.IsFileUrl())
        return false;
    const std::string& path = url.path;
    const auto* kind = Services::FileKindForName(path);
    if (!kind || !kind->readable)
        return false;
    // A pipe or device would hold the reader up waiting for bytes; directories and
    // regular files go to the reader, which says what is wrong with them.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A file that is gone or whose status cannot be read is taken as well, so that the user gets
    // the reader's message instead of a drop that does nothing.
    return error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
           std::filesystem::is_directory(status);
}

// Used both while a drag is over the window and when it is dropped, so the offered operation and
// the files opened follow the same rule. Unsuitable files are left out without refusing the rest:
// three files with one unreadable kind give two.
std::vector<Foundation::Url> DroppedDesignFiles(AppKit::DraggingInfo& info)
{
    std::vector<Foundation::Url> taken;
    auto pasteboard = info.DraggingPasteboard();
    if (!pasteboard)
        return taken;
    for (const auto& url : pasteboard->FileUrls())
        if (TakesDroppedFile(url))
            taken.push_back(url);
    return taken;
}

} // namespace

// For example, 99.5 shows as "100%" and 99.4 as "99%".
std::string ZoomLabelText(double shown)
{
    // std::lround rounds halves away from zero.
    return std::to_string(std::lround(shown)) + "%";
}

// Adds copies, because a menu item belongs to one menu at a time and the source must keep its own.
// The result tells whether the target has items at all, including those it had before the call.
bool AddItemsToMenu(AppKit::Menu& target, const AppKit::Menu& source)
{
    for (const auto& item : source.Items())
        if (item)
            target.AddItem(ObjC::CopyMenuItem(*item));
    return !target.Items().empty();
}

void EmbroideryWindowsController::Describe(Foundation::ClassBuilder<EmbroideryWindowsController>& c)
{
    // Delete is the document's command, which calls deleteAction.
    DescribeActions(c);
    DescribeValidation(c);
    DescribeArrange(c);
}

EmbroideryWindowsController::EmbroideryWindowsController(std::weak_ptr<EmbroideryDocument> document)
    : WindowController(kEmbroideryWindowLayout), m_document(std::move(document))
{
}

EmbroideryWindowsController::~EmbroideryWindowsController()
{
    // The window's own observations end first, so no notice reaches this object while the
    // filmstrip takes down its observers.
    m_tokens.clear();
    if (m_filmstrip)
        m_filmstrip->cleanupFilmstripObservers();
}

void EmbroideryWindowsController::BuildControlBar(AppKit::View& bar)
{
    using Tracking = AppKit::SegmentSwitchTracking;
    auto slider = Foundation::Make<AppKit::Slider>(Foundation::MakeRect(0, 0, 120, 24));
    slider->SetIdentifier("zoom-slider");
    slider->SetMinValue(kZoomSliderMin);
    slider->SetMaxValue(kZoomSliderMax);
    slider->SetIntegerValue(int64_t(kZoomSliderMin));
    slider->SetAction(Foundation::Sel("zoomSliderCtrl:"));
    auto label = AppKit::TextField::Label("100%", Foundation::MakeRect(0, 0, 52, 20));
    label->SetIdentifier("zoom-label");
    // Momentary segments spring back after a click, as commands should. SelectOne keeps a single
    // segment lit for a choice of mode, and SelectAny lets the filmstrip and panel segments be on
    // or off independently.
    auto zoom = MakeBarSegments("zoom", "zoomSegmentControl:", {{"-", 0}, {"+", 1}, {"Area", 2}, {"Fit", 3}},
                                Tracking::Momentary);
    auto background = MakeBarSegments("background", "backgroundSegmentedControl:",
                                      {{"Picture", 0}, {"Fade", 1}, {"Move", 2}}, Tracking::Momentary);
    // The fade segment pops up its fixed levels; the cell keeps the row looking like
    // menu buttons.
    background->SetCell(Foundation::Make<SegmentedCellWithMenuOverride>());
    background->SetMenu(1, MakeBackgroundLevelMenu());
    auto preview = MakeBarSegments("preview", "previewToolChanged:", {{"Realistic", 1}, {"Player", 2}},
                                   Tracking::Momentary);
    auto viewMode = MakeBarSegments("view-mode", "viewMode:", {{"3D", 0}, {"Std 3D", 1}, {"2D", 2}},
                                    Tracking::SelectOne);
    auto panels = MakeBarSegments("panels", "clickPanelGroupSegmentedButton:", {{"Filmstrip", 0}, {"Panel", 1}},
                                  Tracking::SelectAny);
    auto tools = MakeBarSegments("tools", "selectionToolChanged:",
                                 {{"Box", 1}, {"Freehand", 2}, {"Polygon", 3}, {"Stitch", 4}, {"All", 5}, {"None", 6}},
                                 Tracking::SelectOne);
    auto selectionMode = MakeBarSegments("selection-mode", "selectionModeChanged:",
                                         {{"Replace", 1}, {"Add", 2}, {"Remove", 3}}, Tracking::SelectOne);
    auto group = MakeBarSegments("group", "groupSegmentClicked:", {{"Group", 1}, {"Ungroup", 2}, {"Each", 3}},
                                 Tracking::Momentary);
    // The `true` makes it a pull-down, whose first item is the title on the button and not a
    // choice. handlePopupMenu relies on that when it carries the first item over.
    auto actions = Foundation::Make<AppKit::PopUpButton>(Foundation::MakeRect(0, 0, 90, 24), true);
    actions->SetIdentifier("actions");
    actions->AddItemWithTitle("Actions");

    // Runs along the bar from left to right with 8 points before each control. The tools control
    // is 291 wide, so the selection mode control starts at 8 + 291 + 8 = 307. The fixed left
    // position and flexible right margin keep the row in place when the window is resized.
    double x = 8;
    const auto place = [&](const std::shared_ptr<AppKit::View>& v) {
        const auto size = v->Frame().size;
        v->SetFrameOrigin({x, (kEmbroideryControlBarHeight - size.height) / 2});
        v->SetAutoresizingMask(AppKit::kViewMaxXMargin);
        bar.AddSubview(v);
        x += size.width + 8;
    };
    for (const std::shared_ptr<AppKit::View>& v :
         std::initializer_list<std::shared_ptr<AppKit::View>>{tools, selectionMode, group, zoom, slider, label, viewMode,
                                                              preview, background, actions, panels})
        place(v);

    // The members that are read with lock() elsewhere hold their controls weakly. The bar has
    // taken the controls as subviews and keeps them alive after these locals are gone.
    m_zoomSlider = slider;
    m_zoomLabel = label;
    m_zoomSeg = zoom;
    m_backgroundSeg = background;
    m_previewSeg = preview;
    m_viewSeg = viewMode;
    m_panelsSeg = panels;
    m_toolSeg = tools;
    m_selectionModeSeg = selectionMode;
    m_groupSeg = group;
    m_actions = actions;
}

void EmbroideryWindowsController::BuildWindow(AppKit::LayoutContext& context)
{
    auto document = m_document.lock();
    // Nothing is connected in this case, so WindowDidLoad must be ready to find no window.
    if (!document || !document->getCommonDocument())
        return;
    auto design = std::make_shared<CEmbroideryViewOSX>(document->getCommonDocument(), document);
    auto window = Foundation::Make<AppKit::Window>(kEmbroideryWindowFrame);
    auto content = window->ContentView();
    const auto size = content->Bounds().size;

    // The bar along the top, the row of work area and columns under it.
    auto bar = Foundation::Make<AppKit::View>(
        Foundation::MakeRect(0, size.height - kEmbroideryControlBarHeight, size.width, kEmbroideryControlBarHeight));
    bar->SetIdentifier("control-bar");
    // The flexible margin is the one below the bar, as y runs upward here, so the bar stays at the
    // top edge while the row under it takes up the change in height.
    bar->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    BuildControlBar(*bar);
    auto row = Foundation::Make<AppKit::ColumnRowView>(
        Foundation::MakeRect(0, 0, size.width, std::max(0.0, size.height - kEmbroideryControlBarHeight)));
    row->SetIdentifier("work-row");
    row->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto scroll = Foundation::Make<AppKit::ScrollView>(row->Bounds());
    scroll->SetIdentifier("work-area");
    // Both side columns start with no width. Their WidthHolders open them later: initControlPanel
    // sets the panel's, and the filmstrip's controller is handed the other.
    auto panelArea = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, 0, row->Bounds().size.height));
    panelArea->SetIdentifier("control-panel-area");
    auto stripArea = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, 0, row->Bounds().size.height));
    stripArea->SetIdentifier("filmstrip-area");
    row->AddSubview(scroll);
    row->AddSubview(panelArea);
    row->AddSubview(stripArea);

    content->AddSubview(row);
    content->AddSubview(bar);
    // The row must be laid out before the embroidery view is made, because the view's first frame
    // is taken from the scroll view's content size.
    row->Layout();
    // The design view shows in the embroidery view; the document's steps go to the window.
    m_view = QORZoomView::Make<EmbroideryView>(
        Foundation::MakeRect(0, 0, scroll->ContentSize().width, scroll->ContentSize().height), design);
    m_view->SetIdentifier("embroidery-view");
    // Ties the two sides together: the embroidery view was made with the design view, which now
    // learns where it is shown. The engine's document gets the design view to draw in and the
    // window for its undo steps.
    design->SetEditingView(m_view);
    document->getCommonDocument()->SetView(design);
    document->getCommonDocument()->SetUndoWindow(window);
    scroll->SetDocumentView(m_view);
    // Key presses go to the work area from the start, without a click in it first.
    window->MakeFirstResponder(m_view);

    m_scrollView = scroll;
    m_controlPanelView = panelArea;
    m_filmstripPanelView = stripArea;
    m_panelWidth = Foundation::Make<AppKit::WidthHolder>(panelArea);
    m_filmstripWidth = Foundation::Make<AppKit::WidthHolder>(stripArea);

    m_actionMenu = MakeArrangeMenu("Actions");
    // These items are copied to the front of the design view's context menu each time it is built,
    // by the leading items handler set in WindowDidLoad.
    m_embContextMenu = Foundation::Make<AppKit::Menu>("Design");
    m_embContextMenu->AddItem("Properties\u2026", Foundation::Sel("designProperties:"));
    m_embContextMenu->AddItem("Group", Foundation::Sel("actionGroup:"));
    m_embContextMenu->AddItem("Ungroup", Foundation::Sel("actionUngroup:"));
    m_editContextMenu = Foundation::Make<AppKit::Menu>("Stitches");
    context.Connect("window", window);
}

void EmbroideryWindowsController::WindowDidLoad()
{
    SetWindowFrameAutosaveName(kEmbroideryWindowFrameName);
    auto window = GetWindow();
    if (!window)
        return;
    // Both flags must be down, or setEmbViewController would take the design view for already
    // installed and return at once.
    m_embViewShown = m_editViewShown = false;
    // Set before setEmbViewController runs below, since enableForEmbroideryMode copies these flags
    // to the background segments.
    m_enabledBackgroundCtrl[0] = true;
    auto& settings = SharedData::Shared().configureSettings();
    // There is no view controller yet, so this only stores the divider; the zoom limits are worked
    // out from it when the controller is installed.
    setRealSizeDivider(settings.realSizeAsScale());
    setViewModeIndex(settings.viewMode());
    initControlPanel();
    initFilmstripViewController();

    // The window, not the view, takes design files dragged from the file manager.
    window->SetDelegate(shared_from_this());
    AppKit::RegisterForDraggedTypes(*window, {AppKit::kPasteboardTypeFileURL});

    // The closures below are kept by this object's tokens, by the view's core and by its painter.
    // A strong pointer in them would form a cycle, and the window controller would never be
    // released.
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    // Makes the handler for either notice: `on` is true when the window becomes main and false
    // when it stops being main.
    auto active = [weak](bool on) {
        return [weak, on](const Foundation::Notification&) {
            if (auto wc = weak.lock())
                if (auto doc = wc->m_document.lock())
                    doc->documentNowActive(on);
        };
    };
    auto& centre = Foundation::NotificationCenter::Default();
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowDidBecomeMainNotification, window, active(true)));
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowDidResignMainNotification, window, active(false)));
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowWillCloseNotification, window,
                                          [weak](const Foundation::Notification&) {
                                              if (auto wc = weak.lock())
                                                  wc->windowWillClose();
                                          }));
    // The bar follows every pass that handled an event, as a toolbar would.
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowDidUpdateNotification, window,
                                          [weak](const Foundation::Notification&) {
                                              if (auto wc = weak.lock())
                                                  wc->validateControls();
                                          }));
    // No sender is named, so any pop-up about to open has this window refill its own actions menu.
    m_tokens.push_back(centre.AddObserver(AppKit::kPopUpButtonWillPopUpNotification, nullptr,
                                          [weak](const Foundation::Notification&) {
                                              if (auto wc = weak.lock())
                                                  wc->handlePopupMenu();
                                          }));
    if (m_view) {
        // Every zoom sets its bounds.
        m_view->SetPostsBoundsChangedNotifications(true);
        m_tokens.push_back(centre.AddObserver(AppKit::kViewBoundsDidChangeNotification, m_view,
                                              [weak](const Foundation::Notification&) {
                                                  if (auto wc = weak.lock())
                                                      wc->updateZoomSliderCtrl();
                                              }));
        // The painter asks this controller what to draw, so it is installed before the first
        // updateView below.
        m_view->Core().SetWorkAreaPainter(std::make_shared<EmbroideryWorkAreaPainter>(weak));
        // The window's own items come first in the design view's context menu.
        m_view->Core().SetContextMenuLeadingItems([weak](AppKit::Menu& menu) {
            if (auto wc = weak.lock(); wc && wc->m_embContextMenu)
                AddItemsToMenu(menu, *wc->m_embContextMenu);
        });
        // A press, release or context-menu entry that changed something refreshes the
        // design panel.
        m_view->Core().SetToolsChangedHandler([weak] {
            if (auto wc = weak.lock())
                wc->updateDesignPanel();
        });
        // Arrow keys nudge while the window is key and no sheet is up; the menus still
        // see them.
        m_view->Core().InstallKeyMonitor([weak] {
            if (auto wc = weak.lock()) {
                wc->updateDesignPanel();
                // The hoop check runs before updateView, so that the redraw and the bar's
                // validation there already work with its result.
                wc->updateInHoop();
                wc->updateView();
            }
        });
    }
    ObserveConfigureSettings();
    // Comes after the panel and filmstrip are made, because installing the controller shows the
    // filmstrip and updates the control panel.
    setEmbViewController();
    if (m_panelsSeg)
        m_panelsSeg->SetEnabled(0, true);
    // A view controller is installed by now, so the document size reaches the view through it.
    updateDocumentSize();
    validateControls();
}

// Leaves out the zoom label, which has no action to validate, and drops controls that no longer
// exist.
std::vector<std::shared_ptr<AppKit::Control>> EmbroideryWindowsController::BarControls() const
{
    std::vector<std::shared_ptr<AppKit::Control>> controls;
    for (const std::shared_ptr<AppKit::Control>& c : std::initializer_list<std::shared_ptr<AppKit::Control>>{
             m_zoomSlider.lock(), m_zoomSeg.lock(), m_backgroundSeg.lock(), m_previewSeg.lock(), m_viewSeg.lock(),
             m_panelsSeg, m_toolSeg.lock(), m_selectionModeSeg.lock(), m_groupSeg.lock(), m_actions.lock()})
        if (c)
            controls.push_back(c);
    return controls;
}

// Sorts the controls into three cases: the pop-up by its menu, the window's own actions by
// validateToolbarItem, and the rest by whether the responder chain has a target. It runs after
// each handled event and from updateView, so it should stay cheap and must not call updateView
// itself.
void EmbroideryWindowsController::validateControls()
{
    auto app = AppKit::Application::Shared();
    auto window = GetWindow();
    for (const auto& control : BarControls()) {
        if (std::dynamic_pointer_cast<AppKit::PopUpButton>(control)) {
            // The pop-up opens whenever its menu has items to offer.
            control->SetEnabled(m_actionMenu && !m_actionMenu->Items().empty());
            continue;
        }
        const auto action = control->Action();
        // The window's own controls: their rules set each segment.
        if (RespondsTo(action)) {
            // The control as a whole is switched on first, since the rules that follow decide
            // segment by segment and a disabled control would hide their result.
            control->SetEnabled(true);
            validateToolbarItem(*control, action);
            continue;
        }
        control->SetEnabled(app && window && app->TargetForAction(action) != nullptr);
    }
}

void EmbroideryWindowsController::setRealSizeDivider(float divider)
{
    // An unusable divider leaves the last good one in place. The limits are set again either way,
    // from whichever value is now stored.
    if (std::isfinite(divider) && divider > 0)
        m_realSizeDivider = divider;
    if (m_currentViewController)
        m_currentViewController->setZoomRange();
}

void EmbroideryWindowsController::updateZoomSliderCtrl()
{
    if (!m_currentViewController)
        return;
    // The view's zoom times the divider, as a percentage: zoom 0.5 with divider 2.6 shows as 130%.
    // The label gets this number, while the slider gets the position that the transformer gives
    // for it.
    const double shown = double(m_currentViewController->currentZoom()) * 100.0 * double(m_realSizeDivider);
    // The zoom limits keep it far inside; anything else leaves the controls as they are.
    if (!std::isfinite(shown) || shown < 0 || shown > 1e9)
        return;
    if (auto label = m_zoomLabel.lock())
        label->SetStringValue(ZoomLabelText(shown));
    if (auto slider = m_zoomSlider.lock())
        slider->SetIntegerValue(
            int64_t(QORZoomPercentageTransformer::PercentageToSliderOf<QORZoomPercentageTransformer>(float(shown))));
}

namespace {

// One slot for the whole program, shared by all windows. As a static inside the function it is
// built on first use, so a maker can be installed during start-up whatever the order in which
// other statics are built.
InstalledSlot<EmbroideryWindowsController::EditViewControllerMaker>& EditViewControllerMakerSlot()
{
    static InstalledSlot<EmbroideryWindowsController::EditViewControllerMaker> slot;
    return slot;
}

} // namespace

void EmbroideryWindowsController::SetEditViewControllerMaker(EditViewControllerMaker maker)
{
    EditViewControllerMakerSlot().Set(std::move(maker));
}

// Both modes change over through here. `made` must not be null, and callers check m_view first
// because its frame is the fallback size.
void EmbroideryWindowsController::SwitchViewController(const std::shared_ptr<ViewProtocol>& made, bool finalizeOutgoing)
{
    auto scroll = m_scrollView.lock();
    const Foundation::Size size = scroll ? scroll->ContentView()->Bounds().size : m_view->Frame().size;
    std::optional<Foundation::ValueDictionary> state;
    if (m_currentViewController) {
        // Read before the outgoing controller is finalized and released, since afterwards it could
        // no longer tell its zoom and position.
        state = m_currentViewController->getViewSyncObj();
        if (finalizeOutgoing && m_currentViewController->answersFinalizeMethod())
            m_currentViewController->finalizeMethod();
        m_currentViewController.reset();
    }
    made->setupViewWithSize(size);
    m_currentViewController = made;
    // The limits go in before the saved state, so they already apply when its zoom arrives. The
    // first controller has no predecessor to take a state from and gets the document's size
    // instead.
    made->setZoomRange();
    if (state)
        made->applyViewSyncObj(*state);
    else if (auto document = m_document.lock())
        made->setDocumentSize(document->documentSize());
}

// Does nothing while the design view is already shown, so repeated calls do not disturb the zoom
// or the chosen tool.
void EmbroideryWindowsController::setEmbViewController()
{
    if (m_embViewShown || !m_view)
        return;
    auto made = std::make_shared<EmbroideryViewController>(
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this()), m_view);
    made->setDocument(m_document.lock());
    SwitchViewController(made, true);
    // Going back to the design view starts with tool 0, whatever tool was in use before.
    made->setSelectionTool(0);
    onSelectionChanged();
    enableForEmbroideryMode();
    updateZoomSliderCtrl();
    // The flags change before bumpFilmstripVisibility, which reads m_editViewShown. That call also
    // settles the filmstrip, which enableForEmbroideryMode has just shown without asking whether
    // the user had hidden it.
    m_editViewShown = false;
    m_embViewShown = true;
    bumpFilmstripVisibility();
}

// Edit mode needs a maker installed through SetEditViewControllerMaker. With none, or when the
// maker gives back null, the design view stays as it is, because nothing is changed before both
// checks have passed.
void EmbroideryWindowsController::setEditViewController()
{
    const auto maker = EditViewControllerMakerSlot().Get();
    if (m_editViewShown || !m_view || !maker)
        return;
    auto made = maker(*this);
    if (!made)
        return;
    // The outgoing design controller is not finalized here, unlike on the way back, where `true`
    // lets the edit mode's controller finish its work.
    SwitchViewController(made, false);
    enableForEditMode();
    updateZoomSliderCtrl();
    m_embViewShown = false;
    m_editViewShown = true;
    bumpFilmstripVisibility();
}

bool EmbroideryWindowsController::isBackgroundImageVisible() const
{
    return m_currentViewController && m_currentViewController->imageOpacity() > 0;
}

// The numbers are the tags of the view mode segments: 0 for 3D, 1 for Std 3D, 2 for 2D. Any other
// value keeps the current mode.
void EmbroideryWindowsController::setViewModeIndex(int32_t mode)
{
    if (mode >= 0 && mode <= 2)
        m_viewModeIndex = mode;
}

// ---- panels and filmstrip

void EmbroideryWindowsController::initControlPanel()
{
    m_controlPanel = Foundation::Make<ControlPanelController>();
    auto view = m_controlPanel->GetView();
    auto area = m_controlPanelView.lock();
    view->SetAutoresizingMask(AppKit::kViewHeightSizable | AppKit::kViewWidthSizable);
    m_controlPanel->setCurrentDocument(m_document.lock());
    // The column takes the panel's own widest size. The panel's view follows later changes of the
    // column through its resizing mask, so the bounds it is given here need not be final.
    if (m_panelWidth)
        m_panelWidth->SetConstant(double(m_controlPanel->maxWidth()));
    if (area) {
        view->SetFrame(area->Bounds());
        area->AddSubview(view);
    }
    // The column is part of the window from the start: its first tab shows now.
    m_controlPanel->ViewDidAppear();
}

void EmbroideryWindowsController::initFilmstripViewController()
{
    m_filmstrip = Foundation::Make<FilmstripViewController>();
    // The filmstrip gets its window before its view is asked for, then its document, reader and
    // width, and only then starts to listen, so its notices find it fully set up.
    m_filmstrip->setWindowsController(std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this()));
    auto view = m_filmstrip->GetView();
    view->SetAutoresizingMask(AppKit::kViewHeightSizable | AppKit::kViewWidthSizable);
    if (auto area = m_filmstripPanelView.lock()) {
        view->SetFrame(area->Bounds());
        area->AddSubview(view);
    }
    m_filmstrip->setupWithFilmstripWithDocument(m_document.lock(), MakeFilmstripDesignReader(m_document.lock()),
                                                m_filmstripWidth);
    m_filmstrip->setupFilmstripNotifications();
}

bool EmbroideryWindowsController::IsControlPanelShown() const
{
    auto area = m_controlPanelView.lock();
    return area && !area->IsHidden();
}

void EmbroideryWindowsController::showHideControlPanel()
{
    auto area = m_controlPanelView.lock();
    if (!area || !m_controlPanel)
        return;
    // Read before the area changes, so a hidden panel is to be shown and a shown one hidden. The
    // column's width goes to 0 along with hiding, and back to the panel's full width on showing.
    const bool show = area->IsHidden();
    area->SetHidden(!show);
    if (m_panelWidth)
        m_panelWidth->SetConstant(show ? double(m_controlPanel->maxWidth()) : 0.0);
}

void EmbroideryWindowsController::toggleFilmstripVisibility()
{
    m_filmstripIsVisible = !m_filmstripIsVisible;
    bumpFilmstripVisibility();
}

// The strip shows only when the user wants it and edit mode is off. Edit mode hides it without
// touching m_filmstripIsVisible, so the user's choice holds again on return.
void EmbroideryWindowsController::bumpFilmstripVisibility()
{
    if (!m_filmstrip)
        return;
    if (m_editViewShown || !m_filmstripIsVisible)
        m_filmstrip->hideFilmstrip();
    else
        m_filmstrip->showFilmstrip();
}

// Hides the strip without recording it as the user's choice, so the next bumpFilmstripVisibility
// may bring it back.
void EmbroideryWindowsController::hideFilmstrip()
{
    if (m_filmstrip)
        m_filmstrip->hideFilmstrip();
}

void EmbroideryWindowsController::reloadFilmstripItems()
{
    if (m_filmstrip)
        m_filmstrip->reloadFilmstripItems();
}

void EmbroideryWindowsController::setFilmstripDisplayGroupContents(bool on)
{
    // Stored even without a filmstrip, and before the filmstrip is told, so that it can read the
    // new value during the call.
    m_filmstripGroupContents = on;
    if (m_filmstrip)
        m_filmstrip->bumpFilmstripAfterDisplayGroupContentsChange();
}

const std::vector<std::string>& EmbroideryWindowsController::importantConfigKeys()
{
    static const std::vector<std::string> keys{"textureName", "backgroundColour", "gridColour", "textureImage",
                                               "realSize"};
    return keys;
}

const std::shared_ptr<QORConfigureSettingsBase>& EmbroideryWindowsController::configureSettingsBase()
{
    // The editor's one settings object: every window follows the same values.
    if (!m_configure)
        m_configure = SharedData::Shared().configureSettingsObject();
    return m_configure;
}

void EmbroideryWindowsController::ObserveConfigureSettings()
{
    // A second round would make each change arrive twice.
    if (!m_configureObservations.empty())
        return;
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    // A copy, since the export options are added to it and the shared static list must stay as it
    // is.
    std::vector<std::string> keys = importantConfigKeys();
    // The export options: what the window shows of an export follows them.
    for (const auto& row : SuiteValueRows())
        keys.push_back(row.property);
    // Each closure keeps its own copy of the key, as the loop variable is gone by the time a
    // change arrives. The call to configureSettingsBase also fills m_configure, which
    // ConfigureSettingChanged uses without a check.
    for (const auto& key : keys)
        m_configureObservations.push_back(Foundation::Observe(configureSettingsBase(), key, Foundation::kObserveNew,
                                                              [weak, key](const Foundation::ObservedChange&) {
                                                                  if (auto wc = weak.lock())
                                                                      wc->ConfigureSettingChanged(key);
                                                              }));
    // The units: the work area's measurements and the panels' fields show them.
    m_configureObservations.push_back(Foundation::Observe(configureSettingsBase(), "isMetric", Foundation::kObserveNew,
                                                          [weak](const Foundation::ObservedChange&) {
                                                              if (auto wc = weak.lock()) {
                                                                  wc->updateView();
                                                                  wc->updateControlPanel();
                                                              }
                                                          }));
}

void EmbroideryWindowsController::ConfigureSettingChanged(const std::string& key)
{
    if (key == "realSize") {
        // A calibration that is no number or out of range (0, negative, text) reads as
        // the default, as the stored one does: the zoom limits stay numbers.
        const Foundation::Value realSize = m_configure->RealSize();
        const bool usable = realSize.IsNumber() && realSize.AsDouble() >= QORConfigureSettingsBase::kMinRealSize &&
                            realSize.AsDouble() <= QORConfigureSettingsBase::kMaxRealSize;
        // The default is divided by 100 here to turn it into a scale. setRealSizeDivider also
        // renews the zoom limits.
        setRealSizeDivider(usable ? m_configure->RealSizeAsScale()
                                  : float(QORConfigureSettingsBase::kDefaultRealSize) / 100.0f);
        // Called after the divider is set, because the same zoom now stands for another
        // percentage.
        updateZoomSliderCtrl();
    }
    updateView();
}

void EmbroideryWindowsController::windowWillClose()
{
    if (m_filmstrip)
        m_filmstrip->notifyFilmstripWindowWillClose();
}

// ---- toolbar enabling

void EmbroideryWindowsController::enableForEditMode()
{
    // Saves which background segments were enabled before switching them off, for
    // enableForEmbroideryMode to restore. It must run once per change of mode: a second run would
    // save the disabled states. The m_editViewShown check in setEditViewController sees to that.
    auto background = m_backgroundSeg.lock();
    auto viewMode = m_viewSeg.lock();
    for (std::size_t i = 0; i < 3; ++i) {
        if (background) {
            m_enabledBackgroundCtrl[i] = background->IsEnabledForSegment(i);
            background->SetEnabled(i, false);
        }
        if (viewMode)
            viewMode->SetEnabled(i, false);
    }
    if (auto preview = m_previewSeg.lock())
        for (std::size_t i = 0; i < 2; ++i)
            preview->SetEnabled(i, false);
}

// Undoes enableForEditMode: background segments get their saved states back, while the view mode
// and preview segments are all switched on, as they have no saved states.
void EmbroideryWindowsController::enableForEmbroideryMode()
{
    if (m_filmstrip)
        m_filmstrip->showFilmstrip();
    auto background = m_backgroundSeg.lock();
    auto viewMode = m_viewSeg.lock();
    for (std::size_t i = 0; i < 3; ++i) {
        if (background)
            background->SetEnabled(i, m_enabledBackgroundCtrl[i]);
        if (viewMode)
            viewMode->SetEnabled(i, true);
    }
    if (auto preview = m_previewSeg.lock())
        for (std::size_t i = 0; i < 2; ++i)
            preview->SetEnabled(i, true);
}

// The flag is recorded along with the segment, so that the next return to embroidery mode restores
// this state and not an older one. The index is that of the Fade segment.
void EmbroideryWindowsController::enableFadeBackgroundImageControl(bool on)
{
    if (auto background = m_backgroundSeg.lock())
        background->SetEnabled(1, on);
    m_enabledBackgroundCtrl[1] = on;
}

void EmbroideryWindowsController::enableMoveBackgroundImageControl(bool on)
{
    if (auto background = m_backgroundSeg.lock())
        background->SetEnabled(2, on);
    m_enabledBackgroundCtrl[2] = on;
}

// A picture can be moved only while it is drawn, so the Move segment follows the switch. Switching
// off keeps the picture: getBackgroundImage just answers null until it is on again.
void EmbroideryWindowsController::setBackgroundOn(bool on)
{
    m_drawBackgroundImage = on;
    enableMoveBackgroundImageControl(on);
}

// ---- the actions pop-up

std::shared_ptr<AppKit::Menu> EmbroideryWindowsController::menuForActions() const
{
    auto menu = Foundation::Make<AppKit::Menu>("Actions");
    if (m_actionMenu)
        AddItemsToMenu(*menu, *m_actionMenu);
    return menu;
}

// Gives the pop-up a fresh menu each time one is about to open: the title item first, then copies
// of the current actions. Starting from an empty menu keeps the actions from piling up with each
// opening.
void EmbroideryWindowsController::handlePopupMenu()
{
    auto actions = m_actions.lock();
    if (!actions)
        return;
    auto fresh = Foundation::Make<AppKit::Menu>("Actions");
    if (auto current = actions->GetMenu()) {
        auto title = current->Items().empty() ? nullptr : current->Items().front();
        // Items() is asked again on each pass because every removal changes it. `title` holds the
        // first item through the loop, so it can be put back alone and copied over.
        while (!current->Items().empty())
            current->RemoveItem(current->Items().back());
        if (title) {
            current->AddItem(title);
            AddItemsToMenu(*fresh, *current);
        }
    }
    AddItemsToMenu(*fresh, *menuForActions());
    actions->SetMenu(fresh);
}

// ---- refresh requests

void EmbroideryWindowsController::updateView()
{
    // Counts requests, whether or not there is a view to redraw.
    ++m_updates;
    if (m_view)
        m_view->SetNeedsDisplay(true);
    // What changed without an event (the in-hoop check after opening, a sheet's result)
    // reaches the bar too.
    validateControls();
}

void EmbroideryWindowsController::updateControlPanel()
{
    ++m_controlPanelUpdates;
    if (m_controlPanel)
        m_controlPanel->updateControlPanel();
}

// The document's resize and rescale state is brought up to date first, because the panel and the
// bar are refreshed from it afterwards; updateView comes last and validates the bar.
void EmbroideryWindowsController::onSelectionChanged()
{
    if (auto document = m_document.lock())
        document->updateResizeRescaleUI();
    updateControlPanel();
    updateView();
}

void EmbroideryWindowsController::updateDocumentSize()
{
    auto document = m_document.lock();
    if (!document || !m_view)
        return;
    // The size goes through the current controller so that edit mode's can handle it in its own
    // way; the view is set directly only before a controller is installed.
    if (m_currentViewController)
        m_currentViewController->setDocumentSize(document->documentSize());
    else
        m_view->SetDocumentSize(document->documentSize());
    updateView();
}

void EmbroideryWindowsController::updateSelectedDesigns()
{
    // The engine's list keeps its selected elements up to date itself; a redraw shows them.
    updateView();
}

void EmbroideryWindowsController::updateInHoop()
{
    if (auto document = m_document.lock())
        document->updateInHoop();
}

void EmbroideryWindowsController::undoCheckpoint(const std::string& name)
{
    if (auto document = m_document.lock())
        document->undoCheckpoint(name);
}

// ---- queries

std::shared_ptr<EmbroideryEditing::CDesignElementList> EmbroideryWindowsController::getDesignsList() const
{
    auto document = m_document.lock();
    return document ? document->getDesignsList() : nullptr;
}

std::shared_ptr<EmbroideryEditing::IBaseElement> EmbroideryWindowsController::getCurrentSelection() const
{
    return m_view ? m_view->DesignView()->GetCurrentSelection() : nullptr;
}

// Asks the engine's document which view is current, where the view controller's method of the same
// name works it out from the embroidery view.
std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase> EmbroideryWindowsController::getCommonView() const
{
    auto document = m_document.lock();
    auto core = document ? document->getCommonDocument() : nullptr;
    return core ? core->GetCurrentView() : nullptr;
}

std::shared_ptr<QORHoopIdentifier> EmbroideryWindowsController::getHoop() const
{
    auto document = m_document.lock();
    return document ? document->hoopId() : nullptr;
}

std::shared_ptr<QorPlatform::Graphics::Image> EmbroideryWindowsController::getBackgroundImage() const
{
    return m_drawBackgroundImage ? m_backgroundImage : nullptr;
}

// ---- forwards

void EmbroideryWindowsController::deleteAction()
{
    // Deletes without looking at which window is key and without refreshing the design panel; the
    // view controller's deleteAction does both.
    if (m_view)
        m_view->DeleteAction();
}

// Sets the tool without a redraw, which the view controller's version adds.
void EmbroideryWindowsController::setSelectionTool(int32_t tool)
{
    if (auto view = getCommonView())
        view->SetCurrentTool(tool);
}

// Direve works only in the design view. In edit mode this answers false and the engine is not
// called; otherwise the answer is the engine's own.
bool EmbroideryWindowsController::previewDireve(const EmbroideryEditing::DireveProperties& properties)
{
    return m_embViewShown && m_view && m_view->DirevePreview(properties);
}

bool EmbroideryWindowsController::finishDireve(const EmbroideryEditing::DireveProperties& properties)
{
    return m_embViewShown && m_view && m_view->DireveFinish(properties);
}

bool EmbroideryWindowsController::cancelDireve()
{
    if (!m_embViewShown || !m_view)
        return false;
    // The core reports nothing back, so true means that the request was passed on, not that there
    // was a Direve to cancel.
    m_view->DireveCancel();
    return true;
}

// ---- dropped files

unsigned EmbroideryWindowsController::DraggingEntered(AppKit::DraggingInfo& info)
{
    // One suitable file is enough to offer a copy; the others are left out at the drop.
    return DroppedDesignFiles(info).empty() ? AppKit::kDragOperationNone : AppKit::kDragOperationCopy;
}

bool EmbroideryWindowsController::PerformDragOperation(AppKit::DraggingInfo& info)
{
    // The files are read from the pasteboard again and not remembered from DraggingEntered, so one
    // that has changed since is judged as it is now.
    const auto files = DroppedDesignFiles(info);
    if (files.empty())
        return false;
    auto dc = AppKit::DocumentController::Shared();
    if (!dc)
        return false;
    // Each opens as from the command line; the reader reports what it cannot open.
    for (const auto& url : files)
        dc->OpenDocumentWithContentsOfUrl(url, true);
    // True means that the files were handed on, even if some of them then fail to open.
    return true;
}

void RegisterEmbroideryWindowLayout()
{
    // May be called more than once: the layout is registered only the first time.
    if (AppKit::HasLayout(kEmbroideryWindowLayout))
        return;
    // The layout serves all document windows, so the controller comes from the context on each
    // load and is not captured. An owner of another type gets no window built.
    AppKit::RegisterLayout(kEmbroideryWindowLayout, [](AppKit::LayoutContext& context) {
        if (auto wc = std::dynamic_pointer_cast<EmbroideryWindowsController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace QorSoftware::Studio
