/*
 * Fills the area between two polylines with rows of stitches that change gradually from the shape
 * of the first into that of the second. Process closes the two lines to a ring, triangulates it,
 * and derives transition paths that lead from one line to the other. CreateStitchPath then takes
 * one point per path at the same fraction of the way to form each row. The polylines must be set
 * before Process, and the resample setting before the polylines. The triangles hold pointers into
 * sideNodes0 and sideNodes1, so those vectors must stay untouched once the triangulation is built.
 */
#include "CanFileManager/VadadAderFill/PolylineMorphing.h"

#include "CanFileManager/StitchManager.h"
#include "CanFileManager/TrimmedShape.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Maths/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace QorSoftware {

using Maths::DistanceBetween2Points;
using Maths::RoundHalfAwayFromZero;

namespace {

constexpr int32_t kResampleStep = 10;
// Split positions are point indices with a fraction, and two that differ by less than this count
// as equal.
constexpr double kSplitTolerance = 1e-5;
constexpr double kMergeDistance = 10.0;
constexpr int32_t kMaxCorrectionTries = 30;

bool IsCross(const CPolylineMorphing::Triangle t)
{
    // Each corner has side 0 or 1, so a sum of 0 or 3 means that the three lie on one polyline.
    // With 1 or 2 the triangle spans the gap between the lines.
    const int32_t sum = t[0]->side + t[1]->side + t[2]->side;
    return sum == 1 || sum == 2;
}
int32_t SideSum(const CPolylineMorphing::Triangle t) { return t[0]->side + t[1]->side + t[2]->side; }
// Relies on the order made in Triangulate, where corners 1 and 2 are the two on the same polyline.
// Indices 4 and 5 form an edge of that line, 4 and 7 a chord across a bend.
bool PairIsSegment(const CPolylineMorphing::Triangle t) { return std::abs(t[1]->index - t[2]->index) == 1; }

CPolylineMorphing::PathNode NodeOf(const CPolylineMorphing::SideNode& n)
{
    // The position of a path node is the point's index, not the share of the length that
    // SideNode::position holds.
    return {n.side, double(n.index), double(n.point.x), double(n.point.y)};
}

CPolylineMorphing::PathNode Midpoint(const CPolylineMorphing::SideNode& a, const CPolylineMorphing::SideNode& b)
{
    // The position -1 marks a node inside the area, on neither polyline. Such nodes stand between
    // the ends of a path, where the position is not read.
    return {a.side, -1, (double(a.point.x) + b.point.x) * 0.5, (double(a.point.y) + b.point.y) * 0.5};
}

// Two nodes, the one on polyline 0 first; the splits are their positions.
void TwoNodes(std::vector<CPolylineMorphing::PathNode>& path, CPolylineMorphing::PathNode a,
              CPolylineMorphing::PathNode b, double& split0, double& split1)
{
    if (a.side != 0)
        std::swap(a, b);
    path = {a, b};
    split0 = a.position;
    split1 = b.position;
}

void BuildSideNodes(std::vector<CPolylineMorphing::SideNode>& nodes, const std::vector<PointI>& line, int32_t side)
{
    // The running length is collected first and divided by the total afterwards. The points (0,0),
    // (30,0), (30,10) get the positions 0, 0.75 and 1; a line of length 0 gets 0 throughout.
    nodes.clear();
    double length = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        if (k > 0)
            length += DistanceBetween2Points(line[k - 1], line[k]);
        nodes.push_back({side, int32_t(k), length, line[k]});
    }
    for (auto& n : nodes)
        n.position = length > 0 ? n.position / length : 0;
}

void SetPolyline(std::vector<PointI>& line, std::vector<int32_t>& types, const PointI* points, const int32_t* t,
                 int32_t count, bool resample)
{
    // An empty input leaves the polyline set earlier in place.
    if (count <= 0)
        return;
    if (resample) {
        CPolylineMorphing::ResampleCurve(points, t, count, kResampleStep, line, types);
    } else {
        line.assign(points, points + count);
        types.assign(t, t + count);
    }
    // Both ends become corners whatever the input says, which gives the curve handling fixed end
    // points.
    types.front() = 1;
    types.back() = 1;
}

} // namespace

void CPolylineMorphing::SetPolyline0(const PointI* points, const int32_t* types, int32_t count)
{
    SetPolyline(polyline0, polyline0Types, points, types, count, resample);
}

void CPolylineMorphing::SetPolyline1(const PointI* points, const int32_t* types, int32_t count)
{
    SetPolyline(polyline1, polyline1Types, points, types, count, resample);
}

