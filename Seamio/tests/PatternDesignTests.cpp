// Pattern designs: one pattern and one colour block that generates its stitches
// from it on demand; pattern changes, mirroring, copies, options and snapshots.
#include <gtest/gtest.h>

#include <memory>

#include "ColourBlockTestSupport.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignElements/SDE_ColourBlockPattern.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/DesignElements/SDE_PatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"

using namespace designtest;

namespace {
using TestPattern = DesignAccess<SDE_PatternDesign>;

// Gives each test one empty design inside a started library. The stitch iterators are installed
// before the test body and removed after it. Members are destroyed in reverse order, so the design
// goes first and the library last.
class PatternDesign : public ::testing::Test {
protected:
    void SetUp() override { SDS_InstallIterators(); }
    void TearDown() override { SDS_UninstallIterators(); }
    // Three stitches of a normal pattern, forwards and across.
    ifcSDPattern* pattern()
    {
        ifcSDNormalPatternCreate* p = normals.Create();
        // The tests hand the result to SetPattern and do not delete it themselves.
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        return p;
    }
    // Counts stitches by walking forwards. The walk also has a lasting effect: outdated stitches
    // are made on the way, so the block is up to date afterwards.
    int walked(SDE_ColourBlockPattern& block)
    {
        std::unique_ptr<SDE_StitchIteratorColourBlock> it(block.CreateStitchIterator());
        int n = 0;
        for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) ++n;
        return n;
    }

    SeamioTestLibrary library {true};
    SDS_NormalPatternFactory normals;
    SDC_StitchDataContainerFactory containers;
    // Shared by the fixture's design and by the designs a test builds itself.
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    TestPattern design {mutex};
};
} // namespace

TEST_F(PatternDesign, NewDesignIsEmptyWithOneThreadedBlockAndAFlippedFeed)
{
    EXPECT_TRUE(design.IsEmpty());
    EXPECT_EQ(design.GetNumberOfDesigns(), 1u);
    SDE_ColourBlockPattern* block = design.getItsSDE_ColourBlockPattern();
    EXPECT_EQ(design.GetColourBlockAt(0), block);
    EXPECT_EQ(design.GetColourBlockAt(1), nullptr);
    // The design index is not checked against the count: 5 still gives the design itself, whereas
    // a colour block index beyond 0 gives null.
    EXPECT_EQ(design.GetDesignAt(5), &design);
    ASSERT_NE(block->GetThread(), nullptr);
    EXPECT_EQ(block->GetThread()->GetNumberOfColours(), 1);
    EXPECT_EQ(design.GetPatternMirrorLength(), 0);
    // The set-up transform turns the feed direction round and leaves the width alone, so (10, 20)
    // becomes (10, -20).
    Coordinate_T<int> p(10, 20);
    design.setUpTransform().TransformPoint(p);
    EXPECT_EQ(p, Coordinate_T<int>(10, -20));
    EXPECT_EQ(design.getShapeAlignmentSide(), SD_ALIGNMENT_SIDE_0);
    EXPECT_EQ(design.GetProperties().NumberOfStitches, 0u);
    EXPECT_TRUE(block->IsPatternColourBlock());
    EXPECT_EQ(block->GetStitchdata(SD_STITCH_DATA_COMMON).containerType, SD_STITCH_DATA_NONE);
    // stitches come from the pattern only
    SD_STITCH_DATA refused = colourblocktest::Chunk(colourblocktest::Steps(3, 10, 0));
    EXPECT_EQ(block->AddStitchData(refused, SD_STITCH_DATA_COMMON), 0u);
    // Nothing was taken, so the test still has to free the chunk's bytes.
    delete[] refused.data;
}

