#include "QuickDesign/ImageToStitches/ICRArea.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace QorSoftware;
using Graphics::CICRArea;
using Line = CICRArea::CICRHorizontalLine;
using CommonTypes::SizeI;

namespace {

CICRArea Area(std::initializer_list<Line> runs)
{
    CICRArea a(1);
    for (const Line& r : runs)
        a.InsertLine(r);
    return a;
}

} // namespace

TEST(ICRArea, ClosenessNeedsASharedColumnInAdjacentRows)
{
    struct Case {
        const char* what;
        Line a, b;
        bool close;
    };
    const Case cases[] = {
        {"rows 5 and 6 sharing column 4", {0, 5, 5}, {4, 6, 6}, true},
        {"rows 5 and 6 side by side", {0, 5, 5}, {5, 6, 5}, false},
        {"same row, abutting", {0, 5, 5}, {5, 5, 5}, false},
        {"two rows apart", {0, 5, 5}, {0, 7, 5}, false},
        {"diagonal only", {0, 5, 2}, {2, 6, 2}, false},
    };
    for (const Case& c : cases) {
        for (bool sorted : {false, true}) {
            CICRArea a = Area({c.a}), b = Area({c.b});
            if (sorted) {
                a.SortRuns();
                b.SortRuns();
            }
            EXPECT_EQ(a.IsCloseArea(b), c.close) << c.what;
            EXPECT_EQ(b.IsCloseArea(a), c.close) << c.what;
        }
    }
    EXPECT_FALSE(CICRArea().IsCloseArea(Area({{0, 0, 5}})));
    EXPECT_FALSE(Area({{0, 0, 5}}).IsCloseArea(CICRArea()));
}

TEST(ICRArea, RunsInDiscoveryOrderStillMeetTheirNeighbours)
{
    // A U whose runs were found down one arm and up the other: the last stored run
    // lies on the top row, so narrowing by the first and last runs misses the foot.
    CICRArea u = Area({{0, 0, 1}, {0, 1, 1}, {0, 2, 3}, {2, 1, 1}, {2, 0, 1}});
    // Below the foot; the first stored run of the other area does not touch.
    CICRArea below = Area({{10, 3, 1}, {0, 3, 3}});
    EXPECT_TRUE(u.IsCloseArea(below));
    EXPECT_TRUE(below.IsCloseArea(u));
    u.SortRuns();
    below.SortRuns();
    EXPECT_TRUE(u.IsCloseArea(below));
    CICRArea far = Area({{10, 3, 1}, {6, 3, 2}});
    EXPECT_FALSE(u.IsCloseArea(far));
}

TEST(ICRArea, BoxCountsAndMerging)
{
    CICRArea a = Area({{5, 3, 0}});
    EXPECT_EQ(std::make_tuple(a.left, a.top, a.right, a.bottom), std::make_tuple(5, 3, 5, 4));
    a.InsertLine({2, 7, 4});
    EXPECT_EQ(std::make_tuple(a.left, a.top, a.right, a.bottom, a.pixelCount), std::make_tuple(2, 3, 6, 8, uint64_t(4)));

    CICRArea mixed = Area({{0, 9, 1}, {0, 2, 1}, {3, 5, 1}, {1, 2, 1}});
    CICRArea target = Area({{0, 4, 2}, {0, 1, 2}});
    target.AddArea(mixed);
    ASSERT_TRUE(target.inRowOrder);
    for (size_t i = 1; i < target.GetRuns().size(); ++i)
        EXPECT_LE(target.GetRuns()[i - 1].row, target.GetRuns()[i].row);
    EXPECT_EQ(target.GetRuns().size(), 6u);
    EXPECT_EQ(target.pixelCount, 8u);
    EXPECT_EQ(std::make_tuple(target.left, target.top, target.right, target.bottom), std::make_tuple(0, 1, 4, 10));
    // Runs of one row keep their arrival order, earlier ones first.
    EXPECT_EQ(target.GetRuns()[1].column, 0u);
    EXPECT_EQ(target.GetRuns()[2].column, 1u);
    EXPECT_EQ(mixed.GetRuns().size(), 4u);

    target.layer = true;
    target.background = true;
    auto clone = target.Clone();
    EXPECT_FALSE(clone->layer);
    EXPECT_TRUE(clone->background);
    EXPECT_EQ(clone->GetRuns().size(), 6u);
    EXPECT_EQ(clone->colourLabel, 1u);
}

