/*
 * Stores a sub-design as a flat stitch list beside a thread list, and gives other implementations
 * of the interface generic defaults built on their virtual methods. The two lists are linked by
 * counting: walking forward, a colour-change stitch moves the colour index up before it is
 * handled, and walking backward it moves down afterwards. Calls for a single position throw
 * std::out_of_range on a bad index, while calls taking a list of indices return without changes.
 * An attached decoration record overrules the stored type.
 */
#include "Qh4/Emb/EmbSubDesign.h"

#include "Fundamentals/TextConversions.h"
#include "Qh4/IO/RecreationParameters.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <algorithm>
#include <stdexcept>

namespace QorSoftware {

// An equal neighbour fails as well, so {2, 5, 5} is refused. A list that passes has its largest
// index at the back, which lets RemoveStitchesAt compare back() alone with the stitch count.
bool is_strictly_ascending(const std::vector<unsigned>& v)
{
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] <= v[i - 1])
            return false;
    return true;
}

} // namespace QorSoftware

namespace QorSoftware::Qh4 {

namespace {
// One below colour 0 in unsigned arithmetic, so incrementing it at the first colour change wraps
// to 0.
constexpr unsigned kNoColour = 0xFFFFFFFFu;
}

optional<EmbSubDesignType> DecorationTypeOfRecord(const libQh4::RecreationParameters& record)
{
    if (dynamic_cast<const RecreationParams::CEmbBeadParam*>(&record))
        return EmbSubDesignType::Beads;
    if (dynamic_cast<const RecreationParams::CEmbRibbonParam*>(&record))
        return EmbSubDesignType::Ribbon;
    if (dynamic_cast<const RecreationParams::CEmbYarnParam*>(&record))
        return EmbSubDesignType::Yarn;
    if (dynamic_cast<const RecreationParams::CEmbPearlParam*>(&record))
        return EmbSubDesignType::Pearls;
    return {};
}

// ---- IEmbSubDesign defaults -------------------------------------------------

void IEmbSubDesign::AddColourStitch(CEmbThread thread, const CommonTypes::PointI& pt, bool selected, bool visible)
{
    AddStitch(CEmbStitch(pt, EmbStitchType::ColourChange, selected, visible));
    // The count before growing is the new thread's index: with two threads n is 2, the list grows
    // to three and slot 2 is filled. SetColour needs the slot to exist, so the resize goes first.
    const size_t n = GetColourCount();
    SetColourCount(n + 1);
    SetColour(n, std::move(thread));
}

void IEmbSubDesign::InsertStitchesAt(const std::vector<CEmbStitch>& stitches, const std::vector<unsigned>& indices)
{
    if (stitches.size() != indices.size())
        return;
    for (size_t i = 1; i < indices.size(); ++i)
        if (indices[i] < indices[i - 1])
            return;
    // Going from the back keeps the smaller indices valid, since an insertion shifts just what
    // follows it. With equal indices the later stitch goes in first and is pushed back by the
    // earlier one, so the given order survives.
    for (size_t k = stitches.size(); k-- > 0;)
        InsertStitchesAt(&stitches[k], 1, indices[k]);
}

void IEmbSubDesign::RemoveStitchesAt(const std::vector<unsigned>& indices)
{
    if (indices.empty() || !is_strictly_ascending(indices) || indices.back() >= GetStitchCount())
        return;
    for (size_t k = indices.size(); k-- > 0;)
        RemoveStitchesAt(indices[k], 1);
}

bool IEmbSubDesign::HasTextType(EmbTextType type) const { return EnumerateTextTypes().count(type) != 0; }

// ---- CEmbSubDesign ----------------------------------------------------------

EmbSubDesignType CEmbSubDesign::GetType() const
{
    // Under a decoration record the value stored by SetType is hidden; a record of another kind
    // lets it through.
    if (recreationParams) {
        if (auto t = DecorationTypeOfRecord(*recreationParams))
            return *t;
    }
    return subDesignType;
}

void CEmbSubDesign::ClearStitchesAndColours()
{
    stitches.clear();
    threads.clear();
}

void CEmbSubDesign::InsertStitchesAt(const CEmbStitch* newStitches, unsigned count, unsigned index)
{
    // Checked before the count, so a bad index throws even for zero stitches; an index equal to
    // the size appends. The source must not lie inside this list, which vector::insert forbids.
    if (index > stitches.size())
        throw std::out_of_range("Trying to insert beyond end of design.");
    if (count == 0)
        return;
    stitches.insert(stitches.begin() + index, newStitches, newStitches + count);
}

void CEmbSubDesign::InsertStitchesAt(const std::vector<CEmbStitch>& newStitches, const std::vector<unsigned>& indices)
{
    if (newStitches.size() != indices.size() || newStitches.empty())
        return;
    for (size_t i = 1; i < indices.size(); ++i)
        if (indices[i] < indices[i - 1])
            return;
    // In place, merging from the back: only the stitches after the first insertion move,
    // and no second list of the whole design is made (stamping inserts a few stitches
    // hundreds of times). The copies are made first, so a failing copy changes nothing.
    std::vector<CEmbStitch> copies(newStitches);
    const size_t n = stitches.size();
    stitches.resize(n + copies.size());
    // The gap between write and read equals k, so a stitch is never moved onto itself, and once k
    // is 0 everything in front is already in place. Inserting x, y at {1, 1} into A B C moves C
    // and B to slots 4 and 3, then puts y in 2 and x in 1: A x y B C.
    size_t read = n, write = stitches.size(), k = copies.size();
    while (k > 0) {
        // Indices past the end append, in order.
        const size_t at = std::min<size_t>(indices[k - 1], n);
        while (read > at)
            stitches[--write] = std::move(stitches[--read]);
        stitches[--write] = std::move(copies[--k]);
    }
}

void CEmbSubDesign::RemoveStitchesAt(unsigned index, unsigned count)
{
    // Summed in 64 bits because index 0xFFFFFFFF plus count 2 would wrap to 1 in 32 bits and pass
    // the check.
    if (uint64_t(index) + count > stitches.size())
        throw std::out_of_range("Trying to delete beyond end of design.");
    stitches.erase(stitches.begin() + index, stitches.begin() + index + count);
}

void CEmbSubDesign::RemoveStitchesAt(const std::vector<unsigned>& indices)
{
    if (indices.empty() || !is_strictly_ascending(indices) || indices.back() >= stitches.size())
        return;
    // Compacted in place from the first removed stitch on; the ones before stay untouched.
    size_t write = indices.front(), k = 0;
    // The first pass always skips, so write stays behind i from then on. Removing {1, 3} from A B
    // C D E moves C to 1 and E to 2, and the resize to 3 leaves A C E.
    for (size_t i = indices.front(); i < stitches.size(); ++i) {
        if (k < indices.size() && indices[k] == i) {
            ++k;
            continue;
        }
        stitches[write++] = std::move(stitches[i]);
    }
    stitches.resize(write);
}

CEmbStitch CEmbSubDesign::GetStitchAt(unsigned index) const
{
    if (index >= stitches.size())
        throw std::out_of_range("Trying to retrieve beyond end of design.");
    return stitches[index];
}

void CEmbSubDesign::SetStitchAt(const CEmbStitch& stitch, unsigned index)
{
    if (index >= stitches.size())
        throw std::out_of_range("Trying to access beyond end of design.");
    stitches[index] = stitch;
}

void CEmbSubDesign::PopLastStitch()
{
    if (stitches.empty())
        throw std::out_of_range("Cannot pop - stitches = {}");
    // An inconsistent design without threads keeps its empty thread list.
    if (stitches.back().stitchType == EmbStitchType::ColourChange && !threads.empty())
        threads.pop_back();
    stitches.pop_back();
}

CEmbThread CEmbSubDesign::GetColour(size_t index) const
{
    if (index >= threads.size())
        throw std::out_of_range("Tried to access non-existent thread colour - (index size_t(" +
                                std::to_string(static_cast<int32_t>(index)) + ") of [0 .. (" +
                                std::to_string(threads.size()) + "-1)])");
    return threads[index];
}

std::string CEmbSubDesign::GetDesignText(EmbTextType type, optional<std::wstring> newLine) const
{
    const auto it = texts.find(type);
    if (it == texts.end())
        throw std::out_of_range("Tried to access non-existent text type.");
    return ConvertNewLinesUtf8(it->second, newLine ? *newLine : std::wstring(1, wchar_t(0x2028)));
}

std::set<EmbTextType> CEmbSubDesign::EnumerateTextTypes() const
{
    std::set<EmbTextType> types;
    for (const auto& [type, text] : texts)
        types.insert(type);
    return types;
}

void CEmbSubDesign::SetDesignText(EmbTextType type, const optional<std::string>& text)
{
    if (text)
        texts[type] = *text;
    else
        texts.erase(type);
}

void CEmbSubDesign::SetColour(size_t index, CEmbThread thread)
{
    if (index >= threads.size())
        throw std::out_of_range("Tried to SetColour(..) with non-existent index.");
    threads[index] = std::move(thread);
}

template <bool Const, class Design>
CEmbStitch CEmbSubDesign::Reader<Const, Design>::GetCurrentItem() const
{
    // m_count is a snapshot from construction or First(), so stitches added later stay out of
    // reach until First() is called again. If the list has shrunk, the check in GetStitchAt throws
    // instead.
    if (m_pos >= m_count)
        throw std::out_of_range("Cannot user IIterator::GetCurrentItem() - past end of array.");
    return m_design.GetStitchAt(m_pos);
}

template <bool Const, class Design>
void CEmbSubDesign::Reader<Const, Design>::SetCurrentItem(const CEmbStitch& stitch)
{
    // The const reader's design is const, so the write must be discarded at compile time, not just
    // skipped at run time.
    if constexpr (Const) {
        (void)stitch;
        throw std::out_of_range("Cannot call IIterator::SetCurrentItem() for const reader.");
    } else {
        if (m_pos >= m_count)
            throw std::out_of_range("Cannot user IIterator::SetCurrentItem() - past end of array.");
        m_design.SetStitchAt(stitch, m_pos);
    }
}

template class CEmbSubDesign::Reader<false, CEmbSubDesign>;
template class CEmbSubDesign::Reader<true, const CEmbSubDesign>;

std::unique_ptr<IIterator<CEmbStitch>> CEmbSubDesign::GetStitchReader()
{
    return std::make_unique<Reader<false, CEmbSubDesign>>(*this);
}

std::unique_ptr<IIterator<CEmbStitch>> CEmbSubDesign::GetStitchReader() const
{
    return std::make_unique<Reader<true, const CEmbSubDesign>>(*this);
}

void CEmbSubDesign::MutateStitches(const MutateFn& f)
{
    unsigned colour = kNoColour;
    for (size_t i = 0; i < stitches.size(); ++i) {
        // Counted before the call, so a colour-change stitch already carries the index of the
        // block it opens.
        if (stitches[i].stitchType == EmbStitchType::ColourChange)
            ++colour;
        // The callback gets a reference into the vector, so it must not add or remove stitches.
        f(stitches[i], unsigned(i), colour);
    }
}

void CEmbSubDesign::MutateStitchesR(const MutateFn& f)
{
    // The last thread's index, which fits the last stitch when there are as many threads as colour
    // changes; without threads it wraps to 0xFFFFFFFF.
    unsigned colour = unsigned(threads.size()) - 1;
    for (size_t i = stitches.size(); i-- > 0;) {
        // Read before the callback, which may change the type. The step down comes after it, since
        // a colour-change stitch belongs to the block it opens.
        const bool change = stitches[i].stitchType == EmbStitchType::ColourChange;
        f(stitches[i], unsigned(i), colour);
        if (change)
            --colour;
    }
}

void CEmbSubDesign::VisitStitches(const VisitFn& f) const
{
    VisitStitchesInPlace(f);
}

void CEmbSubDesign::VisitStitchesR(const VisitFn& f) const
{
    unsigned colour = unsigned(threads.size()) - 1;
    for (size_t i = stitches.size(); i-- > 0;) {
        const bool change = stitches[i].stitchType == EmbStitchType::ColourChange;
        if (f(stitches[i], unsigned(i), colour) != VisitContinuation::Continue)
            return;
        if (change)
            --colour;
    }
}

void CEmbSubDesign::SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters> params)
{
    recreationParams = std::move(params);
    if (!recreationParams) {
        // Without a record GetType falls back to the stored type, so a decoration type must not be
        // left there; the alignment types stay.
        switch (subDesignType) {
        case EmbSubDesignType::Beads:
        case EmbSubDesignType::Ribbon:
        case EmbSubDesignType::Yarn:
        case EmbSubDesignType::Pearls:
            SetType(EmbSubDesignType::Embroidery);
            break;
        default:
            break;
        }
    }
}

} // namespace QorSoftware::Qh4
