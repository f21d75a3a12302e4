/*
 * Runs the control panel's column, which shows one tab at a time under a title and a row of
 * segments. Segment i belongs to m_panels[i], and initializeButtons sets the segments up in that
 * order once the view has loaded. A click reaches panelChanged, which has setupPanelByIndex swap
 * the views and call the tabs' hooks, then records the new index and refreshes the tab. Until the
 * first switch m_selectedPanel is -1, and ViewDidAppear uses that to open the first tab.
 */
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"

#include "Apps/Embroidery/ControlPanels/AppliquePanelController.h"
#include "Apps/Embroidery/ControlPanels/CreatePanelController.h"
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using AppKit::SegmentedControl;

namespace {

// The layout's first segment; the others take its width.
constexpr double kPanelSegmentWidth = 32, kPanelSegmentHeight = 26;
constexpr double kPanelLabelHeight = 20, kPanelInset = 6;

// Label on top, the segments under it, the host below, the column kControlPanelMaxWidth wide.
void BuildControlPanel(AppKit::LayoutContext& ctx)
{
    const double width = kControlPanelMaxWidth, height = 400;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, height));
    view->SetIdentifier("control-panel");
    auto label = AppKit::TextField::Label("", Foundation::MakeRect(kPanelInset, height - kPanelInset - kPanelLabelHeight,
                                                                   width - 2 * kPanelInset, kPanelLabelHeight));
    label->SetIdentifier("control-panel-title");
    label->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    // Works down from the top edge: the label spans 374 to 394, the segments 342 to 368 and the
    // host 0 to 336, with 6 between neighbours.
    const double segmentsY = height - 2 * kPanelInset - kPanelLabelHeight - kPanelSegmentHeight;
    auto segments = ctx.Make<SegmentedControl>(
        Foundation::MakeRect(kPanelInset, segmentsY, kPanelSegmentWidth, kPanelSegmentHeight));
    segments->SetIdentifier("control-panel-tabs");
    // One segment is enough here; initializeButtons reads its width as the pattern for the rest
    // and then sets the real count.
    segments->SetSegmentCount(1);
    segments->SetWidth(0, kPanelSegmentWidth);
    segments->SetAutoresizingMask(AppKit::kViewMinYMargin);
    ctx.SetAction(segments, "panelChanged:", ctx.Owner());
    auto host = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, segmentsY - kPanelInset));
    host->SetIdentifier("control-panel-host");
    host->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(label);
    view->AddSubview(segments);
    view->AddSubview(host);
    ctx.Connect("view", view);
    // This name and the two below must match the outlets in Describe, or the controller cannot
    // reach its views.
    ctx.Connect("hostView", host);
    ctx.Connect("ctrlLabel", label);
    ctx.Connect("ctrlButtons", segments);
}

void RegisterControlPanelLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(kControlPanelLayout, BuildControlPanel); });
}

} // namespace

// The protocol pointer is a weak second handle on the same object, valid as long as the controller
// is held. For a tab that does not implement BasePanelProtocol it stays empty: its view can still
// be shown, but no hooks run and the title is left as it was.
Panel::Panel(std::shared_ptr<AppKit::ViewController> tab) : controller(std::move(tab))
{
    if (auto conforming = std::dynamic_pointer_cast<BasePanelProtocol>(controller))
        protocol = conforming;
}

