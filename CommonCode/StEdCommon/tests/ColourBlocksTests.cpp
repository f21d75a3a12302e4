/*
 * Checks the operations on whole colour blocks: moving, merging, sorting, centring, recolouring
 * the visible stitches and copying them out. A block runs from its colour change to just before
 * the next one, and has one thread and one visibility flag at the same index. Each operation
 * therefore has to keep stitches, threads, flags and draw range in step, and the tests compare
 * them together after a call. Several tests also clear canObjectsOutOfDate first, to see whether
 * the operation raises it: a merge does, while a move or centring does not.
 */
#include "StEdCommon/ModifyDesign/ColourBlocks.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Range = std::pair<uint32_t, uint32_t>;

// Blocks of threads 1, 2, 3: stitches 0-3, 4-7, 8-10.
CZudizoRuzodeDesign ThreeBlocks()
{
    // A run starts on the point of its own colour change and goes on in steps of 10, so block 0
    // has stitches at 0, 0, 10 and 20, and block 1 starts twice at 100.
    return DesignBuilder()
        .Colour(1, {0, 0})
        .Run(3, 0, 0)
        .Colour(2, {100, 0})
        .Run(3, 100, 0)
        .Colour(3, {200, 0})
        .Run(2, 200, 0)
        .Design();
}

// Lists the thread codes in block order, which shows both which threads remain and how they were
// rearranged. Thread 1 has the code 1001, thread 2 has 1002, and so on.
std::vector<std::string> Codes(const CZudizoRuzodeDesign& d)
{
    std::vector<std::string> out;
    for (const auto& t : Sub(d).threads)
        out.push_back(t.serialNumber);
    return out;
}

TEST(ColourBlocks, IndicesAtTheEndsChangeNothing)
{
    // Block 2 is the last and has no next block, and 3 is one past the end. For 0xFFFFFFFF, adding
    // one wraps round to 0, so a bound check written as c + 1 < count would let it through.
    for (uint32_t c : {2u, 3u, 0xFFFFFFFFu})
        for (auto op : {MoveColourDown, MergeColourIntoNextColour}) {
            auto d = ThreeBlocks();
            d.canObjectsOutOfDate = false;
            op(d, c);
            EXPECT_EQ(Sub(d).stitches.size(), 11u);
            EXPECT_EQ(Codes(d), (std::vector<std::string>{"1001", "1002", "1003"}));
            EXPECT_FALSE(d.canObjectsOutOfDate);
        }
    // In this direction it is block 0 that has no neighbour to work with.
    for (uint32_t c : {0u, 3u, 0xFFFFFFFFu})
        for (auto op : {MoveColourUp, MergeColourIntoPreviousColour}) {
            auto d = ThreeBlocks();
            op(d, c);
            EXPECT_EQ(Sub(d).stitches.size(), 11u);
            EXPECT_EQ(Codes(d), (std::vector<std::string>{"1001", "1002", "1003"}));
        }
    // A design with no blocks at all must survive every call here.
    CZudizoRuzodeDesign empty;
    MoveColourDown(empty, 0);
    MergeColourIntoNextColour(empty, 0);
    ChangeVisibleStitchesToOneColour(empty, Thread(4));
    CenterDesign(empty);
    ColorSortDesign(empty);
    EXPECT_FALSE(MakeDesignFromVisible(empty));
}

TEST(ColourBlocks, MovingABlockKeepsThreadsAndSwapsVisibility)
{
    for (bool down : {true, false}) {
        auto d = ThreeBlocks();
        // The two blocks need different flags, or a swap of visibility could not be seen.
        d.colourVisibility = {true, false, true};
        // Stitch 2 is in block 0 and stitch 5 in block 1. The two blocks fill 0 to 7, so an end
        // placed just past them is 8, the colour change of block 2.
        d.drawRange = {2, 5};
        d.canObjectsOutOfDate = false;
        // Moving block 0 down and moving block 1 up are the same exchange, so both must give
        // identical results.
        down ? MoveColourDown(d, 0) : MoveColourUp(d, 1);
        EXPECT_EQ(Codes(d), (std::vector<std::string>{"1002", "1001", "1003"}));
        EXPECT_EQ(d.colourVisibility, (std::deque<bool>{false, true, true}));
        const auto p = Positions(d);
        EXPECT_EQ(p[0], (PointI{100, 0}));
        EXPECT_EQ(p[4], (PointI{0, 0}));
        EXPECT_EQ(Types(d)[4], EmbStitchType::ColourChange);
        // Both ends lay inside the two blocks: the first goes to their start, the last
        // just past them.
        EXPECT_EQ(d.drawRange, (Range{0, 8}));
        EXPECT_FALSE(d.canObjectsOutOfDate);
    }
}

