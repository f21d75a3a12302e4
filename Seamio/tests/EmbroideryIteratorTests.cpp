// The embroidery iterator: walks by design, colour block and stitch, stitch
// indexes in the block, design and embroidery, jump stitches between designs and
// blocks, a root deleted under the walk and restarts on its notifications; and
// its positioning on a stitch index, a node id or another iterator's place.
#include <memory>

#include "DesignIterationTestSupport.h"
#include "StitchDataTestSupport.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/DesignIteration/SDE_EmbroideryIterator.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"

using namespace iterationtest;
using designtest::TestComposite;

namespace {
using Embroidery = std::unique_ptr<ifcSDEmbroideryIterator>;

// The fixture for walks over one composite root. Its tests rely on the stitch counts that SetUp
// gives the two designs, and they either use that root or put a new one in its place. An iterator
// made here is a local of its test, so it goes before the root unless the test deletes the root on
// purpose.
class EmbroideryIterator : public IterationTest {
protected:
    // Design a has blocks of 4 and 6 stitches and b has blocks of 5 and 15. In embroidery
    // numbering a therefore holds stitches 1 to 10 and b holds 11 to 30, with block edges at 4/5
    // and 15/16. Changing these counts shifts the expected indexes in many of the tests below.
    void SetUp() override
    {
        IterationTest::SetUp();
        a = Normal(mutex, {4, 6});
        b = Normal(mutex, {5, 15});
        root->AddChildDesign(a);
        root->AddChildDesign(b);
    }
    // Hands back an iterator already standing on the first design, so a test can call NextDesign
    // straight away. The caller owns it, and it walks whatever root is current at the time of the
    // call.
    Embroidery iterator(SD_ITERATOR_MODE mode = SD_ITERATOR_MODE_FLAT)
    {
        Embroidery it(root->CreateEmbroideryIterator(mode));
        it->FirstDesign(SD_DIRECTION_FORWARD);
        return it;
    }
    // Reading the jump stitch is not free of effect: the command is reported once and reads as 0
    // the next time, while x and y stay. A test that needs the command must take it from the first
    // call after the step.
    static void jump(ifcSDEmbroideryIterator& it, int& command, int& x, int& y)
    {
        ifcSDStitchXy s;
        it.GetJumpStitch(s);
        command = s.GetCommand();
        x = static_cast<int>(s.GetX());
        y = static_cast<int>(s.GetY());
    }

    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>(mutex);
    // Both pointers are set for the root built in SetUp. A test that replaces root must not use
    // them afterwards.
    SDE_NormalDesign* a = nullptr;
    SDE_NormalDesign* b = nullptr;
};
} // namespace

// Each level must be started with its First call inside the level above and ends on its own
// IsDone. The 4 + 6 + 5 + 15 stitches have to come out as 30 indexes running from 1 to 30 without
// a gap or a repeat at a block or design edge.
TEST_F(EmbroideryIterator, ThreeNestedLoopsWalkEveryStitch)
{
    Embroidery it = iterator(SD_ITERATOR_MODE_DEEP);
    EXPECT_EQ(it->GetCurrentDesignIndex(), 1);
    std::vector<unsigned int> indexes;
    int designs = 0;
    for (it->FirstDesign(SD_DIRECTION_FORWARD); !it->IsDoneDesign(SD_DIRECTION_FORWARD); it->NextDesign(SD_DIRECTION_FORWARD)) {
        ++designs;
        for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
             it->NextColourBlock(SD_DIRECTION_FORWARD))
            for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD))
                indexes.push_back(it->GetCurrentStitchInEmbroideryIndex());
    }
    EXPECT_EQ(designs, 2);
    ASSERT_EQ(indexes.size(), 30u);
    for (unsigned int i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], i + 1);
    it->FirstDesign(SD_DIRECTION_FORWARD);
    // NextDesign answers 1 when it has moved to a design and 0 when there is none left, so with
    // two designs the second call fails.
    EXPECT_EQ(it->NextDesign(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->NextDesign(SD_DIRECTION_FORWARD), 0);
    // lower levels left out start in the stored direction
    it->FirstDesign(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 1);
    EXPECT_EQ(it->GetCurrentStitchInDesignIndex(), 1u);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), a->GetNodeId());
}

