/*
 * Presses a pattern of lines into sewn stitches as extra needle points, thins out needle points
 * inside columns, and reads stamp outlines from files. StampArea drives the stamping: it lays a
 * turned grid of placements over the design, keeps those that meet visible stitching, removes
 * needle points on straight runs near the lines and then adds new ones where stitches cross them.
 * Both steps collect their changes during a walk, apply them after it, and move the end of the
 * draw range by the same count. Column thinning and file reading stand apart from this.
 */
#include "StEdCommon/Emboss/StitchStamping.h"

#include "Brushwise/Draw/PathConversions.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// Squared lengths, compared as integers. A stitch is split only from 17 up, so one of length 4
// (16) stays whole and one of 4 by 1 (17) is looked at.
constexpr int64_t kStampMinSegmentSquared = 17;
// A crossing must lie more than 5 units from a plain stitch at the start and more than 4 from the
// end, or it would nearly double an existing needle point.
constexpr int64_t kStampNearStartSquared = 25;
constexpr int64_t kStampNearEndSquared = 16;
constexpr double kStampMinSpacing = 4.0;
constexpr int32_t kStampNearDistance = 20;
constexpr double kStampStraightMin = 178.0, kStampStraightMax = 182.0;
constexpr double kStampNoPerpendicular = 1000.0;
// Pi / 180 to ten decimals. At 90 degrees the product lands just past pi / 2, so the cosine is
// slightly negative and the grid starts from rect.top; a more exact constant makes it slightly
// positive and moves the start to rect.bottom.
constexpr double kStampDegreesToRadians = 0.017453292522222223;
constexpr int kStampCoverageCells = 6;
constexpr int64_t kStampLongStitch = 80;
constexpr int64_t kStampInterpolationStep = 16;
constexpr int32_t kDeneedleLengthBase = 170;
constexpr uint32_t kDeneedleLengthSpan = 61;
constexpr uint32_t kDeneedleMinimumTurnings = 4;

int64_t StampSquared(PointI a, PointI b)
{
    // Widened before subtracting, since the difference of two 32-bit coordinates may not fit in 32
    // bits.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

PointI StampMoved(PointI p, PointI offset) { return {int32_t(int64_t(p.x) + offset.x), int32_t(int64_t(p.y) + offset.y)}; }

// The line segments moved by the offset, with the box of all their points.
struct StampSegments {
    std::vector<std::pair<PointI, PointI>> segments;
    // Starts inside out so that the first point sets all four sides. Without points it stays that
    // way.
    RectI box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
};

StampSegments StampSegmentsOf(const std::vector<PointI>& lines, PointI offset)
{
    StampSegments out;
    for (const PointI& p : lines)
        Qh4::WidenBounds(out.box, StampMoved(p, offset));
    // Points pair up as 0-1, 2-3 and so on, not as a connected line. Five points give two
    // segments; the odd last one makes no segment but has already widened the box.
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        out.segments.push_back({StampMoved(lines[i], offset), StampMoved(lines[i + 1], offset)});
    return out;
}

bool StampBoxesApart(PointI a0, PointI a1, PointI b0, PointI b1)
{
    // Strict comparisons: boxes that only touch are not apart, so a line that just reaches a
    // stitch still goes on to the exact test.
    return std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
           std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::max(b0.y, b1.y) < std::min(a0.y, a1.y);
}

// Block counted from -1, every colour change (stitch 0 too) starting the next one.
bool StampVisible(const CZudizoRuzodeDesign& design, uint32_t index, int64_t block)
{
    // The block is tested for -1 before it becomes an index. Stitches ahead of the first colour
    // change therefore count as not visible.
    return block >= 0 && index >= design.drawRange.first && index <= design.drawRange.second &&
           size_t(block) < design.colourVisibility.size() && design.colourVisibility[size_t(block)];
}

bool StampNearLine(PointI p, const std::vector<std::pair<PointI, PointI>>& segments)
{
    for (const auto& [a, b] : segments) {
        // Nothing farther than the distance from the segment's box can be near it.
        if (int64_t(p.x) < int64_t(std::min(a.x, b.x)) - kStampNearDistance ||
            int64_t(p.x) > int64_t(std::max(a.x, b.x)) + kStampNearDistance ||
            int64_t(p.y) < int64_t(std::min(a.y, b.y)) - kStampNearDistance ||
            int64_t(p.y) > int64_t(std::max(a.y, b.y)) + kStampNearDistance)
            continue;
        for (const PointI& e : {a, b}) {
            const int64_t dx = std::llabs(int64_t(p.x) - e.x), dy = std::llabs(int64_t(p.y) - e.y);
            if (dx <= kStampNearDistance && dy <= kStampNearDistance) {
                // The larger difference plus half the smaller is never below the true distance by
                // more than the halving rounds off, so a result under 20 settles it without a
                // root. For 12 and 10 it gives 17, which is near; for 15 and 12 it gives 21, and
                // the root, about 19.2, decides.
                const int64_t estimate = std::max(dx, dy) + std::min(dx, dy) / 2;
                if (estimate < kStampNearDistance || std::sqrt(double(dx * dx + dy * dy)) < kStampNearDistance)
                    return true;
            }
        }
        // The ends were tried first because they are cheap; this covers points beside the middle
        // of the segment.
        if (Maths::GetSmallestDistanceToLine(a, b, p, kStampNoPerpendicular) < kStampNearDistance)
            return true;
    }
    return false;
}

} // namespace

