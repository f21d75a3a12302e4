// Normal designs of colour blocks: structure, taking and giving back blocks,
// options, copies and clones, properties, static windows and covered areas,
// snapshots, and trees of normal designs walked and torn down.
#include <gtest/gtest.h>

#include <thread>

#include "ColourBlockTestSupport.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

using namespace colourblocktest;

namespace {
using TestNormal = designtest::DesignAccess<SDE_NormalDesign>;

// Each test gets a fresh library, mutex and design. C++ destroys members in reverse order of
// declaration, so the design goes first and the library last, after the locals of the test body
// are gone.
class NormalDesign : public ::testing::Test {
protected:
    // A new block of the design, taken into its array, with count moves of (dx, dy).
    SDE_ColourBlockDesign* addBlock(SDE_NormalDesign& d, int count = 0, int dx = 10, int dy = 0,
        Coordinate_T<int> offset = {})
    {
        // The block is filled and offset before it joins the design, whose array owns it from
        // AddColourBlock on. With count 0 it gets no stitch data, which the tests on stitchless
        // blocks rely on.
        ifcSDColourBlock* made = d.CreateColourBlock();
        if (count) made->AddStitchData(Chunk(Steps(count, dx, dy)), SD_STITCH_DATA_DESIGN);
        made->SetOffset(offset);
        d.AddColourBlock(made);
        return static_cast<SDE_ColourBlockDesign*>(d.GetColourBlockAt(d.GetNumColourBlocks() - 1));
    }
    static bool windowValid(SDE_Design& d)
    {
        return (d.GetProperties().flags & kStaticWindowValid) != 0;
    }

    SeamioTestLibrary library;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    TestNormal design {mutex};
};

// A public colour block that is not one of the library's, answering the id of one that is.
class ForeignBlock : public SDE_ColourBlockDesign {
public:
    ForeignBlock(unsigned short claimed, RCPtr<SharedMutex> mutex) : SDE_ColourBlockDesign(nullptr, mutex), m_claimed(claimed) {}
    unsigned short GetNodeId() override { return m_claimed; }
    unsigned short m_claimed;
};
} // namespace

TEST_F(NormalDesign, NewDesignIsOneEmptyDesignCollapsedOntoItsPosition)
{
    design.SetPosition(Coordinate_T<int>(300, -200));
    EXPECT_TRUE(design.IsEmpty());
    EXPECT_EQ(design.GetNumberOfDesigns(), 1u);
    // A normal design counts as one design, and asking for index 5 still gives the design itself,
    // whereas a block index past the end gives null.
    EXPECT_EQ(design.GetDesignAt(5), &design);
    EXPECT_EQ(design.GetColourBlockAt(0), nullptr);
    EXPECT_NE(design.GetNormalDesignIfc(), nullptr);
    EXPECT_EQ(design.GetCompositeDesignIfc(), nullptr);
    SD_DESIGN_PROPERTIES p = design.GetProperties();
    EXPECT_EQ(p.NumberOfNormals, 1u);
    EXPECT_EQ(p.NumberOfStitches, 0u);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.BoundaryWindow.x1, 300);
    EXPECT_EQ(p.BoundaryWindow.x2, 300);
    EXPECT_EQ(p.BoundaryWindow.y1, -200);
    EXPECT_EQ(p.boundary.corner[2], Coordinate_T<int>(300, -200));
}

TEST_F(NormalDesign, BlocksStandInTheOrderTheyWereAdded)
{
    SDE_ColourBlockDesign* a = addBlock(design);
    SDE_ColourBlockDesign* b = addBlock(design);
    SDE_ColourBlockDesign* c = addBlock(design);
    EXPECT_EQ(design.GetColourBlockAt(0), a);
    EXPECT_EQ(design.GetColourBlockAt(1), b);
    EXPECT_EQ(design.GetColourBlockAt(2), c);
    EXPECT_EQ(design.GetColourBlockAt(3), nullptr);
    EXPECT_EQ(design.GetColourBlockAt(-1), nullptr);
    // The 7 put in beforehand shows that GetColourBlocks appends: it must stay in front of the
    // three block ids.
    std::vector<unsigned short> ids {7};
    design.GetColourBlocks(ids);
    EXPECT_EQ(ids, (std::vector<unsigned short> {7, a->GetNodeId(), b->GetNodeId(), c->GetNodeId()}));
    EXPECT_EQ(design.GetColourBlockIndex(b->GetNodeId(), 0), 0); // no parent: not counted anywhere
}

