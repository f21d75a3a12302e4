// Basting designs: colour blocks taken at the front, copies in the source's
// order, the summary that counts as one normal design, and its factory.
#include <gtest/gtest.h>

#include "ColourBlockTestSupport.h"
#include "Seamio/DesignElements/SDE_BastingDesign.h"
#include "Seamio/DesignElements/SDE_BastingDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"

using namespace colourblocktest;

namespace {
using TestBasting = designtest::DesignAccess<SDE_BastingDesign>;

// The designs are locals of the test bodies and so are gone before TearDown, while the library and
// the mutex are members and outlive it. The library is declared first, so it is built before the
// mutex and destroyed after it.
class BastingDesign : public ::testing::Test {
protected:
    // Fills the block before it is added, so the design takes it with its stitches. The return
    // value relies on new blocks going to index 0: were they appended, a second call would hand
    // back the first block. A count of 0 leaves the block empty.
    SDE_ColourBlockDesign* addBlock(SDE_BastingDesign& d, int count = 0, int dx = 10)
    {
        ifcSDColourBlock* made = d.CreateColourBlock();
        if (count) made->AddStitchData(Chunk(Steps(count, dx, 0)), SD_STITCH_DATA_DESIGN);
        d.AddColourBlock(made);
        return static_cast<SDE_ColourBlockDesign*>(d.GetColourBlockAt(0));
    }
    std::vector<unsigned short> ids(SDE_BastingDesign& d)
    {
        std::vector<unsigned short> v;
        d.GetColourBlocks(v);
        return v;
    }
    // Counts the nodes once the test's designs have been destroyed, so a block that was removed
    // and never deleted fails its test here.
    void TearDown() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }

    SeamioTestLibrary library;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
};
} // namespace

TEST_F(BastingDesign, NewDesignIsOneEmptyDesignWithoutSnapshots)
{
    TestBasting design(mutex);
    EXPECT_TRUE(design.IsEmpty());
    EXPECT_EQ(design.GetNumberOfDesigns(), 1u);
    // The index is not held to the count of 1: position 5 still gives the design itself.
    EXPECT_EQ(design.GetDesignAt(5), &design);
    EXPECT_EQ(design.GetColourBlockAt(0), nullptr);
    EXPECT_NE(design.GetBastingDesignIfc(), nullptr);
    EXPECT_EQ(design.GetNormalDesignIfc(), nullptr);
    EXPECT_EQ(design.GetCompositeDesignIfc(), nullptr);
    // Filled with 1 to 4 so that an area left alone can be told from one set to zero.
    Rect_T<int> area(1, 2, 3, 4);
    design.GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x1, 1);
    EXPECT_EQ(area.y2, 4);
    EXPECT_EQ(design.CreateMemento(), nullptr);
    EXPECT_EQ(design.SetMemento(nullptr), 1);
}

TEST_F(BastingDesign, BlocksTakenGoToTheFront)
{
    TestBasting design(mutex);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    design.Attach(&heard);
    SDE_ColourBlockDesign* a = addBlock(design);
    SDE_ColourBlockDesign* b = addBlock(design);
    EXPECT_EQ(ids(design), (std::vector<unsigned short> {b->GetNodeId(), a->GetNodeId()}));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.back().flags, kEverythingChanged);
    design.Detach(&heard);
}