// Uses a first design of 12 stitches and a second one with blocks of 5 and 7, so that the three
// counts differ at the place tested.
TEST_F(EmbroideryIterator, StitchIndexesInBlockDesignAndEmbroidery)
{
    root = std::make_unique<TestComposite>(mutex);
    root->AddChildDesign(Normal(mutex, {12}));
    root->AddChildDesign(Normal(mutex, {5, 7}));
    Embroidery it = iterator();
    it->NextDesign(SD_DIRECTION_FORWARD);
    it->FirstColourBlock(SD_DIRECTION_FORWARD);
    // The 12 stitches of the first design lie before this one, which makes it number 13.
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 13u);
    it->NextColourBlock(SD_DIRECTION_FORWARD);
    // The step to the next block already stands on its first stitch, so two more steps reach the
    // third. That is 5 + 3 = 8 in the design and 12 + 8 = 20 in the embroidery.
    it->NextStitch(SD_DIRECTION_FORWARD);
    it->NextStitch(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 3u);
    EXPECT_EQ(it->GetCurrentStitchInDesignIndex(), 8u);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 20u);
    // With the counting off the indexes are not kept, and 0, which is no valid stitch index, is
    // the answer. Each of the three getters leaves a report of its own.
    it->SetAutoStitchIndex(0);
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 0u);
    EXPECT_EQ(it->GetCurrentStitchInDesignIndex(), 0u);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 0u);
    EXPECT_TRUE(reported("SDE_EmbroideryIterator", 277, "auto stitch index is turned OFF"));
    EXPECT_TRUE(reported("SDE_EmbroideryIterator", 300, "auto stitch index is turned OFF"));
    EXPECT_TRUE(reported("SDE_EmbroideryIterator", 324, "auto stitch index is turned OFF"));
}

// The jump is the offset from the last stitch of one design to the start of the next. The
// ten-stitch block starts at (0, 50) and ends at (100, 50), so reaching (130, 20) takes (30, -30).
TEST_F(EmbroideryIterator, JumpStitchFromTheEndOfOneDesignToTheStartOfTheNext)
{
    root = std::make_unique<TestComposite>(mutex);
    root->AddChildDesign(Normal(mutex, {10}, {{0, 50}}));
    root->AddChildDesign(Normal(mutex, {3}, {{130, 20}}));
    Embroidery it = iterator();
    EXPECT_EQ(it->NextDesign(SD_DIRECTION_FORWARD), 1);
    int command = 0, x = 0, y = 0;
    jump(*it, command, x, y);
    EXPECT_EQ(command, 128);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -30);
    // The second read finds the command already taken, but the offset is still there.
    jump(*it, command, x, y);
    EXPECT_EQ(command, 0);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -30);
    // off: a step leaves the jump stitch as it was
    it->FirstDesign(SD_DIRECTION_FORWARD);
    it->SetAutoJumpStitch(0);
    it->NextDesign(SD_DIRECTION_FORWARD);
    SD_STITCH_UM um;
    // GetJumpStitch fills in command, x and y only, so a z value set beforehand must survive the
    // call.
    um.z = VFIXED(9);
    it->GetJumpStitch(um);
    EXPECT_EQ(um.command, 0);
    EXPECT_EQ(static_cast<int>(um.x), 30);
    EXPECT_EQ(static_cast<int>(um.z), 9);
}

