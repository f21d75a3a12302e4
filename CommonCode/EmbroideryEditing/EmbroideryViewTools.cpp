// The design view's side that knows its tools: which tool each identifier makes, the
// drag tools the trackers start and the undo names of finished drags.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "EmbroideryEditing/InterfaceTools/BackgroundMoveTool.h"
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// StartMove passes the move identifier itself, while rotate and scale callers supply their own.
constexpr int kSelectTool = 0;
constexpr int kMoveTool = 1;
constexpr int kRotateTool = 4;
constexpr int kRotatePointTool = 5;
constexpr int kBackgroundMoveTool = 14;

} // namespace

// The move and rotate-point identifiers have no case here, so asking for 1 or 5 goes to
// MakeAreaTool like any other unlisted number; StartMove and StartRotate construct those two tools
// directly.
std::shared_ptr<Tool> CEmbroideryView::GetToolByToolId(int id)
{
    switch (id) {
    case kSelectTool:
        return std::make_shared<SelectionTool>(this);
    case kRotateTool:
        return std::make_shared<RotateTool>(this);
    case kBackgroundMoveTool:
        return std::make_shared<BackgroundMoveTool>(this);
    default:
        return MakeAreaTool(this, id);
    }
}

// A null element fails the cast just as an immovable one does, so both give false and leave the
// view's tools untouched.
bool CEmbroideryView::StartMove(const std::shared_ptr<IBaseElement>& element)
{
    auto movable = std::dynamic_pointer_cast<IMovableDesignElement>(element);
    if (!movable)
        return false;
    // MoveTool receives its element in the constructor, so unlike the rotate and scale tools it
    // already has one when it is added.
    AddCurrentTool(kMoveTool, std::make_shared<MoveTool>(this, std::move(movable)));
    return true;
}

bool CEmbroideryView::StartRotate(int id, const std::shared_ptr<IBaseElement>& element)
{
    auto rotatable = std::dynamic_pointer_cast<IRotatableDesignElement>(element);
    if (!rotatable)
        return false;
    // Only identifier 5 selects the point variant. Any other number makes a RotateTool, still
    // registered under the number the caller gave.
    if (id == kRotatePointTool) {
        auto tool = std::make_shared<RotatePointTool>(this);
        AddCurrentTool(id, tool);
        tool->SetSelectedDesign(std::move(rotatable));
    } else {
        auto tool = std::make_shared<RotateTool>(this);
        AddCurrentTool(id, tool);
        tool->SetSelectedDesign(std::move(rotatable));
    }
    return true;
}

// This goes through SetCurrentTool, where move and rotate go through AddCurrentTool. The cast
// merely tests the capability, and the tool is then handed the original element.
bool CEmbroideryView::StartScale(int id, ExtendedEnum handle, const std::shared_ptr<IBaseElement>& element)
{
    if (!dynamic_cast<IResizableDesignElement*>(element.get()))
        return false;
    auto tool = std::make_shared<ScaleTool>(this);
    SetCurrentTool(id, tool);
    tool->SetSelectedDesign(element);
    tool->SetScaleTool(handle);
    return true;
}

// Does nothing unless the tool is a ScaleTool and the view has a design list, so it can be called
// with whatever tool has just ended.
void CEmbroideryView::FixScaledMonogram(const std::shared_ptr<Tool>& tool)
{
    auto* scale = dynamic_cast<ScaleTool*>(tool.get());
    auto list = GetDesignList();
    if (scale && list)
        list->FixMonogramDesignsAsStitches(scale->GetSelectedDesign());
}

// A null tool gives false, because dynamic_cast of a null pointer is null.
bool CEmbroideryView::IsFinishedApplique(const std::shared_ptr<Tool>& tool) const
{
    const auto* applique = dynamic_cast<const CAppliqueBaseTool*>(tool.get());
    return applique && applique->GetMode() == CAppliqueBaseTool::eFinished;
}

// Asks TopTool, whereas SelectionToolElement below asks GetCurrentTool. Null when that tool holds
// no applique pieces.
std::shared_ptr<IAppliquePieceHolder> CEmbroideryView::GetAppliquePieceHolder()
{
    return std::dynamic_pointer_cast<IAppliquePieceHolder>(TopTool());
}

std::shared_ptr<IBaseElement> CEmbroideryView::SelectionToolElement()
{
    auto* selection = dynamic_cast<SelectionTool*>(GetCurrentTool().get());
    return selection ? selection->GetSelectionElement() : nullptr;
}

// The casts also match derived classes and the first match decides the name. A null tool, or a
// kind not tested here, gives an empty optional.
optional<std::wstring> CEmbroideryView::GetUndoStringForTool(const std::shared_ptr<Tool>& tool)
{
    if (dynamic_cast<MoveTool*>(tool.get()))
        return std::wstring(L"Move Design");
    if (dynamic_cast<ScaleTool*>(tool.get()))
        return std::wstring(L"Scale Design");
    if (dynamic_cast<RotateTool*>(tool.get()))
        return std::wstring(L"Rotate Design");
    return {};
}

} // namespace QorSoftware::EmbroideryEditing
