// The design view's side of the appliqué panel: which tool each button starts, which is
// active, stepping through the pieces of the project, and quick appliqué.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueOutlineTools.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "Qh4/Emb/AppliqueData.h"

namespace QorSoftware::EmbroideryEditing {

void CEmbroideryView::SetAppliqueTool(AppliqueTool kind)
{
    // Outline and edit kinds build a tool here and replace the top of the stack at the end. Hole
    // kinds push theirs and return early, so the tool holding the piece stays underneath. Any
    // other kind, insert and delete included, changes nothing.
    std::shared_ptr<Tool> tool;
    switch (kind) {
    case eAppliqueOutlineTablet:
        tool = std::make_shared<CAppliqueOutlineTabletTool>(this);
        break;
    case eAppliqueOutlinePoints:
        tool = std::make_shared<CAppliqueOutlinePointTool>(this);
        break;
    case eAppliqueEditPiece:
        // Minus one for both indices means no element and no piece, matching the negative test
        // used for holes below.
        tool = std::make_shared<CAppliqueEditPieceTool>(this, -1, -1);
        break;
    case eAppliqueHoleTablet:
    case eAppliqueHolePoints: {
        // Holes are cut into the piece the current tool holds, which comes back after.
        const auto* holder = dynamic_cast<const CAppliqueSelectionTool*>(TopTool().get());
        if (!holder || holder->GetElementIndex() < 0 || holder->GetSelectedPieceIndex() < 0)
            return;
        // Both indices are copied out before the push, because pushing deactivates the tool they
        // are read from.
        const int element = holder->GetElementIndex(), piece = holder->GetSelectedPieceIndex();
        if (kind == eAppliqueHoleTablet)
            AddCurrentTool(kAppliqueToolId, std::make_shared<CAppliqueHoleTabletTool>(this, element, piece));
        else
            AddCurrentTool(kAppliqueToolId, std::make_shared<CAppliqueHolePointTool>(this, element, piece));
        return;
    }
    default:
        return;
    }
    SetCurrentTool(kAppliqueToolId, std::move(tool));
}

bool CEmbroideryView::IsAppliqueToolActive(AppliqueTool kind)
{
    // The answer comes from the class of the top tool. With no tool on the stack each cast gives
    // null and the result is false; asking does not start a default tool, as GetCurrentTool would.
    const auto tool = TopTool();
    Tool* t = tool.get();
    const auto* edit = dynamic_cast<const CAppliqueEditPieceTool*>(t);
    switch (kind) {
    case eAppliqueOutlineTablet:
        return dynamic_cast<const CAppliqueOutlineTabletTool*>(t) != nullptr;
    case eAppliqueOutlinePoints:
        return dynamic_cast<const CAppliqueOutlinePointTool*>(t) != nullptr;
    case eAppliqueHoleTablet:
        return dynamic_cast<const CAppliqueHoleTabletTool*>(t) != nullptr;
    case eAppliqueHolePoints:
        return dynamic_cast<const CAppliqueHolePointTool*>(t) != nullptr;
    case eAppliqueEditPiece:
        return edit != nullptr;
    // Insert and delete are modes of the edit tool, so eAppliqueEditPiece also reports true while
    // either of them does.
    case eAppliqueEditPieceInsert:
        return edit && edit->GetMode() == CAppliqueBaseTool::eInsertPoints;
    case eAppliqueEditPieceDelete:
        return edit && edit->GetMode() == CAppliqueBaseTool::eDeletePoints;
    default:
        return false;
    }
}

bool CEmbroideryView::AppliqueSelectNextPrev(bool next)
{
    auto list = GetDesignList();
    if (!list)
        return false;
    const auto current = TopTool();
    auto* edit = dynamic_cast<CAppliqueEditPieceTool*>(current.get());
    const auto* holder = dynamic_cast<const CAppliqueSelectionTool*>(current.get());
    // The search starts from the piece the top tool holds, or from -1, -1 when that tool holds
    // none. The same two variables then carry the piece to select.
    int element = holder ? holder->GetElementIndex() : -1;
    int piece = holder ? holder->GetSelectedPieceIndex() : -1;
    if (!list->FindNextPrevApplique(next, element, piece))
        return false;
    // An edit tool already on top is kept and pointed at the new piece. Any other top tool is
    // replaced, while the tools below it stay.
    if (edit)
        edit->SetSelected(element, piece);
    else
        SetCurrentTool(kAppliqueToolId, std::make_shared<CAppliqueEditPieceTool>(this, element, piece));
    return true;
}

bool CEmbroideryView::IsAppliqueSelected()
{
    const auto* edit = dynamic_cast<const CAppliqueEditPieceTool*>(TopTool().get());
    // The qualified name calls the GetDesign of CAppliqueSelectionTool itself, without virtual
    // dispatch.
    return edit && edit->CAppliqueSelectionTool::GetDesign() != nullptr;
}

void CEmbroideryView::CreateQuickAppliquePieces()
{
    auto list = GetDesignList();
    if (!list)
        return;
    std::vector<std::pair<uint64_t, uint64_t>> found;
    std::vector<CommonTypes::PointI> points;
    std::vector<int> kinds, counts;
    list->FindAppliquePieces(found, points, kinds, counts);
    // This copy serves the dialog only. unsigned long has 32 bits on Windows, so the callback goes
    // back to the 64-bit values in found.
    std::vector<std::pair<unsigned long, unsigned long>> pieces(found.begin(), found.end());
    // Weak pointers keep a waiting dialog from holding the document or its list alive. The other
    // data is captured by value, since these locals may be gone when the answer comes.
    const std::weak_ptr<CEmbroideryDocument> document = GetDocument();
    const std::weak_ptr<CDesignElementList> shown = list;
    UI_CreateQuickApplique(pieces, points, kinds, counts,
                           [document, shown, found, points, kinds, counts](
                               optional<std::shared_ptr<Qh4::AppliqueData>> answer) {
                               // Locking keeps the document alive until the callback ends.
                               auto target = document.lock();
                               // Nothing when the user cancelled or undo replaced the list meanwhile.
                               if (!target || !answer || !*answer || shown.lock() != target->GetDesignList())
                                   return;
                               // The indices still fit, because the check above made sure that the
                               // document holds the same list they were collected from.
                               std::vector<std::pair<size_t, size_t>> at(found.begin(), found.end());
                               target->CreateQuickApplique(at, **answer, points, kinds, counts, {});
                           });
}

} // namespace QorSoftware::EmbroideryEditing