bool CPolylineMorphing::HasDuplicatePoint(const PointI* a, int32_t countA, const PointI* b, int32_t countB)
{
    // Both lines go into one sorted list, where equal points become neighbours. This finds a point
    // common to the two lines as well as one repeated within a line, so a line that returns to its
    // start is reported too. A negative count is taken as 0.
    std::vector<PointI> all(a, a + std::max(countA, 0));
    all.insert(all.end(), b, b + std::max(countB, 0));
    std::sort(all.begin(), all.end(), [](const PointI& p, const PointI& q) { return std::tie(p.x, p.y) < std::tie(q.x, q.y); });
    return std::adjacent_find(all.begin(), all.end()) != all.end();
}

void CPolylineMorphing::ResampleCurve(const PointI* points, const int32_t* types, int32_t count, int32_t step,
                                      std::vector<PointI>& outPoints, std::vector<int32_t>& outTypes)
{
    if (count <= 0)
        return;
    // The first point is set here, and the runs below are made without theirs, so a corner between
    // two runs is not doubled.
    outPoints.assign(1, points[0]);
    outTypes.assign(1, types[0]);
    std::vector<PointI> run;
    for (int32_t a = 0; a < count - 1;) {
        int32_t b = a + 1;
        // A run reaches to the next point of type 1 or to the end. The types 1, 0, 0, 1, 1 give
        // the runs 0 to 3 and 3 to 4.
        while (b < count - 1 && types[b] != 1)
            ++b;
        run.clear();
        ShapeListObjects::CStitchManager::RunningStitch(points + a, types + a, b - a + 1, step, run, false,
                                                        ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
        if (!run.empty()) {
            outPoints.insert(outPoints.end(), run.begin(), run.end());
            // A run of two or three input points gets type 1 at every new point. In a longer one
            // only the last new point is a corner, and the rest get 0 and stay part of the curve.
            const bool straight = b - a <= 2;
            for (size_t i = 0; i < run.size(); ++i)
                outTypes.push_back(straight || i + 1 == run.size() ? 1 : 0);
        }
        a = b;
    }
}

bool CPolylineMorphing::Process(std::vector<PointI>& output)
{
    // A line of fewer than two points, a repeated point or a failed triangulation ends the call
    // with false, and output is left as it was.
    if (polyline0.size() < 2 || polyline1.size() < 2 ||
        HasDuplicatePoint(polyline0.data(), int32_t(polyline0.size()), polyline1.data(), int32_t(polyline1.size())))
        return false;
    // The nodes must be complete before Triangulate, which stores their addresses.
    BuildSideNodes(sideNodes0, polyline0, 0);
    BuildSideNodes(sideNodes1, polyline1, 1);
    if (!Triangulate())
        return false;
    const int32_t c0 = int32_t(polyline0.size()), c1 = int32_t(polyline1.size());
    // The connections between the two first points and between the two last points are added
    // outright. They bound the rows at both ends, and the search below covers what lies between.
    AddStraightPathBetweenSideNode(0, 0);
    AddStraightPathBetweenSideNode(c0 - 1, c1 - 1);
    FindTransitionPathInSection(0, c0 - 1, 0, c1 - 1);
    pathOrder.clear();
    for (size_t j = 0; j < transitionPaths.size(); ++j)
        pathOrder.push_back({transitionPaths[j].front().position, transitionPaths[j].back().position, int32_t(j)});
    // Sorted along the lines, neighbouring paths supply neighbouring points of a row. Being
    // stable, the sort keeps paths with equal ends in the order they were found.
    std::stable_sort(pathOrder.begin(), pathOrder.end(), ComparePath);
    CreateStitchPath(output);
    return true;
}

bool CPolylineMorphing::Triangulate()
{
    const int32_t c0 = int32_t(polyline0.size()), c1 = int32_t(polyline1.size());
    // The ring runs back along polyline 0 and then forward along polyline 1. With three and two
    // points it holds points 2, 1, 0 of the first and then 0, 1 of the second.
    std::vector<PointI> polygon(polyline0.rbegin(), polyline0.rend());
    polygon.insert(polygon.end(), polyline1.begin(), polyline1.end());
    const bool reversed = Maths::AreaOfPolygon(polygon.data(), unsigned(polygon.size()), false) > 0;
    // The triangulation thus gets its polygon in one sense of rotation, whichever way the two
    // lines were drawn. The flag is needed again below to find the nodes.
    if (reversed)
        std::reverse(polygon.begin(), polygon.end());
    Maths::CTriangulate triangulator;
    const int count = int(polygon.size());
    triangulator.InitializePoints(1, &count, polygon.data(), false);
    if (!triangulator.Triangulate())
        return false;
    triangulator.FilterTriangulation();
    triangulator.CheckAndFixTriangulation(2);
    const int n = triangulator.GetNumberOfTriangles();
    const Maths::CTriangulate::CTriangle* triangles = triangulator.GetTriangles();
    triangleVertices.clear();
    crossFlags.clear();
    for (int i = 0; triangles && i < n; ++i) {
        const SideNode* v[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t w = triangles[i].v[k];
            // Turns a ring index back into a node. With three and two points, index 0 is point 2
            // of polyline 0 and index 3 is point 0 of polyline 1. In the reversed ring, index 0 is
            // point 1 of polyline 1 and index 2 is point 0 of polyline 0.
            if (!reversed)
                v[k] = w < c0 ? &sideNodes0[size_t(c0 - 1 - w)] : &sideNodes1[size_t(w - c0)];
            else
                v[k] = w < c1 ? &sideNodes1[size_t(c1 - 1 - w)] : &sideNodes0[size_t(w - c1)];
        }
        const int32_t sum = v[0]->side + v[1]->side + v[2]->side;
        if (sum == 1 || sum == 2) {
            // A spanning triangle is put in order: the corner alone on its polyline first, then
            // the other two by ascending index. With the sum 1 the lone corner is on polyline 1,
            // with 2 on polyline 0. PairIsSegment and the path searches depend on this order.
            const int32_t loneSide = sum == 1 ? 1 : 0;
            const int lone = v[0]->side == loneSide ? 0 : v[1]->side == loneSide ? 1 : 2;
            std::swap(v[0], v[lone]);
            if (v[1]->index > v[2]->index)
                std::swap(v[1], v[2]);
        }
        // Triangles within one polyline are kept too, with flag 0, because ProcessOpenEdge walks
        // through them. There are three pointers for each flag.
        triangleVertices.insert(triangleVertices.end(), v, v + 3);
        crossFlags.push_back(sum == 1 || sum == 2 ? 1 : 0);
    }
    return true;
}

bool CPolylineMorphing::IsTriangleInRange(double start0, double end0, double start1, double end1, Triangle t)
{
    for (int k = 0; k < 3; ++k) {
        const double i = t[k]->index;
        // Each corner is tested against the range of its own polyline, borders included. A split
        // at 4.5 puts the triangle over points 4 and 5 in neither half, as one of the two lies
        // outside each time.
        if (t[k]->side == 0 ? (i < start0 || i > end0) : (i < start1 || i > end1))
            return false;
    }
    return true;
}

bool CPolylineMorphing::SplitPositionValid(const double& start0, const double& split0, const double& end0,
                                           const double& start1, const double& split1, const double& end1)
{
    // A split that falls on the section's end on both lines, or on its start on both, would hand
    // back the same section and the search would not finish. Meeting a border on one line alone is
    // allowed.
    if (std::abs(end0 - split0) < kSplitTolerance && std::abs(end1 - split1) < kSplitTolerance)
        return false;
    return !(std::abs(split0 - start0) < kSplitTolerance && std::abs(split1 - start1) < kSplitTolerance);
}

bool CPolylineMorphing::FindTransitionPathInSection(double start0, double end0, double start1, double end1)
{
    // The sections still to search, the one searched next on top (the order of a
    // depth-first recursion, without its depth).
    struct Section {
        double s0, e0, s1, e1;
    };
    std::vector<Section> pending{{start0, end0, start1, end1}};
    bool firstResult = true;
    bool first = true;
    std::vector<int32_t> collected;
    std::vector<PathNode> path;
    while (!pending.empty()) {
        const Section s = pending.back();
        pending.pop_back();
        const bool isFirst = first;
        first = false;
        // At most one step is left on both lines, so there is nothing to divide.
        if (std::abs(s.e0 - s.s0) <= 1 && std::abs(s.e1 - s.s1) <= 1)
            continue;
        collected.clear();
        for (int32_t i = 0; i < int32_t(crossFlags.size()); ++i)
            if (IsTriangleInRange(s.s0, s.e0, s.s1, s.e1, TriangleAt(i)))
                collected.push_back(i);
        if (collected.empty()) {
            // The result is false if the whole range holds no triangle; an empty section further
            // down does not change it.
            if (isFirst)
                firstResult = false;
            continue;
        }
        double split0 = 0, split1 = 0;
        // The position test runs after a successful search, when split0 and split1 have been set.
        // A rejected candidate leaves its path behind, and the next one found overwrites it.
        auto accepted = [&](bool found) {
            return found && SplitPositionValid(s.s0, split0, s.e0, s.s1, split1, s.e1);
        };
        bool found = false;
        // Three kinds of path are tried in turn: an edge shared by two triangles, a perpendicular
        // onto the other line, and a line to the middle of a segment. The first valid one divides
        // the section.
        for (size_t i = 0; i < collected.size() && !found; ++i) {
            if (!crossFlags[size_t(collected[i])])
                continue;
            for (size_t j = i + 1; j < collected.size() && !found; ++j)
                found = accepted(GetSharedPathOnBendTriangle(TriangleAt(collected[i]), TriangleAt(collected[j]), path,
                                                             split0, split1));
        }
        for (size_t i = 0; i < collected.size() && !found; ++i)
            if (crossFlags[size_t(collected[i])])
                found = accepted(GetShortestPathInTriangle(TriangleAt(collected[i]), path, split0, split1));
        for (size_t i = 0; i < collected.size() && !found; ++i)
            if (crossFlags[size_t(collected[i])])
                found = accepted(GetMiddlePathInTriangle(TriangleAt(collected[i]), path, split0, split1));
        if (found) {
            AddPath(path);
            // The later part is pushed first, so the earlier one is searched next. A split at 4.5
            // and 3 of the section 0 to 9 and 0 to 6 leaves 4.5 to 9 with 3 to 6, and 0 to 4.5
            // with 0 to 3.
            if (std::abs(split0 - s.s0) > kSplitTolerance || std::abs(split1 - s.s1) > kSplitTolerance)
                pending.push_back({split0, s.e0, split1, s.e1});
            if (std::abs(s.e0 - split0) > kSplitTolerance || std::abs(s.e1 - split1) > kSplitTolerance)
                pending.push_back({s.s0, split0, s.s1, split1});
            continue;
        }
        // Open edges: chords whose pockets get paths of their own.
        std::deque<bool> visited(collected.size(), false);
        const int32_t c0 = int32_t(polyline0.size()), c1 = int32_t(polyline1.size());
        for (;;) {
            size_t k = 0;
            // Looks for an unvisited spanning triangle whose pair is a chord. One is marked in
            // each round, so the loop ends.
            while (k < collected.size() &&
                   (visited[k] || !crossFlags[size_t(collected[k])] || PairIsSegment(TriangleAt(collected[k]))))
                ++k;
            if (k == collected.size())
                break;
            visited[k] = true;
            const Triangle t = TriangleAt(collected[k]);
            const int32_t o = t[0]->index, kk = t[1]->index, l = t[2]->index;
            // Edges are added where both points are inside their lines. The connections between
            // the ends are already there from Process.
            if (t[0]->side == 1 && o > 0 && o < c1 - 1) {
                if (kk > 0 && kk < c0 - 1)
                    AddStraightPathBetweenSideNode(kk, o);
                if (l > 0 && l < c0 - 1)
                    AddStraightPathBetweenSideNode(l, o);
            } else if (t[0]->side == 0 && o > 0 && o < c0 - 1) {
                if (kk > 0 && kk < c1 - 1)
                    AddStraightPathBetweenSideNode(o, kk);
                if (l > 0 && l < c1 - 1)
                    AddStraightPathBetweenSideNode(o, l);
            }
            // The path enters the pocket through the middle of the chord, and ProcessOpenEdge
            // carries it on to the points behind.
            ProcessOpenEdge(collected, visited, t[1], t[2], {NodeOf(*t[0]), Midpoint(*t[1], *t[2])});
        }
    }
    return firstResult;
}

bool CPolylineMorphing::GetSharedPathOnBendTriangle(Triangle a, Triangle b, std::vector<PathNode>& path,
                                                    double& split0, double& split1) const
{
    // Both triangles must have the same lone corner and stand on polyline segments. Nodes are
    // compared by address, which works because each point has one node.
    if (!IsCross(a) || !IsCross(b) || SideSum(a) != SideSum(b) || a[0] != b[0] || !PairIsSegment(a) ||
        !PairIsSegment(b))
        return false;
    const SideNode* other = nullptr;
    // The segments have to meet in a point. With lone corner 5 on polyline 1 and the segments 2-3
    // and 3-4 on polyline 0 that is point 3, so the splits are 3 and 5.
    if (a[1]->index == b[2]->index)
        other = a[1];
    else if (a[2]->index == b[1]->index)
        other = a[2];
    else
        return false;
    TwoNodes(path, NodeOf(*a[0]), NodeOf(*other), split0, split1);
    return true;
}

bool CPolylineMorphing::GetShortestPathInTriangle(Triangle t, std::vector<PathNode>& path, double& split0,
                                                  double& split1) const
{
    if (!IsCross(t) || !PairIsSegment(t))
        return false;
    const SideNode& lone = *t[0];
    const SideNode* w = t[1];
    const SideNode* e = t[2];
    // The segment is read in the direction of rising index, so that the fraction a can be added to
    // the index of w.
    if (e->position < w->position)
        std::swap(w, e);
    if (w->point == e->point)
        return false;
    double x = 0, y = 0, a = 0;
    ProjectPointToLine(w->point, e->point, lone.point, x, y, a);
    // The foot of the perpendicular is beyond the segment, so this triangle has no such path.
    if (a < 0 || a > 1)
        return false;
    // A foot a quarter of the way from point 4 to point 5 gets the position 4.25.
    TwoNodes(path, NodeOf(lone), {w->side, w->index + a, x, y}, split0, split1);
    return true;
}

bool CPolylineMorphing::GetMiddlePathInTriangle(Triangle t, std::vector<PathNode>& path, double& split0,
                                                double& split1) const
{
    if (!IsCross(t) || !PairIsSegment(t))
        return false;
    const int32_t c0 = int32_t(polyline0.size()), c1 = int32_t(polyline1.size());
    const SideNode& lone = *t[0];
    // Triangles at the very start of both lines, and below those at the very end, are left out,
    // where Process has already set the end connections.
    if (lone.index == 0 && t[1]->index == 0)
        return false;
    if ((lone.side == 1 && lone.index == c1 - 1 && t[2]->index == c0 - 1) ||
        (lone.side == 0 && lone.index == c0 - 1 && t[2]->index == c1 - 1))
        return false;
    // The middle between points 4 and 5 has the position 4.5.
    const PathNode middle{t[1]->side, (t[1]->index + t[2]->index) * 0.5,
                          (double(t[1]->point.x) + t[2]->point.x) * 0.5, (double(t[1]->point.y) + t[2]->point.y) * 0.5};
    TwoNodes(path, NodeOf(lone), middle, split0, split1);
    return true;
}

void CPolylineMorphing::AddPath(std::vector<PathNode> path)
{
    if (path.empty())
        return;
    // From here on the first node of a path is on polyline 0. The sorting, GetPaths and the row
    // fractions rely on it.
    if (path.front().side != 0)
        std::reverse(path.begin(), path.end());
    transitionPaths.push_back(std::move(path));
}

void CPolylineMorphing::AddStraightPathBetweenSideNode(int32_t index0, int32_t index1)
{
    // The first index belongs to polyline 0 and the second to polyline 1. Neither is checked, so
    // the caller must keep them in range.
    AddPath({NodeOf(sideNodes0[size_t(index0)]), NodeOf(sideNodes1[size_t(index1)])});
}

void CPolylineMorphing::ProcessOpenEdge(const std::vector<int32_t>& triangles, std::deque<bool>& visited,
                                        const SideNode* a, const SideNode* b, std::vector<PathNode> path)
{
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (visited[i])
            continue;
        const Triangle t = TriangleAt(triangles[i]);
        const bool hasA = t[0] == a || t[1] == a || t[2] == a, hasB = t[0] == b || t[1] == b || t[2] == b;
        // The triangle behind the chord is the one that has both of its ends as corners.
        if (!hasA || !hasB)
            continue;
        // The marks are shared by all levels of the recursion, so a triangle is entered once at
        // most and the recursion ends.
        visited[i] = true;
        const SideNode* c = t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2];
        path.push_back(NodeOf(*c));
        AddPath(path);
        // Takes the corner off again, since the deeper paths continue from the middle of the chord
        // and not from c.
        path.pop_back();
        // The other two edges are followed if they are chords themselves. For the chord 2-6 and c
        // = 4 both 4-2 and 4-6 lead further; for c = 3 the edge 3-2 is part of the polyline and
        // only 3-6 does.
        if (c->side == a->side && std::abs(c->index - a->index) != 1) {
            std::vector<PathNode> next = path;
            next.push_back(Midpoint(*c, *a));
            ProcessOpenEdge(triangles, visited, c, a, std::move(next));
        }
        if (c->side == b->side && std::abs(c->index - b->index) != 1) {
            std::vector<PathNode> next = path;
            next.push_back(Midpoint(*c, *b));
            ProcessOpenEdge(triangles, visited, c, b, std::move(next));
        }
    }
}