TEST_F(NormalDesign, ContainsItselfFlatAndDeepItsBlocksSingle)
{
    SDE_ColourBlockDesign* a = addBlock(design);
    // A block's id is found in mode 2 alone and the design's own id in modes 0 and 1; mode 3 finds
    // neither.
    struct Case {
        unsigned short id;
        int mode;
        int expected;
    } cases[] = {{a->GetNodeId(), 0, 0}, {a->GetNodeId(), 1, 0}, {a->GetNodeId(), 2, 1}, {design.GetNodeId(), 0, 1},
        {design.GetNodeId(), 1, 1}, {design.GetNodeId(), 2, 0}, {design.GetNodeId(), 3, 0}, {a->GetNodeId(), 3, 0}};
    for (Case const& c : cases)
        EXPECT_EQ(design.Contains(c.id, static_cast<SD_ITERATOR_MODE>(c.mode)), c.expected) << c.id << " " << c.mode;
}

TEST_F(NormalDesign, DuplicatesForeignBlocksAndBlocksOfAnotherDesignAreRefused)
{
    SDE_ColourBlockDesign* a = addBlock(design, 3);
    // The block is already in the array. A second entry would make the design delete it twice on
    // teardown.
    design.AddColourBlock(a);
    EXPECT_EQ(design.GetNumColourBlocks(), 1);

    // Lives on the stack and is destroyed before the fixture's design, so a design that took it in
    // would be left with a dead pointer.
    ForeignBlock foreign(a->GetNodeId(), mutex); // claims a's id
    design.AddColourBlock(&foreign);
    design.AddColourBlock(nullptr);
    EXPECT_EQ(design.GetNumColourBlocks(), 1);

    TestNormal other(mutex);
    SDE_ColourBlockDesign* held = addBlock(other, 2);
    design.AddColourBlock(held);
    EXPECT_EQ(design.GetNumColourBlocks(), 1);
    EXPECT_EQ(held->getItsSDE_Design(), &other);

    // a block another design made but does not hold moves over
    ifcSDColourBlock* loose = other.CreateColourBlock();
    // Not added to other, so no array holds it. AddColourBlock takes it and sets its design
    // pointer to the new owner.
    design.AddColourBlock(loose);
    ASSERT_EQ(design.GetNumColourBlocks(), 2);
    EXPECT_EQ(static_cast<SDE_ColourBlockDesign*>(design.GetColourBlockAt(1))->getItsSDE_Design(), &design);
    // both designs go: each block deleted once (ASan)
}

TEST_F(NormalDesign, RemovedBlockIsDetachedAndTheDesignDirtyEvenWhenItWasNotHeld)
{
    SDE_ColourBlockDesign* a = addBlock(design, 3);
    // CreateColourBlock does not put the block into the array, so the test has to own it.
    // RemoveColourBlock still clears its design pointer although there is no entry to take out.
    std::unique_ptr<ifcSDColourBlock> loose(design.CreateColourBlock());
    // Brings the properties up to date, so that the dirty state checked next comes from the
    // removal.
    design.GetProperties();
    design.RemoveColourBlock(loose.get());
    EXPECT_TRUE(design.ArePropertiesDirty());
    EXPECT_EQ(static_cast<SDE_ColourBlockDesign*>(loose.get())->getItsSDE_Design(), nullptr);
    design.RemoveColourBlock(a);
    // Removal hands ownership back to the caller: the design no longer deletes the block, so the
    // unique_ptr must.
    std::unique_ptr<SDE_ColourBlockDesign> owned(a);
    EXPECT_TRUE(design.IsEmpty());
    EXPECT_EQ(a->getItsSDE_Design(), nullptr);
    design.Translate(5, 5); // the removed block hears nothing of it
    EXPECT_EQ(a->GetOffset(), Coordinate_T<int>(0, 0));
}

