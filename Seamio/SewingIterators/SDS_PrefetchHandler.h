#pragma once
// The prefetch decorator's window: recorded positions from the oldest (the
// decorator's current position) to the newest, the window positions of the end
// markers among them, and the map from real stitch indexes (a jump stitch counted
// as a stitch of its own) to window positions.
#include <cstddef>
#include <vector>

#include "Seamio/SewingIterators/SDS_PrefetchStitch.h"

// A queue over one buffer that grows to the largest size it held and is then
// reused: the window slides by one entry per stitch without touching the heap.
// The buffer's size is a power of two, so a position wraps with a mask.
template <class T>
class SDS_PrefetchRing {
public:
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    T& operator[](std::size_t i) { return buffer[(first + i) & (buffer.size() - 1)]; }
    const T& operator[](std::size_t i) const { return buffer[(first + i) & (buffer.size() - 1)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[count - 1]; }
    const T& back() const { return (*this)[count - 1]; }
    void clear()
    {
        first = 0;
        count = 0;
    }
    void push_back(const T& value)
    {
        if (count == buffer.size()) grow();
        (*this)[count++] = value;
    }
    // The place behind the last element, filled in place and then taken in by commit.
    T& slot()
    {
        if (count == buffer.size()) grow();
        return (*this)[count];
    }
    void commit() { ++count; }
    void pop_front()
    {
        first = (first + 1) & (buffer.size() - 1);
        --count;
    }
    void pop_back() { --count; }
    template <class F>
    void forEach(F f)
    {
        for (std::size_t i = 0; i < count; ++i) f((*this)[i]);
    }

private:
    static constexpr std::size_t kFirstSize = 8;
    void grow()
    {
        std::size_t size = buffer.empty() ? kFirstSize : buffer.size() * 2;
        std::vector<T> bigger;
        bigger.reserve(size);
        for (std::size_t i = 0; i < count; ++i) bigger.push_back((*this)[i]);
        bigger.resize(size);
        buffer.swap(bigger);
        first = 0;
    }
    std::vector<T> buffer;
    std::size_t first = 0;
    std::size_t count = 0;
};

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
    // The stitch GetAt (index, true) gives, without copying the entry.
    bool GetStitchAt(unsigned int index, ifcSDStitchXyz& out) const;
    // The oldest and newest entries in place, or null: the per-stitch queries copy nothing.
    const SDS_PrefetchStitch* PeekOldest() const { return stitches.empty() ? nullptr : &stitches.front(); }
    const SDS_PrefetchStitch* PeekNewest() const { return stitches.empty() ? nullptr : &stitches.back(); }
    bool IsLast(unsigned int index) const;
    void StoreNewest(SDS_PrefetchStitch& entry);
    // The entry behind the newest, to be filled in place (every field) and then
    // stored as StoreNewest stores it; valid until the window next changes.
    SDS_PrefetchStitch& NewestSlot() { return stitches.slot(); }
    void StoreNewestSlot();
    void DeleteOldest();
    void DeleteNewest();
    void Clear();
    void ClearJumpStitch();
    void InvertSewingDirection();
    void MarkNewItem() { newItemMarked = true; }
    bool IsNewItemMarked() const { return newItemMarked; }

    unsigned int getCapacity() const { return capacity; }
    unsigned int getEndMarkerLimit() const { return endMarkerLimit; }
    std::vector<unsigned int> getEndMarkerIndexes() const;
    const std::vector<int>& getRealIndexMap() const { return realIndexMap; }

private:
    void updateRealIndexMap();
    // The newest entry was taken in: the map gets its real stitches.
    void stored(const SDS_PrefetchStitch& entry);

    unsigned int capacity;
    unsigned int endMarkerLimit;
    SDS_PrefetchRing<unsigned int> endMarkerIndexes;
    bool newItemMarked = true;
    SDS_PrefetchRing<SDS_PrefetchStitch> stitches;
    std::vector<int> realIndexMap;
};
