/*
 * Checks the searches that find a stitch or command near a point, and the commands that insert,
 * move and delete stitches, colours, stops, trims and ties. Each test builds a small design, runs
 * the calls and compares stitches, threads, colour visibility and draw range, which have to stay
 * in step. Indices count colour changes as stitches, so the first plain stitch is usually number
 * 1. Stale indices such as 0xFFFFFFFF must change nothing. Random designs compare the stop
 * numbering and the nearest-point search with simpler versions of the same work.
 */
#include "StEdCommon/ModifyStitch/StitchCommands.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Range = std::pair<uint32_t, uint32_t>;

TEST(StitchHitTests, DistanceToAStitch)
{
    EXPECT_DOUBLE_EQ(GetDistanceToStitch({0, 0}, {100, 0}, {50, 30}), 30.0);
    // The nearest place is the end point (100, 0), 30 across and 40 up, hence 50 rather than the
    // 40 to the endless line.
    EXPECT_DOUBLE_EQ(GetDistanceToStitch({0, 0}, {100, 0}, {130, 40}), 50.0); // past the end
    EXPECT_DOUBLE_EQ(GetDistanceToStitch({5, 5}, {5, 5}, {8, 9}), 5.0);       // no length
}

TEST(StitchHitTests, NearestSegment)
{
    // A lone colour change forms no segment, so there is nothing to find.
    auto one = DesignBuilder().Colour(1).Design();
    uint32_t index = 77, colour = 77;
    EXPECT_FALSE(FindNearestStitch(one, {0, 0}, 100, index, colour));
    // Segments 1-2 and 2-3 equally far from (50, 10): the earlier one.
    auto d = DesignBuilder()
                 .Colour(1)
                 .Stitch(0, 0)
                 .Stitch(50, 0)
                 .Stitch(100, 0)
                 .Command(EmbStitchType::Trim, 100, 50)
                 .Stitch(200, 50)
                 .Design();
    ASSERT_TRUE(FindNearestStitch(d, {50, 10}, 100, index, colour));
    // A segment is named by the stitch it starts from, here 1 for the one from 1 to 2.
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(colour, 0u);
    // The segment ending on the trim is no candidate; the one after it is.
    ASSERT_TRUE(FindNearestStitch(d, {100, 40}, 100, index, colour));
    // The point lies on the segment from 3 to the trim at 4, at distance 0, yet the result is the
    // segment from 4 to 5, 10 away.
    EXPECT_EQ(index, 4u);
    // Stitch 5 is now outside the draw range, so the segment from 4 to 5 drops out although it
    // passes through the point. A failed search leaves index as it was.
    d.drawRange = {0, 4};
    index = 77;
    EXPECT_FALSE(FindNearestStitch(d, {150, 50}, 20, index, colour));
    EXPECT_EQ(index, 77u);
}

