/*
 * Keeps a set of 64-bit indexes as half-open ranges, and does the editing, lookup, walking and
 * archiving on them. The edits uphold one invariant, that the ranges are sorted, non-empty and
 * apart from each other, and the lookups lean on it to find their place by binary search. Equal
 * sets therefore have a single form, so comparing the range lists compares the sets. Decoding
 * checks that form itself, because archived ranges do not come through the edits. Index paths
 * share only the byte helpers with the sets.
 */
#include "Platform/Foundation/IndexSet.h"

#include <algorithm>

namespace QorPlatform::Foundation {

namespace {

// One past the last index. It cannot wrap for a stored range, whose end is at most kNotFound; a
// range from a caller has to be cut or tested for wrapping.
uint64_t End(const Range& r) { return r.location + r.length; }

// Each archived range is two little-endian 64-bit numbers.
constexpr size_t kBytesPerArchivedRange = 16;

// Lowest byte first on any machine: 258 becomes 2, 1 and six zeros.
void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Needs eight readable bytes at p; both decoders check the size of the data beforehand.
uint64_t GetU64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}

} // namespace

IndexSet::IndexSet(std::initializer_list<uint64_t> indexes)
{
    for (uint64_t i : indexes)
        Add(i);
}

// Adding {4, 4} to {0, 4} and {10, 2} starts at {0, 4}, which ends exactly at 4, and leaves {0, 8}
// and {10, 2}.
void IndexSet::AddRange(Range range)
{
    if (range.location >= kNotFound || range.length == 0)
        return;
    // Cut by subtraction, since location + length could wrap around before it was compared.
    range.length = std::min(range.length, kNotFound - range.location);
    // The first range that ends at or after the new one's start can merge with it.
    auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), range.location,
                                  [](const Range& r, uint64_t location) { return End(r) < location; });
    auto last = first;
    uint64_t begin = range.location, end = End(range);
    // The test is <= so that a range starting right at the new end is merged too; otherwise two
    // touching ranges would stay side by side.
    while (last != m_ranges.end() && last->location <= end) {
        begin = std::min(begin, last->location);
        end = std::max(end, End(*last));
        ++last;
    }
    // Nothing overlaps or touches the new range, and inserting before `first` keeps the order.
    if (first == last) {
        m_ranges.insert(first, Range{begin, end - begin});
        return;
    }
    *first = Range{begin, end - begin};
    m_ranges.erase(first + 1, last);
}

void IndexSet::Add(const IndexSet& other)
{
    for (const Range& r : other.m_ranges)
        AddRange(r);
}

void IndexSet::RemoveRange(Range range)
{
    if (range.location >= kNotFound || range.length == 0)
        return;
    range.length = std::min(range.length, kNotFound - range.location);
    const uint64_t begin = range.location, end = End(range);
    // Unlike in AddRange, a range that ends exactly at `begin` is skipped: it loses no index.
    auto first = std::upper_bound(m_ranges.begin(), m_ranges.end(), begin,
                                  [](uint64_t location, const Range& r) { return location < End(r); });
    // At most two pieces survive, the left rest of the first range and the right rest of the last.
    // Removing {3, 2} from {0, 10} keeps {0, 3} and {5, 5}.
    std::vector<Range> kept;
    auto last = first;
    while (last != m_ranges.end() && last->location < end) {
        if (last->location < begin)
            kept.push_back({last->location, begin - last->location});
        if (End(*last) > end)
            kept.push_back({end, End(*last) - end});
        ++last;
    }
    // The erase invalidates the old iterators, so the pieces go in at the position it returns.
    const auto at = m_ranges.erase(first, last);
    m_ranges.insert(at, kept.begin(), kept.end());
}