TEST_F(NormalDesign, TranslatedWindowIsTheStoredOneMovedRotatedOneIsRecalculated)
{
    addBlock(design, 4, 100, 0);
    addBlock(design, 2, 0, 50, {0, 100});
    // The first block runs from x 0 to 4 * 100 = 400, the second from y 100 to 100 + 2 * 50 = 200,
    // which gives a window of 400 by 200.
    design.CalculateStaticWindow();
    Rect_T<int> w = design.GetStaticWindow();
    EXPECT_EQ(w.x1, 0);
    EXPECT_EQ(w.x2, 400);
    EXPECT_EQ(w.y1, 0);
    EXPECT_EQ(w.y2, 200);
    design.Translate(1000, 2000);
    EXPECT_TRUE(windowValid(design));
    w = design.GetStaticWindow();
    EXPECT_EQ(w.x1, 1000);
    EXPECT_EQ(w.y2, 2200);
    // A quarter turn about the position (1000, 2000) takes a relative point (x, y) to (-y, x). The
    // width of 400 becomes the height, 2000 to 2400, and the height of 200 reaches to the left,
    // 800 to 1000.
    design.Rotate(90);
    EXPECT_FALSE(windowValid(design));
    design.CalculateStaticWindow();
    w = design.GetStaticWindow();
    EXPECT_EQ(w.x1, 800);
    EXPECT_EQ(w.x2, 1000);
    EXPECT_EQ(w.y1, 2000);
    EXPECT_EQ(w.y2, 2400);
}

TEST_F(NormalDesign, CleanWindowIsNotCalculatedAgainNorAnnounced)
{
    addBlock(design, 4);
    design.CalculateStaticWindow();
    designtest::Log log;
    designtest::PublicObserver observer(log, "o");
    // Attached after the first calculation, so the log holds only what the second one announces.
    // It must be detached again because the design outlives it.
    design.Attach(&observer);
    design.CalculateStaticWindow();
    design.Detach(&observer);
    EXPECT_TRUE(log.empty());
}

TEST_F(NormalDesign, NewStitchesOfABlockAreNotCoveredByTheMovedOldWindow)
{
    SDE_ColourBlockDesign* a = addBlock(design, 4, 100, 0);
    design.CalculateStaticWindow();
    // New data replaces the old. The stitches now run 400 along y with no width, so after the move
    // x2 is 10; shifting the stored window would have given 410.
    a->AddStitchData(Chunk(Steps(4, 0, 100)), SD_STITCH_DATA_DESIGN);
    design.Translate(10, 0);
    EXPECT_FALSE(windowValid(design));
    design.CalculateStaticWindow();
    Rect_T<int> w = design.GetStaticWindow();
    EXPECT_EQ(w.x2, 10);
    EXPECT_EQ(w.y2, 400);
}

TEST_F(NormalDesign, NewStitchesOfABlockInvalidateTheWindowOfTheOldOnes)
{
    SDE_ColourBlockDesign* a = addBlock(design, 4, 100, 0);
    design.CalculateStaticWindow();
    ASSERT_TRUE(windowValid(design));
    // The window becomes invalid at once, without a move in between. Two steps of 30 give y2 = 60,
    // and x2 falls from 400 to 0 because the old stitches are gone.
    a->AddStitchData(Chunk(Steps(2, 0, 30)), SD_STITCH_DATA_DESIGN);
    EXPECT_FALSE(windowValid(design));
    design.CalculateStaticWindow();
    EXPECT_EQ(design.GetStaticWindow().x2, 0);
    EXPECT_EQ(design.GetStaticWindow().y2, 60);
}

TEST_F(NormalDesign, StitchlessDesignKeepsNoValidWindowAndCoversNothing)
{
    addBlock(design);
    addBlock(design);
    design.CalculateStaticWindow();
    EXPECT_FALSE(windowValid(design));
    design.Translate(10, 10);
    EXPECT_FALSE(windowValid(design));
    Rect_T<int> area(1, 2, 3, 4);
    design.GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x1, 1);
    EXPECT_EQ(area.y2, 4);
}

