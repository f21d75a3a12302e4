/*
 * Merges two fills into a new SFillStitch and returns null as soon as a geometric check fails.
 * JoinFillAreas scores pairs of edges lying at the stitch angle and threads one outline into the
 * other at the best pair. JoinFillAreas2 refuses first on mode, bounding boxes and offset across
 * the stitch direction, then resamples both outlines and hands them to CombineTwoPolygons. There
 * CUnion triangulates the points of both rings, keeps the triangles belonging to the region and
 * chains the edges used once into rings. Both routes build their result in MakeJoinedFill, which
 * also sets the start and end.
 */
#include "CanFileManager/StitchToObject/FillOutlineJoining.h"

#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonIntersect.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Triangulate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace QorSoftware::StitchToCan {

using ShapeListObjects::SFillStitch;

namespace {

using IndexedPoint = std::pair<PointI, int>;
using Edge = std::pair<PointI, PointI>;

// A point is dropped only when its angle is above this and its distance from the line between its
// neighbours is below kStraightDistance, so a wide angle alone does not remove a point that sticks
// out.
constexpr double kStraightAngle = 120.0;
constexpr double kStraightDistance = 1.0;
// Chained rings repeat their first point at the end, so four points are a triangle.
constexpr int kMinRingPoints = 4;
// Twice the smallest ring and hole areas kept (300 and 100 square units).
constexpr int64_t kMinDoubleRingArea = 600;
constexpr int64_t kMinDoubleHoleArea = 200;
constexpr double kBridgeLengthFactor = 5.0;
// The cap takes effect above 16384 points, where four times the square root passes 512.
constexpr int64_t kMaxCrossingBands = 512;

constexpr int kCorner = 1;
constexpr int kCandidateTolerance = 8;
constexpr double kPassTolerance = 0.5;
// Caps only the first of the four corner distances in JoinFillAreas, so when all four are 1000 or
// more the first one wins and the second outline is walked backwards.
constexpr double kFarCorner = 1000.0;
constexpr int kUntangleRepeats = 5;
constexpr uint32_t kMixedPattern = 3;
constexpr int32_t kResampleLength = 10;
// Bridging tolerance per unit of density: a density of 4 gives a tolerance of 12, and with
// kBridgeLengthFactor a limit of 60 on the side along one ring.
constexpr double kGapFactor = 3.0;
constexpr double kDegreesToRadians = 0.017453292522222223;
// Travel outside the union: w * 0.1 (millimetres) * 0.4 > 2.0, in that order, so that
// exactly 50 units still pass.
constexpr double kUnitsToMillimetres = 0.1;
constexpr double kOutsideWeight = 0.4;
constexpr double kMaxOutside = 2.0;
// Outlines past these sizes are no design's (8 m of outline, a 100 m edge): they are
// not joined, so corrupt input cannot ask for billions of resampled or raster points.
constexpr double kMaxUnionRingPoints = 8192;
constexpr int64_t kMaxCandidateEdgePixels = int64_t(1) << 20;

// Points of the edge's raster line, in 64 bits (the int count wraps past 2^31).
int64_t RasterLength(const PointI& a, const PointI& b)
{
    // The longer of the two axis spans plus one: from (0, 0) to (3, 7) gives 8.
    return std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y)) + 1;
}

bool CompareIndexedPoint(const IndexedPoint& a, const IndexedPoint& b)
{
    // Orders by point alone and ignores the index, so equal points end up side by side and a
    // stable sort keeps their indices ascending.
    return a.first.x < b.first.x || (a.first.x == b.first.x && a.first.y < b.first.y);
}

