/*
 * Checks a set of indexes that is kept as sorted ranges, and a path of indexes that names an item
 * in a section. A table of changes compares the resulting ranges, further tests ask the set
 * questions about its members, and both types are sent through the keyed archiver and back. One
 * archive is put together by hand to show that the set does not accept ranges that break its own
 * order.
 */
#include "Platform/Foundation/IndexSet.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {
// Each pair is a location and a length, not a start and an end: {7, 1} is index 7 alone, and {1,
// 3} is 1, 2 and 3.
std::vector<Range> R(std::initializer_list<std::pair<uint64_t, uint64_t>> ranges)
{
    std::vector<Range> out;
    for (auto [location, length] : ranges)
        out.push_back({location, length});
    return out;
}
} // namespace

TEST(IndexSet, KeepsRangesSortedAndMerged)
{
    // Shifting by a negative amount first drops the indexes just before the start, then moves the
    // later ones down. With 0-2, 5, 8 and 9, a shift of -3 at 6 drops 5 and turns 8 and 9 into 5
    // and 6. A shift of -10 at 2 can only drop 0 and 1, so 2-4 become 0-2.
    const struct {
        const char* what;
        std::function<void(IndexSet&)> change;
        // The exact ranges are compared, not just the members, so neighbours left unmerged would
        // fail. kNotFound is never a member: a range of 10 from kNotFound - 2 is cut to 2.
        std::vector<Range> ranges;
    } cases[] = {
        {"single indexes merge when touching", [](IndexSet& s) { s.Add(3); s.Add(1); s.Add(2); s.Add(7); }, R({{1, 3}, {7, 1}})},
        {"a range bridges two", [](IndexSet& s) { s.AddRange({0, 2}); s.AddRange({5, 2}); s.AddRange({2, 3}); }, R({{0, 7}})},
        {"a range inside adds nothing", [](IndexSet& s) { s.AddRange({0, 10}); s.AddRange({3, 2}); }, R({{0, 10}})},
        {"removal splits", [](IndexSet& s) { s.AddRange({0, 10}); s.RemoveRange({3, 2}); }, R({{0, 3}, {5, 5}})},
        {"removal over several", [](IndexSet& s) { s.AddRange({0, 3}); s.AddRange({5, 3}); s.AddRange({10, 3}); s.RemoveRange({2, 9}); }, R({{0, 2}, {11, 2}})},
        {"removing what is absent", [](IndexSet& s) { s.Add(4); s.Remove(5); }, R({{4, 1}})},
        {"inserted rows move later ones", [](IndexSet& s) { s.AddRange({2, 4}); s.ShiftIndexesStartingAtIndex(4, 3); }, R({{2, 2}, {7, 2}})},
        {"removed rows go and later ones close up", [](IndexSet& s) { s.AddRange({0, 3}); s.Add(5); s.AddRange({8, 2}); s.ShiftIndexesStartingAtIndex(6, -3); }, R({{0, 3}, {5, 2}})},
        {"removal reaching below zero", [](IndexSet& s) { s.AddRange({0, 5}); s.ShiftIndexesStartingAtIndex(2, -10); }, R({{0, 3}})},
        {"shifting past the largest index drops", [](IndexSet& s) { s.Add(kNotFound - 2); s.Add(1); s.ShiftIndexesStartingAtIndex(1, 5); }, R({{6, 1}})},
        {"the largest index is cut", [](IndexSet& s) { s.AddRange({kNotFound - 2, 10}); }, R({{kNotFound - 2, 2}})},
    };
    for (const auto& c : cases) {
        IndexSet s;
        c.change(s);
        EXPECT_EQ(s.Ranges(), c.ranges) << c.what;
    }
}

