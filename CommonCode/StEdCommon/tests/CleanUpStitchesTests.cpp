/*
 * Checks the functions that clean up a design: breaking long stitches, compensating columns,
 * adding and removing trims, and dropping short stitches. A test builds a small design, lets one
 * function change it in place, then compares positions, stitch types and draw range with listed
 * values or with an untouched twin. Where stitches are inserted or removed, the draw range must
 * move with them, so it is checked together with the stitch count. Colour adds a colour-change
 * stitch of its own, so the first sewn stitch of a design has index 1. Degenerate input must leave
 * the design unchanged.
 */
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"

#include "Qh4Values/ColourEffect.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <limits>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using StitchAlgorithms::ProcessingScope;
using Range = std::pair<uint32_t, uint32_t>;

// One stitch from one point to another, broken at the given maximum length, with the points that
// breaking has to insert.
struct BreakUpCase {
    PointI from, to;
    int32_t maximum;
    // Holds the inserted points alone, in sewing order; the test adds both ends itself. An empty
    // list means that the stitch is not broken, as for a length of exactly 40 at maximum 40.
    std::vector<PointI> points;
};

// Expected points computed independently (python3, the breaking formula with the
// inserted pieces examined again).
const BreakUpCase kBreakUpCases[] = {
    {{0, 0}, {100, 10}, 40, {{40, 4}, {80, 8}}},
    // len about 3.03: the remainder below 5 % is spread, no short last piece.
    {{0, 0}, {121, 3}, 40, {{41, 1}, {81, 2}}},
    // An exact multiple: no point on the stitch itself.
    {{0, 0}, {120, 0}, 40, {{40, 0}, {80, 0}}},
    {{0, 0}, {-95, -33}, 30, {{-28, -10}, {-57, -20}, {-85, -30}}},
    {{7, -3}, {260, 180}, 25,
     {{27, 12}, {48, 26}, {68, 41}, {88, 56}, {108, 70}, {129, 85}, {149, 100}, {169, 114}, {189, 129}, {210, 144},
      {230, 158}, {250, 173}}},
    // Rounding makes pieces long enough to break again, onto points already there.
    {{0, 0}, {3, 3}, 1, {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}}},
    {{0, 0}, {40, 0}, 40, {}},
};

// Stitch 0 is the colour change at the start point and stitch 1 the stitch to break, so the
// expected positions are the start, the inserted points and the end. For (0, 0) to (100, 10) at 40
// that makes four positions and a draw range of 0 to 3.
TEST(BreakUpStitches, PointsFollowTheBreakingRule)
{
    for (const auto& c : kBreakUpCases) {
        auto d = DesignBuilder().Colour(1, c.from).Stitch(c.to.x, c.to.y).Design();
        Sub(d).stitches[1].selected = true;
        // Selection and attached data are set on the long stitch before it is broken, because the
        // pieces have to take them over.
        Sub(d).stitches[1].stitchData = std::make_unique<Qh4::StopData>("kept");
        BreakUpStitches(d, c.maximum, true);
        std::vector<PointI> expected{c.from};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        expected.push_back(c.to);
        EXPECT_EQ(Positions(d), expected) << c.to.x << "," << c.to.y << " at " << c.maximum;
        EXPECT_EQ(d.drawRange, Range(0, uint32_t(expected.size() - 1)));
        // Both ends are left out, since the first is the colour change and the last is the end of
        // the original stitch. Only the inserted pieces are examined.
        for (size_t i = 1; i + 1 < expected.size(); ++i) {
            const auto& piece = Sub(d).stitches[i];
            EXPECT_EQ(piece.stitchType, EmbStitchType::Stitch);
            EXPECT_TRUE(piece.visible);
            EXPECT_TRUE(piece.selected);
            const auto* data = dynamic_cast<const Qh4::StopData*>(piece.GetEmbStitchData());
            // The cast gives null for a piece with no data or data of another type, so the test
            // has to stop here before the text is read.
            ASSERT_TRUE(data);
            EXPECT_EQ(data->text, "kept");
        }
    }
}

