// Thread portions in the colour-block stitch iterator: the three-stitch window
// in user space, the calculation per step and the running total.
#include <gtest/gtest.h>

#include "ColourBlockTestSupport.h"

using namespace colourblocktest;

namespace {

// Supplies an iterator over a single chunk and a flat view of its three-stitch window. The window
// tests declare the calculator factory before the iterator, so the factory is also destroyed after
// it.
class ThreadPortionIterator : public ::testing::Test, public BlockFixture {
protected:
    // Each call adds another chunk to the block, so a test should call it once. The unique_ptr
    // owns the iterator that the block creates.
    std::unique_ptr<SDE_StitchIteratorColourBlock> iterator(std::vector<Move> const& moves)
    {
        block->AddStitchData(Chunk(moves), SD_STITCH_DATA_DESIGN);
        return std::unique_ptr<SDE_StitchIteratorColourBlock>(block->CreateStitchIterator());
    }
    // The order is the current vector, the next one and the one after that, each as x and y. New
    // vectors enter at the back and push the others forward.
    static std::vector<int> window(SDE_StitchIteratorColourBlock const& it)
    {
        ThreadPortionCalculatorInputParams const* in = it.getItsThreadPortionCalculatorInputParams();
        return {in->x, in->y, in->nx, in->ny, in->nnx, in->nny};
    }
};

// No calculator factory exists in this test, so switching the calculation on has no effect.
TEST_F(ThreadPortionIterator, WithoutACalculatorTheSwitchAloneDoesNothing)
{
    auto it = iterator({{100, 0}, {0, 200}});
    it->SetThreadPortionCalculation(1);
    EXPECT_FALSE(it->isTPCEnabled());
    it->First(SD_DIRECTION_FORWARD);
    ifcSDStitchXy stitch;
    // The values 77 and 55 are there to be found again: without a calculator GetCurrentStitch must
    // write to neither argument.
    stitch.setM_x(VFIXED(77));
    SD_STITCH_INFO info;
    info.stitch_length = 55;
    it->GetCurrentStitch(stitch, info);
    EXPECT_EQ(stitch.GetX(), VFIXED(77));
    EXPECT_EQ(info.stitch_length, 55);
}

TEST_F(ThreadPortionIterator, FirstFillsTheWindowAndWalksSumThePortions)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}, {300, 0}, {0, -50}});
    it->SetThreadPortionCalculation(1);
    ASSERT_TRUE(it->isTPCEnabled());
    it->First(SD_DIRECTION_FORWARD);
    // three records pushed into an empty window: the current stitch and the two after it
    EXPECT_EQ(window(*it), (std::vector<int> {100, 0, 0, 200, 300, 0}));
    ifcSDStitchXy stitch;
    SD_STITCH_INFO info;
    it->GetCurrentStitch(stitch, info);
    // First fills the window but calculates nothing yet, so the total begins at zero.
    EXPECT_EQ(info.thread_length, 0);
    EXPECT_EQ(stitch.GetX(), VFIXED(100));
    int total = 0;
    for (int k = 1; k <= 3; ++k) {
        it->NextStitch(SD_DIRECTION_FORWARD);
        // The output parameters hold the portion of the latest step only. The iterator keeps the
        // running sum, which is rebuilt here for comparison.
        total += it->getItsThreadPortionCalculatorOutputParamsEmb()->stitch_length_comp;
        it->GetCurrentStitch(stitch, info);
        EXPECT_EQ(info.thread_length, total) << k;
        EXPECT_EQ(info.stitch_length, it->getItsThreadPortionCalculatorOutputParamsEmb()->stitch_length) << k;
    }
    // past the data the window takes zero vectors
    EXPECT_EQ(window(*it), (std::vector<int> {0, -50, 0, 0, 0, 0}));
    EXPECT_GT(total, 0);
}

// First pushes only the records that exist. With two of them the front slot keeps its zero vector,
// and the first record sits in the middle instead of at the front.
TEST_F(ThreadPortionIterator, TwoRecordsLeaveTheWindowStartingEmpty)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}});
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(window(*it), (std::vector<int> {0, 0, 100, 0, 0, 200}));
}

TEST_F(ThreadPortionIterator, WindowIsInUserSpace)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}, {300, 0}});
    AffineTransform turn;
    turn.Rotate(90);
    // Set before First, because the vectors are transformed as they enter the window.
    it->SetUserSpace(turn);
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_FORWARD);
    // A quarter turn takes (x, y) to (-y, x), so (100, 0) becomes (0, 100) and (0, 200) becomes
    // (-200, 0).
    EXPECT_EQ(window(*it), (std::vector<int> {0, 100, -200, 0, 0, 300}));
}

TEST_F(ThreadPortionIterator, GoToStitchRestartsFromTheTarget)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}, {300, 0}, {0, -50}, {7, 7}});
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_FORWARD);
    // Two steps build up a total first. Without them the zero below would prove nothing about the
    // restart.
    it->NextStitch(SD_DIRECTION_FORWARD);
    it->NextStitch(SD_DIRECTION_FORWARD);
    it->GoToStitch(3);
    ifcSDStitchXy stitch;
    SD_STITCH_INFO info;
    it->GetCurrentStitch(stitch, info);
    EXPECT_EQ(info.thread_length, 0);
    // the target and the two records after it close the window
    std::vector<int> w = window(*it);
    // Only the last two vectors are compared, so this check does not fix what the front slot holds
    // after a jump.
    EXPECT_EQ(std::vector<int>(w.begin() + 2, w.end()), (std::vector<int> {0, -50, 7, 7}));
}

// Thread portions are worked out walking forward only. A backward start leaves the window at zero
// even though the calculation is switched on.
TEST_F(ThreadPortionIterator, FirstBackwardCalculatesNothing)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}});
    it->SetThreadPortionCalculation(1);
    it->First(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(window(*it), (std::vector<int> {0, 0, 0, 0, 0, 0}));
}

// A calculator carries state from stitch to stitch, so two iterators sharing one would disturb
// each other's results. The clone gets its own when it is made, before anything is switched on.
TEST_F(ThreadPortionIterator, CloneStartsSwitchedOffWithACalculatorOfItsOwn)
{
    OwningCalculatorFactory factory;
    auto it = iterator({{100, 0}, {0, 200}});
    it->SetThreadPortionCalculation(1);
    // The count is taken after the original has its calculator, so the difference of one belongs
    // to the clone.
    const std::size_t made = factory.made.size();
    std::unique_ptr<SDE_IfcStitchIterator> copy(it->Clone());
    auto* clone = static_cast<SDE_StitchIteratorColourBlock*>(copy.get());
    EXPECT_FALSE(clone->isTPCEnabled());
    EXPECT_EQ(factory.made.size(), made + 1);
    EXPECT_NE(clone->getItsThreadPortionCalculatorEmb(), it->getItsThreadPortionCalculatorEmb());
    // switched on only after positioning: nothing is read through an empty window
    clone->SetThreadPortionCalculation(1);
    // There is nothing to compare here. The step passes if it runs through a window that First
    // never filled.
    clone->NextStitch(SD_DIRECTION_FORWARD);
}

} // namespace
