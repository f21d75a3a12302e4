#pragma once
// What one press-drag-release of the point editing tool does: insert a point, or move
// the hit point with a live preview of the edited object's stitches.
#include "Apps/Create/Tools/SinglePointEditTool.h"
#include "VodApp/VodList.h"

#include <memory>
#include <string>

namespace QorSoftware::Create {

// The path without its last index and the dot before it; one ending in a letter stays.
std::string LastIndexRemoved(const std::string& path);

// On a satin area a drag draws a new angle line instead; anywhere else the press inserts
// a point at the release.
class SinglePointEdit_InsertPoint : public SinglePointEditMousePhase {
public:
    // The angle line's width in screen pixels.
    static constexpr double deviceLineWidth = 1.0;
    void mouseDownWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void mouseDraggedWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void mouseUpWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void bumpCursorWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void drawRectWithTool(SinglePointEditTool& tool, int layer, const ToolRect& dirty) override;
    void invalidateLineWithTool(SinglePointEditTool& tool);
    void tryInsertingPointWithTool(SinglePointEditTool& tool, ToolPoint point, const ToolEvent& event);
    bool isSatinArea() const { return m_isSatinArea; }

private:
    bool tryAddingAngleLineWithTool(SinglePointEditTool& tool);

    ToolPoint m_down, m_drag;
    bool m_isSatinArea = false;
};

// The preview: a colour change in the edited object's thread, then its clone.
struct TmpDrawShapeList {
    VodApp::CVodList list;
    std::shared_ptr<ShapeListObjects::MyObject> clone;
};

class SinglePointEdit_EditPoint : public SinglePointEditMousePhase, public QorPlatform::Foundation::Object {
    QOR_OBJECT(SinglePointEdit_EditPoint, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SinglePointEdit_EditPoint>& c);
    void mouseDownWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void mouseDraggedWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void mouseUpWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void bumpCursorWithTool(SinglePointEditTool& tool, const ToolEvent& event) override;
    void drawRectWithTool(SinglePointEditTool& tool, int layer, const ToolRect& dirty) override;
    // True when the dragged end point is, or would be, snapped onto its neighbour's end.
    bool tryDivivirionWithEvent(SinglePointEditTool& tool, const ToolEvent& event, bool justAudition);
    void doDelayedRedraw();
    void scheduleDoDelayedRedraw();
    void cancelDoDelayedRedraw();
    VodApp::HitTester& hitTestRef() { return m_hitTest; }
    const TmpDrawShapeList& preview() const { return m_tmpDrawShapeList; }
    void setTool(const std::shared_ptr<SinglePointEditTool>& tool) { m_tool = tool; }
    std::shared_ptr<SinglePointEditTool> tool() const { return m_tool.lock(); }

private:
    VodApp::HitTester m_hitTest;
    TmpDrawShapeList m_tmpDrawShapeList;
    std::weak_ptr<SinglePointEditTool> m_tool;
};

} // namespace QorSoftware::Create