TEST(BreakUpStitches, LeavesCommandsJumpsHiddenBlocksAndBadMaximaAlone)
{
    auto make = [] {
        DesignBuilder b;
        b.Colour(1).Stitch(100, 0).Command(EmbStitchType::Trim, 100, 0).Stitch(300, 0, false).Stitch(400, 0);
        b.Colour(2, {400, 0}).Stitch(600, 0);
        return b.Design();
    };
    auto d = make();
    // With block 1 hidden, its 200-unit stitch from 400 to 600 must stay whole although it is five
    // times the maximum.
    d.colourVisibility[1] = false;
    BreakUpStitches(d, 40, true);
    // (0,0)-(100,0) gains two points; the jump to 300 stays; 300-400 gains two.
    const std::vector<PointI> expected{{0, 0},   {40, 0},  {80, 0},  {100, 0}, {100, 0}, {300, 0},
                                       {340, 0}, {380, 0}, {400, 0}, {400, 0}, {600, 0}};
    EXPECT_EQ(Positions(d), expected);
    // The two points inserted before the trim move it from index 2 to 4 and the jump from 3 to 5.
    EXPECT_EQ(Sub(d).stitches[4].stitchType, EmbStitchType::Trim);
    EXPECT_FALSE(Sub(d).stitches[5].visible);

    // Jumps too when not limited to sewn stitches.
    auto all = DesignBuilder().Colour(1).Stitch(100, 0, false).Design();
    BreakUpStitches(all, 40, false);
    EXPECT_EQ(Sub(all).stitches.size(), 4u);
    // The stitch being broken is a jump, yet the first point inserted into it is a visible stitch.
    EXPECT_TRUE(Sub(all).stitches[1].visible);

    // Zero and negative maxima give no usable piece length and must change nothing. The smallest
    // int32_t is included because negating it overflows.
    for (int32_t bad : {0, -1, std::numeric_limits<int32_t>::min()}) {
        auto same = make();
        BreakUpStitches(same, bad, true);
        EXPECT_EQ(Positions(same), Positions(make()));
    }
    CZudizoRuzodeDesign empty;
    BreakUpStitches(empty, 40, true);
}

TEST(BreakUpStitches, AStitchThatWouldGrowTheDesignPastTheLimitLeavesItAsItWas)
{
    // Broken at 1, the last stitch alone would give billions of points (or just past the
    // limit): nothing is made of them, and the stitches broken before it are undone too.
    for (const PointI to : {PointI{2000000000, 2000000000}, PointI{int32_t(kMaxBrokenUpStitches) + 10, 0}}) {
        auto d = DesignBuilder().Colour(1).Stitch(100, 0).Stitch(0, 0).Stitch(to.x, to.y).Design();
        // The first two stitches are 100 long and could be broken at 1 without trouble. Comparing
        // with the positions taken here shows that none of their points remain once the third
        // stitch goes over the limit.
        const auto before = Positions(d);
        const auto range = d.drawRange;
        BreakUpStitches(d, 1, true);
        EXPECT_EQ(Positions(d), before);
        EXPECT_EQ(d.drawRange, range);
        EXPECT_EQ(Sub(d).threads.size(), 1u);
    }
}

// A colour change, a lead-in to (100, 0) and a zigzag column of nearly level stitches.
CZudizoRuzodeDesign CleanUpZigzagColumn()
{
    DesignBuilder b;
    b.Colour(1, {0, 0}).Stitch(50, 0).Stitch(100, 0);
    // Even k puts the needle at x 0 and odd k at x 100, each stitch 4 further down, so k = 6 ends
    // at (0, 28). The next stitches carry on to the left, which makes (100, 24) the last turning
    // point of the column.
    for (int k = 0; k < 7; ++k)
        b.Stitch(k % 2 ? 100 : 0, 4 + 4 * k);
    b.Stitch(-100, 40).Stitch(-200, 40);
    return b.Design();
}