TEST(IndexSet, AnswersCountsMembershipAndNeighbours)
{
    IndexSet s{1, 2, 3, 8, 10, 11};
    EXPECT_EQ(s.Count(), 6u);
    EXPECT_EQ(s.FirstIndex(), 1u);
    EXPECT_EQ(s.LastIndex(), 11u);
    EXPECT_TRUE(s.Contains(8));
    EXPECT_FALSE(s.Contains(9));
    EXPECT_TRUE(s.ContainsRange({1, 3}));
    // Index 3 is in the set but 4 is not, and the whole range must be present.
    EXPECT_FALSE(s.ContainsRange({3, 2}));
    EXPECT_TRUE(s.Contains(IndexSet{2, 10}));
    // The range covers 2 to 10, which holds 2, 3, 8 and 10.
    EXPECT_EQ(s.CountInRange({2, 9}), 4u);
    EXPECT_EQ(s.IndexGreaterThan(3), 8u);
    EXPECT_EQ(s.IndexLessThan(8), 3u);
    EXPECT_EQ(s.IndexGreaterThan(11), kNotFound);
    EXPECT_EQ(s.IndexLessThan(1), kNotFound);
    EXPECT_EQ(s.Indexes(), (std::vector<uint64_t>{1, 2, 3, 8, 10, 11}));
    std::vector<uint64_t> backwards;
    // Returning false stops the walk after the index just given, so the third call still records
    // 8. The last argument asks for descending order.
    s.EnumerateIndexes([&](uint64_t i) { backwards.push_back(i); return backwards.size() < 3; }, true);
    EXPECT_EQ(backwards, (std::vector<uint64_t>{11, 10, 8}));
    EXPECT_EQ(IndexSet().FirstIndex(), kNotFound);
    EXPECT_EQ(IndexSet().LastIndex(), kNotFound);
    EXPECT_EQ(s, IndexSet(s));
    EXPECT_FALSE(s == IndexSet{1});
}

TEST(IndexSet, ArchivesAndRefusesForeignRanges)
{
    const auto set = Make<IndexSet>(IndexSet{0, 1, 2, 40});
    const auto bytes = KeyedArchiver::ArchivedData(Value(set));
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = UnarchivedObjectOfClass<IndexSet>(*bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, *set);

    // Ranges out of order or overlapping are not a set this code wrote.
    std::vector<uint8_t> bad(32, 0);
    // Four eight-byte numbers, lowest byte first, describe the ranges {5, 2} and {1, 1}; the
    // second starts before the first.
    bad[0] = 5, bad[8] = 2, bad[16] = 1, bad[24] = 1;
    KeyedArchiver coder;
    coder.EncodeInt64(2, "NSRangeCount");
    coder.EncodeBytes(bad, "NSRangeData");
    const auto raw = coder.FinishEncoding();
    ASSERT_TRUE(raw);
    KeyedUnarchiver reader(*raw);
    IndexSet refused(reader);
    EXPECT_TRUE(reader.Failed());
    // A refused archive leaves an empty set, not the ranges read before the bad one.
    EXPECT_TRUE(refused.Empty());
}

TEST(IndexPath, ComparesExtendsAndArchives)
{
    // The item comes first in the call, but the path stores the section first.
    const IndexPath p = IndexPath::ForItem(4, 2);
    EXPECT_EQ(p.Section(), 2u);
    EXPECT_EQ(p.Item(), 4u);
    EXPECT_EQ(p.Length(), 2u);
    EXPECT_EQ(p.IndexAtPosition(5), kNotFound);
    EXPECT_EQ(p.ByAddingIndex(9).ByRemovingLastIndex(), p);
    // A path sorts before any longer path that begins with it; otherwise the first differing index
    // decides.
    EXPECT_LT(IndexPath({1}), IndexPath({1, 0}));
    EXPECT_LT(IndexPath({1, 5}), IndexPath({2, 0}));
    const auto bytes = KeyedArchiver::ArchivedData(Value(Make<IndexPath>(p)));
    ASSERT_TRUE(bytes);
    const auto back = UnarchivedObjectOfClass<IndexPath>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
}
