#include "StEdCommon/ModifyStitch/CleanUpStitches.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace QorSoftware::StitchEditing {

using Maths::RoundHalfAwayFromZero;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using StEdAlgorithms::VisibleInDesign;
using StEdAlgorithms::WalkPositions;

namespace {

// A piece shorter than the maximum by less than this share of it is not cut off on its own.
constexpr double kBreakUpRemainderShare = 0.05;
constexpr double kBreakUpRemainderFold = 1.5;
// A stitch whose squared length is below this share of the squared maximum is shorter
// than the maximum however its length rounds (the margin is far above rounding).
constexpr double kBreakUpSurelyShorterShare = 0.999999;

// The points a stitch from `from` to `to` is broken at, in sewing order. A point on the
// stitch itself (a whole multiple of the maximum) would be a second needle point there.
// False, with no points, when there would be more than `room`.
bool BreakUpPoints(const CommonTypes::PointI& from, const CommonTypes::PointI& to, double maximum, size_t room,
                   std::vector<CommonTypes::PointI>& points)
{
    points.clear();
    const double dx = double(to.x) - double(from.x);
    const double dy = double(to.y) - double(from.y);
    const double squared = dx * dx + dy * dy;
    // Below 1 (the length over the maximum) n <= len < 1 gives no point.
    if (squared < kBreakUpSurelyShorterShare * maximum * maximum)
        return true;
    const double len = std::sqrt(squared) / maximum;
    if (len < 1.0)
        return true;
    const double wholeLen = std::floor(len);
    const double frac = len - wholeLen;
    const double n = frac < kBreakUpRemainderShare ? len - kBreakUpRemainderFold * frac : len;
    const double whole = n == len ? wholeLen : std::floor(n);
    // k runs over 1 <= k <= floor(n), k < n.
    const double count = n < 1.0 ? 0.0 : whole == n ? n - 1.0 : whole;
    if (count > double(room))
        return false;
    for (int k = 1; double(k) <= whole + 0.1 && double(k) < n; ++k) {
        const double t = double(k) / n;
        points.push_back({RoundHalfAwayFromZero(double(from.x) + t * dx), RoundHalfAwayFromZero(double(from.y) + t * dy)});
    }
    return true;
}

// Leaves a break-up's run operation when the design would grow past the limit.
struct BreakUpPastTheLimit {};

// Appends a piece of `s` standing at p: an ordinary sewn stitch with the rest of s's
// data. Built where it lands (s may be an element of `into` with room reserved).
void AppendBreakUpPiece(std::vector<CEmbStitch>& into, const CEmbStitch& s, const CommonTypes::PointI& p)
{
    if (!s.stitchData) {
        into.emplace_back(p, EmbStitchType::Stitch, s.selected, true);
        return;
    }
    CEmbStitch& c = into.emplace_back(s);
    c.stitchType = EmbStitchType::Stitch;
    c.visible = true;
    c.pt = p;
}

bool IsSewnPlain(const CEmbStitch& s)
{
    return s.visible && (s.stitchType == EmbStitchType::Stitch || uint8_t(s.stitchType) > 4);
}

CEmbStitch AsTrim(const CEmbStitch& s)
{
    CEmbStitch trim(s);
    trim.stitchType = EmbStitchType::Trim;
    return trim;
}

int32_t CountVisibleTrims(const CZudizoRuzodeDesign& design)
{
    int32_t count = 0;
    if (!design.subDesign)
        return 0;
    VisibleInDesign visible(design);
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (i > design.drawRange.second)
            return false;
        if (s.stitchType == EmbStitchType::Trim && visible(i, block))
            ++count;
        return true;
    });
    return count;
}

// Each end moves down by the stitches removed before it (the last end also by itself),
// so that the range still ends on the stitches it showed.
void ShiftCleanUpDrawRange(CZudizoRuzodeDesign& design, size_t removedBeforeFirst, size_t removedUpToLast)
{
    auto& [first, last] = design.drawRange;
    const uint32_t newFirst = first - uint32_t(removedBeforeFirst);
    const int64_t newLast = int64_t(last) - int64_t(removedUpToLast);
    first = newFirst;
    last = uint32_t(std::max<int64_t>(newLast, newFirst));
}

// removed: ascending.
void ShiftCleanUpDrawRange(CZudizoRuzodeDesign& design, const std::vector<unsigned>& removed)
{
    const auto [first, last] = design.drawRange;
    ShiftCleanUpDrawRange(design, size_t(std::lower_bound(removed.begin(), removed.end(), first) - removed.begin()),
                          size_t(std::upper_bound(removed.begin(), removed.end(), last) - removed.begin()));
}

} // namespace

