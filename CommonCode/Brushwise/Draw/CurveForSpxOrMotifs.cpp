/*
 * Turns one path of a drawing tree into a line of whole-number points with a corner flag per
 * point, then into running stitches. ExtractQorCurveForSpxOrMotifs picks the path, maps it by its
 * GetCTM, rounds it and may reverse it or level its ends. Breakup takes that result and stitches
 * it once when the ends are level, or in two variants when they are not. Points and flags are
 * parallel lists, so a change to the order or length of one has to be made to the other.
 */
#include "Brushwise/Draw/CurveForSpxOrMotifs.h"

#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Brushwise/Draw/RunningStitch.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace QorSoftware::Brushwise {

using CommonTypes::PointI;
using Maths::RoundHalfAwayFromZero;

namespace {

using SearchResult = optional<QorCurveForSpxOrMotifsResult>;

QorCurveForSpxOrMotifsResult ErrorResult(EQorCurveForSpxOrMotifsError error)
{
    QorCurveForSpxOrMotifsResult result;
    result.error = error;
    return result;
}

// The line of a corner/non-corner path in document units, or NoPath when a point lies
// past the pixel coordinate limit.
QorCurveForSpxOrMotifsResult LineOfCornerPath(const CPathBaseT<StatesCornerNonCorner>& path,
                                              const CMatrix3x3& ctm)
{
    if (path.curves.size() != 1)
        return ErrorResult(EQorCurveForSpxOrMotifsError::NotSingleCurve);
    const auto& curve = path.curves.front();
    QorCurveForSpxOrMotifsResult result;
    result.points.reserve(curve.points.size());
    result.cornerFlags.reserve(curve.points.size());
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const PointF m = ctm.Transform(curve.points[i]);
        if (!WithinPixelCoordinateLimit(m))
            return ErrorResult(EQorCurveForSpxOrMotifsError::NoPath);
        result.points.push_back({RoundHalfAwayFromZero(m.x), RoundHalfAwayFromZero(m.y)});
        // A point past the end of the states counts as a non-corner, which keeps the flags as long
        // as the points.
        const bool corner = i < curve.states.size() && curve.states[i] == Corner;
        result.cornerFlags.push_back(corner ? 1 : 0);
    }
    return result;
}

// The first path that can be cloned and, for a CQorBezierPath, converted decides the outcome;
// later ones are not tried. An error from LineOfCornerPath comes back as an engaged result, so the
// caller can tell it from finding nothing.
SearchResult SearchForLine(const CNode& start, bool selectedOnly)
{
    for (const CNode& node : NodeRangeC(start)) {
        if (!node.IsPathNode() || (selectedOnly && !(node.GetFlags() & kDrawNodeSelected)))
            continue;
        std::unique_ptr<CNode> clone = node.Clone();
        if (!clone)
            continue;
        const CMatrix3x3 ctm = node.GetCTM();
        clone->SetTransform(ctm);
        if (const auto* bezier = dynamic_cast<const CQorBezierPath*>(clone.get())) {
            std::unique_ptr<CNode> converted = ConvertQorBezierPathToQorCurvePath(*bezier);
            if (!converted)
                continue;
            clone = std::move(converted);
        }
        const auto* path = dynamic_cast<const CPathBaseT<StatesCornerNonCorner>*>(clone.get());
        // Another kind of path ends this search instead of being passed over.
        if (!path)
            return nullopt;
        return LineOfCornerPath(*path, ctm);
    }
    return nullopt;
}

// Turns by the negative of the angle whose cosine and sine are c and s. With origin (0, 0), c =
// 0.6 and s = 0.8, the point (30, 40) lands on (50, 0).
PointI RotatedAbout(PointI p, PointI origin, double c, double s)
{
    const double dx = static_cast<double>(p.x) - origin.x, dy = static_cast<double>(p.y) - origin.y;
    return {origin.x + RoundHalfAwayFromZero(c * dx + s * dy), origin.y + RoundHalfAwayFromZero(c * dy - s * dx)};
}