TEST(StitchHitTests, NearestPoint)
{
    auto d = DesignBuilder().Colour(1).Stitch(0, 0).Stitch(3, 0).Stitch(6, 0).Design();
    uint32_t index = 0, colour = 0;
    // Good enough 0: every stitch is looked at; the nearest wins.
    ASSERT_TRUE(FindNearestStitchPoint(d, {3, 1}, 0, index, colour, 1000));
    EXPECT_EQ(index, 2u);
    // A large good-enough distance: the last stitch in sewing order within it.
    ASSERT_TRUE(FindNearestStitchPoint(d, {3, 1}, 50, index, colour, 1000));
    // Stitch 3 is about 3.2 away and stitch 2 only 1, but the search starts from the end and stops
    // at the first one within 50.
    EXPECT_EQ(index, 3u);
    // Unlike the segment search, a miss here overwrites both results with 0xFFFFFFFF.
    EXPECT_FALSE(FindNearestStitchPoint(d, {500, 500}, 0, index, colour, 10));
    EXPECT_EQ(index, 0xFFFFFFFFu);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

TEST(StitchHitTests, NearestCommands)
{
    auto d = DesignBuilder()
                 .Colour(1, {0, 0})
                 .Stitch(0, 0)
                 .Command(EmbStitchType::Stop, 100, 0)
                 .Stitch(100, 0)
                 .Colour(2, {200, 0})
                 .Stitch(200, 0)
                 .Command(EmbStitchType::Stop, 300, 0)
                 .Command(EmbStitchType::Applique, 50, 0)
                 .Design();
    uint32_t index = 0;
    ASSERT_TRUE(FindNearestCommand(d, {60, 0}, 100, index));
    EXPECT_EQ(index, 2u); // the appliqué command nearer still is no command
    EXPECT_FALSE(FindNearestCommand(d, {150, 500}, 100, index));
    index = 77;
    // Returns the block number and writes the stitch index: the second colour change is block 1,
    // at stitch 4.
    EXPECT_EQ(FindNearestColourCommand(d, {190, 0}, 20, index), 1u);
    EXPECT_EQ(index, 4u);
    index = 77;
    EXPECT_EQ(FindNearestColourCommand(d, {100, 300}, 20, index), kNoColourBlock);
    EXPECT_EQ(index, 77u);
    // A stop beyond the distance: false, but its index is written.
    EXPECT_FALSE(FindNearestStopCommand(d, {100, 100}, 20, index));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(FindNearestStopCommand(d, {290, 0}, 20, index));
    EXPECT_EQ(index, 6u);
    std::vector<uint32_t> stops{99};
    // Stops 2 and 6 are both 100 away, just inside 101. They are added behind what the vector
    // already holds, in sewing order.
    FindStopsNearPoint(d, {200, 0}, 101, stops);
    EXPECT_EQ(stops, (std::vector<uint32_t>{99, 2, 6}));
}

TEST(StitchCommands, InsertColour)
{
    // Nine stitches: colour changes at 0 and 4, the trim at 7 and a last stitch at 8.
    auto base = [] { return DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(2, 0, 0).Command(EmbStitchType::Trim, 9, 9).Run(1, 5, 5).Design(); };
    {
        auto d = base(); // on a colour change: only the thread
        InsertColour(d, Thread(7), 4);
        EXPECT_EQ(Sub(d).threads[1].serialNumber, "1007");
        EXPECT_EQ(Sub(d).stitches.size(), 9u);
    }
    {
        auto d = base(); // on a plain stitch: a new, shown block
        // Both blocks are hidden first, so the true that appears between them can only come from
        // the new block.
        d.colourVisibility = {false, false};
        InsertColour(d, Thread(7), 2);
        EXPECT_EQ(Types(d)[3], EmbStitchType::ColourChange);
        // The colour change goes in after stitch 2 and takes its position, and the rest of the
        // block follows under the new thread.
        EXPECT_EQ(Sub(d).stitches[3].pt, (PointI{10, 0}));
        ASSERT_EQ(Sub(d).threads.size(), 3u);
        EXPECT_EQ(Sub(d).threads[1].serialNumber, "1007");
        EXPECT_EQ(Sub(d).threads[2].serialNumber, "1002");
        EXPECT_EQ(d.colourVisibility, (std::deque<bool>{false, true, false}));
        EXPECT_EQ(d.drawRange, (Range{0, 9}));
    }
    {
        auto d = base(); // on a trim: the trim becomes the colour change
        InsertColour(d, Thread(7), 7);
        EXPECT_EQ(Sub(d).stitches.size(), 9u);
        EXPECT_EQ(Types(d)[7], EmbStitchType::ColourChange);
        EXPECT_EQ(Sub(d).stitches[7].pt, (PointI{9, 9}));
        EXPECT_EQ(Sub(d).threads.size(), 3u);
        EXPECT_EQ(d.drawRange, (Range{0, 8}));
    }
    {
        // A trim as the last stitch, and stale indices: nothing changes.
        auto d = DesignBuilder().Colour(1).Run(2, 0, 0).Command(EmbStitchType::Trim, 9, 9).Design();
        d.canObjectsOutOfDate = false;
        // 3 is the trim at the end, 4 is one past the end, and uint32_t(-1) is the largest index.
        for (uint32_t index : {3u, 4u, uint32_t(-1)})
            InsertColour(d, Thread(7), index);
        EXPECT_EQ(Sub(d).stitches.size(), 4u);
        EXPECT_EQ(Sub(d).threads.size(), 1u);
        EXPECT_FALSE(d.canObjectsOutOfDate);
    }
}

TEST(StitchCommands, StopsAndMessages)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Command(EmbStitchType::Applique, 5, 5).Run(3, 0, 9).Design();
    // Stitch 0 is the opening colour change, and no stop can be put there.
    InsertStop(d, 0, "no");
    EXPECT_EQ(Sub(d).stitches.size(), 8u);
    InsertStop(d, 4, "at the appliqué"); // goes after stitch 3, the plain stitch before it
    ASSERT_EQ(Types(d)[4], EmbStitchType::Stop);
    EXPECT_EQ(Sub(d).stitches[4].pt, (PointI{20, 0}));
    // The new stop becomes stitch 2 and pushes the earlier one from 4 to 5, which is why the
    // messages are read at 2 and 5.
    InsertStop(d, 1, "first");
    std::string message;
    ASSERT_TRUE(GetStopMessage(d, 2, message));
    EXPECT_EQ(message, "first");
    ASSERT_TRUE(GetStopMessage(d, 5, message));
    EXPECT_EQ(message, "at the appliqué");
    EXPECT_EQ(d.drawRange, (Range{0, 9}));
    struct Case {
        uint32_t index;
        int32_t stop;
    };
    // The answer is the zero-based number of the last stop at or before the index. It is -1 before
    // the first stop and also for 10, which is past the end.
    for (const Case& c : {Case{1, -1}, Case{2, 0}, Case{3, 0}, Case{5, 1}, Case{9, 1}, Case{10, -1}})
        EXPECT_EQ(GetStopIndex(d, c.index), c.stop) << c.index;

    const std::string big(100000, 'x');
    const std::string invalid("\xff\xfe\xc3", 3);
    // Long text and raw bytes both have to come back unchanged.
    for (const std::string& text : {big, invalid}) {
        SetStopMessage(d, 2, text);
        ASSERT_TRUE(GetStopMessage(d, 2, message));
        EXPECT_EQ(message, text);
    }
    // Cleared so that the two calls on indices that are not stops can be seen to leave the flag
    // alone.
    d.canObjectsOutOfDate = false;
    SetStopMessage(d, 1, "not a stop");
    SetStopMessage(d, 0xFFFFFFFFu, "stale");
    EXPECT_FALSE(d.canObjectsOutOfDate);
    EXPECT_FALSE(GetStopMessage(d, 1, message));
    EXPECT_FALSE(GetStopMessage(d, 0xFFFFFFFFu, message));
    InsertStop(d, 0xFFFFFFFFu, big);
    EXPECT_EQ(Sub(d).stitches.size(), 10u);
}

