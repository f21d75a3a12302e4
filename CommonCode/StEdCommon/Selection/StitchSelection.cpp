/*
 * Holds the selection as a flag on each stitch, and reads and changes it by walking the
 * sub-design. A WalkPositions callback answers whether to go on, a MutatePositions callback
 * whether to write the stitch back, so the latter returns false wherever the flag already fits.
 * Selecting by rectangle, polygon, range or colour reaches only stitches visible in the design,
 * while the clearing functions also reach hidden ones. Deleting rebuilds the stitches and moves
 * the draw range with them, and marks the recognised objects out of date, which a mere change of
 * flags does not.
 */
#include "StEdCommon/Selection/StitchSelection.h"

#include "Graphics/Region.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/ColourLayers.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using StEdAlgorithms::IsVisibleInDesign;
using StEdAlgorithms::MutatePositions;
using StEdAlgorithms::WalkPositions;

namespace {

void SetSelectedAt(Qh4::IEmbSubDesign& sub, uint32_t index, bool selected)
{
    if (index >= sub.GetStitchCount())
        return;
    // Works on a copy that must be written back. An index past the end and a flag that already
    // fits both leave the sub-design untouched.
    CEmbStitch s = sub.GetStitchAt(index);
    if (s.selected == selected)
        return;
    s.selected = selected;
    sub.SetStitchAt(s, index);
}

// Sets the flag to `select` on the visible stitches that pass the test.
template <class Test>
void SelectVisibleWhere(CZudizoRuzodeDesign& design, bool select, Test&& test)
{
    // One visibility tester serves the whole walk. The callers have already made sure that there
    // is a sub-design.
    StEdAlgorithms::VisibleInDesign visible(design);
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t block) {
        if (s.selected == select || !visible(i, block) || !test(s.pt))
            return false;
        s.selected = select;
        return true;
    });
}

bool InHalfOpen(const RectI& r, const PointI& p)
{
    // Right and bottom are excluded, so a stitch on the border between two adjoining rectangles
    // belongs to just one of them.
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// The index of the first selected stitch, or 0 when none is.
uint32_t ReferenceIndex(const CZudizoRuzodeDesign& design)
{
    std::pair<uint32_t, uint32_t> position{0, 0};
    // The result is ignored on purpose: with several stitches selected it is false, yet the
    // position still holds the first of them.
    GetSelectedStitch(design, position);
    return position.first;
}

} // namespace

bool HasSelection(const CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return false;
    bool found = false;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        // The walk stops at the first selected stitch, so found keeps the value of the last stitch
        // seen.
        found = s.selected;
        return !found;
    });
    return found;
}

RectI GetSelectionRectangle(const CZudizoRuzodeDesign& design)
{
    // This start value is also the answer when nothing is selected. Selected stitches count
    // whether they are visible or not.
    RectI r = Qh4::NoBounds();
    if (!design.subDesign)
        return r;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        if (s.selected)
            Qh4::WidenBounds(r, s.pt);
        return true;
    });
    return r;
}

bool GetSelectedStitch(const CZudizoRuzodeDesign& design, std::pair<uint32_t, uint32_t>& position)
{
    if (!design.subDesign)
        return false;
    int found = 0;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (!s.selected)
            return true;
        // The position is set at the first selected stitch and the walk ends at the second, which
        // is enough to know the answer is false. Without a selection the caller's position keeps
        // its value.
        if (++found == 1)
            position = {i, block};
        return found < 2;
    });
    return found == 1;
}

void SelectVisibleStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, bool toggle)
{
    if (!design.subDesign || stitchIndex >= design.subDesign->GetStitchCount())
        return;
    const bool selected = design.subDesign->GetStitchAt(stitchIndex).selected;
    // Without toggle an already selected stitch stays selected. The flags of other stitches are
    // not touched.
    SetSelectedAt(*design.subDesign, stitchIndex, toggle ? !selected : true);
}

void SelectPreviousVisibleStitch(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    const uint32_t r = ReferenceIndex(design);
    int64_t previous = -1;
    // Each visible stitch before the reference overwrites the last one, so the nearest remains:
    // from 6, with 5 hidden and 4 visible, it is 4. With nothing selected the reference is 0,
    // nothing lies before it and the function changes nothing.
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (i >= r)
            return false;
        if (s.visible)
            previous = i;
        return true;
    });
    if (previous < 0)
        return;
    // Only the reference stitch loses its flag; further selected stitches keep theirs.
    SetSelectedAt(*design.subDesign, r, false);
    SetSelectedAt(*design.subDesign, uint32_t(previous), true);
}