bool PointLess(const PointI& a, const PointI& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

bool CompareEdges(const Edge& a, const Edge& b)
{
    if (a.first.x != b.first.x)
        return a.first.x < b.first.x;
    if (a.first.y != b.first.y)
        return a.first.y < b.first.y;
    if (a.second.x != b.second.x)
        return a.second.x < b.second.x;
    return a.second.y < b.second.y;
}

// Puts the lesser end first, so an edge reached from two triangles in opposite directions compares
// equal and can be counted.
Edge MakeEdge(const PointI& a, const PointI& b) { return PointLess(b, a) ? Edge{b, a} : Edge{a, b}; }

float SignedArea(const std::vector<PointI>& ring) { return Maths::AreaOfPolygon(ring.data(), unsigned(ring.size()), false); }

// The edge from pj to pi spans row cy and meets it right of cx.
bool CrossesRight(const PointI& pi, const PointI& pj, double cx, double cy)
{
    const double xi = pi.x, yi = pi.y, xj = pj.x, yj = pj.y;
    // The lower end counts and the upper end does not, so a ring passing through a vertex exactly
    // on the row is counted once. Horizontal edges fail both halves, which also keeps the division
    // below from having a zero divisor.
    if (!((yi <= cy && cy < yj) || (yj <= cy && cy < yi)))
        return false;
    // For an edge from (0, 0) to (10, 10) and cy = 5 the crossing lies at x = 5, so a point with
    // cx = 3 has it on its right.
    return (cy - yi) * (xj - xi) / (yj - yi) + xi > cx;
}

void RemoveRepeats(std::vector<PointI>& points)
{
    // Removes adjacent repeats only; a closing point equal to the first stays, and so does a point
    // the ring visits again later.
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

// Points of a ring whose neighbours make nearly a straight line, read around the ring.
void RemoveStraightPoints(std::vector<PointI>& ring)
{
    // The index stays put after an erase, because the next point has moved into its place and must
    // be judged against its new neighbour. Below three points there are no two separate neighbours
    // left, so the loop stops.
    for (size_t j = 0; j < ring.size() && ring.size() >= 3;) {
        const size_t n = ring.size();
        const PointI& before = ring[(j + n - 1) % n];
        const PointI& after = ring[(j + 1) % n];
        if (Maths::GetInternalAngleAtMidPoint(before, ring[j], after) > kStraightAngle &&
            GetDistancePointToLine(ring[j], before, after) < kStraightDistance)
            ring.erase(ring.begin() + std::ptrdiff_t(j));
        else
            ++j;
    }
}

// Union of two rings by triangulation. A point index k below m_nA means ring A, and the rest mean
// ring B shifted by m_nA: with 10 points in A, index 13 is point 3 of B. Run fills the members in
// a fixed order, and Selected, Bridge and Chain rely on that, so an instance serves for one Run.
class CUnion {
public:
    CUnion(std::vector<PointI> a, std::vector<PointI> b, double tolerance)
        : m_a(std::move(a)), m_b(std::move(b)), m_tol(tolerance), m_fiveTol(kBridgeLengthFactor * tolerance)
    {
    }

    bool Run(std::deque<std::vector<PointI>>& out)
    {
        // Both rings are given the same winding, since Selected tells the inner side of an edge
        // from the sign of a cross product.
        if (SignedArea(m_a) > 0)
            std::reverse(m_a.begin(), m_a.end());
        if (SignedArea(m_b) > 0)
            std::reverse(m_b.begin(), m_b.end());
        // Both rings are passed to be changed here, so the counts, the index lists and the
        // crossing tables must be made afterwards.
        bool touched = Maths::UpdateTwoPolygonWithIntersectPoints(m_a, m_b);
        if (touched) {
            RemoveRepeats(m_a);
            RemoveRepeats(m_b);
        }
        m_nA = int(m_a.size());
        m_nB = int(m_b.size());

        std::vector<IndexedPoint> indexed;
        indexed.reserve(size_t(m_nA + m_nB));
        for (int i = 0; i < m_nA; ++i)
            indexed.emplace_back(m_a[size_t(i)], i);
        for (int i = 0; i < m_nB; ++i)
            indexed.emplace_back(m_b[size_t(i)], m_nA + i);
        // Coinciding points become neighbours, with the indices of ring A ahead of those of ring
        // B. The triangulator then gets each position once, while m_lists keeps every ring index
        // that lies on it.
        std::stable_sort(indexed.begin(), indexed.end(), CompareIndexedPoint);
        for (const IndexedPoint& p : indexed) {
            if (!m_distinct.empty() && m_distinct.back() == p.first) {
                m_lists.back().push_back(p.second);
            } else {
                m_distinct.push_back(p.first);
                m_lists.push_back({p.second});
            }
        }

        Maths::CTriangulate triangulate;
        const int count = int(m_distinct.size());
        if (!triangulate.InitializePoints(1, &count, m_distinct.data(), false) || !triangulate.Triangulate())
            return false;
        const int triangleCount = triangulate.GetNumberOfTriangles();
        const Maths::CTriangulate::CTriangle* triangles = triangulate.GetTriangles();
        if (triangleCount <= 0 || !triangles)
            return false;

        // The tables refer to m_a and m_b without copying them, so neither ring may change from
        // here on.
        m_crossingsA = std::make_unique<CRingCrossings>(m_a);
        m_crossingsB = std::make_unique<CRingCrossings>(m_b);
        m_intersectA.SetPolygonData1(m_a.data(), m_nA);
        m_intersectB.SetPolygonData1(m_b.data(), m_nB);

        std::vector<Edge> edges;
        for (int t = 0; t < triangleCount; ++t) {
            const int32_t* v = triangles[t].v;
            // A triangle with a corner outside the distinct points is passed over, as Selected
            // uses the corners as subscripts without checking.
            if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] >= count || v[1] >= count || v[2] >= count)
                continue;
            bool bridged = false;
            if (!Selected(v, bridged))
                continue;
            touched = touched || bridged;
            const PointI& q1 = m_distinct[size_t(v[0])];
            const PointI& q2 = m_distinct[size_t(v[1])];
            const PointI& q3 = m_distinct[size_t(v[2])];
            edges.push_back(MakeEdge(q1, q2));
            edges.push_back(MakeEdge(q2, q3));
            edges.push_back(MakeEdge(q3, q1));
        }
        // Without a reported meeting of the rings and without one bridged triangle, the selection
        // would only give back two separate areas, so there is no union.
        if (!touched)
            return false;

        // Edges shared by two selected triangles lie inside the region.
        std::sort(edges.begin(), edges.end(), CompareEdges);
        // Two triangles side by side give six edges; the shared one occurs twice and goes, and the
        // remaining four form the outline. Sorting has put equal edges together, so counting each
        // run is enough.
        std::deque<Edge> boundary;
        for (size_t k = 0; k < edges.size();) {
            size_t e = k + 1;
            while (e < edges.size() && edges[e] == edges[k])
                ++e;
            if (e - k == 1)
                boundary.push_back(edges[k]);
            k = e;
        }
        return Chain(boundary, out);
    }

private:
    const PointI& Point(int k) const { return k < m_nA ? m_a[size_t(k)] : m_b[size_t(k - m_nA)]; }
    bool InA(int k) const { return k < m_nA; }

    // Decides whether a triangle belongs to the region by three tests in turn: its third corner
    // lies on the inner side of a ring edge, its centroid lies in either ring, or it spans a
    // narrow gap. Only the last sets bridged, which Run takes as proof that the rings connect.
    bool Selected(const int32_t* v, bool& bridged)
    {
        std::vector<int>& list = m_list;
        list.clear();
        for (int c = 0; c < 3; ++c)
            list.insert(list.end(), m_lists[size_t(v[c])].begin(), m_lists[size_t(v[c])].end());
        // Sorting makes ring neighbours adjacent in the list and puts ring A first, so the front
        // and back alone show whether both rings take part.
        std::sort(list.begin(), list.end());
        const PointI& q1 = m_distinct[size_t(v[0])];
        const PointI& q2 = m_distinct[size_t(v[1])];
        const PointI& q3 = m_distinct[size_t(v[2])];

        // On the inner side of an edge of one ring.
        for (size_t k = 0; k + 1 < list.size(); ++k) {
            // The last index of A and the first of B also differ by one, as 9 and 10 do when A has
            // 10 points, but they form no ring edge.
            if (list[k + 1] - list[k] != 1 || InA(list[k]) != InA(list[k + 1]))
                continue;
            const PointI& a = Point(list[k]);
            const PointI& b = Point(list[k + 1]);
            const PointI& t = !(q1 == a) && !(q1 == b) ? q1 : !(q2 == a) && !(q2 == b) ? q2 : q3;
            // The products are taken in 64 bits because coordinate differences multiplied in 32
            // bits could overflow.
            if ((int64_t(t.x) - a.x) * (int64_t(b.y) - a.y) > (int64_t(b.x) - a.x) * (int64_t(t.y) - a.y))
                return true;
            // Only the first ring edge found is tried. Failing here does not reject the triangle,
            // since it may still lie in the other ring or fill a gap.
            break;
        }

        const double cx = double(int64_t(q1.x) + q2.x + q3.x) / 3.0;
        const double cy = double(int64_t(q1.y) + q2.y + q3.y) / 3.0;
        if (m_crossingsA->Inside(cx, cy) || m_crossingsB->Inside(cx, cy))
            return true;

        // A triangle with all its corners on one ring and its centroid outside both is a notch of
        // that ring, not a gap between the two, and stays open.
        if (!(InA(list.front()) && !InA(list.back())))
            return false;
        bridged = Bridge(list);
        return bridged;
    }

    // Accepts a triangle between the rings when it is thin and short. It expects the sorted list
    // from Selected with its front in ring A and its back in ring B, and treats corners where the
    // rings touch separately.
    bool Bridge(const std::vector<int>& list)
    {
        const int front = list.front(), back = list.back();
        const PointI& sa = Point(front);
        const PointI& sb = Point(back);
        if (!(sa == sb)) {
            size_t k = 1;
            // Looks for the third corner, passing over further indices that lie on either of the
            // two positions already taken.
            while (k < list.size() && (Point(list[k]) == sa || Point(list[k]) == sb))
                ++k;
            if (k >= list.size())
                return false;
            const int pk = list[k];
            const PointI& p = Point(pk);
            const bool inA = InA(pk);
            // The third corner and the anchor share a ring, so the side between them runs along
            // that ring and the other corner lies across the gap. The gap width is measured from
            // that corner to the side.
            const PointI& anchor = inA ? sa : sb;
            const PointI& other = inA ? sb : sa;
            // The crossing and winding tests can only refuse: the cheap measures first.
            if (!(GetDistancePointToLine(other, anchor, p) <= m_tol &&
                  Maths::DistanceBetween2Points(anchor, p) < m_fiveTol))
                return false;
            Maths::CPolygonIntersect& intersect = inA ? m_intersectA : m_intersectB;
            const PointI triangle[3] = {sa, sb, p};
            intersect.SetPolygonData2(triangle, 3);
            std::vector<PointI> crossings;
            std::vector<double> positionsP, positionsQ;
            if (intersect.CheckIntersectionOnly())
                intersect.CollectNewIntersectPoints(crossings, positionsP, positionsQ);
            if (crossings.empty()) {
                const float area = Maths::AreaOfPolygon(triangle, 3, false);
                // With no crossing, the triangle's winding decides. The wanted sign flips when the
                // two corners are half the ring or more apart by index: with 40 points, indices 3
                // and 25 are 22 apart, so the shorter way between them passes the ring's start.
                const bool near = inA ? pk - front < m_nA / 2 : back - pk < m_nB / 2;
                if (near ? !(area <= 0) : !(area > 0))
                    return false;
            }
            return true;
        }

        // Here the rings share the point s, so the gap is a wedge opening from it. The first index
        // off s has to be in ring A and the last one in ring B, or the wedge does not lie between
        // the rings.
        const PointI& s = sa;
        size_t ia = list.size() - 1;
        for (size_t k = 1; k < list.size(); ++k)
            if (!(Point(list[k]) == s)) {
                ia = k;
                break;
            }
        size_t ib = 0;
        for (size_t k = list.size() - 1; k-- > 0;)
            if (!(Point(list[k]) == s)) {
                ib = k;
                break;
            }
        if (!InA(list[ia]) || InA(list[ib]))
            return false;
        const PointI& a = Point(list[ia]);
        int bIndex = list[ib];
        while (Point(bIndex) == a && bIndex > 0)
            --bIndex;
        const PointI& b = Point(bIndex);
        // Either wedge side may be the longer one, so it is enough that one of the two ends lies
        // close to the line through s and the other.
        return GetDistancePointToLine(b, a, s) <= m_tol || GetDistancePointToLine(a, b, s) <= m_tol;
    }

    // Joins loose edges end to end into rings, using up the list. The largest ring is kept at the
    // front as the outline and the others follow as holes.
    bool Chain(std::deque<Edge>& edges, std::deque<std::vector<PointI>>& out) const
    {
        out.clear();
        while (!edges.empty()) {
            std::vector<PointI> ring{edges.front().first, edges.front().second};
            edges.pop_front();
            while (!(ring.back() == ring.front())) {
                const PointI last = ring.back();
                auto next = std::find_if(edges.begin(), edges.end(),
                                         [&](const Edge& e) { return e.first == last || e.second == last; });
                // An open ring cannot be completed: no sound outline comes of it.
                if (next == edges.end())
                    return false;
                // Edges are stored with the lesser end first, not in walking order, so the ring
                // continues with whichever end is not the current one.
                ring.push_back(next->first == last ? next->second : next->first);
                edges.erase(next);
            }
            if (ring.size() >= size_t(kMinRingPoints))
                RemoveStraightPoints(ring);
            // The first ring gets the opposite winding to those after it, so the outline and the
            // holes run in different directions.
            if (out.empty() ? SignedArea(ring) > 0 : SignedArea(ring) <= 0)
                std::reverse(ring.begin(), ring.end());
            const int64_t area = std::llabs(DoubleRingArea(ring));
            // Slivers are dropped: a square of side 17 doubles to 578 and goes, while one of side
            // 18 doubles to 648 and stays.
            if (ring.size() < size_t(kMinRingPoints) || area <= kMinDoubleRingArea)
                continue;
            if (out.empty()) {
                out.push_back(std::move(ring));
                continue;
            }
            const std::vector<PointI>& outer = out.front();
            // If neither ring holds the first point of the other, they lie apart and the union is
            // not one region, so the whole attempt fails.
            if (!Maths::CheckPointInPolygon(outer.data(), int(outer.size()), ring.front()) &&
                !Maths::CheckPointInPolygon(ring.data(), int(ring.size()), outer.front()))
                return false;
            // The order in which rings are found says nothing about their size, so a larger ring
            // takes over the front from the one held there.
            if (area > std::llabs(DoubleRingArea(outer)))
                out.push_front(std::move(ring));
            else
                out.push_back(std::move(ring));
        }
        return !out.empty();
    }

    std::vector<PointI> m_a;
    std::vector<PointI> m_b;
    const double m_tol;
    const double m_fiveTol;
    int m_nA = 0;
    int m_nB = 0;
    std::vector<PointI> m_distinct;
    std::vector<std::vector<int>> m_lists;
    std::vector<int> m_list;
    std::unique_ptr<CRingCrossings> m_crossingsA;
    std::unique_ptr<CRingCrossings> m_crossingsB;
    Maths::CPolygonIntersect m_intersectA;
    Maths::CPolygonIntersect m_intersectB;
};