// The one-walk numbering of several stops against the walk for each.
TEST(StitchCommands, StopNumbersOfManyIndicesMatchTheNumberOfEach)
{
    // The fixed seed gives the same design and the same questions on each run.
    std::mt19937 random(17);
    DesignBuilder b;
    b.Colour(1);
    // Each pass adds exactly one stitch, so i is both its index and its x. About one in ten is a
    // stop and one in ten a colour change.
    for (int i = 1; i < 400; ++i) {
        const auto r = random() % 10;
        if (r == 0)
            b.Command(EmbStitchType::Stop, i, 0);
        else if (r == 1)
            b.Colour(2 + i % 3, {i, 0});
        else
            b.Stitch(i, int(random() % 50));
    }
    const auto d = b.Design();
    std::vector<uint32_t> asked;
    for (int k = 0; k < 300; ++k)
        asked.push_back(random() % 420); // some past the last stitch, repeats, any order
    asked.push_back(0xFFFFFFFFu);
    const auto numbers = GetStopIndices(d, asked);
    ASSERT_EQ(numbers.size(), asked.size());
    // Answers come back in the order asked, repeats included, so they can be compared one by one.
    for (size_t k = 0; k < asked.size(); ++k)
        EXPECT_EQ(numbers[k], GetStopIndex(d, asked[k])) << asked[k];
    EXPECT_TRUE(GetStopIndices(d, {}).empty());
}

