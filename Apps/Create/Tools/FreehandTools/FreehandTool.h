#pragma once
// One drag draws a stroke; on release it is fitted to curve points and handed to the
// document as an area, a satin area, a hole or a guide line. The stroke's first and last
// positions snap onto the neighbouring objects' connection points.
#include "Apps/Create/Tools/BaseTool.h"
#include "Apps/Create/Tools/ButtonDefs.h"
#include "Apps/Create/Tools/ToolAnchors.h"
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Create {

class DezudizovDocument;

class FreehandTool : public BaseToolWithCP {
    QOR_OBJECT(FreehandTool, BaseToolWithCP)
public:
    static constexpr int kToolLayer = 40;
    // View pixels the repaint of a new segment reaches past it.
    static constexpr double kSegmentRepaintGrow = 10;
    // Positions are held within this many units of the origin (far beyond any hoop).
    static constexpr double kStrokeCoordinateLimit = 1 << 20;
    // The fitting walks every unit step of the stroke; longer strokes make nothing.
    static constexpr int64_t kMaxStrokeSteps = int64_t(1) << 22;

    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelMouseDown | kSelMouseDragged | kSelMouseUp | kSelMouseMoved |
               kSelDrawRectForLayer | kSelToolName;
    }
    void assignTool() override { clearPoints(); }
    void resignTool() override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override { bumpCursorWithEvent(event); }
    void drawRect(const ToolRect& dirty, int layer) override;
    std::string expectedCursors() const override { return "defaultCursor"; }

    virtual bool wantsLast() const { return false; }
    virtual bool wantsNext() const { return false; }
    virtual bool checkCanMakeLine() { return true; }
    virtual void usePoints(const CommonTypes::PointI* /*points*/, const int32_t* /*corners*/, int32_t /*count*/) {}

    // Kind 0 applies to the stroke's first position, kind 1 to any later one.
    bool anchorTest(ToolPoint point, std::shared_ptr<ToolAnchor>* result);
    ToolPoint adjustPointForAnchors(ToolPoint point);
    void addEventPointToArray(const ToolEvent& event);
    void bumpCursorWithEvent(const ToolEvent& event);
    void clearPoints();
    const std::vector<ToolPoint>& pointArray() const { return m_pointArray; }
    // Whole units (halves away from zero), runs of equal points reduced to one.
    static std::vector<CommonTypes::PointI> collectPoints(const std::vector<ToolPoint>& stroke);
    // The unit steps a line through the points takes.
    static int64_t strokeSteps(const std::vector<CommonTypes::PointI>& points);

    // The marker pictures, read by name once per process.
    struct MarkerPictures {
        std::shared_ptr<QorPlatform::Graphics::Image> last, lastAtEnd, next;
    };
    static const MarkerPictures& markerPictures();
    // In the current context: the "next" marker on the start of the object after the
    // insertion point, then the "last" marker on the end of the one before it (its own
    // picture when that is the list's last object), each of its screen size at any zoom.
    static void drawLastNextMarkersWithDocument(DezudizovDocument& doc, bool wantsLast, bool wantsNext);

protected:
    std::shared_ptr<DezudizovDocument> document() const;
    // The canvas's repaint requests, in view coordinates; tests watch them here.
    virtual void setViewNeedsDisplay();
    virtual void setViewNeedsDisplayInRect(const ToolRect& rect);

private:
    std::vector<ToolPoint> m_pointArray;
    bool m_canMakeLine = false;
};

// Shared with the point-by-point tools.
// Closed while the area fill or the appliqué is on, and without a document.
bool AreaToolDrawsClosed(const DezudizovDocument* doc);
// The "Add Area" step, its outline closed or left open.
void AddAreaFromTool(DezudizovDocument& doc, const CommonTypes::PointI* points, const int32_t* corners, int32_t count,
                     bool closed);
void AddSatinAreaFromTool(DezudizovDocument& doc, const CommonTypes::PointI* points, const int32_t* corners,
                          int32_t count);
// Kinds of objectFor: 0 emboss line, 1 multi-wave line, 2 hole.
bool ToolHasTargetFor(DezudizovDocument* doc, int32_t kind);
// The document's answer; false without a document.
bool AddLineFromTool(DezudizovDocument* doc, int32_t kind, const CommonTypes::PointI* points, const int32_t* corners,
                     int32_t count);
// The point within the anchor's radius of view pixels; never without a usable zoom.
bool AnchorReaches(const ToolAnchor& anchor, ToolPoint point, float scale);

class FreehandAddEmbossLineTool : public FreehandTool {
    QOR_OBJECT(FreehandAddEmbossLineTool, FreehandTool)
public:
    std::string toolName() const override { return "Freehand Emboss Line"; }
    bool checkCanMakeLine() override;
    void usePoints(const CommonTypes::PointI* points, const int32_t* corners, int32_t count) override;
};

class FreehandAddVadadaderLineTool : public FreehandTool {
    QOR_OBJECT(FreehandAddVadadaderLineTool, FreehandTool)
public:
    std::string toolName() const override { return "Freehand VadadAder Line"; }
    bool checkCanMakeLine() override;
    void usePoints(const CommonTypes::PointI* points, const int32_t* corners, int32_t count) override;
};

class FreehandAddHoleLineTool : public FreehandTool {
    QOR_OBJECT(FreehandAddHoleLineTool, FreehandTool)
public:
    std::string toolName() const override { return "Freehand Hole"; }
    bool checkCanMakeLine() override;
    void usePoints(const CommonTypes::PointI* points, const int32_t* corners, int32_t count) override;
};

class FreehandCreateAreaTool : public FreehandTool {
    QOR_OBJECT(FreehandCreateAreaTool, FreehandTool)
public:
    std::string toolName() const override { return "Freehand Area or Line"; }
    bool wantsLast() const override { return true; }
    bool wantsNext() const override { return true; }
    // Closed while the area fill or the appliqué is on, and without a document.
    bool drawClosed() const;
    void usePoints(const CommonTypes::PointI* points, const int32_t* corners, int32_t count) override;
};

class FreehandCreateSatinAreaTool : public FreehandTool {
    QOR_OBJECT(FreehandCreateSatinAreaTool, FreehandTool)
public:
    std::string toolName() const override { return "Freehand Satin Area"; }
    bool wantsLast() const override { return true; }
    bool wantsNext() const override { return true; }
    void usePoints(const CommonTypes::PointI* points, const int32_t* corners, int32_t count) override;
};

} // namespace QorSoftware::Create