TEST_F(NormalDesign, StitchlessFirstBlockDoesNotPullTheAreaToTheOrigin)
{
    // This block has no stitches and stands at offset (0, 0). If it counted as a point, x1 and y1
    // would be 0 instead of 100, the start of the only stitch.
    addBlock(design);
    addBlock(design, 1, 100, 100, {100, 100});
    Rect_T<int> area;
    design.GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x1, 100);
    EXPECT_EQ(area.y1, 100);
    EXPECT_EQ(area.x2, 200);
    EXPECT_EQ(area.y2, 200);
    design.CalculateStaticWindow();
    Rect_T<int> w = design.GetStaticWindow();
    EXPECT_EQ(w.x1, 100);
    EXPECT_EQ(w.y2, 200);
}

TEST_F(NormalDesign, OptionListsGoOneEntryPerBlockAndShortListsLeaveTheRest)
{
    for (int i = 0; i < 3; ++i) addBlock(design);
    std::list<SD_DESIGN_OPTIONS> four = {{0, 1, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1}, {0, 4, 0, 1}};
    design.SetUserOptionsContainer(four);
    // Entries are taken off the caller's list, one for each of the three blocks, so the fourth is
    // left over. A caller who needs the list afterwards must keep a copy.
    ASSERT_EQ(four.size(), 1u);
    EXPECT_EQ(four.front().Option1, 4);
    std::list<SD_DESIGN_OPTIONS> one = {{0, 9, 0, 1}};
    design.SetUserOptionsContainer(one);
    EXPECT_TRUE(one.empty());
    std::list<SD_DESIGN_OPTIONS> got;
    design.GetUserOptionsContainer(got);
    std::vector<int> option1;
    for (auto const& o : got) option1.push_back(o.Option1);
    EXPECT_EQ(option1, (std::vector<int> {9, 2, 3}));
    design.SetUserOptions(SD_DESIGN_OPTIONS {0, 5, 1, 1}, 0);
    got.clear();
    design.GetUserOptionsContainer(got);
    for (auto const& o : got) EXPECT_EQ(o.Pricked, 1);
}

TEST_F(NormalDesign, CopyToAppendsCopiesToANormalTargetAndOnlyTheSetUpToOthers)
{
    addBlock(design, 3, 10, 0);
    addBlock(design, 2, 0, 10);
    design.Translate(40, 50);
    TestNormal target(mutex);
    addBlock(target, 1);
    addBlock(target, 1);
    EXPECT_EQ(design.CopyTo(&target), 0);
    // The two copies follow the target's own two blocks, so index 2 is the copy of the source's
    // block 0. The stitch total is 1 + 1 + 3 + 2 = 7.
    ASSERT_EQ(target.GetNumColourBlocks(), 4);
    EXPECT_EQ(target.getItsColourBlockAt(2)->GetStitchData(SD_STITCH_DATA_DESIGN),
        design.getItsColourBlockAt(0)->GetStitchData(SD_STITCH_DATA_DESIGN));
    EXPECT_EQ(target.GetPosition(), Coordinate_T<int>(40, 50));
    EXPECT_EQ(target.GetProperties().NumberOfStitches, 7u);

    designtest::TestComposite composite(mutex);
    EXPECT_EQ(design.CopyTo(&composite), 0);
    EXPECT_EQ(composite.GetPosition(), Coordinate_T<int>(40, 50));
    // The code 13 is returned for a null target and for a foreign one that claims the target's id.
    // The target still has four blocks afterwards, so the claimed id did not lead the copy there.
    EXPECT_EQ(design.CopyTo(nullptr), 13);
    designtest::ForeignDesignForTests foreign(target.GetNodeId());
    EXPECT_EQ(design.CopyTo(&foreign), 13);
    EXPECT_EQ(target.GetNumColourBlocks(), 4);
    EXPECT_EQ(design.CopyTo(&design), 0); // into itself: its blocks once more, no more
    EXPECT_EQ(design.GetNumColourBlocks(), 4);
}