TEST_F(PatternDesign, PatternIsCentredOnTheOriginAndItsStitchesMadeWhenAskedFor)
{
    Log log;
    PublicObserver observer {log, "public"};
    design.Attach(&observer);
    ifcSDPattern* p = pattern();
    // Read before the pattern is handed over, as the reference for the offset and the stitch
    // count.
    const SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    design.SetPattern(p);
    EXPECT_FALSE(design.IsEmpty());
    EXPECT_EQ(design.GetPattern(), p);
    ASSERT_FALSE(log.empty());
    // Just the last event is compared, so earlier ones may have come before it.
    EXPECT_EQ(log.back(), (Event {"public", "changed", kEverythingChanged, design.GetNodeId()}));
    SDE_ColourBlockPattern* block = design.getItsSDE_ColourBlockPattern();
    // The offset is the negated middle of the extent. The halving drops the fraction: an extent
    // from 0 to 5 gives -2.
    EXPECT_EQ(block->GetOffset(), Coordinate_T<int>(-((g.minX + g.maxX) / 2), -((g.minY + g.maxY) / 2)));
    EXPECT_TRUE(block->IsStitchDataOutdated());
    // The count is already right while the stitches are still outdated, so it does not depend on
    // their having been made.
    EXPECT_EQ(design.GetProperties().NumberOfStitches, static_cast<unsigned int>(g.stitchCount));
    EXPECT_EQ(design.GetProperties().NumberOfPatterns, 1u);
    EXPECT_EQ(walked(*block), g.stitchCount);
    EXPECT_FALSE(block->IsStitchDataOutdated());
    EXPECT_EQ(block->GetStitchdata(SD_STITCH_DATA_COMMON).containerType, SD_STITCH_DATA_SDC001);
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_DESIGN), nullptr);

    // the same pattern again changes nothing
    log.clear();
    design.SetPattern(p);
    EXPECT_TRUE(log.empty());
    // none: empty again, and still told
    design.SetPattern(nullptr);
    EXPECT_TRUE(design.IsEmpty());
    EXPECT_EQ(log.back(), (Event {"public", "changed", kEverythingChanged, design.GetNodeId()}));
    EXPECT_EQ(walked(*block), 0);
    EXPECT_EQ(design.GetProperties().NumberOfStitches, 0u);
    // The observer is local and the design belongs to the fixture, so it must be detached before
    // the test body ends.
    design.Detach(&observer);
}

TEST_F(PatternDesign, OnlyShapeChangesMakeTheStitchesAgain)
{
    design.SetPattern(pattern());
    SDE_ColourBlockPattern* block = design.getItsSDE_ColourBlockPattern();
    // Brings the stitches up to date first. Otherwise the flag would be set already and the checks
    // below would prove nothing.
    walked(*block);
    design.CalculateStaticWindow();
    EXPECT_FALSE(design.recalculateStaticWindow());
    Log log;
    PublicObserver observer {log, "public"};
    design.Attach(&observer);
    // A change that leaves the shape alone keeps the stitches but still invalidates the static
    // window. The observers get the status with 0x400 added, so 0x20000 arrives as 0x20400.
    design.PatternStatusChanged(0x20000); // tension
    EXPECT_FALSE(block->IsStitchDataOutdated());
    EXPECT_TRUE(design.recalculateStaticWindow());
    EXPECT_EQ(log.back(), (Event {"public", "changed", 0x20400u, design.GetNodeId()}));
    design.PatternStatusChanged(0x20); // length
    EXPECT_TRUE(block->IsStitchDataOutdated());
    design.Detach(&observer);
}

TEST_F(PatternDesign, MirroringTwiceGivesTheFirstSetUpBack)
{
    // A copy, so the mirroring below does not alter it. The transforms are compared by where they
    // send a point.
    const AffineTransform first = design.setUpTransform();
    EXPECT_EQ(design.PatternMirrorLength(), 1);
    EXPECT_EQ(design.GetPatternMirrorLength(), 1);
    EXPECT_EQ(design.PatternMirrorLength(), 0);
    Coordinate_T<int> a(7, 9), b(7, 9);
    first.TransformPoint(a);
    design.setUpTransform().TransformPoint(b);
    EXPECT_EQ(a, b);
}

