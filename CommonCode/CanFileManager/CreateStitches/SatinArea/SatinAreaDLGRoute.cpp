// The direction-line generator's route analysis: candidate lines across the route of
// triangles, and the picks among them at sharp corners, turning points and in between.
#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.141592653589793;
// Candidate lines are made at most this far apart on their nearer side.
constexpr double kLineSpacing = 1.5;
constexpr int kSmoothingHalfWidth = 3;
// Smoothed angles are whole numbers at 15 units a radian, so a half turn is about 47.
// kSharpCornerTurn and m_angleStep are in the same units and have to change along with this scale.
constexpr double kAngleScale = 15.0;
// A run of 6 to 11 same-signed angle changes summing to 1.6 radians is a sharp corner.
constexpr int kShortestCornerRun = 6;
constexpr int kLongestCornerRun = 11;
constexpr int kSharpCornerTurn = 24;
// Turning points closer than this to a pick are not added.
constexpr int kTurningPointClearance = 10;
// Where the picks should begin and end, counted from the ends of the lines.
constexpr int kEndPick = 4;
constexpr int kFarFirstPick = 11;
constexpr int kEndPickFromLast = 5;
constexpr int kFarLastPickFromLast = 10;
// Interpolated lines keep this far from the picks they lie between.
constexpr double kInterpolatedClearance = 8.0;
// Squared cosine above which two picks are nearly parallel (under 30 degrees apart).
constexpr double kParallelCosineSquared = 0.75;
constexpr int kMinimumPickedAngles = 4;

