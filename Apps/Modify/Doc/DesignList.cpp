/*
 * Keeps the ordered list of designs being edited and the state the drawing code uses to notice
 * changes. A design enters through the list, is wrapped in an entry that takes ownership of it,
 * and from then on is reached by the active index. Edits raise an entry's counters, which notifies
 * observers and makes the lazily built command index stale. The list functions keep the active
 * index on a sensible entry as designs come and go, and the add path holds alignment designs at
 * the two ends. Copying clones the designs but carries over uids and counters, so a restored list
 * matches the one it was taken from.
 */
#include "Apps/Modify/Doc/DesignList.h"

#include "Apps/Modify/Tools/Drawing/CacheMap.h"

#include "Apps/Modify/Notifications.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <atomic>
#include <cmath>

namespace Modify {

using namespace QorSoftware;
using Qh4::EmbSubDesignType;

namespace {
// Starts at 0 and the constructor adds 1 to the value it fetched, so the first entry gets uid 1.
// CopyFrom overwrites the new uid with the source's, so two entries can share one.
std::atomic<uint32_t> lastUID{0};

bool IsAlignment(EmbSubDesignType type)
{
    return type == EmbSubDesignType::AlignmentFirst || type == EmbSubDesignType::AlignmentLast;
}
} // namespace

int32_t EntryType(const CModifyDesign* entry)
{
    // The test must come first: Type() follows both the wrapper and the sub-design pointer without
    // checking them.
    return entry && entry->HasSubDesign() ? int32_t(entry->Type()) : -1;
}

CModifyDesign::CModifyDesign() : uid(lastUID.fetch_add(1) + 1) {}

CModifyDesign::~CModifyDesign() { ForgetCachedPictures(this); }

Qh4::EmbSubDesignType CModifyDesign::Type() const { return zudizoRuzodeDesign->subDesign->GetType(); }

// For changes to what the design holds. The content counter rises and the index is dropped before
// observers are notified, so one that asks for command positions during the call gets a fresh
// walk.
void CModifyDesign::IncrementDesignDrawState()
{
    ++designContentState;
    m_commandIndex = CommandIndex();
    IncrementDrawStateKeepingContent();
}

void CModifyDesign::IncrementDrawStateKeepingContent()
{
    // The counter moves before the notification, so an observer comparing draw states already sees
    // the new number.
    ++designDrawState;
    Notifications::g_IncrementDesignDrawState.Notify(this);
}

Qh4::CEmbThread CModifyDesign::GetThread(uint64_t index) const { return zudizoRuzodeDesign->subDesign->GetColour(index); }

void CModifyDesign::SetThread(uint64_t index, const Qh4::CEmbThread& thread)
{
    if (HasSubDesign())
        zudizoRuzodeDesign->subDesign->SetColour(index, thread);
}

std::vector<CommandPosition> FindCommandPositions(const Qh4::IEmbSubDesign& design)
{
    std::vector<CommandPosition> found;
    StEdAlgorithms::WalkPositions(design, [&](const Qh4::CEmbStitch& s, uint32_t index, uint32_t block) {
        const int32_t type = int32_t(s.stitchType);
        if (type >= 1 && type <= 4)
            found.push_back(CommandPosition{s.pt, index, block, type});
        return true;
    });
    return found;
}

// Rebuilds the index when the design pointer, the content state or the stitch count differs from
// the last walk. An edit that keeps the count must raise the content state, or the old positions
// are returned. The reference points into the entry, and a later rebuild replaces what it refers
// to.
const std::vector<CommandPosition>& CModifyDesign::commandPositions() const
{
    const void* design = HasSubDesign() ? zudizoRuzodeDesign->subDesign.get() : nullptr;
    const size_t count = design ? zudizoRuzodeDesign->subDesign->GetStitchCount() : 0;
    CommandIndex& i = m_commandIndex;
    if (!i.valid || i.design != design || i.drawState != designContentState || i.stitchCount != count) {
        i.positions = design ? FindCommandPositions(*zudizoRuzodeDesign->subDesign) : std::vector<CommandPosition>{};
        i.design = design;
        // Despite its name this field stores the content state, so a change of selection or
        // visible range doesn't force another walk.
        i.drawState = designContentState;
        i.stitchCount = count;
        i.valid = true;
    }
    return i.positions;
}

// Covers the resting value -1 as well as an index left over from a design with more colours.
bool CModifyDesign::HoldsColour(int32_t index) const
{
    return index >= 0 && HasSubDesign() && uint64_t(index) < zudizoRuzodeDesign->subDesign->GetColourCount();
}

// Returns the block and its old colour for SetColourHighLightOff. With no valid block it returns
// the index and 0, and nothing is written.
std::pair<int32_t, uint32_t> CModifyDesign::SetColourHighLightOn()
{
    const int32_t i = m_CachedColour;
    if (!HoldsColour(i))
        return {i, 0};
    auto thread = GetThread(uint64_t(i));
    if (thread.colours.empty())
        thread.colours.push_back({});
    const uint32_t old = thread.colours.front().rgb;
    // Orange on orange has distance 0, below 240, so light blue is used. Black lies about 548 from
    // orange and gets orange.
    thread.colours.front().rgb = ColourDistanceBetweenColours(old, kHighlightColour) < kHighlightMinDistance
                                     ? kHighlightAlternativeColour
                                     : kHighlightColour;
    SetThread(uint64_t(i), thread);
    return {i, old};
}

void CModifyDesign::SetColourHighLightOff(std::pair<int32_t, uint32_t> saved)
{
    if (!HoldsColour(saved.first))
        return;
    auto thread = GetThread(uint64_t(saved.first));
    // front() on an empty vector is undefined, so a thread without colours gets one first.
    if (thread.colours.empty())
        thread.colours.push_back({});
    thread.colours.front().rgb = saved.second;
    SetThread(uint64_t(saved.first), thread);
}

std::shared_ptr<StitchEditing::CZudizoRuzodeDesign>
CModifyDesign::TakeOwnershipOfDesign(std::unique_ptr<Qh4::IEmbSubDesign>&& design)
{
    zudizoRuzodeDesign = std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(design));
    // The index must be dropped by hand: a new design may be allocated at the old one's address
    // with the same stitch count, and commandPositions would then take it for the old one.
    m_commandIndex = CommandIndex();
    return zudizoRuzodeDesign;
}