bool CPolylineMorphing::ProjectPointToLine(PointI a, PointI b, PointI p, double& x, double& y, double& t)
{
    if (a == b)
        return false;
    const int64_t cross = int64_t(a.x - b.x) * (p.y - b.y) - int64_t(a.y - b.y) * (p.x - b.x);
    if (cross == 0) {
        x = p.x;
        y = p.y;
        t = DistanceBetween2Points(p, a) / DistanceBetween2Points(a, b);
        return true;
    }
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    // The dot product over the squared length gives the foot as a fraction of the way from a to b.
    // For a = (0,0), b = (10,0) and p = (4,3) this is 40 / 100 = 0.4, with the foot at (4,0). The
    // products are formed in 64 bits.
    t = double((int64_t(p.x) - a.x) * dx + (int64_t(p.y) - a.y) * dy) / double(dx * dx + dy * dy);
    x = a.x + double(dx) * t;
    y = a.y + double(dy) * t;
    return true;
}

bool CPolylineMorphing::ComparePath(const PathOrder& a, const PathOrder& b)
{
    // Paths that leave polyline 0 at the same place are ordered by where they reach polyline 1,
    // which keeps a fan from one point in sequence.
    if (a.startPosition != b.startPosition)
        return a.startPosition < b.startPosition;
    return a.endPosition < b.endPosition;
}

