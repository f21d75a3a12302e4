/*
 * Turns one kind of path node into another by building a new node, copying the shared node data
 * and then translating the curves one by one. Corner/non-corner curves become point triples by way
 * of flag arrays and Maths::CQorBezierCurve, or split-up cubics by way of a cardinal spline for
 * each run. The opposite direction fits corner-flag points to the triples. AddWholeTriples and
 * FittedPointsOfTriples decide which curves are kept, so a result can hold fewer curves than its
 * source.
 */
#include "Brushwise/Draw/PathConversions.h"

#include "Maths/BezierCurve.h"
#include "Maths/CardinalSpline.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

// Fill, line, flags, the whole transform and the name.
template <class Target, class Source>
void TakeOverNodeData(Target& target, const Source& source)
{
    // The parent link is not among the copied data; the conversions that want it call
    // SetParentLink themselves.
    target.fill = source.fill;
    target.line = source.line;
    target.SetFlags(source.GetFlags());
    target.SetTransform(source.GetTransform());
    target.SetName(source.GetName());
}

// States are read by index without a check, so count must not exceed curve.states.size(). Callers
// pass the smaller of the point and state counts.
std::vector<std::int32_t> CornerFlagsOf(const CCurve<StatesCornerNonCorner>& curve, std::size_t count)
{
    std::vector<std::int32_t> flags(count);
    for (std::size_t i = 0; i < count; ++i)
        flags[i] = curve.states[i] == Corner ? 1 : 0;
    return flags;
}

// The number of flags decides how many points are read, so curve.points must hold at least that
// many.
PointTripleLists TriplesOfCornerCurve(const CCurve<StatesCornerNonCorner>& curve, const std::vector<std::int32_t>& flags)
{
    PointTripleLists lists;
    const Maths::CQorBezierCurve bezier =
        Maths::CQorBezierCurve::MakeFromQorCurve(curve.points.data(), flags.data(), flags.size());
    lists.points.reserve(3 * bezier.size());
    lists.states.reserve(3 * bezier.size());
    for (const Maths::PointTriple& t : bezier.Triples()) {
        lists.points.insert(lists.points.end(), {t.before, t.point, t.after});
        const auto kind = static_cast<int>(t.type);
        lists.states.push_back(ControlPoint);
        // The number of the triple's type is used directly as a StatesBezierPoint, so the two
        // enums must agree. A type that is no anchor kind adds only two states for its three
        // points; the lists then differ in length and AddWholeTriples drops the whole curve.
        if (kind == CornerAnchor || kind == SmoothAnchor || kind == SymmetricAnchor)
            lists.states.push_back(static_cast<StatesBezierPoint>(kind));
        lists.states.push_back(ControlPoint);
    }
    return lists;
}

// As AddCurveWithPointTriples, the lists moved in rather than copied.
void AddWholeTriples(CQorBezierPath& target, PointTripleLists&& lists)
{
    // Both lists must match and divide by three, since readers find anchor k at index 3k + 1. Two
    // empty lists pass as well and add an empty curve.
    if (lists.points.size() != lists.states.size() || lists.points.size() % 3 != 0)
        return;
    auto& curve = target.curves.emplace_back();
    curve.points = std::move(lists.points);
    curve.states = std::move(lists.states);
}

