/*
 * Checks how the display state of a design is stepped and fitted: the visibility flag of each
 * colour block and the draw range of stitches. The colour functions change the flags, the range
 * functions derive a draw range from them, and SetColoursInRangeVisible goes the other way, from a
 * range to the flags. Stop stepping moves the draw range alone. The tests call these functions one
 * after another on the same design, so each result depends on the state left by the call before
 * it. The stitches themselves are left alone.
 */
#include "StEdCommon/Display/ColourVisibility.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Range = std::pair<uint32_t, uint32_t>;

// Blocks 0-3, 4-7 and 8-10.
CZudizoRuzodeDesign VisibilityThreeBlocks()
{
    return DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 100, 0).Colour(3).Run(2, 200, 0).Design();
}

// Makes a named list out of a braced one. The macros need this, since a bare braced list is not an
// expression and its commas would split the macro's arguments.
std::deque<bool> VisibilityFlags(std::initializer_list<bool> f) { return std::deque<bool>(f); }

TEST(ColourVisibility, SteppingColoursWalksOneBlockAndStopsAtTheEnds)
{
    auto d = VisibilityThreeBlocks();
    // Stepping starts from the single shown block. At either end it stays on that block and
    // returns the same index again, without wrapping round.
    SetOneColourVisible(d, 1);
    EXPECT_EQ(SetNextColourVisible(d), 2);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({false, false, true}));
    EXPECT_EQ(SetNextColourVisible(d), 2);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({false, false, true}));
    EXPECT_EQ(SetPreviousColourVisible(d), 1);
    EXPECT_EQ(SetPreviousColourVisible(d), 0);
    EXPECT_EQ(SetPreviousColourVisible(d), 0);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({true, false, false}));

    // With several blocks shown there is no single one to step from, so next begins at the first
    // block and previous at the last.
    SetAllColoursVisible(d);
    EXPECT_EQ(SetNextColourVisible(d), 0);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({true, false, false}));
    SetAllColoursVisible(d);
    EXPECT_EQ(SetPreviousColourVisible(d), 2);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({false, false, true}));
    // None shown starts again at the first (or the last) block.
    InvertVisibleColours(d);
    InvertVisibleColours(d);
    // The two inversions cancel out and leave block 2 shown, so hiding it leaves no block visible.
    SetColourVisibility(d, 2, false);
    EXPECT_EQ(SetNextColourVisible(d), 0);
}

TEST(ColourVisibility, DegenerateListsAndIndicesChangeNothingUnsafe)
{
    CZudizoRuzodeDesign empty;
    // There is no block to show, and -1 says so; with blocks present the return value is the index
    // now shown.
    EXPECT_EQ(SetNextColourVisible(empty), -1);
    EXPECT_EQ(SetPreviousColourVisible(empty), -1);
    SetColourVisibility(empty, 0, true);
    EXPECT_FALSE(SetColoursInRangeVisible(empty));
    EXPECT_FALSE(HasStop(empty));
    EXPECT_FALSE(SetNextStopVisible(empty));

    auto d = VisibilityThreeBlocks();
    SetOneColourVisible(d, 7); // past the count: every block hidden
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({false, false, false}));
    // Index 3 is one past the last flag and must be ignored, not added to the list.
    SetColourVisibility(d, 3, true);
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({false, false, false}));
    // A short list is taken as given; the block past it stays hidden.
    SetColourVisibility(d, VisibilityFlags({true}));
    EXPECT_EQ(d.colourVisibility.size(), 1u);
    SetDrawRangesToContainVisibleColours(d);
    EXPECT_EQ(d.drawRange, Range(0, 3));
    EXPECT_TRUE(SetColoursInRangeVisible(d, {0, 10})); // blocks 1 and 2 have no flag to set
    EXPECT_EQ(d.colourVisibility.size(), 1u);

    auto one = DesignBuilder().Colour(1).Design();
    EXPECT_EQ(SetNextColourVisible(one), 0);
    EXPECT_EQ(SetPreviousColourVisible(one), 0);
}

TEST(ColourVisibility, AllStitchesVisibleNeedsTheWholeRangeAndEveryColour)
{
    auto d = VisibilityThreeBlocks();
    EXPECT_TRUE(AreAllStitchesVisible(d));
    SetColourVisibility(d, 1, false);
    EXPECT_FALSE(AreAllStitchesVisible(d));
    SetAllColoursVisible(d);
    // Every colour is on, but the range stops one short of the last stitch, 10.
    d.drawRange = {0, 9};
    EXPECT_FALSE(AreAllStitchesVisible(d));
}