void IndexSet::ShiftIndexesStartingAtIndex(uint64_t start, int64_t delta)
{
    if (delta == 0 || start >= kNotFound)
        return;
    // Moving down first drops the indexes that would be overwritten. With {0, 5} and {10, 2},
    // start 10 and delta -5, the gap 5 to 9 is cleared, {10, 2} becomes {5, 2}, and joining gives
    // {0, 7}.
    if (delta < 0) {
        // Negating INT64_MIN would overflow, so its magnitude is built separately.
        const uint64_t down = delta == INT64_MIN ? uint64_t(INT64_MAX) + 1 : uint64_t(-delta);
        // The gap stops at index 0, so `by` is smaller than `down` when `start` is.
        const uint64_t gapStart = start > down ? start - down : 0;
        RemoveRange({gapStart, start - gapStart});
        const uint64_t by = start - gapStart;
        for (Range& r : m_ranges)
            if (r.location >= start)
                r.location -= by;
        // A range that straddled `start` is now split in place; join the pieces.
        IndexSet merged;
        merged.m_ranges.reserve(m_ranges.size());
        for (const Range& r : m_ranges) {
            if (!merged.m_ranges.empty() && End(merged.m_ranges.back()) >= r.location)
                merged.m_ranges.back().length = std::max(End(merged.m_ranges.back()), End(r)) - merged.m_ranges.back().location;
            else
                merged.m_ranges.push_back(r);
        }
        m_ranges = std::move(merged.m_ranges);
        return;
    }
    // Moving up splits a range that straddles `start`: {3, 4} with start 5 and delta 2 becomes {3,
    // 2} and {7, 2}. The pieces stay apart because delta is at least 1, so no joining is needed.
    const uint64_t up = uint64_t(delta);
    std::vector<Range> out;
    out.reserve(m_ranges.size() + 1);
    for (const Range& r : m_ranges) {
        if (End(r) <= start) {
            out.push_back(r);
            continue;
        }
        Range moving = r;
        if (r.location < start) {
            out.push_back({r.location, start - r.location});
            moving = {start, End(r) - start};
        }
        // The ranges are sorted, so those after this one would pass the largest index as well.
        if (moving.location >= kNotFound - up)
            break; // shifted past the largest index
        moving.location += up;
        moving.length = std::min(moving.length, kNotFound - moving.location);
        out.push_back(moving);
    }
    m_ranges = std::move(out);
}

bool IndexSet::Contains(uint64_t index) const { return ContainsRange({index, 1}); }

bool IndexSet::ContainsRange(Range range) const
{
    if (range.length == 0)
        return false;
    const auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), range.location,
                                     [](uint64_t location, const Range& r) { return location < End(r); });
    // As stored ranges do not touch, a contained range must lie within this single candidate. The
    // last test refuses a range whose end wraps around to a small number.
    return it != m_ranges.end() && it->location <= range.location && End(range) <= End(*it) &&
           End(range) > range.location;
}

bool IndexSet::Contains(const IndexSet& other) const
{
    // An empty set is contained in any set, while ContainsRange answers false for an empty range.
    return std::all_of(other.m_ranges.begin(), other.m_ranges.end(), [&](const Range& r) { return ContainsRange(r); });
}

bool IndexSet::Intersects(Range range) const { return CountInRange(range) > 0; }

uint64_t IndexSet::Count() const
{
    uint64_t n = 0;
    for (const Range& r : m_ranges)
        n += r.length;
    return n;
}

uint64_t IndexSet::CountInRange(Range range) const
{
    const uint64_t begin = range.location, end = range.location + std::min(range.length, kNotFound - range.location);
    uint64_t n = 0;
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), begin,
                               [](uint64_t location, const Range& r) { return location < End(r); });
    // Adds the overlap with each range: for 3 to 7 against {5, 10} it is 8 - 5 = 3.
    for (; it != m_ranges.end() && it->location < end; ++it)
        n += std::min(end, End(*it)) - std::max(begin, it->location);
    return n;
}

uint64_t IndexSet::LastIndex() const { return m_ranges.empty() ? kNotFound : End(m_ranges.back()) - 1; }

uint64_t IndexSet::IndexGreaterThan(uint64_t index) const
{
    // Also keeps index + 1 from wrapping or reaching kNotFound.
    if (index >= kNotFound - 1)
        return kNotFound;
    const uint64_t next = index + 1;
    const auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), next,
                                     [](uint64_t location, const Range& r) { return location < End(r); });
    if (it == m_ranges.end())
        return kNotFound;
    // `next` itself when the found range covers it, otherwise that range's start.
    return std::max(next, it->location);
}

uint64_t IndexSet::IndexLessThan(uint64_t index) const
{
    if (index == 0 || m_ranges.empty())
        return kNotFound;
    const uint64_t previous = index - 1;
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), previous,
                               [](uint64_t location, const Range& r) { return location < r.location; });
    if (it == m_ranges.begin())
        return kNotFound;
    // The search stops at the first range starting after `previous`, so the one before it holds
    // the answer. For {2, 3} and index 9, `previous` is 8 and the result is min(8, 4) = 4.
    --it;
    return std::min(previous, End(*it) - 1);
}

