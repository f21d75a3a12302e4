#pragma once
// The prefetch decorator's window: recorded positions from the oldest (the
// decorator's current position) to the newest, the window positions of the end
// markers among them, and the map from real stitch indexes (a jump stitch counted
// as a stitch of its own) to window positions.
#include <deque>

#include "Seamio/SewingIterators/SDS_PrefetchStitch.h"

// Stitch entries that make a new window full; at least 1 is taken.
extern "C" int SDS_SewingIteratorPrefetchCapacity;

class SDS_PrefetchHandler {
public:
    // A map element with this bit stands for the jump stitch of the entry.
    static constexpr unsigned int kJumpBit = 0x80000000u;
    static constexpr unsigned int kEndMarkersPerStitch = 4;

    SDS_PrefetchHandler();
    SDS_PrefetchHandler(const SDS_PrefetchHandler& other) = default;
    ~SDS_PrefetchHandler();
    SDS_PrefetchHandler& operator=(const SDS_PrefetchHandler& other);

    bool IsEmpty() const { return stitches.empty(); }
    unsigned int GetSize() const { return static_cast<unsigned int>(stitches.size()); }
    bool IsFull() const;
    bool GetOldest(SDS_PrefetchStitch& out) const;
    bool GetNewest(SDS_PrefetchStitch& out) const;
    bool GetAt(unsigned int index, bool realIndex, SDS_PrefetchStitch& out) const;
    bool IsLast(unsigned int index) const;
    void StoreNewest(SDS_PrefetchStitch& entry);
    void DeleteOldest();
    void DeleteNewest();
    void Clear();
    void ClearJumpStitch();
    void InvertSewingDirection();
    void MarkNewItem() { newItemMarked = true; }
    bool IsNewItemMarked() const { return newItemMarked; }

    unsigned int getCapacity() const { return capacity; }
    unsigned int getEndMarkerLimit() const { return endMarkerLimit; }
    const std::deque<unsigned int>& getEndMarkerIndexes() const { return endMarkerIndexes; }
    const std::deque<int>& getRealIndexMap() const { return realIndexMap; }

private:
    void updateRealIndexMap();

    unsigned int capacity;
    unsigned int endMarkerLimit;
    std::deque<unsigned int> endMarkerIndexes;
    bool newItemMarked = true;
    std::deque<SDS_PrefetchStitch> stitches;
    std::deque<int> realIndexMap;
};
