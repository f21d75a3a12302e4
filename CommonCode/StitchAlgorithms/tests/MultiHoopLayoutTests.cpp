/*
 * Tests how several overlapping hoops are laid out around the origin and how many a design needs.
 * CMultiHoops and the wizard's layout record are checked against the same 3 x 2 grid and should
 * agree on bounds and overlap strips. The remaining tests cover the free functions that choose the
 * grid, the overlap and whether to turn the hoop, including sizes for which no grid exists.
 */
#include "StitchAlgorithms/Splitting/MultiHoops.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QorSoftware::StitchAlgorithms::Splitting;
namespace SplitWizard = QorSoftware::StitchAlgorithms::SplitWizard;

namespace {

CMultiHoops ThreeByTwo()
{
    CMultiHoops m;
    m.Setup({1000, 800}, 3, 2, 200);
    return m;
}

} // namespace

TEST(MultiHoopLayout, ThreeByTwoGridGeometryAndDefaultCuts)
{
    const CMultiHoops m = ThreeByTwo();
    // Each further hoop adds its size less the overlap: 1000 + 2 * 800 = 2600 across and 800 + 600
    // = 1400 down. Half of that, negated, is the offset.
    EXPECT_EQ(m.GetMultiHoopSize(), (SizeI{2600, 1400}));
    EXPECT_EQ(m.GetOffset(), (PointI{-1300, -700}));
    ASSERT_EQ(m.CutCount(), 3);
    PointI ends[6];
    RectI strips[3];
    bool vertical[3] = {};
    // Cuts between columns come before cuts between rows, with two end points each. The first lies
    // midway in its strip: -1300 + 1000 - 100 = -400.
    m.CalculateCutsAndOverlaps(ends, strips, vertical);
    EXPECT_EQ(ends[0], (PointI{-400, -700}));
    EXPECT_EQ(ends[1], (PointI{-400, 700}));
    EXPECT_EQ(ends[2], (PointI{400, -700}));
    EXPECT_EQ(ends[3], (PointI{400, 700}));
    EXPECT_EQ(ends[4], (PointI{-1300, 0}));
    EXPECT_EQ(ends[5], (PointI{1300, 0}));
    EXPECT_EQ(strips[0], (RectI{-500, -700, -300, 700}));
    EXPECT_EQ(strips[1], (RectI{300, -700, 500, 700}));
    EXPECT_EQ(strips[2], (RectI{-1300, -100, 1300, 100}));
    EXPECT_TRUE(vertical[0] && vertical[1] && !vertical[2]);
    m.CalculateCutsAndOverlaps(ends, strips, nullptr);

    EXPECT_EQ(m.GetHoopCentreForSection(2, 1), (PointI{800, 300}));
    EXPECT_EQ(m.GetHoopCentreForSection(0, 0), (PointI{-800, -300}));
    EXPECT_THROW(m.GetHoopCentreForSection(0, 2), std::out_of_range);
    CMultiHoops none;
    // With no columns the centre falls back to the origin instead of throwing.
    none.Setup({1000, 800}, 0, 2, 200);
    EXPECT_EQ(none.GetHoopCentreForSection(0, 0), (PointI{0, 0}));
}

TEST(MultiHoopLayout, OneRowOrColumnNumbersItsCutsFromZero)
{
    CMultiHoops column;
    column.Setup({1000, 800}, 1, 3, 200);
    PointI ends[4];
    RectI strips[2];
    column.CalculateCutsAndOverlaps(ends, strips, nullptr);
    EXPECT_EQ(ends[0], (PointI{-500, -300}));
    EXPECT_EQ(strips[1], (RectI{-500, 200, 500, 400}));
    // An odd overlap makes the strip one unit narrower on the left of the cut's hoop edge.
    CMultiHoops odd;
    odd.Setup({1000, 1000}, 2, 1, 201);
    odd.CalculateCutsAndOverlaps(ends, strips, nullptr);
    // The halves are cut to whole units: the width 1799 starts at -899, so the first hoop ends at
    // 101. Half of 201 is 100, which puts the cut at 1 and the strip from -99 to 101.
    EXPECT_EQ(strips[0], (RectI{-99, -500, 101, 500}));
    EXPECT_EQ(ends[0].x, 1);
}

TEST(MultiHoopLayout, CheckInHoopIncludesTheEdges)
{
    const CMultiHoops m = ThreeByTwo();
    EXPECT_TRUE(m.CheckInHoop({-1300, -700, 1300, 700}));
    EXPECT_FALSE(m.CheckInHoop({-1301, -700, 1300, 700}));
    EXPECT_FALSE(m.CheckInHoop({-1300, -700, 1300, 701}));
}

TEST(MultiHoopLayout, WizardLayoutRecord)
{
    const auto l = SplitWizard::MultiHoopLayout(1000, 800, 3, 2, 200);
    ASSERT_EQ(l.hoopRects.size(), 6u);
    EXPECT_EQ(l.hoopRects[0], (RectI{-1300, -700, -300, 100}));
    EXPECT_EQ(l.hoopRects[5], (RectI{300, -100, 1300, 700}));
    ASSERT_EQ(l.columnOverlaps.size(), 2u);
    EXPECT_EQ(l.columnOverlaps[0], (RectI{-500, -700, -300, 700}));
    EXPECT_EQ(l.columnOverlaps[1], (RectI{300, -700, 500, 700}));
    ASSERT_EQ(l.rowOverlaps.size(), 1u);
    EXPECT_EQ(l.rowOverlaps[0], (RectI{-1300, -100, 1300, 100}));
    EXPECT_EQ(l.bounds, (RectI{-1300, -700, 1300, 700}));

    // Without columns the two rows produce no overlap strip either.
    const auto empty = SplitWizard::MultiHoopLayout(1000, 800, 0, 2, 200);
    EXPECT_TRUE(empty.hoopRects.empty() && empty.columnOverlaps.empty() && empty.rowOverlaps.empty());
    EXPECT_EQ(empty.bounds, (RectI{}));
}

