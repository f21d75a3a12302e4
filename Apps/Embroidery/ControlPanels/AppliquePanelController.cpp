/*
 * Builds the appliqué tab from a table of buttons and passes their clicks to the document's design
 * view or its menu commands. The strings in the table tie the parts together: each action and flag
 * named there has to be registered under the same name in Describe. Clicks end in Step, SetTool,
 * Command or createQuickApplique, which look up the document or view afresh and do nothing without
 * one. In the other direction updateUI reads the view's state into the flags, and the buttons'
 * enabled state follows through bindings.
 */
#include "Apps/Embroidery/ControlPanels/AppliquePanelController.h"

#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/View.h"

#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::CEmbroideryView;

namespace {

// The tab's buttons, top down: the action, its title and the flag that enables it (none:
// always enabled while the tab shows).
struct AppliqueButtonRow {
    // Also serves as the button's identifier, so it has to be unique within the table.
    const char* action;
    // The lookup key for the localized title, not the final text.
    const char* title;
    const char* enabledBy;
};
// The layout takes its height and positions from the number of rows, so a new button needs only a
// row here and its action in Describe.
constexpr AppliqueButtonRow kAppliqueButtons[] = {
    {"appliqueOutlinePoints:", "Draw Piece Point by Point", "canAddApplique"},
    {"appliqueOutlineTablet:", "Draw Piece Freehand", "canAddApplique"},
    {"appliqueHolePoints:", "Draw Hole Point by Point", "appliqueSelected"},
    {"appliqueHoleTablet:", "Draw Hole Freehand", "appliqueSelected"},
    {"selectPiece:", "Select Piece", "hasApplique"},
    {"appliqueSelectPrevious:", "Previous Piece", "hasApplique"},
    {"appliqueSelectNext:", "Next Piece", "hasApplique"},
    {"insertPoints:", "Insert Points", "appliqueSelected"},
    {"deletePoints:", "Delete Points", "appliqueSelected"},
    {"deletePiece:", "Delete Piece", "appliqueSelected"},
    {"selectFabric:", "Choose Fabric\u2026", "appliqueSelected"},
    {"createQuickApplique:", "Quick Appliqu\u00e9\u2026", "canAddApplique"},
};

void BuildAppliquePanel(AppKit::LayoutContext& ctx)
{
    constexpr double width = kControlPanelMaxWidth, inset = 12, rowHeight = 28, gap = 4;
    constexpr std::size_t rows = std::size(kAppliqueButtons);
    // Every row takes its height plus a gap: twelve rows give 2 * 12 + 12 * 32 = 408.
    const double height = 2 * inset + double(rows) * (rowHeight + gap);
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, height));
    view->SetIdentifier("applique-panel");
    // y grows upwards, so the first button starts at 408 - 12 - 28 = 368 and each next one lies 32
    // lower. The last lands at 16: the bottom inset of 12 plus the unused gap of 4.
    double y = height - inset - rowHeight;
    for (const AppliqueButtonRow& row : kAppliqueButtons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(inset, y, width - 2 * inset, rowHeight));
        button->SetTitle(Localization::ProgramLocalizedString(row.title));
        button->SetIdentifier(row.action);
        // Buttons widen with the panel and keep their distance from its top edge.
        button->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
        ctx.SetAction(button, row.action, ctx.Owner());
        ctx.Bind(button, "enabled", ctx.Owner(), row.enabledBy);
        view->AddSubview(button);
        y -= rowHeight + gap;
    }
    ctx.Connect("view", view);
}

} // namespace

// The names are matched as text, so renaming one here also means changing the table above and the
// SetObserved calls in updateUI. The three mode flags are published too, though no button of this
// layout binds to them.
void AppliquePanelController::Describe(Foundation::ClassBuilder<AppliquePanelController>& c)
{
    using C = AppliquePanelController;
    c.Property("canAddApplique", &C::canAddApplique)
        .Property("hasApplique", &C::hasApplique)
        .Property("appliqueSelected", &C::appliqueSelected)
        .Property("selectionModeActive", &C::selectionModeActive)
        .Property("insertPointsModeActive", &C::insertPointsModeActive)
        .Property("deletePointsModeActive", &C::deletePointsModeActive)
        .Action("appliqueSelectNext:", &C::appliqueSelectNext)
        .Action("appliqueSelectPrevious:", &C::appliqueSelectPrevious)
        .Action("appliqueOutlineTablet:", &C::appliqueOutlineTablet)
        .Action("appliqueOutlinePoints:", &C::appliqueOutlinePoints)
        .Action("appliqueHoleTablet:", &C::appliqueHoleTablet)
        .Action("appliqueHolePoints:", &C::appliqueHolePoints)
        .Action("selectPiece:", &C::selectPiece)
        .Action("createQuickApplique:", &C::createQuickApplique)
        .Action("insertPoints:", &C::insertPoints)
        .Action("deletePoints:", &C::deletePoints)
        .Action("deletePiece:", &C::deletePiece)
        .Action("selectFabric:", &C::selectFabric);
}

