/*
 * Finds where two closed polygons cross by sweeping their vertices in rows of rising y, and builds
 * new outlines from the crossings. The setters must run first: they store both polygons in a
 * common normal form, on whose orientation the later side tests depend. CheckIntersection gives
 * each crossing a fractional position on both polygons, where 3.25 means a quarter of the way
 * along edge 3. BuildOutlines ranks these records along each polygon and walks from crossing to
 * crossing, with a rule choosing which polygon to follow. The simplicity test reuses the row sweep
 * on a single raw point list.
 */
#include "Maths/PolygonIntersect.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSoftware::Maths {

namespace {

bool XRangesOverlap(PointI a, PointI b, PointI c, PointI d)
{
    return std::max(a.x, b.x) >= std::min(c.x, d.x) && std::max(c.x, d.x) >= std::min(a.x, b.x);
}

std::vector<CPolygonIntersect::PolygonPoint> SortedEvents(const std::vector<PointI>& polygon)
{
    std::vector<CPolygonIntersect::PolygonPoint> events;
    events.reserve(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i)
        events.push_back({int32_t(i), polygon[i]});
    std::sort(events.begin(), events.end(), CPolygonIntersect::ComparePolygonPoint);
    return events;
}

// Position of (x, y) along segment a-b.
double Parameter(PointI a, PointI b, double x, double y)
{
    // Gives 0 at a and 1 at b. A vertical edge is measured by y, because the x formula would
    // divide by zero.
    return b.x != a.x ? (x - a.x) / (double(b.x) - a.x) : (y - a.y) / (double(b.y) - a.y);
}

} // namespace

