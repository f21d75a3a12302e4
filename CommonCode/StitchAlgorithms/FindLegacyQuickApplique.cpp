/*
 * Finds closed outlines sewn next to stopping commands. The design is cut into unbroken runs of
 * visible stitches; within a run, the stretch before each stop is searched first and the stretch
 * after it only if that gave nothing. Candidates pass through steps that fold back double sewing
 * and validate the shape, editing the outline in place; an empty outline means no find. Indices
 * are local to the run until ProcessStitchGroup adds the run's first design index. The last two
 * functions flatten the pieces into parallel arrays.
 */
#include "StitchAlgorithms/FindLegacyQuickApplique.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/MathsFns.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using Maths::DistanceBetween2Points;

namespace {

// These limits are in the units of the stitch positions. A longer step than the first ends an
// outline, and ends closer than the second count as closed.
constexpr double kLongestOutlineStep = 120.0;
constexpr double kNearlyClosed = 50.0;
constexpr double kTieStep = 10.0;
constexpr double kRestartNear = 25.0;

bool IsStoppingCommand(uint8_t type) { return type >= 1 && type <= 3; }

// The turning point of an outline sewn out and back: the first i whose next point is
// the point before it.
bool FindTurningPoint(const Outline& o, size_t& turn)
{
    const size_t n = o.size();
    if (n < 4)
        return false;
    for (size_t i = 1; i + 1 < n; ++i) {
        // A repeated position is no turn: in A A A the outer points are equal although the needle
        // never left.
        if (o[i] == o[i - 1])
            continue;
        // In A B C B A this holds at i = 2, since the points on both sides of C are B.
        if (o[i + 1] == o[i - 1]) {
            turn = i;
            return true;
        }
    }
    return false;
}

} // namespace

// Needs at least six points and an area above 10; the negated comparison refuses a NaN area too.
// The intersection test leaves out the last point, which in a closed outline repeats the first and
// would add a zero-length edge.
bool isDetectedClosedShapeValid(const Outline& o)
{
    if (o.size() < 6)
        return false;
    if (!(Maths::AreaOfPolygon(o.data(), unsigned(o.size()), true) > 10.0f))
        return false;
    return !MathsFns::IsPolygonSelfIntersecting(o.data(), int(o.size() - 1));
}

// Drops repeated neighbours and keeps the outline if it is valid as a whole. Otherwise it tries
// one shorter closed part from the start, and clears the outline if that fails too.
void ValidateDetectedClosedShape(Outline& o)
{
    o.erase(std::unique(o.begin(), o.end()), o.end());
    if (isDetectedClosedShapeValid(o))
        return;
    if (o.size() >= 20) {
        for (size_t j = 20; j < o.size(); ++j) {
            // Looks for the first return near the start, from index 20 on so that the opening
            // points don't count. With 40 points and o[27] lying 12 from o[0], the candidate is
            // points 0 to 27 plus o[0]. No later return is tried.
            if (DistanceBetween2Points(o[j], o[0]) < kRestartNear) {
                if (j != o.size() - 1) {
                    Outline candidate(o.begin(), o.begin() + std::ptrdiff_t(j + 1));
                    candidate.push_back(o[0]);
                    if (isDetectedClosedShapeValid(candidate)) {
                        o = std::move(candidate);
                        return;
                    }
                }
                break;
            }
        }
    }
    o.clear();
}

bool LocateDoubleStitchRetrunPosition(const Outline& o)
{
    size_t turn = 0;
    return FindTurningPoint(o, turn);
}

// Keeps the longer side of the turning point. With 11 points and the turn at 4, points 10 down to
// 4 remain, in reverse order; with the turn at 7, points 0 to 7 remain. An outline without a turn
// is unchanged.
void HandleDoubleStitchAndObtainShape(Outline& o)
{
    size_t i = 0;
    if (!FindTurningPoint(o, i))
        return;
    if (2 * i < o.size())
        o = Outline(o.rbegin(), o.rend() - std::ptrdiff_t(i));
    else
        o.resize(i + 1);
}