int StitchPointDistCompareFn(const StitchPointDist& a, const StitchPointDist& b)
{
    return a.distanceSquared < b.distanceSquared ? -1 : (a.distanceSquared > b.distanceSquared ? 1 : 0);
}

// Treats each visible plain stitch as a line from the position before it, finds where that line
// crosses the moved stamp segments and puts a plain stitch at each crossing that leaves enough
// room. The thread keeps its path except for rounding to whole units.
void LineStamp(CZudizoRuzodeDesign& design, const std::vector<PointI>& lines, PointI offset)
{
    if (!design.subDesign || design.subDesign->GetStitchCount() == 0)
        return;
    const StampSegments stamp = StampSegmentsOf(lines, offset);
    if (stamp.segments.empty())
        return;
    const RectI& box = stamp.box;
    std::vector<CEmbStitch> added;
    std::vector<unsigned> at;
    std::vector<StitchPointDist> crossings;
    int64_t block = -1;
    PointI previous{};
    EmbStitchType previousType = EmbStitchType::Stitch;
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t k, uint32_t) {
        if (StEdAlgorithms::IsColourChange(s))
            ++block;
        const PointI D = previous, J = s.pt;
        const EmbStitchType t = previousType;
        // Updated ahead of the early returns, so a skipped stitch still serves as the start of the
        // next one.
        previous = s.pt;
        previousType = s.stitchType;
        if (k == 0 || t == EmbStitchType::ColourChange || t == EmbStitchType::Trim ||
            s.stitchType != EmbStitchType::Stitch)
            return true;
        // Both ends beyond the same side of the box cannot cross a line inside it, which spares
        // most of the segment tests on a large design.
        if ((D.x < box.left && J.x < box.left) || (D.x > box.right && J.x > box.right) ||
            (D.y < box.top && J.y < box.top) || (D.y > box.bottom && J.y > box.bottom))
            return true;
        if (StampSquared(D, J) < kStampMinSegmentSquared || !StampVisible(design, k, block))
            return true;
        crossings.clear();
        for (const auto& [a, b] : stamp.segments) {
            if (StampBoxesApart(D, J, a, b))
                continue;
            double x = 0, y = 0;
            if (Maths::LineIntersectExt(D, J, a, b, x, y) != 1)
                continue;
            const PointI P{Maths::RoundHalfAwayFromZero(x), Maths::RoundHalfAwayFromZero(y)};
            // The distance from the start counts only if a plain stitch was sewn there. The
            // distance from the end is always checked, as the current stitch is a plain one.
            if ((t != EmbStitchType::Stitch || StampSquared(P, D) > kStampNearStartSquared) &&
                StampSquared(P, J) > kStampNearEndSquared)
                crossings.push_back({P, double(StampSquared(P, D))});
        }
        if (crossings.empty())
            return true;
        // Segments come in the order they were drawn; sorting by distance from the start puts the
        // new points in sewing order, which the spacing test below depends on.
        std::sort(crossings.begin(), crossings.end(),
                  [](const StitchPointDist& a, const StitchPointDist& b) { return StitchPointDistCompareFn(a, b) < 0; });
        double last = -1.0;
        for (const auto& c : crossings) {
            const double along = std::sqrt(c.distanceSquared);
            // Measured from the last crossing kept, not the last one seen: with crossings at 6, 9
            // and 11 the 9 is dropped and the 11 stays.
            if (last >= 0.0 && along < last + kStampMinSpacing)
                continue;
            last = along;
            CEmbStitch n(c.pt, EmbStitchType::Stitch, s.selected, s.visible);
            // Each new stitch gets its own copy of the data, so several points on one stitch do
            // not share it.
            if (s.stitchData)
                n.stitchData = s.stitchData->Clone();
            added.push_back(std::move(n));
            at.push_back(k);
        }
        return true;
    });
    if (added.empty())
        return;
    // The recorded indices refer to the list as it was walked, so all insertions are made in one
    // call.
    design.subDesign->InsertStitchesAt(added, at);
    // Every new point belongs to a stitch inside the range, so moving the end by their number
    // keeps the same last stitch drawn.
    design.drawRange.second += uint32_t(added.size());
}

