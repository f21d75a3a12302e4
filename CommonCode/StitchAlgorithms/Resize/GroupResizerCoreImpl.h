/*
 * Rebuilds a scaled design group by group. StartListResize stores the settings and the output
 * list; ProcessBlock then analyses one block of old stitches, and MakeStitches walks the groups
 * found: runs pass through AddControlPoint and AddBlockOfStitches, sections through
 * CreateGroupStitches. New stitches are appended to m_stitchList while m_stitches still points at
 * the old, unscaled ones, so distances can be measured before scaling and positions written after
 * it. Both pointers are borrowed, and the settings must be in place before a block is processed.
 */
#pragma once
// The shared group resizer steps; included by the two resizer sources, which
// instantiate them for their own records.
#include "Maths/LinePrimitives.h"
#include "StitchAlgorithms/Resize/GroupResizerCore.h"
#include "StitchAlgorithms/Resize/GroupResizer_CardinalSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace QorSoftware {

template <class D, class Tr>
CGroupResizerCore<D, Tr>::CGroupResizerCore() = default;

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::InitResize(double sx, double sy, PointI centre, int setting1, int setting2,
                                         int setting3, int setting4, int setting5)
{
    m_scaleX = sx;
    m_scaleY = sy;
    m_centre = centre;
    m_patternRepeatFactor = setting1;
    // Both lengths divide: a zero or negative one would crash the resize.
    m_runStitchLength = std::max(setting2, 1);
    m_maxSatinWidth = setting3;
    m_maxStitchLength = std::max(setting4, 1);
    // The sign is turned so that a positive setting shrinks the row distance: 20 gives -0.2, and
    // CreateGroupStitches then lays a row for every 0.8 of an old spacing.
    m_spacingChange = setting5 / -100.0;
    m_smoothFill = false;
    m_smoothSatin = true;
    m_fillRatio = 1.2;
}

template <class D, class Tr>
PointI CGroupResizerCore<D, Tr>::Scaled(int x, int y) const
{
    // The cast drops the fraction of the offset, not of the position, so points on both sides of
    // the centre move alike: with centre 100 and scale 1.5, 103 goes to 104 and 97 to 96.
    return PointI{m_centre.x + int(double(x - m_centre.x) * m_scaleX),
                  m_centre.y + int(double(y - m_centre.y) * m_scaleY)};
}

template <class D, class Tr>
double CGroupResizerCore<D, Tr>::LineLength(int x1, int y1, int x2, int y2)
{
    const PointI a{x1, y1}, b{x2, y2};
    return Analysis::LineLength(&a, &b);
}

template <class D, class Tr>
double CGroupResizerCore<D, Tr>::GetAngle360(PointI a, PointI b) const
{
    // With x passed before y the angle is measured from the positive y axis: an offset of (0, 10)
    // gives 0, (10, 0) gives 90 and (-10, 0) gives 270. Coinciding points give 0.
    const double theta = std::atan2(double(b.x - a.x), double(b.y - a.y));
    if (std::fabs(theta) <= 1e-8)
        return 0.0;
    double d = theta / m_pi * 180.0;
    if (d < 0)
        d += 360.0;
    return d;
}

// Turns by the angle itself, so that rows at that angle run along the rotated y axis.
template <class D, class Tr>
PointI CGroupResizerCore<D, Tr>::RotatePoint(PointI p, double angle) const
{
    const double theta = angle / 180.0 * m_pi;
    const double c = std::cos(theta), s = std::sin(theta);
    return PointI{int(p.x * c - p.y * s), int(p.x * s + p.y * c)};
}