void BreakUpStitches(CZudizoRuzodeDesign& design, int32_t maximum, bool sewnOnly)
{
    if (maximum < 1 || !design.subDesign)
        return;
    const double max = double(maximum);
    const size_t total = design.subDesign->GetStitchCount();
    size_t grown = 0;
    // Kept from run to run: the runs' lists take turns with these.
    std::vector<CEmbStitch> out;
    std::vector<CommonTypes::PointI> points;
    // Stitches still to examine, the next one last; inserted points are examined too.
    std::vector<CEmbStitch> pending;
    try {
        StEdAlgorithms::ProcessVisibleStitches(design, [&](std::vector<CEmbStitch>& run, bool) {
            if (run.size() < 2)
                return;
            out.clear();
            out.reserve(run.size() + run.size() / 4);
            out.push_back(std::move(run[0]));
            for (size_t i = 1; i < run.size(); ++i) {
                // s is examined against the last stitch out; after a break, the first piece
                // is out and the other pieces and s wait their turn (the next one last).
                CEmbStitch s = std::move(run[i]);
                for (;;) {
                    const size_t room = kMaxBrokenUpStitches - std::min(kMaxBrokenUpStitches, total + grown);
                    if (s.stitchType == EmbStitchType::Stitch && (!sewnOnly || s.visible)) {
                        if (!BreakUpPoints(out.back().pt, s.pt, max, room, points))
                            throw BreakUpPastTheLimit{};
                    } else {
                        points.clear();
                    }
                    if (points.empty()) {
                        out.push_back(std::move(s));
                        if (pending.empty())
                            break;
                        s = std::move(pending.back());
                        pending.pop_back();
                        continue;
                    }
                    grown += points.size();
                    AppendBreakUpPiece(out, s, points[0]);
                    if (points.size() == 1)
                        continue; // s is next
                    pending.reserve(pending.size() + points.size());
                    const size_t at = pending.size();
                    pending.push_back(std::move(s));
                    for (size_t k = points.size(); k-- > 1;)
                        AppendBreakUpPiece(pending, pending[at], points[k]);
                    s = std::move(pending.back()); // the second piece
                    pending.pop_back();
                }
            }
            run.swap(out);
        });
    } catch (const BreakUpPastTheLimit&) {
        // The design stays as it was.
        design.canObjectsOutOfDate = true;
    }
}

void CompensateStitches(CZudizoRuzodeDesign& design, int32_t amount)
{
    const double h = double(amount) / 2.0;
    auto clamp16 = [](int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    };
    StEdAlgorithms::ProcessVisibleStitches(design, [&](std::vector<CEmbStitch>& run, bool) {
        std::vector<uint32_t> turnings;
        uint32_t count = 0, first = 0, last = 0, start = 0;
        while (start < run.size() && StEdAlgorithms::IsolateNextObject(start, turnings, count, first, last, run)) {
            const uint32_t next = std::max(last + 1, start + 1);
            if (count > 3) {
                const size_t m = turnings.size();
                // Each turning point's proposals: sums and how many.
                std::vector<int64_t> sx(m, 0), sy(m, 0);
                std::vector<int> proposals(m, 0);
                for (size_t j = 0; j + 1 < m; ++j) {
                    const auto a = run[turnings[j]].pt;
                    const auto b = run[turnings[j + 1]].pt;
                    const double dx = double(b.x) - double(a.x);
                    const double dy = double(b.y) - double(a.y);
                    const double d = std::sqrt(dx * dx + dy * dy);
                    const int64_t hx = d > 0 ? int64_t(std::trunc(h * dx / d)) : 0;
                    const int64_t hy = d > 0 ? int64_t(std::trunc(h * dy / d)) : 0;
                    sx[j] += int64_t(a.x) - hx;
                    sy[j] += int64_t(a.y) - hy;
                    ++proposals[j];
                    sx[j + 1] += int64_t(b.x) + hx;
                    sy[j + 1] += int64_t(b.y) + hy;
                    ++proposals[j + 1];
                }
                for (size_t j = 0; j < m; ++j) {
                    if (proposals[j] == 0)
                        continue;
                    auto& pt = run[turnings[j]].pt;
                    pt.x = clamp16(RoundHalfAwayFromZero(double(sx[j]) / proposals[j]));
                    pt.y = clamp16(RoundHalfAwayFromZero(double(sy[j]) / proposals[j]));
                }
            }
            start = next;
        }
    });
}

