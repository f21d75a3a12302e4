// The visible stitches of the active design: the draw range as the control strip's two
// sliders, switching the active design, and showing or hiding colour blocks.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/View/View.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Maths/RangeContainer.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Display/ColourVisibility.h"

#include <algorithm>
#include <cmath>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

// The 1-based slider values of an entry's draw range and stitch count; 1, 1, 1 without
// a design, range 1 without a sub-design.
DocumentSliderState SlidersOfEntry(const CModifyDesign* entry)
{
    // These defaults give a strip with nothing to scroll, and the early return below keeps them
    // for an entry that has no design.
    DocumentSliderState s{1, 1, 1, 0};
    if (!entry || !entry->zudizoRuzodeDesign)
        return s;
    const auto& design = *entry->zudizoRuzodeDesign;
    // The draw range counts stitches from 0 and the sliders from 1, so stitches 0 to 99 show as lo
    // 1 and hi 100. The sum is made in 64 bits and capped, as a very large index would otherwise
    // turn into a negative slider value.
    s.lo = int32_t(std::min<int64_t>(int64_t(design.drawRange.first) + 1, INT32_MAX));
    s.hi = int32_t(std::min<int64_t>(int64_t(design.drawRange.second) + 1, INT32_MAX));
    // One more than the stitch count: 100 stitches give 101, and setSliderHi takes one off again
    // to find its highest position.
    s.range = design.subDesign ? int32_t(std::min<int64_t>(int64_t(design.subDesign->GetStitchCount()) + 1, INT32_MAX)) : 1;
    return s;
}

} // namespace

// Reads the active design's own draw range rather than the stored slider members.
// redrawWithSliderOptimization relies on that: it compares what the design now shows with the
// state recorded at the last redraw.
DocumentSliderState Document::currentSliderState() const
{
    const uint32_t active = m_designList.activeDesign;
    if (active >= m_designList.designs.size())
        return {};
    auto s = SlidersOfEntry(m_designList.designs[active].get());
    s.active = int32_t(std::min<uint32_t>(active, INT32_MAX));
    return s;
}

// Sets the three strip values together and leaves the design's draw range alone, so callers pass
// values that already agree with it. All three keys are announced before the first write and
// closed after the last, so an observer told of one key finds the other two already new.
void Document::setSlidersWithLo(int32_t lo, int32_t hi, int32_t range)
{
    for (const char* key : {"sliderLo", "sliderHi", "sliderRange"})
        WillChangeValueForKey(key);
    m_sliderLo = lo;
    m_sliderHi = hi;
    m_sliderRange = range;
    adjustSelectedForVisibleStitches();
    for (const char* key : {"sliderLo", "sliderHi", "sliderRange"})
        DidChangeValueForKey(key);
}

// Stores the new range without fitting lo and hi into it. The state is recorded after the full
// redraw so that the next slider move is compared with what is then on screen.
void Document::setSliderRange(int32_t range)
{
    Foundation::SetObserved(*this, "sliderRange", m_sliderRange, range);
    RedrawMainView();
    setLastSliderState();
}

// Clamps and stores the slider value, writes it to the design's draw range, adjusts the selection,
// sends the bumps and redraws last. The redraw reads the draw range back from the design, so it
// has to follow the write.
void Document::setSliderLo(int32_t lo)
{
    auto self = shared_from_this();
    // With hi at 50 a request for 60 is stored as 50, and ensureGoodLoSlider is queued to run
    // after this call. Cancelling the earlier request first leaves one queued call however often a
    // drag passes the other slider.
    if (lo > m_sliderHi) {
        Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("ensureGoodLoSlider"), {});
        Foundation::PerformAfterDelay(self, Foundation::Sel("ensureGoodLoSlider"), {}, 0.0);
    }
    Foundation::SetObserved(*this, "sliderLo", m_sliderLo, std::min(lo, m_sliderHi));
    if (auto entry = EligibleActiveEntry()) {
        auto& design = *entry->zudizoRuzodeDesign;
        entry->IncrementDrawStateKeepingContent();
        // The clamped value at once: a move past the other slider never inverts the range
        // (which would hide every stitch and drop the selection), and 0 stays 0.
        design.drawRange.first = uint32_t(std::max(m_sliderLo, 1) - 1);
        // The colour bump is sent only when this call reports true; the visible range bump below
        // goes out in either case.
        if (StitchEditing::SetColoursInRangeVisible(design))
            ObjC::BumpForDocumentChange(kChangedColourVisibility, self, this);
    }
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedVisibleRange, self, this);
    redrawWithSliderOptimization();
}

