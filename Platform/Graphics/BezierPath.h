#pragma once
// A drawing path of our own: move, line, cubic curve and close elements in double
// precision, recorded in order for a renderer or writer to replay.
#include <cstddef>
#include <vector>

namespace QorPlatform::Graphics {

struct PointD {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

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

    void MoveToPoint(PointD p);
    void LineToPoint(PointD p);
    void CurveToPoint(PointD end, PointD control1, PointD control2);
    void ClosePath();

    bool IsEmpty() const noexcept { return m_elements.empty(); }
    size_t ElementCount() const noexcept { return m_elements.size(); }
    const std::vector<PathElement>& Elements() const noexcept { return m_elements; }
    // The point the next element starts from (the last move or end point; after a close,
    // the start of the closed subpath).
    PointD CurrentPoint() const noexcept { return m_current; }

private:
    std::vector<PathElement> m_elements;
    PointD m_current;
    PointD m_subpathStart;
};

} // namespace QorPlatform::Graphics
