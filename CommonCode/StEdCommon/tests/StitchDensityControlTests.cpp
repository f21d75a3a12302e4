/*
 * Tests for the density control, which counts plain stitches per 10 by 10 unit cell and thins
 * crowded cells, and for the iterator adapter it reads and edits a design through. A test builds a
 * small design, wraps it in the adapter, calls CalculateDensity and then SetupDensityStats or
 * SlimDownDensity, and compares the counts or the remaining stitches with worked-out values.
 * ReduceDensity does the slimming in one call. The points to remove come from a fixed-seed
 * shuffle, so exact stitch indices can be expected. The last tests drive the adapter alone: its
 * walk, its writes and its removals.
 */
#include "StEdCommon/Algorithms/StitchDensityControl.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Twelve plain points inside cell (0, 0) after a colour change at (0, 0): stitches 1 ... 12.
DesignBuilder& TwelveInCell(DesignBuilder& b, int x0 = 0, int y0 = 0)
{
    // Two rows of six: x runs over 1 ... 6, y is 2 for the first six and 7 for the rest. No two
    // points coincide, so each one can be told apart when some are removed.
    for (int i = 0; i < 12; ++i)
        b.Stitch(x0 + 1 + i % 6, y0 + 2 + (i / 6) * 5);
    return b;
}

// Compares position and type only, not flags. In a run of equal neighbours it reports the last
// ones as gone, whichever were removed, so exact expectations need distinct points.
std::vector<int32_t> GoneIndices(const CZudizoRuzodeDesign& before, const CZudizoRuzodeDesign& after)
{
    // Stitches are only removed, so a walk of both finds what is missing.
    std::vector<int32_t> gone;
    const auto& a = Sub(before).stitches;
    const auto& b = Sub(after).stitches;
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // On a match both sides advance; otherwise only the longer list does, and its index is
        // recorded.
        if (j < b.size() && a[i].pt == b[j].pt && a[i].stitchType == b[j].stitchType)
            ++j;
        else
            gone.push_back(int32_t(i));
    }
    return gone;
}

TEST(StitchDensityControl, ShuffleFollowsTheFixedSeedGeneratorAcrossCalls)
{
    // One object serves all the calls because the generator state carries over: the order of 5
    // depends on the order of 12 having been drawn first. Adding or reordering calls changes the
    // expected lists.
    CStitchDensityControl density;
    EXPECT_EQ(density.GetRandomizedIndexes(12), (std::vector<int32_t>{10, 11, 0, 7, 2, 9, 8, 5, 4, 1, 6, 3}));
    EXPECT_EQ(density.GetRandomizedIndexes(5), (std::vector<int32_t>{4, 1, 3, 0, 2}));
    EXPECT_EQ(density.GetRandomizedIndexes(2), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(density.GetRandomizedIndexes(0).empty());
    EXPECT_TRUE(density.GetRandomizedIndexes(-1).empty());
    // Setting a design, even a null one, starts the generator again, so the next order of 12
    // begins with 10 as the very first one did.
    density.SetNewDesign(nullptr);
    EXPECT_EQ(density.GetRandomizedIndexes(12).front(), 10);
}

TEST(StitchDensityControl, MarkersBoundShownRangesInPairs)
{
    // A count is shown when it lies above the first marker of a pair and not above the second:
    // with {8, 15}, 9 and 15 are shown, 8 and 16 are not. A last marker without a partner has no
    // upper end, so {0} shows any count from 1 up. No markers, a negative number of them or a null
    // list shows nothing.
    const int32_t pair[] = {8, 15};
    const int32_t zero[] = {0};
    const int32_t unsorted[] = {15, 8};
    struct Case {
        int32_t count, n;
        const int32_t* markers;
        bool shown;
    } cases[] = {{8, 2, pair, false},  {9, 2, pair, true},      {15, 2, pair, true},  {16, 2, pair, false},
                 {1, 1, zero, true},   {0, 1, zero, false},     {9, 0, pair, false},  {9, -1, pair, false},
                 {9, 2, nullptr, false}, {9, 2, unsorted, false}, {16, 2, unsorted, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CStitchDensityControl::AreaShown(c.count, c.n, c.markers), c.shown) << c.count << " " << c.n;
}

TEST(StitchDensityControl, GridCountsPlainPointsPerMillimetreWithStatistics)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    TwelveInCell(b);
    // The stitch at (15, 3) falls in cell (1, 0). The one at (-1, -1) must fall in cell (-1, -1),
    // so division has to round down, not towards zero. The stop and the trim lie in cell (0, 0)
    // but are not counted, nor is the colour change, so that cell stays at 12.
    b.Stitch(15, 3).Stitch(-1, -1).Command(EmbStitchType::Stop, 2, 2).Command(EmbStitchType::Trim, 3, 3);
    auto d = b.Design();
    GlobalMorphingIterator adapter(d);
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    density.SetupDensityStats();
    const auto grid = density.GetDensityLookup();
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid.at({0, 0}), 12);
    EXPECT_EQ(grid.at({1, 0}), 1);
    EXPECT_EQ(grid.at({-1, -1}), 1);
    EXPECT_EQ(density.GetMinDensity(), 1u);
    EXPECT_EQ(density.GetMaxDensity(), 12u);
    // 12 + 1 + 1 points over the three occupied cells; empty cells do not pull the average down.
    EXPECT_DOUBLE_EQ(density.GetAverageDensity(), 14.0 / 3.0);
    EXPECT_EQ(density.CellTotal(), 3);
    // Whole cells are covered, not just the points: columns -1 ... 1 give x from -10 to 20, rows
    // -1 ... 0 give y from -10 to 10.
    EXPECT_EQ(density.CoveredRectangle(), (CommonTypes::RectI{-10, -10, 20, 10}));
    EXPECT_TRUE(density.StatisticsReady());
    // The last entry of the statistics is the densest cell.
    EXPECT_EQ(density.Statistics().back().cell, (CommonTypes::PointI{0, 0}));
}

