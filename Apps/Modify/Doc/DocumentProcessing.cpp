// Stitch operations of the document: the selection kept to the visible stitches, moving
// one stitch, and the refresh that follows a stitch change.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/View/View.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <cmath>
#include <limits>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

// Millimetres to design units, half away from zero; nothing for what leaves 32 bits.
std::optional<int64_t> DesignUnitsFromMillimetres(float mm)
{
    const double units = double(mm) * 10.0;
    if (!std::isfinite(units))
        return std::nullopt;
    const double rounded = units > 0 ? std::floor(units + 0.5) : -std::floor(0.5 - units);
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int64_t(rounded);
}

bool FitsDesignUnits(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

std::shared_ptr<CModifyDesign> Document::EligibleActiveEntry() const
{
    auto entry = ActiveEntry();
    return EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery) ? entry : nullptr;
}

void Document::adjustSelectedForVisibleStitches()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    if (StitchEditing::ContainSelectedToVisibleStitches(*entry->zudizoRuzodeDesign)) {
        ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
        RedrawMainView();
    }
}

void Document::clearSelection()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    StitchEditing::ClearSelection(*entry->zudizoRuzodeDesign);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

void Document::PostOp(const std::shared_ptr<CModifyDesign>& entry)
{
    if (!entry)
        return;
    if (!entry->zudizoRuzodeDesign) {
        setSlidersWithLo(1, 1, 1);
    } else {
        const auto& design = *entry->zudizoRuzodeDesign;
        if (design.subDesign && design.subDesign->GetType() == Qh4::EmbSubDesignType::Embroidery)
            StitchAlgorithms::HideIrrelevantLongStitches(*design.subDesign);
        const auto clampInt = [](uint64_t v) { return int32_t(std::min<uint64_t>(v, uint64_t(INT32_MAX))); };
        setSlidersWithLo(clampInt(uint64_t(design.drawRange.first) + 1), clampInt(uint64_t(design.drawRange.second) + 1),
                         design.subDesign ? clampInt(uint64_t(design.subDesign->GetStitchCount()) + 1) : 1);
    }
    ObjC::BumpForDocumentChange(kChangedThreadColours | kChangedColourVisibility | kChangedStitches | kChangedVisibleRange,
                                shared_from_this(), this);
}

void Document::editStitchIndex(uint32_t index, float x, float y, bool absolute)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& sub = *entry->zudizoRuzodeDesign->subDesign;
    const size_t count = sub.GetStitchCount();
    const auto X = DesignUnitsFromMillimetres(x), Y = DesignUnitsFromMillimetres(y);
    // A stitch past the end or a value that is no design position moves nothing and
    // takes no checkpoint.
    if (index >= count || !X || !Y)
        return;
    const auto current = sub.GetStitchAt(index);
    int64_t dx = 0, dy = 0;
    if (absolute) {
        dx = *X - current.pt.x;
        dy = *Y - current.pt.y;
    } else {
        const auto previous = index == 0 ? current : sub.GetStitchAt(index - 1);
        dx = int64_t(previous.pt.x) + *X - current.pt.x;
        dy = int64_t(previous.pt.y) + *Y - current.pt.y;
    }
    // Every moved stitch has to stay a design position.
    const size_t last = absolute ? index : count - 1;
    for (size_t i = index; i <= last; ++i) {
        const auto p = i == index ? current.pt : sub.GetStitchAt(unsigned(i)).pt;
        if (!FitsDesignUnits(p.x + dx) || !FitsDesignUnits(p.y + dy))
            return;
    }
    m_designList.IncrementDesignDrawState();
    checkpointWithActionName(kUndoEditStitch);
    for (size_t i = index; i <= last; ++i) {
        auto s = sub.GetStitchAt(unsigned(i));
        s.pt.x = int32_t(s.pt.x + dx);
        s.pt.y = int32_t(s.pt.y + dy);
        sub.SetStitchAt(s, unsigned(i));
    }
    ObjC::BumpForDocumentChange(kChangedStitches, shared_from_this(), this);
    RedrawMainView();
}

} // namespace Modify
