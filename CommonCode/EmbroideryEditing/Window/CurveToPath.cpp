/*
 * Builds a Bezier path from points marked as corners or curve points. DrawCurveToPath gathers
 * points into runs that end at corners, and AppendRun draws each run as lines or hands it to
 * AppendSpline. The runs add no moves, so each must start where the path already stands.
 */
#include "EmbroideryEditing/Window/CurveToPath.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::EmbroideryEditing::ObjC {

using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;

namespace {

// Catmull-Rom tangents; the ends of a run take their neighbour as the missing point.
void AppendSpline(BezierPath& path, const std::vector<PointD>& run)
{
    const size_t n = run.size();
    // Clamping repeats the end points: for i = 0, p0 equals p1. With p1 (0,0) and p2 (6,6) the
    // first control point is then (1,1).
    auto at = [&](ptrdiff_t i) { return run[size_t(std::clamp<ptrdiff_t>(i, 0, ptrdiff_t(n) - 1))]; };
    for (size_t i = 0; i + 1 < n; ++i) {
        const PointD p0 = at(ptrdiff_t(i) - 1), p1 = run[i], p2 = run[i + 1], p3 = at(ptrdiff_t(i) + 2);
        const PointD c1{p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0};
        const PointD c2{p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0};
        path.CurveToPoint(p2, c1, c2);
    }
}

void AppendRun(BezierPath& path, const std::vector<PointD>& run, bool threePointCurves)
{
    // A lone point draws nothing, since the path already stands on it.
    if (run.size() < 2)
        return;
    if (run.size() == 2 || (run.size() == 3 && !threePointCurves)) {
        for (size_t i = 1; i < run.size(); ++i)
            path.LineToPoint(run[i]);
        return;
    }
    AppendSpline(path, run);
}

} // namespace

BezierPath DrawCurveToPath(const CommonTypes::PointF* points, const int32_t* kinds, size_t count, bool closed,
                           bool flipped, bool threePointCurves)
{
    BezierPath path;
    if (points == nullptr || kinds == nullptr || count == 0)
        return path;
    const double ySign = flipped ? -1.0 : 1.0;
    std::vector<PointD> all;
    std::vector<bool> corner;
    all.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        all.push_back(PointD{points[i].x, ySign * points[i].y});
        corner.push_back(kinds[i] == 1);
    }
    // The first point is always a run end, whatever its kind, so a closed curve does not pass
    // smoothly through its seam.
    const bool addFirst = closed && count > 1 && !(all.back() == all.front());
    if (addFirst) {
        all.push_back(all.front());
        corner.push_back(true);
    }
    path.MoveToPoint(all.front());
    std::vector<PointD> run{all.front()};
    for (size_t i = 1; i < all.size(); ++i) {
        run.push_back(all[i]);
        if (corner[i] || i + 1 == all.size()) {
            AppendRun(path, run, threePointCurves);
            // The next run starts with the point that ended this one.
            run.assign(1, all[i]);
        }
    }
    if (closed)
        path.ClosePath();
    return path;
}

} // namespace QorSoftware::EmbroideryEditing::ObjC