// Returns 0 for parallel lines or a segment without length and then leaves x and y untouched, 1
// when the segments themselves meet and 2 when only their extensions do.
template <class D, class Tr>
int CGroupResizerCore<D, Tr>::LineIntersect(PointI p1, PointI p2, PointI p3, PointI p4, int* x, int* y)
{
    const double ux = double(p2.x - p1.x), uy = double(p2.y - p1.y);
    const double vx = double(p4.x - p3.x), vy = double(p4.y - p3.y);
    if (ux * ux + uy * uy < 1e-8 || vx * vx + vy * vy < 1e-8)
        return 0;
    const double den = ux * vy - uy * vx;
    if (den == 0.0)
        return 0;
    // t runs along p3 to p4 and s along p1 to p2; the ends, 0 and 1, count as meeting.
    const double t = (ux * double(p1.y - p3.y) + uy * double(p3.x - p1.x)) / den;
    const double s = (double(p1.y - p3.y) * vx - double(p1.x - p3.x) * vy) / den;
    *x = int(p3.x + vx * t);
    *y = int(p3.y + vy * t);
    return (s >= 0 && s <= 1 && t >= 0 && t <= 1) ? 1 : 2;
}

template <class D, class Tr>
double CGroupResizerCore<D, Tr>::isqrt(unsigned int n)
{
    return std::sqrt(double(n));
}

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::StartListResize(StitchList* list, double sx, double sy, PointI centre, int setting1,
                                               int setting2, int setting3, int setting4, int setting5)
{
    InitResize(sx, sy, centre, setting1, setting2, setting3, setting4, setting5);
    // Counted before anything is appended, as the same list also receives the new stitches.
    m_stitchCount = int(list->size());
    m_stitchList = list;
    m_stitchIndex = 0;
    m_blockCount = 0;
}

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::AnalyseStitches(int count)
{
    m_groupAnalysis = std::make_unique<Analysis>(m_stitches, count);
    m_groupAnalysis->m_smoothFill = m_smoothFill;
    m_groupAnalysis->m_smoothSatin = m_smoothSatin;
    m_groupAnalysis->m_fillRatio = m_fillRatio;
    m_groupAnalysis->MakeGroups(m_scaleX, m_scaleY, m_centre);
}

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::ProcessBlock(Stitch* stitches, int count)
{
    m_stitches = stitches;
    AnalyseStitches(count);
    MakeStitches();
    // The analysis was built on the caller's stitches, so it and the pointer are dropped together.
    m_stitches = nullptr;
    m_groupAnalysis.reset();
}

// Folds back-and-forth stitching into a single pass. When A, B, A is stored and B comes again, the
// last A is dropped, leaving A, B, and the true result lets the caller count a repeat. The points
// compared are already scaled and cut to integers.
template <class D, class Tr>
bool CGroupResizerCore<D, Tr>::AddControlPoint(int index, PointI* points, int& n) const
{
    const PointI p = ScaledStitch(index);
    if (n >= 3 && p == points[n - 2] && points[n - 3] == points[n - 1]) {
        --n;
        return true;
    }
    points[n++] = p;
    return false;
}

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::AddBlockOfStitches(PointI* points, int n, int repeats)
{
    if (n == 1) {
        Append(points[0]);
        return;
    }
    CGroupResizer_CardinalSpline curve;
    curve.m_tension = 0.6;
    curve.m_points = points;
    curve.m_pointCount = n;
    // The first call, without a buffer, only yields the number of curve points; the second fills a
    // buffer of that size.
    const int count = curve.DrawCurveToBuffer(nullptr);
    if (count <= 0)
        return;
    std::vector<PointI> buffer(size_t(count), PointI{0, 0});
    curve.DrawCurveToBuffer(buffer.data());
    const int L = m_runStitchLength;
    // A run counts as tripled when its repeats exceed half its control points. A, B, A, B, C, B, C
    // leaves the points A, B, C with 2 repeats, and 4 > 3.
    const bool triple = 2 * repeats > n;
    for (int i = 0; i < count; ++i) {
        // Keeps each L-th curve point and also the last, so the end of the curve isn't lost. For
        // 51 points and L = 20 these are 0, 20, 40 and 50.
        if (i != count - 1 && i % L != 0)
            continue;
        Append(buffer[size_t(i)]);
        // A tripled run goes forward, back by L and forward again: at 40 with L = 20 the stitches
        // are 40, 20, 40.
        if (triple && i > L) {
            Append(buffer[size_t(i - L)]);
            Append(buffer[size_t(i)]);
        }
    }
}