// The first block runs from (0, 0) to (20, 0) and the second starts at (50, 30), which gives (30,
// 30) before the turn.
TEST_F(EmbroideryIterator, JumpStitchBetweenBlocksTurnsWithTheUserSpace)
{
    root = std::make_unique<TestComposite>(mutex);
    root->AddChildDesign(Normal(mutex, {2, 2}, {{0, 0}, {50, 30}}));
    Embroidery it = iterator();
    AffineTransform quarter;
    quarter.Rotate(90);
    it->SetUserSpace(quarter);
    // Starts the block walk again now that the user space is set, so the step that follows is made
    // under the rotation.
    it->FirstColourBlock(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->NextColourBlock(SD_DIRECTION_FORWARD), 1);
    Coordinate_T<int> expected(30, 30);
    // The expected offset goes through the same transform, as a vector and not as a point, so the
    // test does not depend on which way a positive angle turns.
    quarter.TransformVector(expected);
    int command = 0, x = 0, y = 0;
    jump(*it, command, x, y);
    EXPECT_EQ(command, 128);
    EXPECT_EQ(x, expected.x);
    EXPECT_EQ(y, expected.y);
    // the last block: no step into the next design
    EXPECT_EQ(it->NextColourBlock(SD_DIRECTION_FORWARD), 0);
    // Only the block level is finished here. The design level must not be, or an outer loop over
    // designs would stop too early.
    EXPECT_EQ(it->IsDoneColourBlock(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->IsDoneDesign(SD_DIRECTION_FORWARD), 0);
}

// The iterator outlives its root in both modes. Calls on it must then answer as at the end of a
// walk instead of reaching into the deleted designs.
TEST_F(EmbroideryIterator, DeletedRootLeavesAnIteratorThatIsDone)
{
    for (SD_ITERATOR_MODE mode : {SD_ITERATOR_MODE_FLAT, SD_ITERATOR_MODE_DEEP}) {
        root = std::make_unique<TestComposite>(mutex);
        root->AddChildDesign(Normal(mutex, {3}));
        Embroidery it = iterator(mode);
        it->FirstColourBlock(SD_DIRECTION_FORWARD);
        it->FirstStitch(SD_DIRECTION_FORWARD);
        root.reset();
        EXPECT_EQ(it->IsDoneDesign(SD_DIRECTION_FORWARD), 1);
        // Restarting the blocks makes the iterator let go of the stitches it was holding, and with
        // no root there are no new ones to load.
        it->FirstColourBlock(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->IsDoneColourBlock(SD_DIRECTION_FORWARD), 1);
        EXPECT_EQ(it->IsDoneStitch(SD_DIRECTION_FORWARD), 1);
        EXPECT_EQ(it->NextStitch(SD_DIRECTION_FORWARD), 0);
        // The current design can still be called after the root is gone; it answers with node id
        // 0.
        EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), 0);
        EXPECT_EQ(it->GoToStitchInEmbroidery(2), 0);
    }
    EXPECT_TRUE(reported("SDE_DesignIteratorDeep", 153, "Root == NULL (deleted)"));
}

// A restart needs three things together: a flag that counts (0x800 or 0x1000, not 0x400), the node
// id of the root itself, and auto reset switched on. The last three cases each take one of these
// away.
TEST_F(EmbroideryIterator, RootNotificationsRestartTheWalk)
{
    struct Case {
        unsigned int flags;
        bool rootId;
        int autoReset;
        bool restarts;
    };
    const Case cases[] = {
        {0x800, true, 1, true}, {0x1000, true, 1, true}, {0x400, true, 1, false},
        {0x800, false, 1, false}, {0x800, true, 0, false},
    };
    for (Case const& c : cases) {
        Embroidery it = iterator();
        // Standing on the second design makes a restart visible, because the index falls from 2 to
        // 1.
        it->NextDesign(SD_DIRECTION_FORWARD);
        it->SetAutoReset(c.autoReset);
        static_cast<SDE_EmbroideryIterator*>(it.get())->NotifyPropertyStatusChanged(
            c.flags, c.rootId ? root->GetNodeId() : a->GetNodeId());
        EXPECT_EQ(it->GetCurrentDesignIndex(), c.restarts ? 1 : 2) << std::hex << c.flags;
    }
    // a child added to the root tells the iterator through the root
    Embroidery it = iterator();
    it->NextDesign(SD_DIRECTION_FORWARD);
    root->AddChildDesign(Normal(mutex, {1}));
    EXPECT_EQ(it->GetCurrentDesignIndex(), 1);
}

// Stitch 17 is 10 from design a, 5 from the first block of b and 2 more, so it is stitch 2 of
// block 2 and stitch 7 of its design. Stitch 7 lies behind that place and needs a move back: 4
// from the first block of a and 3 more.
TEST_F(EmbroideryIterator, GoToStitchInEmbroideryStepsByDesignsAndBlocks)
{
    Embroidery it = iterator();
    EXPECT_EQ(it->GoToStitchInEmbroidery(17), 17);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), b->GetNodeId());
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 2u);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 17u);
    EXPECT_EQ(it->GetCurrentStitchInDesignIndex(), 7u);
    EXPECT_EQ(it->GoToStitchInEmbroidery(7), 7);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), a->GetNodeId());
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 3u);
    // A number past the end is cut to the last stitch, and the return value is the stitch reached,
    // not the one asked for.
    EXPECT_EQ(it->GoToStitchInEmbroidery(100), 30);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 30u);
    // Zero names no stitch: the call returns 0 and the place stays where it was.
    EXPECT_EQ(it->GoToStitchInEmbroidery(0), 0);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 30u);
    // every index of the embroidery, in a shuffled order
    for (unsigned int n : {1u, 30u, 11u, 10u, 15u, 16u, 4u, 5u, 29u, 2u}) {
        EXPECT_EQ(it->GoToStitchInEmbroidery(n), static_cast<int>(n));
        EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), n);
    }
}

