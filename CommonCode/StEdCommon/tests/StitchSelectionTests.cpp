/*
 * Exercises the functions that select stitches by index, range, rectangle, lasso and colour block,
 * and those that delete or copy what is selected. The selection lives in a flag on each stitch, so
 * a test changes it with one call, reads it back through SelectedIndices and may feed it to the
 * next call. Colour changes can be selected like stitches and take an index, which is why several
 * expected counts are one higher than the number of stitches. Deletion must also keep the draw
 * range, threads and colour visibility in step with the stitches.
 */
#include "StEdCommon/Selection/StitchSelection.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using CommonTypes::RectI;
using Indices = std::vector<uint32_t>;

// A 10 x 10 grid of stitches at (10 i, 10 j) after one colour change at (0, 0).
CZudizoRuzodeDesign Grid()
{
    // Stitch (10 i, 10 j) has index 1 + 10 j + i, so (30, 20) is stitch 24, and the design holds
    // 101 entries.
    DesignBuilder b;
    b.Colour(1);
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            b.Stitch(10 * i, 10 * j);
    return b.Design();
}

TEST(StitchSelection, NothingSelected)
{
    auto d = DesignBuilder().Colour(1).Run(5, 0, 0).Design();
    EXPECT_FALSE(HasSelection(d));
    EXPECT_EQ(GetSelectionRectangle(d), (RectI{536870911, 536870911, -536870912, -536870912}));
    std::pair<uint32_t, uint32_t> out{77, 77};
    EXPECT_FALSE(GetSelectedStitch(d, out));
    // The pair is left untouched when nothing is selected, so a caller must look at the result
    // before using it.
    EXPECT_EQ(out, (std::pair<uint32_t, uint32_t>{77, 77}));
    // A range needs a selected stitch to start from; without one it selects nothing.
    RangeSelectVisibleStitches(d, 3);
    EXPECT_TRUE(SelectedIndices(d).empty());
    d.canObjectsOutOfDate = false;
    DeleteSelectedStitches(d);
    EXPECT_EQ(Sub(d).stitches.size(), 6u);
    EXPECT_FALSE(d.canObjectsOutOfDate);
    EXPECT_FALSE(MakeDesignFromSelection(d));
    CZudizoRuzodeDesign empty;
    EXPECT_FALSE(HasSelection(empty));
    RectSelectVisibleStitches(empty, {0, 0, 10, 10}, true);
}

TEST(StitchSelection, QueriesCountHiddenStitches)
{
    auto d = DesignBuilder().Colour(1).Run(5, 0, 0).Colour(2).Run(3, 0, 40).Design();
    d.drawRange = {0, 3};
    SelectVisibleStitch(d, 2, false);
    SelectVisibleStitch(d, 7, false); // hidden: outside the draw range
    std::pair<uint32_t, uint32_t> out;
    // False here means more than one is selected; the pair still receives the first selected
    // index, 2.
    EXPECT_FALSE(GetSelectedStitch(d, out));
    EXPECT_EQ(out, (std::pair<uint32_t, uint32_t>{2, 0}));
    // Spans stitch 2 at (10, 0) and stitch 7 at (0, 40), although the second is outside the draw
    // range.
    EXPECT_EQ(GetSelectionRectangle(d), (RectI{0, 0, 10, 40}));
    EXPECT_TRUE(ContainSelectedToVisibleStitches(d));
    EXPECT_EQ(SelectedIndices(d), Indices{2});
    // The result tells whether any stitch was deselected, so a second call in a row returns false.
    EXPECT_FALSE(ContainSelectedToVisibleStitches(d));
    EXPECT_TRUE(GetSelectedStitch(d, out));
    SelectVisibleStitch(d, 2, true); // toggles off
    EXPECT_FALSE(HasSelection(d));
    // Stitch 8 is outside the draw range. Selecting all visible stitches afterwards replaces the
    // selection, so 8 is gone from the result.
    SelectVisibleStitch(d, 8, true);
    SelectAllVisibleStitches(d);
    EXPECT_EQ(SelectedIndices(d), (Indices{0, 1, 2, 3}));
    ClearSelection(d);
    EXPECT_FALSE(HasSelection(d));
}