// Works as setSliderLo does for the other end, but also bounds the value by the end of the design.
void Document::setSliderHi(int32_t hi)
{
    auto self = shared_from_this();
    if (hi < m_sliderLo) {
        Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("ensureGoodHiSlider"), {});
        Foundation::PerformAfterDelay(self, Foundation::Sel("ensureGoodHiSlider"), {}, 0.0);
    }
    // With 100 stitches the range is 101 and the top 100. The floor of 1 covers the range of 1
    // that stands for no design.
    const int32_t top = std::max(m_sliderRange - 1, 1);
    // std::clamp needs a lower bound that is not above the upper one. With lo at 80 and a top of
    // 50 the lower bound drops to 50, so the result is 50 and the call stays defined.
    Foundation::SetObserved(*this, "sliderHi", m_sliderHi, std::clamp(hi, std::min(m_sliderLo, top), top));
    if (auto entry = EligibleActiveEntry()) {
        auto& design = *entry->zudizoRuzodeDesign;
        entry->IncrementDrawStateKeepingContent();
        design.drawRange.second = uint32_t(std::max(m_sliderHi, 1) - 1);
        if (StitchEditing::SetColoursInRangeVisible(design))
            ObjC::BumpForDocumentChange(kChangedColourVisibility, self, this);
    }
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedVisibleRange, self, this);
    redrawWithSliderOptimization();
}

namespace {

using SliderStitchRanges = QorSoftware::Maths::RangeContainer<int32_t>;

// GetVisibleStitchesRanges of the slider values, over the design's switched-on blocks
// found once for both states.
SliderStitchRanges VisibleRangesForSlider(const std::vector<StitchRange>& colourOn, int32_t lo, int32_t hi)
{
    SliderStitchRanges out;
    // A lo of 0 would start before the first stitch, and a lo above hi spans nothing; both count
    // as no visible stitches.
    if (lo - 1 < 0 || lo > hi)
        return out;
    // Slider values 11 and 20 stand for stitches 10 to 19, cut down to the parts that lie in
    // switched-on blocks.
    for (const auto& r : IntersectStitchRanges(colourOn, lo - 1, hi - 1))
        out.push_back({r.first, r.last});
    return out;
}

// Gone and come ranges sorted and merged where they overlap or touch.
SliderStitchRanges MergedSliderChanges(SliderStitchRanges changed)
{
    // The merge below compares each range with the last merged one alone, which is enough only
    // when they come in order of their low ends.
    std::sort(changed.begin(), changed.end(),
              [](const auto& a, const auto& b) { return a.low != b.low ? a.low < b.low : a.high < b.high; });
    SliderStitchRanges merged;
    for (const auto& r : changed) {
        // Ranges 0 to 4 and 5 to 9 become 0 to 9, while 0 to 4 and 6 to 9 stay apart. The addition
        // is made in 64 bits because a high of INT32_MAX would overflow. Taking the larger high
        // keeps 0 to 9 whole when 2 to 5 follows it.
        if (!merged.empty() && r.low >= merged.back().low && int64_t(r.low) <= int64_t(merged.back().high) + 1)
            merged.back().high = std::max(merged.back().high, r.high);
        else
            merged.push_back(r);
    }
    return merged;
}

} // namespace