// For outlines whose ends already coincide. The argument is edited as well as returned.
Outline ExtractClosedShapeWithNoTolerance(Outline& o)
{
    HandleDoubleStitchAndObtainShape(o);
    ValidateDetectedClosedShape(o);
    return o;
}

Outline ExtractClosedShapeWithTolerance(Outline& o)
{
    if (o.empty())
        return {};
    if (DistanceBetween2Points(o.back(), o.front()) >= kNearlyClosed) {
        // The ends lie too far apart to be joined, so the outline counts only if validation cut it
        // back to a part that closes exactly.
        ValidateDetectedClosedShape(o);
        if (!o.empty() && o.back() == o.front())
            return o;
        return {};
    }
    // A small tie at the end: its last point repeats the one four places back.
    if (o.size() >= 5 && o.back() == o[o.size() - 5])
        o.resize(o.size() - 4);
    // Closes the remaining gap. If the ends already met, this repeats a point, which validation
    // removes.
    o.push_back(o.front());
    HandleDoubleStitchAndObtainShape(o);
    ValidateDetectedClosedShape(o);
    return o;
}

bool IsAppliqueCommandFollowing(uint64_t index, const std::vector<uint8_t>& types)
{
    return index + 1 < types.size() && types[index + 1] == uint8_t(Qh4::EmbStitchType::Applique);
}

// Walks backwards from the stop, so the outline begins at the stop's position and runs against the
// sewing order. It ends on an exact return to that position, at a step that is too long, or at the
// stitch after the previous stop.
Outline FindClosedShapePrecedingStoppingCommand(size_t k, const std::vector<uint64_t>& stops,
                                                const std::vector<PointI>& positions, const std::vector<uint8_t>& types)
{
    uint64_t s = stops[k];
    const PointI p = positions[s];
    if (s == 0)
        return {};
    // A Stop qualifies only if the entry before it has type 0 and the same position.
    if (types[s] == uint8_t(Qh4::EmbStitchType::Stop) && (types[s - 1] != 0 || positions[s - 1] != p))
        return {};
    const uint64_t b = k == 0 ? 0 : stops[k - 1] + 1;
    // Skips a tie of short steps that ends where it began; otherwise the walk would close on that
    // tiny loop. With s = 30 and positions[25] equal to p, five steps are checked and s becomes
    // 26, so the walk starts at 25. The first test keeps s - 5 within the stretch.
    if (s > b + 4 && positions[s - 5] == p) {
        bool smallTie = true;
        for (uint64_t j = s; j > s - 5; --j)
            smallTie = smallTie && DistanceBetween2Points(positions[j], positions[j - 1]) <= kTieStep;
        if (smallTie)
            s -= 4;
    }
    if (s < b + 1)
        return {};
    Outline o{p};
    // The end test sits at the bottom because i is unsigned and b may be 0: a condition i >= b
    // would then always hold.
    for (uint64_t i = s - 1;; --i) {
        const PointI at = positions[i];
        if (at != o.back()) {
            if (at == p) {
                o.push_back(at);
                return ExtractClosedShapeWithNoTolerance(o);
            }
            if (DistanceBetween2Points(at, o.back()) > kLongestOutlineStep)
                return ExtractClosedShapeWithTolerance(o);
            o.push_back(at);
        }
        if (i == b)
            return ExtractClosedShapeWithTolerance(o);
    }
}