template <class D, class Tr>
void CGroupResizerCore<D, Tr>::MakeStitches()
{
    bool visibleState = true; // the legacy trims' visibility after a break
    for (const auto& entry : m_groupAnalysis->m_groups) {
        if (entry.kind == 1) {
            CreateGroupStitches(entry.Section());
            continue;
        }
        const int start = entry.Run()->start, end = entry.Run()->end;
        if (end < start)
            continue;
        if (m_runStitchLength == kNoRegeneration) {
            if constexpr (Tr::kLegacy)
                Self().InsertJump(ScaledStitch(start));
            for (int j = start; j <= end; ++j) {
                if constexpr (Tr::kLegacy) {
                    const int command = m_stitches[j].command;
                    // A legacy stop or trim becomes two entries at the same place, a plain stitch
                    // and then the command.
                    const bool stopOrTrim = command == 3 || command == 4;
                    m_stitchList->push_back(Self().MadeStitch(ScaledStitch(j), stopOrTrim ? 0 : command, true));
                    if (stopOrTrim)
                        m_stitchList->push_back(Self().MadeStitch(ScaledStitch(j), command, true));
                } else {
                    Append(ScaledStitch(j));
                }
            }
            continue;
        }
        // One slot per old stitch is enough, since AddControlPoint stores at most one point a
        // call.
        std::vector<PointI> run(size_t(end - start + 1));
        int n = 0, repeats = 0;
        for (int j = start; j <= end; ++j) {
            bool isJump = false;
            if constexpr (Tr::kLegacy) {
                if (j == start && start != 0)
                    Self().InsertJump(ScaledStitch(j));
                const int command = m_stitches[j].command;
                if (command == 3 || command == 4) {
                    // Pending points are laid first because the command takes the position of the
                    // last stitch in the list, not its own scaled one. With an empty list there is
                    // no such position and the command is dropped.
                    if (n > 0) {
                        AddBlockOfStitches(run.data(), n, repeats);
                        repeats = 0;
                    }
                    n = 0;
                    if (!m_stitchList->empty())
                        m_stitchList->push_back(
                            Self().MadeStitch(Tr::Pos(m_stitchList->back()), command, visibleState));
                    continue;
                }
                isJump = command == 1;
            }
            // The length is taken before scaling, so enlarging a design doesn't turn ordinary
            // stitches into breaks.
            const bool longStitch =
                j > 0 && Maths::DistanceBetween2Points(UnscaledStitch(j - 1), UnscaledStitch(j)) > 100.0;
            // A break ends the curve. It is written on its own as not visible and doesn't become a
            // control point, so the next curve starts with a later stitch.
            if (isJump || longStitch || !m_stitches[j].visible) {
                if (n > 0) {
                    AddBlockOfStitches(run.data(), n, repeats);
                    repeats = 0;
                }
                int command = 0;
                if constexpr (Tr::kLegacy)
                    command = m_stitches[j].command;
                m_stitchList->push_back(Self().MadeStitch(ScaledStitch(j), command, false));
                visibleState = false;
                (void)visibleState;
                n = 0;
            } else if (j == end) {
                // The last stitch may itself fold a repeat, which is then counted too. A break or
                // command at the end has already laid the pending points, so none are left over.
                const int r = AddControlPoint(j, run.data(), n) ? 1 : 0;
                AddBlockOfStitches(run.data(), n, repeats + r);
                repeats = 0;
                n = 0;
            } else if (j == 0) {
                // Entry 0 of a block never enters a run.
            } else if (AddControlPoint(j, run.data(), n)) {
                ++repeats;
            }
        }
    }
}