void SelectNextVisibleStitch(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    const uint32_t r = ReferenceIndex(design);
    int64_t next = -1;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        // With nothing selected the reference is 0, so the step leads to the first visible stitch
        // after stitch 0.
        if (i > r && s.visible) {
            next = i;
            return false;
        }
        return true;
    });
    if (next < 0)
        return;
    SetSelectedAt(*design.subDesign, uint32_t(next), true);
    SetSelectedAt(*design.subDesign, r, false);
}

void RangeSelectVisibleStitches(CZudizoRuzodeDesign& design, uint32_t stitchIndex)
{
    // A stale index from a view selects nothing rather than a range from stitch 0.
    if (!design.subDesign || stitchIndex >= design.subDesign->GetStitchCount())
        return;
    // Signed 64-bit values leave -1 free to mean that no selected stitch was found, while still
    // holding any 32-bit index.
    int64_t f = -1, l = -1;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (s.selected) {
            if (f < 0)
                f = i;
            l = i;
        }
        return true;
    });
    if (f < 0)
        return;
    // The range is stretched to take in the given stitch: with 10 and 14 selected, 20 gives 10 to
    // 20 and 5 gives 5 to 14. Hidden stitches inside it are passed over.
    f = std::min<int64_t>(f, stitchIndex);
    l = std::max<int64_t>(l, stitchIndex);
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t block) {
        if (i < f || i > l || s.selected || !IsVisibleInDesign(design, i, block))
            return false;
        s.selected = true;
        return true;
    });
}

void RectSelectVisibleStitches(CZudizoRuzodeDesign& design, RectI rect, bool select)
{
    if (!design.subDesign)
        return;
    // Sorting the edges lets a rectangle be drawn from any corner. One without width or height
    // selects nothing.
    const RectI r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                  std::max(rect.top, rect.bottom)};
    if (r.left == r.right || r.top == r.bottom)
        return;
    SelectVisibleWhere(design, select, [&](const PointI& p) { return InHalfOpen(r, p); });
}

void PolygonSelectVisibleStitches(CZudizoRuzodeDesign& design, const PointI* points, int count, bool select)
{
    if (!design.subDesign || points == nullptr || count <= 0)
        return;
    const RectI bounds = Maths::GetBoundingRectangle(points, count);
    // A polygon with few points is tested directly for each stitch. From kLassoRegionPoints on, a
    // region is built once, so the cost per stitch does not rest on walking the long outline. In
    // both cases the bounding rectangle sorts out distant stitches first.
    if (count < kLassoRegionPoints) {
        SelectVisibleWhere(design, select, [&](const PointI& p) {
            return InHalfOpen(bounds, p) && Maths::CheckPointInPolygon(points, count, p);
        });
        return;
    }
    Graphics::CRgn region;
    region.CreatePolygonRgnWinding(points, count);
    if (region.spans.empty())
        return;
    SelectVisibleWhere(design, select, [&](const PointI& p) {
        // Contains tests the region's own rectangle (right and bottom excluded).
        return InHalfOpen(bounds, p) && region.Contains(p.x, p.y);
    });
}

void ColourBlockSelectStitches(CZudizoRuzodeDesign& design, uint32_t colourIndex, bool select)
{
    // The visibility list is checked for length on its own, as it is kept apart from the
    // sub-design. In a hidden colour nothing is selected or deselected.
    if (!design.subDesign || colourIndex >= design.subDesign->GetColourCount() ||
        colourIndex >= design.colourVisibility.size() || !design.colourVisibility[colourIndex])
        return;
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t block) {
        if (block != colourIndex || s.selected == select || !IsVisibleInDesign(design, i, block))
            return false;
        s.selected = select;
        return true;
    });
}

void SelectAllVisibleStitches(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t block) {
        // The flag is made equal to the visibility, so hidden stitches that were selected lose
        // their selection too.
        const bool select = IsVisibleInDesign(design, i, block);
        if (s.selected == select)
            return false;
        s.selected = select;
        return true;
    });
}

