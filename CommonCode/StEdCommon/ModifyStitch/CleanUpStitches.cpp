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

// The points a stitch from `from` to `to` is broken at, in sewing order. A point on the
// stitch itself (a whole multiple of the maximum) would be a second needle point there.
void BreakUpPoints(const CommonTypes::PointI& from, const CommonTypes::PointI& to, double maximum,
                   std::vector<CommonTypes::PointI>& points)
{
    points.clear();
    const double dx = double(to.x) - double(from.x);
    const double dy = double(to.y) - double(from.y);
    const double len = std::sqrt(dx * dx + dy * dy) / maximum;
    const double frac = len - std::floor(len);
    const double n = frac < kBreakUpRemainderShare ? len - kBreakUpRemainderFold * frac : len;
    for (int k = 1; double(k) <= std::floor(n) + 0.1 && double(k) < n; ++k) {
        const double t = double(k) / n;
        points.push_back({RoundHalfAwayFromZero(double(from.x) + t * dx), RoundHalfAwayFromZero(double(from.y) + t * dy)});
    }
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
// so that the range still ends on the stitches it showed. removed: ascending.
void ShiftCleanUpDrawRange(CZudizoRuzodeDesign& design, const std::vector<unsigned>& removed)
{
    auto& [first, last] = design.drawRange;
    const auto beforeFirst = std::lower_bound(removed.begin(), removed.end(), first) - removed.begin();
    const auto upToLast = std::upper_bound(removed.begin(), removed.end(), last) - removed.begin();
    const uint32_t newFirst = first - uint32_t(beforeFirst);
    const int64_t newLast = int64_t(last) - int64_t(upToLast);
    first = newFirst;
    last = uint32_t(std::max<int64_t>(newLast, newFirst));
}

} // namespace

void BreakUpStitches(CZudizoRuzodeDesign& design, int32_t maximum, bool sewnOnly)
{
    if (maximum < 1 || !design.subDesign)
        return;
    const double max = double(maximum);
    const size_t total = design.subDesign->GetStitchCount();
    size_t grown = 0;
    bool overLimit = false;
    // Kept to put back when the design would grow past the limit.
    Qh4::CEmbSubDesign saved;
    saved.stitches = StEdAlgorithms::CopyStitches(*design.subDesign);
    Qh4::StitchAlgorithms::GrabColours(*design.subDesign, std::back_inserter(saved.threads));
    const auto savedRange = design.drawRange;
    StEdAlgorithms::ProcessVisibleStitches(design, [&](std::vector<CEmbStitch>& run, bool) {
        if (run.size() < 2 || overLimit)
            return;
        std::vector<CEmbStitch> out;
        out.reserve(run.size());
        out.push_back(std::move(run[0]));
        std::vector<CommonTypes::PointI> points;
        // Stitches still to examine, the next one last; inserted points are examined too.
        std::vector<CEmbStitch> pending;
        for (size_t i = 1; i < run.size() && !overLimit; ++i) {
            pending.push_back(std::move(run[i]));
            while (!pending.empty()) {
                CEmbStitch s = std::move(pending.back());
                pending.pop_back();
                if (s.stitchType == EmbStitchType::Stitch && (!sewnOnly || s.visible))
                    BreakUpPoints(out.back().pt, s.pt, max, points);
                else
                    points.clear();
                if (points.empty()) {
                    out.push_back(std::move(s));
                    continue;
                }
                grown += points.size();
                if (total + grown > kMaxBrokenUpStitches) {
                    overLimit = true;
                    return;
                }
                auto piece = [&](const CommonTypes::PointI& p) {
                    CEmbStitch c(s);
                    c.stitchType = EmbStitchType::Stitch;
                    c.visible = true;
                    c.pt = p;
                    return c;
                };
                // The first point stands where the scan already was; the rest and the stitch are examined again.
                CEmbStitch firstPiece = piece(points[0]);
                std::vector<CEmbStitch> again;
                for (size_t k = points.size(); k-- > 1;)
                    again.push_back(piece(points[k]));
                pending.push_back(std::move(s));
                for (CEmbStitch& p : again)
                    pending.push_back(std::move(p));
                out.push_back(std::move(firstPiece));
            }
        }
        run = std::move(out);
    });
    if (overLimit) {
        StEdAlgorithms::ReplaceStitchesAndColours(*design.subDesign, std::move(saved));
        design.drawRange = savedRange;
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
    StEdAlgorithms::ProcessVisibleStitches(design, [](std::vector<CEmbStitch>& run, bool jumpToNextBlock) {
        std::vector<CEmbStitch> out;
        out.reserve(run.size() + run.size() / 8);
        for (size_t i = 0; i < run.size(); ++i) {
            if (i > 0 && !run[i].visible && IsSewnPlain(run[i - 1]))
                out.push_back(AsTrim(run[i - 1]));
            out.push_back(std::move(run[i]));
        }
        if (jumpToNextBlock && !out.empty() && IsSewnPlain(out.back()))
            out.push_back(AsTrim(out.back()));
        run = std::move(out);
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
    std::vector<Qh4::CEmbStitch> source = CopyStitches(sub);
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

    Qh4::CEmbSubDesign built;
    Qh4::StitchAlgorithms::GrabColours(sub, std::back_inserter(built.threads));
    built.stitches.reserve(n - removedCount);
    std::vector<unsigned> removed;
    removed.reserve(removedCount);
    for (size_t i = 0; i < n; ++i) {
        if (keep[i])
            built.stitches.push_back(std::move(source[i]));
        else
            removed.push_back(unsigned(i));
    }
    ReplaceStitchesAndColours(sub, std::move(built));
    StitchEditing::ShiftCleanUpDrawRange(design, removed);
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