struct Outline {
    std::vector<PointI> points;
    std::vector<int> types;
    size_t groups = 0;
};

Outline ReadOutline(const SFillStitch* fill)
{
    Outline o;
    std::vector<int> sizes;
    CollectObjectShapePoints(const_cast<SFillStitch*>(fill), &o.points, &o.types, &sizes);
    o.groups = sizes.size();
    // Points without a type count as corners, so both arrays have equal length and can be indexed
    // together.
    o.types.resize(o.points.size(), kCorner);
    return o;
}

// A fill without a shape counts as having no holes.
bool HasHoles(const SFillStitch* fill) { return fill->Shape() && !fill->Shape()->holes.empty(); }

void CloseOutline(Outline& o)
{
    // With the first point repeated at the end, the closing edge can be found as an ordinary pair
    // of neighbours.
    if (!o.points.empty() && !(o.points.back() == o.points.front())) {
        o.points.push_back(o.points.front());
        o.types.push_back(o.types.front());
    }
}

int32_t DensityOf(const SFillStitch* fill) { return fill->GetDensityData().baseDensity; }
int32_t GradientOf(const SFillStitch* fill) { return fill->GetDensityData().mode; }

// The new fill takes the first fill's settings; mixed patterns give the plain one.
std::unique_ptr<SFillStitch> MakeJoinedFill(const std::vector<PointI>& points, std::vector<int32_t>& types,
                                            const SFillStitch* first, const SFillStitch* second)
{
    auto fill = std::make_unique<SFillStitch>(points.data(), types.data(), int32_t(points.size()));
    fill->CopyProperties(first);
    // Set after CopyProperties so that the copied settings cannot overwrite the mixed pattern.
    if (first->pattern != second->pattern)
        fill->pattern = kMixedPattern;
    // The joined fill begins where the first fill began and ends where the second one ended, which
    // keeps the thread's way in and out. The old points may not be on the new outline, so the
    // nearest ones stand in for them.
    const PointI* start = first->GetFirstPoint(nullptr);
    const PointI* end = second->GetLastPoint(nullptr);
    if (start)
        fill->SetStartIndex(int32_t(fill->FindNearestPointOnOutline(*start)), ShapeListObjects::ESetIndexFailure::Accept);
    if (end)
        fill->SetEndIndex(int32_t(fill->FindNearestPointOnOutline(*end)), ShapeListObjects::ESetIndexFailure::Accept);
    return fill;
}