// Removes a plain stitch when it is visible, lies near a line, sits on a straight run, and the run
// across it crosses a line. With stitches at (0, 0), (10, 0) and (20, 0) and an upright line at x
// = 12, the middle one goes. The outline of the stitching hardly changes, and LineStamp can put a
// point exactly on the line instead.
void RemoveStitchesNearLines(CZudizoRuzodeDesign& design, const std::vector<PointI>& lines, PointI offset,
                             int32_t enabled)
{
    if (enabled == 0 || !design.subDesign)
        return;
    const StampSegments moved = StampSegmentsOf(lines, offset);
    RectI area = moved.box;
    if (lines.empty())
        return;
    // Widened in 64 bits and clamped, so a stamp near the limits of the coordinates cannot wrap
    // round.
    area.left = int32_t(std::max<int64_t>(int64_t(area.left) - kStampNearDistance, INT32_MIN));
    area.top = int32_t(std::max<int64_t>(int64_t(area.top) - kStampNearDistance, INT32_MIN));
    area.right = int32_t(std::min<int64_t>(int64_t(area.right) + kStampNearDistance, INT32_MAX));
    area.bottom = int32_t(std::min<int64_t>(int64_t(area.bottom) + kStampNearDistance, INT32_MAX));
    // Lines in their own coordinates; stitches are moved by -offset onto them.
    const StampSegments own = StampSegmentsOf(lines, {0, 0});
    const bool canBeNear = lines.size() >= 2;
    const PointI back{int32_t(-int64_t(offset.x)), int32_t(-int64_t(offset.y))};

    std::vector<unsigned> marked;
    StEdAlgorithms::VisibleInDesign visible(design);
    bool havePrevious = false, previousNear = false, haveBefore = false;
    PointI previous{}, before{}; // before: the last plain point ahead of previous that differs from it
    uint32_t previousIndex = 0;
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (s.stitchType != EmbStitchType::Stitch)
            return true;
        const PointI cur = StampMoved(s.pt, back);
        // A stitch is judged one step late, when the next plain stitch is known. The first and
        // last plain stitches thus lack a neighbour and are never removed.
        if (havePrevious && previousNear && haveBefore && !own.segments.empty()) {
            const double angle = Maths::GetInternalAngleAtMidPoint(before, previous, cur);
            if (angle > kStampStraightMin && angle < kStampStraightMax) {
                for (const auto& [a, b] : own.segments)
                    if (Maths::LineIntersect(before, cur, a, b)) {
                        marked.push_back(previousIndex);
                        // One crossing is enough; going on could list the same index twice.
                        break;
                    }
            }
        }
        bool near = false;
        // The box test uses the stitch's design position because the area carries the offset,
        // while the distance test uses the moved-back point against the unmoved lines.
        if (canBeNear && s.pt.x >= area.left && s.pt.x < area.right && s.pt.y >= area.top && s.pt.y < area.bottom &&
            visible(i, block))
            near = StampNearLine(cur, own.segments);
        if (havePrevious && !(previous == cur)) {
            before = previous;
            haveBefore = true;
        }
        previous = cur;
        previousIndex = i;
        previousNear = near;
        havePrevious = true;
        return true;
    });
    if (marked.empty())
        return;
    design.subDesign->RemoveStitchesAt(marked);
    // Held at zero, since the end is unsigned.
    design.drawRange.second -= std::min<uint32_t>(uint32_t(marked.size()), design.drawRange.second);
}

