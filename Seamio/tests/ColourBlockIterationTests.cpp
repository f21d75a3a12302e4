// Colour-block iterators of one design and of a composite design: walks in both
// directions with running stitch counts and block numbers, empty designs and
// children skipped, copies between iterators, clones, designs deleted under a
// walk; the colour-block facade (defaults without a block, properties in user
// space) and the cutwork-needle facade.
#include <memory>

#include "DesignIterationTestSupport.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"

using namespace iterationtest;
using designtest::TestComposite;

namespace {
using Blocks = std::unique_ptr<SDE_IfcColourBlockIterator>;

// One block as a walk meets it: number counts blocks from 1, and before is the running stitch
// count, 0 where the walk starts and negative on the way back.
struct Step {
    int number;
    int before;
};

// First, IsDone and Next get the same direction. First also restarts the count, so one iterator
// can be walked repeatedly.
std::vector<Step> walk(SDE_IfcColourBlockIterator& it, SD_DIRECTION d)
{
    std::vector<Step> steps;
    for (it.First(d); !it.IsDone(d); it.Next(d)) steps.push_back({it.GetCurrentColourBlockInDesignIndex(), it.GetStitchesBeforeCurrent()});
    return steps;
}

// EXPECT_EQ on vectors of Step needs this, in the namespace of Step so that argument-dependent
// lookup finds it.
bool operator==(Step const& a, Step const& b) { return a.number == b.number && a.before == b.before; }

class ColourBlockIteration : public IterationTest {};
} // namespace

TEST_F(ColourBlockIteration, DesignWithoutBlocksIsDoneInBothDirections)
{
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {}));
    Blocks it(design->CreateColourBlockIterator());
    ASSERT_NE(dynamic_cast<SDE_ColourBlockIteratorSingle*>(it.get()), nullptr);
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    it->First(SD_DIRECTION_BACKWARD);
    // 0 means no block, since numbers start at 1.
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 0);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(it->GetCurrentColourBlock(), nullptr);
}

