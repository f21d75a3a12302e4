/*
 * Carries out context-menu commands on the document's current view and design list. Some commands
 * go straight to a document method, some change the list here, add an undo step and tell the view,
 * and the point commands only switch the mode of the current tool. Choosing a fabric ends later,
 * in a callback that first makes sure the document and its list are still the ones the dialog was
 * opened for. A false result means that something the command needed was absent or that the method
 * it called refused.
 */
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "Qh4/Emb/AppliqueData.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// The point modes of the two tools that have them: the embellishment selection tool's
// and the appliqué piece tool's value for insert, delete and finish.
struct PointModes {
    int32_t insert, erase, finish;
};
constexpr PointModes kEmbellishmentModes{EmbellishmentSelectionTool::eInsertPoints,
                                         EmbellishmentSelectionTool::eDeletePoints, EmbellishmentSelectionTool::eSelect};
constexpr PointModes kAppliqueModes{CAppliqueBaseTool::eInsertPoints, CAppliqueBaseTool::eDeletePoints,
                                    CAppliqueBaseTool::eEditPiece};

// Both finish commands take the default branch, so ending an insertion and ending a deletion lead
// to the same resting mode. Any other command would land there too, so pass only the four point
// commands.
int32_t ModeFor(ContextMenuCommand command, const PointModes& modes)
{
    switch (command) {
    case ContextMenuCommand::InsertPoints:
        return modes.insert;
    case ContextMenuCommand::DeletePoints:
        return modes.erase;
    default:
        return modes.finish;
    }
}

bool SetPointMode(CEmbroideryViewBase* view, ContextMenuCommand command)
{
    if (!view)
        return false;
    // The two tool types number their modes separately, so the cast decides which table applies.
    // With another kind of tool current, nothing changes and the command counts as not handled.
    const auto tool = view->GetCurrentTool();
    if (auto* embellishment = dynamic_cast<EmbellishmentSelectionTool*>(tool.get()))
        embellishment->SetMode(ModeFor(command, kEmbellishmentModes));
    else if (auto* applique = dynamic_cast<CAppliqueEditPieceTool*>(tool.get()))
        applique->SetMode(ModeFor(command, kAppliqueModes));
    else
        return false;
    // The tool object stays the same and only its mode differs, so the view must be told
    // explicitly.
    view->OnCurrentToolChanged();
    return true;
}

} // namespace

bool CEmbroideryDocument::HandleMenuCommand(ContextMenuCommand command)
{
    // Either may be empty. A case that changes the list needs only the list and treats the view as
    // optional.
    const auto view = GetCurrentView();
    const auto list = GetDesignList();
    switch (command) {
    case ContextMenuCommand::CombineSelected:
        return DesignCombineSelected();
    case ContextMenuCommand::FixAsStitches:
        return DesignFixAsStitches();
    case ContextMenuCommand::GroupDesigns:
        return DesignGroupSelected();
    case ContextMenuCommand::UngroupDesigns:
        return DesignUngroupSelected();
    case ContextMenuCommand::RevealGroups:
        return DesignEditIndividually();
    case ContextMenuCommand::InsertPoints:
    case ContextMenuCommand::DeletePoints:
    case ContextMenuCommand::FinishInsertingPoints:
    case ContextMenuCommand::FinishDeletingPoints:
        return SetPointMode(view.get(), command);
    case ContextMenuCommand::FinishSelecting:
        if (!view)
            return false;
        view->ResetToolToPreviousOrSelection(false);
        return true;
    case ContextMenuCommand::BreakUpLine:
        if (!list)
            return false;
        list->BreakUpSelectedBeadsLines();
        if (view)
            view->OnSelectionChanged();
        AddUndo(L"Break up selected decorations", false);
        return true;
    case ContextMenuCommand::DeleteSelection:
        if (!list)
            return false;
        list->DeleteSelectedBeadsLines();
        list->DeleteSelectedRibbonLines();
        list->DeleteSelectedYarnLines();
        list->DeleteSelectedPearlLines();
        AddUndo(L"Delete selected embellishments", false);
        if (view) {
            // Tested after all four deletions, because it looks at what they left. Once no
            // embellishment of any kind remains, the current tool ends; if only the beads went and
            // a ribbon is left, it stays.
            if (!list->HasBeads() && !list->HasRibbons() && !list->HasYarns() && !list->HasPearls())
                view->ResetToolToPreviousOrSelection(false);
            view->OnSelectionChanged();
        }
        return true;
    case ContextMenuCommand::DeletePiece:
        return DeleteSelectedAppliquePiece();
    case ContextMenuCommand::SelectFabric: {
        // A cast of a null pointer gives null, so a missing view, another kind of view and another
        // kind of tool all end in the one test below.
        auto* design = dynamic_cast<CEmbroideryView*>(view.get());
        const auto tool = design ? design->GetCurrentTool() : nullptr;
        auto* piece = dynamic_cast<CAppliqueEditPieceTool*>(tool.get());
        if (!piece || !piece->WorkingCopy() || piece->GetPieceIndex() < 0)
            return false;
        auto element = piece->GetDesign();
        if (!element)
            return false;
        const int index = piece->GetPieceIndex();
        // The answer may come after the document has gone, or after undo replaced the list.
        const std::weak_ptr<CEmbroideryDocument> document = design->GetDocument();
        const std::weak_ptr<CDesignElementList> shown = list;
        // True means only that the dialog was asked for, not that the piece changed. The element
        // is captured by shared pointer and lives until the answer, while document and list are
        // held weakly so that an open dialog does not prolong their lives.
        design->UI_EditApplique(piece->WorkingCopy(), element, index,
                                [document, shown, element, index](optional<std::shared_ptr<Qh4::AppliqueData>> answer) {
                                    auto target = document.lock();
                                    // An empty optional is a cancel; a null pointer inside a
                                    // filled one is ignored too.
                                    if (target && answer && *answer && shown.lock() == target->GetDesignList())
                                        target->ModifyApplique(*answer, element, index);
                                });
        return true;
    }
    default:
        return false;
    }
}

void AdjustMenuItemEnableState(CContextMenuBuilder::_Item& item, const std::shared_ptr<CEmbroideryDocument>& document)
{
    // Other items, and all items when there is no document, keep the state they came with.
    if (item.command && *item.command == ContextMenuCommand::CombineSelected && document)
        item.enabled = document->CanCombineSelected();
}

} // namespace QorSoftware::EmbroideryEditing
