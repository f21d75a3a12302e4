#pragma once
// Drags a line in the design view and shows its length; the document does not change.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

namespace QorSoftware::EmbroideryEditing {

class CMeasureLengthTool : public Tool, public IContextMenuSupport {
public:
    explicit CMeasureLengthTool(CEmbroideryViewBase* view);

    // The last line stays drawn until the next press.
    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    // One item left to the document, which ends the tool.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    CommonTypes::PointI StartPoint() const { return startPoint; }
    CommonTypes::PointI EndPoint() const { return endPoint; }

private:
    bool dragging = false;
    CommonTypes::PointI startPoint;
    CommonTypes::PointI endPoint;
};

// The distance in design units, rounded half away from zero (saturated for points at
// the ends of the coordinate range).
int32_t MeasuredLength(CommonTypes::PointI from, CommonTypes::PointI to);

} // namespace QorSoftware::EmbroideryEditing