// ---- The stitch path over the sorted transition paths ----

void CPolylineMorphing::GetPaths(std::deque<std::vector<PointI>>& paths, std::vector<int32_t>& types) const
{
    paths.clear();
    types.clear();
    for (const PathOrder& o : pathOrder) {
        const std::vector<PathNode>& nodes = transitionPaths[size_t(o.pathIndex)];
        std::vector<PointI> points;
        for (const PathNode& n : nodes)
            points.push_back({RoundHalfAwayFromZero(n.x), RoundHalfAwayFromZero(n.y)});
        paths.push_back(std::move(points));
        const double e = nodes.front().position, f = nodes.back().position;
        const double ef = std::trunc(e), ff = std::trunc(f);
        // The type comes from polyline 1 if the path ends on one of its points and that type is
        // neither 1 nor -1. Otherwise a start on a point of polyline 0 supplies it: a path from 2
        // to 3.4 takes the type of point 2, one from 2.5 to 3.4 gets 0.
        if (std::abs(f - ff) < kSplitTolerance && ff >= 0 && ff < double(polyline1Types.size()) &&
            polyline1Types[size_t(ff)] != 1 && polyline1Types[size_t(ff)] != -1) {
            types.push_back(polyline1Types[size_t(ff)]);
        } else if (std::abs(e - ef) < kSplitTolerance) {
            const size_t at = size_t(std::abs(ef));
            const int32_t t = at < polyline0Types.size() ? polyline0Types[at] : 0;
            if (t != -1)
                types.push_back(t);
        } else {
            types.push_back(0);
        }
    }
}

