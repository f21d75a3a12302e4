/*
 * Keeps a sliding window of recorded stitches and end markers, filled at the back and emptied
 * mainly from the front. Storing an entry also updates two side records, the marker positions and
 * the real index map. Both hold positions counted from the oldest entry, so a removal has to
 * adjust them along with the window. Entries come in through StoreNewest as a copy, or are filled
 * in place through NewestSlot and then taken in by StoreNewestSlot.
 */
#include "Seamio/SewingIterators/SDS_PrefetchHandler.h"

extern "C" {
int SDS_SewingIteratorPrefetchCapacity = 3;
}

bool SDS_PrefetchStitch::operator==(const SDS_PrefetchStitch& o) const
{
    return isDoneItem == o.isDoneItem && isDoneStitch == o.isDoneStitch && isFirstItem == o.isFirstItem
        && isFirstStitch == o.isFirstStitch && taperingBeginActive == o.taperingBeginActive
        && taperingEndActive == o.taperingEndActive
        && currentStitchInItemPosition.getX().raw() == o.currentStitchInItemPosition.getX().raw()
        && currentStitchInItemPosition.getY().raw() == o.currentStitchInItemPosition.getY().raw()
        && currentStitchInItemPosition.getZ().raw() == o.currentStitchInItemPosition.getZ().raw()
        && currentStitchInSewingPosition.getX().raw() == o.currentStitchInSewingPosition.getX().raw()
        && currentStitchInSewingPosition.getY().raw() == o.currentStitchInSewingPosition.getY().raw()
        && currentStitchInSewingPosition.getZ().raw() == o.currentStitchInSewingPosition.getZ().raw()
        && jumpStitchType == o.jumpStitchType && currentItemIndex == o.currentItemIndex
        && currentStitchInItemIndex == o.currentStitchInItemIndex
        && currentStitchInSewingIndex == o.currentStitchInSewingIndex && scaleCentre == o.scaleCentre
        && jumpStitch == o.jumpStitch && currentStitch == o.currentStitch && currentType == o.currentType;
}

namespace {
// A capacity of 0 or below would never fill the window.
unsigned int capacityFrom(int global) { return global < 1 ? 1u : static_cast<unsigned int>(global); }
} // namespace

// The limit is computed from capacity, which is declared first and so initialised first. A global
// of 3 gives capacity 3 and a limit of 3 * 4 = 12 end markers; a global of 0 gives 1 and 4.
SDS_PrefetchHandler::SDS_PrefetchHandler()
    : capacity(capacityFrom(SDS_SewingIteratorPrefetchCapacity)), endMarkerLimit(capacity * kEndMarkersPerStitch)
{
}

SDS_PrefetchHandler::~SDS_PrefetchHandler()
{
    stitches.clear();
    endMarkerIndexes.clear();
}

SDS_PrefetchHandler& SDS_PrefetchHandler::operator=(const SDS_PrefetchHandler& other)
{
    if (this == &other) return *this;
    // The capacity goes with the window: a copy of a larger window must fill.
    capacity = other.capacity;
    endMarkerLimit = other.endMarkerLimit;
    endMarkerIndexes = other.endMarkerIndexes;
    newItemMarked = other.newItemMarked;
    stitches = other.stitches;
    realIndexMap = other.realIndexMap;
    return *this;
}

std::vector<unsigned int> SDS_PrefetchHandler::getEndMarkerIndexes() const
{
    std::vector<unsigned int> out;
    for (std::size_t i = 0; i < endMarkerIndexes.size(); ++i) out.push_back(endMarkerIndexes[i]);
    return out;
}

bool SDS_PrefetchHandler::IsFull() const
{
    // Capacity counts stitches, not markers: with capacity 3, five entries of which two are
    // markers give 5 - 2 = 3, so the window is full. The separate marker limit stops the filling
    // when end markers pile up with few stitches between them.
    if (endMarkerIndexes.size() >= endMarkerLimit) return true;
    return stitches.size() - endMarkerIndexes.size() >= capacity;
}

bool SDS_PrefetchHandler::GetOldest(SDS_PrefetchStitch& out) const
{
    if (stitches.empty()) return false;
    out = stitches.front();
    return true;
}

bool SDS_PrefetchHandler::GetNewest(SDS_PrefetchStitch& out) const
{
    if (stitches.empty()) return false;
    out = stitches.back();
    return true;
}

bool SDS_PrefetchHandler::GetAt(unsigned int index, bool realIndex, SDS_PrefetchStitch& out) const
{
    if (stitches.empty() || index >= stitches.size()) return false;
    if (realIndex && index < realIndexMap.size()) {
        // A set jump bit makes the int negative, so the sign picks the jump and masking the bit
        // leaves the window position.
        int e = realIndexMap[index];
        bool isJump = e < 0;
        unsigned int p = static_cast<unsigned int>(e) & ~kJumpBit;
        if (p >= stitches.size()) return false;
        out = stitches[p];
        ifcSDStitchXyz jump;
        // The change is made to the caller's copy, so the window's entry keeps its own stitch.
        if (isJump && out.GetAnyJumpStitch(jump)) out.SetCurrentStitch(jump);
        return true;
    }
    out = stitches[index];
    return true;
}

