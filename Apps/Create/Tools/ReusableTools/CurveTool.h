#pragma once
// Point-by-point curve input: each click places a corner or curve point, placed points
// can be dragged, a double click, Return or Enter hands the finished curve over.
#include "Apps/Create/Tools/BaseTool.h"
#include "Apps/Create/Tools/ToolAnchors.h"
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::Create {

using CommonTypes::PointI;

struct PointWithCorner {
    ToolPoint point;
    int32_t corner = 1; // 1 corner point, 0 curve point
};

class CurveTool;

// Both operations optional: the defaults answer "no anchor" and ignore the curve.
class CurveToolDelegate {
public:
    virtual ~CurveToolDelegate() = default;
    virtual bool implementsAnchorTest() const { return false; }
    virtual bool implementsUsePoints() const { return false; }
    virtual bool anchorTestForCurve(CurveTool& /*tool*/, ToolPoint /*point*/, int32_t /*index*/,
                                    std::shared_ptr<ToolAnchor>& /*anchor*/)
    {
        return false;
    }
    virtual void usePoints(const PointI* /*points*/, const int32_t* /*corners*/, int32_t /*count*/) {}
};

class CurveTool : public BaseToolWithCP {
    QOR_OBJECT(CurveTool, BaseToolWithCP)
public:
    static constexpr int kToolLayer = 40;

    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelKeyDown | kSelMouseDown | kSelMouseDragged | kSelMouseUp |
               kSelMouseMoved | kSelDrawRectForLayer;
    }
    void assignTool() override;
    void resignTool() override;
    bool keyDown(const ToolEvent& event) override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override;
    void drawRect(const ToolRect& dirty, int layer) override;
    std::string expectedCursors() const override { return "defaultCursor;cornerHandle;curveHandle;movePoint"; }

    int32_t hitTestForMoveHandle(const ToolEvent& event) const;
    void doEndCurve() { doEndCurveWithMinimumControlPointHandling(0); }
    // 0 keeps a curve too short to end, 1 discards it.
    void doEndCurveWithMinimumControlPointHandling(int32_t mode);
    // 0 a point under the pointer or dragged, 1 an anchor's cursor, 2 a new point's cursor.
    int32_t bumpCursorWithEvent(const ToolEvent& event);
    bool bumpCursorForAnchors(const ToolEvent& event, int32_t index);
    virtual void usePoints(const PointI* points, const int32_t* corners, int32_t count);
    virtual bool checkCanMakeLine() { return true; }

    int32_t pointCount() const { return int32_t(m_points.size()); }
    ToolPoint pointAtIndex(int32_t index) const;
    int32_t cornerAtIndex(int32_t index) const;
    void clearPoints();
    const std::vector<PointWithCorner>& pointArray() const { return m_points; }
    // The line drawRect strokes (closed back to the first point when asked); empty below two points.
    QorPlatform::Graphics::BezierPath drawnLinePath() const;

    int32_t hitTest() const { return m_hitTest; }
    void setHitTest(int32_t index) { m_hitTest = index; }
    virtual uint64_t minimumControlPoints() const { return m_minimumControlPoints; }
    void setMinimumControlPoints(uint64_t count) { m_minimumControlPoints = count; }
    bool showLastPointWithHighlight() const { return m_showLastPointWithHighlight; }
    void setShowLastPointWithHighlight(bool on) { m_showLastPointWithHighlight = on; }
    const QorPlatform::Graphics::Color& colorForLine() const { return m_colorForLine; }
    void setColorForLine(const QorPlatform::Graphics::Color& colour) { m_colorForLine = colour; }
    bool deleteKeyRemovesLast() const { return m_deleteKeyRemovesLast; }
    void setDeleteKeyRemovesLast(bool on) { m_deleteKeyRemovesLast = on; }
    bool firstPointIsAlwaysCorner() const { return m_firstPointIsAlwaysCorner; }
    void setFirstPointIsAlwaysCorner(bool on) { m_firstPointIsAlwaysCorner = on; }
    virtual bool drawClosed() const { return m_drawClosed; }
    void setDrawClosed(bool on) { m_drawClosed = on; }
    std::shared_ptr<CurveToolDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<CurveToolDelegate>& delegate) { m_delegate = delegate; }

protected:
    // A tool that is its own delegate; held by plain pointer, as it lives as long as the tool.
    void setOwnDelegate(CurveToolDelegate* self) { m_ownDelegate = self; }
    // The canvas's repaint requests, in view coordinates; tests watch them here.
    virtual void setViewNeedsDisplay();
    virtual void setViewNeedsDisplayInRect(const ToolRect& rect);

private:
    bool AnchorFor(ToolPoint& point, int32_t index, std::shared_ptr<ToolAnchor>* found = nullptr);
    ToolRect ViewExtentOfOutline() const;

    std::vector<PointWithCorner> m_points;
    bool m_canMakeLine = false;
    int32_t m_hitTest = -1;
    uint64_t m_minimumControlPoints = 3;
    bool m_showLastPointWithHighlight = true;
    QorPlatform::Graphics::Color m_colorForLine{0, 0, 0, 1};
    bool m_deleteKeyRemovesLast = false;
    bool m_firstPointIsAlwaysCorner = true;
    bool m_drawClosed = false;
    std::weak_ptr<CurveToolDelegate> m_delegate;
    CurveToolDelegate* m_ownDelegate = nullptr;
};

// Each point rounded half away from zero, with its corner flag.
void CollectPoints(const std::vector<PointWithCorner>& from, std::vector<PointI>& points, std::vector<int32_t>& corners);
// The outer colour at the outer width under the inner colour at the inner width; the
// outer stroke is left out without a colour.
void drawEdgedLine(const QorPlatform::Graphics::BezierPath* path, float innerWidth, float outerWidth,
                   const QorPlatform::Graphics::Color& inner, const std::optional<QorPlatform::Graphics::Color>& outer);

} // namespace QorSoftware::Create