TEST(StitchDensityControl, HiddenDesignHasAnEmptyGridAndLosesNothing)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    TwelveInCell(b);
    auto d = b.Design();
    // The only colour block is hidden, so the walk yields no stitches and all the figures fall
    // back to zero.
    d.colourVisibility.assign(1, false);
    GlobalMorphingIterator adapter(d);
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    density.SetupDensityStats();
    EXPECT_TRUE(density.GetDensityLookup().empty());
    EXPECT_FALSE(density.StatisticsReady());
    EXPECT_EQ(density.GetMinDensity(), 0u);
    EXPECT_EQ(density.GetMaxDensity(), 0u);
    EXPECT_EQ(density.GetAverageDensity(), 0.0);
    bool called = false;
    // A target of 0 would empty every counted cell, but with no cells nothing is removed and the
    // callback is not run. The 13 stitches are the colour change and the twelve points.
    density.SlimDownDensity(0, [&] { called = true; }, 0, nullptr);
    EXPECT_FALSE(called);
    EXPECT_EQ(Sub(d).stitches.size(), 13u);
}

TEST(StitchDensityControl, SlimmingATwelvePointCellKeepsTheTargetAndNeverACommand)
{
    // A target of 10 removes 12 - 10 = 2 points. Zero and negative targets both empty the cell,
    // while a target equal to the count or above it removes nothing.
    struct Case {
        int32_t target;
        std::vector<int32_t> gone; // stitch indices: candidate j is stitch j + 1
    } cases[] = {{10, {4, 7}}, {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                 {12, {}}, {1000000, {}}};
    for (const auto& c : cases) {
        DesignBuilder b;
        b.Colour(1, {0, 0});
        TwelveInCell(b);
        // The commands sit in the same crowded cell as the points, so they would be at risk if
        // slimming took more than plain stitches.
        b.Command(EmbStitchType::Stop, 5, 5).Command(EmbStitchType::Trim, 5, 5);
        b.Command(EmbStitchType::Applique, 5, 5);
        auto d = b.Design();
        auto before = d.Clone();
        // An empty marker list means no filter: every cell over the target is slimmed. This
        // differs from AreaShown, which shows nothing without markers.
        ReduceDensity(d, c.target, {});
        EXPECT_EQ(GoneIndices(*before, d), c.gone) << c.target;
        EXPECT_EQ(CountOfType(d, EmbStitchType::Stop) + CountOfType(d, EmbStitchType::Trim) +
                      CountOfType(d, EmbStitchType::Applique) + CountOfType(d, EmbStitchType::ColourChange),
                  4u);
        // The draw range has to shrink with the stitches, or its end would point past the last
        // one.
        EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, uint32_t(Sub(d).stitches.size() - 1)}));
    }
}

