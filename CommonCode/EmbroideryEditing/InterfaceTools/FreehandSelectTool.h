#pragma once
// Selection by a freehand lasso. The stroke collecting lives in a base of its own,
// which the freehand (tablet) variants of the embellishment and appliqué tools share.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The points of one stroke, each a curve point (type 0) until thinned.
class FreehandSelectToolBase {
public:
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point);
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point);
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point);
    bool OnSetCursor(CEmbroideryViewBase* view, ModifiersFlag flags, CommonTypes::PointI point);
    void Draw(IDrawContext& context, CEmbroideryViewBase* view, float zoom);
    // Replaces the stroke by the control points of a curve fitted to it.
    void ReduceControlPoints();

    const std::vector<CommonTypes::PointI>& Points() const { return points; }
    const std::vector<int>& PointTypes() const { return pointTypes; }
    bool IsDrawing() const { return drawing; }

protected:
    ~FreehandSelectToolBase() = default;
    void Append(CommonTypes::PointI point);

    bool drawing = false;
    std::vector<CommonTypes::PointI> points;
    std::vector<int> pointTypes;
};

class FreehandSelectTool : public Tool, public FreehandSelectToolBase, public IContextMenuSupport {
public:
    explicit FreehandSelectTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Each release hands one lasso to the view; the tool stays for the next.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;
};

} // namespace QorSoftware::EmbroideryEditing