TEST_F(NormalDesign, CloneSharesStitchDataUntilABlockGetsNewStitches)
{
    addBlock(design, 3);
    addBlock(design, 5);
    design.CalculateStaticWindow();
    std::unique_ptr<ifcSDDesign> clone(design.Clone());
    // Clone returns a public interface that the caller owns, and FromInterface finds the library
    // object behind it. The pointer copy only borrows that object and ends with clone.
    auto* copy = static_cast<SDE_NormalDesign*>(SDE_Design::FromInterface(clone.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetNodeId(), design.GetNodeId());
    ASSERT_EQ(copy->GetNumColourBlocks(), 2);
    EXPECT_NE(copy->getItsColourBlockAt(0)->GetNodeId(), design.getItsColourBlockAt(0)->GetNodeId());
    EXPECT_EQ(copy->getItsColourBlockAt(1)->GetStitchData(SD_STITCH_DATA_DESIGN),
        design.getItsColourBlockAt(1)->GetStitchData(SD_STITCH_DATA_DESIGN));
    // Replacing the data of one copied block leaves the source at 3 + 5 = 8 stitches while the
    // clone has 3 + 9 = 12.
    copy->getItsColourBlockAt(1)->AddStitchData(Chunk(Steps(9, 1, 1)), SD_STITCH_DATA_DESIGN);
    EXPECT_EQ(design.GetProperties().NumberOfStitches, 8u);
    EXPECT_EQ(copy->GetProperties().NumberOfStitches, 12u);
}

TEST_F(NormalDesign, PropertiesSumTheBlocksAndPlaceTheOutline)
{
    addBlock(design, 4, 100, 0);        // 0..400 along x
    addBlock(design, 2, 0, 50, {0, 100}); // 100..200 along y
    design.SetPosition(Coordinate_T<int>(1000, 0));
    // The scale works from the position, not from the model's origin: the right edge is 1000 + 400
    // * 1.2 = 1480, while the height stays 200.
    design.Scale(1.2f, 1.0f);
    SD_DESIGN_PROPERTIES p = design.GetProperties();
    EXPECT_EQ(p.NumberOfStitches, 6u);
    EXPECT_EQ(p.NumberOfColourBlocks, 2u);
    EXPECT_EQ(p.NumberOfNormals, 1u);
    EXPECT_EQ(p.TheoreticalThreadLength, 600u); // 500 along x scaled to 600, 100 along y kept: as the x axis
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(480, 200));
    EXPECT_EQ(p.BoundaryWindow.x1, 1000);
    EXPECT_EQ(p.BoundaryWindow.x2, 1480);
}

TEST_F(NormalDesign, RecentringPutsTheOriginAtTheCentreAndLeavesTheStitches)
{
    addBlock(design, 4, 100, 0);
    addBlock(design, 2, 0, 100, {0, 0});
    Rect_T<int> before;
    design.GetCoveredArea(AffineTransform(), before);
    // The area is 400 by 200, so its centre (200, 100) becomes the position. The first block's
    // offset drops to (-200, -100) to make up for it, and position plus offset stays where it was.
    design.Recentre();
    EXPECT_EQ(design.GetPosition(), Coordinate_T<int>(200, 100));
    Rect_T<int> after;
    design.GetCoveredArea(AffineTransform(), after);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.x2, before.x2);
    EXPECT_EQ(after.y2, before.y2);
    EXPECT_EQ(design.getItsColourBlockAt(0)->GetOffset(), Coordinate_T<int>(-200, -100));
}

TEST_F(NormalDesign, SnapshotsRestoreTheSetUpOfTheirOwnDesignOnly)
{
    addBlock(design, 4);
    std::unique_ptr<ifcSDDesignMemento> memento(design.CreateMemento());
    ASSERT_NE(memento->getNormalDesignMementoIfc(), nullptr);
    design.CalculateStaticWindow();
    design.Translate(500, 0);
    TestNormal other(mutex);
    // Made by a design of the same class, so the type alone does not qualify a snapshot: it has to
    // come from the design it is given to.
    std::unique_ptr<ifcSDDesignMemento> foreign(other.CreateMemento());
    EXPECT_FALSE(design.SetMemento(nullptr));
    EXPECT_FALSE(design.SetMemento(foreign.get()));
    designtest::PatternLeaf pattern;
    EXPECT_TRUE(design.SetMemento(memento.get()));
    EXPECT_EQ(design.GetPosition(), Coordinate_T<int>(0, 0));
    EXPECT_FALSE(windowValid(design)); // not the moved window of the other set-up
    design.CalculateStaticWindow();
    EXPECT_EQ(design.GetStaticWindow().x1, 0);
}