TEST(StitchDensityControl, MarkersChooseWhichDenseCellsAreSlimmed)
{
    // Cell (0, 0) holds 12 points, cell (5, 0) 20.
    auto make = [] {
        // Built afresh for each half of the test, as slimming changes the design. The second group
        // has x from 51 to 58 and y of 1, 4 or 7, which keeps all 20 points in cell (5, 0).
        DesignBuilder b;
        b.Colour(1, {0, 0});
        TwelveInCell(b);
        for (int i = 0; i < 20; ++i)
            b.Stitch(51 + i % 8, 1 + i / 8 * 3);
        return b.Design();
    };
    auto d = make();
    auto before = d.Clone();
    ReduceDensity(d, 8, {8, 15});
    // The 12-point cell goes down to 8 (candidates 3, 5, 6, 7 leave); the 20-point cell stays.
    EXPECT_EQ(GoneIndices(*before, d), (std::vector<int32_t>{4, 6, 7, 8}));

    auto all = make();
    // Without markers both cells are over the target and both end at exactly 8.
    ReduceDensity(all, 8, {});
    GlobalMorphingIterator adapter(all);
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    EXPECT_EQ(density.GetDensityLookup().at({0, 0}), 8);
    EXPECT_EQ(density.GetDensityLookup().at({5, 0}), 8);
}

TEST(StitchDensityControl, SameDesignAlwaysLosesTheSamePoints)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    // 600 distinct points over about 5 by 5 cells, some 24 in each full cell, so a target of 8 has
    // plenty to remove. The single marker 0 lets every occupied cell be slimmed.
    for (int i = 0; i < 600; ++i)
        b.Stitch((i * 37) % 41, (i * 53) % 43);
    auto original = b.Design();
    auto first = original.Clone();
    auto second = original.Clone();
    ReduceDensity(*first, 8, {0});
    ReduceDensity(*second, 8, {0});
    EXPECT_LT(Sub(*first).stitches.size(), 601u);
    EXPECT_EQ(Positions(*first), Positions(*second));
}

TEST(StitchDensityControl, AMillionPointsOnOnePointAndLongMarkerListsStayBounded)
{
    auto d = DesignBuilder().Colour(1, {0, 0}).Design();
    // Stitch 0 remains the colour change; the million added stitches share one point and so one
    // cell. The stitches are written directly, so the draw range has to be set by hand on the next
    // line.
    Sub(d).stitches.resize(1000001, CEmbStitch({4, 4}, EmbStitchType::Stitch, false, true));
    d.drawRange = {0, 1000000};
    std::vector<int32_t> markers(10000);
    for (size_t i = 0; i < markers.size(); ++i)
        markers[i] = int32_t(markers.size() - i); // unsorted, all below the count: an even number
    auto copy = d.Clone();
    ReduceDensity(*copy, 8, markers);
    // All 10000 markers lie below the count, an even number, so the cell is not shown and stays
    // whole.
    EXPECT_EQ(Sub(*copy).stitches.size(), 1000001u);
    ReduceDensity(d, 8, {0});
    // Eight points and the colour change are left.
    EXPECT_EQ(Sub(d).stitches.size(), 9u);
}

// The grid must count and slim exactly as the maps do: dense designs (the grid), sparse
// ones (past the grid's limit), negative and far cells, trims, hidden blocks
// and a count kept from an earlier call.
TEST(StitchDensityControl, TheGridCountsAndSlimsAsTheMapsDo)
{
    // The multipliers scatter the points over a block spread wide and spread + 7 high, and
    // subtracting spread / 3 puts some to the left of x0. Trims are mixed in, and a second colour
    // starts halfway.
    const auto dense = [](int n, int spread, int x0, int y0) {
        DesignBuilder b;
        b.Colour(1, {x0, y0});
        for (int i = 0; i < n; ++i) {
            b.Stitch(x0 + (i * 37) % spread - spread / 3, y0 + (i * 53) % (spread + 7));
            if (i % 97 == 0)
                b.Command(EmbStitchType::Trim, x0 + i % 13, y0 - i % 11);
            if (i == n / 2)
                b.Colour(2, {x0, y0});
        }
        return b.Design();
    };
    struct Case {
        const char* name;
        CZudizoRuzodeDesign design;
        bool secondCount;
    };
    std::vector<Case> cases;
    cases.push_back({"dense", dense(3000, 61, 0, 0), false});
    cases.push_back({"dense far off", dense(2000, 150, -400000, 900000), false});
    cases.push_back({"counted twice", dense(500, 40, 5, -5), true});
    {
        // Each point is 3000000 units above the one before and x swings between about -200000000
        // and 200000000, so every cell holds one point across a huge, nearly empty area.
        DesignBuilder b;
        b.Colour(1, {0, 0});
        for (int i = 0; i < 50; ++i)
            b.Stitch(i % 2 ? -200000000 + i : 200000000 - i, i * 3000000 - 70000000);
        cases.push_back({"sparse", b.Design(), false});
    }
    {
        auto d = dense(1500, 45, 20, 20);
        d.colourVisibility.assign(2, true);
        d.colourVisibility[0] = false;
        cases.push_back({"first block hidden", std::move(d), false});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Slimming edits the design, so each way of counting works on its own clone.
        auto grid = c.design.Clone(), plain = c.design.Clone();
        GlobalMorphingIterator gridWalk(*grid), plainWalk(*plain);
        CStitchDensityControl byGrid(&gridWalk), byMaps(&plainWalk);
        byGrid.CalculateDensity();
        byMaps.CalculateDensityPlain();
        if (c.secondCount) {
            byGrid.CalculateDensity();
            byMaps.CalculateDensityPlain();
        }
        EXPECT_TRUE(byGrid.DensityCalculated());
        // Without this, two empty results would compare as equal and prove nothing.
        ASSERT_FALSE(byMaps.GetDensityLookup().empty());
        EXPECT_EQ(byGrid.GetDensityLookup(), byMaps.GetDensityLookup());
        byGrid.SlimDownDensity(3, {}, 0, nullptr);
        byMaps.SlimDownDensity(3, {}, 0, nullptr);
        // Equal positions show that both ways picked the same points, not only the same number of
        // them.
        EXPECT_EQ(Positions(*grid), Positions(*plain));
    }
}