TEST(CompensateStitches, TurningPointsMoveOutwardsAndSharedPointsTakeTheMean)
{
    auto d = CleanUpZigzagColumn();
    // A column stitch spans 100 by 4 and is about 100.08 long. Moving 3 along it gives 2.998
    // across and 0.12 down, which truncate to 2 and 0, so only x changes. Points where the thread
    // goes on in the same direction, (50, 0) and (0, 28), keep their places.
    CompensateStitches(d, 6);
    // Half of 6 along each stitch, each component truncated: 3 on the level lead-in and 2
    // on the column stitches. Stitch 2 is shared: (103, 0) and (102, 0) give 102.5, 103.
    const std::vector<PointI> expected{{-3, 0},   {50, 0},    {103, 0},  {-2, 4},    {102, 8},   {-2, 12},
                                       {102, 16}, {-2, 20},   {102, 24}, {0, 28},    {-100, 40}, {-200, 40}};
    EXPECT_EQ(Positions(d), expected);

    auto none = CleanUpZigzagColumn();
    CompensateStitches(none, 0);
    EXPECT_EQ(Positions(none), Positions(CleanUpZigzagColumn()));

    // Huge amounts stay within the stitch coordinates.
    for (int32_t amount : {-1000, 1000000, std::numeric_limits<int32_t>::max()}) {
        // Every amount starts from a fresh column, so the moves do not add up from one round to
        // the next.
        auto big = CleanUpZigzagColumn();
        CompensateStitches(big, amount);
        for (const auto& p : Positions(big)) {
            EXPECT_LE(std::abs(p.x), 32768);
            EXPECT_LE(std::abs(p.y), 32768);
        }
    }
}

TEST(CompensateStitches, HiddenColumnsStay)
{
    auto d = CleanUpZigzagColumn();
    // The amount is the same 6 that moves this column in the test above, so the hidden colour
    // alone accounts for the unchanged points.
    d.colourVisibility[0] = false;
    CompensateStitches(d, 6);
    EXPECT_EQ(Positions(d), Positions(CleanUpZigzagColumn()));
}

TEST(AutoAddTrimInDesign, TrimsBeforeJumpsOnceAndAtABlockReachedByAJump)
{
    DesignBuilder b;
    // Stitches 1 to 3 end at (20, 0), 4 and 5 are jumps, 6 and 7 are sewn up to (310, 0), and the
    // colour change comes at 8. The two jumps in a row need one trim, placed where sewing stopped.
    b.Colour(1).Run(3, 0, 0).Stitch(200, 0, false).Stitch(300, 0, false).Run(2, 300, 0);
    b.Colour(2, {500, 0}).Run(2, 500, 0);
    auto d = b.Design();
    Sub(d).stitches[8].visible = false; // block 1 is reached by a jump
    EXPECT_EQ(AutoAddTrimInDesign(d), 2);
    ASSERT_EQ(Sub(d).stitches.size(), 13u);
    EXPECT_EQ(Sub(d).stitches[4].stitchType, EmbStitchType::Trim);
    EXPECT_EQ(Sub(d).stitches[4].pt, PointI(20, 0));
    // The first trim has pushed the colour change from 8 to 9, and the second trim takes its place
    // there. The 11 stitches become 13.
    EXPECT_EQ(Sub(d).stitches[9].stitchType, EmbStitchType::Trim);
    EXPECT_EQ(Sub(d).stitches[9].pt, PointI(310, 0));
    EXPECT_EQ(d.drawRange, Range(0, 12));
    // A second run must find the trims already in place and add none.
    EXPECT_EQ(AutoAddTrimInDesign(d), 0);
    EXPECT_EQ(Sub(d).stitches.size(), 13u);

    // Jumps only: nothing sewn before them.
    auto jumps = DesignBuilder().Colour(1).Stitch(100, 0, false).Stitch(200, 0, false).Design();
    EXPECT_EQ(AutoAddTrimInDesign(jumps), 0);
    CZudizoRuzodeDesign empty;
    EXPECT_EQ(AutoAddTrimInDesign(empty), 0);
}

TEST(RemoveAllTrims, RemovesVisibleTrimsAndTheRangeKeepsItsStitches)
{
    DesignBuilder b;
    b.Colour(1).Run(9, 0, 0).Command(EmbStitchType::Trim, 80, 0).Run(39, 90, 0).Command(EmbStitchType::Trim, 470, 0);
    b.Run(9, 480, 0);
    auto d = b.Design();
    ASSERT_EQ(Sub(d).stitches[10].stitchType, EmbStitchType::Trim);
    ASSERT_EQ(Sub(d).stitches[50].stitchType, EmbStitchType::Trim);
    // The trim at 10 lies inside this range and the one at 50 outside it. Removing the first
    // shifts the later stitches down by one, so the end goes from 40 to 39 and still names the
    // same stitch.
    d.drawRange = {5, 40};
    const PointI first = Sub(d).stitches[5].pt, last = Sub(d).stitches[40].pt;
    RemoveAllTrims(d);
    EXPECT_EQ(d.drawRange, Range(5, 39));
    EXPECT_EQ(Sub(d).stitches[5].pt, first);
    EXPECT_EQ(Sub(d).stitches[39].pt, last);
    EXPECT_EQ(CountOfType(d, EmbStitchType::Trim), 1u); // the one outside the range

    // A hidden colour keeps its trims.
    DesignBuilder h;
    h.Colour(1).Run(2, 0, 0).Command(EmbStitchType::Trim, 10, 0).Colour(2).Run(2, 0, 0);
    h.Command(EmbStitchType::Trim, 10, 0);
    auto hidden = h.Design();
    hidden.colourVisibility[1] = false;
    RemoveAllTrims(hidden);
    EXPECT_EQ(CountOfType(hidden, EmbStitchType::Trim), 1u);
    // The trim that is left must be the last stitch, which belongs to the hidden block.
    EXPECT_EQ(Sub(hidden).stitches.back().stitchType, EmbStitchType::Trim);
}