TEST(StitchSelection, OutOfRangeIndicesSelectNothing)
{
    auto d = DesignBuilder().Colour(1).Run(5, 0, 0).Design();
    // Six entries have indices 0 to 5, which makes 6 the first one out of range.
    for (uint32_t index : {6u, uint32_t(-1), 0xFFFFFFFFu}) {
        SelectVisibleStitch(d, index, false);
        ColourBlockSelectStitches(d, index, true);
    }
    EXPECT_FALSE(HasSelection(d));
    SelectVisibleStitch(d, 3, false);
    RangeSelectVisibleStitches(d, uint32_t(-1));
    EXPECT_EQ(SelectedIndices(d), Indices{3});
    RangeSelectVisibleStitches(d, 1);
    EXPECT_EQ(SelectedIndices(d), (Indices{1, 2, 3}));
    // The new range extends the selection 1 to 3 up to 5 and keeps what was already selected.
    RangeSelectVisibleStitches(d, 5);
    EXPECT_EQ(SelectedIndices(d), (Indices{1, 2, 3, 4, 5}));
}

TEST(StitchSelection, StepsOverJumps)
{
    auto d = DesignBuilder().Colour(1).Stitch(0, 0).Stitch(5, 0, false).Stitch(9, 0).Design();
    SelectNextVisibleStitch(d); // nothing selected: the first sewn stitch after stitch 0
    EXPECT_EQ(SelectedIndices(d), Indices{1});
    SelectNextVisibleStitch(d);
    EXPECT_EQ(SelectedIndices(d), Indices{3});
    SelectNextVisibleStitch(d); // the last one: nothing changes
    EXPECT_EQ(SelectedIndices(d), Indices{3});
    SelectPreviousVisibleStitch(d);
    EXPECT_EQ(SelectedIndices(d), Indices{1});
    // Stepping back stops on the colour change at index 0, although the first step forward from an
    // empty selection skipped it.
    SelectPreviousVisibleStitch(d);
    EXPECT_EQ(SelectedIndices(d), Indices{0});
    SelectPreviousVisibleStitch(d);
    EXPECT_EQ(SelectedIndices(d), Indices{0});
}

TEST(StitchSelection, Rectangles)
{
    struct Case {
        RectI rect;
        size_t count;
    };
    // Grid stitches 0..90 in x and y; right and bottom edges are not taken.
    for (const Case& c : {Case{{0, 0, 30, 20}, 6}, Case{{30, 20, 0, 0}, 6}, Case{{0, 0, 31, 21}, 12},
                          Case{{10, 0, 10, 50}, 0}, Case{{0, 0, 100, 100}, 100}, Case{{-5, -5, 0, 0}, 0}}) {
        auto d = Grid();
        RectSelectVisibleStitches(d, c.rect, true);
        // The colour change at (0, 0) counts like a stitch.
        const bool origin = c.rect.left != c.rect.right && std::min(c.rect.left, c.rect.right) <= 0 &&
                            std::max(c.rect.left, c.rect.right) > 0 && std::min(c.rect.top, c.rect.bottom) <= 0 &&
                            std::max(c.rect.top, c.rect.bottom) > 0;
        EXPECT_EQ(SelectedIndices(d).size(), c.count + (origin ? 1 : 0))
            << c.rect.left << " " << c.rect.top << " " << c.rect.right << " " << c.rect.bottom;
    }
    auto d = Grid();
    d.colourVisibility = {false};
    RectSelectVisibleStitches(d, {0, 0, 100, 100}, true);
    EXPECT_FALSE(HasSelection(d));
    d.colourVisibility = {true};
    RectSelectVisibleStitches(d, {0, 0, 100, 100}, true);
    RectSelectVisibleStitches(d, {0, 0, 100, 10}, false);
    // Selecting everything gives 101 with the colour change. The second rectangle deselects the
    // row y = 0, ten stitches and the change, which leaves 90.
    EXPECT_EQ(SelectedIndices(d).size(), 90u);
}