// Drops repeated neighbours and a closing copy of the first point, then reverses the order if the
// area is positive, keeping the first point in place. Positions in the records count vertices of
// this form, not of the caller's list. Null or an empty input gives an empty polygon.
std::vector<PointI> CPolygonIntersect::NormalForm(const PointI* points, int count)
{
    std::vector<PointI> out;
    if (points == nullptr || count <= 0)
        return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        if (out.empty() || !(out.back() == points[i]))
            out.push_back(points[i]);
    if (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    if (AreaOfPolygon(points, unsigned(count), false) > 0)
        std::reverse(out.begin() + 1, out.end());
    return out;
}

void CPolygonIntersect::SetPolygonData1(const PointI* points, const int& count)
{
    m_polygon1 = NormalForm(points, count);
}

void CPolygonIntersect::SetPolygonData2(const PointI* points, const int& count)
{
    m_polygon2 = NormalForm(points, count);
}

bool CPolygonIntersect::ComparePolygonPoint(const PolygonPoint& a, const PolygonPoint& b)
{
    return a.point.y < b.point.y || (a.point.y == b.point.y && a.point.x < b.point.x);
}

bool CPolygonIntersect::CompareIntersectionPointP(const IntersectionPoint& a, const IntersectionPoint& b)
{
    return a.positionP < b.positionP;
}

bool CPolygonIntersect::CompareIntersectionPointQ(const IntersectionPoint& a, const IntersectionPoint& b)
{
    return a.positionQ < b.positionQ;
}

// Edge i runs from vertex i to vertex i + 1, so a vertex touches the edges vertex - 1 and vertex.
// An edge whose other end has a larger y starts here and becomes active; one whose other end has a
// smaller y ends here and is removed. A horizontal edge is only listed as new, once from each of
// its ends. The function never clears newSegments; callers do that for each row.
void CPolygonIntersect::UpdateActiveSegmentArray(std::vector<int32_t>& active, std::vector<int32_t>& newSegments,
                                                 const PointI* points, int count, int vertex)
{
    const int p = (vertex + count - 1) % count;
    const int s = (vertex + 1) % count;
    const PointI v = points[vertex];
    auto update = [&](int segment, PointI other) {
        if (v.y < other.y) {
            active.push_back(segment);
            newSegments.push_back(segment);
        } else if (v.y == other.y) {
            newSegments.push_back(segment);
        } else {
            std::erase(active, segment);
        }
    };
    update(p, points[p]);
    update(vertex, points[s]);
}

// With collect false it returns at the first crossing and leaves records empty. With collect true
// it sweeps on and returns whether anything was recorded.
bool CPolygonIntersect::CheckIntersection(std::vector<PolygonPoint>& events1, std::vector<PolygonPoint>& events2,
                                          bool collect, std::vector<IntersectionPoint>& records) const
{
    records.clear();
    if (m_polygon1.empty() || m_polygon2.empty())
        return false;
    const std::vector<PointI>& p1 = m_polygon1;
    const std::vector<PointI>& p2 = m_polygon2;
    const int n1 = int(p1.size()), n2 = int(p2.size());
    events1 = SortedEvents(p1);
    events2 = SortedEvents(p2);
    // Polygons whose y ranges do not meet cannot cross, so the sweep is skipped.
    if (events1.front().point.y > events2.back().point.y || events2.front().point.y > events1.back().point.y)
        return false;
    const int32_t endRow = std::min(events1.back().point.y, events2.back().point.y);

    std::vector<int32_t> active1, new1, active2, new2;
    size_t c1 = 0, c2 = 0;
    // Tests AB of polygon 1 against CD of polygon 2; true when the sweep may stop.
    auto test = [&](int32_t ab, int32_t cd) {
        const PointI a = p1[size_t(ab)], b = p1[size_t((ab + 1) % n1)];
        const PointI c = p2[size_t(cd)], d = p2[size_t((cd + 1) % n2)];
        if (!XRangesOverlap(a, b, c, d))
            return false;
        double x = 0, y = 0;
        if (LineIntersectExt(a, b, c, d, x, y) != 1)
            return false;
        if (!collect)
            return true;
        IntersectionPoint r;
        r.point = {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
        r.positionP = ab + Parameter(a, b, x, y);
        // A crossing at the end of the last edge is vertex 0: with n1 = 4, edge 3 and parameter 1
        // give 4, which wraps to 0. Positions thus stay below the vertex count.
        if (r.positionP >= n1)
            r.positionP -= n1;
        r.positionQ = cd + Parameter(c, d, x, y);
        if (r.positionQ >= n2)
            r.positionQ -= n2;
        // True when d lies strictly on the positive cross product side of a to b: a = (0,0), b =
        // (10,0), d = (5,5) compares 0 < 50. Since both polygons have the same orientation, the
        // flag tells the two kinds of crossing apart. The product of two coordinate differences
        // can exceed 64 bits, hence the wider type.
        r.side = __int128(int64_t(b.y) - a.y) * (int64_t(d.x) - a.x) < __int128(int64_t(b.x) - a.x) * (int64_t(d.y) - a.y);
        // Only catches a repeat that directly follows; BuildOutlines removes others after sorting.
        if (records.empty() || !(records.back().point == r.point) || records.back().side != r.side)
            records.push_back(r);
        return false;
    };
    for (;;) {
        const int32_t row = std::min(events1[c1].point.y, events2[c2].point.y);
        new1.clear();
        new2.clear();
        // All vertices of the row are applied for both polygons before any test, so edges starting
        // on the same row already see each other.
        for (; c1 < events1.size() && events1[c1].point.y == row; ++c1)
            UpdateActiveSegmentArray(active1, new1, p1.data(), n1, events1[c1].index);
        for (; c2 < events2.size() && events2[c2].point.y == row; ++c2)
            UpdateActiveSegmentArray(active2, new2, p2.data(), n2, events2[c2].index);
        if ((!new1.empty() || !active1.empty()) && (!new2.empty() || !active2.empty())) {
            // A pair is tested on the row where the later of its edges starts. Two edges that
            // start on the same row come up in both loops, which is one source of repeated
            // records.
            for (int32_t ab : new1)
                for (int32_t cd : active2)
                    if (test(ab, cd))
                        return true;
            for (int32_t cd : new2)
                for (int32_t ab : active1)
                    if (test(ab, cd))
                        return true;
        }
        // Once either polygon has no vertices left there is no next event to read at the top of
        // the loop.
        if (c1 >= events1.size() || c2 >= events2.size() || row >= endRow)
            break;
    }
    return collect && !records.empty();
}

bool CPolygonIntersect::CheckIntersectionOnly() const
{
    std::vector<PolygonPoint> e1, e2;
    std::vector<IntersectionPoint> records;
    return CheckIntersection(e1, e2, false, records);
}

// The outputs are replaced only if there are crossings; on false they keep their old content. True
// can still come with empty lists, when each crossing falls on existing vertices.
bool CPolygonIntersect::CollectNewIntersectPoints(std::vector<PointI>& points, std::vector<double>& positionsP,
                                                  std::vector<double>& positionsQ) const
{
    std::vector<PolygonPoint> e1, e2;
    std::vector<IntersectionPoint> records;
    if (!CheckIntersection(e1, e2, true, records))
        return false;
    points.clear();
    positionsP.clear();
    positionsQ.clear();
    for (const IntersectionPoint& r : records) {
        // Whole positions on both polygons mean that both already have a vertex there. Positions
        // 2.0 and 5.0 are skipped, while 2.0 and 5.5 are kept for both.
        if (r.positionP == std::floor(r.positionP) && r.positionQ == std::floor(r.positionQ))
            continue;
        points.push_back(r.point);
        positionsP.push_back(r.positionP);
        positionsQ.push_back(r.positionQ);
    }
    return true;
}

// Starts at an unvisited crossing, lets rule pick a polygon and direction, copies the vertices up
// to the next crossing on that polygon, and repeats until it is back at the starting point. It
// returns false without touching outlines if there are no crossings, which includes one polygon
// lying wholly inside the other.
template <class Rule>
bool CPolygonIntersect::BuildOutlines(Rule rule, std::vector<std::vector<PointI>>& outlines) const
{
    std::vector<PolygonPoint> e1, e2;
    std::vector<IntersectionPoint> records;
    if (!CheckIntersection(e1, e2, true, records))
        return false;
    std::stable_sort(records.begin(), records.end(), CompareIntersectionPointQ);
    // Goes from the back so that an erase does not shift records still to be compared. There is at
    // least one record here, so size() - 1 cannot wrap.
    for (size_t k = records.size() - 1; k >= 1; --k)
        if (records[k - 1].point == records[k].point && records[k - 1].side == records[k].side)
            records.erase(records.begin() + ptrdiff_t(k));
    const int m = int(records.size());
    for (int k = 0; k < m; ++k)
        records[size_t(k)].indexQ = k;
    std::stable_sort(records.begin(), records.end(), CompareIntersectionPointP);
    for (int k = 0; k < m; ++k)
        records[size_t(k)].indexP = k;
    const std::vector<IntersectionPoint> listP = records;
    // The same records in the second order. Sorting by indexQ rather than positionQ ensures that
    // listQ[k].indexQ is k even where positions tie, so a walk can switch lists by index.
    std::vector<IntersectionPoint> listQ = records;
    std::stable_sort(listQ.begin(), listQ.end(),
                     [](const IntersectionPoint& a, const IntersectionPoint& b) { return a.indexQ < b.indexQ; });

    const std::vector<PointI>& p1 = m_polygon1;
    const std::vector<PointI>& p2 = m_polygon2;
    const int n1 = int(p1.size()), n2 = int(p2.size());
    // Appends the vertices between positions a and b. From 1.25 to 3.5 these are 2 and 3; with n =
    // 5, from 3.5 to 0.5 they are 4 and 0. If b equals a, as with a single record, the walk goes
    // round the whole polygon.
    auto forward = [](const std::vector<PointI>& poly, int n, double a, double b, std::vector<PointI>& out) {
        const int from = int(std::ceil(a)), to = int(std::floor(b));
        if (b > a) {
            for (int v = from; v <= to && v < n; ++v)
                out.push_back(poly[size_t(v)]);
        } else {
            for (int v = from; v < n; ++v)
                out.push_back(poly[size_t(v)]);
            for (int v = 0; v <= to && v < n; ++v)
                out.push_back(poly[size_t(v)]);
        }
    };
    // The mirror of forward: from 3.5 down to 1.25 it appends 3 and 2, and with n = 5, from 0.5 to
    // 3.5 it appends 0 and then 4.
    auto backward = [](const std::vector<PointI>& poly, int n, double a, double b, std::vector<PointI>& out) {
        const int from = int(std::floor(a)), to = int(std::ceil(b));
        if (a > b) {
            for (int v = std::min(from, n - 1); v >= to; --v)
                out.push_back(poly[size_t(v)]);
        } else {
            for (int v = std::min(from, n - 1); v >= 0; --v)
                out.push_back(poly[size_t(v)]);
            for (int v = n - 1; v >= to; --v)
                out.push_back(poly[size_t(v)]);
        }
    };

    std::vector<char> visited(size_t(m), 0);
    for (;;) {
        int start = -1;
        for (int k = 0; k < m && start < 0; ++k)
            if (!visited[size_t(k)])
                start = k;
        if (start < 0)
            break;
        std::vector<PointI> outline{listP[size_t(start)].point};
        visited[size_t(start)] = 1;
        const IntersectionPoint* current = &listP[size_t(start)];
        // One step per record at most: crossings that do not alternate on degenerate
        // input may never lead back to the start.
        for (int step = 0; step < m; ++step) {
            const IntersectionPoint* next = nullptr;
            switch (rule(*current)) {
            case Follow::ForwardP:
                next = &listP[size_t((current->indexP + 1) % m)];
                forward(p1, n1, current->positionP, next->positionP, outline);
                break;
            case Follow::ForwardQ:
                next = &listQ[size_t((current->indexQ + 1) % m)];
                forward(p2, n2, current->positionQ, next->positionQ, outline);
                break;
            case Follow::BackwardQ:
                next = &listQ[size_t((current->indexQ + m - 1) % m)];
                backward(p2, n2, current->positionQ, next->positionQ, outline);
                break;
            }
            outline.push_back(next->point);
            // visited is indexed by P order; records in listQ carry indexP too, so both lists mark
            // the same flag. A marked crossing does not start another outline.
            if (!visited[size_t(next->indexP)]) {
                visited[size_t(next->indexP)] = 1;
                    }
            current = next;
            if (next->point == outline.front())
                break;
        }
        // A walk ended by the step limit may not be back at its start; closing it here makes every
        // outline end with its first point.
        if (!(outline.back() == outline.front()))
            outline.push_back(outline.front());
        outlines.push_back(std::move(outline));
    }
    return true;
}

// Both polygons are followed forwards, and intersect flips which of them is taken at each
// crossing. outlines is cleared even when the result is false.
bool CPolygonIntersect::CalculateIntersectionPolygon(std::deque<std::vector<PointI>>& outlines, bool intersect) const
{
    outlines.clear();
    std::vector<std::vector<PointI>> result;
    if (!BuildOutlines(
            [intersect](const IntersectionPoint& r) { return r.side == intersect ? Follow::ForwardP : Follow::ForwardQ; },
            result))
        return false;
    for (auto& o : result)
        outlines.push_back(std::move(o));
    return true;
}

// Polygon 2 is followed backwards because it has the same orientation as polygon 1; its stretch
// then bounds the remainder from the other side and the outline keeps one direction.
bool CPolygonIntersect::CutPolygon1WithPolygon2(std::vector<std::vector<PointI>>& outlines) const
{
    outlines.clear();
    return BuildOutlines([](const IntersectionPoint& r) { return r.side ? Follow::BackwardQ : Follow::ForwardP; },
                         outlines);
}

bool CPolygonIntersect::IsPolygonSimple(const PointI* points, int count)
{
    if (points == nullptr || count < 1)
        return false;
    const int n = count;
    std::vector<PolygonPoint> events;
    events.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        events.push_back({i, points[i]});
    std::sort(events.begin(), events.end(), ComparePolygonPoint);
    std::vector<int32_t> active, newSegments;
    // Edges with a common vertex always touch there, so they are not compared. The check uses
    // vertex indices, not coordinates.
    auto shares = [n](int s, int t) {
        const int s1 = (s + 1) % n, t1 = (t + 1) % n;
        return s == t || s == t1 || s1 == t || s1 == t1;
    };
    size_t c = 0;
    while (c < events.size()) {
        const int32_t row = events[c].point.y;
        for (; c < events.size() && events[c].point.y == row; ++c)
            UpdateActiveSegmentArray(active, newSegments, points, n, events[c].index);
        for (int32_t s : newSegments) {
            const PointI a = points[s], b = points[(s + 1) % n];
            for (int32_t t : active) {
                if (shares(s, t))
                    continue;
                const PointI q0 = points[t], q1 = points[(t + 1) % n];
                if (XRangesOverlap(a, b, q0, q1) && LineIntersect(a, b, q0, q1))
                    return false;
            }
        }
        if (row >= events.back().point.y)
            break;
        // UpdateActiveSegmentArray only appends, so without this the edges of earlier rows would
        // be tested again.
        newSegments.clear();
    }
    return true;
}

// Gives both polygons the same crossing points as vertices. The positions fit the caller's lists
// when these already have the order of the normal form. On false neither polygon is changed.
bool UpdateTwoPolygonWithIntersectPoints(std::vector<PointI>& polygon1, std::vector<PointI>& polygon2)
{
    CPolygonIntersect pi;
    pi.SetPolygonData1(polygon1.data(), int(polygon1.size()));
    pi.SetPolygonData2(polygon2.data(), int(polygon2.size()));
    std::vector<PointI> points;
    std::vector<double> positionsP, positionsQ;
    if (!pi.CollectNewIntersectPoints(points, positionsP, positionsQ))
        return false;
    auto insert = [&](std::vector<PointI>& polygon, const std::vector<double>& positions) {
        std::vector<std::pair<double, PointI>> pairs;
        for (size_t k = 0; k < points.size(); ++k)
            pairs.push_back({positions[k], points[k]});
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Inserting from the highest position down keeps the lower ones valid. With 2.25 and 2.75,
        // the second goes in at index 3 first and the other then lands at index 3 before it, both
        // between the old vertices 2 and 3.
        for (size_t k = pairs.size(); k-- > 0;) {
            // A caller's polygon that is not in normal form may be shorter than the
            // positions assume; never insert past its end.
            const size_t at = std::min(size_t(std::floor(pairs[k].first)) + 1, polygon.size());
            polygon.insert(polygon.begin() + ptrdiff_t(at), pairs[k].second);
        }
    };
    insert(polygon1, positionsP);
    insert(polygon2, positionsQ);
    return true;
}

// An empty optional means that the outlines do not cross, so a cutter wholly inside or outside the
// polygon gives no value.
optional<std::vector<std::vector<PointI>>> CutPolygonWithPolygon(const std::vector<PointI>& polygon,
                                                                 const std::vector<PointI>& cutter)
{
    CPolygonIntersect pi;
    pi.SetPolygonData1(polygon.data(), int(polygon.size()));
    pi.SetPolygonData2(cutter.data(), int(cutter.size()));
    std::vector<std::vector<PointI>> outlines;
    if (!pi.CutPolygon1WithPolygon2(outlines))
        return {};
    return outlines;
}

} // namespace QorSoftware::Maths