TEST_F(ColourBlockIteration, SingleWalkNumbersAndCountsTheBlocks)
{
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {10, 20, 30}));
    Blocks it(design->CreateColourBlockIterator());
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD), (std::vector<Step> {{1, 0}, {2, 10}, {3, 30}}));
    // Backwards the count falls by the size of the block stepped onto: 20 from block 3 to 2, then
    // 10 more, to -30.
    EXPECT_EQ(walk(*it, SD_DIRECTION_BACKWARD), (std::vector<Step> {{3, 0}, {2, -20}, {1, -30}}));
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentColourBlock(), design->GetColourBlockAt(0));
    // Next returns 1 when it lands on a block and 0 when it steps past the last.
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    // a direction of neither kind steps forward without counting
    it->First(SD_DIRECTION_FORWARD);
    it->Next(static_cast<SD_DIRECTION>(2));
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    EXPECT_EQ(it->GetStitchesBeforeCurrent(), 0);
    // With the automatic count switched off the block numbers still advance, but the stitch count
    // stays 0.
    it->SetAutoStitchIndex(0);
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD), (std::vector<Step> {{1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(ColourBlockIteration, CompositeWalkChainsItsDesignsAndSkipsEmptyOnes)
{
    TestComposite root(mutex);
    root.AddChildDesign(Normal(mutex, {}));
    root.AddChildDesign(Normal(mutex, {4, 6}));
    auto* inner = new TestComposite(mutex);
    inner->AddChildDesign(Normal(mutex, {5}));
    // The nested composite's block gets number 3 as if it belonged to a direct child, while the
    // empty first design takes no number.
    root.AddChildDesign(inner);
    root.AddChildDesign(Normal(mutex, {7}));
    Blocks it(root.CreateColourBlockIterator());
    ASSERT_NE(dynamic_cast<SDE_ColourBlockIteratorComposite*>(it.get()), nullptr);
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD), (std::vector<Step> {{1, 0}, {2, 4}, {3, 10}, {4, 15}}));
    // The block sizes are 4, 6, 5 and 7, so the way back gives 0, -5, -5 - 6 = -11 and -11 - 4 =
    // -15.
    EXPECT_EQ(walk(*it, SD_DIRECTION_BACKWARD), (std::vector<Step> {{4, 0}, {3, -5}, {2, -11}, {1, -15}}));
}

TEST_F(ColourBlockIteration, GoToCopiesOnlyBetweenSingleIterators)
{
    std::unique_ptr<SDE_NormalDesign> one(Normal(mutex, {1, 2, 3}));
    std::unique_ptr<SDE_NormalDesign> two(Normal(mutex, {4, 5}));
    TestComposite root(mutex);
    root.AddChildDesign(Normal(mutex, {1}));
    Blocks a(one->CreateColourBlockIterator());
    Blocks b(two->CreateColourBlockIterator());
    Blocks c1(root.CreateColourBlockIterator());
    Blocks c2(root.CreateColourBlockIterator());
    b->First(SD_DIRECTION_FORWARD);
    b->Next(SD_DIRECTION_FORWARD);
    // 0 is success. The copy takes over the other iterator's place and count: block 2 of two,
    // after the 4 stitches of its first block.
    EXPECT_EQ(a->GoTo(b.get()), 0);
    EXPECT_EQ(a->GetCurrentColourBlock(), two->GetColourBlockAt(1));
    EXPECT_EQ(a->GetStitchesBeforeCurrent(), 4);
    // the copy now observes the other design: deleting it ends the copy's walk
    two.reset();
    EXPECT_EQ(a->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(a->GetCurrentColourBlock(), nullptr);
    // Two composite iterators are refused with 13, a mixed pair with 1 whichever side is the
    // target.
    EXPECT_EQ(c1->GoTo(c2.get()), 13);
    EXPECT_EQ(a->GoTo(c1.get()), 1);
    EXPECT_EQ(c1->GoTo(a.get()), 1);
}

TEST_F(ColourBlockIteration, CloneKeepsThePlaceWithItsOwnFacades)
{
    TestComposite root(mutex);
    root.AddChildDesign(Normal(mutex, {3, 4}));
    root.AddChildDesign(Normal(mutex, {5}));
    Blocks it(root.CreateColourBlockIterator());
    AffineTransform twice;
    twice.Scale(2.0f, 2.0f);
    // Set before cloning, so the identity expected of the copy below shows that the user space is
    // not carried over.
    it->SetUserSpace(twice);
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    Blocks copy(it->Clone());
    EXPECT_EQ(copy->GetCurrentColourBlock(), it->GetCurrentColourBlock());
    // The place is the third block, in the second design, after 3 + 4 = 7 stitches.
    EXPECT_EQ(copy->GetStitchesBeforeCurrent(), 7);
    EXPECT_NE(copy->GetColourBlockIfc(), it->GetColourBlockIfc());
    EXPECT_TRUE(static_cast<SDE_CI_ColourBlockFacade*>(copy->GetColourBlockIfc())->getItsUserSpace().IsIdentity());
    // Stepping the copy past the last block must not move the iterator it came from.
    EXPECT_EQ(copy->Next(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 0);
}

TEST_F(ColourBlockIteration, DeletedDesignsEndTheirWalks)
{
    auto* design = Normal(mutex, {2, 3});
    Blocks single(design->CreateColourBlockIterator());
    single->First(SD_DIRECTION_FORWARD);
    delete design;
    EXPECT_EQ(single->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(single->IsDone(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(single->GetCurrentColourBlock(), nullptr);
    // The facade outlives the design and answers 0 in place of a node id.
    EXPECT_EQ(single->GetColourBlockIfc()->GetNodeId(), 0);

    // the composite's iterator lets go of the walk over the freed composite
    auto* root = new TestComposite(mutex);
    root->AddChildDesign(Normal(mutex, {2}));
    root->AddChildDesign(Normal(mutex, {3}));
    Blocks composite(root->CreateColourBlockIterator());
    composite->First(SD_DIRECTION_FORWARD);
    delete root;
    EXPECT_EQ(composite->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(composite->Next(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(composite->GetCurrentColourBlock(), nullptr);
    EXPECT_EQ(composite->GetCurrentColourBlockInDesignIndex(), 0);
    composite->First(SD_DIRECTION_FORWARD);
    // The report is matched by class, number and text, so a change to any of them in the iterator
    // has to be made here too.
    EXPECT_TRUE(reported("SDE_ColourBlockIteratorComposite", 118, "no valid design iterator"));
}

TEST_F(ColourBlockIteration, FacadePropertiesInUserSpace)
{
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {4, 6}, {{0, 0}, {100, 50}}));
    Blocks it(design->CreateColourBlockIterator());
    // The facade is fetched once, before First, and then follows the iterator from block to block.
    ifcSDColourBlockCreate* facade = it->GetColourBlockIfc();
    it->First(SD_DIRECTION_FORWARD);
    SDE_IfcColourBlock* block = it->GetCurrentColourBlock();
    block->CalculateStaticWindow();
    const SD_DESIGN_PROPERTIES own = block->GetProperties();
    // No user space is set yet, so the facade must give the block's own values.
    SD_DESIGN_PROPERTIES p = facade->GetProperties();
    EXPECT_EQ(p.NumberOfStitches, own.NumberOfStitches);
    EXPECT_EQ(p.flags, own.flags);
    EXPECT_EQ(p.StaticWindow.x2, own.StaticWindow.x2);
    EXPECT_EQ(p.TheoreticalThreadLength, own.TheoreticalThreadLength);

    AffineTransform twice;
    twice.Scale(2.0f, 1.0f);
    it->SetUserSpace(twice);
    it->Next(SD_DIRECTION_FORWARD);
    block = it->GetCurrentColourBlock();
    p = facade->GetProperties();
    EXPECT_EQ(p.TheoreticalThreadLength, 2 * block->GetProperties().TheoreticalThreadLength);
    // The window was calculated for the first block alone, so for the second the facade gives
    // zeros and a clear valid flag until it is told to calculate.
    EXPECT_EQ(p.StaticWindow.x1, 0);
    EXPECT_EQ(p.StaticWindow.y2, 0);
    EXPECT_EQ(p.flags & kStaticWindowValid, 0u);
    facade->CalculateStaticWindow();
    Rect_T<int> covered;
    // The expected corners come from the block's covered area under the same transform, a separate
    // way to the same numbers.
    block->GetCoveredArea(twice, covered);
    p = facade->GetProperties();
    EXPECT_EQ(p.StaticWindow.x1, covered.x1);
    EXPECT_EQ(p.StaticWindow.x2, covered.x2);
    EXPECT_EQ(p.flags & kStaticWindowValid, kStaticWindowValid);
    // The offset is given unscaled: x stays 100 although the user space doubles x.
    EXPECT_EQ(facade->GetOffset(), Coordinate_T<int>(100, 50));
    EXPECT_EQ(facade->GetNodeId(), block->GetNodeId());
    std::unique_ptr<SDE_StitchIteratorColourBlock> stitches(static_cast<SDE_CI_ColourBlockFacade*>(facade)->CreateStitchIterator());
    ASSERT_NE(stitches, nullptr);
    EXPECT_EQ(stitches->getItsSDE_IfcColourBlock(), block);
}

TEST_F(ColourBlockIteration, FacadeWithoutABlockGivesDefaults)
{
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {4}));
    Blocks it(design->CreateColourBlockIterator());
    auto* facade = static_cast<SDE_CI_ColourBlockFacade*>(it->GetColourBlockIfc());
    // Walks past the last block, which leaves the facade without one.
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD);) it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetNodeId(), 0);
    EXPECT_EQ(facade->GetOffset(), Coordinate_T<int>(0, 0));
    const SD_STITCH_DATA data = facade->GetStitchdata(SD_STITCH_DATA_DESIGN);
    EXPECT_EQ(data.containerType, 255u);
    EXPECT_EQ(data.version, 255);
    EXPECT_EQ(data.data, nullptr);
    EXPECT_EQ(data.size, 0u);
    unsigned short first = 9, second = 9;
    facade->GetParentShapeNodeId(first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    SD_STITCH_DATA chunk = colourblocktest::Chunk(colourblocktest::Steps(3, 10, 0));
    EXPECT_EQ(facade->AddStitchData(chunk, SD_STITCH_DATA_DESIGN), 0u);
    // The refused chunk was not taken over, so its buffer is still the test's to free, and the
    // design keeps its 4 stitches.
    delete[] chunk.data;
    EXPECT_EQ(design->GetProperties().NumberOfStitches, 4u);
    // Unlike the node ids above, which are set to 0, the length is left as it was, so a caller has
    // to give it a value beforehand.
    int length = -7;
    facade->GetThreadLength(length);
    EXPECT_EQ(length, -7);
    EXPECT_EQ(facade->CreateStitchIterator(), nullptr);
    EXPECT_EQ(facade->GetCuttingNeedleTechniqueColourBlockIfc(), nullptr);
    EXPECT_EQ(facade->GetProperties().NumberOfStitches, 0u);
}

TEST_F(ColourBlockIteration, CuttingNeedleFacadeFollowsTheCurrentBlock)
{
    // The first and third blocks have a technique and the second has none, so the walk passes
    // through a gap.
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {1, 1, 1}));
    design->GetColourBlockAt(0)->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_45);
    design->GetColourBlockAt(2)->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_135);
    Blocks it(design->CreateColourBlockIterator());
    ifcSDColourBlockCreate* facade = it->GetColourBlockIfc();
    it->First(SD_DIRECTION_FORWARD);
    ifcSDCuttingNeedleTechniqueColourBlock* technique = facade->GetCuttingNeedleTechniqueColourBlockIfc();
    ASSERT_NE(technique, nullptr);
    // The facade hands out an object of its own and not the block's.
    EXPECT_NE(technique, design->GetColourBlockAt(0)->GetCuttingNeedleTechniqueColourBlockIfc());
    // Starts at a value other than the expected one, so a call that sets nothing is noticed.
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_0;
    technique->GetType(type);
    EXPECT_EQ(type, SD_CUTTING_NEEDLE_45);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetCuttingNeedleTechniqueColourBlockIfc(), nullptr);
    it->Next(SD_DIRECTION_FORWARD);
    // The same object comes back, now showing the third block, so a pointer kept from the first
    // one still works.
    EXPECT_EQ(facade->GetCuttingNeedleTechniqueColourBlockIfc(), technique);
    technique->GetType(type);
    EXPECT_EQ(type, SD_CUTTING_NEEDLE_135);
    it->Next(SD_DIRECTION_FORWARD);
    // Past the end the kept technique leaves type alone. 90 differs from the last block's 135, so
    // a stale answer would show.
    type = SD_CUTTING_NEEDLE_90;
    technique->GetType(type);
    EXPECT_EQ(type, SD_CUTTING_NEEDLE_90);
}
