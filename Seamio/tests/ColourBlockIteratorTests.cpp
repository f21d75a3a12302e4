// The colour-block stitch iterator: walking both ways, counting, jumping, user
// space and placement, refreshes, clones, and a colour block replacing or
// deleting its stitches while iterators walk them.
#include <gtest/gtest.h>

#include "ColourBlockTestSupport.h"

using namespace colourblocktest;

namespace {
// Runs stitch iterators against the one colour block that BlockFixture builds on a bare leaf
// design, with the global error log redirected into errors. A test fills the block with a chunk,
// takes an iterator from iterate(), and either steps it by hand or lets walk() turn a whole pass
// into Visit records to compare. Iterators stay attached to the block, so later changes to its
// data, offset or transform reach them mid-walk. SetUp and TearDown must bracket each test,
// because the block outlives errors.
class ColourBlockIterator : public ::testing::Test, public BlockFixture {
protected:
    void SetUp() override { gErrorLog = &errors; }
    // Must run before destruction: errors, a member of the derived class, dies before the
    // BlockFixture base, whose destructor still resets the block. A log pointer left set would
    // dangle there.
    void TearDown() override { gErrorLog = nullptr; }

    // The caller owns the returned iterator. In most tests it dies before the fixture's block
    // does.
    std::unique_ptr<SDE_StitchIteratorColourBlock> iterate() { return std::unique_ptr<SDE_StitchIteratorColourBlock>(block->CreateStitchIterator()); }

    struct Visit {
        unsigned int index;
        Coordinate_T<int> position;
        int x, y;
        SD_COMMAND command;
        bool operator==(Visit const& o) const
        {
            return index == o.index && position == o.position && x == o.x && y == o.y && command == o.command;
        }
    };
    // Each visit pairs the position where a record starts with the move it makes, so position plus
    // (x, y) is the next position on a forward walk. inUserSpace affects only the position; the
    // moves come out as the iterator delivers them.
    static std::vector<Visit> walk(SDE_StitchIteratorColourBlock& it, SD_DIRECTION direction, int inUserSpace = 0)
    {
        std::vector<Visit> visits;
        it.First(direction);
        // The end is taken from IsDone, not from NextStitch's result, so the last record is still
        // visited before the step that leaves the data.
        while (!it.IsDone(direction)) {
            SD_STITCH_UM s;
            it.GetCurrentStitch(s);
            visits.push_back({it.GetCurrentStitchIndex(), it.GetCurrentStitchPosition(inUserSpace), static_cast<int>(s.x),
                static_cast<int>(s.y), s.command});
            it.NextStitch(direction);
        }
        return visits;
    }

    RecordingErrorLog errors;
};

// A stitch (10, 0), a command-1 record carrying (5, 5) and a stitch (0, 10), in
// the common encoding whose extended stitches carry a command.
SD_STITCH_DATA StitchCommandStitch()
{
    return MakeStitchData(SD_STITCH_DATA_COMMON, {10, 0, 0x80, 0x81, 5, 5, 0x80, 0x81, 0, 10}, 1, 1);
}
} // namespace

// An iterator without data reports done, so a walk loop ends before its first read. Each of the
// five calls logs exactly one line, and the list follows the call order, numbers included.
TEST_F(ColourBlockIterator, WithoutStitchDataNothingIsPositioned)
{
    auto it = iterate();
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
    EXPECT_FALSE(it->NextStitch(SD_DIRECTION_FORWARD));
    EXPECT_EQ(it->GoToStitch(1), 0u);
    const std::vector<std::string> expected = {
        "SDE_StitchIteratorColourBlock:297:current position not initialized",
        "SDE_StitchIteratorColourBlock:97:no stitch data",
        "SDE_StitchIteratorColourBlock:297:current position not initialized",
        "SDE_StitchIteratorColourBlock:315:current position not initialized",
        "SDE_StitchIteratorColourBlock:254:stitch data == NULL",
    };
    EXPECT_EQ(errors.lines, expected);
}

