/*
 * Decides whether a path is closed by comparing stored end positions. isClosedPath picks the test
 * from the path's concrete type and puts only its first curve to it.
 */
#include "Brushwise/Draw/PathClosing.h"

namespace QorSoftware::Brushwise {

namespace {

// No tolerance is applied, so ends that differ by rounding alone count as open.
bool SamePointExactly(const PointF& a, const PointF& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

bool isPointCurveClosed(const CCurve<StatesCornerNonCorner>& curve)
{
    const std::vector<PointF>& p = curve.points;
    return p.size() >= 2 && SamePointExactly(p.front(), p.back());
}

bool isQorBezierCurveClosed(const CCurve<StatesBezierPoint>& curve)
{
    const std::size_t n = curve.points.size();
    if (n == 0 || n % 3 != 0 || curve.states.size() != n)
        return false;
    // The anchor is the middle of each triple, hence 1 and n - 2: points 1 and 7 for a curve of
    // nine.
    return SamePointExactly(curve.points[1], curve.points[n - 2]) && curve.states[1] == curve.states[n - 2];
}

bool isClosedPath(const CPathBase& path)
{
    if (const auto* bezier = dynamic_cast<const CPathBaseT<StatesBezierPoint>*>(&path))
        return !bezier->curves.empty() && isQorBezierCurveClosed(bezier->curves.front());
    if (const auto* points = dynamic_cast<const CPathBaseT<StatesCornerNonCorner>*>(&path))
        return !points->curves.empty() && isPointCurveClosed(points->curves.front());
    return false;
}

} // namespace QorSoftware::Brushwise