// Walks forward from the stop, watching for a return to the stop's position a or to the first
// position after it, b. The second covers a stop that lies off the outline, with a step leading in
// to it.
Outline FindClosedShapeFollowingStoppingCommand(size_t k, const std::vector<uint64_t>& stops,
                                                const std::vector<PointI>& positions, const std::vector<uint8_t>&)
{
    const uint64_t s = stops[k];
    const uint64_t count = positions.size();
    if (s + 1 >= count)
        return {};
    const PointI a = positions[s];
    PointI b = positions[s + 1];
    if (DistanceBetween2Points(a, b) > kLongestOutlineStep)
        return {};
    const uint64_t e = k + 1 < stops.size() ? stops[k + 1] - 1 : count - 1;
    Outline o{a};
    for (uint64_t i = s + 1; i < e; ++i) {
        const PointI at = positions[i];
        if (at == o.back())
            continue;
        o.push_back(at);
        if (at != a && at != b)
            continue;
        // A return counts from the sixth stitch after the stop. If it is to b, the lead-in point a
        // is removed so that the outline begins and ends at b.
        if (i > s + 5) {
            if (at == b && at != a)
                o.erase(o.begin());
            ValidateDetectedClosedShape(o);
            return o;
        }
        // An early return to a is a small loop: it is discarded, and the search begins again from
        // a with a new b.
        if (at == a) {
            o.assign(1, a);
            if (i + 1 >= count)
                break;
            b = positions[i + 1];
        }
    }
    return ExtractClosedShapeWithTolerance(o);
}

// Compares with the last piece only. The same points in either direction are a duplicate.
bool IsShapeDuplicateWithLastFound(const Outline& o, bool foundBefore, uint64_t stopIndex,
                                   const std::vector<LegacyQuickAppliqueData>& pieces)
{
    if (pieces.empty())
        return false;
    const auto& last = pieces.back();
    const uint64_t lastSize = last.shapeSizes.empty() ? 0 : std::min<uint64_t>(last.shapeSizes.back(), last.points.size());
    const auto lastBegin = last.points.end() - std::ptrdiff_t(lastSize);
    if (o.size() == lastSize &&
        (std::equal(o.begin(), o.end(), lastBegin) || std::equal(o.rbegin(), o.rend(), lastBegin)))
        return true;
    // Also a duplicate if this outline, found before its stop, seems to begin within the stretch
    // of a last piece found after its stop. With that stop at 100 and 40 points the stretch
    // reaches 140; a new stop at 150 with 30 points begins at 120, which overlaps. Point counts
    // stand in for stitch counts, so this is an estimate.
    if (foundBefore && !last.foundBeforeStop && !last.stopIndices.empty())
        return stopIndex - uint64_t(o.size()) < uint64_t(last.points.size()) + last.stopIndices.front();
    return false;
}

void ProcessStitchGroup(const std::vector<PointI>& positions, const std::vector<uint8_t>& types,
                        const std::vector<uint64_t>& stops, uint64_t first, std::vector<LegacyQuickAppliqueData>& pieces)
{
    for (size_t k = 0; k < stops.size(); ++k) {
        const uint64_t s = stops[k];
        // A stop with an appliqué command right behind it is not a legacy piece.
        if (IsAppliqueCommandFollowing(s, types))
            continue;
        bool before = true;
        Outline o = FindClosedShapePrecedingStoppingCommand(k, stops, positions, types);
        if (o.empty()) {
            o = FindClosedShapeFollowingStoppingCommand(k, stops, positions, types);
            before = false;
        }
        if (o.empty())
            continue;
        const uint64_t designIndex = s + first;
        if (!IsShapeDuplicateWithLastFound(o, before, designIndex, pieces)) {
            LegacyQuickAppliqueData piece;
            // Taken before the points are moved out of o.
            piece.shapeSizes = {uint64_t(o.size())};
            piece.points = std::move(o);
            piece.stopIndices = {designIndex};
            piece.foundBeforeStop = before;
            pieces.push_back(std::move(piece));
        } else if (types[s] == uint8_t(Qh4::EmbStitchType::Stop) && before && !pieces.back().foundBeforeStop) {
            // The outline was first met after an earlier stopping command and now ends at a Stop,
            // so the piece is tied to this Stop; its points stay as they were.
            pieces.back().stopIndices.assign(1, designIndex);
            pieces.back().foundBeforeStop = true;
        }
    }
}