// Stitches 2 units apart along a line.
CZudizoRuzodeDesign CleanUpShortStitchLine(const CEmbThread& thread)
{
    DesignBuilder b;
    b.Colour(thread, {0, 0});
    for (int i = 1; i < 60; ++i)
        b.Stitch(i * 2, 0);
    return b.Design();
}

TEST(StitchOptimizerWithSensitivity, RemovesShortStitchesAndTheRangeKeepsItsEnds)
{
    auto d = CleanUpShortStitchLine(Thread(1));
    d.drawRange = {5, 40};
    const PointI first = Sub(d).stitches[5].pt, last = Sub(d).stitches[40].pt;
    const int32_t removed = StEdAlgorithms::StitchOptimizerWithSensitivity(d, 1, 10, ProcessingScope::Visible);
    ASSERT_GT(removed, 0);
    EXPECT_EQ(Sub(d).stitches.size(), 60u - unsigned(removed));
    EXPECT_EQ(Sub(d).stitches[d.drawRange.first].pt, first);
    EXPECT_EQ(Sub(d).stitches[d.drawRange.second].pt, last);
    // The range began with 35 steps between its ends and has lost exactly as many as the whole
    // design has lost stitches. Nothing was therefore removed outside it.
    EXPECT_EQ(d.drawRange.second - d.drawRange.first, 35u - unsigned(removed));
    // The arguments in the other order come to the same.
    auto again = CleanUpShortStitchLine(Thread(1));
    again.drawRange = {5, 40};
    EXPECT_EQ(StEdAlgorithms::StitchOptimizer(again, ProcessingScope::Visible, 1, 10), removed);
    EXPECT_EQ(Positions(again), Positions(d));
}

TEST(StitchOptimizerWithSensitivity, FeltingCutworkHiddenAndUnknownScopesKeepTheirStitches)
{
    CEmbThread felting = Thread(1);
    felting.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    CEmbThread cutwork = Thread(1);
    cutwork.colourEffect = std::make_shared<Qh4::CE_CutworkNeedle>();
    // Apart from the needle effect, these lines equal the one that loses stitches above, with the
    // same settings, so the effect alone must be what protects them.
    for (const auto& thread : {felting, cutwork}) {
        auto d = CleanUpShortStitchLine(thread);
        EXPECT_EQ(StEdAlgorithms::StitchOptimizerWithSensitivity(d, 1, 10, ProcessingScope::Visible), 0);
        EXPECT_EQ(Sub(d).stitches.size(), 60u);
    }
    auto hidden = CleanUpShortStitchLine(Thread(1));
    hidden.colourVisibility[0] = false;
    EXPECT_EQ(StEdAlgorithms::StitchOptimizerWithSensitivity(hidden, 1, 10, ProcessingScope::Visible), 0);
    auto unknown = CleanUpShortStitchLine(Thread(1));
    // A scope value outside the known ones must select nothing, not fall back to the whole design.
    EXPECT_EQ(StEdAlgorithms::StitchOptimizerWithSensitivity(unknown, -1, 10, ProcessingScope(7)), 0);
    EXPECT_EQ(Sub(unknown).stitches.size(), 60u);
    CZudizoRuzodeDesign empty;
    EXPECT_EQ(StEdAlgorithms::StitchOptimizerWithSensitivity(empty, 1, 10, ProcessingScope::Visible), 0);
}

} // namespace
} // namespace QorSoftware::StEdTests