// Needle points of a 1 mm running stitch along the points.
std::vector<PointI> Resample(const std::vector<PointI>& points, const std::vector<int32_t>& types)
{
    std::vector<PointI> out;
    ShapeListObjects::CStitchManager::RunningStitch(points.data(), types.data(), int32_t(points.size()),
                                                    kResampleLength, out, true,
                                                    ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
    return out;
}

// Closes the outline and spaces points along it. Bridge accepts only short sides along a ring, so
// long straight edges need points between their ends. An overlong outline gives an empty result,
// which the caller turns into a refusal.
std::vector<PointI> ResampleClosed(std::vector<PointI> points)
{
    if (!points.empty() && !(points.back() == points.front()))
        points.push_back(points.front());
    double length = 0;
    for (size_t k = 1; k < points.size(); ++k)
        length += Maths::DistanceBetween2Points(points[k - 1], points[k]);
    // The limit is reached at 81920 units of outline, and it is checked before any points are
    // produced.
    if (length / kResampleLength > kMaxUnionRingPoints)
        return {};
    const std::vector<int32_t> types(points.size(), kCorner);
    std::vector<PointI> out = Resample(points, types);
    RemoveRepeats(out);
    return out;
}

// Where the points lie across the direction m.
std::pair<double, double> Across(const std::vector<PointI>& points, double s, double c)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const PointI& p : points) {
        // This is the signed distance from the origin across the direction (c, s). At 0 degrees it
        // becomes -y, so the range covers the rows that the stitches occupy.
        const double t = p.x * s - p.y * c;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return {lo, hi};
}

} // namespace