TEST_F(BastingDesign, DuplicatesForeignBlocksAndBlocksOfOtherDesignsAreRefused)
{
    TestBasting design(mutex);
    SDE_ColourBlockDesign* a = addBlock(design);
    SDE_NormalDesign other(mutex);
    ifcSDColourBlock* held = other.CreateColourBlock();
    other.AddColourBlock(held);
    // Attached after the first block went in, so the log holds only what the three refused calls
    // might send.
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    design.Attach(&heard);
    design.AddColourBlock(a);
    design.AddColourBlock(held);
    design.AddColourBlock(nullptr);
    EXPECT_EQ(ids(design), (std::vector<unsigned short> {a->GetNodeId()}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other.GetNumColourBlocks(), 1);
    design.Detach(&heard);
}

TEST_F(BastingDesign, RemovingGivesTheBlockBackWithoutNotice)
{
    TestBasting design(mutex);
    SDE_ColourBlockDesign* a = addBlock(design);
    SDE_ColourBlockDesign* b = addBlock(design);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    design.Attach(&heard);
    SDE_NormalDesign other(mutex);
    ifcSDColourBlock* stranger = other.CreateColourBlock();
    // This block was made by another design and never added anywhere; asking to remove it must
    // leave both blocks in place.
    design.RemoveColourBlock(stranger);
    EXPECT_EQ(design.GetNumColourBlocks(), 2);
    design.RemoveColourBlock(a);
    EXPECT_EQ(ids(design), (std::vector<unsigned short> {b->GetNodeId()}));
    EXPECT_TRUE(log.empty());
    design.Detach(&heard);
    // A removed block belongs to the caller, and one that was never added has no design to delete
    // it, so both are freed here.
    delete a;
    delete stranger;
}

TEST_F(BastingDesign, CopiesKeepTheSourcesOrder)
{
    TestBasting source(mutex);
    // The later block goes in front, so the source reads 5 stitches, then 3. A copy that simply
    // added the blocks from front to back would turn them round to 3, 5, which the comparison by
    // index catches.
    addBlock(source, 3, 10);
    addBlock(source, 5, 20);
    TestBasting copy(&source);
    ASSERT_EQ(copy.GetNumColourBlocks(), 2);
    EXPECT_EQ(copy.getItsColourBlockAt(0)->GetProperties().NumberOfStitches, source.getItsColourBlockAt(0)->GetProperties().NumberOfStitches);
    EXPECT_EQ(copy.getItsColourBlockAt(1)->GetProperties().NumberOfStitches, source.getItsColourBlockAt(1)->GetProperties().NumberOfStitches);
    EXPECT_NE(copy.getItsColourBlockAt(0)->GetNodeId(), source.getItsColourBlockAt(0)->GetNodeId());

    // into a basting design with a block of its own: the copies stand ahead of it
    TestBasting target(mutex);
    SDE_ColourBlockDesign* own = addBlock(target, 1, 99);
    // With two copies in front, the target's own block moves from index 0 to index 2.
    EXPECT_EQ(source.CopyTo(&target), 0);
    ASSERT_EQ(target.GetNumColourBlocks(), 3);
    EXPECT_EQ(target.getItsColourBlockAt(0)->GetProperties().NumberOfStitches, source.getItsColourBlockAt(0)->GetProperties().NumberOfStitches);
    EXPECT_EQ(target.getItsColourBlockAt(1)->GetProperties().NumberOfStitches, source.getItsColourBlockAt(1)->GetProperties().NumberOfStitches);
    EXPECT_EQ(target.getItsColourBlockAt(2), own);
    EXPECT_EQ(source.CopyTo(nullptr), 13);
    // a target of another kind gets the base copy only
    SDE_NormalDesign normal(mutex);
    // The result is 0 here as well, although no block goes across.
    EXPECT_EQ(source.CopyTo(&normal), 0);
    EXPECT_TRUE(normal.IsEmpty());
    std::unique_ptr<ifcSDDesign> clone(source.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetBastingDesignIfc(), nullptr);
}

TEST_F(BastingDesign, SummaryCountsItsStitchesAsOneNormalDesign)
{
    TestBasting design(mutex);
    addBlock(design, 4, 10);
    addBlock(design, 6, 10);
    SD_DESIGN_PROPERTIES p = design.GetProperties();
    EXPECT_EQ(p.NumberOfNormals, 1u);
    // The 4 + 6 stitches count under the one normal design, not under basting.
    EXPECT_EQ(p.NumberOfStitchesInBasting, 0u);
    EXPECT_EQ(p.NumberOfStitches, 10u);
    EXPECT_EQ(p.NumberOfColourBlocks, 2u);
    EXPECT_EQ(p.NumberOfComposites, 0u);
}

TEST_F(BastingDesign, ContainsItselfFlatAndItsBlocksSingle)
{
    TestBasting design(mutex);
    SDE_ColourBlockDesign* a = addBlock(design);
    // The mode decides what is looked at: FLAT finds the design itself but not its blocks, SINGLE
    // finds a block, and a mode value of 7 finds nothing.
    EXPECT_EQ(design.Contains(design.GetNodeId(), SD_ITERATOR_MODE_FLAT), 1);
    EXPECT_EQ(design.Contains(design.GetNodeId(), SD_ITERATOR_MODE_DEEP), 1);
    EXPECT_EQ(design.Contains(a->GetNodeId(), SD_ITERATOR_MODE_SINGLE), 1);
    EXPECT_EQ(design.Contains(a->GetNodeId(), SD_ITERATOR_MODE_FLAT), 0);
    EXPECT_EQ(design.Contains(a->GetNodeId(), static_cast<SD_ITERATOR_MODE>(7)), 0);
}

TEST_F(BastingDesign, RecentreMovesThePositionToTheMiddleOfTheBoundary)
{
    TestBasting design(mutex);
    addBlock(design, 2, 1000);
    design.Recentre();
    SD_DESIGN_PROPERTIES p = design.GetProperties();
    EXPECT_EQ(design.GetPosition().x, (p.BoundaryWindow.x1 + p.BoundaryWindow.x2) / 2);
}

TEST_F(BastingDesign, TheFirstFactoryStaysRegistered)
{
    SDE_BastingDesignFactory first;
    {
        // Built while the first is registered, and must not take its place.
        SDE_BastingDesignFactory second;
        EXPECT_EQ(ifcSDBastingDesignFactory::Instance(), &first);
    }
    std::unique_ptr<ifcSDDesign> made(first.Create());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetBastingDesignIfc(), nullptr);
    // The design shares the mutex common to the factories instead of getting one of its own.
    EXPECT_EQ(SDE_Design::FromInterface(made.get())->GetSharedMutex().get(), SDE_Factory::m_theSharedMutex.get());
}