AppliquePanelController::AppliquePanelController() : ViewController(kAppliquePanelLayout) {}

void AppliquePanelController::LoadView()
{
    // The layout is registered once per process however many of these controllers exist, and
    // before the base class loads the view by that layout's name.
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(kAppliquePanelLayout, BuildAppliquePanel); });
    ViewController::LoadView();
}

std::string AppliquePanelController::panelTitle() const
{
    return Localization::ProgramLocalizedString(kAppliquePanelTitleKey);
}

std::shared_ptr<QorPlatform::Graphics::Image> AppliquePanelController::panelIcon() { return AppKit::ImageNamed(kAppliquePanelIcon); }

// Null when the document is gone, has no common document, or currently shows a view of another
// class. The result is looked up on each call, so a change of view needs no notice here.
std::shared_ptr<CEmbroideryView> AppliquePanelController::getEmbroideryView() const
{
    auto doc = document();
    if (!doc || !doc->getCommonDocument())
        return nullptr;
    return std::dynamic_pointer_cast<CEmbroideryView>(doc->getCommonDocument()->GetCurrentView());
}

void AppliquePanelController::updateUI()
{
    // Everything starts false, so losing the document or view switches all six flags off. A view
    // without a design list still reports its tool modes.
    bool canAdd = false, has = false, selected = false, selecting = false, inserting = false, deleting = false;
    if (auto view = getEmbroideryView()) {
        if (auto list = view->GetDesignList()) {
            canAdd = list->CanAddApplique();
            has = list->HasApplique(false, true);
            selected = view->IsAppliqueSelected();
        }
        selecting = view->IsAppliqueToolActive(CEmbroideryView::eAppliqueEditPiece);
        inserting = view->IsAppliqueToolActive(CEmbroideryView::eAppliqueEditPieceInsert);
        deleting = view->IsAppliqueToolActive(CEmbroideryView::eAppliqueEditPieceDelete);
    }
    // Written through SetObserved rather than assigned, since a plain assignment would leave bound
    // buttons in their old state.
    Foundation::SetObserved(*this, "canAddApplique", m_canAddApplique, canAdd);
    Foundation::SetObserved(*this, "hasApplique", m_hasApplique, has);
    Foundation::SetObserved(*this, "appliqueSelected", m_appliqueSelected, selected);
    Foundation::SetObserved(*this, "selectionModeActive", m_selectionModeActive, selecting);
    Foundation::SetObserved(*this, "insertPointsModeActive", m_insertPointsModeActive, inserting);
    Foundation::SetObserved(*this, "deletePointsModeActive", m_deletePointsModeActive, deleting);
}

void AppliquePanelController::Step(bool next)
{
    auto view = getEmbroideryView();
    if (!view)
        return;
    // When the view reports that no step was made, the window is not refreshed.
    if (!(next ? view->AppliqueSelectNext() : view->AppliqueSelectPrevious()))
        return;
    if (auto wc = document()->mainWindowController()) {
        wc->updateView();
        wc->updateDesignPanel();
    }
}

// The number is cast without a check, so the values 0 to 4 passed by the header's actions must
// keep to the order of AppliqueTool. That is not the order of the buttons: the first button, point
// by point, passes 1, and the freehand one below it passes 0.
void AppliquePanelController::SetTool(int tool)
{
    if (auto view = getEmbroideryView())
        view->SetAppliqueTool(CEmbroideryView::AppliqueTool(tool));
}

void AppliquePanelController::createQuickApplique(const Sender&)
{
    if (auto view = getEmbroideryView())
        view->CreateQuickAppliquePieces();
}

// Goes through the common document instead of the design view. The header's numbers, such as 10
// for insertPoints and 19 for selectFabric, have to match ContextMenuCommand. The window is
// redrawn only if the command was handled.
void AppliquePanelController::Command(int command)
{
    auto doc = document();
    if (!doc || !doc->getCommonDocument())
        return;
    if (!doc->getCommonDocument()->HandleMenuCommand(EmbroideryEditing::ContextMenuCommand(command)))
        return;
    if (auto wc = doc->mainWindowController())
        wc->updateView();
}

} // namespace QorSoftware::Studio
