// The visible stitches of the active design: the draw range as the control strip's two
// sliders, switching the active design, and showing or hiding colour blocks.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/View/View.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Display/ColourVisibility.h"

#include <algorithm>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

// The 1-based slider values of an entry's draw range and stitch count; 1, 1, 1 without
// a design, range 1 without a sub-design.
DocumentSliderState SlidersOfEntry(const CModifyDesign* entry)
{
    DocumentSliderState s{1, 1, 1, 0};
    if (!entry || !entry->zudizoRuzodeDesign)
        return s;
    const auto& design = *entry->zudizoRuzodeDesign;
    s.lo = int32_t(std::min<int64_t>(int64_t(design.drawRange.first) + 1, INT32_MAX));
    s.hi = int32_t(std::min<int64_t>(int64_t(design.drawRange.second) + 1, INT32_MAX));
    s.range = design.subDesign ? int32_t(std::min<int64_t>(int64_t(design.subDesign->GetStitchCount()) + 1, INT32_MAX)) : 1;
    return s;
}

} // namespace

DocumentSliderState Document::currentSliderState() const
{
    const uint32_t active = m_designList.activeDesign;
    if (active >= m_designList.designs.size())
        return {};
    auto s = SlidersOfEntry(m_designList.designs[active].get());
    s.active = int32_t(std::min<uint32_t>(active, INT32_MAX));
    return s;
}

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

void Document::setSliderRange(int32_t range)
{
    Foundation::SetObserved(*this, "sliderRange", m_sliderRange, range);
    RedrawMainView();
    setLastSliderState();
}

void Document::setSliderLo(int32_t lo)
{
    auto self = shared_from_this();
    if (lo > m_sliderHi) {
        Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("ensureGoodLoSlider"), {});
        Foundation::PerformAfterDelay(self, Foundation::Sel("ensureGoodLoSlider"), {}, 0.0);
    }
    Foundation::SetObserved(*this, "sliderLo", m_sliderLo, std::min(lo, m_sliderHi));
    if (auto entry = EligibleActiveEntry()) {
        auto& design = *entry->zudizoRuzodeDesign;
        entry->IncrementDesignDrawState();
        // The clamped value at once: a move past the other slider never inverts the range
        // (which would hide every stitch and drop the selection), and 0 stays 0.
        design.drawRange.first = uint32_t(std::max(m_sliderLo, 1) - 1);
        if (StitchEditing::SetColoursInRangeVisible(design))
            ObjC::BumpForDocumentChange(kChangedColourVisibility, self, this);
    }
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedVisibleRange, self, this);
    redrawWithSliderOptimization();
}

void Document::setSliderHi(int32_t hi)
{
    auto self = shared_from_this();
    if (hi < m_sliderLo) {
        Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("ensureGoodHiSlider"), {});
        Foundation::PerformAfterDelay(self, Foundation::Sel("ensureGoodHiSlider"), {}, 0.0);
    }
    const int32_t top = std::max(m_sliderRange - 1, 1);
    Foundation::SetObserved(*this, "sliderHi", m_sliderHi, std::clamp(hi, std::min(m_sliderLo, top), top));
    if (auto entry = EligibleActiveEntry()) {
        auto& design = *entry->zudizoRuzodeDesign;
        entry->IncrementDesignDrawState();
        design.drawRange.second = uint32_t(std::max(m_sliderHi, 1) - 1);
        if (StitchEditing::SetColoursInRangeVisible(design))
            ObjC::BumpForDocumentChange(kChangedColourVisibility, self, this);
    }
    adjustSelectedForVisibleStitches();
    ObjC::BumpForDocumentChange(kChangedVisibleRange, self, this);
    redrawWithSliderOptimization();
}

void Document::redrawWithSliderOptimization()
{
    // The partial redraw of the changed stitches comes with the drawing caches; the
    // whole view is redrawn until then.
    RedrawMainView();
    setLastSliderState();
}

void Document::setActiveDesign(uint32_t index, bool forcedRefresh)
{
    if (!forcedRefresh && index == m_designList.activeDesign)
        return;
    m_designList.activeDesign = index;
    m_designList.IncrementDesignDrawState();
    const auto entry = m_designList.ActiveEntry();
    if (EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery)) {
        auto& sub = *entry->zudizoRuzodeDesign->subDesign;
        StitchAlgorithms::HideIrrelevantLongStitches(sub);
        const auto s = SlidersOfEntry(entry.get());
        setSlidersWithLo(s.lo, s.hi, s.range);
        auto text = [&sub](Qh4::EmbTextType type) -> std::optional<std::string> {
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
    if (n > 1)
        setActiveDesign(uint32_t((uint64_t(m_designList.activeDesign) + 1) % n));
}

void Document::mdfyActnDisplayPreviousDesign()
{
    const auto n = m_designList.designs.size();
    if (n > 1)
        setActiveDesign(uint32_t((n + m_designList.activeDesign % n - 1) % n));
}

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
    if (s.hi >= s.lo)
        setSlidersWithLo(s.lo, s.hi, m_sliderRange);
}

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