// The same numbering rules one and two levels down. The first block of a has 4 stitches, so stitch
// 5 of the design is the first of block 2.
TEST_F(EmbroideryIterator, GoToStitchInDesignAndInColourBlock)
{
    Embroidery it = iterator();
    EXPECT_EQ(it->GoToStitchInDesign(5), 5);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 1u);
    // The block move stays inside its block: 9 is cut to the 6 stitches there and does not run on
    // into the next design.
    EXPECT_EQ(it->GoToStitchInColourBlock(9), 6);
    EXPECT_EQ(it->GoToStitchInDesign(2), 2);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 1);
    EXPECT_EQ(it->GoToStitchInDesign(0), 0);
}

// The return value works the other way round from the stitch moves: 0 means found and 1 means not
// found.
TEST_F(EmbroideryIterator, GoToNodeIdFindsDesignsAndBlocks)
{
    Embroidery it = iterator();
    const unsigned short blockId = b->GetColourBlockAt(1)->GetNodeId();
    EXPECT_EQ(it->GoToNodeId(blockId), 0);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), b->GetNodeId());
    EXPECT_EQ(it->GetCurrentColourBlock()->GetNodeId(), blockId);
    EXPECT_EQ(it->GoToNodeId(a->GetNodeId()), 0);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), a->GetNodeId());
    EXPECT_EQ(it->GoToNodeId(0xFFF0), 1);
    // A failed search does not keep the old place; it leaves the walk done. A later search that
    // succeeds brings it back into use.
    EXPECT_EQ(it->IsDoneDesign(SD_DIRECTION_FORWARD), 1);
    // The root's own id is accepted as well and leads to its first design.
    EXPECT_EQ(it->GoToNodeId(root->GetNodeId()), 0);
    EXPECT_EQ(it->GetCurrentDesignIndex(), 1);
    EXPECT_EQ(it->IsDoneDesign(SD_DIRECTION_FORWARD), 0);
}

// Stitch 23 is 10 + 5 + 8, the eighth stitch in the second block of b.
TEST_F(EmbroideryIterator, GoToStitchTakesAnotherIteratorsPlace)
{
    Embroidery it = iterator();
    Embroidery other = iterator();
    other->GoToStitchInEmbroidery(23);
    EXPECT_EQ(it->GoToStitch(other.get()), 0);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 23u);
    EXPECT_EQ(it->GetCurrentColourBlock()->GetNodeId(), b->GetColourBlockAt(1)->GetNodeId());
    // The place is taken over once and the two iterators are not tied together, so moving the
    // other one has no effect here.
    other->NextStitch(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentStitchInEmbroideryIndex(), 23u);

    TestComposite elsewhere(mutex);
    elsewhere.AddChildDesign(Normal(mutex, {1}));
    Embroidery foreign(elsewhere.CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    // Places can be compared only under one root. A different root or a null pointer gives 1, and
    // the different root is also reported.
    EXPECT_EQ(it->GoToStitch(foreign.get()), 1);
    EXPECT_TRUE(reported("SDE_EmbroideryIterator", 504, "iterator root not same"));
    EXPECT_EQ(it->GoToStitch(nullptr), 1);

    Embroidery deep = iterator(SD_ITERATOR_MODE_DEEP);
    Embroidery deep2 = iterator(SD_ITERATOR_MODE_DEEP);
    // Both deep iterators share the root, yet the call does not return the 0 that the flat ones
    // do; callers have to check for more than 0 and 1.
    EXPECT_EQ(deep->GoToStitch(deep2.get()), 13);
}

// A normal design can be a root itself, without a composite above it. Nothing else owns it in this
// test, hence the unique_ptr. Stitch 4 is past the 3 of the first block, so it is the first of
// block 2.
TEST_F(EmbroideryIterator, LeafRootWalksItsOwnBlocks)
{
    std::unique_ptr<SDE_NormalDesign> leaf(Normal(mutex, {3, 2}));
    Embroidery it(leaf->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->GoToStitchInEmbroidery(4), 4);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    EXPECT_EQ(it->IsCurrentColourBlockPartOfPattern(), 0);
    // the stitch walk keeps the stitches it holds; nothing new is made
    leaf.reset();
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 1u);
    it->FirstColourBlock(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->IsDoneStitch(SD_DIRECTION_FORWARD), 1);
}