// A command record shares the index of the stitch after it, here 2, but its move still counts
// towards the position: (10, 0) plus (5, 5) puts the next stitch at (15, 5).
TEST_F(ColourBlockIterator, ForwardWalkCountsStitchesNotCommands)
{
    block->AddStitchData(StitchCommandStitch(), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(it->NextStitch(SD_DIRECTION_FORWARD));
    EXPECT_TRUE(it->NextStitch(SD_DIRECTION_FORWARD));
    EXPECT_FALSE(it->NextStitch(SD_DIRECTION_FORWARD));
    const std::vector<Visit> expected = {{1, {0, 0}, 10, 0, 0}, {2, {10, 0}, 5, 5, 1}, {2, {15, 5}, 0, 10, 0}};
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD), expected);
    // Two records carry index 2; the jump lands on the stitch, not on the command before it.
    EXPECT_EQ(it->GoToStitch(2), 2u);
    EXPECT_EQ(it->GetCurrentStitchPosition(0), Coordinate_T<int>(15, 5));
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ColourBlockIterator, BackwardWalkStartsAtTheEndAndComesBackToTheStart)
{
    block->AddStitchData(Chunk({{10, 0}, {0, 20}, {-5, 0}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    // A record has the same index and starting position in both directions. The last one starts at
    // (10, 20), the sum of the moves before it, not at the end of the pattern.
    const std::vector<Visit> expected = {{3, {10, 20}, -5, 0, 0}, {2, {10, 0}, 0, 20, 0}, {1, {0, 0}, 10, 0, 0}};
    EXPECT_EQ(walk(*it, SD_DIRECTION_BACKWARD), expected);
}

TEST_F(ColourBlockIterator, GoToStitchClampsAndSkipsLeadingCommands)
{
    block->AddStitchData(Chunk({{0, 0, 1}, {10, 0}, {20, 0}, {30, 0}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    // Moves off the first stitch, so that an ignored request for stitch 0 can be told from a jump
    // to the start.
    it->GoToStitch(2);
    EXPECT_EQ(it->GoToStitch(0), 0u);
    EXPECT_EQ(it->GetCurrentStitchIndex(), 2u); // unchanged
    struct Case {
        unsigned int asked, reached;
        Coordinate_T<int> position;
        // Position sums the moves before the stitch: stitch 3 starts at 10 + 20 = 30. Asking for 9
        // gives the last stitch, and asking for 1 passes over the leading command.
        int x;
    } cases[] = {{1, 1, {0, 0}, 10}, {2, 2, {10, 0}, 20}, {3, 3, {30, 0}, 30}, {9, 3, {30, 0}, 30}};
    for (Case const& c : cases) {
        EXPECT_EQ(it->GoToStitch(c.asked), c.reached) << c.asked;
        EXPECT_EQ(it->GetCurrentStitchPosition(0), c.position) << c.asked;
        SD_STITCH_UM s;
        it->GetCurrentStitch(s);
        EXPECT_EQ(static_cast<int>(s.x), c.x) << c.asked;
    }
}

TEST_F(ColourBlockIterator, InfoFormDeliversNothingWithoutTheCalculation)
{
    block->AddStitchData(Chunk(Steps(3, 10, 0)), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_FORWARD);
    ifcSDStitchXy stitch;
    // 77 and 99 are markers: both must survive, although the iterator stands on a stitch and the
    // calculation is switched on. No calculator factory exists here, so the block has no
    // calculator.
    stitch.setM_command(77);
    SD_STITCH_INFO info;
    info.thread_portion = 99;
    it->GetCurrentStitch(stitch, info);
    EXPECT_EQ(stitch.GetCommand(), 77);
    EXPECT_EQ(info.thread_portion, 99);
}

TEST_F(ColourBlockIterator, UserSpaceScalesTheMovesAndTheUserPositionOnly)
{
    block->AddStitchData(Chunk({{10, 0}, {0, 20}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    AffineTransform twice;
    twice.Scale(2.0f, 2.0f);
    it->SetUserSpace(twice);
    std::vector<Visit> visits = walk(*it, SD_DIRECTION_FORWARD);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[1].x, 0);
    EXPECT_EQ(visits[1].y, 40);
    EXPECT_EQ(visits[1].index, 2u);
    // Doubling turns the move (0, 20) into (0, 40), while the plain position stays at the unscaled
    // (10, 0). Only the walk asking for user space sees (20, 0).
    EXPECT_EQ(visits[1].position, Coordinate_T<int>(10, 0));
    visits = walk(*it, SD_DIRECTION_FORWARD, 1);
    EXPECT_EQ(visits[1].position, Coordinate_T<int>(20, 0));
    EXPECT_EQ(visits[0].x, 20);
}

TEST_F(ColourBlockIterator, CommonDataIsWalkedWithoutThePlacementWhosePositionStillApplies)
{
    block->AddStitchData(Chunk({{10, 0}, {0, 20}}), SD_STITCH_DATA_COMMON);
    AffineTransform turn;
    turn.Rotate(90);
    placeDesign(turn);
    block->SetOffset(Coordinate_T<int>(100, 0));
    auto designIt = iterate(); // type 1 asked, common data found: placement applies
    // Asking for the common type explicitly, rather than falling back to it, is what keeps the
    // quarter turn off the moves: (10, 0) stays as it is here but becomes (0, 10) for designIt.
    auto commonIt = iterate();
    commonIt->UseStitchDataType(SD_STITCH_DATA_COMMON);
    std::vector<Visit> placed = walk(*designIt, SD_DIRECTION_FORWARD);
    std::vector<Visit> bare = walk(*commonIt, SD_DIRECTION_FORWARD);
    EXPECT_EQ(placed[0].x, 0);
    EXPECT_EQ(placed[0].y, 10);
    EXPECT_EQ(bare[0].x, 10);
    EXPECT_EQ(bare[0].y, 0);
    // position under the block's own transform: rotated, offset 100 along the turned x axis
    EXPECT_EQ(bare[1].position, Coordinate_T<int>(0, 110));
    EXPECT_EQ(walk(*commonIt, SD_DIRECTION_FORWARD, 1)[1].position, Coordinate_T<int>(10, 0));
}

TEST_F(ColourBlockIterator, WithoutAutoRefreshTheUserSpaceNoLongerApplies)
{
    block->AddStitchData(Chunk({{10, 0}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    // Has to come before SetUserSpace: with refreshing off, the doubling is not taken up and the
    // move stays 10, not 20.
    it->SetAutoRefresh(0);
    AffineTransform twice;
    twice.Scale(2.0f, 2.0f);
    it->SetUserSpace(twice);
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD)[0].x, 10);
}

TEST_F(ColourBlockIterator, SameStitchDataTypeDoesNotRefresh)
{
    block->AddStitchData(Chunk({{10, 0}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    RCPtr<SDC_StitchDataContainer> other = block->GetStitchData(SD_STITCH_DATA_DESIGN);
    RCPtr<SDC_StitchDataContainer> none;
    RCPtr<SDC_StitchDataContainer> held = it->getStitchData();
    block->SetStitchData(none, SD_STITCH_DATA_DESIGN); // no refresh
    // Asking for the type already in use keeps the old container although the block's slot is now
    // empty. Changing the type looks the data up again, and with both slots empty that gives null.
    it->UseStitchDataType(SD_STITCH_DATA_DESIGN);
    EXPECT_EQ(it->getStitchData(), held);
    it->UseStitchDataType(SD_STITCH_DATA_COMMON);
    EXPECT_EQ(it->getStitchData(), nullptr);
}

TEST_F(ColourBlockIterator, DeletedBlockLeavesTheIteratorItsDataToWalk)
{
    block->AddStitchData(Chunk(Steps(5, 10, 0)), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    it->First(SD_DIRECTION_FORWARD);
    it->NextStitch(SD_DIRECTION_FORWARD);
    block.reset(); // while iterating; ASan checks the iterator's destruction too
    EXPECT_EQ(it->getItsSDE_IfcColourBlock(), nullptr);
    it->Refresh();
    // Starts at 1 for the step taken before the block went. From stitch 2 of 5, three more steps
    // succeed, making 4; the failing one leaves the position past the last move, at 5 * 10 = 50.
    unsigned int steps = 1;
    while (it->NextStitch(SD_DIRECTION_FORWARD)) ++steps;
    EXPECT_EQ(steps, 4u);
    EXPECT_EQ(it->GetCurrentStitchPosition(0), Coordinate_T<int>(50, 0));
}

TEST_F(ColourBlockIterator, CloneContinuesAtTheSameStitch)
{
    block->AddStitchData(Chunk({{10, 0}, {20, 0}, {30, 0}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    it->SetAutoRefresh(0);
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_FORWARD);
    it->NextStitch(SD_DIRECTION_FORWARD);
    std::unique_ptr<SDE_StitchIteratorColourBlock> clone(static_cast<SDE_StitchIteratorColourBlock*>(it->Clone()));
    EXPECT_EQ(clone->GetCurrentStitchIndex(), 2u);
    EXPECT_EQ(clone->GetCurrentStitchPosition(0), Coordinate_T<int>(10, 0));
    // The clone takes over the place in the data but not the refresh setting, which was 0 on the
    // original. It also registers with the block as a second iterator.
    EXPECT_EQ(clone->getAutoRefresh(), 1);
    EXPECT_EQ(block->getItsSDE_StitchIteratorColourBlock().size(), 2u);
    SD_STITCH_UM s;
    clone->GetCurrentStitch(s);
    EXPECT_EQ(static_cast<int>(s.x), 20);
}

TEST_F(ColourBlockIterator, NewStitchDataMidWalkReanchorsAtTheSameIndex)
{
    block->AddStitchData(Chunk(Steps(6, 10, 0)), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    // A second attached iterator, never positioned, which has to survive the replacement as well.
    auto clone = std::unique_ptr<SDE_IfcStitchIterator>(it->Clone());
    it->GoToStitch(3);
    // The old chunk's last reference goes with the replacement.
    block->AddStitchData(Chunk(Steps(6, 0, 7)), SD_STITCH_DATA_DESIGN);
    EXPECT_EQ(it->GetCurrentStitchIndex(), 3u);
    // The index is kept and the position recomputed from the new moves: two moves of 7 come before
    // stitch 3, giving 14. Stitches 4, 5 and 6 are then left to step to.
    EXPECT_EQ(it->GetCurrentStitchPosition(0), Coordinate_T<int>(0, 14));
    SD_STITCH_UM s;
    it->GetCurrentStitch(s);
    EXPECT_EQ(static_cast<int>(s.y), 7);
    unsigned int left = 0;
    while (it->NextStitch(SD_DIRECTION_FORWARD)) ++left;
    EXPECT_EQ(left, 3u);
}

TEST_F(ColourBlockIterator, TransformMidWalkAndShorterDataReanchorOrEnd)
{
    block->AddStitchData(Chunk(Steps(6, 10, 0)), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    it->GoToStitch(4);
    AffineTransform turn;
    turn.Rotate(90);
    block->ApplyTransform(turn);
    EXPECT_EQ(it->GetCurrentStitchIndex(), 4u);
    // Three moves of 10 precede stitch 4, so (30, 0) turns into (0, 30).
    EXPECT_EQ(it->GetCurrentStitchPosition(0), Coordinate_T<int>(0, 30));
    block->AddStitchData(Chunk(Steps(2, 1, 1)), SD_STITCH_DATA_DESIGN);
    // The new data has only two stitches, so index 4 has no counterpart. The iterator ends instead
    // of falling back to the last stitch, and a read leaves the marker 99 alone.
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
    SD_STITCH_UM s;
    s.x = VFIXED(99);
    it->GetCurrentStitch(s);
    EXPECT_EQ(static_cast<int>(s.x), 99);
    // removed data: unpositioned, never reading freed bytes
    RCPtr<SDC_StitchDataContainer> none;
    block->SetStitchData(none, SD_STITCH_DATA_DESIGN);
    block->SetOffset(Coordinate_T<int>(1, 1));
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
}

TEST_F(ColourBlockIterator, AfterTheEndThereIsNoStitchInEitherDirection)
{
    block->AddStitchData(Chunk({{10, 0}, {0, 10}}), SD_STITCH_DATA_DESIGN);
    auto it = iterate();
    // Past either end both read overloads must leave their output untouched, shown by a different
    // marker in each. New data does not revive an ended walk; only a fresh First, as in walk(),
    // does here.
    for (SD_DIRECTION direction : {SD_DIRECTION_FORWARD, SD_DIRECTION_BACKWARD}) {
        walk(*it, direction);
        ASSERT_TRUE(it->IsDone(direction));
        SD_STITCH_UM s;
        s.x = VFIXED(123);
        it->GetCurrentStitch(s);
        ifcSDStitchXy xy;
        xy.setM_x(VFIXED(321));
        it->GetCurrentStitch(xy);
        EXPECT_EQ(static_cast<int>(s.x), 123) << direction;
        EXPECT_EQ(static_cast<int>(xy.GetX()), 321) << direction;
        // and a new chunk keeps it there
        block->AddStitchData(Chunk({{10, 0}, {0, 10}}), SD_STITCH_DATA_DESIGN);
        EXPECT_TRUE(it->IsDone(direction)) << direction;
    }
}

TEST_F(ColourBlockIterator, BlocksOfAFixtureGiveTheirCountsAndPositions)
{
    // A design of 10 stitches as blocks of 4 and 6, and one of 20 as 5 and 15.
    struct Case {
        int count;
        Coordinate_T<int> offset;
        Move move;
    } cases[] = {{4, {0, 0}, {100, 0}}, {6, {400, 0}, {0, 100}}, {5, {0, 1000}, {-50, 20}}, {15, {-250, 1100}, {10, 10}}};
    AffineTransform place;
    place.Translate(1000.0f, 2000.0f);
    placeDesign(place);
    // The same block is reused, so each case replaces the data and offset of the one before. Case
    // two gives its fourth stitch the user position (1000 + 400, 2000 + 3 * 100) = (1400, 2300),
    // and the end lies one move past the last start, at (1400, 2600).
    for (Case const& c : cases) {
        block->AddStitchData(Chunk(Steps(c.count, c.move.x, c.move.y)), SD_STITCH_DATA_DESIGN);
        block->SetOffset(c.offset);
        EXPECT_EQ(block->GetProperties().NumberOfStitches, static_cast<unsigned int>(c.count));
        auto it = iterate();
        std::vector<Visit> visits = walk(*it, SD_DIRECTION_FORWARD, 1);
        ASSERT_EQ(visits.size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(visits[i].index, static_cast<unsigned int>(i + 1));
            EXPECT_EQ(visits[i].position,
                Coordinate_T<int>(1000 + c.offset.x + i * c.move.x, 2000 + c.offset.y + i * c.move.y));
        }
        EXPECT_EQ(EndPositionOf(block->GetProperties()),
            Coordinate_T<int>(1000 + c.offset.x + c.count * c.move.x, 2000 + c.offset.y + c.count * c.move.y));
    }
}
