/*
 * Checks which points of a fill area are penetrations, by drawing a pattern into a bitmap and
 * reading the set columns back row by row. A mock answers for the system fills, and user fills
 * come from a database that the test writes into a scratch folder. The bitmaps are compared with
 * columns worked out by hand, with a tile or with each other, and GetPatternRepeat is checked for
 * the single tile that repeats.
 */
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/UserFills.h"
#include "CanFileManager/tests/FillDatabaseFixtures.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using QorSoftware::FillPatternImpl;
using QorSoftware::GetPatternRepeat;
using QorSoftware::Graphics::BWMap;
using namespace ShapeListObjects;

namespace {

std::vector<int> Row(const BWMap& map, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < map.GetSize().width; ++x)
        if (map.GetPixel(x, y))
            xs.push_back(x);
    return xs;
}

BWMap Pattern(int pattern, int density, int width, int height, QorSoftware::CommonTypes::PointI origin = {0, 0})
{
    FillPatternImpl impl;
    impl.SetUpPattern(pattern, density, {width, height}, origin);
    return impl.GetBitmap();
}

// Five system pages (patterns 21 to 25) of which page 22 is a 3 x 2 tile; no file.
class MockedSystemFills : public ::testing::Test {
protected:
    BWMap tile{3, 2};
    void SetUp() override
    {
        tile.SetPixel(0, 0);
        tile.SetPixel(2, 1);
        ISystemFills::Lock lock;
        // The callback reads tile through the fixture pointer, so it must not outlive the fixture;
        // TearDown takes it out again. Its index counts from zero: pattern 22 arrives as 21 and
        // gets a copy of the tile, while other requests keep a null bitmap.
        lock.get()->SetMock([this](const FillMock::Data& d) {
            FillMock::Result r;
            r.count = 5;
            if (d.bitmapRequest && d.index == 21)
                r.bitmap = std::make_unique<BWMap>(tile);
            return r;
        });
    }
    void TearDown() override
    {
        ISystemFills::Lock lock;
        lock.get()->SetMock(nullptr);
    }
};

} // namespace

TEST_F(MockedSystemFills, OffsetPatternsShiftEveryPhase)
{
    // At density 4 the columns are 39 apart and move by 13 a phase, so the fourth phase (rows 13
    // to 16) is back at 0. Row 0 joins the first phase, which makes that one five rows long.
    const BWMap map = Pattern(2, 4, 100, 20);
    using V = std::vector<int>;
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(Row(map, y), (V{0, 39, 78})) << y;
    for (int y = 5; y <= 8; ++y)
        EXPECT_EQ(Row(map, y), (V{13, 52, 91})) << y;
    for (int y = 9; y <= 12; ++y)
        EXPECT_EQ(Row(map, y), (V{26, 65})) << y;
    for (int y = 13; y <= 16; ++y)
        EXPECT_EQ(Row(map, y), (V{0, 39, 78})) << y;
    const BWMap straight = Pattern(14, 3, 100, 9);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(Row(straight, y), (V{0, 40, 80})) << y;
    // A density of 0 or less (from a damaged record) counts as 1.
    EXPECT_EQ(Pattern(2, 0, 100, 20), Pattern(2, 1, 100, 20));
    EXPECT_EQ(Pattern(2, -7, 100, 20), Pattern(2, 1, 100, 20));
    EXPECT_EQ(Pattern(7, 2, 100, 20).GetPixel(16, 5), true); // factor 2: phase two from row 5
}

