/*
 * Holds the state of one drag, two corner points and a flag, which the mouse handlers write and
 * drawing reads.
 */
#pragma once
// Selection by a rubber-band rectangle; under the zoom-box identifier the same tool
// zooms the view to the rectangle instead.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

namespace QorSoftware::EmbroideryEditing {

class BoxSelectTool : public Tool, public IContextMenuSupport {
public:
    explicit BoxSelectTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    bool IsDragging() const { return dragging; }

private:
    bool IsZoomBox() const;

    // Set by the press and cleared by the release; while it is false, moves are ignored and no box
    // is drawn.
    bool dragging = false;
    // The two corners count only while dragging is true, and either may lie left of or above the
    // other.
    CommonTypes::PointI anchor;
    CommonTypes::PointI current;
};

} // namespace QorSoftware::EmbroideryEditing