bool CrossingsInside(const std::vector<PointI>& ring, double cx, double cy)
{
    bool inside = false;
    const size_t n = ring.size();
    // The index j starts at the last point, so the closing edge is included; for an empty ring the
    // loop body does not run and the result is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        inside ^= CrossesRight(ring[i], ring[j], cx, cy);
    return inside;
}

// Sorts the edges into horizontal bands so that a query reads one band instead of the whole ring.
// The ring is held by reference and must outlive this object unchanged. An empty ring keeps
// m_bottom below m_top, which makes Inside answer false before it touches the empty band list.
CRingCrossings::CRingCrossings(const std::vector<PointI>& ring) : m_ring(ring)
{
    const size_t n = ring.size();
    if (n == 0)
        return;
    int64_t top = ring[0].y, bottom = ring[0].y;
    for (const PointI& p : ring) {
        top = std::min<int64_t>(top, p.y);
        bottom = std::max<int64_t>(bottom, p.y);
    }
    // About four times the square root of the points, so that a band holds a few edges
    // and long edges do not fill too many bands.
    const int64_t bands = std::clamp<int64_t>(int64_t(4.0 * std::sqrt(double(n))), 1, kMaxCrossingBands);
    m_top = top;
    m_bottom = bottom;
    // The one added after the division rounds the height up and keeps it above zero. With 100
    // points and rows 0 to 399, 40 bands are asked for, the height is 399 / 40 + 1 = 10, and 399 /
    // 10 + 1 = 40 bands are made.
    m_bandHeight = std::max<int64_t>((bottom - top) / bands + 1, 1);
    m_bands.resize(size_t((bottom - top) / m_bandHeight + 1));
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const int64_t lo = std::min(ring[i].y, ring[j].y), hi = std::max(ring[i].y, ring[j].y);
        // Horizontal edges cannot pass the row test in CrossesRight, so leaving them out changes
        // no result.
        if (lo == hi)
            continue;
        // An edge is entered in every band it reaches, so the band of a row holds all edges that
        // can span the row and the parity matches that of CrossingsInside.
        for (int64_t band = (lo - top) / m_bandHeight; band <= (hi - top) / m_bandHeight; ++band)
            m_bands[size_t(band)].push_back(uint32_t(i));
    }
}