double CPolylineMorphing::GetAverageCrossTriangleWidth() const
{
    if (crossFlags.empty())
        return 0;
    // Finds the longest and the shortest edge between the two lines; the result is the value
    // midway between them, not a mean over all. Edges of 40, 50 and 100 give 70.
    double largest = -1, smallest = -1;
    for (size_t i = 0; i < crossFlags.size(); ++i) {
        if (!crossFlags[i])
            continue;
        const Triangle t = TriangleAt(int32_t(i));
        for (int k = 1; k <= 2; ++k) {
            const double d = DistanceBetween2Points(t[0]->point, t[k]->point);
            largest = largest < 0 ? d : std::max(largest, d);
            smallest = smallest < 0 ? d : std::min(smallest, d);
        }
    }
    // Without a spanning triangle the result is -1, and CreateStitchPath then makes no rows
    // between the lines.
    return largest < 0 ? -1 : (largest + smallest) / 2;
}

void CPolylineMorphing::MakeNeedlePoints(const PointI* points, const int32_t* types, int32_t count, int32_t length,
                                         std::vector<PointI>& output, bool addFirst) const
{
    if (randomize) {
        // The shortest random step depends on the stitch length. For a length of 25 it is 15, and
        // the steps drawn run from 15 to 24.
        const int32_t minStep = length < 20 ? 10 : length < 30 ? 15 : 20;
        RunningStitchRandomized(points, types, count, minStep, length, output, addFirst, seed);
    } else {
        ShapeListObjects::CStitchManager::RunningStitch(points, types, count, length, output, addFirst,
                                                        ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
    }
}

void CPolylineMorphing::RunningStitchRandomized(const PointI* points, const int32_t* types, int32_t count,
                                                int32_t minStep, int32_t maxStep, std::vector<PointI>& output,
                                                bool addFirst, unsigned long seedValue)
{
    if (count <= 0)
        return;
    std::vector<PointI> p;
    std::vector<int32_t> anchors(size_t(2 * count + 2), 0);
    // The curve becomes a chain of pixels, and anchors receives the indices of the points that
    // must get a needle point. The steps below count along this chain.
    const int32_t a = Maths::QorCurveToPixels2(p, points, types, count, anchors.data());
    const int64_t n = int64_t(p.size());
    if (n < 2)
        return;
    if (addFirst)
        output.push_back(points[0]);
    // The low 32 bits of the seed start the sequence, so the same seed and input give the same
    // stitches.
    uint32_t state = uint32_t(seedValue & 0xFFFFFFFFu);
    auto draw = [&] {
        state = NextRandomState(state);
        // The top six bits give 0 to 63, so the upper limit itself is not reached: 15 + 63 * 10 /
        // 64 = 24 for the limits 15 and 25.
        return int64_t(minStep) + (int64_t(state >> 26) * (int64_t(maxStep) - minStep)) / 64;
    };
    // v is the chain index of the last needle point, h the one being tried, w the wanted length, s
    // the correction so far, k the number of corrections, and j the next anchor.
    int64_t w = draw(), v = 0, h = w, s = 0, k = 0, j = 0;
    if (!(a <= 1 && h >= n)) {
        do {
            // A step that reaches or passes an anchor stops on it, so corners are kept exactly.
            // The last anchor ends the line.
            if (j < a && h >= anchors[size_t(j)]) {
                output.push_back(p[size_t(anchors[size_t(j)])]);
                ++j;
                if (j == a)
                    return;
                v = anchors[size_t(j - 1)];
            } else {
                const int64_t d = RoundHalfAwayFromZero(DistanceBetween2Points(p[size_t(v)], p[size_t(h)]));
                // The straight distance differs from the count of pixels on slants and bends, so h
                // is shifted by one until the two agree. After 30 attempts the point is taken as
                // it is, which bounds the search.
                if (k == kMaxCorrectionTries || d == w) {
                    output.push_back(p[size_t(h)]);
                    v = h;
                    s = 0;
                    k = 0;
                } else {
                    s += d < w ? 1 : -1;
                    ++k;
                }
            }
            w = draw();
            // Never behind the last needle point, whatever the steps and corrections.
            h = std::max(v + w + s, v + 1);
        } while (j < a - 1 || h < n);
    }
    output.push_back(p.back());
}

void CPolylineMorphing::SmootherPolyline(PointI* points, int32_t count)
{
    if (count <= 2)
        return;
    // Each inner point becomes the midpoint of its two old neighbours, so they are read from a
    // copy that earlier results have not altered. The ends stay fixed: (0,0), (10,8), (20,0) gives
    // (10,0) in the middle.
    const std::vector<PointI> copy(points, points + count);
    for (int32_t i = 1; i + 1 < count; ++i)
        points[i] = {(copy[size_t(i - 1)].x + copy[size_t(i + 1)].x) / 2,
                     (copy[size_t(i - 1)].y + copy[size_t(i + 1)].y) / 2};
}

namespace {

// The point at distance g along the path from segment `from` on; e becomes its position.
PointI WalkPath(const std::vector<PointI>& r, const std::vector<double>& lengths, size_t from, double g, double& e)
{
    // With lengths 10 and 20 and g = 15 the point is in segment 1 after 5 of 20, so e becomes
    // 1.25. A distance beyond the end gives the last point.
    for (size_t l = from; l < lengths.size(); ++l) {
        if (lengths[l] >= g) {
            // A segment of length 0 places the point at its start.
            const double f = lengths[l] > 0 ? g / lengths[l] : 0;
            e = double(l) + f;
            return {RoundHalfAwayFromZero(r[l].x + (double(r[l + 1].x) - r[l].x) * f),
                    RoundHalfAwayFromZero(r[l].y + (double(r[l + 1].y) - r[l].y) * f)};
        }
        g -= lengths[l];
    }
    e = double(lengths.size());
    return r.back();
}

} // namespace

void CPolylineMorphing::CreateStitchPath(std::vector<PointI>& output) const
{
    output.clear();
    std::deque<std::vector<PointI>> paths;
    std::vector<int32_t> pathTypes;
    GetPaths(paths, pathTypes);
    const size_t p = paths.size();
    std::vector<std::vector<double>> lengths(p);
    std::vector<double> totals(p, 0);
    for (size_t j = 0; j < p; ++j) {
        for (size_t i = 1; i < paths[j].size(); ++i)
            lengths[j].push_back(DistanceBetween2Points(paths[j][i - 1], paths[j][i]));
        for (double d : lengths[j])
            totals[j] += d;
    }
    // For each path, the number of segments it has in common with the one before, counted from the
    // start and from the end. At most one of the two is above 0.
    std::vector<std::pair<int64_t, int64_t>> sharing(p, {0, 0});
    for (size_t j = 1; j < p; ++j) {
        const std::vector<PointI>& q = paths[j - 1];
        const std::vector<PointI>& r = paths[j];
        const int64_t a = int64_t(q.size()), c = int64_t(r.size());
        if (q.back() == r.back()) {
            if (a == 1 || c == 1)
                continue;
            int64_t i = 0;
            // Counts further equal points backwards from the common end. A, B, C, D followed by E,
            // B, C, D gives 2. Paths that meet in the end point alone keep 0 and are treated as
            // separate.
            while (a - 2 - i >= 0 && c - 2 - i >= 0 && q[size_t(a - 2 - i)] == r[size_t(c - 2 - i)])
                ++i;
            sharing[j] = {0, i};
        } else if (q.front() == r.front()) {
            if (a == 1)
                continue;
            int64_t i = 0;
            while (i < c - 1 && i < a - 1 && q[size_t(i + 1)] == r[size_t(i + 1)])
                ++i;
            sharing[j] = {i, 0};
        }
    }
    const double width = GetAverageCrossTriangleWidth();
    bool reverse = false;
    if (stitchBoundaryLines) {
        MakeNeedlePoints(polyline0.data(), polyline0Types.data(), int32_t(polyline0.size()), stitchLength, output,
                         true);
        // The first line has been sewn forwards, so the next row comes back.
        reverse = true;
    } else {
        output.push_back(polyline0.front());
    }
    // The number of steps between the two lines. A width of 70 and a spacing of 20 give 4, hence
    // rows at 1/4, 2/4 and 3/4; the lines themselves stand for 0 and 1. A spacing below 1 counts
    // as 1.
    const double n = std::ceil(width / std::max(spacing, 1));
    std::vector<PointI> line, stitched;
    std::vector<int32_t> lineTypes;
    // The number of points is tested before each row, so output can pass the limit by the row
    // begun last.
    for (int64_t i = 1; double(i) < n && output.size() <= kMaxCanvasPoints; ++i) {
        const double t = double(i) / n;
        line.clear();
        // The position on the current path, carried from one path to the next so that a shared
        // stretch yields the same place on both. The paths must therefore be taken in their sorted
        // order.
        double e = 0;
        for (size_t j = 0; j < p; ++j) {
            const std::vector<PointI>& r = paths[j];
            bool have = false;
            PointI point{0, 0};
            if (j == 0 || sharing[j] == std::pair<int64_t, int64_t>{0, 0}) {
                point = WalkPath(r, lengths[j], 0, totals[j] * t, e);
                have = true;
            } else {
                const auto [b, c] = sharing[j];
                const int64_t before = int64_t(paths[j - 1].size()), count = int64_t(r.size());
                if (double(b) > e) {
                    // Still on the part shared with the previous path.
                } else if (const int64_t z = before - c - 1; e > double(z)) {
                    // The previous point is on the shared end part, so no new one is added. The
                    // position is shifted by the difference in point counts, which makes it valid
                    // as an index on this path.
                    e += double(count - before);
                } else {
                    // The previous point is on the part that differs. l1 is the length of that
                    // part on the previous path, travelled the share already covered, and l2 the
                    // length of its counterpart here.
                    double l1 = 0, travelled = 0, l2 = 0;
                    const double whole = std::trunc(e);
                    for (int64_t s = b; s <= z - 1; ++s) {
                        const double len = lengths[j - 1][size_t(s)];
                        l1 += len;
                        if (double(s) < whole)
                            travelled += len;
                        else if (double(s) == whole)
                            travelled += (e - double(s)) * len;
                    }
                    for (int64_t s = b; s <= count - c - 2; ++s)
                        l2 += lengths[j][size_t(s)];
                    // This path has no part of its own beyond the shared ones, so the position
                    // goes to where they meet and no point is added.
                    if (count - c - 2 < b) {
                        e = double(b);
                    } else {
                        // The same proportion is kept: 6 of 12 covered on the previous path means
                        // 10 of 20 on this one.
                        const double g = l1 > 0 ? travelled / l1 * l2 : 0;
                        point = WalkPath(r, lengths[j], size_t(b), g, e);
                        have = true;
                    }
                }
            }
            if (!have)
                continue;
            // Points closer than the merge distance move to their common middle. It is stored
            // twice, so the number of points, by which the types are assigned below, is not
            // changed by merging.
            if (!line.empty() && DistanceBetween2Points(line.back(), point) <= kMergeDistance) {
                const PointI mid{(line.back().x + point.x) / 2, (line.back().y + point.y) / 2};
                line.back() = mid;
                line.push_back(mid);
            } else {
                line.push_back(point);
            }
        }
        lineTypes.assign(line.size(), 0);
        for (size_t k = 0; k < line.size() && k < pathTypes.size(); ++k)
            lineTypes[k] = pathTypes[k];
        stitched.clear();
        MakeNeedlePoints(line.data(), lineTypes.data(), int32_t(line.size()), stitchLength, stitched, true);
        // Every second row is turned round, so that one ends near where the next begins and the
        // thread runs to and fro.
        if (reverse)
            std::reverse(stitched.begin(), stitched.end());
        for (int32_t pass = 0; pass < smoothingPasses; ++pass)
            SmootherPolyline(stitched.data(), int32_t(stitched.size()));
        output.insert(output.end(), stitched.begin(), stitched.end());
        reverse = !reverse;
    }
    if (stitchBoundaryLines) {
        stitched.clear();
        MakeNeedlePoints(polyline1.data(), polyline1Types.data(), int32_t(polyline1.size()), stitchLength, stitched,
                         true);
        if (reverse)
            std::reverse(stitched.begin(), stitched.end());
        output.insert(output.end(), stitched.begin(), stitched.end());
    } else {
        // Without boundary lines a single point closes the fill, at the end of polyline 1 from
        // which the next row would have started.
        output.push_back(reverse ? polyline1.back() : polyline1.front());
    }
}

} // namespace QorSoftware