// The basting design is added after a and b but walked before them, which moves each of their
// stitches up by 3: a begins at 4 and the last stitch of b is 33.
TEST_F(EmbroideryIterator, BastingDesignsComeFirstAtEveryLevel)
{
    SDE_NormalDesign* basting = Normal(mutex, {3});
    root->addBasting(basting);
    Embroidery it = iterator();
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), basting->GetNodeId());
    EXPECT_EQ(it->GoToStitchInEmbroidery(4), 4);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), a->GetNodeId());
    EXPECT_EQ(it->GetCurrentStitchInDesignIndex(), 1u);
    EXPECT_EQ(it->GoToStitchInEmbroidery(2), 2);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), basting->GetNodeId());
    EXPECT_EQ(it->GoToStitchInEmbroidery(33), 33);
    EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), b->GetNodeId());
    EXPECT_EQ(it->GetCurrentStitchInColourBlockIndex(), 15u);
    // the composite's colour blocks: the basting design's block first
    std::unique_ptr<SDE_IfcColourBlockIterator> blocks(root->CreateColourBlockIterator());
    blocks->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(blocks->GetCurrentColourBlock(), basting->GetColourBlockAt(0));
    blocks->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(blocks->GetCurrentColourBlock(), a->GetColourBlockAt(0));
    // The block iterator counts the 3 basting stitches as lying before the first block of a.
    EXPECT_EQ(blocks->GetStitchesBeforeCurrent(), 3);
}

