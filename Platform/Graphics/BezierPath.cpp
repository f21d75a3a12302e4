/*
 * Records drawing calls as a list of elements and builds every ready-made shape from the same four
 * primitives. Each primitive appends one element and updates the current point; a move also sets
 * the subpath start, to which a close returns. Ovals go through the rounded rectangle with radii
 * of half the sides, and a rounded rectangle with a zero radius becomes a plain one.
 */
#include "Platform/Graphics/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::Graphics {

void BezierPath::MoveToPoint(PointD p)
{
    m_elements.push_back(PathElement{PathElementKind::MoveTo, {p, {}, {}}});
    m_current = m_subpathStart = p;
}

void BezierPath::LineToPoint(PointD p)
{
    m_elements.push_back(PathElement{PathElementKind::LineTo, {p, {}, {}}});
    m_current = p;
}

void BezierPath::CurveToPoint(PointD end, PointD control1, PointD control2)
{
    // The end point is stored last although it is the first parameter; code replaying the path
    // relies on that order.
    m_elements.push_back(PathElement{PathElementKind::CurveTo, {control1, control2, end}});
    m_current = end;
}

void BezierPath::ClosePath()
{
    m_elements.push_back(PathElement{PathElementKind::ClosePath, {}});
    m_current = m_subpathStart;
}

namespace {
// Control-point distance of a quarter ellipse as a fraction of its radius.
constexpr double kQuarterArc = 0.5522847498307936;
} // namespace

void BezierPath::AppendRect(double x, double y, double width, double height)
{
    MoveToPoint({x, y});
    LineToPoint({x + width, y});
    LineToPoint({x + width, y + height});
    LineToPoint({x, y + height});
    ClosePath();
}

void BezierPath::AppendOval(double x, double y, double width, double height)
{
    AppendRoundedRect(x, y, width, height, width / 2, height / 2);
}

void BezierPath::AppendRoundedRect(double x, double y, double w, double h, double rx, double ry)
{
    // The absolute value keeps the upper bound from going negative, which std::clamp does not
    // allow: a width of -10 gives a limit of 5.
    rx = std::clamp(rx, 0.0, std::abs(w) / 2);
    ry = std::clamp(ry, 0.0, std::abs(h) / 2);
    if (rx == 0 || ry == 0)
        return AppendRect(x, y, w, h);
    const double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    const double x1 = x + w, y1 = y + h;
    MoveToPoint({x + rx, y});
    LineToPoint({x1 - rx, y});
    // For a 100 by 100 shape at the origin with radii of 10, this corner runs from (90, 0) to
    // (100, 10) with controls near (95.52, 0) and (100, 4.48).
    CurveToPoint({x1, y + ry}, {x1 - rx + kx, y}, {x1, y + ry - ky});
    LineToPoint({x1, y1 - ry});
    CurveToPoint({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    LineToPoint({x + rx, y1});
    CurveToPoint({x, y1 - ry}, {x + rx - kx, y1}, {x, y1 - ry + ky});
    LineToPoint({x, y + ry});
    CurveToPoint({x + rx, y}, {x, y + ry - ky}, {x + rx - kx, y});
    ClosePath();
}

BezierPath BezierPath::WithRect(double x, double y, double width, double height)
{
    BezierPath p;
    p.AppendRect(x, y, width, height);
    return p;
}

BezierPath BezierPath::WithOval(double x, double y, double width, double height)
{
    BezierPath p;
    p.AppendOval(x, y, width, height);
    return p;
}

BezierPath BezierPath::WithRoundedRect(double x, double y, double width, double height, double rx, double ry)
{
    BezierPath p;
    p.AppendRoundedRect(x, y, width, height, rx, ry);
    return p;
}

} // namespace QorPlatform::Graphics
