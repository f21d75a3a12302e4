#pragma once
// The growable array of the glyph geometry and the font creation pipeline. Items are
// read and written directly as data[0..lastIndex]; callers empty an array by setting
// lastIndex to -1, keeping its storage.
#include <algorithm>

namespace BaseMathFns {

template <class T> class COptimizedArray {
public:
    static constexpr int kDefaultGrowBy = 100;

    int capacity = 0;
    int lastIndex = -1;
    // Slots added when a single append finds the array full.
    int growBy = kDefaultGrowBy;
    T* data = nullptr;

    COptimizedArray() = default;
    COptimizedArray(const COptimizedArray& other) : growBy(other.growBy) { Copy(other); }
    COptimizedArray& operator=(const COptimizedArray& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~COptimizedArray()
    {
        delete[] data;
        data = nullptr;
        capacity = 0;
        lastIndex = -1;
    }

    int GetCount() const { return lastIndex + 1; }

    // One item at the end. A full array grows by growBy slots, or by its own size
    // when that is larger, so that long runs of appends stay linear; a step of 0 or
    // less is never taken.
    void Add(const T& item)
    {
        if (lastIndex + 1 >= capacity) {
            const int step = std::max(growBy > 0 ? growBy : kDefaultGrowBy, capacity);
            Reallocate(capacity + step);
        }
        data[++lastIndex] = item;
    }

    void Add(const T* items, int n)
    {
        if (n < 1)
            return;
        if (capacity < lastIndex + 1 + n)
            Reallocate(lastIndex + 1 + n);
        for (int i = 0; i < n; ++i)
            data[++lastIndex] = items[i];
    }

    void Add(const COptimizedArray* other)
    {
        // Counted first: the other array may be this one.
        const int n = other->lastIndex + 1;
        if (lastIndex + n >= capacity)
            Reallocate(lastIndex + n + 1);
        for (int i = 0; i < n; ++i)
            data[++lastIndex] = other->data[i];
    }

    void Copy(const COptimizedArray& other)
    {
        if (&other == this)
            return;
        lastIndex = -1;
        if (other.lastIndex >= capacity)
            Reallocate(other.lastIndex + 1);
        for (int i = 0; i <= other.lastIndex; ++i)
            data[++lastIndex] = other.data[i];
    }

    void GrowToNewSize(int n)
    {
        if (capacity >= n)
            return;
        Reallocate(n);
    }

private:
    // New storage of n value-initialised slots (zero for plain items), all old slots
    // assigned into it.
    void Reallocate(int n)
    {
        T* fresh = new T[n]();
        std::copy(data, data + std::min(capacity, n), fresh);
        delete[] data;
        data = fresh;
        capacity = n;
    }
};

} // namespace BaseMathFns