// The same square as a lasso of 9 points (point test) and of 10 (span region).
std::vector<PointI> Square(int points)
{
    std::vector<PointI> out{{5, 5}, {25, 5}, {45, 5}, {45, 25}, {45, 45}, {25, 45}, {5, 45}, {5, 25}, {5, 15}};
    // The extra point lies on the closing edge from (5, 15) to (5, 5), so the shape is unchanged
    // and both methods must pick the same stitches.
    if (points == 10)
        out.push_back({5, 10});
    return out;
}

TEST(StitchSelection, Lassos)
{
    for (int n : {9, 10}) {
        SCOPED_TRACE(n);
        auto d = Grid();
        const auto lasso = Square(n);
        PolygonSelectVisibleStitches(d, lasso.data(), int(lasso.size()), true);
        // Stitches at 10, 20, 30, 40 in both directions lie inside.
        EXPECT_EQ(SelectedIndices(d).size(), 16u);
    }
    // The region's right and bottom bounding edges are not taken.
    auto d = Grid();
    std::vector<PointI> edge{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}, {20, 30}, {10, 30}, {0, 30}};
    PolygonSelectVisibleStitches(d, edge.data(), int(edge.size()), true);
    for (uint32_t i : SelectedIndices(d)) {
        EXPECT_LT(Sub(d).stitches[i].pt.x, 30);
        EXPECT_LT(Sub(d).stitches[i].pt.y, 30);
    }
    EXPECT_EQ(SelectedIndices(d).size(), 9u + 1u); // the colour change at (0, 0) too
}

TEST(StitchSelection, DegenerateLassos)
{
    auto d = Grid();
    // A count of 0 must select nothing, with a null pointer or a valid one.
    PolygonSelectVisibleStitches(d, nullptr, 0, true);
    std::vector<PointI> three{{0, 0}, {50, 0}, {0, 50}};
    PolygonSelectVisibleStitches(d, three.data(), 0, true);
    EXPECT_FALSE(HasSelection(d));
    PolygonSelectVisibleStitches(d, three.data(), 3, true);
    EXPECT_TRUE(HasSelection(d));
    std::vector<PointI> many;
    for (int k = 0; k < 100000; ++k) {
        // The circle is only about 190 units round, so rounding to integers yields long series of
        // repeated points.
        const double a = k * 2 * 3.141592653589793 / 100000;
        many.push_back({int(std::lround(45 + 30 * std::cos(a))), int(std::lround(45 + 30 * std::sin(a)))});
    }
    ClearSelection(d);
    PolygonSelectVisibleStitches(d, many.data(), int(many.size()), true);
    const auto picked = SelectedIndices(d);
    EXPECT_FALSE(picked.empty());
    for (uint32_t i : picked) {
        const auto p = Sub(d).stitches[i].pt;
        // The radius is 30; the limit of 31 leaves room for the rounding of the outline.
        EXPECT_LE((p.x - 45) * (p.x - 45) + (p.y - 45) * (p.y - 45), 31 * 31);
    }
}

TEST(StitchSelection, ColourBlocks)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 0).Colour(3).Run(2, 0, 0).Design();
    ColourBlockSelectStitches(d, 1, true);
    // A block is selected together with its colour change, stitch 4.
    EXPECT_EQ(SelectedIndices(d), (Indices{4, 5, 6, 7}));
    d.colourVisibility[2] = false;
    // Neither a hidden block nor an index equal to the number of colours adds to the four already
    // selected.
    ColourBlockSelectStitches(d, 2, true);
    ColourBlockSelectStitches(d, 3, true); // the colour count
    EXPECT_EQ(SelectedIndices(d).size(), 4u);
    ColourBlockSelectStitches(d, 1, false);
    EXPECT_FALSE(HasSelection(d));
}