// The body must not change this set, because the loops hold iterators into its ranges.
void IndexSet::EnumerateIndexes(const std::function<bool(uint64_t)>& body, bool reverse) const
{
    if (!reverse) {
        for (const Range& r : m_ranges)
            for (uint64_t i = r.location; i < End(r); ++i)
                if (!body(i))
                    return;
        return;
    }
    for (auto r = m_ranges.rbegin(); r != m_ranges.rend(); ++r)
        for (uint64_t i = End(*r); i-- > r->location;)
            if (!body(i))
                return;
}

std::vector<uint64_t> IndexSet::Indexes() const
{
    std::vector<uint64_t> out;
    EnumerateIndexes([&](uint64_t i) {
        out.push_back(i);
        return true;
    });
    return out;
}

void IndexSet::EncodeWithCoder(KeyedArchiver& coder) const
{
    std::vector<uint8_t> data;
    data.reserve(m_ranges.size() * kBytesPerArchivedRange);
    for (const Range& r : m_ranges) {
        PutU64(data, r.location);
        PutU64(data, r.length);
    }
    coder.EncodeInt64(int64_t(m_ranges.size()), "NSRangeCount");
    coder.EncodeBytes(data, "NSRangeData");
}

IndexSet::IndexSet(KeyedUnarchiver& coder)
{
    const int64_t count = coder.DecodeInt64("NSRangeCount");
    const std::vector<uint8_t> data = coder.DecodeBytes("NSRangeData");
    // When both keys are absent they read as 0 and no bytes, which passes as an empty set.
    if (count < 0 || uint64_t(count) != data.size() / kBytesPerArchivedRange || data.size() % kBytesPerArchivedRange) {
        coder.FailWithError("an index set's ranges do not match their count");
        return;
    }
    uint64_t previousEnd = 0;
    for (size_t i = 0; i < data.size(); i += kBytesPerArchivedRange) {
        const Range r{GetU64(&data[i]), GetU64(&data[i + 8])};
        // Written sorted and apart; anything else is not an index set we wrote.
        if (r.length == 0 || r.location >= kNotFound || r.length > kNotFound - r.location ||
            (i > 0 && r.location <= previousEnd)) {
            coder.FailWithError("an index set's ranges are out of order or out of range");
            m_ranges.clear();
            return;
        }
        m_ranges.push_back(r);
        // The next range must start beyond this end; one that merely touches it is refused, as
        // AddRange would have merged the two.
        previousEnd = End(r);
    }
}

uint64_t IndexPath::IndexAtPosition(std::size_t position) const
{
    return position < m_indexes.size() ? m_indexes[position] : kNotFound;
}

IndexPath IndexPath::ByAddingIndex(uint64_t index) const
{
    auto indexes = m_indexes;
    indexes.push_back(index);
    return IndexPath(std::move(indexes));
}

IndexPath IndexPath::ByRemovingLastIndex() const
{
    auto indexes = m_indexes;
    // The parent of an empty path is again an empty path.
    if (!indexes.empty())
        indexes.pop_back();
    return IndexPath(std::move(indexes));
}

void IndexPath::EncodeWithCoder(KeyedArchiver& coder) const
{
    std::vector<uint8_t> data;
    data.reserve(m_indexes.size() * 8);
    for (uint64_t i : m_indexes)
        PutU64(data, i);
    coder.EncodeInt64(int64_t(m_indexes.size()), "NSIndexPathLength");
    coder.EncodeBytes(data, "NSIndexPathData");
}

IndexPath::IndexPath(KeyedUnarchiver& coder)
{
    const int64_t length = coder.DecodeInt64("NSIndexPathLength");
    const std::vector<uint8_t> data = coder.DecodeBytes("NSIndexPathData");
    // Only the length is checked: a path is a sequence, so its numbers may repeat and come in any
    // order.
    if (length < 0 || uint64_t(length) != data.size() / 8 || data.size() % 8) {
        coder.FailWithError("an index path's indexes do not match its length");
        return;
    }
    for (size_t i = 0; i < data.size(); i += 8)
        m_indexes.push_back(GetU64(&data[i]));
}

} // namespace QorPlatform::Foundation