TEST_F(NormalDesign, TreeOfNormalDesignsCountsAndPlacesItsStitches)
{
    // Designs of 10 (blocks 4 + 6), 20 (5 + 15) and 30 stitches under one composite.
    designtest::TestComposite root(mutex);
    struct Part {
        int count;
        Move move;
        Coordinate_T<int> offset;
    };
    const std::vector<std::vector<Part>> designs = {
        {{4, {100, 0}, {0, 0}}, {6, {0, 100}, {400, 0}}},
        {{5, {-50, 20}, {0, 0}}, {15, {10, 10}, {-250, 100}}},
        {{30, {20, -5}, {0, 0}}},
    };
    const Coordinate_T<int> positions[] = {{0, 0}, {5000, 0}, {0, 5000}};
    std::vector<SDE_NormalDesign*> normals;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        // The root owns the child once AddChildDesign has returned 1, so the normals vector only
        // borrows these pointers.
        auto* d = new SDE_NormalDesign(mutex);
        for (Part const& part : designs[i]) addBlock(*d, part.count, part.move.x, part.move.y, part.offset);
        d->SetPosition(positions[i]);
        ASSERT_EQ(root.AddChildDesign(d), 1);
        normals.push_back(d);
    }
    SD_DESIGN_PROPERTIES p = root.GetProperties();
    EXPECT_EQ(p.NumberOfStitches, 60u);
    EXPECT_EQ(p.NumberOfColourBlocks, 5u);
    EXPECT_EQ(p.NumberOfNormals, 3u);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        EXPECT_EQ(normals[i]->GetProperties().NumberOfStitches, i == 0 ? 10u : i == 1 ? 20u : 30u);
        for (std::size_t b = 0; b < designs[i].size(); ++b) {
            Part const& part = designs[i][b];
            std::unique_ptr<SDE_StitchIteratorColourBlock> it(normals[i]->getItsColourBlockAt(int(b))->CreateStitchIterator());
            int n = 0;
            // The walk gives the start point of each stitch, so stitch n stands at position +
            // offset + n * move. For the second block of the second design, n = 2 gives x = 5000 -
            // 250 + 20 = 4770 and y = 0 + 100 + 20 = 120.
            for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD), ++n)
                ASSERT_EQ(it->GetCurrentStitchPosition(0),
                    Coordinate_T<int>(positions[i].x + part.offset.x + n * part.move.x,
                        positions[i].y + part.offset.y + n * part.move.y));
            EXPECT_EQ(n, part.count);
            EXPECT_EQ(normals[i]->getItsColourBlockAt(int(b))->GetIndexInDesign(root.GetNodeId()),
                1 + int(b)); // within its own child of the root
        }
    }
    // Moving one leaf moves only its stitches.
    normals[2]->Translate(0, 100);
    std::unique_ptr<SDE_StitchIteratorColourBlock> it(normals[2]->getItsColourBlockAt(0)->CreateStitchIterator());
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetCurrentStitchPosition(0), Coordinate_T<int>(0, 5100));
    EXPECT_EQ(root.GetProperties().NumberOfStitches, 60u);
}

TEST_F(NormalDesign, TreeTornDownWhileItsBlocksAreWalked)
{
    auto* root = new designtest::TestComposite(mutex);
    auto* d = new SDE_NormalDesign(mutex);
    addBlock(*d, 6, 10, 0);
    root->AddChildDesign(d);
    std::unique_ptr<SDE_StitchIteratorColourBlock> it(d->getItsColourBlockAt(0)->CreateStitchIterator());
    it->First(SD_DIRECTION_FORWARD);
    it->NextStitch(SD_DIRECTION_FORWARD);
    delete root;
    // The iterator has let go of the deleted block but can go on through the stitches. Of six,
    // First and one NextStitch used up two, which leaves four more steps.
    EXPECT_EQ(it->getItsSDE_IfcColourBlock(), nullptr);
    int left = 0;
    while (it->NextStitch(SD_DIRECTION_FORWARD)) ++left;
    EXPECT_EQ(left, 4);
}

namespace {
// Each round of a worker attaches an observer of its own to its own clone, so the counters are
// plain ints without a lock.
class CountingObserver : public ifcSDDesignObserver {
public:
    void NotifyDelete() override { ++deletes; }
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override { ++changes; }
    int deletes = 0;
    int changes = 0;
};
} // namespace

