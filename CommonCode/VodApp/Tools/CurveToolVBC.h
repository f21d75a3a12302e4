#pragma once
// The core of the digitizer's Bezier drawing tools: nodes are placed by clicks, handles
// pulled out by drags, nodes and handles grabbed and moved, the last node deleted; the
// finished curve goes to the owning tool in the point-group form of the objects.
#include "VodApp/Tools/ToolEvent.h"
#include "VodApp/Drawing/CBezierPath.h"
#include "VodApp/Drawing/GraphicsContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/BezierCurve.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::VodApp {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

const char* defaultC();
const char* bezierAdd();
const char* cornerHandle();
const char* curveHandle();
const char* movePoint();

struct CursorNameWrapper {
    const char* name = "";
};

struct Cursors {
    std::vector<std::string> names;
    Cursors operator+(CursorNameWrapper cursor) const;
};

// The view side of a tool: repaint, coordinates, cursor and scale.
class DivivirionPoint {
public:
    virtual ~DivivirionPoint() = default;
    // No rectangle: the whole view.
    virtual void setNeedsDisplayInDeviceRect(std::optional<RectF> rect) = 0;
    virtual RectF rectToDeviceCoordinates(RectF rect) = 0;
    virtual void SafeSetCursorCP(const char* cursor) = 0;
    // View pixels per design unit.
    virtual float cpViewScale() = 0;
};

class CurveTool; // the older tool without Bezier handles (the view side's)
class CurveToolVBC;

class ICurveToolDelegate {
public:
    virtual ~ICurveToolDelegate() = default;
    virtual bool anchorTestForCurve(CurveTool* tool, PointF position, int index, std::shared_ptr<ToolAnchor>& anchor)
    {
        (void)tool, (void)position, (void)index, (void)anchor;
        return false;
    }
    // True when the position snaps; the anchor then holds the snapped position.
    virtual bool anchorTestForCurve(CurveToolVBC* tool, PointF position, int index,
                                    std::shared_ptr<ToolAnchor>& anchor) = 0;
    // The finished curve: 3n points, handles of type 2 around each node's type.
    virtual void usePoints(const PointI* points, const int32_t* types, int count) = 0;
    virtual bool shouldCloseCurve() = 0;
    // A value overrides the tool's own highlighting of the last node.
    virtual std::optional<bool> showLastPointWithHighlight(const void* tool) const = 0;
    virtual int getMinimumControlPoints() const = 0;
    // False forbids starting or changing the curve.
    virtual bool checkCanMakeLine() = 0;
};

struct MoveHandle {
    bool found = false;
    int32_t index = 0; // control point: 3 x triple + 0 handle-in, 1 node, 2 handle-out
    friend bool operator==(const MoveHandle&, const MoveHandle&) = default;
};

class ICurveToolBase {
public:
    enum EInvalidate : int32_t { WholeCurve = 0, LastTriple = 1 };

    virtual ~ICurveToolBase() = default;
    virtual int pointCount() const = 0;
    virtual void clearPoints() = 0;
    virtual PointF pointAtIndex(int index) const = 0;
    virtual int cornerAtIndex(int index) const = 0;
    virtual MoveHandle hitTestForMoveHandle(const Event& event) = 0;
    virtual MoveHandle moveHandleIndex() const = 0;
    virtual int bumpCursorWithEvent(const Event& event, bool audition) = 0;
    virtual void setShowLastPointWithHighlight(bool show) = 0;
    virtual void setDivivirionPoint(DivivirionPoint* connection) = 0;
    virtual void invalidateCurve(EInvalidate what) const = 0;
};

class QorDefines {};

// The curve under construction, one triple per node.
struct CurvePointArray_VBC {
    std::vector<Maths::PointTriple> triples;
};

class CurveToolVBC : public ICurveToolBase, public QorDefines {
public:
    // Throws std::runtime_error "nullptr used in not_null" for a null delegate.
    explicit CurveToolVBC(ICurveToolDelegate* delegate);
    ~CurveToolVBC() override;
    CurveToolVBC(const CurveToolVBC&) = delete;
    CurveToolVBC& operator=(const CurveToolVBC&) = delete;

    void setDivivirionPoint(DivivirionPoint* connection) override { m_connection = connection; }
    void assignTool();
    void resignTool();

    void mouseDown(const Event& event);
    void mouseDragged(const Event& event);
    void mouseUp(const Event& event);
    void mouseMoved(const Event& event);
    // True when the key was used or a curve is in progress.
    bool keyDown(const Event& event);
    void doEndCurve();
    bool onSetCursor(const Event& event);
    // 2 adding, 1 the anchor's cursor, 0 moving a point.
    int bumpCursorWithEvent(const Event& event, bool audition) override;

    int pointCount() const override { return int(3 * m_points->triples.size()); }
    void clearPoints() override;
    PointF pointAtIndex(int index) const override;
    int cornerAtIndex(int index) const override;
    int typeAtIndex(int index) const { return cornerAtIndex(index); }
    MoveHandle hitTestForMoveHandle(const Event& event) override;
    MoveHandle moveHandleIndex() const override { return m_moveHandle; }
    void setShowLastPointWithHighlight(bool show) override { m_showLastPointWithHighlight = show; }
    void invalidateCurve(EInvalidate what) const override;

    // Draws only on the tool layer, 40.
    void drawRect(Drawing::IGraphicsContext& gc, RectF dirty, int layer);
    void drawCurve(Drawing::IGraphicsContext& gc);

    static Cursors getExpectedCursors();
    static constexpr int kToolLayer = 40;

    // The control points rounded to the design grid and their types (2 for handles).
    void CollectPoints(std::vector<PointI>& points, std::vector<int32_t>& types) const;
    // Everything drawCurve paints, as shapes to repaint.
    static std::vector<Drawing::BezierPathPtr> RepaintPaths(const std::vector<PointI>& points,
                                                            const std::vector<int32_t>& types);
    // The bounds of RepaintPaths' shapes, in its order, without building the marks' and
    // spans' paths (a drag of a long curve repaints thousands of them per step).
    // The curve's bounds are gathered per segment; a cache keeps the segments a drag left alone.
    struct SegmentBounds {
        PointI points[4];
        bool known = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0; // of the segment's flattening
    };
    using SegmentBoundsCache = std::vector<SegmentBounds>;
    static std::vector<RectF> RepaintBounds(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                            SegmentBoundsCache* cache = nullptr);

    struct Colour {
        int32_t red = 0, green = 0, blue = 0;
        uint8_t alpha = 0;
    };
    const CurvePointArray_VBC& Points() const { return *m_points; }
    bool IsDragging() const { return m_dragging; }

private:
    ICurveToolDelegate& Delegate() const;
    float ViewScale() const;
    bool AnchorAt(PointF position, int index, std::shared_ptr<ToolAnchor>& anchor);
    void MarkWholeView() const;
    void MarkBounds(const std::vector<RectF>& bounds) const;
    void MoveGrabbedPoint(const Event& event);

    DivivirionPoint* m_connection = nullptr;
    ICurveToolDelegate* m_delegate = nullptr;
    bool m_canMakeLine = false;
    MoveHandle m_moveHandle;
    std::unique_ptr<CurvePointArray_VBC> m_points;
    bool m_showLastPointWithHighlight = true;
    Colour m_curveColour;
    bool m_deleteKeyEnabled = true;
    bool m_dragging = false;
    int64_t m_newNodeIndex = 0;
    mutable SegmentBoundsCache m_segmentBounds;
};

} // namespace QorSoftware::VodApp