std::vector<LegacyQuickAppliqueData> ProcessVisibleStitchGroups(const Qh4::IEmbSubDesign& design,
                                                                const LegacyAppliqueStitchFilter& filter)
{
    std::vector<LegacyQuickAppliqueData> pieces;
    std::vector<PointI> positions;
    std::vector<uint8_t> types;
    std::vector<uint64_t> stops;
    // Design index of the run's first stitch. A run has no gaps, so entry i of the arrays is
    // design stitch first + i.
    uint64_t first = 0;
    const size_t count = design.GetStitchCount();
    auto close = [&] {
        if (!stops.empty())
            ProcessStitchGroup(positions, types, stops, first, pieces);
        positions.clear();
        types.clear();
        stops.clear();
    };
    design.VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned index, unsigned colour) {
        // The cast turns the unsigned block index back into the -1 that the filter may expect.
        const bool visible = !filter || filter(index, int(colour));
        if (visible) {
            if (positions.empty())
                first = index;
            positions.push_back(stitch.pt);
            types.push_back(uint8_t(stitch.stitchType));
            if (IsStoppingCommand(uint8_t(stitch.stitchType)))
                stops.push_back(positions.size() - 1);
        }
        // A hidden stitch ends the run, and so does the design's last stitch, after which no
        // further call would close it. Runs without a stop are dropped.
        if (!visible || size_t(index) + 1 == count)
            close();
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return pieces;
}

std::vector<LegacyQuickAppliqueData> FindAppliquePieces(const Qh4::IEmbSubDesign& design,
                                                        const LegacyAppliqueStitchFilter& filter)
{
    return ProcessVisibleStitchGroups(design, filter);
}

bool FindAppliquePiecesAsPolygons(const Qh4::IEmbSubDesign& design, std::vector<uint64_t>& stopIndices,
                                  std::vector<PointI>& points, std::vector<int32_t>& counts,
                                  const LegacyAppliqueStitchFilter& filter)
{
    const auto pieces = FindAppliquePieces(design, filter);
    if (pieces.empty())
        return false;
    stopIndices.clear();
    points.clear();
    counts.clear();
    for (const auto& piece : pieces) {
        stopIndices.insert(stopIndices.end(), piece.stopIndices.begin(), piece.stopIndices.end());
        points.insert(points.end(), piece.points.begin(), piece.points.end());
        for (const auto n : piece.shapeSizes)
            counts.push_back(int32_t(n));
    }
    return true;
}

bool FindAppliquePiecesAsQorCurves(const Qh4::IEmbSubDesign& design, std::vector<uint64_t>& stopIndices,
                                   std::vector<PointI>& controlPoints, std::vector<int>& pointTypes,
                                   std::vector<int32_t>& counts, const LegacyAppliqueStitchFilter& filter)
{
    stopIndices.clear();
    controlPoints.clear();
    pointTypes.clear();
    counts.clear();
    std::vector<PointI> polygons;
    std::vector<int32_t> polygonCounts;
    if (!FindAppliquePiecesAsPolygons(design, stopIndices, polygons, polygonCounts, filter))
        return false;
    // Start of the current polygon in the joined point list. The counts returned are those of the
    // control points, not of the polygon points.
    size_t at = 0;
    for (const int32_t n : polygonCounts) {
        std::vector<PointI> points;
        std::vector<int> types;
        Maths::GetControlPointsFromPolyline(polygons.data() + at, n, points, types,
                                            Maths::ReduceControlPointsPrecision::Coarse);
        at += size_t(n);
        controlPoints.insert(controlPoints.end(), points.begin(), points.end());
        pointTypes.insert(pointTypes.end(), types.begin(), types.end());
        counts.push_back(int32_t(points.size()));
    }
    return true;
}

} // namespace QorSoftware::StitchAlgorithms