TEST(ICRArea, RecordTakesTheFirstInteriorPixel)
{
    // 4 x 3 block offset to (10, 20): the interior pixel is (1, 1).
    CICRArea block = Area({{10, 20, 4}, {10, 21, 4}, {10, 22, 4}});
    block.background = true;
    std::unique_ptr<CImageArea> record;
    ASSERT_TRUE(block.ConvertTo(record));
    EXPECT_EQ(record->offset, (PointI{10, 20}));
    EXPECT_EQ(record->startPixel, (PointI{1, 1}));
    EXPECT_FALSE(record->noInteriorPixel);
    EXPECT_EQ(record->pixelCount, 12u);
    EXPECT_EQ(record->flags, uint64_t(CImageArea::kBackground));
    EXPECT_EQ(record->bitmap->GetSize(), (SizeI{4, 3}));

    // Two rows have no interior: the first drawn pixel stays, past a 0-length run.
    CICRArea strip = Area({{3, 0, 0}, {4, 0, 5}, {2, 1, 9}});
    ASSERT_TRUE(strip.ConvertTo(record));
    EXPECT_TRUE(record->noInteriorPixel);
    EXPECT_EQ(record->startPixel, (PointI{2, 0}));
    EXPECT_TRUE(record->bitmap->GetPixel(2, 0));
    EXPECT_FALSE(record->bitmap->GetPixel(1, 0));
    EXPECT_EQ(record->flags, 0u);
}

TEST(FindInBitmap, SearchesRowByRowForAFullWindow)
{
    Graphics::BWMap map(6, 5);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 5; ++x)
            map.SetPixel(x, y);
    map.SetPixel(0, 0);
    PointI found;
    EXPECT_TRUE(Graphics::CFindInBitmap(&map).Run(found));
    EXPECT_EQ(found, (PointI{3, 2}));
    map.ResetPixel(3, 3);
    EXPECT_FALSE(Graphics::CFindInBitmap(&map).Run(found));
    EXPECT_FALSE(Graphics::CFindInBitmap(nullptr).Run(found));
    Graphics::BWMap thin(2, 9);
    EXPECT_FALSE(Graphics::CFindInBitmap(&thin).Run(found));
}

TEST(ICRArea, TakingOverAlongAChainGivesTheRunsCopyingWould)
{
    // Random areas merged along random chains, once by copies and once by take-overs
    // read only at the end: same runs in the same order, same box and count.
    std::mt19937 random(29);
    for (int round = 0; round < 20; ++round) {
        constexpr size_t kAreas = 12;
        std::vector<CICRArea> copied(kAreas), taken(kAreas);
        for (size_t a = 0; a < kAreas; ++a) {
            const uint32_t runs = 1 + random() % 5;
            for (uint32_t k = 0; k < runs; ++k) {
                const Line l{uint32_t(random() % 40), uint32_t(random() % 30), uint32_t(1 + random() % 6)};
                copied[a].InsertLine(l);
                taken[a].InsertLine(l);
            }
            if (random() % 2) {
                copied[a].SortRuns();
                taken[a].SortRuns();
            }
        }
        // Area a goes into a later area, so chains form; the last one takes the rest.
        for (size_t a = 0; a + 1 < kAreas; ++a) {
            const size_t into = a + 1 + random() % (kAreas - a - 1);
            copied[into].AddArea(copied[a]);
            taken[into].TakeOver(taken[a]);
            if (random() % 4 == 0) // a read in between settles what was taken so far
                (void)taken[into].GetRuns();
        }
        const CICRArea& c = copied.back();
        const CICRArea& t = taken.back();
        ASSERT_EQ(t.GetRuns().size(), c.GetRuns().size());
        for (size_t k = 0; k < c.GetRuns().size(); ++k) {
            EXPECT_EQ(t.GetRuns()[k].row, c.GetRuns()[k].row);
            EXPECT_EQ(t.GetRuns()[k].column, c.GetRuns()[k].column);
            EXPECT_EQ(t.GetRuns()[k].length, c.GetRuns()[k].length);
        }
        EXPECT_EQ(t.pixelCount, c.pixelCount);
        EXPECT_EQ(std::tie(t.left, t.top, t.right, t.bottom), std::tie(c.left, c.top, c.right, c.bottom));
    }
}