double Distance(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Adds or takes whole turns until the angle lies within pi of previous, so a series runs on
// without a jump: 3.2 after -3.0 becomes about -3.08. previous must be a real angle; with
// kNoPreviousAngle the second loop would not end.
double Unwrapped(double angle, double previous)
{
    while (angle - previous > kPi)
        angle -= 2 * kPi;
    while (previous - angle > kPi)
        angle += 2 * kPi;
    return angle;
}

// Rounds the quotient up, also for a negative a; b must be positive. 40 over 15 gives 54 / 15 = 3,
// and -7 over 3 gives -2.
int CeilDiv(int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

bool Contains(const std::pair<int, int>& edge, int vertex) { return edge.first == vertex || edge.second == vertex; }

} // namespace

double CSatinAreaDLG::GetClosestDistance(const CLine& a, const CLine& b)
{
    // Measures between end points only, so two lines that cross in the middle still count as
    // apart.
    return std::min({Distance(a.first, b.first), Distance(a.first, b.second), Distance(a.second, b.first),
                     Distance(a.second, b.second)});
}

void CSatinAreaDLG::GetAnglesAndLinesFromTriangulateRoute(const std::vector<const CTriangleEx*>& route,
                                                          const PointI* points)
{
    // Cleared before the early returns, so a route too short to analyse leaves no lines or angles
    // of an earlier one.
    m_candidateLines.clear();
    m_smoothedAngles.clear();
    if (route.size() < 2)
        return;
    std::vector<std::pair<int, int>> edges;
    for (size_t i = 1; i < route.size(); ++i) {
        // Three slots, because a triangle repeated in the route shares all its corners with
        // itself. Only a count of exactly two is a crossed edge.
        int shared[3];
        int count = 0;
        for (int c : route[i - 1]->corner)
            if (std::find(std::begin(route[i]->corner), std::end(route[i]->corner), c) != std::end(route[i]->corner))
                shared[count++] = c;
        if (count == 2)
            edges.emplace_back(shared[0], shared[1]);
    }
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() < 2)
        return;
    // Puts the corner that neighbouring edges share into the same slot, so each slot follows one
    // side of the strip. After (1,2) the edge (2,3) matches in neither slot and becomes (3,2),
    // which keeps 2 second.
    for (size_t i = 1; i < edges.size(); ++i)
        if (edges[i].first != edges[i - 1].first && edges[i].second != edges[i - 1].second)
            std::swap(edges[i].first, edges[i].second);
    // The first fan turns about the corner that the first two edges have in common; -1 stays when
    // they have none.
    int pivot = -1;
    if (edges[0].first == edges[1].first)
        pivot = edges[0].first;
    if (edges[0].second == edges[1].second)
        pivot = edges[0].second;

    std::vector<CLine> lines;
    std::vector<double> angles;
    const int n = int(edges.size());
    double previous = kNoPreviousAngle;
    // A strip whose consecutive edges share no corner could turn the pivot over and over
    // without moving on: each edge is visited a bounded number of times.
    const int maxFans = 2 * n + 2;
    for (int start = 0, fans = 0; start < n && fans < maxFans; ++fans) {
        int end = start + 1;
        // A fan is the longest run of edges from start that contain the pivot. HandleSwapSide
        // turns it into one line and moves start and pivot on, which is why neither is advanced
        // here.
        while (end < n && Contains(edges[size_t(end)], pivot))
            ++end;
        CLine line;
        previous = HandleSwapSide(edges, points, start, end, pivot, previous, line.first, line.second);
        lines.push_back(line);
        angles.push_back(previous);
        if (end == n)
            break;
    }

    std::vector<CLine> dense{lines[0]};
    std::vector<double> denseAngles{angles[0]};
    for (size_t i = 1; i < lines.size(); ++i) {
        const CLine& l = lines[i];
        // Has to be a copy: the push_back calls below may reallocate dense and would leave a
        // reference dangling.
        const CLine p = dense.back();
        const double d = std::min(Distance(p.first, l.first), Distance(p.second, l.second));
        // A nearer-side distance of 4 gives ceil(2.67) = 3 steps, so lines are tried at t = 1/3
        // and 2/3. A distance of 0 adds none.
        const int k = int(std::ceil(d / kLineSpacing));
        for (int j = 1; j < k; ++j) {
            const double t = double(j) / k;
            auto mix = [t](PointI a, PointI b) {
                return PointI{RoundHalfAwayFromZero(a.x * (1 - t) + b.x * t),
                              RoundHalfAwayFromZero(a.y * (1 - t) + b.y * t)};
            };
            const CLine between{mix(p.first, l.first), mix(p.second, l.second)};
            // Rounding to whole pixels can put an end back on that of p or l; such a line would
            // only pivot on that point, so it is left out.
            if (between.first == p.first || between.first == l.first || between.second == p.second ||
                between.second == l.second)
                continue;
            const double angle = std::atan2(double(between.second.y) - between.first.y,
                                            double(between.second.x) - between.first.x);
            dense.push_back(between);
            denseAngles.push_back(Unwrapped(angle, denseAngles.back()));
        }
        dense.push_back(l);
        denseAngles.push_back(angles[i]);
    }
    // Picks are indices into both the lines and the smoothed angles, so the two must stay in step,
    // one angle to a line.
    m_candidateLines = std::move(dense);
    SmoothPossibleAngles(denseAngles, kSmoothingHalfWidth, kAngleScale);
}