void CModifyDesign::CopyFrom(const CModifyDesign& other)
{
    // The entry's address stays while its look may not.
    ForgetCachedPictures(this);
    zudizoRuzodeDesign = other.zudizoRuzodeDesign
                             ? std::shared_ptr<StitchEditing::CZudizoRuzodeDesign>(other.zudizoRuzodeDesign->Clone())
                             : nullptr;
    designDrawState = other.designDrawState;
    designContentState = other.designContentState;
    uid = other.uid;
    m_commandIndex = CommandIndex();
    // A restored entry shows no highlight and no picked object.
    m_CachedColour = -1;
    m_selectableCanIndex = -1;
}

// ---- the list

std::shared_ptr<CModifyDesign> CModifyDesignList::ActiveEntry() const
{
    return activeDesign < designs.size() ? designs[activeDesign] : nullptr;
}

// Takes a trailing alignment design off, places the new one and puts the trailing one back. Adding
// B to first, A, last gives first, A, B, last with B active at 2. On each refusal the design stays
// with the caller, as it is moved out only once an entry exists for it.
bool CModifyDesignList::addDesign(Design&& design, bool allowAlignmentDesigns)
{
    if (!design)
        return false;
    const auto type = design->GetType();
    if (!allowAlignmentDesigns && IsAlignment(type))
        return false;
    std::shared_ptr<CModifyDesign> trailing;
    if (!designs.empty() && EntryType(designs.back().get()) == int32_t(EmbSubDesignType::AlignmentLast)) {
        if (type == EmbSubDesignType::AlignmentLast)
            return false;
        trailing = designs.back();
        designs.pop_back();
    }
    // A leading alignment design goes first and stays alone there.
    const bool leading = type == EmbSubDesignType::AlignmentFirst;
    // The trailing design has already been popped here, so it must go back before the refusal or
    // it would be lost.
    if (leading && !designs.empty() && EntryType(designs.front().get()) == int32_t(EmbSubDesignType::AlignmentFirst)) {
        if (trailing)
            designs.push_back(trailing);
        return false;
    }
    if (type == EmbSubDesignType::Embroidery)
        design->SetRecreationParams(nullptr);
    design->SetGroupId({});
    if (auto reader = design->GetStitchReader())
        for (reader->First(); !reader->IsDone(); reader->Next()) {
            auto stitch = reader->GetCurrentItem();
            // Just the selected stitches are written back, so a design without a selection is read
            // but not changed.
            if (stitch.selected) {
                stitch.selected = false;
                reader->SetCurrentItem(stitch);
            }
        }
    StitchAlgorithms::HideIrrelevantLongStitches(*design);
    auto entry = std::make_shared<CModifyDesign>();
    entry->TakeOwnershipOfDesign(std::move(design));
    if (leading) {
        designs.insert(designs.begin(), entry);
        activeDesign = 0;
    } else {
        designs.push_back(entry);
        activeDesign = uint32_t(designs.size() - 1);
    }
    if (trailing)
        designs.push_back(trailing);
    return true;
}

