/*
 * Decides which colour blocks of a design are shown and which stretch of its stitches is drawn.
 * The state lives in the design itself, as a list of flags by block number and an inclusive draw
 * range. Queries that need a stitch's block walk the stitches and look the block up in the flags.
 * Flags and range are independent: changing a flag leaves the range alone until a draw-range
 * function is called. Stepping from stop to stop ignores the flags and finds its place by
 * comparing the current draw range with freshly built stop ranges, so no counter is kept.
 */
#include "StEdCommon/Display/ColourVisibility.h"

#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>

namespace QorSoftware::StitchEditing {

using StEdAlgorithms::WalkPositions;

namespace {

bool BlockShown(const CZudizoRuzodeDesign& design, uint32_t block)
{
    return block < design.colourVisibility.size() && design.colourVisibility[block];
}

// Indices of the first and last stitch of a shown block, and how many there are (at most 2 counted).
struct ShownSpan {
    uint32_t first = 0;
    uint32_t last = 0;
    int found = 0;
};

// Relies on the walk running in stitch order: the first hit fixes the start and each later one
// moves the end. Hidden blocks between shown ones fall inside the span, so with blocks 0 and 2
// shown it also runs across block 1.
ShownSpan FindShownSpan(const CZudizoRuzodeDesign& design)
{
    ShownSpan span;
    if (!design.subDesign)
        return span;
    WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch&, uint32_t i, uint32_t block) {
        if (BlockShown(design, block)) {
            if (span.found == 0)
                span.first = i;
            span.last = i;
            span.found = std::min(span.found + 1, 2);
        }
        return true;
    });
    return span;
}

void HideAll(CZudizoRuzodeDesign& design) { std::fill(design.colourVisibility.begin(), design.colourVisibility.end(), false); }

std::vector<uint32_t> ShownBlocks(const CZudizoRuzodeDesign& design)
{
    std::vector<uint32_t> shown;
    for (size_t i = 0; i < design.colourVisibility.size(); ++i)
        if (design.colourVisibility[i])
            shown.push_back(uint32_t(i));
    return shown;
}

// Blocks that have a flag and a thread.
size_t SettableBlocks(const CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return 0;
    // The smaller count wins, so an index below it is valid in both lists: four flags and three
    // threads let blocks 0 to 2 be set.
    return std::min(design.colourVisibility.size(), design.subDesign->GetColourCount());
}

} // namespace

bool AreAllStitchesVisible(const CZudizoRuzodeDesign& design)
{
    const size_t n = design.subDesign ? design.subDesign->GetStitchCount() : 0;
    // Without stitches n - 1 would wrap round, so the range that passes is then (0, 0).
    const uint32_t last = n == 0 ? 0 : uint32_t(n - 1);
    if (design.drawRange.first != 0 || design.drawRange.second != last)
        return false;
    return std::all_of(design.colourVisibility.begin(), design.colourVisibility.end(), [](bool b) { return b; });
}

void SetDrawRangesToContainVisibleColours(CZudizoRuzodeDesign& design)
{
    const ShownSpan span = FindShownSpan(design);
    // One shown stitch keeps itself in the range (first, first).
    design.drawRange = span.found == 0 ? std::pair<uint32_t, uint32_t>{0, 0} : std::pair{span.first, span.last};
}

// Opens the range where the containing version closes it: nothing shown gives the whole design,
// and a single shown stitch runs on to the end. With 100 stitches and only stitch 40 shown the
// result is (40, 99), not (40, 40).
void SetDrawRangesToFitVisibleColours(CZudizoRuzodeDesign& design)
{
    const size_t n = design.subDesign ? design.subDesign->GetStitchCount() : 0;
    const uint32_t end = n == 0 ? 0 : uint32_t(n - 1);
    const ShownSpan span = FindShownSpan(design);
    if (span.found == 0)
        design.drawRange = {0, end};
    else if (span.found == 1)
        design.drawRange = {span.first, end};
    else
        design.drawRange = {span.first, span.last};
}

void SetAllColoursVisible(CZudizoRuzodeDesign& design)
{
    std::fill(design.colourVisibility.begin(), design.colourVisibility.end(), true);
}

void SetColourVisibility(CZudizoRuzodeDesign& design, uint32_t colourIndex, bool visible)
{
    if (colourIndex < SettableBlocks(design))
        design.colourVisibility[colourIndex] = visible;
}

void SetColourVisibility(CZudizoRuzodeDesign& design, const std::deque<bool>& visibility)
{
    design.colourVisibility = visibility;
}

bool SetColoursInRangeVisible(CZudizoRuzodeDesign& design) { return SetColoursInRangeVisible(design, design.drawRange); }

