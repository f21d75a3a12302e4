/*
 * Prepares a stitch line for attaching ribbon or yarn. Stitches under 10 units are removed first,
 * tight corners are then cut out and rejoined with rounded or split stitches, and short tie
 * stitches are laid at both ends last. Each step takes a line and returns a new one. The two entry
 * points at the end differ only in the strategy and tuning they pass to the corner step.
 */
#include "Qh4/Emb/RecreationParams/DecorationStitchAlgorithms.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointI;

namespace DecorationSteps {

namespace {

double Distance(PointI a, PointI b) { return Maths::DistanceBetween2Points(a, b); }

// 0 straight on, 180 reversing; no sign.
double Turn(PointI a, PointI b, PointI c) { return 180.0 - Maths::GetInternalAngleAtMidPoint(a, b, c); }

int32_t Round(double v) { return Maths::RoundHalfAwayFromZero(v); }
int32_t Trunc(double v) { return Maths::TruncateToInt(v); }

// 32-bit products and differences that wrap as the machine's integers do, without
// undefined behaviour on corrupt coordinates.
int32_t Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// `from` moved 5 units toward `toward`.
PointI GuidePoint(PointI from, PointI toward)
{
    const double angle = std::atan2(double(toward.y) - from.y, double(toward.x) - from.x);
    return PointI{from.x + Round(5.0 * std::cos(angle)), from.y + Round(5.0 * std::sin(angle))};
}

// A half-open run of points to cut out: first goes, second stays.
struct CornerRange {
    int first;
    int second;
};

// Collects runs of points where the line turns too sharply. One turn above 90 degrees is enough.
// For ribbon, the fourth turn above 60 or the second above 30 in a run also marks it. A gentler
// turn ends the run, and the first and last points of the line are never inside one.
std::vector<CornerRange> FindCornerRanges(const PointLine& pts, StitchSequenceStrategy strategy)
{
    const bool ribbon = strategy == StitchSequenceStrategy::Ribbon;
    std::vector<CornerRange> ranges;
    // Zero means that no run is open, which works because the scan starts at point 1.
    int start = 0, moderate = 0, mild = 0;
    bool cut = false;
    auto close = [&](int i) {
        if (cut) {
            // Runs with a single gentle point between them become one. With sharp turns at 3 and
            // 5, the range 3 to 4 grows to 3 to 6 and takes point 4 with it.
            if (!ranges.empty() && ranges.back().second == start - 1)
                ranges.back().second = i;
            else
                ranges.push_back({start, i});
        }
        start = moderate = mild = 0;
        cut = false;
    };
    const int n = int(pts.size());
    for (int i = 1; i <= n - 1; ++i) {
        if (i == n - 1) {
            close(i);
            continue;
        }
        const double t = Turn(pts[i - 1], pts[i], pts[i + 1]);
        if (t > 90) {
            if (start == 0)
                start = i;
            cut = true;
        } else if (ribbon && t > 60) {
            if (start == 0)
                start = i;
            if (moderate >= 3)
                cut = true;
            ++moderate;
        } else if (ribbon && t > 30) {
            if (start == 0)
                start = i;
            if (mild >= 1)
                cut = true;
            ++mild;
        } else {
            close(i);
        }
    }
    return ranges;
}

} // namespace

// Splits a stitch into equal parts when it is at least lead + spacing long, and otherwise returns
// just its ends. For 100 units with lead 10 and spacing 15, k is 90 / 15 = 6, so the step is 100 /
// 7 = 14.29 and the points fall at 14, 29, 43, 57, 71 and 86.
PointLine InsertStraightStitches(PointI from, PointI to, int lead, int spacing)
{
    const double e = Distance(from, to);
    if (!(e >= double(lead) + spacing) || spacing <= 0)
        return {from, to};
    const long k = std::max(1L, long(std::floor((e - lead) / spacing)));
    const double angle = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
    const double step = e / double(k + 1);
    PointLine out{from};
    // The running position stays unrounded, so rounding errors do not add up along the line.
    double x = from.x, y = from.y;
    for (long j = 0; j < k; ++j) {
        x += step * std::cos(angle);
        y += step * std::sin(angle);
        out.push_back(PointI{Round(x), Round(y)});
    }
    out.push_back(to);
    return out;
}

PointLine RoundOffCorner(const PointLine& p)
{
    if (p.size() != 3)
        return p;
    const PointI a = p[0], b = p[1], c = p[2];
    const double t = Turn(a, b, c);
    if (t <= 90)
        return p;
    double t1 = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
    double t2 = std::atan2(double(c.y) - b.y, double(c.x) - b.x);
    // The sign of this cross product tells which way the line bends: f is true when the heading
    // angle falls.
    const bool f = Mul32(Sub32(c.x, a.x), Sub32(b.y, a.y)) > Mul32(Sub32(c.y, a.y), Sub32(b.x, a.x));
    constexpr double pi = std::numbers::pi;
    // One heading gets a full turn added where needed, so that their mean lies within the actual
    // bend and not on the opposite side.
    if (t2 < t1 && !f)
        t2 += 2 * pi;
    if (f && t1 < t2)
        t1 += 2 * pi;
    const double m = t1 + (t2 - t1) * 0.5;
    if (t <= 120) {
        const int32_t dx = Trunc(5 * std::cos(m)), dy = Trunc(5 * std::sin(m));
        return {a, {b.x - dx, b.y - dy}, {b.x + dx, b.y + dy}, c};
    }
    const int32_t dx = Trunc(8 * std::cos(m)), dy = Trunc(8 * std::sin(m));
    const double m2 = f ? m - pi / 2 : m + pi / 2;
    const int32_t ex = Trunc(8 * std::cos(m2)), ey = Trunc(8 * std::sin(m2));
    return {a, {b.x - dx, b.y - dy}, {b.x - ex, b.y - ey}, {b.x + dx, b.y + dy}, c};
}

// Of the two ends of a short stitch, the one with the smaller turn is dropped, so corners survive.
// In (0, 0), (50, 0), (54, 0), (54, 60) the point (50, 0) goes. The last point is always kept, and
// the first too unless the line shrinks to one point.
PointLine RemoveShortStitches(const PointLine& line)
{
    PointLine out = line;
    if (out.size() < 2)
        return out;
    size_t i = 1;
    while (i < out.size()) {
        const size_t last = out.size() - 1;
        if (Distance(out[i - 1], out[i]) >= 10) {
            ++i;
            continue;
        }
        const double prev = i == 1 ? 0 : Turn(out[i - 2], out[i - 1], out[i]);
        const double next = i == last ? 0 : Turn(out[i - 1], out[i], out[i + 1]);
        if (i != 1 && next > prev) {
            out.erase(out.begin() + long(i - 1));
            // Stepping back measures the new stitch between the points that have just become
            // neighbours.
            --i;
        } else if (i == last) {
            out.erase(out.begin() + long(i - 1));
            if (--i == 0)
                break;
        } else {
            out.erase(out.begin() + long(i));
        }
    }
    return out;
}

PointLine CutAndRejoinTightCorners(const PointLine& line, StitchSequenceStrategy strategy,
                                   EJoinTwoLinesDistanceTuning tuning)
{
    PointLine out = line;
    if (out.size() < 2)
        return out;
    const auto ranges = FindCornerRanges(out, strategy);
    // Working from the back keeps the indices of the ranges still to come valid while points are
    // erased and inserted.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        int first = r->first;
        const int second = std::min(r->second, int(out.size()));
        if (first < 1 || first > second)
            continue;
        out.erase(out.begin() + first, out.begin() + second);
        // Rejoining needs two points on each side of the gap. Where only an end point of the line
        // is left, a guide point 5 units from it toward the other side fills in.
        if (first == 1) {
            out.insert(out.begin() + 1, GuidePoint(out[0], out[1]));
            first = 2;
        }
        const int n = int(out.size());
        if (first == n - 1)
            out.insert(out.end() - 1, GuidePoint(out[n - 1], out[n - 2]));
        if (first < 2 || first + 1 >= int(out.size()))
            continue;
        const PointI p0 = out[first - 2], p1 = out[first - 1], p2 = out[first], p3 = out[first + 1];
        const double d = Distance(p1, p2);
        PointLine replacement;
        // The gap is too small for a stitch of its own, so both of its ends merge into their
        // midpoint.
        if (d < 10) {
            const PointI mid{int32_t((int64_t(p1.x) + p2.x) / 2), int32_t((int64_t(p1.y) + p2.y) / 2)};
            replacement = RoundOffCorner({p0, mid, p3});
        } else {
            // With this much total turning the gap stitch would nearly double back, so both its
            // ends are dropped and the outer points are joined directly.
            const double t1 = Turn(p0, p1, p2), t2 = Turn(p1, p2, p3);
            if (t1 + t2 > 210) {
                replacement = {p0, p3};
            } else {
                replacement = {p0, p1, p2, p3};
                const bool ribbon = tuning == EJoinTwoLinesDistanceTuning::Ribbon;
                // Splitting needs 10 + 15 = 25 units for ribbon and 13 + 25 = 38 for yarn; below
                // that the gap stays one stitch. A yarn gap of 63 gets points at 21 and 42.
                if ((ribbon && d >= 20) || (!ribbon && d >= 30)) {
                    const PointLine straight = ribbon ? InsertStraightStitches(p1, p2, 10, 15)
                                                      : InsertStraightStitches(p1, p2, 13, 25);
                    replacement = {p0};
                    replacement.insert(replacement.end(), straight.begin(), straight.end());
                    replacement.push_back(p3);
                }
                if (t1 > 90) {
                    const PointLine head = RoundOffCorner({replacement[0], replacement[1], replacement[2]});
                    replacement.erase(replacement.begin(), replacement.begin() + 3);
                    replacement.insert(replacement.begin(), head.begin(), head.end());
                }
                // The first corner may have been rounded already, so the turn here is measured
                // again from the new neighbour and may no longer be sharp enough to change.
                if (t2 > 90) {
                    const size_t k = replacement.size();
                    const PointLine tail = RoundOffCorner({replacement[k - 3], replacement[k - 2], replacement[k - 1]});
                    replacement.resize(k - 3);
                    replacement.insert(replacement.end(), tail.begin(), tail.end());
                }
            }
        }
        out.erase(out.begin() + (first - 2), out.begin() + (first + 2));
        out.insert(out.begin() + (first - 2), replacement.begin(), replacement.end());
    }
    return out;
}