// Unlike addDesign this needs a non-empty list and leaves selection, group id and recreation
// parameters as given.
bool CModifyDesignList::insertDesignAtIndex(uint32_t index, Design&& design)
{
    if (designs.empty() || !design)
        return false;
    auto entry = std::make_shared<CModifyDesign>();
    entry->TakeOwnershipOfDesign(std::move(design));
    if (index == 0 && EntryType(designs.front().get()) == int32_t(EmbSubDesignType::AlignmentFirst))
        index = 1;
    if (index > designs.size())
        index = uint32_t(designs.size());
    designs.insert(designs.begin() + index, entry);
    // Keeps the same entry active. Inserting at 0 into alignment, A with A active moves the index
    // to 1, and the active index goes from 1 to 2, still A.
    if (activeDesign >= index)
        ++activeDesign;
    return true;
}

bool CModifyDesignList::setDesign(Design&& design)
{
    auto entry = ActiveEntry();
    if (!entry || !entry->zudizoRuzodeDesign || !design)
        return false;
    // Observers are notified while the old design is still in place. An index rebuilt during that
    // call is dropped again by TakeOwnershipOfDesign.
    entry->IncrementDesignDrawState();
    entry->TakeOwnershipOfDesign(std::move(design));
    return true;
}

bool CModifyDesignList::EraseDesign()
{
    if (activeDesign >= designs.size())
        return false;
    designs.erase(designs.begin() + activeDesign);
    // The previous entry becomes active: erasing 2 of three leaves 1. Erasing 0 keeps 0, which is
    // now the former second entry, or none if the list is empty.
    if (activeDesign != 0)
        --activeDesign;
    IncrementDesignDrawState();
    return true;
}

std::shared_ptr<CModifyDesign> CModifyDesignList::NextDesign() const
{
    // The size test comes first because size() - 1 wraps to a huge number for an empty list.
    if (designs.size() >= 2 && activeDesign < designs.size() - 1)
        return designs[activeDesign + 1];
    return nullptr;
}

std::shared_ptr<CModifyDesign> CModifyDesignList::PreviousDesign() const
{
    if (designs.size() >= 2 && activeDesign > 0 && activeDesign < designs.size())
        return designs[activeDesign - 1];
    return nullptr;
}

void CModifyDesignList::IncrementDesignDrawState()
{
    for (const auto& entry : designs)
        entry->IncrementDesignDrawState();
}

// The list is cleared before copying, so other must be a different list. A null entry becomes an
// empty one, which keeps positions and the active index in step.
void CModifyDesignList::CopyFrom(const CModifyDesignList& other)
{
    designs.clear();
    for (const auto& entry : other.designs) {
        auto copy = std::make_shared<CModifyDesign>();
        if (entry)
            copy->CopyFrom(*entry);
        designs.push_back(copy);
    }
    activeDesign = other.activeDesign;
}

double ColourDistanceBetweenColours(uint32_t a, uint32_t b)
{
    const int64_t ra = a & 0xFF, ga = (a >> 8) & 0xFF, ba = (a >> 16) & 0xFF;
    const int64_t rb = b & 0xFF, gb = (b >> 8) & 0xFF, bb = (b >> 16) & 0xFF;
    // The mean red shifts weight between red and blue. From black to orange it is 127, so the
    // terms are 162308 for red, 138384 for green and 0 for blue, and the root is about 548.
    const int64_t rm = (ra + rb) / 2;
    const int64_t dr = ra - rb, dg = ga - gb, db = ba - bb;
    const int64_t sum = ((512 + rm) * dr * dr) / 256 + 4 * dg * dg + ((767 - rm) * db * db) / 256;
    return std::sqrt(double(sum));
}

} // namespace Modify