// Lays rows h apart along the turned up direction and places w apart along each row, keeping those
// within the rectangle widened by half the stamp. Returns their number; with a null list it only
// counts. A 100 by 50 rectangle at angle 0 with a 20 by 10 stamp centred on its origin tries 6
// rows of 13 and keeps 36.
int64_t GetTesselationPoints(const RectI& rect, double cosA, double sinA, std::vector<PointI>* out,
                             const CommonTypes::RectF& stamp)
{
    const double W = double(int64_t(rect.right) - rect.left), H = double(int64_t(rect.bottom) - rect.top);
    const double w = stamp.width, h = stamp.height;
    if (!(w > 0.0 && h > 0.0) || !std::isfinite(stamp.left) || !std::isfinite(stamp.top))
        return 0;
    // Rows advance by (sinA, -cosA), so starting from this corner makes them move into the
    // rectangle whatever the angle.
    const double x0 = sinA < 0 ? rect.right : rect.left;
    const double y0 = cosA > 0 ? rect.bottom : rect.top;
    const int64_t ex = (int64_t(std::ceil(double(stamp.left) + w)) - int64_t(std::floor(double(stamp.left)))) / 2;
    const int64_t ey = (int64_t(std::ceil(double(stamp.top) + h)) - int64_t(std::floor(double(stamp.top)))) / 2;
    const int64_t left = rect.left - ex, right = rect.right + ex, top = rect.top - ey, bottom = rect.bottom + ey;
    const double rowBound = std::fabs(cosA) * H + std::fabs(sinA) * W + h;
    if (!(rowBound > 0))
        return 0;
    const double columns = std::floor((std::fabs(cosA) * W + std::fabs(sinA) * H) / w + 1);
    const double rows = std::ceil(rowBound / h);
    // Written as negated comparisons so that NaN fails too. A grid with too many candidates gives
    // 0, which StampArea takes as nothing to do.
    if (!(columns >= 0) || !((2 * columns + 1) * rows <= double(kStampGridPointLimit)))
        return 0;
    const int64_t n = int64_t(columns);
    int64_t count = 0;
    auto place = [&](int64_t k, int64_t m) {
        const double x = std::trunc(x0 + double(m) * h * sinA - double(k) * w * cosA + 0.5);
        const double y = std::trunc(y0 - double(m) * h * cosA - double(k) * w * sinA - 0.5);
        if (!(x >= double(left) && x < double(right) && y >= double(top) && y < double(bottom)))
            return;
        ++count;
        if (out)
            out->push_back({int32_t(x), int32_t(y)});
    };
    for (int64_t m = 0; double(m) * h < rowBound; ++m) {
        for (int64_t k = 0; k <= n; ++k)
            place(k, m);
        // The start corner may lie anywhere along a turned row, so the row is also followed the
        // other way; k = 0 was already placed.
        for (int64_t k = -1; k >= -n; --k)
            place(k, m);
    }
    return count;
}