TEST(StitchCommands, TrimsAndDeletes)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(2, 0, 5).Colour(3).Run(2, 0, 9).Colour(4).Run(1, 0, 0).Design();
    const size_t n = Sub(d).stitches.size(); // 12
    // Even a forced trim is refused on the opening colour change.
    InsertTrim(d, 0, true);
    for (uint32_t index : {uint32_t(n), 0xFFFFFFFFu}) {
        InsertTrim(d, index, true);
        DeleteStitch(d, index);
        DeleteCommand(d, index);
    }
    EXPECT_EQ(Sub(d).stitches.size(), n);
    InsertTrim(d, 4, false); // on a colour change, not forced
    EXPECT_EQ(Sub(d).stitches.size(), n);
    InsertTrim(d, 2, false);
    EXPECT_EQ(Types(d)[3], EmbStitchType::Trim);
    // Twelve stitches plus the trim end at index 12, which is n.
    EXPECT_EQ(d.drawRange, (Range{0, uint32_t(n)}));
    DeleteCommand(d, 3);
    EXPECT_EQ(Sub(d).stitches.size(), n);
    DeleteCommand(d, 0); // the first block's colour change stays
    EXPECT_EQ(Sub(d).stitches.size(), n);
    // The colour change of block 2 of 4.
    d.colourVisibility = {true, true, false, true};
    DeleteCommand(d, 7);
    EXPECT_EQ(Sub(d).threads.size(), 3u);
    EXPECT_EQ(Sub(d).threads[2].serialNumber, "1004");
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true, true}));
    // Eleven stitches are left, so the range ends at 10.
    EXPECT_EQ(d.drawRange, (Range{0, uint32_t(n - 2)}));
}

TEST(StitchCommands, StitchEdits)
{
    auto d = DesignBuilder().Colour(1).Run(4, 0, 0).Design();
    // Index 0 is the opening colour change and 5 is one past the end; neither accepts an
    // insertion.
    InsertStitch(d, 0, {7, 7});
    InsertStitch(d, 5, {7, 7});
    EXPECT_EQ(Sub(d).stitches.size(), 5u);
    InsertStitch(d, 2, {7, 7});
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{7, 7}));
    EXPECT_EQ(Sub(d).stitches[3].pt, (PointI{10, 0}));
    EXPECT_EQ(d.drawRange, (Range{0, 5}));
    d.canObjectsOutOfDate = false;
    // Moving a stitch to where it already is counts as no edit, so the recognised objects stay
    // valid.
    MoveStitch(d, 2, {7, 7});
    MoveStitch(d, 99, {1, 1});
    EXPECT_FALSE(d.canObjectsOutOfDate);
    MoveStitch(d, 2, {8, 8});
    EXPECT_TRUE(d.canObjectsOutOfDate);
    OffsetStitchesFromIndex(d, 4, {1, -1});
    EXPECT_EQ(Sub(d).stitches[3].pt, (PointI{10, 0}));
    // The offset covers the given index and all after it: (20, 0) becomes (21, -1), while stitch 3
    // keeps its place.
    EXPECT_EQ(Sub(d).stitches[4].pt, (PointI{21, -1}));
    EXPECT_EQ(Sub(d).stitches[5].pt, (PointI{31, -1}));
    DeleteStitch(d, 2);
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{10, 0}));
    EXPECT_EQ(d.drawRange, (Range{0, 4}));
}

TEST(StitchCommands, DeletingAColourChangeStitchTakesItsThread)
{
    auto d = DesignBuilder().Colour(1).Run(2, 0, 0).Colour(2).Run(2, 0, 5).Design();
    DeleteStitch(d, 0); // the first block's colour change stays
    EXPECT_EQ(Sub(d).stitches.size(), 6u);
    // Stitch 3 opens the second block. Its stitches stay and join the first block, so one thread
    // and one visibility entry are left.
    DeleteStitch(d, 3);
    EXPECT_EQ(Sub(d).stitches.size(), 5u);
    EXPECT_EQ(Sub(d).threads.size(), 1u);
    EXPECT_EQ(d.colourVisibility.size(), 1u);
}