// Rows without a maker get no panel, so a row's place here is not its segment number. The three
// rows with makers become segments 0, 1 and 2; the appliqué row, seventh in the table, is segment
// 1.
const std::vector<ControlPanelTabRow>& ControlPanelTabTable()
{
    static const std::vector<ControlPanelTabRow> table = {
        {"DesignPanelController", "DesignPanelView", "Design", "PanelTabDesignsTemplate", nullptr},
        {"CreatePanelController", kCreatePanelLayout, "Create", kCreatePanelIcon,
         [] { return Foundation::Make<CreatePanelController>(); }},
        {"DirevePanelController", "DirevePanelView", "Direve", "PanelTabDireveTemplate", nullptr},
        {"LetterPanelController", "LetterPanelView", "Letter", "PanelTabLetteringTemplate", nullptr},
        {"MiniDesignController", "", "SuperDesign", "PanelTabMiniDesignTemplate", nullptr},
        {"FramePanelController", "FramesPanelView", "Frame", "PanelTabFramesTemplate", nullptr},
        {"AppliquePanelController", kAppliquePanelLayout, kAppliquePanelTitleKey, kAppliquePanelIcon,
         [] { return Foundation::Make<AppliquePanelController>(); }},
        {"DecorationPanelController", kDecorationPanelLayout, "Embellish", kDecorationPanelIcon,
         [] { return Foundation::Make<DecorationPanelController>(); }},
        {"EditPanelController", "EditPanelView", "Modify", "PanelTabEditTemplate", nullptr},
    };
    return table;
}

void ControlPanelController::Describe(Foundation::ClassBuilder<ControlPanelController>& c)
{
    using C = ControlPanelController;
    c.Outlet("hostView", &C::m_hostView)
        .Outlet("ctrlLabel", &C::m_ctrlLabel)
        .Outlet("ctrlButtons", &C::m_ctrlButtons)
        .Action("panelChanged:", &C::panelChanged);
}

ControlPanelController::ControlPanelController() : ViewController(kControlPanelLayout)
{
    for (const ControlPanelTabRow& row : ControlPanelTabTable())
        if (row.make)
            m_panels.emplace_back(row.make());
}

// Takes the given tabs in their order and leaves the table out entirely.
ControlPanelController::ControlPanelController(std::vector<std::shared_ptr<AppKit::ViewController>> tabs)
    : ViewController(kControlPanelLayout)
{
    for (auto& tab : tabs)
        m_panels.emplace_back(std::move(tab));
}

void ControlPanelController::LoadView()
{
    RegisterControlPanelLayouts();
    ViewController::LoadView();
}

void ControlPanelController::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    initializeButtons();
}

void ControlPanelController::ViewDidAppear()
{
    ViewController::ViewDidAppear();
    auto buttons = ctrlButtons();
    // Holds only until a tab has been selected, so later appearances keep the current one. The
    // segment is set first because panelChanged reads the tab number from the control, not from
    // its argument.
    if (m_selectedPanel == -1 && buttons && buttons->SegmentCount() > 0) {
        buttons->SetSelectedSegment(0);
        panelChanged(buttons);
    }
}

void ControlPanelController::initializeButtons()
{
    auto buttons = ctrlButtons();
    if (!buttons)
        return;
    // Read before the count changes, while segment 0 still has the layout's width.
    const double w = std::trunc(buttons->SegmentRect(0).size.width);
    const std::size_t n = m_panels.size();
    buttons->SetSegmentCount(n);
    Foundation::Rect frame = buttons->Frame();
    // Allows a tenth more than the bare segments: three of width 32 give 96, so about 105.6.
    const double planned = double(uint64_t(w * double(n))) * 1.1;
    frame.size.width = planned;
    buttons->SetFrame(frame);
    double widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        buttons->SetWidth(i, w);
        const Panel& panel = m_panels[i];
        // Measuring asks every tab for its view now, when the column loads, rather than when the
        // tab is first chosen.
        if (panel.controller)
            widest = std::max(widest, std::trunc(panel.controller->GetView()->Bounds().size.width));
        if (auto tab = panel.protocol.lock()) {
            buttons->SetToolTip(i, tab->panelTitle());
            buttons->SetImage(i, tab->panelIcon());
        }
    }
    // Only the first measurement counts; running this again leaves m_maxWidth as it is.
    if (!m_maxWidthMeasured) {
        m_maxWidth = uint64_t(widest);
        m_maxWidthMeasured = true;
    }
    // Measured again now that images and widths are set: a fitting width of 120 replaces the
    // planned 105.6, while one of 100 does not.
    frame.size.width = std::max(planned, buttons->FittingWidth());
    buttons->SetFrame(frame);
}