int32_t AutoAddTrimInDesign(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return 0;
    const int32_t before = CountVisibleTrims(design);
    // Kept from run to run: the runs' lists take turns with it.
    std::vector<CEmbStitch> out;
    StEdAlgorithms::ProcessVisibleStitches(design, [&out](std::vector<CEmbStitch>& run, bool jumpToNextBlock) {
        out.clear();
        out.reserve(run.size() + run.size() / 8);
        for (size_t i = 0; i < run.size(); ++i) {
            if (i > 0 && !run[i].visible && IsSewnPlain(run[i - 1]))
                out.push_back(AsTrim(run[i - 1]));
            out.push_back(std::move(run[i]));
        }
        if (jumpToNextBlock && !out.empty() && IsSewnPlain(out.back()))
            out.push_back(AsTrim(out.back()));
        run.swap(out);
    });
    return CountVisibleTrims(design) - before;
}

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

namespace {

int ThresholdOfSensitivity(int32_t sensitivity)
{
    switch (sensitivity) {
        case 2: return 120;
        case 1: return 140;
        default: return 160;
    }
}

} // namespace

int32_t StitchOptimizerWithSensitivity(StitchEditing::CZudizoRuzodeDesign& design, int32_t sensitivity,
                                       int32_t setting, StitchAlgorithms::ProcessingScope scope)
{
    if (!design.subDesign)
        return 0;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    // A plain sub-design is read where it stands and closed up with moves; any other is
    // read into a copy and rebuilt.
    auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(&sub);
    std::vector<Qh4::CEmbStitch> copy;
    if (!plain)
        copy = CopyStitches(sub);
    std::vector<Qh4::CEmbStitch>& source = plain ? plain->stitches : copy;
    const size_t n = source.size();
    if (n == 0)
        return 0;
    const StitchAlgorithms::CRemoveShortStitchesQh4 remover(ThresholdOfSensitivity(sensitivity), setting);
    const bool removes = scope == StitchAlgorithms::ProcessingScope::Visible ||
                         scope == StitchAlgorithms::ProcessingScope::Selected;

    std::vector<uint8_t> keep(n, 1);
    size_t removedCount = 0;
    uint32_t block = 0;
    for (size_t s = 0; s < n; ++block) {
        size_t e = s + 1;
        while (e < n && !IsColourChange(source[e]))
            ++e;
        const bool shown = block < design.colourVisibility.size() && design.colourVisibility[block];
        const bool processed = removes && (scope != StitchAlgorithms::ProcessingScope::Visible || shown) &&
                               !StitchAlgorithms::IsBlockKeptFromShortStitchRemoval(ThreadOfBlock(sub, block));
        if (processed) {
            const auto relative = [s](uint32_t end) { return unsigned(end > s ? end - s : 0); };
            const std::pair<unsigned, unsigned> range{relative(design.drawRange.first),
                                                      relative(design.drawRange.second)};
            removedCount += remover.MarkRemovals(source.data() + s, e - s, range, scope, keep.data() + s);
        }
        s = e;
    }
    if (removedCount == 0)
        return 0;

    size_t beforeFirst = 0, upToLast = 0;
    for (size_t i = 0; i < n; ++i)
        if (!keep[i]) {
            beforeFirst += i < design.drawRange.first;
            upToLast += i <= design.drawRange.second;
        }
    if (plain) {
        // Only ordinary stitches go, so the threads stay as they are.
        size_t w = 0;
        for (size_t i = 0; i < n; ++i)
            if (keep[i]) {
                if (w != i)
                    source[w] = std::move(source[i]);
                ++w;
            }
        source.resize(w);
    } else {
        Qh4::CEmbSubDesign built;
        Qh4::StitchAlgorithms::GrabColours(sub, std::back_inserter(built.threads));
        built.stitches.reserve(n - removedCount);
        for (size_t i = 0; i < n; ++i)
            if (keep[i])
                built.stitches.push_back(std::move(source[i]));
        ReplaceStitchesAndColours(sub, std::move(built));
    }
    StitchEditing::ShiftCleanUpDrawRange(design, beforeFirst, upToLast);
    design.canObjectsOutOfDate = true;
    return int32_t(removedCount);
}

int32_t StitchOptimizer(StitchEditing::CZudizoRuzodeDesign& design, StitchAlgorithms::ProcessingScope scope,
                        int32_t sensitivity, int32_t setting)
{
    return StitchOptimizerWithSensitivity(design, sensitivity, setting, scope);
}

} // namespace QorSoftware::StEdAlgorithms

namespace QorSoftware::StitchEditing {

void RemoveAllTrims(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    std::vector<unsigned> trims;
    VisibleInDesign visible(design);
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (i > design.drawRange.second)
            return false;
        if (s.stitchType == EmbStitchType::Trim && visible(i, block))
            trims.push_back(i);
        return true;
    });
    if (trims.empty())
        return;
    design.subDesign->RemoveStitchesAt(trims);
    ShiftCleanUpDrawRange(design, trims);
    design.canObjectsOutOfDate = true;
}

} // namespace QorSoftware::StitchEditing