TEST(StitchCommands, Ties)
{
    auto d = DesignBuilder().Colour(1).Stitch(0, 0).Stitch(100, 0).Stitch(100, 0).Colour(2, {0, 0}).Stitch(5, 5).Design();
    EXPECT_TRUE(CanAddTie(d, 1));
    EXPECT_FALSE(CanAddTie(d, 3)); // followed by a colour change
    EXPECT_FALSE(CanAddTie(d, 5)); // the last stitch
    EXPECT_FALSE(CanAddTie(d, 0xFFFFFFFFu));
    // Stitches 2 and 3 coincide, which leaves no direction to lay a tie along.
    AddTieOn(d, 2); // the next stitch lies on it
    EXPECT_EQ(Sub(d).stitches.size(), 6u);
    // The tie-off goes first because both calls mean the segment from 1 to 2. Were the tie-on
    // there already, the stitch after 1 would be (4, 0) and no longer (100, 0).
    AddTieOff(d, 1);
    AddTieOn(d, 1);
    const auto p = Positions(d);
    // Each tie adds four stitches, taking 6 to 14. The tie-on steps to 4, 1, 3 and 0 from the
    // start of the segment, and the tie-off mirrors it from the end at 96, 99, 97 and 100.
    const std::vector<PointI> expected{{0, 0},  {0, 0},   {4, 0},  {1, 0},  {3, 0},  {0, 0},   {100, 0},
                                       {96, 0}, {99, 0},  {97, 0}, {100, 0}, {100, 0}, {0, 0}, {5, 5}};
    EXPECT_EQ(p, expected);
    EXPECT_EQ(d.drawRange, (Range{0, 13}));
    auto t = DesignBuilder().Colour(1).Stitch(0, 0).Command(EmbStitchType::Trim, 0, 0).Stitch(50, 0).Design();
    // Stitch 2 is the trim, and a tie cannot start from it.
    AddTieOn(t, 2);
    AddTieOff(t, 2);
    EXPECT_EQ(Sub(t).stitches.size(), 4u);
    EXPECT_FALSE(CanAddTie(t, 2));
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

// The search as it reads: from the last stitch, a stitch replaces the kept one when it is
// strictly nearer, and the search stops at a kept stitch within goodEnough.
bool ReverseOracle(const CZudizoRuzodeDesign& d, PointI p, double goodEnough, double maxDistance, uint32_t& index)
{
    const auto& st = Sub(d).stitches;
    // Block number of each stitch. Counting starts at stitch 1, so the opening colour change
    // belongs to block 0 and each later one to the block it opens.
    std::vector<uint32_t> blocks(st.size());
    for (size_t i = 1; i < st.size(); ++i)
        blocks[i] = blocks[i - 1] + (st[i].stitchType == EmbStitchType::ColourChange);
    double best = maxDistance;
    bool found = false;
    for (size_t i = st.size(); i-- > 0;) {
        if (i < d.drawRange.first || i > d.drawRange.second || !d.colourVisibility[blocks[i]])
            continue;
        const double dist = std::hypot(double(st[i].pt.x) - p.x, double(st[i].pt.y) - p.y);
        // Starting from maxDistance with a strict comparison means that a stitch exactly that far
        // away is not found, and of equal distances the later stitch is kept.
        if (dist < best) {
            best = dist;
            index = uint32_t(i);
            found = true;
            if (dist <= goodEnough)
                break;
        }
    }
    return found;
}

TEST(StitchHitTests, NearestPointMatchesTheSearchFromTheEnd)
{
    std::mt19937 random(11);
    // The small grid makes equal distances common, which is where the order of the search decides
    // the result.
    std::uniform_int_distribution<int> coordinate(-20, 20);
    for (int trial = 0; trial < 300; ++trial) {
        DesignBuilder b;
        for (int k = 0; k < 3; ++k) {
            b.Colour(k + 1, {coordinate(random), coordinate(random)});
            for (int i = 0; i < 20; ++i)
                b.Stitch(coordinate(random), coordinate(random));
        }
        auto d = b.Design();
        d.colourVisibility[size_t(trial % 3)] = trial % 2 == 0;
        // Each design has 3 * 21 = 63 stitches, so the range starts at 0 to 6 and ends at 56 to
        // 60, cutting off both ends of the design in many trials.
        d.drawRange = {uint32_t(trial % 7), uint32_t(60 - trial % 5)};
        const PointI p{coordinate(random), coordinate(random)};
        // goodEnough is 0, 3, 6 or 9 and can exceed the limit of 8, as in trial 15. The value 1e9
        // sets no real limit on this grid.
        const double goodEnough = (trial % 4) * 3.0, maxDistance = trial % 5 == 0 ? 8.0 : 1e9;
        // want starts at the value FindNearestStitchPoint writes on a miss, because ReverseOracle
        // leaves it untouched when it finds nothing.
        uint32_t want = 0xFFFFFFFFu, got = 0, colour = 0;
        const bool expected = ReverseOracle(d, p, goodEnough, maxDistance, want);
        ASSERT_EQ(FindNearestStitchPoint(d, p, goodEnough, got, colour, maxDistance), expected) << trial;
        EXPECT_EQ(got, want) << trial;
    }
}

} // namespace
} // namespace QorSoftware::StEdTests
