#pragma once
// Sets of indexes (table rows, items) kept as sorted, merged ranges, and index paths
// (a section and an item, or deeper). Both are plain values that can also travel as
// objects: they copy, compare and write themselves into keyed archives.
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace QorPlatform::Foundation {

// The index no set holds; first and last of an empty set.
constexpr uint64_t kNotFound = UINT64_MAX;

class IndexSet : public Object, public Coding {
    QOR_OBJECT(IndexSet, Object)
public:
    IndexSet() = default;
    explicit IndexSet(uint64_t index) { Add(index); }
    explicit IndexSet(Range range) { AddRange(range); }
    IndexSet(std::initializer_list<uint64_t> indexes);
    IndexSet(const IndexSet& other) : Object(), Coding(), m_ranges(other.m_ranges) {}
    IndexSet& operator=(const IndexSet& other)
    {
        m_ranges = other.m_ranges;
        return *this;
    }
    explicit IndexSet(KeyedUnarchiver& coder);
    void EncodeWithCoder(KeyedArchiver& coder) const override;

    void Add(uint64_t index) { AddRange({index, 1}); }
    // Ranges reaching past the largest index are cut there.
    void AddRange(Range range);
    void Add(const IndexSet& other);
    void Remove(uint64_t index) { RemoveRange({index, 1}); }
    void RemoveRange(Range range);
    void RemoveAll() { m_ranges.clear(); }
    // Drops the indexes from `count` on (a list shrunk to `count` elements).
    void ClipToCount(uint64_t count)
    {
        if (!m_ranges.empty() && LastIndex() >= count)
            RemoveRange({count, kNotFound - count});
    }
    // Rows inserted (delta > 0) or removed (delta < 0) at `start`: the indexes from
    // `start` on move by delta; removed ones that fall below `start` go.
    void ShiftIndexesStartingAtIndex(uint64_t start, int64_t delta);

    bool Contains(uint64_t index) const;
    bool ContainsRange(Range range) const;
    bool Contains(const IndexSet& other) const;
    bool Intersects(Range range) const;
    uint64_t Count() const;
    uint64_t CountInRange(Range range) const;
    bool Empty() const { return m_ranges.empty(); }
    uint64_t FirstIndex() const { return m_ranges.empty() ? kNotFound : m_ranges.front().location; }
    uint64_t LastIndex() const;
    // The nearest index after (or before) `index`; kNotFound when none.
    uint64_t IndexGreaterThan(uint64_t index) const;
    uint64_t IndexLessThan(uint64_t index) const;
    const std::vector<Range>& Ranges() const { return m_ranges; }
    // In order; the callback answers false to stop.
    void EnumerateIndexes(const std::function<bool(uint64_t)>& body, bool reverse = false) const;
    std::vector<uint64_t> Indexes() const;

    friend bool operator==(const IndexSet& a, const IndexSet& b) { return a.m_ranges == b.m_ranges; }

private:
    std::vector<Range> m_ranges; // sorted, disjoint, not touching, none empty
};

class IndexPath : public Object, public Coding {
    QOR_OBJECT(IndexPath, Object)
public:
    IndexPath() = default;
    IndexPath(std::initializer_list<uint64_t> indexes) : m_indexes(indexes) {}
    explicit IndexPath(std::vector<uint64_t> indexes) : m_indexes(std::move(indexes)) {}
    IndexPath(const IndexPath& other) : Object(), Coding(), m_indexes(other.m_indexes) {}
    IndexPath& operator=(const IndexPath& other)
    {
        m_indexes = other.m_indexes;
        return *this;
    }
    explicit IndexPath(KeyedUnarchiver& coder);
    void EncodeWithCoder(KeyedArchiver& coder) const override;

    static IndexPath ForItem(uint64_t item, uint64_t section) { return {section, item}; }
    std::size_t Length() const { return m_indexes.size(); }
    // kNotFound past the end.
    uint64_t IndexAtPosition(std::size_t position) const;
    uint64_t Section() const { return IndexAtPosition(0); }
    uint64_t Item() const { return IndexAtPosition(1); }
    IndexPath ByAddingIndex(uint64_t index) const;
    IndexPath ByRemovingLastIndex() const;
    const std::vector<uint64_t>& Indexes() const { return m_indexes; }

    friend bool operator==(const IndexPath& a, const IndexPath& b) { return a.m_indexes == b.m_indexes; }
    // Position by position; a prefix comes first.
    friend auto operator<=>(const IndexPath& a, const IndexPath& b) { return a.m_indexes <=> b.m_indexes; }

private:
    std::vector<uint64_t> m_indexes;
};

} // namespace QorPlatform::Foundation
