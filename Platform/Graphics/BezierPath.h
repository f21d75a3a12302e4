#pragma once
// A drawing path of our own: move, line, cubic curve and close elements in double
// precision, recorded in order for a renderer or writer to replay.
#include "Platform/Graphics/GeometryTypes.h"

#include <cstddef>
#include <vector>

namespace QorPlatform::Graphics {

struct AffineMatrix;

struct PointD {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class WindingRule { NonZero, EvenOdd };

enum class PathElementKind { MoveTo, LineTo, CurveTo, ClosePath };

struct PathElement {
    PathElementKind kind = PathElementKind::MoveTo;
    // MoveTo / LineTo: points[0]. CurveTo: control 1, control 2, end point. ClosePath: none.
    PointD points[3] = {};
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

class BezierPath {
public:
    static BezierPath bezierPath() { return BezierPath(); }
    static BezierPath WithRect(double x, double y, double width, double height);
    // The oval inscribed in the rectangle.
    static BezierPath WithOval(double x, double y, double width, double height);
    // Radii are limited to half the rectangle's sides.
    static BezierPath WithRoundedRect(double x, double y, double width, double height, double rx, double ry);
    void AppendRect(double x, double y, double width, double height);
    void AppendOval(double x, double y, double width, double height);
    void AppendRoundedRect(double x, double y, double width, double height, double rx, double ry);

    void MoveToPoint(PointD p);
    void LineToPoint(PointD p);
    void CurveToPoint(PointD end, PointD control1, PointD control2);
    void ClosePath();
    // Empties the path, keeping its attributes (and its room for elements).
    void RemoveAllPoints()
    {
        m_elements.clear();
        m_current = m_subpathStart = PointD{};
    }

    bool IsEmpty() const noexcept { return m_elements.empty(); }
    size_t ElementCount() const noexcept { return m_elements.size(); }
    const std::vector<PathElement>& Elements() const noexcept { return m_elements; }
    // The point the next element starts from (the last move or end point; after a close,
    // the start of the closed subpath).
    PointD CurrentPoint() const noexcept { return m_current; }

    // Moves every point of every element, in place.
    void Transform(const AffineMatrix& m);
    // The exact box of what the path covers: its points and the extremes of its curves
    // (control points only where a curve reaches them); an empty rectangle when empty.
    RectF Bounds() const;
    // Whether p lies inside by the path's winding rule; every subpath counts as closed.
    // Curves are flattened finely enough for hit testing.
    bool ContainsPoint(PointD p) const;

    // Stroke and fill attributes.
    double LineWidth() const { return m_lineWidth; }
    void SetLineWidth(double width) { m_lineWidth = width; }
    LineCap GetLineCap() const { return m_cap; }
    void SetLineCap(LineCap cap) { m_cap = cap; }
    LineJoin GetLineJoin() const { return m_join; }
    void SetLineJoin(LineJoin join) { m_join = join; }
    double MiterLimit() const { return m_miterLimit; }
    void SetMiterLimit(double limit) { m_miterLimit = limit; }
    WindingRule GetWindingRule() const { return m_winding; }
    void SetWindingRule(WindingRule rule) { m_winding = rule; }
    const std::vector<double>& LineDash() const { return m_dash; }
    double LineDashPhase() const { return m_dashPhase; }
    void SetLineDash(std::vector<double> pattern, double phase)
    {
        m_dash = std::move(pattern);
        m_dashPhase = phase;
    }

private:
    std::vector<PathElement> m_elements;
    PointD m_current;
    PointD m_subpathStart;
    double m_lineWidth = 1, m_miterLimit = 10, m_dashPhase = 0;
    LineCap m_cap = LineCap::Butt;
    LineJoin m_join = LineJoin::Miter;
    WindingRule m_winding = WindingRule::NonZero;
    std::vector<double> m_dash;
};

} // namespace QorPlatform::Graphics