// The fitted corner-flag points of a curve of whole triples; none for other curves.
// A state that is no anchor kind keeps the kind before it (smooth at the start).
optional<std::pair<std::vector<PointI>, std::vector<std::int32_t>>>
FittedPointsOfTriples(const CCurve<StatesBezierPoint>& curve)
{
    const std::size_t n = curve.points.size();
    if (n == 0 || curve.states.size() != n || n % 3 != 0)
        return {};
    std::vector<Maths::PointTriple> triples;
    triples.reserve(n / 3);
    // Declared outside the loop so that an unknown state can reuse the kind of the triple before
    // it.
    auto kind = Maths::EPointTripleType::Smooth;
    for (std::size_t k = 0; k < n / 3; ++k) {
        // The anchor's state stands in the middle of its triple: index 1 for k = 0, 4 for k = 1.
        // An anchor marked ControlPoint is read as a corner.
        switch (curve.states[3 * k + 1]) {
        case ControlPoint:
        case CornerAnchor: kind = Maths::EPointTripleType::Corner; break;
        case SmoothAnchor: kind = Maths::EPointTripleType::Smooth; break;
        case SymmetricAnchor: kind = Maths::EPointTripleType::Symmetric; break;
        default: break;
        }
        triples.push_back({kind, curve.points[3 * k], curve.points[3 * k + 1], curve.points[3 * k + 2]});
    }
    auto fitted = Maths::CQorBezierCurve(std::move(triples)).ConvertToQorCurve(false);
    // The caller hands points and flags to AddCurve with a single length, so lists of unequal size
    // cannot be used.
    if (fitted.first.empty() || fitted.first.size() != fitted.second.size())
        return {};
    return fitted;
}

// One body serves both target kinds: the caller passes in an empty node of the kind it wants and
// gets the same node back filled.
template <class Target>
std::unique_ptr<Target> FitTriplesInto(std::unique_ptr<Target> target, const CQorBezierPath& source)
{
    TakeOverNodeData(*target, source);
    target->SetParentLink(source.GetParent());
    for (const auto& curve : source.curves)
        if (const auto fitted = FittedPointsOfTriples(curve))
            target->AddCurve(fitted->first.data(), fitted->second.data(), fitted->first.size());
    return target;
}

} // namespace

std::unique_ptr<CQorBezierPath> ConvertBezierPathToQorBezierPath(const CBezierPath& source)
{
    auto target = MakeQorBezierPath();
    TakeOverNodeData(*target, source);
    target->SetParentLink(source.GetParent());
    for (const auto& curve : source.curves) {
        // Limiting n to the shorter list keeps both the flag copy and the split-up reader within
        // bounds.
        const std::size_t n = std::min(curve.points.size(), curve.states.size());
        const std::vector<std::int32_t> flags = CornerFlagsOf(curve, n);
        if (auto lists = GetPointTriplesFromBezierSplitUpCurve(curve.points.data(), flags.data(), n))
            AddWholeTriples(*target, std::move(*lists));
    }
    return target;
}

std::unique_ptr<CCardinalPath> ConvertQorBezierPathToCardinal(const CQorBezierPath& source)
{
    return FitTriplesInto(MakeCardinalPath(), source);
}

std::unique_ptr<CQorCurvePath> ConvertQorBezierPathToQorCurvePath(const CQorBezierPath& source)
{
    return FitTriplesInto(MakeQorCurvePath(), source);
}

std::unique_ptr<CBezierPath> ConvertCardinalToBezierPath(const CCardinalPath& source)
{
    auto target = MakeBezierPath();
    TakeOverNodeData(*target, source);
    for (const auto& curve : source.curves) {
        std::vector<PointF> out;
        std::vector<StatesCornerNonCorner> states;
        // Neighbouring pieces share their joining point. Points and states are always pushed in
        // pairs, so out and states stay the same length.
        for (const CurveSection& piece : SplitUpCornerNonCornerCurveIntoRuns(curve)) {
            const std::vector<PointF>& q = piece.first;
            if (piece.second == PathCurveCubic) {
                const std::vector<PointF> c = Maths::CardinalSplineToCubicBezier(
                    q.data(), static_cast<int>(q.size()), false, kConversionTension);
                for (std::size_t t = 0; t < c.size(); ++t) {
                    // The piece before has already stored this joint; storing it again would shift
                    // the groups of three that follow.
                    if (t == 0 && !out.empty())
                        continue;
                    out.push_back(c[t]);
                    // Only the ends of a run are corners. A run of 3 points gives 7 spline points:
                    // 0 and 6 become Corner, 1 to 5 NonCorner.
                    states.push_back(t == 0 || t + 1 == c.size() ? Corner : NonCorner);
                }
            } else {
                // Straight pieces keep their points as they are, all corners, and also skip a
                // joint that is already stored.
                for (std::size_t t = out.empty() ? 0 : 1; t < q.size(); ++t) {
                    out.push_back(q[t]);
                    states.push_back(Corner);
                }
            }
        }
        if (!states.empty())
            states.back() = Corner;
        // A curve is added even when no piece gave points, so curve indexes match those of the
        // source.
        auto& added = target->curves.emplace_back();
        added.points.reserve(out.size());
        added.states.reserve(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            added.points.push_back(out[i]);
            added.states.push_back(states[i]);
        }
    }
    return target;
}

