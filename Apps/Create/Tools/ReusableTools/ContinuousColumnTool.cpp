/*
 * Builds a column from two CurveTool rails that are filled in turn, and hands their points to the
 * document as one interleaved list. The parity of the total point count drives the tool: it
 * decides which rail takes the next click, which one gets key presses and which one highlights its
 * last point. This relies on rail 1 holding either as many points as rail 2 or one more. Mouse
 * down picks the rail for the whole gesture, and drag and release go to that rail. While points
 * are placed or moved, the rails call back through the delegate for snapping.
 */
#include "Apps/Create/Tools/ReusableTools/ContinuousColumnTool.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/VodListAdd.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

// The rails ask the column for their snapping only.
class ContinuousColumnTool::RailDelegate : public CurveToolDelegate {
public:
    explicit RailDelegate(ContinuousColumnTool& owner) : m_owner(owner) {}
    bool implementsAnchorTest() const override { return true; }
    bool anchorTestForCurve(CurveTool& rail, ToolPoint point, int32_t index, std::shared_ptr<ToolAnchor>& anchor) override
    {
        return m_owner.anchorTestForCurve(rail, point, index, anchor);
    }

private:
    // A plain reference, because the tool owns the delegate; a shared pointer back to the tool
    // would form a cycle and keep both alive.
    ContinuousColumnTool& m_owner;
};

// Both rails get the same delegate, so a callback tells them apart by the address of the rail that
// is passed in.
ContinuousColumnTool::ContinuousColumnTool()
    : m_curve1(Foundation::Make<CurveTool>()), m_curve2(Foundation::Make<CurveTool>()),
      m_railDelegate(std::make_shared<RailDelegate>(*this))
{
    m_curve1->setDelegate(m_railDelegate);
    m_curve2->setDelegate(m_railDelegate);
}

void ContinuousColumnTool::setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point)
{
    BaseToolWithCP::setDivivirionPoint(point);
    m_curve1->setDivivirionPoint(point);
    m_curve2->setDivivirionPoint(point);
}

void ContinuousColumnTool::setViewNeedsDisplay() { redrawConnectionView(); }

void ContinuousColumnTool::setViewNeedsDisplayInRect(const ToolRect& rect) { redrawConnectionViewInRect(rect); }

void ContinuousColumnTool::finishPendingAction()
{
    if (hasPendingAction()) {
        doEndCurve();
        // doEndCurve leaves one or two points in place as too few for a column, so they are
        // dropped here; otherwise the action would stay pending.
        if (subcurveCount() > 0) {
            m_curve1->clearPoints();
            m_curve2->clearPoints();
        }
    }
    setViewNeedsDisplay();
}

void ContinuousColumnTool::resignTool()
{
    doEndCurve();
    m_curve1->resignTool();
    m_curve2->resignTool();
    SafeSetCursorCP(connectionPoint().get(), "defaultCursor");
    setViewNeedsDisplay();
}

bool ContinuousColumnTool::keyDown(const ToolEvent& event)
{
    // Enter and Return are consumed even when there are too few points to end the column.
    if (event.keyCode == AppKit::KeyCode::kKeypadEnter || event.keyCode == AppKit::KeyCode::kReturn) {
        doEndCurve();
        return true;
    }
    const int32_t n = subcurveCount();
    if (n == 0)
        return false;
    // An odd total means the newest point is on rail 1, an even one that it is on rail 2, so the
    // key reaches the rail clicked last.
    return (n % 2 ? m_curve1 : m_curve2)->keyDown(event);
}

void ContinuousColumnTool::mouseDown(const ToolEvent& event)
{
    m_curveForAction = nullptr;
    const int32_t n = subcurveCount();
    // No rail has been chosen at this point, so the drag and release that follow a double click
    // move nothing.
    if (event.clickCount == 2) {
        doEndCurve();
        return;
    }
    // Existing handles go before placing a new point, and rail 1 wins where handles of both rails
    // overlap. With no handle hit, an even total sends the click to rail 1 and an odd one to rail
    // 2, which completes the rung.
    if (m_curve1->hitTestForMoveHandle(event) != -1)
        m_curveForAction = m_curve1.get();
    else if (m_curve2->hitTestForMoveHandle(event) != -1)
        m_curveForAction = m_curve2.get();
    else
        m_curveForAction = n % 2 ? m_curve2.get() : m_curve1.get();
    m_curveForAction->mouseDown(event);
}

void ContinuousColumnTool::mouseDragged(const ToolEvent& event)
{
    bumpCursorWithEvent(event);
    // The rung is repainted on both sides of the move: first where it was, to erase it, then where
    // the dragged point has taken it.
    const int32_t k = m_curveForAction ? m_curveForAction->hitTest() : -1;
    if (k >= 0)
        redrawJoiningLineWithHitCurve(k);
    if (m_curveForAction)
        m_curveForAction->mouseDragged(event);
    if (k >= 0)
        redrawJoiningLineWithHitCurve(k);
}

void ContinuousColumnTool::mouseUp(const ToolEvent& event)
{
    if (m_curveForAction)
        m_curveForAction->mouseUp(event);
    m_curveForAction = nullptr;
}

void ContinuousColumnTool::bumpCursorWithEvent(const ToolEvent& event)
{
    // Rail 2 gets a say only when rail 1 answers 2; with any other answer rail 1's choice stands.
    if (m_curve1->bumpCursorWithEvent(event) == 2)
        m_curve2->bumpCursorWithEvent(event);
}