TEST_F(MockedSystemFills, DiagonalsStepLeftOnceARowGroup)
{
    const BWMap vertical = Pattern(17, 1, 70, 6);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(Row(vertical, y), (std::vector<int>{20, 40, 60})) << y;
    // The shift is the row divided by the density, rounded up: row 4 gives 4 / 3, so 2, and column
    // 20 becomes 18. Row 58 gives 20, which would put a penetration at column 0.
    const BWMap slanted = Pattern(17, 3, 45, 70);
    EXPECT_EQ(Row(slanted, 0), (std::vector<int>{20, 40}));
    EXPECT_EQ(Row(slanted, 1), (std::vector<int>{19, 39}));
    EXPECT_EQ(Row(slanted, 4), (std::vector<int>{18, 38}));
    EXPECT_EQ(Row(slanted, 55), (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(Row(slanted, 58), (std::vector<int>{20, 40})); // column 0 is never set
}

TEST_F(MockedSystemFills, NumbersResolveToTheirPatterns)
{
    const BWMap three = Pattern(3, 4, 60, 30);
    EXPECT_EQ(Pattern(491, 4, 60, 30), three);
    EXPECT_EQ(Pattern(26, 4, 60, 30), three); // beyond the system count
    EXPECT_EQ(Pattern(495, 4, 60, 30), three);
    EXPECT_EQ(Pattern(0, 4, 60, 30), Pattern(1, 4, 60, 30));
    EXPECT_EQ(Pattern(-5, 4, 60, 30), Pattern(1, 4, 60, 30));
    EXPECT_TRUE(Row(Pattern(23, 4, 60, 30), 3).empty()); // a page that cannot be read
    FillPatternImpl impl;
    // Points outside the area answer 1, even before a pattern is set up. Below, x = 50 is one past
    // the 50 wide area, though 50 is no multiple of the spacing of 40.
    EXPECT_EQ(impl.GetPointInPattern(-1, 0), 1);
    impl.SetUpPattern(14, 4, {50, 2}, {0, 0});
    EXPECT_EQ(impl.GetPointInPattern(40, 1), 1);
    EXPECT_EQ(impl.GetPointInPattern(41, 1), 0);
    EXPECT_EQ(impl.GetPointInPattern(50, 1), 1);
}

TEST_F(MockedSystemFills, BitmapPatternsAreTiledFromTheOrigin)
{
    for (const QorSoftware::CommonTypes::PointI origin : {QorSoftware::CommonTypes::PointI{0, 0}, {1, 1}, {-4, 7}}) {
        const BWMap map = Pattern(22, 4, 11, 5, origin);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) {
                // The % operator takes the sign of its left side, so the tile size is added and
                // the remainder taken again. With origin (-4, 7), pixel (0, 0) gives tx = 4 % 3 =
                // 1 and ty = -7 % 2 + 2 = 1.
                const int tx = ((x - origin.x) % 3 + 3) % 3, ty = ((y - origin.y) % 2 + 2) % 2;
                ASSERT_EQ(map.GetPixel(x, y), tile.GetPixel(tx, ty)) << x << "," << y << " " << origin.x;
            }
    }
}

TEST_F(MockedSystemFills, RepeatTilesHoldOnePhaseCycle)
{
    // Three phases of 13 columns make 39, and three groups of 4 rows make 12. Unlike in an area,
    // the first phase has no extra row here.
    const auto two = GetPatternRepeat(2, 4);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->GetSize(), (QorSoftware::CommonTypes::SizeI{39, 12}));
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(Row(*two, y), std::vector<int>{13 * (y / 4)}) << y;
    const auto diagonal = GetPatternRepeat(18, 2);
    ASSERT_EQ(diagonal->GetSize(), (QorSoftware::CommonTypes::SizeI{30, 60}));
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(Row(*diagonal, y), std::vector<int>{29 - y / 2}) << y;
    const auto vertical = GetPatternRepeat(20, 1);
    ASSERT_EQ(vertical->GetSize(), (QorSoftware::CommonTypes::SizeI{50, 50}));
    EXPECT_EQ(Row(*vertical, 33), std::vector<int>{49});
    const auto straight = GetPatternRepeat(15, 4);
    ASSERT_EQ(straight->GetSize(), (QorSoftware::CommonTypes::SizeI{50, 1}));
    EXPECT_EQ(Row(*straight, 0), std::vector<int>{0});
    EXPECT_EQ(*GetPatternRepeat(491, 3), *GetPatternRepeat(3, 3));
    EXPECT_EQ(*GetPatternRepeat(3, 0), *GetPatternRepeat(3, 1));
    EXPECT_EQ(*GetPatternRepeat(22, 4), tile);
    EXPECT_FALSE(GetPatternRepeat(23, 4));
}

TEST_F(MockedSystemFills, UserPatternsAreTiledAndMissingOnesHandled)
{
    QorTest::ScratchFolder folder;
    const std::string path = folder.path("user.sqlite");
    BWMap user(4, 3);
    user.SetPixel(1, 2);
    FillDatabaseFixtures::WriteUserFills(path, {{12, user}});
    QorTest::InstallSettings({{"UserFillsDb", folder.wpath("user.sqlite")}});
    FillDatabaseFixtures::SetModificationTime(path, FillDatabaseFixtures::NextModificationTime());
    {
        // The braces release the lock before the patterns below ask for the user fill.
        IUserFills::Lock lock;
        lock.get()->BumpForPossibleFillDbChange();
    }
    // The set pixel (1, 2) of the 4 x 3 tile moves right by the origin's 1, so rows 2 and 5 have
    // columns 2 and 6; the next, 10, lies past the width.
    const BWMap map = Pattern(501, 4, 9, 7, {1, 0});
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(Row(map, y), y % 3 == 2 ? (std::vector<int>{2, 6}) : std::vector<int>{}) << y;
    ASSERT_TRUE(FillPatternImpl::GetUserFillPattern(1));
    EXPECT_EQ(*FillPatternImpl::GetUserFillPattern(1), user);
    EXPECT_EQ(*GetPatternRepeat(501, 4), user);
    // Pattern 502 does not exist: no penetrations in the area, pattern 3 as the repeat.
    EXPECT_TRUE(Row(Pattern(502, 4, 9, 7), 0).empty());
    EXPECT_EQ(*GetPatternRepeat(502, 4), *GetPatternRepeat(3, 4));
}

// Fills of a design are stitched on several threads at once; the databases are only
// reached under their locks.
TEST_F(MockedSystemFills, PatternsAreMadeOnManyThreadsAtOnce)
{
    const BWMap expected = Pattern(22, 4, 40, 30);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                if (!(Pattern(22, 4, 40, 30) == expected))
                    ++mismatches;
                (void)GetPatternRepeat(501 + (i + t) % 3, 4);
                // Taken after the pattern calls and released at the end of each pass, so a thread
                // does not hold this lock while it makes a pattern.
                IUserFills::Lock lock;
                (void)lock.get()->GetUserFillNumbers(true, 500);
            }
        });
    // The threads use locals of this test by reference, so they must end before those are
    // destroyed and before the count is read.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}