// Needs the lines and angles of GetAnglesAndLinesFromTriangulateRoute. The order of the steps
// matters: corners give ascending picks, turning points are inserted among them, the ends are
// settled, and only then are gaps filled and close picks merged.
void CSatinAreaDLG::GetSignificantDirectionLines(std::vector<int>& picks)
{
    picks.clear();
    ExtractLinesForSharpCorners(picks);
    ExtractLinesForTurningPoints(picks);
    const int n = int(m_smoothedAngles.size());
    if (picks.empty()) {
        if (n < kMinimumPickedAngles)
            return;
        // With neither corners nor turning points, a line near each end has to do: 10 angles give
        // picks 1 and 8.
        picks = {1, std::max((2 * n - 2) / 3, n - 2)};
    } else {
        // Brings the first pick to index 4. With several picks, a first one at 7 is moved there,
        // while one at 12 is far enough off to stay and gets 4 put in front of it.
        if (picks.front() >= kEndPick + 1) {
            if (picks.size() == 1 || picks.front() >= kFarFirstPick)
                picks.insert(picks.begin(), kEndPick);
            else
                picks.front() = kEndPick;
        }
        // The same at the far end: of 100 angles last is 95, so a final pick at 92 moves to 95,
        // while one at 85 stays and 95 is appended.
        const int last = n - kEndPickFromLast;
        if (last >= 0 && picks.back() < last) {
            if (picks.back() < n - kFarLastPickFromLast || picks.size() == 1)
                picks.push_back(last);
            else
                picks.back() = last;
        }
    }
    InterpolateBetweenTurningPoints(picks);
    MergeCloseIndices(picks);
}

void CSatinAreaDLG::ExtractLinesForSharpCorners(std::vector<int>& picks) const
{
    const auto& a = m_smoothedAngles;
    const int n = int(a.size());
    std::vector<int> d(a.size());
    for (int i = 0; i < n; ++i)
        d[size_t(i)] = i == 0 ? a[0] : a[size_t(i)] - a[size_t(i) - 1];
    for (int p = 0; p < n;) {
        if (d[size_t(p)] == 0) {
            ++p;
            continue;
        }
        const bool positive = d[size_t(p)] > 0;
        int q = p + 1;
        while (q < n && d[size_t(q)] != 0 && (d[size_t(q)] > 0) == positive)
            ++q;
        // A run that reaches the end yields no corner, and any later start inside it would reach
        // the end too, so the search stops.
        if (q >= n)
            break;
        int sum = 0;
        for (int i = p; i < q; ++i)
            sum += d[size_t(i)];
        const int run = q - p;
        // Six changes of 4 sum to 24 and just pass. Both ends of the run are picked, and q can be
        // picked again if another corner starts there.
        if (run >= kShortestCornerRun && run <= kLongestCornerRun && std::abs(sum) >= kSharpCornerTurn) {
            picks.push_back(p);
            picks.push_back(q);
            p = q;
        } else {
            // Moves on by one index, not past the run, so the tail of a run that is too long gets
            // tested: 13 changes of 3 fail, but the last 11 of them sum to 33 and pass.
            ++p;
        }
    }
}

void CSatinAreaDLG::ExtractLinesForTurningPoints(std::vector<int>& picks) const
{
    const auto& a = m_smoothedAngles;
    const int n = int(a.size());
    std::vector<int> turning;
    for (int i = 1; i < n;) {
        // Widens i to the whole plateau of equal angles, s to f, because rounding makes flat
        // peaks. In 3, 5, 5, 5, 2 the plateau is 1 to 3 and its middle, 2, is the turning point.
        int s = i;
        while (s > 0 && a[size_t(s) - 1] == a[size_t(i)])
            --s;
        int f = i;
        while (f + 1 < n && a[size_t(f) + 1] == a[size_t(i)])
            ++f;
        // A plateau touching either end has a neighbour on one side only and cannot be judged as a
        // turn.
        if (s == 0 || f == n - 1) {
            ++i;
            continue;
        }
        const bool rising = a[size_t(s) - 1] < a[size_t(i)];
        const int after = a[size_t(f) + 1];
        if ((rising && after < a[size_t(i)]) || (!rising && after > a[size_t(i)])) {
            turning.push_back((s + f) / 2);
            i = f + 1;
        } else {
            ++i;
        }
    }
    RemoveInsignificantTurningPoints(turning);
    for (int t : turning) {
        // The binary search relies on ascending picks, and inserting at its result keeps them so.
        // With a pick at 20, a turning point at 30 is dropped and one at 31 is added; added ones
        // count for those that follow.
        const auto at = std::lower_bound(picks.begin(), picks.end(), t);
        const bool clearAfter = at == picks.end() || std::abs(*at - t) > kTurningPointClearance;
        const bool clearBefore = at == picks.begin() || std::abs(*std::prev(at) - t) > kTurningPointClearance;
        if (clearAfter && clearBefore)
            picks.insert(at, t);
    }
}