bool CRingCrossings::Inside(double cx, double cy) const
{
    // Only edges with lo <= cy < hi count, so nothing outside the rows can be inside.
    if (!(cy >= double(m_top) && cy <= double(m_bottom)))
        return false;
    const int64_t band = std::min<int64_t>(int64_t(std::floor((cy - double(m_top)) / double(m_bandHeight))),
                                           int64_t(m_bands.size()) - 1);
    const size_t n = m_ring.size();
    bool inside = false;
    // The stored index is the edge's end, and its start is the point before it, wrapping to the
    // last point for index 0.
    for (uint32_t i : m_bands[size_t(band)])
        inside ^= CrossesRight(m_ring[i], m_ring[i == 0 ? n - 1 : i - 1], cx, cy);
    return inside;
}

int64_t DoubleRingArea(const std::vector<PointI>& ring)
{
    int64_t sum = 0;
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const PointI& p = ring[k];
        const PointI& q = ring[(k + 1) % n];
        // A square of side 10 gives 200 or -200 depending on its direction, so callers comparing
        // sizes take the absolute value. A repeated closing point adds zero.
        sum += int64_t(p.x) * q.y - int64_t(p.y) * q.x;
    }
    return sum;
}

bool CombineTwoPolygons(const std::vector<PointI>& a, const std::vector<PointI>& b,
                        std::deque<std::vector<PointI>>& out, double tolerance)
{
    if (a.empty() || b.empty())
        return false;
    CUnion combination(a, b, tolerance);
    return combination.Run(out);
}

