#pragma once
// Moves and turns the document's background picture: a drag anywhere moves it, a drag
// that starts on the round tilt handle turns it about its centre.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

namespace QorSoftware::EmbroideryEditing {

class BackgroundMoveTool : public Tool, public IContextMenuSupport {
public:
    // Half the side of the tilt handle's hit square, in screen pixels.
    static constexpr float kHandleHitPixels = 8.0f;

    explicit BackgroundMoveTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    // No undo step: the picture is not part of the designs' history.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    bool IsPointInsideRotateHandle(CommonTypes::PointI point);
    // The rotation in degrees [0, 359] that a pointer at the point gives a picture
    // centred on centre.
    static float RotationTowards(CommonTypes::PointI centre, CommonTypes::PointI point);
    bool IsDragging() const { return dragging; }
    bool IsRotating() const { return rotating; }

private:
    bool dragging = false;
    bool rotating = false;
    bool moved = false;
    CommonTypes::PointI lastPoint{0, 0};
};

} // namespace QorSoftware::EmbroideryEditing