// Swaps the views but leaves m_selectedPanel to the caller, so during the hooks it still names the
// old tab. False means an index out of range or a refusal; asking for the current tab returns true
// without running any hook.
bool ControlPanelController::setupPanelByIndex(std::size_t index)
{
    if (index >= m_panels.size())
        return false;
    if (int64_t(index) == m_selectedPanel)
        return true;
    const Panel* old = m_selectedPanel >= 0 ? &m_panels[std::size_t(m_selectedPanel)] : nullptr;
    const Panel& next = m_panels[index];
    auto nextTab = next.protocol.lock();
    // Comes before beforeSetActive so the tab can answer for the current document. A tab that then
    // refuses keeps the document.
    if (nextTab)
        nextTab->setDocument(currentDocument());
    if (old) {
        // An empty answer does not equal false, so a tab that does not respond lets the switch go
        // on. The question comes before anything is taken down, which leaves the old tab intact
        // after a refusal; with no old tab it is not asked.
        if (nextTab && nextTab->beforeSetActive() == false)
            return false;
        if (auto oldTab = old->protocol.lock())
            oldTab->killActive();
        // The loaded test avoids creating a view merely to remove it.
        if (old->controller && old->controller->IsViewLoaded())
            old->controller->GetView()->RemoveFromSuperview();
    }
    auto host = hostView();
    if (next.controller && host) {
        auto view = next.controller->GetView();
        view->SetAutoresizesSubviews(true);
        // Only the height follows later changes of the host; the width is the one set from its
        // bounds below.
        view->SetAutoresizingMask(AppKit::kViewHeightSizable);
        host->AddSubview(view);
        view->SetFrame(host->Bounds());
    }
    if (nextTab) {
        if (auto label = ctrlLabel())
            label->SetStringValue(nextTab->panelTitle());
        // Last, so the tab is told once its view is in the host and its title is showing.
        nextTab->setActive();
    }
    return true;
}

void ControlPanelController::panelChanged(const std::shared_ptr<Foundation::Object>&)
{
    auto buttons = ctrlButtons();
    if (!buttons)
        return;
    // A hook may let another click in while the switch runs. It is turned down here and the
    // control put back, because a nested switch would work from a m_selectedPanel that is not yet
    // up to date.
    if (m_switching) {
        buttons->SetSelectedSegment(long(m_selectedPanel));
        return;
    }
    const long k = buttons->SelectedSegment();
    m_switching = true;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const bool switched = k >= 0 && setupPanelByIndex(std::size_t(k));
    m_switching = false;
    if (switched) {
        // Set before the refresh below, since updateControlPanel picks its tab by this value.
        // Clicking the current tab also gets here, so the tool is reset and the tab refreshed then
        // too.
        m_selectedPanel = k;
        // A click that came in while the switch ran was set back; the control shows this tab.
        buttons->SetSelectedSegment(k);
        if (auto document = currentDocument()) {
            if (const auto& core = document->getCommonDocument()) {
                if (auto view = core->GetCurrentView())
                    view->ResetToolToPreviousOrSelection(true);
                if (auto wc = document->mainWindowController())
                    wc->updateView();
            }
        }
        updateControlPanel();
    } else {
        // After a refusal the control shows the tab that is still in the host.
        buttons->SetSelectedSegment(long(m_selectedPanel));
    }
    if (IsViewLoaded())
        GetView()->SetNeedsDisplay();
}

void ControlPanelController::updateControlPanel()
{
    // Counts every call, even one that finds no tab to refresh.
    ++m_updates;
    if (m_selectedPanel < 0 || std::size_t(m_selectedPanel) >= m_panels.size())
        return;
    // Only the selected tab is refreshed; the others catch up when they are chosen, because
    // panelChanged ends a switch with this call.
    if (auto tab = m_panels[std::size_t(m_selectedPanel)].protocol.lock())
        tab->updateUI();
}

} // namespace QorSoftware::Studio