// Keeps the stored points of both outlines and only changes the order in which they are walked, so
// curve and corner types survive the join. A larger pass allows the two edges to lie further
// apart.
std::unique_ptr<SFillStitch> JoinFillAreas(const SFillStitch* first, const SFillStitch* second, int pass)
{
    if (!first || !second || HasHoles(first) || HasHoles(second))
        return nullptr;
    Outline p = ReadOutline(first);
    Outline q = ReadOutline(second);
    // At least two points each also guarantees that nQ - 2 below does not wrap.
    if (p.points.size() < 2 || q.points.size() < 2)
        return nullptr;
    CloseOutline(p);
    CloseOutline(q);
    const size_t nP = p.points.size(), nQ = q.points.size();

    const auto candidates = [](const Outline& o, int angle) {
        std::vector<size_t> list;
        // Only edges at the fill's own stitch angle qualify. The length limit is applied here,
        // before rasterise allocates a point for each pixel.
        for (size_t j = 0; j + 1 < o.points.size(); ++j)
            if (Maths::IsLineSameAngle(angle, o.points[j], o.points[j + 1], kCandidateTolerance) &&
                RasterLength(o.points[j], o.points[j + 1]) <= kMaxCandidateEdgePixels)
                list.push_back(j);
        return list;
    };
    const std::vector<size_t> edgesA = candidates(p, first->angle);
    const std::vector<size_t> edgesB = candidates(q, second->angle);
    if (edgesA.empty() || edgesB.empty())
        return nullptr;

    const double tolerance = pass * kPassTolerance;
    int best = 0;
    size_t ea = 0, eb = 0;
    // Each candidate edge rasterised once for all its pairs.
    const auto rasterise = [](const Outline& o, const std::vector<size_t>& edges) {
        std::vector<std::vector<PointI>> lines(edges.size());
        for (size_t k = 0; k < edges.size(); ++k)
            Maths::LineToPointsArray(&lines[k], o.points[edges[k]], o.points[edges[k] + 1]);
        return lines;
    };
    const std::vector<std::vector<PointI>> linesA = rasterise(p, edgesA);
    const std::vector<std::vector<PointI>> linesB = rasterise(q, edgesB);
    for (size_t a = 0; a < edgesA.size(); ++a)
        for (size_t b = 0; b < edgesB.size(); ++b) {
            const int score = PercentageLineClose(linesA[a], linesB[b], tolerance);
            // The strict comparison keeps the earliest pair among equal scores.
            if (score > best) {
                best = score;
                ea = edgesA[a];
                eb = edgesB[b];
            }
        }
    if (best < 1)
        return nullptr;

    const double lengths[4] = {
        std::min(Maths::DistanceBetween2Points(p.points[ea], q.points[eb]), kFarCorner),
        Maths::DistanceBetween2Points(p.points[ea], q.points[eb + 1]),
        Maths::DistanceBetween2Points(p.points[ea + 1], q.points[eb]),
        Maths::DistanceBetween2Points(p.points[ea + 1], q.points[eb + 1]),
    };
    int smallest = 0;
    for (int k = 1; k < 4; ++k)
        if (lengths[k] < lengths[smallest])
            smallest = k;
    // The nearest pair of corners shows how the edges face each other. Start to start or end to
    // end means they run the same way, so the second outline is walked backwards to avoid crossing
    // over at the splice.
    const bool backwards = smallest == 0 || smallest == 3;

    std::vector<PointI> points;
    std::vector<int32_t> types;
    points.reserve(nP + nQ);
    const auto take = [&](const Outline& o, size_t k) {
        points.push_back(o.points[k]);
        types.push_back(o.types[k]);
    };
    for (size_t k = 0; k <= ea; ++k)
        take(p, k);
    if (backwards) {
        for (size_t k = eb + 1; k-- > 0;)
            take(q, k);
        // The descent starts at nQ - 2 because the last point repeats the first, which has just
        // been taken. With five stored points and eb = 1, walking backwards gives 1, 0, 3, 2 and
        // walking forwards gives 2, 3, 4, 1.
        for (size_t k = nQ - 2; k >= eb + 1 && k < nQ; --k)
            take(q, k);
    } else {
        for (size_t k = eb + 1; k < nQ; ++k)
            take(q, k);
        for (size_t k = 1; k <= eb; ++k)
            take(q, k);
    }
    for (size_t k = ea + 1; k < nP; ++k)
        take(p, k);

    size_t w = 0;
    // Points and types are compacted together, so a repeat at the splice disappears without
    // shifting the types against the points.
    for (size_t k = 0; k < points.size(); ++k)
        if (w == 0 || !(points[k] == points[w - 1])) {
            points[w] = points[k];
            types[w] = types[k];
            ++w;
        }
    points.resize(w);
    types.resize(w);
    // Untangling one crossing may leave another, so it is repeated until nothing is reported, with
    // a fixed limit so that it must end.
    for (int r = 0; r < kUntangleRepeats; ++r)
        if (!Maths::HandleIntersectedPolygon(points.data(), int(points.size())))
            break;

    std::unique_ptr<SFillStitch> fill = MakeJoinedFill(points, types, first, second);
    CorrectCornerPoints(fill.get());
    return fill;
}