TEST(ColourBlocks, MergingNearAndFarColourChanges)
{
    struct Case {
        PointI change;
        size_t stitches;
    };
    // The previous stitch is at (20, 0).
    for (const Case& c : {Case{{24, 0}, 10}, Case{{20, 4}, 10}, Case{{25, 0}, 12}, Case{{100, 0}, 12}}) {
        auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2, c.change).Run(3, 100, 0).Colour(3, {200, 0}).Run(2, 200, 0).Design();
        MergeColourIntoNextColour(d, 0);
        // The design starts with 11 stitches. A colour change 4 away from the previous stitch is
        // simply dropped, leaving 10. At a distance of 5 or more it is replaced by a trim and a
        // jump, which gives 12.
        EXPECT_EQ(Sub(d).stitches.size(), c.stitches) << c.change;
        EXPECT_EQ(Codes(d), (std::vector<std::string>{"1002", "1003"}));
        EXPECT_EQ(d.drawRange.second, uint32_t(c.stitches - 1));
        if (c.stitches == 12) {
            EXPECT_EQ(Types(d)[4], EmbStitchType::Trim);
            // The trim lies where the thread was last sewn and the jump goes to the old colour
            // change, so the needle still travels the same way.
            EXPECT_EQ(Sub(d).stitches[4].pt, (PointI{20, 0}));
            EXPECT_EQ(Types(d)[5], EmbStitchType::Stitch);
            EXPECT_FALSE(Sub(d).stitches[5].visible);
            EXPECT_EQ(Sub(d).stitches[5].pt, c.change);
        }
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
}

TEST(ColourBlocks, MergedBlockIsShownWhenEitherPartWas)
{
    struct Case {
        bool next;
        std::deque<bool> before, after;
        // Shows whose thread remains: merging into the next colour keeps 1002, merging into the
        // previous one keeps 1001. The flag list gets one shorter along with the threads.
        std::vector<std::string> codes;
    };
    for (const Case& c : {Case{true, {false, true, true}, {true, true}, {"1002", "1003"}},
                          Case{true, {true, false, false}, {true, false}, {"1002", "1003"}},
                          Case{false, {false, true, false}, {true, false}, {"1001", "1003"}},
                          Case{false, {true, false, false}, {true, false}, {"1001", "1003"}}}) {
        auto d = ThreeBlocks();
        d.colourVisibility = c.before;
        c.next ? MergeColourIntoNextColour(d, 0) : MergeColourIntoPreviousColour(d, 1);
        EXPECT_EQ(d.colourVisibility, c.after);
        EXPECT_EQ(Codes(d), c.codes);
    }
}

TEST(ColourBlocks, SortingOnlyResetsWhenBlocksJoin)
{
    auto distinct = ThreeBlocks();
    distinct.colourVisibility = {true, false, true};
    distinct.drawRange = {1, 5};
    ColorSortDesign(distinct);
    EXPECT_EQ(distinct.colourVisibility, (std::deque<bool>{true, false, true}));
    EXPECT_EQ(distinct.drawRange, (Range{1, 5}));

    auto repeated = DesignBuilder()
                        .Colour(1, {0, 0})
                        .Run(3, 0, 0)
                        .Colour(2, {1000, 0})
                        .Run(3, 1000, 0)
                        .Colour(1, {2000, 0})
                        .Run(3, 2000, 0)
                        .Design();
    // Blocks 0 and 2 share thread 1 and are joined by the sort, so the old flags and range no
    // longer match the stitches. Everything is then shown, although two of the three flags were
    // off.
    repeated.colourVisibility = {false, false, true};
    repeated.drawRange = {2, 3};
    ColorSortDesign(repeated);
    ASSERT_EQ(Sub(repeated).threads.size(), 2u);
    EXPECT_EQ(repeated.colourVisibility, (std::deque<bool>{true, true}));
    EXPECT_EQ(repeated.drawRange, (Range{0, uint32_t(Sub(repeated).stitches.size() - 1)}));
}

TEST(ColourBlocks, Centring)
{
    struct Case {
        PointI a, b;
        PointI shift;
    };
    for (const Case& c : {Case{{-3, -2}, {4, 2}, {0, 0}}, Case{{0, 0}, {10, 6}, {-5, -3}},
                          Case{{-7, -7}, {2, 2}, {2, 2}}}) {
        // The shift is minus the middle of the bounds, with halves cut towards zero. From -7 to 2
        // the middle is -2.5, taken as -2, so the shift is 2; from -3 to 4 it is 0.5, taken as 0,
        // and nothing moves.
        auto d = DesignBuilder().Colour(1, c.a).Stitch(c.a.x, c.a.y).Stitch(c.b.x, c.b.y).Design();
        d.canObjectsOutOfDate = false;
        CenterDesign(d);
        EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{c.b.x + c.shift.x, c.b.y + c.shift.y})) << c.b;
        EXPECT_FALSE(d.canObjectsOutOfDate);
    }
}