// Deleting the range's first stitch leaves the range starting at the same index, on the
// next shown stitch, rather than reaching back over a hidden one.
TEST(StitchSelection, DeletingKeepsColourChangesAndTheRangeStartStaysOnAShownStitch)
{
    auto d = DesignBuilder().Colour(1).Run(12, 0, 0).Design();
    d.drawRange = {5, 10};
    SelectVisibleStitch(d, 5, false);
    SelectVisibleStitch(d, 7, false);
    SelectVisibleStitch(d, 0, false); // the colour change stays, deselected
    const PointI firstKept = Sub(d).stitches[6].pt, lastShown = Sub(d).stitches[10].pt;
    DeleteSelectedStitches(d);
    // Two stitches inside the range go, so the end moves from 10 to 8. The start stays at 5, where
    // the former stitch 6 now lies.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{5, 8}));
    EXPECT_EQ(Sub(d).stitches[5].pt, firstKept);
    EXPECT_EQ(Sub(d).stitches[8].pt, lastShown);
    EXPECT_EQ(Sub(d).stitches.size(), 11u);
    EXPECT_EQ(Sub(d).stitches[0].stitchType, EmbStitchType::ColourChange);
    EXPECT_FALSE(HasSelection(d));
    EXPECT_TRUE(d.canObjectsOutOfDate);
}

TEST(StitchSelection, DeletingABlockRemovesItsVisibility)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 0).Colour(3).Run(2, 0, 0).Design();
    d.colourVisibility = {true, true, false};
    // These are the stitches of block 1 without its colour change, stitch 4. The change is left
    // with nothing to colour and goes too, along with its thread and its visibility entry.
    for (uint32_t i = 5; i <= 7; ++i)
        SelectVisibleStitch(d, i, false);
    DeleteSelectedStitches(d);
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, false}));
    ASSERT_EQ(Sub(d).threads.size(), 2u);
    EXPECT_EQ(Sub(d).threads[1].serialNumber, "1003");
    // Four of the eleven entries are gone, leaving indices 0 to 6.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 6}));
    // Deletion has already removed the empty block, so there is nothing left to clear.
    EXPECT_EQ(DeleteUnusedColours(d), 0u);
}

TEST(StitchSelection, CopyOutStartsEachBlockWithItsThread)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 5).Design();
    for (uint32_t i : {2u, 4u, 6u})
        SelectVisibleStitch(d, i, false);
    auto out = MakeDesignFromSelection(d);
    ASSERT_TRUE(out);
    auto& c = static_cast<CEmbSubDesign&>(*out);
    ASSERT_EQ(c.stitches.size(), 4u);
    EXPECT_EQ(c.stitches[0].stitchType, EmbStitchType::ColourChange);
    // The colour change of block 0 was not selected, so one is made at the position of the block's
    // first selected stitch and not at the change's own place, (0, 0).
    EXPECT_EQ(c.stitches[0].pt, (PointI{10, 0}));
    EXPECT_EQ(c.stitches[1].pt, (PointI{10, 0}));
    // The selected colour change opens block 2 and is not copied a second time.
    EXPECT_EQ(c.stitches[2].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(c.stitches[2].pt, (PointI{0, 0}));
    EXPECT_EQ(c.stitches[3].pt, (PointI{10, 5}));
    ASSERT_EQ(c.threads.size(), 2u);
    EXPECT_EQ(c.threads[1].serialNumber, "1002");
    // The copies keep their selected flag.
    EXPECT_TRUE(c.stitches[1].selected);
}

} // namespace
} // namespace QorSoftware::StEdTests