TEST_F(PatternDesign, CloneHasItsOwnPatternAndOutlivesTheSource)
{
    // On the heap, so it can be deleted while its clone lives on.
    auto* source = new TestPattern(mutex);
    source->SetPattern(pattern());
    walked(*source->getItsSDE_ColourBlockPattern());
    source->PatternMirrorLength();
    std::unique_ptr<ifcSDDesign> made(source->Clone());
    auto* clone = static_cast<SDE_PatternDesign*>(SDE_Design::FromInterface(made.get()));
    ASSERT_NE(clone, nullptr);
    // The clone's mirror flag starts at 0 although the source is mirrored. The mirroring itself is
    // not lost, since the clone's transform carries it, as the comparison below shows.
    EXPECT_EQ(clone->GetPatternMirrorLength(), 0);
    EXPECT_NE(clone->GetPattern(), source->GetPattern());
    ASSERT_NE(clone->GetPattern(), nullptr);
    const unsigned int stitches = source->GetProperties().NumberOfStitches;
    Coordinate_T<int> a(3, 4), b(3, 4);
    source->setUpTransform().TransformPoint(a);
    AffineTransform t;
    clone->GetTransform(t);
    t.TransformPoint(b);
    // Subtracting the positions leaves the orientation alone to compare, so a clone placed
    // elsewhere would still pass.
    EXPECT_EQ(a - source->GetPosition(), b - clone->GetPosition());
    delete source;
    // With the source gone, both the count and the newly walked stitches must come from the
    // clone's own pattern.
    EXPECT_EQ(clone->GetProperties().NumberOfStitches, stitches);
    EXPECT_EQ(walked(*clone->getItsSDE_ColourBlockPattern()), static_cast<int>(stitches));
}

TEST_F(PatternDesign, ContainsOptionsAndSnapshotsOfTheRightKindOnly)
{
    const unsigned short own = design.GetNodeId();
    const unsigned short block = design.getItsSDE_ColourBlockPattern()->GetNodeId();
    // The same block id is found in one mode and not in the other, so the answer depends on the
    // mode as well as on the id. The unknown mode 3 finds nothing, even for the design's own id.
    EXPECT_TRUE(design.Contains(block, SD_ITERATOR_MODE_SINGLE));
    EXPECT_FALSE(design.Contains(block, SD_ITERATOR_MODE_FLAT));
    EXPECT_TRUE(design.Contains(own, SD_ITERATOR_MODE_DEEP));
    EXPECT_FALSE(design.Contains(own, static_cast<SD_ITERATOR_MODE>(3)));
    std::vector<unsigned short> ids;
    design.GetColourBlocks(ids);
    EXPECT_EQ(ids, (std::vector<unsigned short> {block}));

    // The call changes the caller's list too: three entries are cut to two.
    std::list<SD_DESIGN_OPTIONS> three(3, SD_DESIGN_OPTIONS {1, 0, 1, 0});
    design.SetUserOptionsContainer(three);
    EXPECT_EQ(three.size(), 2u);
    std::list<SD_DESIGN_OPTIONS> none;
    // An empty list stays empty for the caller, but the design then holds one default entry
    // instead of none.
    design.SetUserOptionsContainer(none);
    EXPECT_TRUE(none.empty());
    std::list<SD_DESIGN_OPTIONS> got;
    design.GetUserOptionsContainer(got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front(), (SD_DESIGN_OPTIONS {0, 0, 0, 1}));

    // It carries this design's own id and is still refused, so the kind of snapshot decides and
    // not the id alone. The position stays at 100.
    auto* composite = new SDE_CompositeDesignMemento(own);
    design.Translate(100, 0);
    EXPECT_EQ(design.SetMemento(composite), 0);
    EXPECT_EQ(design.GetPosition(), Coordinate_T<int>(100, 0));
    // A refused snapshot remains with the caller.
    delete composite;
    // Taken at 100. The move to 150 is then undone by restoring it.
    std::unique_ptr<ifcSDDesignMemento> memento(design.CreateMemento());
    design.Translate(50, 0);
    EXPECT_EQ(design.SetMemento(memento.get()), 1);
    EXPECT_EQ(design.GetPosition(), Coordinate_T<int>(100, 0));
}

TEST_F(PatternDesign, FactoryMakesEmptyPatternDesigns)
{
    SDE_PatternDesignFactory factory;
    // The caller owns the new design, which is held through its creation interface. The design
    // class itself is reached through FromInterface.
    std::unique_ptr<ifcSDDesignCreate> made(factory.Create());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetPatternDesignCreateIfc(), nullptr);
    EXPECT_TRUE(SDE_Design::FromInterface(made.get())->IsEmpty());
}