bool SDS_PrefetchHandler::GetStitchAt(unsigned int index, ifcSDStitchXyz& out) const
{
    if (stitches.empty() || index >= stitches.size()) return false;
    if (index >= realIndexMap.size()) {
        stitches[index].GetCurrentStitch(out);
        return true;
    }
    int e = realIndexMap[index];
    unsigned int p = static_cast<unsigned int>(e) & ~kJumpBit;
    if (p >= stitches.size()) return false;
    const SDS_PrefetchStitch& entry = stitches[p];
    // For a jump element the call inside the condition already fills out; the entry's own stitch
    // is fetched for a plain element or when the entry has no jump.
    if (e >= 0 || !entry.GetAnyJumpStitch(out)) entry.GetCurrentStitch(out);
    return true;
}

bool SDS_PrefetchHandler::IsLast(unsigned int index) const
{
    // Both done flags must be set on the next entry; a marker with only one of them does not
    // count, and a next entry not yet in the window gives false.
    return index + 1 < stitches.size() && stitches[index + 1].IsAllDone();
}

void SDS_PrefetchHandler::StoreNewest(SDS_PrefetchStitch& entry)
{
    if (entry.IsAnyDone()) {
        endMarkerIndexes.push_back(static_cast<unsigned int>(stitches.size()));
        if (!stitches.empty()) {
            const SDS_PrefetchStitch& n = stitches.back();
            ifcSDStitchXyz s;
            n.GetCurrentStitch(s);
            Coordinate3D_T<VFIXED> item, sewing;
            n.GetCurrentStitchInItemPosition(item);
            n.GetCurrentStitchInSewingPosition(sewing);
            VFIXED x(s.GetX()), y(s.GetY()), z(s.GetZ());
            VFIXED ix = item.getX(), iy = item.getY(), iz = item.getZ();
            VFIXED sx = sewing.getX(), sy = sewing.getY(), sz = sewing.getZ();
            // A marker's position is where the previous entry's stitch ends: from item position x
            // 10 with stitch x 3 the marker gets 13. The caller's entry is changed too, as it
            // comes by reference.
            ix += x, iy += y, iz += z, sx += x, sy += y, sz += z;
            entry.SetCurrentStitchInItemPosition(Coordinate3D_T<VFIXED>(ix, iy, iz));
            entry.SetCurrentStitchInSewingPosition(Coordinate3D_T<VFIXED>(sx, sy, sz));
        }
    }
    stitches.push_back(entry);
    stored(entry);
}

void SDS_PrefetchHandler::stored(const SDS_PrefetchStitch& entry)
{
    newItemMarked = false;
    if (entry.IsAnyDone()) return;
    unsigned int p = static_cast<unsigned int>(stitches.size() - 1);
    // The jump comes before the entry's own stitch, so its element goes in first: an entry at
    // position 2 with a jump adds 0x80000002 and then 2.
    if (entry.IsAnyJumpStitch()) realIndexMap.push_back(static_cast<int>(p | kJumpBit));
    realIndexMap.push_back(static_cast<int>(p));
}

void SDS_PrefetchHandler::StoreNewestSlot()
{
    SDS_PrefetchStitch& entry = stitches.slot();
    if (entry.IsAnyDone()) {
        // The copy receives the computed end position and is then pushed into the place the slot
        // occupies.
        SDS_PrefetchStitch marker(entry);
        StoreNewest(marker);
        return;
    }
    stitches.commit();
    stored(entry);
}

void SDS_PrefetchHandler::DeleteOldest()
{
    if (stitches.empty()) return;
    stitches.pop_front();
    if (!endMarkerIndexes.empty() && endMarkerIndexes.front() == 0) endMarkerIndexes.pop_front();
    // Runs after a marker at 0 is gone, since decrementing 0 would wrap the unsigned position.
    endMarkerIndexes.forEach([](unsigned int& i) { --i; });
    // The map loses the elements of the entry that went; the rest move up by one.
    std::size_t kept = 0;
    // For example {0, 0x80000001, 1} becomes {0x80000000, 0}. Subtracting 1 cannot disturb the
    // jump bit, because elements whose position is 0 are dropped first.
    for (int e : realIndexMap) {
        unsigned int u = static_cast<unsigned int>(e);
        if ((u & ~kJumpBit) != 0) realIndexMap[kept++] = static_cast<int>(u - 1);
    }
    realIndexMap.resize(kept);
}

void SDS_PrefetchHandler::DeleteNewest()
{
    if (stitches.empty()) return;
    stitches.pop_back();
    // After the pop, size() equals the position the removed entry had.
    if (!endMarkerIndexes.empty() && endMarkerIndexes.back() == stitches.size()) endMarkerIndexes.pop_back();
    updateRealIndexMap();
}

void SDS_PrefetchHandler::Clear()
{
    stitches.clear();
    endMarkerIndexes.clear();
    realIndexMap.clear();
}

void SDS_PrefetchHandler::ClearJumpStitch()
{
    if (stitches.empty()) return;
    stitches.front().ClearJumpStitch();
    // If the front entry had a jump, its element has to leave the map, which moves the later real
    // indexes down by one.
    updateRealIndexMap();
}

void SDS_PrefetchHandler::InvertSewingDirection()
{
    stitches.forEach([](SDS_PrefetchStitch& s) { s.InvertSewingDirection(); });
}

void SDS_PrefetchHandler::updateRealIndexMap()
{
    // Follows the same order and marker rule as stored(); the two must change together.
    realIndexMap.clear();
    for (std::size_t p = 0; p < stitches.size(); ++p) {
        if (stitches[p].IsAnyDone()) continue;
        if (stitches[p].IsAnyJumpStitch())
            realIndexMap.push_back(static_cast<int>(static_cast<unsigned int>(p) | kJumpBit));
        realIndexMap.push_back(static_cast<int>(p));
    }
}