// Two threads work at once on clones of one tree through the public interfaces:
// the clones share the source's stitch data, the model's mutex, the id pool and
// the registry, and each gives its blocks new stitches, moves, snapshots and
// tears down its own clone.
TEST_F(NormalDesign, TwoThreadsWorkOnClonesOfOneTreeThroughTheInterfaces)
{
    SDE_CompositeDesignFactory composites;
    std::unique_ptr<ifcSDDesignCreate> source(composites.Create());
    ASSERT_TRUE(source);
    ifcSDCompositeDesignCreate* tree = source->GetCompositeDesignCreateIfc();
    for (int i = 0; i < 3; ++i) {
        auto* d = new SDE_NormalDesign(SDE_Factory::m_theSharedMutex);
        ifcSDNormalDesignCreate* normal = d->GetNormalDesignCreateIfc();
        for (int b = 0; b < 2; ++b) {
            ifcSDColourBlock* block = normal->CreateColourBlock();
            block->AddStitchData(Chunk(Steps(b ? 6 : 4, 10, 0)), SD_STITCH_DATA_DESIGN);
            block->SetOffset(Coordinate_T<int>(100 * b, 0));
            normal->AddColourBlock(block);
        }
        d->SetPosition(Coordinate_T<int>(1000 * i, 0));
        ASSERT_EQ(tree->AddChildDesign(d), 1);
    }
    ASSERT_EQ(source->GetProperties().NumberOfStitches, 30u);
    // Taken after the source is complete. If the clones return their ids, the number is the same
    // once both threads are done.
    const unsigned int idsBefore = SDE_UniqueIDGenerator::IdsOut();

    auto work = [&source](int turn, int& walked) {
        // The worker makes no gtest checks. A failed step returns instead, which drops the
        // remaining rounds, and the shorter walked count shows after the join.
        for (int round = 0; round < 100; ++round) {
            // Declared before the clone, so it is destroyed after it on each way out of the round.
            CountingObserver observer;
            std::unique_ptr<ifcSDDesign> clone(source->Clone());
            if (!clone) return;
            clone->Attach(&observer);
            std::list<unsigned short> children;
            clone->GetCompositeDesignIfc()->GetChildNodes(children);
            auto* normal = dynamic_cast<SDE_NormalDesign*>(SDE_NodeDB::Instance()->getDesignFromNodeID(children.front()));
            if (!normal) return;
            ifcSDDesignMemento* memento = normal->CreateMemento();
            normal->Translate(turn, 0);
            normal->Rotate(static_cast<short>(90 * turn));
            SDE_ColourBlockDesign* block = normal->getItsColourBlockAt(0);
            // Replaces this block's 4 stitches by 8, so the clone has 30 - 4 + 8 = 34 from here
            // on.
            block->AddStitchData(Chunk(Steps(8, 5, 5)), SD_STITCH_DATA_DESIGN);
            std::unique_ptr<SDE_StitchIteratorColourBlock> it(normal->getItsColourBlockAt(1)->CreateStitchIterator());
            for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) ++walked;
            // The snapshot brings back the set-up but not the stitch data, which is why the total
            // below is 34 and not 30.
            normal->SetMemento(memento);
            delete memento;
            clone->CalculateStaticWindow();
            if (clone->GetProperties().NumberOfStitches != 34u) return;
            // Removes the last of three children, so normal, which is the first, stays valid.
            clone->GetCompositeDesignIfc()->DeleteChildDesign(children.back());
            if (observer.changes == 0) return;
            clone.reset();
        }
    };
    int walkedOne = 0, walkedTwo = 0;
    // std::thread copies its arguments, so std::ref is needed for the lambda to count in the
    // caller's variable. Each thread has its own counter, and both are read only after the joins.
    std::thread one(work, 1, std::ref(walkedOne));
    std::thread two(work, 2, std::ref(walkedTwo));
    one.join();
    two.join();
    EXPECT_EQ(walkedOne, 100 * 6);
    EXPECT_EQ(walkedTwo, 100 * 6);
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), idsBefore);
    // the source kept its own stitches
    EXPECT_EQ(source->GetProperties().NumberOfStitches, 30u);
}
