// The curve tool's drawing on the tool layer and the screen areas it repaints.
#include "VodApp/Tools/CurveToolVBC.h"

#include "VodApp/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::VodApp {

using namespace Drawing;

namespace {

constexpr float kRepaintGrowPixels = 5.0f;

bool IsCurveNodeType(int32_t type) { return type >= 3 && type <= 5; }

BezierPathPtr CurveToolLine(PointI from, PointI to)
{
    auto path = std::make_shared<CBezierPath>();
    path->moveToPoint(PointF{float(from.x), float(from.y)}, true);
    path->lineToPoint(PointF{float(to.x), float(to.y)});
    return path;
}

BezierPathPtr CurveToolSpan(PointI a, PointI b)
{
    const float x = float(std::min<int64_t>(a.x, b.x)), y = float(std::min<int64_t>(a.y, b.y));
    const float w = float(std::llabs(int64_t(a.x) - b.x)), h = float(std::llabs(int64_t(a.y) - b.y));
    auto path = std::make_shared<CBezierPath>();
    path->rect(RectF{x, y, w, h}, EBPSetExpandOrigin::Leave);
    return path;
}

// A handle lying on its node (handle-in before it, handle-out after it) is not drawn.
bool HandleOnItsNode(const std::vector<PointI>& points, size_t i)
{
    const size_t node = i % 3 == 0 ? i + 1 : i - 1;
    return node < points.size() && points[node] == points[i];
}

} // namespace

std::vector<BezierPathPtr> CurveToolVBC::RepaintPaths(const std::vector<PointI>& points,
                                                      const std::vector<int32_t>& types)
{
    std::vector<BezierPathPtr> paths;
    if (points.empty() || types.size() != points.size())
        return paths;
    paths.reserve(points.size() + 1 + 2 * (points.size() / 3));
    for (const PointI& p : points) {
        auto square = std::make_shared<CBezierPath>();
        square->rectWithOrigin(float(p.x), float(p.y), 2, 2, EBPSetExpandOrigin::Leave);
        paths.push_back(std::move(square));
    }
    paths.push_back(drawCurveToPath(points.data(), types.data(), int(points.size()), true, false));
    if (points.size() >= 3) {
        for (size_t t = 0; t + 2 < points.size(); t += 3) {
            paths.push_back(CurveToolSpan(points[t], points[t + 1]));
            paths.push_back(CurveToolSpan(points[t + 2], points[t + 1]));
        }
    }
    paths.erase(std::remove(paths.begin(), paths.end(), nullptr), paths.end());
    return paths;
}

void CurveToolVBC::MarkWholeView() const
{
    if (m_connection)
        m_connection->setNeedsDisplayInDeviceRect(std::nullopt);
}

void CurveToolVBC::MarkPaths(const std::vector<BezierPathPtr>& paths) const
{
    if (!m_connection || !IsUsableViewScale(m_connection->cpViewScale()))
        return;
    for (const BezierPathPtr& path : paths) {
        RectF r = m_connection->rectToDeviceCoordinates(path->bounds(RectF{}));
        r.left -= kRepaintGrowPixels;
        r.top -= kRepaintGrowPixels;
        r.width += 2 * kRepaintGrowPixels;
        r.height += 2 * kRepaintGrowPixels;
        m_connection->setNeedsDisplayInDeviceRect(r);
    }
}

void CurveToolVBC::invalidateCurve(EInvalidate what) const
{
    // At a scale the view cannot have, nothing it shows can have changed.
    if (!m_connection || !IsUsableViewScale(m_connection->cpViewScale()))
        return;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    if (what == WholeCurve) {
        if (points.empty())
            MarkWholeView();
        else
            MarkPaths(RepaintPaths(points, types));
        return;
    }
    const float s = m_connection->cpViewScale();
    for (size_t i = points.size() >= 3 ? points.size() - 3 : 0; i < points.size(); ++i) {
        const EBezierCurveHandle kind = IsCurveNodeType(types[i]) ? EBezierCurveHandle::Square : EBezierCurveHandle::Round;
        if (const std::optional<RectF> r = RectForBezierCurveHandle(kind, points[i], 1.0f / s))
            m_connection->setNeedsDisplayInDeviceRect(m_connection->rectToDeviceCoordinates(*r));
    }
}

void CurveToolVBC::drawRect(IGraphicsContext& gc, RectF, int layer)
{
    if (layer == kToolLayer)
        drawCurve(gc);
}

void CurveToolVBC::drawCurve(IGraphicsContext& gc)
{
    const float s = ViewScale();
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    if (points.empty() || !IsUsableViewScale(s))
        return;
    IDrawingFactory& f = gc.Factory();
    const ColorPtr white = f.MakeShColor(255, 255, 255, 255);
    const ColorPtr black = f.MakeShColor(0, 0, 0, 255);
    gc.SaveGraphicsState();
    if (points.size() >= 2) {
        if (BezierPathPtr curve = drawCurveToPath(points.data(), types.data(), int(points.size()), false, false)) {
            const ColorPtr colour = f.MakeShColor(uint8_t(m_curveColour.red), uint8_t(m_curveColour.green),
                                                  uint8_t(m_curveColour.blue), m_curveColour.alpha);
            DrawEdgedLine(gc, curve, 1.0f / s, 1.8f / s, colour, white);
        }
    }
    if (points.size() >= 3) {
        for (size_t t = 0; t + 2 < points.size(); t += 3) {
            for (size_t handle : {t, t + 2}) {
                const BezierPathPtr line = CurveToolLine(points[t + 1], points[handle]);
                gc.StrokePath(line, 2.0f / s, white, SStrokeStyle{2, 2.0f});
                gc.StrokePath(line, 1.0f / s, black, SStrokeStyle{2, 1.0f});
            }
        }
    }
    const std::optional<bool> asked = Delegate().showLastPointWithHighlight(this);
    const bool highlight = asked.has_value() ? *asked : m_showLastPointWithHighlight;
    size_t lastNode = points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsCurveNodeType(types[i]))
            lastNode = i;
    }
    DrawingOpsCache cache = MakeNullDrawingOpsCache();
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsCurveNodeType(types[i])) {
            EDrawBezierCurveHandleColors colours{white, black, nullptr};
            if (highlight && i == lastNode)
                colours.fill = f.MakeShColor(255, 255, 0, 153);
            DrawBezierCurveHandle(gc, EBezierCurveHandle::Square, points[i], 1.0f / s, cache, colours);
        } else if (types[i] == 2 && !HandleOnItsNode(points, i)) {
            EDrawBezierCurveHandleColors colours{white, black, nullptr};
            DrawBezierCurveHandle(gc, EBezierCurveHandle::Round, points[i], 1.0f / s, cache, colours);
        }
    }
    gc.RestoreGraphicsState();
}

} // namespace QorSoftware::VodApp