std::unique_ptr<CQorBezierPath> ConvertCardinalToQorBezierPath(const CCardinalPath& source)
{
    auto target = MakeQorBezierPath();
    TakeOverNodeData(*target, source);
    for (const auto& curve : source.curves) {
        const std::size_t n = std::min(curve.points.size(), curve.states.size());
        // Unlike the curve path version below, the end triples are kept as the Bezier chain made
        // them, even when the curve is closed.
        AddWholeTriples(*target, TriplesOfCornerCurve(curve, CornerFlagsOf(curve, n)));
    }
    return target;
}

std::unique_ptr<CQorBezierPath> ConvertQorCurvePathToQorBezierPath(const CQorCurvePath& source)
{
    auto target = MakeQorBezierPath();
    TakeOverNodeData(*target, source);
    target->SetParentLink(source.GetParent());
    for (const auto& curve : source.curves) {
        const std::size_t n = std::min(curve.points.size(), curve.states.size());
        const std::vector<std::int32_t> flags = CornerFlagsOf(curve, n);
        PointTripleLists lists = TriplesOfCornerCurve(curve, flags);
        const std::vector<PointF>& p = curve.points;
        // Closed with smooth ends: the end triples' control points come from the spline
        // through the points either side of the seam.
        if (n >= 2 && p[0].x == p[n - 1].x && p[0].y == p[n - 1].y && lists.points.size() >= 3 &&
            (flags[0] == 0 || flags[n - 1] == 0)) {
            // The seam point sits between its two neighbours, so the spline has 3 * 2 + 1 = 7
            // points: c[3] is the seam, c[2] the control before it and c[4] the one after it.
            const PointF q[3] = {p[n - 2], p[0], p[1]};
            const std::vector<PointF> c = Maths::CardinalSplineToCubicBezier(q, 3, false, kConversionTension);
            if (c.size() == 7) {
                // Each end is tested by itself, so a corner at one end keeps its own controls
                // while the smooth end is changed. Only the outer points of a triple are written;
                // the anchors at index 1 and size - 2 stay put.
                if (flags[0] == 0) {
                    lists.points[0] = c[2];
                    lists.points[2] = c[4];
                }
                if (flags[n - 1] == 0) {
                    lists.points[lists.points.size() - 3] = c[2];
                    lists.points[lists.points.size() - 1] = c[4];
                }
            }
        }
        AddWholeTriples(*target, std::move(lists));
    }
    return target;
}

std::unique_ptr<CQorCurvePath> MakeQorCurveFromCardinalPath(const CCardinalPath& source)
{
    auto target = MakeQorCurvePath();
    TakeOverNodeData(*target, source);
    // Must follow TakeOverNodeData, which has just copied the source's flags.
    target->SetFlags(0);
    for (const auto& curve : source.curves) {
        auto& copy = target->curves.emplace_back(curve);
        // front() and back() need at least one state; with exactly one, both name the same
        // element. Where points and states match in number, corner ends also keep
        // ConvertQorCurvePathToQorBezierPath from smoothing across the seam.
        if (!copy.states.empty()) {
            copy.states.back() = Corner;
            copy.states.front() = Corner;
        }
    }
    return target;
}

} // namespace QorSoftware::Brushwise