TEST(ColourVisibility, DrawRangeFitsTheShownColours)
{
    struct Case {
        std::deque<bool> shown;
        // The two expected ranges differ when nothing is shown: the containing form gives 0 to 0,
        // the fitting form the whole design. A hidden block between two shown ones stays inside
        // both.
        Range contain, fit;
    };
    const Case cases[] = {
        {VisibilityFlags({false, true, false}), {4, 7}, {4, 7}},
        {VisibilityFlags({true, false, true}), {0, 10}, {0, 10}},
        {VisibilityFlags({false, false, false}), {0, 0}, {0, 10}},
    };
    for (const auto& c : cases) {
        auto d = VisibilityThreeBlocks();
        d.colourVisibility = c.shown;
        SetDrawRangesToContainVisibleColours(d);
        EXPECT_EQ(d.drawRange, c.contain);
        SetDrawRangesToFitVisibleColours(d);
        EXPECT_EQ(d.drawRange, c.fit);
    }
    // One shown stitch: the range holds it (not an empty range ending before it), and the
    // fitting form runs on to the end.
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Colour(3).Run(2, 0, 0).Design();
    // Block 1 is nothing but its colour change, stitch 4, between blocks at 0 to 3 and 5 to 7.
    d.colourVisibility = VisibilityFlags({false, true, false});
    SetDrawRangesToContainVisibleColours(d);
    EXPECT_EQ(d.drawRange, Range(4, 4));
    SetDrawRangesToFitVisibleColours(d);
    EXPECT_EQ(d.drawRange, Range(4, 7));
}

TEST(ColourVisibility, ColoursInRangeShowsHiddenBlocksTouchingIt)
{
    auto d = VisibilityThreeBlocks();
    d.colourVisibility = VisibilityFlags({false, false, false});
    // Stitch 3 is the last of block 0 and stitch 4 the first of block 1, so touching a block with
    // one stitch is enough to show it.
    EXPECT_TRUE(SetColoursInRangeVisible(d, {3, 4}));
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({true, true, false}));
    // Both blocks in this range are already shown. The result tells whether a flag was changed, so
    // it is false.
    EXPECT_FALSE(SetColoursInRangeVisible(d, {0, 7}));
    d.drawRange = {9, 10};
    EXPECT_TRUE(SetColoursInRangeVisible(d));
    EXPECT_EQ(d.colourVisibility, VisibilityFlags({true, true, true}));
}

// Stops at 10 and 25, a colour change at 18, 30 stitches.
CZudizoRuzodeDesign VisibilityStopDesign()
{
    DesignBuilder b;
    b.Colour(1).Run(9, 0, 0).Command(EmbStitchType::Stop, 80, 0).Run(7, 90, 0).Colour(2).Run(6, 0, 10);
    b.Command(EmbStitchType::Stop, 50, 10).Run(4, 60, 10);
    return b.Design();
}

TEST(ColourVisibility, StopStepping)
{
    auto d = VisibilityStopDesign();
    ASSERT_EQ(Sub(d).stitches[10].stitchType, EmbStitchType::Stop);
    ASSERT_EQ(Sub(d).stitches[18].stitchType, EmbStitchType::ColourChange);
    ASSERT_EQ(Sub(d).stitches[25].stitchType, EmbStitchType::Stop);
    EXPECT_TRUE(HasStop(d));
    // A range ends on its stop. The second one starts at the colour change at 18, not at 11 behind
    // the first stop, so stitches 11 to 17 belong to neither range, nor do those after 25.
    EXPECT_EQ(GetStopRanges(d), (std::vector<StopRange>{{0, 10}, {18, 25}}));

    const auto shown = d.colourVisibility;
    d.drawRange = {0, 10};
    EXPECT_TRUE(SetNextStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(18, 25));
    EXPECT_TRUE(SetNextStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(18, 25));
    EXPECT_TRUE(SetPreviousStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(0, 10));
    EXPECT_TRUE(SetPreviousStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(0, 10));
    // This range matches no stop range and even ends past the last stitch, 29. Next then starts at
    // the first stop range and previous at the last.
    d.drawRange = {3, 40};
    EXPECT_TRUE(SetNextStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(0, 10));
    d.drawRange = {3, 40};
    EXPECT_TRUE(SetPreviousStopVisible(d));
    EXPECT_EQ(d.drawRange, Range(18, 25));
    EXPECT_EQ(d.colourVisibility, shown);

    auto noStop = VisibilityThreeBlocks();
    EXPECT_FALSE(HasStop(noStop));
    EXPECT_FALSE(SetNextStopVisible(noStop));
    EXPECT_FALSE(SetPreviousStopVisible(noStop));
    EXPECT_EQ(noStop.drawRange, Range(0, 10));

    // Stops on the first and the last stitch.
    auto ends = DesignBuilder().Command(EmbStitchType::Stop, 0, 0).Colour(1).Run(3, 0, 0).Design();
    Sub(ends).stitches.push_back(CEmbStitch({20, 0}, EmbStitchType::Stop, false, true));
    // A stop on stitch 0 gives a range of that one stitch. The next range starts at the colour
    // change at 1 and runs to the stop at 5.
    EXPECT_EQ(GetStopRanges(ends), (std::vector<StopRange>{{0, 0}, {1, 5}}));
}

} // namespace
} // namespace QorSoftware::StEdTests