void StampArea(CZudizoRuzodeDesign& design, const std::vector<PointI>& lines, int32_t angleDegrees, int32_t enabled,
               const CommonTypes::RectF& stampRect)
{
    if (!design.subDesign || design.subDesign->GetStitchCount() == 0)
        return;
    const RectI bounds = Qh4::GetBounds(*design.subDesign, Qh4::EGetBounds::Stitches);
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return;
    const double radians = double(angleDegrees) * kStampDegreesToRadians;
    const double sinA = std::sin(radians), cosA = std::cos(radians);
    std::vector<PointI> placements;
    const int64_t expected = GetTesselationPoints(bounds, cosA, sinA, nullptr, stampRect);
    if (expected <= 0)
        return;
    // The first pass only counted, so the list is allocated once at its final size.
    placements.reserve(size_t(expected));
    GetTesselationPoints(bounds, cosA, sinA, &placements, stampRect);

    // Coverage boxes of the visible plain stitching, 6 x 6 cells over the bounds.
    const int64_t w = int64_t(bounds.right) - bounds.left, h = int64_t(bounds.bottom) - bounds.top;
    int64_t xs[kStampCoverageCells][2], ys[kStampCoverageCells][2];
    for (int c = 0; c < kStampCoverageCells; ++c) {
        // Neighbouring cells share a strip: over a width of 60 from 0 the first covers -1 to 10
        // and the second 9 to 20. Stitching that runs on across the border therefore gives boxes
        // that can meet and be merged.
        xs[c][0] = bounds.left - 1 + int64_t(std::floor(c * (double(w) / kStampCoverageCells)));
        xs[c][1] = bounds.left + int64_t(std::floor((c + 1) * (double(w) / kStampCoverageCells)));
        ys[c][0] = bounds.top - 1 + int64_t(std::floor(c * (double(h) / kStampCoverageCells)));
        ys[c][1] = bounds.top + int64_t(std::floor((c + 1) * (double(h) / kStampCoverageCells)));
    }
    struct Box {
        int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    };
    Box boxes[kStampCoverageCells][kStampCoverageCells];
    auto cover = [&](int64_t x, int64_t y) {
        for (int r = 0; r < kStampCoverageCells; ++r) {
            if (y < ys[r][0] || y > ys[r][1])
                continue;
            for (int c = 0; c < kStampCoverageCells; ++c) {
                if (x < xs[c][0] || x > xs[c][1])
                    continue;
                Box& b = boxes[r][c];
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    };
    int64_t block = -1;
    bool havePrevious = false;
    PointI previous{};
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (StEdAlgorithms::IsColourChange(s))
            ++block;
        if (s.stitchType == EmbStitchType::Stitch && StampVisible(design, i, block)) {
            const int64_t dx = int64_t(s.pt.x) - previous.x, dy = int64_t(s.pt.y) - previous.y;
            const int64_t manhattan = std::llabs(dx) + std::llabs(dy);
            // A long stitch would pass over cells without a needle point in them, so points along
            // it are covered too. A move of 100 by 20 gives 120 / 16 = 7 points, the last being
            // the stitch itself.
            if (havePrevious && manhattan > kStampLongStitch) {
                const int64_t n = manhattan / kStampInterpolationStep;
                for (int64_t j = 1; j <= n; ++j)
                    cover(previous.x + dx * j / n, previous.y + dy * j / n);
            } else {
                cover(s.pt.x, s.pt.y);
            }
        }
        previous = s.pt;
        havePrevious = true;
        return true;
    });
    std::vector<Box> merged;
    for (int r = 0; r < kStampCoverageCells; ++r)
        for (int c = 0; c < kStampCoverageCells; ++c) {
            const Box& b = boxes[r][c];
            // Leaves out cells that were never covered, whose box is still inside out, and those
            // where the stitching has no width or no height.
            if (!(b.right > b.left && b.bottom > b.top))
                continue;
            if (!merged.empty()) {
                Box& m = merged.back();
                // Joins a cell to the box before it when top and bottom agree within one unit and
                // the sides meet, so an evenly filled row becomes one box.
                if (std::llabs(b.top - m.top) <= 1 && std::llabs(b.bottom - m.bottom) <= 1 && b.left <= m.right) {
                    m.top = std::min(m.top, b.top);
                    m.bottom = std::max(m.bottom, b.bottom);
                    m.right = b.right;
                    continue;
                }
            }
            merged.push_back(b);
        }
    if (merged.empty())
        return;

    // Rounded outwards, so a stamp with fractional edges is not judged smaller than it is.
    const int64_t sl = int64_t(std::floor(stampRect.left)), sr = int64_t(std::ceil(double(stampRect.left) + stampRect.width));
    const int64_t st = int64_t(std::floor(stampRect.top)), sb = int64_t(std::ceil(double(stampRect.top) + stampRect.height));
    std::vector<PointI> kept;
    for (const PointI& p : placements) {
        const int64_t l = p.x + sl, rr = p.x + sr, t = p.y + st, b = p.y + sb;
        for (const Box& m : merged)
            if (std::max(l, m.left) < std::min(rr, m.right) && std::max(t, m.top) < std::min(b, m.bottom)) {
                kept.push_back(p);
                break;
            }
    }
    // All removals come before any stamping. Done placement by placement, a later removal could
    // take away points that a neighbouring stamp had just added.
    for (const PointI& p : kept)
        RemoveStitchesNearLines(design, lines, p, enabled);
    for (const PointI& p : kept)
        LineStamp(design, lines, p);
}