TEST(MultiHoopLayout, HoopsAcrossAndDownWithTheLargestOverlap)
{
    struct Case {
        RectI design;
        SizeI hoop;
        int minOverlap;
        SizeI grid;
        int overlap;
    } cases[] = {
        {{0, 0, 3000, 1500}, {2000, 2000}, 200, {2, 1}, 1000},
        {{0, 0, 3800, 1000}, {2000, 2000}, 200, {2, 1}, 200},
        {{0, 0, 3801, 1000}, {2000, 2000}, 200, {3, 1}, 1000},
        {{0, 0, 1500, 1500}, {2000, 2000}, 200, {1, 1}, 200},
        {{0, 0, 2000, 2000}, {2000, 2000}, 300, {1, 1}, 300},
        {{-1000, -1500, 1000, 1500}, {1500, 2000}, 200, {2, 2}, 750},
    };
    // Two hoops of 2000 over 3000 units leave 4000 - 3000 = 1000 to share. At 3801 a third is
    // needed, and the overlap stops at 1000, half the hoop. In the last case the shorter side sets
    // that limit, 750. A single hoop reports the minimum overlap.
    for (const Case& c : cases) {
        int overlap = -1;
        EXPECT_EQ(CalcAcrossAndDown(c.design, c.hoop, overlap, c.minOverlap), c.grid) << c.design.right;
        EXPECT_EQ(overlap, c.overlap) << c.design.right;
    }
}

TEST(MultiHoopLayout, TurningTheHoop)
{
    int overlap = 0;
    bool turned = false;
    // 3000 x 1500 in a 1600 x 3200 hoop: two hoopings, but turned one is enough.
    EXPECT_EQ(CalcOptimalAcrossAndDown({0, 0, 3000, 1500}, {1600, 3200}, overlap, turned, 200), (SizeI{1, 1}));
    EXPECT_TRUE(turned);
    EXPECT_EQ(overlap, 200);
    // Equal counts: the turned hoop wins only with the larger overlap.
    overlap = 0;
    turned = false;
    EXPECT_EQ(CalcOptimalAcrossAndDown({0, 0, 2500, 2500}, {2000, 1500}, overlap, turned, 200), (SizeI{2, 2}));
    EXPECT_FALSE(turned); // 500 either way
    EXPECT_EQ(overlap, 500);
    overlap = 0;
    // Unturned, two hoops of 1500 overlap by 500; turned, two of 2000 could share 1500, limited to
    // 1000, so turning wins.
    EXPECT_EQ(CalcOptimalAcrossAndDown({0, 0, 2500, 1000}, {1500, 2000}, overlap, turned, 200), (SizeI{2, 1}));
    EXPECT_TRUE(turned);
    EXPECT_EQ(overlap, 1000);
    // A square hoop is never turned.
    turned = false;
    CalcOptimalAcrossAndDown({0, 0, 5000, 1000}, {2000, 2000}, overlap, turned, 200);
    EXPECT_FALSE(turned);
}

TEST(MultiHoopLayout, HoopsRequiredHasNoExactFitCorrection)
{
    int a = 0, d = 0, at = 0, dt = 0;
    // The counts match (size - overlap) / (hoop - overlap) + 1 in whole numbers. For a width of
    // 1000 that is 800 / 800 + 1 = 2, although one hoop would just hold it.
    GetHoopsRequired({1000, 800}, {0, 0, 1000, 500}, 200, a, d, at, dt);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(dt, 1);
    GetHoopsRequired({1000, 800}, {0, 0, 1800, 2000}, 200, a, d, at, dt);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(dt, 3);
}

TEST(MultiHoopLayout, HoopsNoLargerThanTheOverlapGiveNoGrid)
{
    // A 120 mm hoop with the 120 mm minimum overlap of turnable hoops.
    int overlap = 77;
    // A hoop of 1200 with an overlap of 1200 gains no ground, so no number of hoops is enough. The
    // overlap argument keeps its old value, whereas GetHoopsRequired below sets its counts to 0.
    EXPECT_EQ(CalcAcrossAndDown({0, 0, 3000, 3000}, {1200, 1300}, overlap, 1200), (SizeI{0, 0}));
    EXPECT_EQ(overlap, 77);
    bool turned = false;
    EXPECT_EQ(CalcOptimalAcrossAndDown({0, 0, 3000, 3000}, {1300, 1000}, overlap, turned, 1200), (SizeI{0, 0}));
    EXPECT_FALSE(turned);
    int a = 9, d = 9, at = 9, dt = 9;
    GetHoopsRequired({1000, 1000}, {0, 0, 3000, 3000}, 1200, a, d, at, dt);
    EXPECT_EQ(a + d + at + dt, 0);
}