// Redraws only the box around stitches that appeared or vanished since the recorded slider state.
// Each way out records the new state; if one did not, the next move would be compared with an
// outdated picture and leave stale stitches behind.
void Document::redrawWithSliderOptimization()
{
    const DocumentSliderState now = currentSliderState(), last = m_lastSliderState;
    auto entry = EligibleActiveEntry();
    auto view = mainView();
    // Ranges can be compared only within one design of unchanged stitch count. Otherwise, or when
    // there are no stitches to read, the whole view is redrawn.
    const bool same = now.active == last.active && now.range == last.range && now.active >= 0;
    if (!same || !entry || !entry->zudizoRuzodeDesign || !entry->zudizoRuzodeDesign->subDesign ||
        !entry->zudizoRuzodeDesign->subDesign->GetStitchReader()) {
        RedrawMainView();
        setLastSliderState();
        return;
    }
    const auto& design = *entry->zudizoRuzodeDesign;
    const auto colourOn = GetColourOnRanges(design);
    const auto before = VisibleRangesForSlider(colourOn, last.lo, last.hi);
    const auto after = VisibleRangesForSlider(colourOn, now.lo, now.hi);
    // Both differences are needed, as a move can hide and show stitches. Going from 1–100 to 1–90
    // with all blocks on, before is 0 to 99 and after 0 to 89, so 90 to 99 have gone and none have
    // come.
    auto changed = QorSoftware::Maths::RangeInFirstNotSecond(before, after);
    const auto come = QorSoftware::Maths::RangeInFirstNotSecond(after, before);
    changed.insert(changed.end(), come.begin(), come.end());
    // Happens when a slider moves inside a hidden block. The strip still moved, so its state is
    // recorded although nothing is redrawn.
    if (changed.empty()) {
        setLastSliderState();
        return;
    }
    const auto merged = MergedSliderChanges(std::move(changed));
    // The box of the changed stitches widened by two stitches each side (the lines to and
    // from them), with the shapes of appliqué stitches.
    int64_t minX = 1073741823, minY = 1073741823, maxX = -1073741824, maxY = -1073741824;
    const auto extend = [&](int64_t x, int64_t y) {
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    };
    // One cursor serves the whole walk because the merged ranges are in order and the stitch index
    // rises.
    size_t cursor = 0;
    QorSoftware::StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& st, uint32_t index, uint32_t) {
        const int64_t i = index;
        // For a changed range of 90 to 99, stitches 88 to 101 count and 102 moves the cursor on.
        // One step is enough, since merged ranges have a gap between them and their ends lie at
        // least two apart. After the last range no later stitch can matter.
        if (i - 2 > merged[cursor].high) {
            if (++cursor == merged.size())
                return false;
        }
        if (i + 2 >= merged[cursor].low && i - 2 <= merged[cursor].high) {
            extend(st.pt.x, st.pt.y);
            QorSoftware::CommonTypes::RectI shape;
            // An appliqué shape can reach well beyond its stitch point, so two of its opposite
            // corners are added as well.
            if (st.stitchType == Qh4::EmbStitchType::Applique && StitchEditing::GetAppliqueBounds(st, shape)) {
                extend(shape.left, shape.top);
                extend(shape.right, shape.bottom);
            }
        }
        return true;
    });
    // The box starts inverted and stays so if the walk met no stitch near a change; then there is
    // nothing to redraw.
    if (minX <= maxX && minY <= maxY && view) {
        const double m = SizeOfBiggestDrawThing(cpViewScale());
        const Foundation::Rect box{{double(minX) - m, double(minY) - m},
                                   {double(maxX - minX) + 2 * m, double(maxY - minY) + 2 * m}};
        // The flag has to be on while the window draws, so the DisplayIfNeeded call must stay
        // between this line and the one that turns it off.
        if (m_drawStitchesTool)
            m_drawStitchesTool->setIsRangeScrolling(true);
        // Whole pixels and one more each side: a clip edge inside a pixel would blend the old
        // and new drawing there, and markers' anti-aliased edges reach past the margin.
        const Foundation::Rect r = view->adjustRectFromZoomAnd00(box);
        // A box from 10.3 that is 5.2 wide ends at 15.5 and is redrawn from 9 to 17.
        const double x0 = std::floor(r.origin.x) - 1, y0 = std::floor(r.origin.y) - 1;
        const double x1 = std::ceil(r.origin.x + r.size.width) + 1, y1 = std::ceil(r.origin.y + r.size.height) + 1;
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))
            view->SetNeedsDisplayInRect({{x0, y0}, {x1 - x0, y1 - y0}});
        else
            view->SetNeedsDisplay(true);
        // Drawn at once, as the slider moves.
        if (auto window = view->GetWindow())
            window->DisplayIfNeeded();
        if (m_drawStitchesTool)
            m_drawStitchesTool->setIsRangeScrolling(false);
    }
    setLastSliderState();
}