void CSatinAreaDLG::InterpolateBetweenTurningPoints(std::vector<int>& picks) const
{
    if (picks.empty())
        return;
    const auto& a = m_smoothedAngles;
    const auto& lines = m_candidateLines;
    auto clear = [&](int c, int from, int to) {
        return GetClosestDistance(lines[size_t(c)], lines[size_t(from)]) > kInterpolatedClearance &&
               GetClosestDistance(lines[size_t(c)], lines[size_t(to)]) > kInterpolatedClearance;
    };
    std::vector<int> out{picks[0]};
    for (size_t k = 1; k < picks.size(); ++k) {
        const int b = picks[k];
        const int from = out.back();
        const int diff = a[size_t(b)] - a[size_t(from)];
        // Two ways to divide the gap, by angle and by index, and the one asking for more parts
        // wins, with a tie going to the angle. A change of 40 over 300 indices gives 3 and 3, so
        // the angle decides.
        const int kAngle = CeilDiv(std::abs(diff), m_angleStep);
        const int kIndex = CeilDiv(b - from, m_indexStep);
        if (kIndex > kAngle) {
            for (int m = 1; m < kIndex; ++m) {
                // Even index steps: a gap of 300 in 3 parts tries from + 100 and from + 200. The
                // 64-bit product cannot overflow.
                const int c = from + int(int64_t(m) * (b - from) / kIndex);
                if (clear(c, from, b))
                    out.push_back(c);
            }
        } else if (kAngle > 1) {
            int j = from + 1;
            for (int m = 1; m < kAngle && j < b - 1; ++m) {
                // Even angle steps: a change of 40 in 3 parts has targets 13 and 26 above the
                // start. j carries over from one target to the next, so the added picks ascend.
                const int target = a[size_t(from)] + m * diff / kAngle;
                for (; j < b - 1; ++j) {
                    const bool reached = diff > 0 ? a[size_t(j)] >= target : a[size_t(j)] <= target;
                    // Leaves at least one index free after the last line taken; the bound b - 1
                    // does the same before b.
                    if (j >= out.back() + 2 && reached)
                        break;
                }
                if (j >= b - 1)
                    break;
                if (clear(j, from, b))
                    out.push_back(j);
                ++j;
            }
        }
        out.push_back(b);
    }
    picks = std::move(out);
}

void CSatinAreaDLG::MergeCloseIndices(std::vector<int>& picks) const
{
    if (picks.empty())
        return;
    const auto& lines = m_candidateLines;
    auto direction = [&](int i) {
        const CLine& l = lines[size_t(i)];
        return PointI{l.second.x - l.first.x, l.second.y - l.first.y};
    };
    std::vector<int> out{picks[0]};
    for (size_t k = 1; k < picks.size(); ++k) {
        const int cur = picks[k], last = out.back();
        // Compares the two lines as vectors from the origin, each running from its first to its
        // second end.
        const double cosine = QorSoftware::Maths::SignedDotProductSquared(direction(cur), {0, 0}, direction(last));
        // Picks merge only when they are both nearly parallel and at most m_mergeGap apart. The
        // second pick then gives way to the first, even if it is also the last; otherwise the last
        // pick replaces its neighbour, and inner ones meet halfway, 20 and 23 at 21.
        if (cosine <= kParallelCosineSquared || cur - last > m_mergeGap)
            out.push_back(cur);
        else if (k == 1)
            continue;
        else if (k + 1 == picks.size())
            out.back() = cur;
        else
            out.back() = (cur + last) / 2;
    }
    picks = std::move(out);
}

} // namespace ShapeListObjects