int32_t DeneedleLengthLimit(std::mt19937& generator)
{
    // Gives 170 to 230. The plain remainder yields the same sequence with every standard library,
    // which the library's distributions do not promise; the first limit after default seeding is
    // 218.
    return kDeneedleLengthBase + int32_t(uint32_t(generator()) % kDeneedleLengthSpan);
}

// Goes through the columns one at a time and drops needle points between neighbouring turnings,
// which themselves stay. The varying limit keeps the points left in long spans from lining up
// across the column.
void DeneedleArea(std::vector<CEmbStitch>& stitches)
{
    std::mt19937 generator; // the standard seed, afresh for every call
    std::vector<bool> gone(stitches.size(), false);
    std::vector<uint32_t> turnings;
    uint32_t count = 0, first = 0, last = 0, start = 0;
    auto distance = [&](size_t a, size_t b) { return Maths::DistanceBetween2Points(stitches[a].pt, stitches[b].pt); };
    // Columns are found in the original stitches: removals lie inside a column, so the
    // rest of the list reads the same as after them.
    while (start < stitches.size() &&
           StEdAlgorithms::IsolateNextObject(start, turnings, count, first, last, stitches)) {
        // Moves on by at least one stitch, so the loop ends even if an object reports a last index
        // before its start.
        const uint32_t next = std::max(last + 1, start + 1);
        if (count >= kDeneedleMinimumTurnings && turnings.size() >= count) {
            int32_t limit = DeneedleLengthLimit(generator);
            for (uint32_t j = count - 1; j >= 1; --j) {
                const size_t a = turnings[j - 1], b = turnings[j];
                if (b <= a || b >= stitches.size())
                    continue;
                const double d = distance(a, b);
                // A short span loses all its inner points and leaves the limit as it is; only a
                // long span draws a new one.
                if (d <= limit) {
                    for (size_t x = a + 1; x < b; ++x)
                        gone[x] = true;
                    continue;
                }
                size_t keptAt = a;
                for (size_t x = a + 1; x < b; ++x) {
                    // The first point beyond the limit is kept and measuring restarts there. With
                    // limit 200 and inner points at 100, 180 and 260 of a 400 span, only 260
                    // stays, so a gap may exceed the limit.
                    if (distance(keptAt, x) > limit)
                        keptAt = x;
                    else
                        gone[x] = true;
                }
                limit = DeneedleLengthLimit(generator);
            }
        }
        start = next;
    }
    size_t w = 0;
    for (size_t i = 0; i < stitches.size(); ++i)
        if (!gone[i]) {
            // Moving a stitch onto itself could empty it, so nothing moves until the first gap.
            if (w != i)
                stitches[w] = std::move(stitches[i]);
            ++w;
        }
    stitches.resize(w);
}