// Makes a design active and brings the strip, the texts and the view into line with it. Callers
// that have changed the list pass forcedRefresh, because the index may be the same while the
// design behind it is new.
void Document::setActiveDesign(uint32_t index, bool forcedRefresh)
{
    if (!forcedRefresh && index == m_designList.activeDesign)
        return;
    // Stored first, as ActiveEntry and whoever is notified below go by this index.
    m_designList.activeDesign = index;
    m_designList.IncrementDesignDrawState();
    const auto entry = m_designList.ActiveEntry();
    if (EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery)) {
        auto& sub = *entry->zudizoRuzodeDesign->subDesign;
        StitchAlgorithms::HideIrrelevantLongStitches(sub);
        const auto s = SlidersOfEntry(entry.get());
        setSlidersWithLo(s.lo, s.hi, s.range);
        auto text = [&sub](Qh4::EmbTextType type) -> std::optional<std::string> {
            // A text the design does not have is passed on as no value, which keeps it apart from
            // one that is present but empty.
            if (!sub.HasTextType(type))
                return std::nullopt;
            return sub.GetDesignText(type, std::wstring(1, L'\u2028'));
        };
        setTxNotes(text(Qh4::EmbTextType(0)));
        setTxSettings(text(Qh4::EmbTextType(1)));
    } else {
        setSlidersWithLo(1, 1, 1);
        setTxNotes(std::nullopt);
        setTxSettings(std::nullopt);
    }
    Notifications::g_ActiveDesignChanged.Notify(this);
    RedrawMainView();
    setLastSliderState();
    ObjC::BumpForDocumentChange(kChangedDesignList, shared_from_this(), this);
}

void Document::mdfyActnDisplayNextDesign()
{
    const auto n = m_designList.designs.size();
    // With three designs the step from index 2 gives 3 % 3 = 0. The sum is 64 bits wide so that
    // the largest index cannot wrap before the remainder is taken.
    if (n > 1)
        setActiveDesign(uint32_t((uint64_t(m_designList.activeDesign) + 1) % n));
}

void Document::mdfyActnDisplayPreviousDesign()
{
    const auto n = m_designList.designs.size();
    // Adding the count before taking one off keeps the unsigned value from going below zero: with
    // three designs, index 0 gives (3 + 0 - 1) % 3 = 2.
    if (n > 1)
        setActiveDesign(uint32_t((n + m_designList.activeDesign % n - 1) % n));
}

// Copies the design's draw range to the sliders after the colour methods have changed it. The
// range value is passed through as it stands, since showing or hiding blocks leaves the stitch
// count alone.
void Document::changeRangesToMatchColours()
{
    const auto entry = ActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    if (!entry->zudizoRuzodeDesign) {
        setSlidersWithLo(1, 1, m_sliderRange);
        return;
    }
    const auto s = SlidersOfEntry(entry.get());
    // An inverted draw range leaves the sliders where they were.
    if (s.hi >= s.lo)
        setSlidersWithLo(s.lo, s.hi, m_sliderRange);
}

// The order matters: block visibility first, then the draw range derived from it, then the sliders
// copied from the draw range. A negative index switches no block but still runs the later steps.
void Document::setColourVisibilityForIndex(int32_t index, bool visible)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    if (index >= 0)
        StitchEditing::SetColourVisibility(design, uint32_t(index), visible);
    StitchEditing::SetDrawRangesToContainVisibleColours(design);
    changeRangesToMatchColours();
    // changeRangesToMatchColours reaches this adjustment only when it sets the sliders, so it is
    // made here for the case where it does not.
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedColourVisibility, shared_from_this(), this);
    RedrawMainView();
}

void Document::setColourVisibilityOneThread(int32_t thread)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    // -t - 1 in 64 bits: INT_MIN names colour 2^31 - 1 without overflow.
    const int64_t hidden = thread < 0 ? -int64_t(thread) - 1 : -1;
    const size_t count = design.subDesign->GetColourCount();
    for (size_t k = 0; k < count; ++k) {
        // A thread of 2 shows block 2 alone; a thread of -3 gives hidden 2 and shows every block
        // but that one. Counting the negative form from -1 lets block 0 be hidden too.
        const bool visible = thread >= 0 ? int64_t(k) == thread : int64_t(k) != hidden;
        StitchEditing::SetColourVisibility(design, uint32_t(k), visible);
    }
    StitchEditing::SetDrawRangesToFitVisibleColours(design);
    changeRangesToMatchColours();
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedColourVisibility, shared_from_this(), this);
    RedrawMainView();
}

} // namespace Modify
