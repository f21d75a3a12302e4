#pragma once
// Selection by a polygon of clicked points, which may hold curves. The point handling
// lives in a base of its own so that the point variants of the embellishment, appliqué
// and ribbon tools collect their shapes the same way.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Points with their types (1 corner, 0 curve). Once three points are placed the
// polygon is closed: the first point is a corner and a copy of it ends the points.
class PolygonSelectToolBase {
public:
    virtual ~PolygonSelectToolBase() = default;

    // True when the caller may end its gesture.
    virtual bool DeleteLastPoint();
    // The index of the new point.
    virtual int AddPoint(CommonTypes::PointI point, bool corner);
    // Moves the point being edited; moving the first point moves its closing copy.
    virtual void EditPoint(CommonTypes::PointI point, bool corner);

    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point);
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point, float zoom);
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point);
    bool OnSetCursor(CEmbroideryViewBase* view, ModifiersFlag flags, CommonTypes::PointI point);
    void Draw(IDrawContext& context, CEmbroideryViewBase* view, float zoom);
    // The first point within the hover radius of the point, or -1.
    int FindOnePoint(CommonTypes::PointI point, float zoom) const;

    const std::vector<CommonTypes::PointI>& Points() const { return points; }
    const std::vector<int>& PointTypes() const { return pointTypes; }
    int EditIndex() const { return editIndex; }
    bool IsDragging() const { return dragging; }

protected:
    // Forgets the points and any edit under way.
    void ClearPoints();
    bool IsClosed() const { return ClosesPolygon() && points.size() >= kClosedPointCount; }
    // False for the line tools, whose points stay an open line.
    virtual bool ClosesPolygon() const { return true; }
    // Removes the closing copy of the first point when there is one.
    void Open();

    // Three placed points and their closing copy.
    static constexpr size_t kClosedPointCount = 4;

    bool dragging = false;
    int editIndex = -1;
    std::vector<CommonTypes::PointI> points;
    std::vector<int> pointTypes;
};

class PolygonSelectTool : public Tool, public PolygonSelectToolBase, public IContextMenuSupport {
public:
    explicit PolygonSelectTool(CEmbroideryViewBase* view);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonDblClick(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags) override;
    bool OnDeletePressed() override;
    bool DeleteLastPoint() override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    // Hands the polygon to the view and starts afresh; false without a view, keeping
    // the points.
    bool FinishSelection();
};

// The polygon of a corner-flag shape as the area tools hand it on. A shape whose curves
// would be sampled into an unreasonable number of pixels (points far apart or very many)
// is taken by its points alone, so that no input can ask for unbounded memory.
std::vector<CommonTypes::PointI> AreaPolygonOfShape(const std::vector<CommonTypes::PointI>& points,
                                                    const std::vector<int>& pointTypes);

} // namespace QorSoftware::EmbroideryEditing