// Joins by area instead of by edge, so the fills need no matching straight cut. The tests run from
// cheap to costly, and the larger of the two densities sets the scale for all gap limits.
std::unique_ptr<SFillStitch> JoinFillAreas2(const SFillStitch* first, const SFillStitch* second, size_t i,
                                            size_t j, const S2CObjects& records)
{
    if (!first || !second || GradientOf(first) != 0 || GradientOf(second) != 0)
        return nullptr;
    const int32_t d = std::max(DensityOf(first), DensityOf(second));
    const auto outlineOf = [](const SFillStitch* fill) {
        std::vector<PointI> points;
        if (fill->Shape() && fill->Shape()->outline)
            points = fill->Shape()->outline->points;
        return points;
    };
    const std::vector<PointI> outlineA = outlineOf(first);
    const std::vector<PointI> outlineB = outlineOf(second);
    if (outlineA.empty() || outlineB.empty())
        return nullptr;

    const auto grown = [d](const std::vector<PointI>& o) {
        CommonTypes::RectI r = Maths::GetBoundingRectangle(o.data(), int(o.size()));
        // Each box grows by d, so boxes up to 2 * d apart still pass. The sums are in 64 bits so
        // that extreme coordinates do not wrap.
        return std::array<int64_t, 4>{int64_t(r.left) - d, int64_t(r.top) - d, int64_t(r.right) + d,
                                      int64_t(r.bottom) + d};
    };
    const auto ra = grown(outlineA), rb = grown(outlineB);
    if (ra[0] > rb[2] || rb[0] > ra[2] || ra[1] > rb[3] || rb[1] > ra[3])
        return nullptr;

    const int64_t areaA = DoubleRingArea(outlineA);
    const int64_t areaB = DoubleRingArea(outlineB);

    const std::vector<PointI> sa = ResampleClosed(outlineA);
    const std::vector<PointI> sb = ResampleClosed(outlineB);
    if (sa.empty() || sb.empty())
        return nullptr;

    const int a = first->angle;
    int b = second->angle;
    // Stitch angles repeat every 180 degrees, so the second is brought within 90 of the first
    // before averaging. Angles 170 and 10 become 170 and 190 with a mean of 180, where the plain
    // mean of 90 would be at right angles to the stitches.
    while (b - a > 90)
        b -= 180;
    while (b - a < -90)
        b += 180;
    const double m = (a + b) * 0.5 * kDegreesToRadians;
    const double s = std::sin(m), c = std::cos(m);
    const auto [minA, maxA] = Across(sa, s, c);
    const auto [minB, maxB] = Across(sb, s, c);
    const double gap = double(int64_t(d) * 2);
    // With d = 4 the gap is 8: if the first fill ends at 100 across the stitches, a second one
    // starting at 108 passes and one starting at 109 is refused.
    if (minB > maxA + gap || minA > maxB + gap)
        return nullptr;

    std::deque<std::vector<PointI>> rings;
    if (!CombineTwoPolygons(sa, sb, rings, kGapFactor * d) || rings.empty())
        return nullptr;
    const std::vector<PointI>& outline = rings.front();

    std::vector<PointI> travel;
    // Only the records strictly between the two fills count. One without points leaves the travel
    // unknown, so the join is refused.
    for (size_t r = i + 1; r < j && r < records.size(); ++r) {
        std::vector<PointI> points;
        CollectObjectShapePoints(records[r].object.get(), &points, nullptr, nullptr);
        if (points.empty())
            return nullptr;
        travel.insert(travel.end(), points.begin(), points.end());
    }
    double outside = 0;
    bool wasOutside = false;
    for (size_t k = 0; k < travel.size(); ++k) {
        if (Maths::CheckPointInPolygon(outline.data(), int(outline.size()), travel[k])) {
            // A step counts only when both its ends are outside; the first point outside merely
            // arms the flag. Four outside points in a row, 20 units apart, make 60 units, which
            // weigh 60 * 0.1 * 0.4 = 2.4 and are refused.
            wasOutside = false;
        } else if (wasOutside && k > 0) {
            outside += Maths::DistanceBetween2Points(travel[k], travel[k - 1]);
        } else {
            wasOutside = true;
        }
    }
    if (outside * kUnitsToMillimetres * kOutsideWeight > kMaxOutside)
        return nullptr;

    const int64_t area = std::llabs(DoubleRingArea(outline));
    // A union cannot be smaller than either of its parts, so a smaller outline shows that some
    // area was lost on the way.
    if (std::llabs(areaA) > area || std::llabs(areaB) > area)
        return nullptr;

    std::vector<int32_t> types(outline.size(), kCorner);
    std::unique_ptr<SFillStitch> fill = MakeJoinedFill(outline, types, first, second);

    for (size_t r = 1; r < rings.size(); ++r) {
        const std::vector<PointI>& hole = rings[r];
        if (std::llabs(DoubleRingArea(hole)) <= kMinDoubleHoleArea ||
            !Maths::CheckPointInPolygon(outline.data(), int(outline.size()), hole.front()))
            continue;
        std::vector<int32_t> holeTypes(hole.size(), kCorner);
        fill->AddHole(hole.data(), holeTypes.data(), int32_t(hole.size()),
                      ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle);
    }

    // Keeps a fill's existing hole when its outline does not cross the other fill's outline. The
    // test uses the resampled hole so that curves count in their real course, but the stored
    // points and types are what is added.
    const auto carryHoles = [&](const SFillStitch* owner, const std::vector<PointI>& other) {
        if (!owner->Shape())
            return;
        Maths::CPolygonIntersect intersect;
        intersect.SetPolygonData1(other.data(), int(other.size()));
        for (const ShapeListObjects::MyObjPtsWithCorners& hole : owner->Shape()->holes) {
            std::vector<int32_t> holeTypes;
            for (ShapeListObjects::ECurvePointType t : hole.types)
                holeTypes.push_back(int32_t(t));
            // AddHole is given one type per point, so missing types are filled up as corners.
            holeTypes.resize(hole.points.size(), kCorner);
            const std::vector<PointI> resampled = Resample(hole.points, holeTypes);
            intersect.SetPolygonData2(resampled.data(), int(resampled.size()));
            if (!intersect.CheckIntersectionOnly())
                fill->AddHole(hole.points.data(), holeTypes.data(), int32_t(hole.points.size()),
                              ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle);
        }
    };
    // Each fill's holes are tested against the other fill's resampled outline, hence the swapped
    // pairing.
    carryHoles(first, sb);
    carryHoles(second, sa);
    return fill;
}

} // namespace QorSoftware::StitchToCan