// Links the needle points between first and second to those of the following row, up to fourth;
// third is a row end and is left out. A needle point gets an entry if a neighbour lies closer than
// 10 units before scaling, but the positions stored are scaled. Only the first count entries of
// points are filled.
template <class D, class Tr>
t_patternList CGroupResizerCore<D, Tr>::CreatePatternList(int first, int second, int third, int fourth) const
{
    t_patternList list;
    if (second - first < 2 || (third - second <= 1 && fourth - third < 2))
        return list;
    list.points.assign(size_t(second - first - 1), t_patternPoint{});
    std::vector<double> distances;
    std::vector<int> indices;
    distances.reserve(size_t(std::max(fourth - second - 2, 0)));
    indices.reserve(distances.capacity());
    for (int j = first + 1; j <= second - 1; ++j) {
        if (second + 1 >= fourth)
            continue;
        distances.clear();
        indices.clear();
        for (int k = second + 1; k <= fourth - 1; ++k) {
            if (k == third)
                continue;
            const double d = LineLength(m_stitches[j].x, m_stitches[j].y, m_stitches[k].x, m_stitches[k].y);
            if (d < 10.0) {
                distances.push_back(d);
                indices.push_back(k);
            }
        }
        if (indices.empty())
            continue;
        auto nearestOf = [&] {
            double best = 1000.0;
            int found = -1;
            for (size_t c = 0; c < distances.size(); ++c)
                if (distances[c] < best) {
                    best = distances[c];
                    found = int(c);
                }
            return found;
        };
        const int nearest = nearestOf();
        t_patternPoint& e = list.points[size_t(list.count++)];
        e.point = ScaledStitch(j);
        e.nearest = ScaledStitch(indices[size_t(nearest)]);
        // 2000 lies above the 1000 a search starts from, so the second search passes over the
        // point already taken. With neighbours at 4 and 7 units the first search finds 4 and the
        // second 7.
        distances[size_t(nearest)] = 2000.0;
        const int next = nearestOf();
        if (next >= 0)
            e.nextNearest = ScaledStitch(indices[size_t(next)]);
        else
            e.nextNearest.x = kNoPoint;
    }
    return list;
}

template <class D, class Tr>
int CGroupResizerCore<D, Tr>::InsertRegularStitchPatternPoints(PointI from, PointI to, double angle)
{
    const int length = int(LineLength(from.x, from.y, to.x, to.y));
    int appended = 0;
    if (length <= 10) {
        Append(PointI{(from.x + to.x) / 2, (from.y + to.y) / 2});
        appended = 1;
    } else {
        // Turned by the mean row angle, the row runs roughly parallel to y, and needle points fall
        // where y meets a grid of 30 shifted by the phase: y = 0, 30, 60 for phase 0, 20, 50 for
        // phase 1 and 10, 40 for phase 2. The grid is tied to the coordinates, not to the row's
        // start, so points line up from row to row.
        const PointI a = RotatePoint(from, angle), b = RotatePoint(to, angle);
        std::vector<PointI> raster(size_t(std::abs(b.x - a.x) + std::abs(b.y - a.y)) + 2);
        const int steps = Analysis::GetPointsInLine(a.x, a.y, b.x, b.y, raster.data());
        for (int p = 0; p < steps; ++p) {
            if ((raster[size_t(p)].y + 10 * m_patternPhase) % 30 != 0)
                continue;
            Append(RotatePoint(raster[size_t(p)], -angle));
            ++appended;
        }
    }
    // The phase moves on with every call, short rows included, so the offset repeats after three
    // calls.
    m_patternPhase = (m_patternPhase + 1) % 3;
    return appended;
}