void DeneedleArea(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    // Each visible run is thinned by its own call and so starts with the same sequence of limits.
    StEdAlgorithms::ProcessVisibleStitches(design, [](std::vector<CEmbStitch>& run, bool) { DeneedleArea(run); });
}

// A failed read returns an empty array, the same as an empty file, so callers cannot tell the two
// apart.
std::vector<uint8_t> ReadFileContentAsDataArray(const std::wstring& path)
{
    auto result = QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path), kStampFileByteLimit);
    if (!result.Succeeded())
        return {};
    return std::move(result.bytes);
}

Brushwise::LoadPFFFResult LoadPfffFromBytesArray(const std::vector<uint8_t>& bytes)
{
    Archivers::MemoryStreamRW stream(bytes);
    Brushwise::LoadPFFFParams params;
    params.newIdentities = true;
    params.cardinalToCurve = false;
    params.styleFix = Brushwise::EFixUnexpectedStyles(2); // fix unexpected styles, mode 2
    return Brushwise::LoadPFFF(stream, params);
}

StampPath extractPathDataFromCQorCurvePath(const Brushwise::CQorCurvePath& path, const Brushwise::CMatrix3x3& m)
{
    StampPath points;
    // Values that are not finite or would not fit in 32 bits are dropped before rounding, where
    // the conversion would be undefined.
    const auto fits = [](float v) { return std::isfinite(v) && std::fabs(double(v)) < 2147483647.0; };
    for (const auto& curve : path.curves) {
        // Only points that also have a state are used. All curves of the path go into one list,
        // with nothing marking where one ends.
        const std::size_t n = std::min(curve.points.size(), curve.states.size());
        for (std::size_t i = 0; i < n; ++i) {
            const CommonTypes::PointF p = curve.points[i];
            const float x = m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2];
            const float y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2];
            if (!fits(x) || !fits(y))
                continue;
            points.push_back({Maths::RoundHalfAwayFromZero(double(x)), Maths::RoundHalfAwayFromZero(double(y)),
                              curve.states[i] == Brushwise::Corner ? 1 : 0});
        }
    }
    return points;
}

// Gives one entry per path with usable points, in the order the nodes are visited. Other nodes and
// empty paths leave no gap, so an index here is not a node number. A file that cannot be read or
// loaded gives an empty list.
std::vector<StampPath> GetStampPathsFromBwdFile(const std::wstring& path)
{
    std::vector<StampPath> paths;
    const Brushwise::LoadPFFFResult loaded = LoadPfffFromBytesArray(ReadFileContentAsDataArray(path));
    if (!loaded.root)
        return paths;
    for (const Brushwise::CNode& node : Brushwise::NodeRangeC(*loaded.root)) {
        StampPath points;
        if (const auto* bezier = dynamic_cast<const Brushwise::CQorBezierPath*>(&node)) {
            // Converted for this visit only; it reports the source's parent.
            const auto curve = Brushwise::ConvertQorBezierPathToQorCurvePath(*bezier);
            points = extractPathDataFromCQorCurvePath(*curve, curve->GetCTM());
        } else if (const auto* curve = dynamic_cast<const Brushwise::CQorCurvePath*>(&node)) {
            points = extractPathDataFromCQorCurvePath(*curve, curve->GetCTM());
        }
        if (!points.empty())
            paths.push_back(std::move(points));
    }
    return paths;
}

} // namespace QorSoftware::StitchEditing