// Gives each end tieCount stitches of about 5 units. With a count of 10, a line from 0 to 200
// becomes 0, 5, up to 45, then one long stitch to 155, then 160, 165, up to 200.
PointLine AddTieStitches(const PointLine& line, int tieCount)
{
    if (line.empty() || tieCount <= 0)
        return line;
    const size_t want = size_t(tieCount);
    PointLine head;
    size_t at = 0;
    for (size_t i = 1; i < line.size() && head.size() < want; ++i) {
        const PointLine d = InsertStraightStitches(line[i - 1], line[i], 4, 5);
        // The end point of a segment is left out because the next segment begins with it.
        const size_t take = std::min(d.size() - 1, want - head.size());
        head.insert(head.end(), d.begin(), d.begin() + long(take));
        if (head.size() == want)
            at = i;
    }
    // The line ran out before the count was reached, so it consists of short stitches throughout
    // and needs no separate tail.
    if (head.size() < want) {
        head.push_back(line.back());
        return head;
    }
    PointLine middle = head;
    middle.insert(middle.end(), line.begin() + long(at), line.end());

    PointLine tail;
    size_t completedAt = 0;
    // The tail is built backwards and may reach into the head on a short line. It does fill up,
    // because middle has at least tieCount segments and each adds one point or more.
    for (size_t s = middle.size() - 1; s >= 1 && tail.size() < want; --s) {
        const PointLine d = InsertStraightStitches(middle[s - 1], middle[s], 4, 5);
        const size_t take = std::min(d.size() - 1, want - tail.size());
        tail.insert(tail.begin(), d.end() - long(take), d.end());
        if (tail.size() == want)
            completedAt = s;
    }
    PointLine out(middle.begin(), middle.begin() + long(completedAt));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

} // namespace DecorationSteps

using namespace DecorationSteps;

// The tie stitches must come last: at about 5 units they are shorter than the 10 that
// RemoveShortStitches lets through.
PointLine ProcessStitchesForRibbonAttachment(const PointLine& line)
{
    return AddTieStitches(CutAndRejoinTightCorners(RemoveShortStitches(line), StitchSequenceStrategy::Ribbon,
                                                   EJoinTwoLinesDistanceTuning::Ribbon),
                          10);
}

PointLine ProcessStitchesForYarnStitching(const PointLine& line)
{
    return AddTieStitches(CutAndRejoinTightCorners(RemoveShortStitches(line), StitchSequenceStrategy::Yarn,
                                                   EJoinTwoLinesDistanceTuning::Yarn),
                          10);
}

} // namespace QorSoftware::Qh4::RecreationParams