// Carries the old needle pattern over to a new row by putting a needle point where a link between
// old needle points crosses it. The result leaves out the two ends, which the caller appends.
template <class D, class Tr>
int CGroupResizerCore<D, Tr>::InsertStitchPatternPoints(PointI from, PointI to, const t_patternList* lists,
                                                       int position, int listCount)
{
    // Only lists near the row are tried. Position is the sum of two edge segment numbers and the
    // lists come about two to a segment, so both grow at the same pace. Position 12 with 30 lists
    // tries 2 to 21.
    const int lo = std::max(position - 10, 0), hi = std::min(position + 10, listCount);
    if (lo >= hi)
        return 0;
    std::vector<PointI> chain{from, to};
    auto apply = [&](PointI p, PointI q) {
        const double ex = double(q.x - p.x), ey = double(q.y - p.y);
        if (ex * ex + ey * ey < 1e-8)
            return;
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            const PointI prev = chain[i], cur = chain[i + 1];
            const double dx = double(cur.x - prev.x), dy = double(cur.y - prev.y);
            if (dx * dx + dy * dy < 1e-8)
                continue;
            const double denom = dx * ey - dy * ex;
            if (denom == 0.0)
                continue;
            const double t = (dx * double(prev.y - p.y) + dy * double(p.x - prev.x)) / denom;
            const double s = (double(prev.y - p.y) * ex - double(prev.x - p.x) * ey) / denom;
            if (!(t >= 0 && t <= 1 && s >= 0 && s <= 1))
                continue;
            const PointI x{int(p.x + ex * t), int(p.y + ey * t)};
            // Crossings less than 6 units from either end of their piece are passed over, which
            // keeps needle points apart. Inserting between the two ends keeps the chain in row
            // order, and returning at once limits a link to one point.
            if (int(LineLength(x.x, x.y, prev.x, prev.y)) >= 6 && LineLength(x.x, x.y, cur.x, cur.y) >= 6.0) {
                chain.insert(chain.begin() + std::ptrdiff_t(i + 1), x);
                return;
            }
        }
    };
    for (int li = lo; li < hi; ++li) {
        const t_patternList& list = lists[li];
        if (list.count <= 0)
            continue;
        // Nearest links go first: the points they add can leave too little room for the
        // second-nearest ones.
        for (int e = 0; e < list.count; ++e)
            apply(list.points[size_t(e)].point, list.points[size_t(e)].nearest);
        for (int e = 0; e < list.count; ++e)
            if (list.points[size_t(e)].nextNearest.x != kNoPoint)
                apply(list.points[size_t(e)].point, list.points[size_t(e)].nextNearest);
    }
    for (size_t i = 1; i + 1 < chain.size(); ++i)
        Append(chain[i]);
    return int(chain.size()) - 2;
}

// Walks back from the end, so the list must hold at least count stitches and not be empty. The
// iterators are used again after an insertion, so the list has to keep them valid, as std::list
// does.
template <class D, class Tr>
void CGroupResizerCore<D, Tr>::SplitLongStitches(int count)
{
    auto later = std::prev(m_stitchList->end());
    for (int pair = 0; pair + 1 < count; ++pair) {
        auto earlier = std::prev(later);
        const PointI e = Tr::Pos(*earlier), l = Tr::Pos(*later);
        const int d = int(LineLength(e.x, e.y, l.x, l.y));
        if (d > m_maxStitchLength) {
            // A length of 120 with a limit of 50 gives n = 2 and steps of 40, so stitches go in at
            // 40 and 80. q counts down because each insertion lands right before later, behind
            // those already put in.
            const int n = d / m_maxStitchLength;
            const int stepX = (l.x - e.x) / (n + 1), stepY = (l.y - e.y) / (n + 1);
            for (int q = n; q >= 1; --q)
                m_stitchList->insert(later, Self().MadeStitch(PointI{l.x - q * stepX, l.y - q * stepY}, 0, true));
        }
        later = earlier;
    }
}