bool SetColoursInRangeVisible(CZudizoRuzodeDesign& design, std::pair<uint32_t, uint32_t> range)
{
    if (!design.subDesign)
        return false;
    const size_t settable = SettableBlocks(design);
    bool found = false;
    WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch&, uint32_t i, uint32_t block) {
        // Indices rise along the walk, so it can stop once past the inclusive end.
        if (i > range.second)
            return false;
        if (i >= range.first && !BlockShown(design, block)) {
            found = true;
            if (block < settable)
                design.colourVisibility[block] = true;
        }
        return true;
    });
    return found;
}

void SetOneColourVisible(CZudizoRuzodeDesign& design, uint32_t colourIndex)
{
    // The flags are cleared before the index is checked, so an index that cannot be set leaves
    // every block hidden.
    HideAll(design);
    SetColourVisibility(design, colourIndex, true);
}

namespace {
// One shown block steps one place (staying at the end it reached); none or several
// shown start again with the block at that end.
int32_t StepShownColour(CZudizoRuzodeDesign& design, bool forward)
{
    auto& flags = design.colourVisibility;
    if (flags.empty())
        return -1;
    const uint32_t end = forward ? uint32_t(flags.size() - 1) : 0u;
    const auto shown = ShownBlocks(design);
    if (shown.size() == 1) {
        const uint32_t k = shown.front();
        // With four flags, stepping forward from block 1 shows block 2, and from block 3 changes
        // nothing. Going back, this test also keeps k - 1 from wrapping below zero.
        if (k == end)
            return int32_t(k);
        const uint32_t next = forward ? k + 1 : k - 1;
        flags[k] = false;
        flags[next] = true;
        return int32_t(next);
    }
    // A restart begins at the end opposite to the one that halts a step: block 0 going forward,
    // the last block going back.
    const uint32_t restart = forward ? 0u : uint32_t(flags.size() - 1);
    HideAll(design);
    flags[restart] = true;
    return int32_t(restart);
}
} // namespace

int32_t SetNextColourVisible(CZudizoRuzodeDesign& design) { return StepShownColour(design, true); }

int32_t SetPreviousColourVisible(CZudizoRuzodeDesign& design) { return StepShownColour(design, false); }

void InvertVisibleColours(CZudizoRuzodeDesign& design)
{
    for (auto&& flag : design.colourVisibility)
        flag = !flag;
}

bool HasStop(const CZudizoRuzodeDesign& design)
{
    bool found = false;
    if (design.subDesign)
        WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t, uint32_t) {
            // The result is overwritten at each stitch, so the walk must end on the first stop or
            // a later stitch would clear it.
            found = s.stitchType == Qh4::EmbStitchType::Stop;
            return !found;
        });
    return found;
}

std::vector<StopRange> GetStopRanges(const CZudizoRuzodeDesign& design)
{
    std::vector<StopRange> ranges;
    if (!design.subDesign)
        return ranges;
    // A stop at 5, a colour change at 8 and a stop at 12 give (0, 5) and (8, 12). The colour
    // change moves the start, so 6 and 7 belong to no range, and neither do stitches after the
    // last stop.
    uint32_t start = 0;
    WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t i, uint32_t) {
        if (s.stitchType == Qh4::EmbStitchType::Stop) {
            ranges.emplace_back(start, i);
            start = i + 1;
        } else if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
            start = i;
        }
        return true;
    });
    return ranges;
}

namespace {
// The position of the draw range among the stop ranges, or -1.
int64_t FindCurrentStopRange(const CZudizoRuzodeDesign& design, const std::vector<StopRange>& ranges)
{
    // Both ends must match, so a draw range set in some other way has no position and stepping
    // starts afresh.
    const auto it = std::find(ranges.begin(), ranges.end(), design.drawRange);
    return it == ranges.end() ? -1 : int64_t(it - ranges.begin());
}
} // namespace

bool SetNextStopVisible(CZudizoRuzodeDesign& design)
{
    const auto ranges = GetStopRanges(design);
    if (ranges.empty())
        return false;
    const int64_t p = FindCurrentStopRange(design, ranges);
    design.drawRange = p < 0 ? ranges.front() : ranges[size_t(std::min<int64_t>(p + 1, int64_t(ranges.size()) - 1))];
    return true;
}

bool SetPreviousStopVisible(CZudizoRuzodeDesign& design)
{
    const auto ranges = GetStopRanges(design);
    if (ranges.empty())
        return false;
    const int64_t p = FindCurrentStopRange(design, ranges);
    // Without a position, stepping back begins at the last range; at the first range it stays
    // there.
    design.drawRange = p < 0 ? ranges.back() : ranges[size_t(std::max<int64_t>(p - 1, 0))];
    return true;
}

} // namespace QorSoftware::StitchEditing