std::vector<PointI> RunningStitchOf(const std::vector<PointI>& points, const std::vector<std::int32_t>& flags,
                                    std::uint32_t step)
{
    std::vector<PointI> out;
    // The shorter list sets the count, so neither array is read past its end.
    const std::size_t n = std::min(points.size(), flags.size());
    RunningStitch(points.data(), flags.data(), static_cast<int>(n), step, out);
    return out;
}

} // namespace

QorCurveForSpxOrMotifsResult ExtractQorCurveForSpxOrMotifs(const CNode* start,
                                                           EQorCurveForSpxOrMotifsStrategy strategy,
                                                           bool leftToRight, int maxEndHeightDifference)
{
    if (!start || strategy != EQorCurveForSpxOrMotifsStrategy::SelectedElseFirst)
        return ErrorResult(EQorCurveForSpxOrMotifsError::NoPath);
    SearchResult found = SearchForLine(*start, true);
    // Runs only when the selected search found nothing. A selected path with two curves has
    // already answered NotSingleCurve and stops here.
    if (!found)
        found = SearchForLine(*start, false);
    if (!found)
        return ErrorResult(EQorCurveForSpxOrMotifsError::NoPath);
    QorCurveForSpxOrMotifsResult& result = *found;
    if (result.error)
        return result;
    auto& points = result.points;
    auto& flags = result.cornerFlags;
    if (leftToRight && points.size() >= 2 && points.front().x > points.back().x) {
        std::reverse(points.begin(), points.end());
        std::reverse(flags.begin(), flags.end());
    }
    if (points.size() >= 2) {
        // Widened to 64 bits so the difference of two int coordinates cannot overflow.
        const std::int64_t dy = std::int64_t(points.front().y) - points.back().y;
        // Ends (0, 10) and (100, 13) with a limit of 5 gain the corner (100, 10). The ends are
        // then level, so Breakup takes its plain branch.
        if (dy != 0 && std::llabs(dy) <= maxEndHeightDifference) {
            flags.back() = 1;
            points.push_back({points.back().x, points.front().y});
            flags.push_back(1);
        }
    }
    return result;
}

optional<std::vector<PointI>> QorCurveForSpxOrMotifsResult::RotatedCurvePointsIfNeeded() const
{
    if (points.size() < 2 || points.front().y == points.back().y)
        return nullopt;
    const PointI first = points.front(), last = points.back();
    // Not zero, since the end heights differ here, so the divisions below are defined.
    const double d = Maths::DistanceBetween2Points(first, last);
    const double c = (static_cast<double>(last.x) - first.x) / d;
    const double s = (static_cast<double>(last.y) - first.y) / d;
    std::vector<PointI> rotated;
    rotated.reserve(points.size());
    for (const PointI p : points)
        rotated.push_back(RotatedAbout(p, first, c, s));
    return rotated;
}

// Level ends are not tested: the added point then equals the last one, and Breakup drops this list
// because there is no rotated one.
optional<std::pair<std::vector<PointI>, std::vector<std::int32_t>>>
QorCurveForSpxOrMotifsResult::StitchAddedCurveCornerPointsIfNeeded() const
{
    if (points.size() < 2)
        return nullopt;
    std::pair<std::vector<PointI>, std::vector<std::int32_t>> out{points, cornerFlags};
    if (!out.second.empty())
        out.second.back() = 1;
    out.first.push_back({points.back().x, points.front().y});
    out.second.push_back(1);
    return out;
}

RunningStitchBreakup Breakup(const QorCurveForSpxOrMotifsResult& result, std::uint32_t step)
{
    RunningStitchBreakup out;
    const auto rotated = result.RotatedCurvePointsIfNeeded();
    const auto cornerAdded = result.StitchAddedCurveCornerPointsIfNeeded();
    if (rotated && cornerAdded) {
        // Rotation keeps the count and order of the points, so the original flags still fit; the
        // cornerAdded list is one longer and brings its own.
        out.rotated = RunningStitchOf(*rotated, result.cornerFlags, step);
        out.cornerAdded = RunningStitchOf(cornerAdded->first, cornerAdded->second, step);
    } else {
        out.plain = RunningStitchOf(result.points, result.cornerFlags, step);
    }
    return out;
}

} // namespace QorSoftware::Brushwise