// Takes the section's zigzag apart into two edges, rasters both, picks pairs of edge points at the
// wanted row spacing and joins them into a new zigzag, with needle points where the rows need
// them.
template <class D, class Tr>
void CGroupResizerCore<D, Tr>::CreateGroupStitches(const t_olGroup* group)
{
    struct EdgePoint {
        PointI pos;
        int unscaledLength = 0;
        int newLength = 0;
        double ratio = 1.0;
        int stitchIndex = 0;
    };
    struct RasterPoint {
        PointI pos;
        int segment = 0;
    };
    std::vector<EdgePoint> edges[2];
    // Row angles averaged as directions, so that 359 and 1 degrees give 0.
    double sumSin = 0.0, sumCos = 0.0;
    // Even entries form one edge and odd ones the other. An edge point's ratio is the growth of
    // the piece up to the next point on its edge, known only once that point arrives: 10 units
    // growing to 20 give 2.
    for (int i = 0; i < group->count; ++i) {
        const int si = group->points[size_t(i)].stitchIndex;
        std::vector<EdgePoint>& edge = edges[i % 2];
        const PointI p = ScaledStitch(si);
        if (!edge.empty()) {
            EdgePoint& prev = edge.back();
            prev.unscaledLength = int(LineLength(m_stitches[prev.stitchIndex].x, m_stitches[prev.stitchIndex].y,
                                                 m_stitches[si].x, m_stitches[si].y));
            prev.newLength = int(LineLength(prev.pos.x, prev.pos.y, p.x, p.y));
            prev.ratio = (prev.unscaledLength == 0 || prev.newLength == 0)
                             ? 1.0
                             : double(prev.newLength) / double(prev.unscaledLength);
        }
        edge.push_back(EdgePoint{p, 0, 0, 1.0, si});
        if (i % 2 == 1) {
            const double angle = GetAngle360(edges[0].back().pos, p) / 180.0 * m_pi;
            sumSin += std::sin(angle);
            sumCos += std::cos(angle);
        }
    }
    const std::vector<EdgePoint>& A = edges[0];
    const std::vector<EdgePoint>& B = edges[1];
    const int nA = int(A.size()), nB = int(B.size());

    std::vector<t_patternList> lists;
    int intermediate = 0, matched = 0;
    if (group->isFill && nA >= 3) {
        lists.reserve(size_t(group->count));
        for (int j = 1; j <= nA - 2; ++j) {
            bool made = false;
            int lastCount = 0;
            // One edge can be a point shorter than the other, so each list is made only if the
            // ends of its following row exist.
            if (j != nB - 1) {
                lists.push_back(
                    CreatePatternList(A[j].stitchIndex, B[j].stitchIndex, A[j + 1].stitchIndex, B[j + 1].stitchIndex));
                intermediate += B[j].stitchIndex - A[j].stitchIndex - 1;
                lastCount = lists.back().count;
                made = true;
            }
            if (j + 2 < nA) {
                lists.push_back(CreatePatternList(B[j].stitchIndex, A[j + 1].stitchIndex, B[j + 1].stitchIndex,
                                                  A[j + 2].stitchIndex));
                intermediate += A[j + 1].stitchIndex - B[j].stitchIndex - 1;
                lastCount = lists.back().count;
                made = true;
            }
            if (made)
                matched += lastCount;
        }
    }

    std::vector<RasterPoint> raster[2];
    std::vector<double> weights[2];
    double weightSum[2] = {0.0, 0.0};
    std::vector<PointI> buffer(10000);
    for (int e = 0; e < 2; ++e) {
        const std::vector<EdgePoint>& edge = edges[e];
        const int n = int(edge.size());
        for (int k = 0; k + 1 < n; ++k) {
            const PointI a = edge[size_t(k)].pos, b = edge[size_t(k + 1)].pos;
            const size_t need = size_t(std::abs(b.x - a.x)) + size_t(std::abs(b.y - a.y)) + 10;
            if (buffer.size() < need)
                buffer.resize(need);
            const int N = Analysis::GetPointsInLine(a.x, a.y, b.x, b.y, buffer.data());
            const bool last = k == n - 2;
            if (N > 1 || (last && N != 0)) {
                // The end of a piece is also the start of the next, so only the last piece keeps
                // it.
                const int take = last ? N : N - 1;
                // The weights of a piece add up to its ratio, the number of old row spacings that
                // now fit in it. A ratio of 2 over 40 points gives 0.05 each, so one spacing
                // passes after 20 points.
                const double w = (1.0 / take) * edge[size_t(k)].ratio;
                for (int p = 0; p < take; ++p) {
                    raster[e].push_back(RasterPoint{buffer[size_t(p)], k});
                    weights[e].push_back(w);
                    weightSum[e] += w;
                }
            } else {
                raster[e].push_back(RasterPoint{a, k});
                weights[e].push_back(1.0);
                weightSum[e] += 1.0;
            }
        }
    }
    // Both edges need the same total weight, or their rows would drift apart. The lighter edge
    // gets the difference spread over its points: totals of 12 and 10 with 40 points on the
    // lighter add 0.05 to each.
    if (weightSum[0] > weightSum[1]) {
        if (!weights[1].empty())
            for (double& w : weights[1])
                w += (weightSum[0] - weightSum[1]) / double(weights[1].size());
    } else if (!weights[0].empty()) {
        for (double& w : weights[0])
            w += (weightSum[1] - weightSum[0]) / double(weights[0].size());
    }
    if (raster[0].empty() || raster[1].empty())
        return;

    std::vector<RasterPoint> newA, newB;
    newA.reserve(5000);
    newB.reserve(5000);
    const double T = m_spacingChange + 1.0;
    const int rA = int(raster[0].size()), rB = int(raster[1].size());
    const std::vector<double>& wA = weights[0];
    const std::vector<double>& wB = weights[1];
    // Starting one weight short of T makes the first point of each edge complete a spacing, so the
    // first row lies at the start of the section.
    double accA = T - wA[0], accB = T - wB[0], rowLengthSum = 0.0;
    int a = 0, b = 0, rows = 0;
    while (a < rA || b < rB) {
        // A used-up edge counts as ready, so the other edge alone decides when the next row comes.
        if (a == rA)
            accA = T;
        if (b == rB)
            accB = T;
        if (accA < T && a < rA)
            accA += wA[size_t(a++)];
        if (accB < T && b < rB)
            accB += wB[size_t(b++)];
        // An edge that has reached T waits for the other, and a row joins the points last taken
        // from both. The second condition gives the section's end a row even when less than a full
        // spacing is left.
        if ((accA >= T && accB >= T) || (a == rA && b == rB)) {
            const RasterPoint& pa = raster[0][size_t(std::max(a - 1, 0))];
            const RasterPoint& pb = raster[1][size_t(std::max(b - 1, 0))];
            newA.push_back(pa);
            newB.push_back(pb);
            rowLengthSum += LineLength(pa.pos.x, pa.pos.y, pb.pos.x, pb.pos.y);
            ++rows;
            // Subtracting T instead of resetting to zero carries the excess into the next row, so
            // rounding doesn't build up along the edge.
            accA -= T;
            accB -= T;
        }
    }

    // rows is at least 1 here, since both rasters hold points and the pass that uses up the last
    // of them lays a row. newA[0] below relies on this too.
    const double meanLength = rowLengthSum / rows;
    double meanAngle = std::atan2(sumSin, sumCos) / m_pi * 180.0;
    if (meanAngle < 0)
        meanAngle += 360.0;
    const double threshold = double(m_maxSatinWidth);
    const bool needsPoints = meanLength > threshold || group->isFill;
    // A wide satin section has no pattern lists to follow, so it takes the grid. A fill takes it
    // when too few needle points were matched: with a factor of 5 and 100 intermediate points, 20
    // matched keep the old pattern and 19 don't.
    const bool useGrid = (meanLength > threshold && !group->isFill) || m_patternRepeatFactor == 0 ||
                         m_patternRepeatFactor * matched < intermediate;
    auto split = [&](PointI from, PointI to, int position) {
        return useGrid ? InsertRegularStitchPatternPoints(from, to, meanAngle)
                       : InsertStitchPatternPoints(from, to, lists.data(), position, int(lists.size()));
    };

    Self().BeforeSection(newA[0].pos);
    bool havePrevious = false;
    RasterPoint previous{PointI{kNoPoint, 0}, 0};
    int appended = 0;
    for (int k = 0; k < rows; ++k) {
        const RasterPoint& ak = newA[size_t(k)];
        const RasterPoint& bk = newB[size_t(k)];
        // The stitch from the end of one row to the start of the next is split like a row, which
        // keeps the zigzag's needle points in sewing order.
        if (havePrevious && needsPoints)
            appended += split(previous.pos, ak.pos, ak.segment + previous.segment);
        Append(ak.pos);
        ++appended;
        if (needsPoints)
            appended += split(ak.pos, bk.pos, ak.segment + bk.segment);
        previous = bk;
        havePrevious = true;
        Append(bk.pos);
        ++appended;
    }
    // The count covers just this section's stitches, so the one leading into it isn't split. Satin
    // narrow enough to need no needle points keeps its full rows, even beyond m_maxStitchLength.
    if (needsPoints && appended >= 2)
        SplitLongStitches(appended);
}

} // namespace QorSoftware