TEST(GlobalMorphingIterator, WalksVisibleStitchesFromTheFirstColourChange)
{
    auto d = DesignBuilder()
                 .Stitch(1, 1) // before any colour change: never visible here
                 .Colour(1, {2, 2})
                 .Stitch(3, 3)
                 .Colour(2, {4, 4})
                 .Stitch(5, 5)
                 .Colour(3, {6, 6})
                 .Stitch(7, 7)
                 .Design();
    // There are three colour changes, so the fourth flag has no block to act on.
    d.colourVisibility = {true, false, true, true};
    d.drawRange = {0, 5};
    GlobalMorphingIterator adapter(d);
    std::vector<int32_t> seen;
    auto it = MakeSharedIterator(adapter);
    for (it->First(); !it->IsDone(); it->Next())
        seen.push_back(it->GetCurrentItem().index);
    // Block 0 is stitches 1-2, block 1 (hidden) 3-4, block 2 from 5; 6 is past the range.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 5}));
    // The bounds come from the walked stitches alone: (2, 2), (3, 3) and (6, 6).
    EXPECT_EQ(adapter.GetDesignRectangle(), (CommonTypes::RectI{2, 2, 6, 6}));
}

TEST(GlobalMorphingIterator, WritesRoundedPositionsAndKeepsFlags)
{
    auto d = DesignBuilder().Colour(1, {0, 0}).Stitch(3, -2).Design();
    Sub(d).stitches[1].selected = true;
    // The stitch's own flag does not hide it from the walk; only its colour block and the draw
    // range do.
    Sub(d).stitches[1].visible = false;
    d.drawRange = {1, 1};
    GlobalMorphingIterator adapter(d);
    EXPECT_EQ(adapter.GetDesignRectangle(), (CommonTypes::RectI{3, -2, 3, -2}));
    auto it = MakeSharedIterator(adapter);
    it->First();
    ASSERT_FALSE(it->IsDone());
    // The last field is the stitch index. Halves round away from zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    it->SetCurrentItem({2.5f, -2.5f, 0, 1});
    EXPECT_EQ(Sub(d).stitches[1].pt, (PointI{3, -3}));
    EXPECT_TRUE(Sub(d).stitches[1].selected);
    EXPECT_FALSE(Sub(d).stitches[1].visible);

    d.colourVisibility.assign(1, false);
    // With nothing to walk, the rectangle is a fixed unit square rather than an empty or inverted
    // one.
    EXPECT_EQ(adapter.GetDesignRectangle(), (CommonTypes::RectI{0, 0, 1, 1}));
}

TEST(GlobalMorphingIterator, RemovingPointsKeepsThreadsAndTheRangeOnItsStitches)
{
    auto d = DesignBuilder().Colour(1, {0, 0}).Run(4, 0, 0).Colour(2, {50, 0}).Run(3, 50, 0).Design();
    d.drawRange = {2, 7};
    GlobalMorphingIterator adapter(d);
    // Index 3 is listed twice but must be removed once: of the 9 stitches, 1, 3 and 6 go and 6
    // remain. The colour change moves from index 5 to 3.
    const GlobalMorphingCoordinate gone[] = {{0, 0, 0, 1}, {0, 0, 0, 3}, {0, 0, 0, 3}, {0, 0, 0, 6}};
    adapter.RemoveNeedlePoints(gone, 4);
    EXPECT_EQ(Sub(d).stitches.size(), 6u);
    EXPECT_EQ(Sub(d).threads.size(), 2u);
    EXPECT_EQ(Types(d)[3], EmbStitchType::ColourChange);
    // Stitch 2 (now 1) opened the range, stitch 7 (now 4) closed it.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{1, 4}));
}

} // namespace
} // namespace QorSoftware::StEdTests