bool ContainSelectedToVisibleStitches(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return false;
    bool cleared = false;
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t block) {
        // Only takes flags away, never sets them; the result tells whether any selected stitch was
        // hidden.
        if (!s.selected || IsVisibleInDesign(design, i, block))
            return false;
        s.selected = false;
        cleared = true;
        return true;
    });
    return cleared;
}

void ClearSelection(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    // Visibility is not asked, so hidden stitches are cleared as well.
    MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t, uint32_t) {
        if (!s.selected)
            return false;
        s.selected = false;
        return true;
    });
}

void DeleteSelectedStitches(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign || !HasSelection(design))
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    std::vector<Qh4::CEmbThread> threads;
    // The threads are read before the sub-design's content is replaced further down.
    Qh4::StitchAlgorithms::GrabColours(sub, std::back_inserter(threads));
    Qh4::CEmbSubDesign built;
    built.stitches.reserve(sub.GetStitchCount());
    uint32_t before = 0, inside = 0;
    size_t ordinal = 0;
    const auto range = design.drawRange;
    WalkPositions(sub, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        // Colour changes stay even when selected, only without the flag. That keeps blocks,
        // threads and colourVisibility in step until the unused layers are removed at the end.
        if (StEdAlgorithms::IsColourChange(s)) {
            built.stitches.emplace_back(s.pt, EmbStitchType::ColourChange, false, s.visible);
            built.threads.push_back(ordinal < threads.size() ? threads[ordinal] : Qh4::CEmbThread());
            ++ordinal;
        } else if (!s.selected) {
            built.stitches.push_back(s);
        } else if (i < range.first) {
            ++before; // a deleted first stitch of the range is inside it: the range must not reach back
        } else if (i <= range.second) {
            ++inside;
        }
        return true;
    });
    // Threads beyond the last colour change are carried over, so rebuilding alone loses no colour.
    for (size_t k = ordinal; k < threads.size(); ++k)
        built.threads.push_back(threads[k]);
    StEdAlgorithms::ReplaceStitchesAndColours(sub, std::move(built));

    // With a range of 10 to 29, four stitches deleted before it and five inside it, the new range
    // is 6 to 20. Deletions behind the range do not matter. The comparisons keep the unsigned
    // subtraction from wrapping below zero.
    design.drawRange.first = range.first > before ? range.first - before : 0;
    design.drawRange.second = range.second > before + inside ? range.second - (before + inside) : 0;
    // Comes after the range has been converted, because it is handed the range and the visibility
    // list together with the rebuilt stitches, and all three must agree.
    StEdAlgorithms::DeleteUnusedColourLayers(sub, &design.drawRange, &design.colourVisibility);
    design.canObjectsOutOfDate = true;
}

unsigned DeleteUnusedColours(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return 0;
    const unsigned removed =
        StEdAlgorithms::DeleteUnusedColourLayers(*design.subDesign, &design.drawRange, &design.colourVisibility);
    // Set whatever the number of colours removed, even for zero.
    design.canObjectsOutOfDate = true;
    return removed;
}

std::unique_ptr<Qh4::IEmbSubDesign> MakeDesignFromSelection(const CZudizoRuzodeDesign& design)
{
    if (!design.subDesign || !HasSelection(design))
        return nullptr;
    const Qh4::IEmbSubDesign& sub = *design.subDesign;
    auto out = std::make_unique<Qh4::CEmbSubDesign>();
    // No block has the number -1, so the first selected stitch always opens a colour.
    int64_t lastBlock = -1;
    WalkPositions(sub, [&](const CEmbStitch& s, uint32_t, uint32_t block) {
        if (!s.selected)
            return true;
        if (int64_t(block) != lastBlock) {
            // Each block that has selected stitches opens with a colour change at its first
            // selected one, in the thread of the source block. A selection in blocks 0 and 2 gives
            // two colours.
            out->AddColourStitch(StEdAlgorithms::ThreadOfBlock(sub, block), s.pt, s.selected, s.visible);
            lastBlock = block;
        }
        // A selected colour change is left out here, because the one just added for its block
        // already stands in for it.
        if (!StEdAlgorithms::IsColourChange(s))
            out->AddStitch(s);
        return true;
    });
    return out;
}

} // namespace QorSoftware::StitchEditing