// The root holds designs of 3 and 5 stitches with a group between them, whose children have 4 + 4
// and 2 stitches. The walker stands inside the 4 + 4 design when it is deleted through the group,
// not through the root.
TEST_F(EmbroideryIterator, DesignDeletedThroughAnotherIteratorsFacadeUnderTheWalk)
{
    for (SD_ITERATOR_MODE mode : {SD_ITERATOR_MODE_FLAT, SD_ITERATOR_MODE_DEEP}) {
        root = std::make_unique<TestComposite>(mutex);
        auto* group = new TestComposite(mutex);
        SDE_NormalDesign* doomed = Normal(mutex, {4, 4});
        group->AddChildDesign(doomed);
        group->AddChildDesign(Normal(mutex, {2}));
        root->AddChildDesign(Normal(mutex, {3}));
        root->AddChildDesign(group);
        root->AddChildDesign(Normal(mutex, {5}));
        Embroidery walker = iterator(mode);
        // kept where it stands: no restart on the root's notice
        walker->SetAutoReset(0);
        const unsigned short doomedBlock = doomed->GetColourBlockAt(1)->GetNodeId();
        ASSERT_EQ(walker->GoToNodeId(doomedBlock), 0);
        walker->NextStitch(SD_DIRECTION_FORWARD);

        std::unique_ptr<SDE_IfcDesignIterator> other(root->CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
        other->First(SD_DIRECTION_FORWARD);
        other->Next(SD_DIRECTION_FORWARD);
        ifcSDCompositeDesign* composite = other->GetDesignIfc()->GetCompositeDesignIfc();
        ASSERT_NE(composite, nullptr);
        // Taken before the deletion, because doomed must not be followed afterwards.
        const unsigned short doomedId = doomed->GetNodeId();
        EXPECT_EQ(composite->DeleteChildDesign(doomedId), 1);

        // the walk stands on nothing that was freed and goes on
        ifcSDColourBlock* block = walker->GetCurrentColourBlock();
        // The walker may now have another block or none at all, so the pointer is tested first.
        EXPECT_NE(block ? block->GetNodeId() : 0, doomedBlock);
        walker->GetCurrentStitchInEmbroideryIndex();
        while (walker->NextColourBlock(SD_DIRECTION_FORWARD)) walker->GetCurrentStitchInDesignIndex();
        int designs = 0;
        while (walker->NextDesign(SD_DIRECTION_FORWARD)) ++designs;
        // The five-stitch design at the end of the root is still ahead of the walker.
        EXPECT_GE(designs, 1);
        EXPECT_EQ(walker->GoToNodeId(doomedId), 1);
        // The total shows that the deleted stitches no longer count: 3 + 2 + 5 leaves 10.
        EXPECT_EQ(walker->GoToStitchInEmbroidery(1000), 10);
        // and the composite goes as a whole
        other->First(SD_DIRECTION_FORWARD);
        other->Next(SD_DIRECTION_FORWARD);
        EXPECT_EQ(root->DeleteChildDesign(group->GetNodeId()), 1);
        walker->FirstDesign(SD_DIRECTION_FORWARD);
        int left = 0;
        for (; !walker->IsDoneDesign(SD_DIRECTION_FORWARD); walker->NextDesign(SD_DIRECTION_FORWARD)) ++left;
        EXPECT_EQ(left, 2);
        // It must answer with a design that still exists, not with the group that is gone.
        EXPECT_EQ(other->GetDesignIfc()->GetNodeId(), root->GetDesignAt(2)->GetNodeId());
    }
}

TEST_F(EmbroideryIterator, JumpStitchInformationWithACalculator)
{
    // Declared ahead of the iterator, so it is still there when the iterator is destroyed.
    colourblocktest::OwningCalculatorFactory factory;
    root = std::make_unique<TestComposite>(mutex);
    root->AddChildDesign(Normal(mutex, {10}, {{0, 50}}));
    root->AddChildDesign(Normal(mutex, {3}, {{130, 20}}));
    Embroidery it = iterator();
    it->SetThreadPortionCalculation(1);
    it->NextDesign(SD_DIRECTION_FORWARD);
    ifcSDStitchXy stitch;
    SD_STITCH_INFO info;
    it->GetJumpStitch(stitch, info);
    EXPECT_EQ(stitch.GetCommand(), 128);
    EXPECT_GT(info.stitch_length, 0);
    EXPECT_EQ(info.thread_length, info.thread_portion);
    // without the calculation the information stays as it was
    SD_STITCH_INFO before = info;
    it->SetThreadPortionCalculation(0);
    // Makes the same step a second time, so a new jump stitch is there to read while the
    // calculation is off. The call must then leave the caller's info untouched.
    it->FirstDesign(SD_DIRECTION_FORWARD);
    it->NextDesign(SD_DIRECTION_FORWARD);
    it->GetJumpStitch(stitch, info);
    EXPECT_EQ(info, before);
}

TEST_F(EmbroideryIterator, PatternDesignsAreWalkedWithTheirOneBlock)
{
    // The inner block ends the iterator's life before SDS_UninstallIterators runs, and root is
    // reset first too because it holds the pattern design. Keep this order when adding to the
    // test.
    SDS_InstallIterators();
    {
        auto* design = new SDE_PatternDesign(mutex);
        ifcSDNormalPatternCreate* pattern = ifcSDNormalPatternFactory::Instance()->Create();
        pattern->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        design->SetPattern(pattern);
        root->AddChildDesign(design);
        const unsigned int stitches = design->GetProperties().NumberOfStitches;
        // The number of stitches comes from the design and is not fixed here. It must be above
        // zero, or stitch 31 would be cut back to 30.
        ASSERT_GT(stitches, 0u);
        Embroidery it = iterator();
        EXPECT_EQ(it->GoToStitchInEmbroidery(31), 31);
        EXPECT_EQ(it->GetCurrentDesign()->GetNodeId(), design->GetNodeId());
        EXPECT_EQ(it->IsCurrentColourBlockPartOfPattern(), 1);
        EXPECT_EQ(it->GetCurrentColourBlock()->GetNodeId(), design->GetColourBlockAt(0)->GetNodeId());
        // A pattern design is neither normal nor composite, so both of these give null and callers
        // must test for it.
        EXPECT_EQ(it->GetCurrentDesign()->GetNormalDesignIfc(), nullptr);
        EXPECT_EQ(it->GetCurrentDesign()->GetCompositeDesignIfc(), nullptr);
        EXPECT_EQ(it->GoToStitchInEmbroidery(1000), static_cast<int>(30 + stitches));
        // The pattern design has a single block and is the last child, so neither level can go any
        // further.
        EXPECT_EQ(it->NextColourBlock(SD_DIRECTION_FORWARD), 0);
        EXPECT_EQ(it->NextDesign(SD_DIRECTION_FORWARD), 0);
    }
    root.reset();
    SDS_UninstallIterators();
}