void ContinuousColumnTool::redrawJoiningLineWithHitCurve(int32_t rung)
{
    auto cp = connectionPoint();
    // A rung exists only when both rails have a point at this index, so the unpaired last point of
    // rail 1 has no joining line to repaint.
    if (!cp || rung < 0 || rung >= m_curve1->pointCount() || rung >= m_curve2->pointCount())
        return;
    const float scale = cp->cpViewScale();
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    const ToolPoint a = m_curve1->pointAtIndex(rung), b = m_curve2->pointAtIndex(rung);
    // The margin is in view pixels, so it is divided by the zoom. At scale 2 it is 4 units, and
    // points (10, 10) and (30, 20) give a rectangle at (6, 6) of size 28 by 18.
    const double grow = kRungRepaintGrow / scale;
    const ToolRect spanned{{std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow},
                           {std::abs(a.x - b.x) + 2 * grow, std::abs(a.y - b.y) + 2 * grow}};
    setViewNeedsDisplayInRect(cp->rectFromDocToViewCoordinates(spanned));
}

void ContinuousColumnTool::doEndCurve()
{
    const int32_t n = subcurveCount();
    if (n <= 2)
        return;
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    // Only whole rungs are used. Seven points give three rungs, passed as six points in the order
    // rail 1, rail 2, rail 1 and so on, and the unpaired seventh is dropped. The corners follow
    // the same order, so both arrays stay in step.
    for (int32_t i = 0; i < n / 2; ++i)
        for (const CurveTool* rail : {m_curve1.get(), m_curve2.get()}) {
            const ToolPoint p = rail->pointAtIndex(i);
            points.push_back({Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)});
            corners.push_back(rail->cornerAtIndex(i));
        }
    usePointsWithPoints(points.data(), corners.data(), int32_t(points.size()));
    m_curve1->clearPoints();
    m_curve2->clearPoints();
}

void ContinuousColumnTool::usePointsWithPoints(const PointI* points, const int32_t* corners, int32_t count)
{
    auto doc = std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
    // A negative count would turn into a huge size_t in the spans below.
    if (!doc || count < 0)
        return;
    doc->addContinuousColumn({points, size_t(count)}, {corners, size_t(count)}, uint32_t(count), satinObjectName(),
                             VodApp::AddCanGrouping::JoinSurrounding);
}

int32_t ContinuousColumnTool::getPointIndexForAnchorTest(const CurveTool& rail, int32_t index) const
{
    int32_t e = -1;
    if (&rail == m_curve1.get())
        e = 2 * index;
    else if (&rail == m_curve2.get())
        e = 2 * index + 1;
    // An index equal to the total is allowed, as it is the point about to be placed. With four
    // points entered, rail 1 index 2 gives 4 and passes, while rail 2 index 2 gives 5 and returns
    // -1.
    return e > subcurveCount() ? -1 : e;
}

bool ContinuousColumnTool::anchorTestForCurve(CurveTool& rail, ToolPoint point, int32_t index,
                                              std::shared_ptr<ToolAnchor>& result)
{
    auto doc = std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
    if (!doc)
        return false;
    std::vector<std::shared_ptr<ToolAnchor>> anchors;
    doc->getToolAnchors(anchors);
    if (anchors.empty())
        return false;
    const int32_t e = getPointIndexForAnchorTest(rail, index);
    // Only the column's very first point and the points of rail 2 can snap; later points of rail 1
    // have even numbers above zero and stay free.
    if (!(e == 0 || (e > 0 && e % 2 == 1)))
        return false;
    const float s = doc->cpViewScale();
    for (const auto& anchor : anchors) {
        if (!anchor)
            continue;
        const bool applies = (e == 0 && anchor->type == ToolAnchor::Connect) || (e > 0 && anchor->type == ToolAnchor::Close);
        // The first matching anchor in the document's order wins, not the nearest one. The result
        // is left untouched when none matches.
        if (applies && AnchorReaches(*anchor, point, s)) {
            result = anchor;
            return true;
        }
    }
    return false;
}

void ContinuousColumnTool::drawRect(const ToolRect& dirty, int layer)
{
    const int32_t n = subcurveCount();
    // The highlight marks the newest point across both rails, so it must be set on each before
    // they draw.
    if (n != 0) {
        m_curve2->setShowLastPointWithHighlight(n % 2 == 0);
        m_curve1->setShowLastPointWithHighlight(n % 2 == 1);
    }
    m_curve1->drawRect(dirty, layer);
    m_curve2->drawRect(dirty, layer);
    if (layer != kToolLayer)
        return;
    auto doc = std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
    if (doc)
        FreehandTool::drawLastNextMarkersWithDocument(*doc, true, true);
    auto context = PG::GraphicsContext::CurrentContext();
    auto cp = connectionPoint();
    if (!context || !cp)
        return;
    const float s = cp->cpViewScale();
    if (!(s > 0) || !std::isfinite(s))
        return;
    context->SaveState();
    if (n > 1) {
        const PG::Color white{1, 1, 1, 0.7}, black{0, 0, 0, 0.7};
        // The rungs are painted after the rails and so lie over them. Dividing the widths by the
        // zoom keeps the lines equally thick on screen.
        for (int32_t i = 0; i < n / 2; ++i) {
            const ToolPoint a = m_curve1->pointAtIndex(i), b = m_curve2->pointAtIndex(i);
            PG::BezierPath rung;
            rung.MoveToPoint({a.x, a.y});
            rung.LineToPoint({b.x, b.y});
            drawEdgedLine(&rung, 1 / s, 1.8f / s, black, white);
        }
    }
    context->RestoreState();
}

} // namespace QorSoftware::Create
