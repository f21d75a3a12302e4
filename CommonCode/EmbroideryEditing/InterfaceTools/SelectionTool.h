#pragma once
// The default tool of the design view. Presses are the view's; the tool keeps the
// element that carries several selected designs as one, shows the handle cursors,
// nudges the selection with the arrow keys, deletes it and draws the trackers.
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"
#include "Fundamentals/Optional.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CSelectionElement;

class SelectionTool : public Tool {
public:
    explicit SelectionTool(CEmbroideryViewBase* view);
    ~SelectionTool() override;

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    void OnKillActive() override;
    // Builds the multi-selection element when two or more designs are selected.
    bool OnSetActive(Tool* previous) override;
    // Arrow keys nudge the selection by one unit; the release stores the undo step.
    bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags) override;
    bool OnKeyUp(KeyFlag key, unsigned count, ModifiersFlag flags) override;
    bool OnDeletePressed() override;
    // Claims the handles of the multi-selection element when it has members.
    bool GetSelectedTracker(CommonTypes::PointI point, std::shared_ptr<IBaseElement>& element,
                            ExtendedEnum& tracker, float zoom) override;

    // The multi-selection element when it holds two or more designs, else empty.
    std::shared_ptr<IBaseElement> GetSelectionElement() const;
    bool IsMoveUndoPending() const { return moveUndoPending; }

protected:
    CEmbroideryView* DesignView() const;

private:
    bool HasSelectionMembers() const;

    bool moveUndoPending = false;
    std::shared_ptr<CSelectionElement> selectionElement;
};

// The cursor a tracker code shows over a selected element; nothing for the codes
// without one (no handle, the lettering button, the last scale code).
optional<CEmbroideryViewBase::cursorType> CursorForTracker(ExtendedEnum tracker);

} // namespace QorSoftware::EmbroideryEditing
