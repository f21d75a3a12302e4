#pragma once
// The editing views as the document sees them: the normal view and the stitch-edit
// view, which takes over undo, inserting and saving while one design is edited stitch by
// stitch. The windows implement them.
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::EmbroideryEditing {

class IBaseElement;
class IAppliquePieceHolder;

class CEmbroideryViewBase {
public:
    virtual ~CEmbroideryViewBase() = default;
    // Back to the previous tool, or the selection tool.
    virtual void ResetToolToPreviousOrSelection(bool) {}
    // Trackers and panels follow the new selection.
    virtual void OnSelectionChanged() {}
};

class CEmbroideryView : public CEmbroideryViewBase {
public:
    // Empty, one element, or a selection group holding several.
    virtual std::shared_ptr<IBaseElement> GetCurrentSelection() = 0;
    // The background picture was replaced or removed.
    virtual void OnNewBackgroundLoaded() {}
    // The background picture was moved, turned or faded.
    virtual void OnBackgroundChanged() {}
    // The current tool, when it holds an appliqué piece; empty otherwise.
    virtual std::shared_ptr<IAppliquePieceHolder> GetAppliquePieceHolder() { return nullptr; }
};

class CEmbroideryStitchEditView : public CEmbroideryViewBase {
public:
    // Writes the edited sub-design back into the document's list.
    virtual bool ReplaceEditedDesign() = 0;
    virtual int AddUndo(const std::wstring& text) = 0;
    virtual void UndoAction() = 0;
    virtual void RedoAction() = 0;
    virtual bool IsUndoValid() = 0;
    virtual bool IsRedoValid() = 0;
    virtual std::wstring UndoString() = 0;
    virtual std::wstring RedoString() = 0;
    virtual int CurrentUndoLvl() = 0;
    virtual bool InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs) = 0;
    virtual bool GetResizeRescale() = 0;
    virtual void ToggleResizeRescaleForSelection() = 0;
    // Copies of the selected stitches; false when none were made.
    virtual bool DuplicateSelectedStitches() { return false; }
};

} // namespace QorSoftware::EmbroideryEditing