// The draw range follows its stitches past the opening colour change it gains, so that
// it still ends on the last stitch that was shown.
TEST(ColourBlocks, OneColourSplitsAPartlyDrawnBlockAndTheRangeKeepsItsStitches)
{
    auto d = DesignBuilder().Colour(1).Run(9, 0, 0).Design(); // stitches 0..9
    // Stitches 3 to 6 lie at x 20 to 50. A colour change goes in before them and another after
    // them, so 10 stitches become 12. The shown ones move to 4 to 7, and the range 3 to 7 also
    // takes in their new colour change.
    d.drawRange = {3, 6};
    ChangeVisibleStitchesToOneColour(d, Thread(5));
    // Hidden 0-2 (thread 1), visible 3-6 (thread 5), hidden 7-9 (thread 1 again).
    EXPECT_EQ(Codes(d), (std::vector<std::string>{"1001", "1005", "1001"}));
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{false, true, false}));
    EXPECT_EQ(Types(d)[3], EmbStitchType::ColourChange);
    EXPECT_EQ(Sub(d).stitches[3].pt, (PointI{20, 0}));
    EXPECT_EQ(Sub(d).stitches.size(), 12u);
    EXPECT_EQ(d.drawRange, (Range{3, 7}));

    // In the middle of one block: exactly the stitches shown before are shown after.
    auto m = DesignBuilder().Colour(1).Run(30, 0, 0).Design();
    // Stitch i of the run lies at x = 10 * (i - 1), so this range shows x 90 to 190, which is k
    // from 9 to 19 below.
    m.drawRange = {10, 20};
    ChangeVisibleStitchesToOneColour(m, Thread(5));
    std::vector<PointI> shown;
    uint32_t block = 0;
    for (uint32_t i = 0; i < Sub(m).stitches.size(); ++i) {
        const auto& st = Sub(m).stitches[i];
        if (i > 0 && st.stitchType == EmbStitchType::ColourChange)
            ++block;
        // Colour changes are left out because the added one lies on the first shown stitch and
        // would put its point in the list twice.
        if (i >= m.drawRange.first && i <= m.drawRange.second && m.colourVisibility[block] &&
            st.stitchType != EmbStitchType::ColourChange)
            shown.push_back(st.pt);
    }
    std::vector<PointI> expected;
    for (int k = 9; k <= 19; ++k)
        expected.push_back({k * 10, 0});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Sub(m).stitches[m.drawRange.first].stitchType, EmbStitchType::ColourChange);
}

TEST(ColourBlocks, OneColourJoinsVisibleRunsAcrossBlocks)
{
    auto d = ThreeBlocks();
    d.colourVisibility = {true, true, false};
    ChangeVisibleStitchesToOneColour(d, Thread(5));
    EXPECT_EQ(Codes(d), (std::vector<std::string>{"1005", "1003"}));
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, false}));
    // The colour change between blocks 0 and 1 is the one stitch lost, since both blocks now have
    // the same thread.
    EXPECT_EQ(Sub(d).stitches.size(), 11u - 1u);
    // All hidden: the blocks keep their threads and stay hidden.
    auto h = ThreeBlocks();
    h.colourVisibility = {false, false, false};
    ChangeVisibleStitchesToOneColour(h, Thread(5));
    EXPECT_EQ(Codes(h), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(h.colourVisibility, (std::deque<bool>{false, false, false}));
}

TEST(ColourBlocks, CopyingOutTheVisibleStitches)
{
    auto d = ThreeBlocks();
    d.colourVisibility = {false, false, false};
    EXPECT_FALSE(MakeDesignFromVisible(d));
    d.colourVisibility = {true, false, true};
    // The range cuts into both shown blocks. Two stitches of block 0 and one of block 2 are
    // copied, each group behind a colour change of its own placed on its first stitch, which makes
    // five.
    d.drawRange = {2, 9};
    auto out = MakeDesignFromVisible(d);
    ASSERT_TRUE(out);
    const auto& c = static_cast<const CEmbSubDesign&>(*out);
    // Block 0: stitches 2, 3; block 2: stitch 9 (its colour change at 8 is not taken).
    ASSERT_EQ(c.stitches.size(), 5u);
    EXPECT_EQ(c.stitches[0].pt, (PointI{10, 0}));
    EXPECT_EQ(c.stitches[3].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(c.stitches[3].pt, (PointI{200, 0}));
    ASSERT_EQ(c.threads.size(), 2u);
    // The hidden block leaves no thread behind, so 1003 follows 1001 directly.
    EXPECT_EQ(c.threads[1].serialNumber, "1003");
    // A range whose end comes before its start holds no stitches, so there is nothing to copy.
    d.drawRange = {5, 4};
    EXPECT_FALSE(MakeDesignFromVisible(d));
}

} // namespace
} // namespace QorSoftware::StEdTests
