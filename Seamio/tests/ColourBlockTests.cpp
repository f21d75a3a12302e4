// Colour blocks of normal designs: technique, threads and effects, options,
// placement, lengths, windows, stitch data and its transform, copying; the
// thread factory and the thread-portion calculator hook.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "ColourBlockTestSupport.h"
#include "Seamio/DesignElements/SDE_CuttingNeedleTechnique.h"
#include "Seamio/DesignElements/SDE_ThreadFactory.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/PatternModel/SDC_Thread.h"

using namespace colourblocktest;

namespace {
// Gives every test a fresh block on a leaf design whose observer writes into log. colourChanges()
// counts the colour notices there, so a test that needs some setup first clears the log just
// before the call it measures.
class ColourBlock : public ::testing::Test, public BlockFixture {};

// Compares content through the interface's own operator==, so a thread and its copy at another
// address count as the same.
bool Same(ifcSDThread const& a, ifcSDThread const& b) { return a.operator==(b) != 0; }

// Reads the technique object itself, because GetCuttingNeedleTechniqueColourBlockIfc gives null
// while the type is SD_CUTTING_NEEDLE_NONE. The block must still have its technique linked. The
// start value differs from NONE, so a NONE result really comes from GetType.
SD_CUTTING_NEEDLE_TECHNIQUE_TYPE TechniqueOf(SDE_ColourBlockBase& block)
{
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_0;
    block.getItsSDE_CuttingNeedleTechnique()->GetType(type);
    return type;
}
} // namespace

TEST_F(ColourBlock, NewBlockIsVisibleUnprickedRegisteredWithoutThreadTechniqueOrWindow)
{
    SD_DESIGN_OPTIONS options;
    block->GetUserOptions(options);
    EXPECT_EQ(options, (SD_DESIGN_OPTIONS {0, 0, 0, 1}));
    ASSERT_NE(block->GetNodeId(), 0);
    SDE_IfcNode* node = SDE_NodeDB::Instance()->GetNode(block->GetNodeId());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetNodeColourBlockIfc(), block.get());
    EXPECT_EQ(node->GetNodeDesignIfc(), nullptr);
    EXPECT_EQ(block->GetThread(), nullptr);
    int portion = -1;
    block->GetThreadPortioning(portion);
    EXPECT_EQ(portion, 0);
    EXPECT_EQ(block->GetCuttingNeedleTechniqueColourBlockIfc(), nullptr);
    EXPECT_EQ(TechniqueOf(*block), SD_CUTTING_NEEDLE_NONE);
    SD_DESIGN_PROPERTIES p = block->GetProperties();
    EXPECT_EQ(p.flags & kStaticWindowValid, 0u);
    // The unset window is inverted, with its lower bounds at the maximum and its upper bounds at
    // the minimum, so widening it by any point yields just that point. The clear flag, not the
    // coordinates, tells callers that it is unset.
    EXPECT_EQ(p.StaticWindow.x1, INT_MAX);
    EXPECT_EQ(p.StaticWindow.y1, INT_MAX);
    EXPECT_EQ(p.StaticWindow.x2, INT_MIN);
    EXPECT_EQ(p.StaticWindow.y2, INT_MIN);
    EXPECT_EQ(block->GetOwningDesign(), static_cast<ifcSDDesign*>(&design));
    EXPECT_FALSE(block->IsPartOfBasting());
}

TEST_F(ColourBlock, GoneBlockGivesItsNodeIdBack)
{
    // The id has to be saved first, since it can't be asked for once the block is gone.
    const unsigned short id = block->GetNodeId();
    block.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(id), nullptr);
}

TEST_F(ColourBlock, TechniqueIsHandedOutOnlyWhileAnAngleIsSet)
{
    // Angle 0 is a real setting, distinct from NONE. Going back to NONE hides the technique from
    // callers, and the accessor returns null again.
    block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_0);
    ifcSDCuttingNeedleTechniqueColourBlock* technique = block->GetCuttingNeedleTechniqueColourBlockIfc();
    ASSERT_NE(technique, nullptr);
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
    technique->GetType(type);
    EXPECT_EQ(type, SD_CUTTING_NEEDLE_0);
    EXPECT_EQ(colourChanges(), 1u);
    block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_NONE);
    EXPECT_EQ(block->GetCuttingNeedleTechniqueColourBlockIfc(), nullptr);
}

TEST_F(ColourBlock, TechniqueLinkedToASecondBlockLeavesBothFormerPartnersUnlinked)
{
    SDE_ColourBlockDesign second(&design, design.GetSharedMutex());
    SDE_CuttingNeedleTechnique* first = block->getItsSDE_CuttingNeedleTechnique();
    SDE_CuttingNeedleTechnique* secondsOwn = second.getItsSDE_CuttingNeedleTechnique();
    // The link runs both ways, so moving one technique has to mend four ends: the first block
    // loses its technique, the second gains it, the technique points to its new block, and the
    // displaced one points to none.
    first->setItsSDE_ColourBlockBase(&second);
    EXPECT_EQ(block->getItsSDE_CuttingNeedleTechnique(), nullptr);
    EXPECT_EQ(second.getItsSDE_CuttingNeedleTechnique(), first);
    EXPECT_EQ(first->getItsSDE_ColourBlockBase(), &second);
    EXPECT_EQ(secondsOwn->getItsSDE_ColourBlockBase(), nullptr);
    delete secondsOwn; // nobody owns it any more
    // With no technique linked at all, the accessor must still answer null instead of asking the
    // technique for its type.
    EXPECT_EQ(block->GetCuttingNeedleTechniqueColourBlockIfc(), nullptr);
}

TEST_F(ColourBlock, FirstThreadKeepsTheTechniqueSecondResetsItAndTellsTheDesignTwice)
{
    SDC_Thread thread;
    thread.SetMaterialType(5);
    block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_90);
    // Setting the technique sends a colour notice of its own, which must not be counted with those
    // of SetThread.
    log.clear();
    block->SetThread(&thread);
    EXPECT_EQ(TechniqueOf(*block), SD_CUTTING_NEEDLE_90);
    EXPECT_EQ(colourChanges(), 1u);
    ASSERT_NE(block->GetThread(), nullptr);
    // The block keeps a copy, so the caller's thread may go out of scope while the block lives on.
    EXPECT_NE(block->GetThread(), static_cast<ifcSDThread*>(&thread));
    EXPECT_TRUE(Same(*block->GetThread(), thread));
    log.clear();
    // Replacing a thread resets the technique, and that reset sends its own notice beside the one
    // for the thread, hence two. Because the argument is the block's own thread, it has to be
    // copied before the old one is freed; material 5 coming through shows this.
    block->SetThread(block->GetThread()); // its own thread, read while replaced
    EXPECT_EQ(TechniqueOf(*block), SD_CUTTING_NEEDLE_NONE);
    EXPECT_EQ(colourChanges(), 2u);
    unsigned char material = 0;
    block->GetThread()->GetMaterialType(material);
    EXPECT_EQ(material, 5);
}

TEST_F(ColourBlock, NullThreadResetsTheTechniqueAndKeepsTheThread)
{
    SDC_Thread thread;
    block->SetThread(&thread);
    block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_45);
    ifcSDThread* kept = block->GetThread();
    // Null does not mean "remove the thread": the very same object stays in place, and only the
    // technique goes back to NONE.
    block->SetThread(nullptr);
    EXPECT_EQ(TechniqueOf(*block), SD_CUTTING_NEEDLE_NONE);
    EXPECT_EQ(block->GetThread(), kept);
}

TEST_F(ColourBlock, OnlyVisibleAndPrickedChangesTellTheDesign)
{
    struct Case {
        SD_DESIGN_OPTIONS options;
        unsigned int told;
    } cases[] = {
        {{1, 0, 0, 1}, 0},
        {{0, 7, 0, 1}, 0},
        {{0, 0, 0, 0}, 1},
        {{0, 0, 1, 1}, 1},
        {{0, 0, 1, 0}, 1},
    };
    for (Case const& c : cases) {
        // Each case starts from the default options, so only the fields that differ from {0, 0, 0,
        // 1} count as changes. The log is cleared afterwards because this reset may itself send a
        // notice. Changing both Pricked and Visible still sends just one.
        block->SetUserOptions(SD_DESIGN_OPTIONS {0, 0, 0, 1});
        log.clear();
        block->SetUserOptions(c.options);
        SD_DESIGN_OPTIONS stored;
        block->GetUserOptions(stored);
        EXPECT_EQ(stored, c.options);
        EXPECT_EQ(colourChanges(), c.told) << int(c.options.Option0) << int(c.options.Option1)
                                           << int(c.options.Pricked) << int(c.options.Visible);
    }
}

// With the second argument 1, option 0 is stored as 0 for materials 1, 2, 3 and 9; with 0 it is
// stored as asked.
TEST_F(ColourBlock, MaterialCheckRefusesOptionZeroForSomeMaterialsEffectFirst)
{
    for (unsigned char material = 0; material <= 10; ++material) {
        const unsigned char expected = (material == 1 || material == 2 || material == 3 || material == 9) ? 0 : 1;
        SDC_Thread thread;
        thread.SetMaterialType(material);
        block->SetThread(&thread);
        block->SetUserOptions(SD_DESIGN_OPTIONS {1, 0, 0, 1}, 1);
        SD_DESIGN_OPTIONS stored;
        block->GetUserOptions(stored);
        EXPECT_EQ(stored.Option0, expected) << int(material);
        // Also prepares the next round: option 0 is left at 1, so a 0 found there must have been
        // written by the check and can't be an old value.
        block->SetUserOptions(SD_DESIGN_OPTIONS {1, 0, 0, 1}, 0);
        block->GetUserOptions(stored);
        EXPECT_EQ(stored.Option0, 1) << int(material);
    }
    // The effect's material decides over the thread's (here 10, admitted).
    TestColourEffect effect(2);
    block->SetColourEffect(&effect);
    block->SetUserOptions(SD_DESIGN_OPTIONS {1, 0, 0, 1}, 1);
    SD_DESIGN_OPTIONS stored;
    block->GetUserOptions(stored);
    EXPECT_EQ(stored.Option0, 0);
    // Neither thread nor effect: material 0.
    SDE_ColourBlockDesign bare(&design, design.GetSharedMutex());
    // A block with nothing to take a material from counts as material 0, which the loop above
    // showed to be admitted.
    bare.SetUserOptions(SD_DESIGN_OPTIONS {1, 0, 0, 1}, 1);
    bare.GetUserOptions(stored);
    EXPECT_EQ(stored.Option0, 1);
}

TEST_F(ColourBlock, IgnoredStatusesLeaveFeedAndWindowNonIgnoredResetThem)
{
    // Must exist before the block, which gets its calculator on construction, and must outlive it,
    // because the factory owns that calculator.
    OwningCalculatorFactory factory;
    SDE_ColourBlockDesign measured(&design, design.GetSharedMutex());
    ASSERT_NE(measured.getItsThreadPortionCalculatorEmb(), nullptr);
    measured.AddStitchData(Chunk(Steps(6, 1000, 0)), SD_STITCH_DATA_DESIGN);
    struct Case {
        // A status is ignored only if it has no bit outside the ignored ones: 0x04000000 alone
        // leaves the values, but 0x04000001 resets them because of its lowest bit. Status 0
        // changes nothing.
        unsigned int status;
        bool resets;
    } cases[] = {{0x04000000, false}, {0x80, false}, {0x20000, false}, {0, false}, {0x04000001, true}, {0x8, true}};
    for (Case const& c : cases) {
        int feed = 0;
        // Feed and window are set up anew in each round, since an earlier case may have reset
        // them. The feed must be above 0, or a reset to 0 could not be told from a kept value.
        measured.GetThreadFeed(AffineTransform(), measured.getItsThreadPortionCalculatorEmb(), feed, 0);
        ASSERT_GT(feed, 0);
        measured.CalculateStaticWindow();
        measured.NotifyPropertyStatusChanged(c.status, design.GetNodeId());
        int portion = -1;
        measured.GetThreadPortioning(portion);
        EXPECT_EQ(portion, c.resets ? 0 : feed) << std::hex << c.status;
        SD_DESIGN_PROPERTIES p = measured.GetProperties();
        EXPECT_EQ((p.flags & kStaticWindowValid) == 0, c.resets) << std::hex << c.status;
    }
}

TEST_F(ColourBlock, CalculatorFactoryHandsEachBlockACalculatorThatTheBlockNeverFrees)
{
    EXPECT_EQ(SDE_IfcThreadPortionCalculatorFactory::Instance(), nullptr);
    EXPECT_EQ(block->getItsThreadPortionCalculatorEmb(), nullptr);
    {
        OwningCalculatorFactory factory;
        // Only the factory constructed first is registered; this one exists alongside it and must
        // never be asked for a calculator.
        OwningCalculatorFactory second;
        EXPECT_EQ(SDE_IfcThreadPortionCalculatorFactory::Instance(), &factory);
        {
            // The blocks sit in an inner scope so that they die before the factory. If a block
            // freed its calculator, the factory would then free it a second time.
            SDE_ColourBlockDesign a(&design, design.GetSharedMutex());
            SDE_ColourBlockDesign b(&design, design.GetSharedMutex());
            ASSERT_EQ(factory.made.size(), 2u);
            EXPECT_TRUE(second.made.empty());
            EXPECT_EQ(a.getItsThreadPortionCalculatorEmb(), factory.made[0].get());
            EXPECT_NE(factory.made[0]->getCT(), nullptr); // initialised
        }
        // the blocks are gone; the factory frees the calculators (ASan checks both sides)
    }
    EXPECT_EQ(SDE_IfcThreadPortionCalculatorFactory::Instance(), nullptr);
}

TEST(ThreadFactory, FirstConstructedIsRegisteredAndMakesDistinctDefaultThreads)
{
    EXPECT_EQ(ifcSDThreadFactory::Instance(), nullptr);
    {
        // Held by pointer so that it can be destroyed while the second factory still lives. That
        // shows the registration being cleared, not passed on.
        auto first = std::make_unique<SDE_ThreadFactory>();
        SDE_ThreadFactory second;
        EXPECT_EQ(ifcSDThreadFactory::Instance(), first.get());
        // Each call makes a new thread that the caller must free; the two are equal in content to
        // a default thread but are separate objects.
        std::unique_ptr<ifcSDThread> a(first->Create()), b(first->Create());
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a.get(), b.get());
        SDC_Thread plain;
        EXPECT_TRUE(Same(*a, plain));
        EXPECT_TRUE(Same(*b, plain));
        first.reset();
        EXPECT_EQ(ifcSDThreadFactory::Instance(), nullptr); // the second does not step in
    }
    EXPECT_EQ(ifcSDThreadFactory::Instance(), nullptr);
}

TEST_F(ColourBlock, ThreadLengthFollowsTheScaleAlongX)
{
    block->AddStitchData(Chunk(Steps(10, 1000, 0)), SD_STITCH_DATA_DESIGN);
    struct Case {
        const char* name;
        AffineTransform transform;
        int length;
    } cases[3];
    // Ten moves of 1000 make 10000, multiplied by how long the transform makes the x axis: 2 for
    // the first case, 1 for a quarter turn. Stretching y by 3 leaves the result at 10000, even
    // though that changes other directions.
    cases[0] = {"scale x 2", AffineTransform(), 20000};
    cases[0].transform.Scale(2.0f, 1.0f);
    cases[1] = {"rotate 90", AffineTransform(), 10000};
    cases[1].transform.Rotate(90);
    cases[2] = {"scale y 3", AffineTransform(), 10000};
    cases[2].transform.Scale(1.0f, 3.0f);
    for (Case const& c : cases) {
        // Each placement replaces the one before, so the doubling of the first case does not carry
        // over into the rotation.
        placeDesign(c.transform);
        int length = 0;
        block->GetThreadLength(length);
        EXPECT_EQ(length, c.length) << c.name;
    }
}

TEST_F(ColourBlock, ThreadFeedIsRememberedUntilAMovingChange)
{
    int feed = 120;
    // feed is both input and output: without stitches the 120 passed in stays, and the block
    // remembers it as its portioning until a change of angle sets it back to 0.
    block->GetThreadFeed(AffineTransform(), nullptr, feed, 0); // no stitches: the caller's value
    int portion = 0;
    block->GetThreadPortioning(portion);
    EXPECT_EQ(portion, 120);
    block->NotifyPropertyStatusChanged(kAngleChanged, design.GetNodeId());
    block->GetThreadPortioning(portion);
    EXPECT_EQ(portion, 0);
}

TEST_F(ColourBlock, SerialisedEffectWithoutEffectEmptyOrShortWrite)
{
    unsigned char sentinel = 0;
    // Points at a local byte so that three outcomes can be told apart: without an effect, pointer
    // and size stay untouched; with an effect that fails they become null and 0; on success they
    // describe a new buffer.
    unsigned char* buffer = &sentinel;
    unsigned int size = 77;
    block->SerializeColourEffect(buffer, size);
    EXPECT_EQ(buffer, &sentinel);
    EXPECT_EQ(size, 77u);

    struct Case {
        std::vector<unsigned char> bytes;
        unsigned int shortBy;
        bool succeeds;
    } cases[] = {{{}, 0, false}, {{1, 2, 3}, 0, true}, {{1, 2, 3}, 1, false}};
    // An effect with no bytes counts as a failure, and so does one that writes fewer than it
    // announced, such as 2 of 3 in the last case.
    for (Case const& c : cases) {
        TestColourEffect effect(0, c.bytes, c.shortBy);
        block->SetColourEffect(&effect);
        buffer = &sentinel;
        size = 77;
        block->SerializeColourEffect(buffer, size);
        if (!c.succeeds) {
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(size, 0u);
            continue;
        }
        ASSERT_EQ(size, 3u);
        EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + size), c.bytes);
        // On success the buffer belongs to the caller and is released as an array.
        delete[] buffer;
    }
    // The failed write has not cost the block its effect. The effect passed in died with its loop
    // round, so this clone can only come from a copy the block holds.
    std::unique_ptr<ifcSDColourEffect> clone(block->CreateColourEffectClone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<TestColourEffect*>(clone.get())->bytes, cases[2].bytes);
}

TEST_F(ColourBlock, SameIteratorAttachedTwiceIsListedTwiceAndDetachedOnceAtATime)
{
    // Creating the iterator already attaches it, so the explicit Attach makes a second entry for
    // the same pointer. Detach takes out one entry per call.
    std::unique_ptr<SDE_StitchIteratorColourBlock> iterator(block->CreateStitchIterator());
    ASSERT_EQ(block->getItsSDE_StitchIteratorColourBlock().size(), 1u);
    block->Attach(iterator.get());
    EXPECT_EQ(block->getItsSDE_StitchIteratorColourBlock().size(), 2u);
    block->Detach(iterator.get());
    EXPECT_EQ(block->getItsSDE_StitchIteratorColourBlock().size(), 1u);
    // Stands for an address that isn't in the list. It points to no iterator, so Detach may only
    // compare it and must not read through it.
    SDE_StitchIteratorColourBlock* stranger = reinterpret_cast<SDE_StitchIteratorColourBlock*>(&design);
    block->Detach(stranger);
    EXPECT_EQ(block->getItsSDE_StitchIteratorColourBlock().size(), 1u);
}

TEST_F(ColourBlock, CopyCarriesOffsetOptionsThreadEffectAndTechniqueAndSharesStitchData)
{
    // The casts choose between the two overloads; each must accept a null target.
    block->Copy(static_cast<SDE_ColourBlockDesign*>(nullptr));
    block->Copy(static_cast<SDE_ColourBlockBase*>(nullptr));
    SDC_Thread thread;
    thread.SetNickname(OMString("Rose"));
    thread.SetThreadWeight(40);
    for (unsigned char c = 1; c <= 3; ++c) {
        thread.AddThreadColour();
        thread.GetThreadColour(c - 1)->SetColour(RGB_T {c, static_cast<unsigned char>(c * 2), 9});
        thread.GetThreadColour(c - 1)->SetVariegationLength(c * 100);
    }
    block->SetThread(&thread);
    TestColourEffect effect(4, {5, 6});
    block->SetColourEffect(&effect);
    // Comes after the thread and the effect, because setting those can put the technique back to
    // NONE.
    block->SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_90);
    block->SetOffset(Coordinate_T<int>(300, -40));
    block->SetUserOptions(SD_DESIGN_OPTIONS {0, 3, 1, 0});
    block->AddStitchData(Chunk(Steps(3, 100, 0)), SD_STITCH_DATA_COMMON);
    block->AddStitchData(Chunk(Steps(4, 0, 100)), SD_STITCH_DATA_DESIGN);

    SDE_ColourBlockDesign target(&design, design.GetSharedMutex());
    SDC_Thread other;
    target.SetThread(&other); // the effect copied later would reset a technique
    // The target already has a thread, so taking over another one resets its technique. The 90
    // found below therefore requires Copy to set the technique after the thread and the effect.
    block->Copy(&target);
    EXPECT_EQ(target.GetOffset(), Coordinate_T<int>(300, -40));
    SD_DESIGN_OPTIONS options;
    target.GetUserOptions(options);
    EXPECT_EQ(options, (SD_DESIGN_OPTIONS {0, 3, 1, 0}));
    ASSERT_NE(target.GetThread(), nullptr);
    EXPECT_TRUE(Same(*target.GetThread(), thread));
    ASSERT_EQ(target.GetThread()->GetNumberOfColours(), 3);
    RGB_T colour;
    target.GetThread()->GetThreadColour(2)->GetColour(colour);
    // Index 2 is the colour made with c = 3: {3, 3 * 2, 9}.
    EXPECT_EQ(colour, (RGB_T {3, 6, 9}));
    ASSERT_TRUE(target.HasColourEffect());
    std::unique_ptr<ifcSDColourEffect> copied(target.CreateColourEffectClone());
    EXPECT_EQ(static_cast<TestColourEffect*>(copied.get())->bytes, effect.bytes);
    EXPECT_EQ(TechniqueOf(target), SD_CUTTING_NEEDLE_90);
    // Both blocks refer to the same container, not to equal ones, so copying a block does not
    // duplicate its stitches.
    EXPECT_EQ(target.GetStitchData(SD_STITCH_DATA_COMMON), block->GetStitchData(SD_STITCH_DATA_COMMON));
    EXPECT_EQ(target.GetStitchData(SD_STITCH_DATA_DESIGN), block->GetStitchData(SD_STITCH_DATA_DESIGN));
    // Passing its own thread to SetThread would reset the technique, so a copy onto itself has to
    // leave the block alone.
    block->Copy(block.get()); // onto itself: nothing changes
    EXPECT_EQ(TechniqueOf(*block), SD_CUTTING_NEEDLE_90);
}

TEST_F(ColourBlock, EmptyBlockHasNoStitchDataAndZeroProperties)
{
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_COMMON), nullptr);
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_DESIGN), nullptr);
    EXPECT_EQ(block->getPresentStitchData(), nullptr);
    // Even without data the caller gets a filled-in description: 255 as kind and version, size 0
    // and a null pointer.
    SD_STITCH_DATA none = block->GetStitchdata(SD_STITCH_DATA_COMMON);
    EXPECT_EQ(none.containerType, 255u);
    EXPECT_EQ(none.version, 255);
    EXPECT_EQ(none.size, 0u);
    EXPECT_EQ(none.data, nullptr);
    SD_DESIGN_PROPERTIES p = block->GetProperties();
    EXPECT_EQ(p.NumberOfColourBlocks, 1u);
    EXPECT_EQ(p.NumberOfStitches, 0u);
    EXPECT_EQ(p.TheoreticalThreadLength, 0u);
    // An empty block has a boundary window of zeros, unlike the inverted static window of a new
    // block.
    EXPECT_EQ(p.BoundaryWindow.x1, 0);
    EXPECT_EQ(p.BoundaryWindow.y2, 0);
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(0, 0));
    // The two queries treat their output differently: the length is overwritten with 0, while the
    // covered area leaves the caller's rectangle as it was.
    int length = -1;
    block->GetThreadLength(length);
    EXPECT_EQ(length, 0);
    Rect_T<int> area(1, 2, 3, 4);
    block->GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x1, 1);
    EXPECT_EQ(area.y2, 4);
}

TEST_F(ColourBlock, OnlyTypesZeroAndOneTakeStitchDataAndTypeOneIsPresent)
{
    SD_STITCH_DATA chunk = Chunk(Steps(2, 10, 10));
    EXPECT_FALSE(block->AddStitchData(chunk, SD_STITCH_DATA_SDC001));
    delete[] chunk.data; // refused: still the caller's
    RCPtr<SDC_StitchDataContainer> none;
    EXPECT_FALSE(block->SetStitchData(none, static_cast<SD_STITCH_DATA_TYPE>(5)));
    EXPECT_TRUE(block->AddStitchData(Chunk(Steps(2, 10, 10)), SD_STITCH_DATA_COMMON));
    EXPECT_TRUE(block->AddStitchData(Chunk(Steps(3, 10, 10)), SD_STITCH_DATA_DESIGN));
    // When both slots are filled, type 1 is the one that counts, so the properties report its 3
    // stitches. Once that slot is emptied, the common data steps in.
    EXPECT_EQ(block->getPresentStitchData(), block->GetStitchData(SD_STITCH_DATA_DESIGN));
    EXPECT_EQ(block->GetProperties().NumberOfStitches, 3u);
    EXPECT_TRUE(block->SetStitchData(none, SD_STITCH_DATA_DESIGN));
    EXPECT_EQ(block->getPresentStitchData(), block->GetStitchData(SD_STITCH_DATA_COMMON));
    SD_STITCH_DATA info = block->GetStitchdata(SD_STITCH_DATA_COMMON);
    EXPECT_EQ(info.containerType, unsigned(SD_STITCH_DATA_SDC001));
    // The description points into the container's own bytes, so the caller must not free them as
    // it does the refused chunk above.
    EXPECT_EQ(info.data, block->GetStitchData(SD_STITCH_DATA_COMMON)->getData());
}

TEST_F(ColourBlock, AddingStitchDataMarksTheDesignDirtyThroughItsInternalObservers)
{
    designtest::InternalObserver internal(log, "internal");
    design.AttachInternalObserver(&internal);
    // Brings the properties up to date first, so that finding them dirty afterwards is due to the
    // added data.
    design.GetProperties();
    log.clear();
    block->AddStitchData(Chunk(Steps(2, 10, 10)), SD_STITCH_DATA_COMMON);
    // Done before the assertions, since a failing ASSERT leaves the test at once and the design
    // would keep a pointer to a dead observer.
    design.DetachInternalObserver(&internal);
    EXPECT_TRUE(design.ArePropertiesDirty());
    // Both observers write into the same log, so a single entry also shows that the public one was
    // not told.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "internal");
}

TEST_F(ColourBlock, UnknownChunkKindLeavesTheSlotEmptyAndItsBufferFreed)
{
    block->AddStitchData(Chunk(Steps(2, 10, 10)), SD_STITCH_DATA_COMMON);
    SD_STITCH_DATA odd = MakeStitchData(9, {1, 2, 3, 4});
    // The result only says that the slot type is valid. The chunk of unknown kind is still taken
    // over, and it drops the earlier data instead of leaving it in place.
    EXPECT_TRUE(block->AddStitchData(odd, SD_STITCH_DATA_COMMON));
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_COMMON), nullptr); // LeakSanitizer checks the buffer
}

TEST_F(ColourBlock, PropertiesShiftTheExtentByTheOffset)
{
    block->SetOffset(Coordinate_T<int>(100, 200));
    // The needle goes from (0, 0) to (-50, 0), (50, 300) and (30, 200). The extent is -50 to 50 by
    // 0 to 300, starting point included; the offset (100, 200) moves it to 50 to 150 by 200 to 500
    // and the end to (130, 400).
    block->AddStitchData(Chunk({{-50, 0}, {100, 300}, {-20, -100}}), SD_STITCH_DATA_COMMON);
    SD_DESIGN_PROPERTIES p = block->GetProperties();
    EXPECT_EQ(p.BoundaryWindow.x1, 50);
    EXPECT_EQ(p.BoundaryWindow.x2, 150);
    EXPECT_EQ(p.BoundaryWindow.y1, 200);
    EXPECT_EQ(p.BoundaryWindow.y2, 500);
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(100, 300));
    EXPECT_EQ(p.NumberOfStitches, 3u);
    EXPECT_EQ(StartPositionOf(p), Coordinate_T<int>(100, 200));
    EXPECT_EQ(EndPositionOf(p), Coordinate_T<int>(130, 400));
}

TEST_F(ColourBlock, StitchlessBlockHasNoValidStaticWindowOneWithStitchesHasItsArea)
{
    // With no stitches there is no area to take, so the window stays unset instead of becoming an
    // empty one at the offset.
    block->CalculateStaticWindow();
    SD_DESIGN_PROPERTIES p = block->GetProperties();
    EXPECT_EQ(p.flags & kStaticWindowValid, 0u);
    EXPECT_EQ(p.StaticWindow.x1, INT_MAX);

    block->SetOffset(Coordinate_T<int>(1000, 0));
    // The needle passes (0, 0), (10, 20) and (-30, 50), so x runs from -30 to 10 and, with the
    // offset of 1000, from 970 to 1010.
    block->AddStitchData(Chunk({{10, 20}, {-40, 30}}), SD_STITCH_DATA_COMMON);
    block->CalculateStaticWindow();
    p = block->GetProperties();
    EXPECT_EQ(p.flags & kStaticWindowValid, kStaticWindowValid);
    EXPECT_EQ(p.StaticWindow.x1, 970);
    EXPECT_EQ(p.StaticWindow.x2, 1010);
    EXPECT_EQ(p.StaticWindow.y1, 0);
    EXPECT_EQ(p.StaticWindow.y2, 50);

    Rect_T<int> reported(0, 0, 10, 10);
    // A reported window is given without the offset, which the block adds. It replaces the
    // calculated window and is not merged with it: the left edge goes from 970 to 1000.
    block->ReportStaticWindow(reported);
    p = block->GetProperties();
    EXPECT_EQ(p.StaticWindow.x1, 1000);
    EXPECT_EQ(p.StaticWindow.x2, 1010);
}

TEST_F(ColourBlock, RotationTurnsMovesAndOffsetKeepingCommandsInWholeMicrometres)
{
    block->SetOffset(Coordinate_T<int>(200, 0));
    block->AddStitchData(Chunk({{1000, 0}, {0, 500}, {0, 0, 1}, {37, 0}, {0, 55}}), SD_STITCH_DATA_COMMON);
    AffineTransform quarter;
    quarter.Rotate(90);
    block->ApplyTransform(quarter);
    RCPtr<SDC_StitchDataContainer> data = block->GetStitchData(SD_STITCH_DATA_COMMON);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getContainerType(), unsigned(SD_STITCH_DATA_SDC001));
    EXPECT_EQ(data->getResolutionX(), 1);
    // A quarter turn takes (x, y) to (-y, x), so (0, 500) becomes (-500, 0). The command keeps its
    // place between the same two moves, and the offset turns with them from (200, 0) to (0, 200).
    const std::vector<Move> expected = {{0, 1000}, {-500, 0}, {0, 0, 1}, {0, 37}, {-55, 0}};
    EXPECT_EQ(Moves(*data), expected);
    EXPECT_EQ(block->GetOffset(), Coordinate_T<int>(0, 200));
}

TEST_F(ColourBlock, TransformMovesBothFormsAndKeepsTrims)
{
    // The trim calls for the S001 format here, while the design data below uses the default one.
    // One transform has to rewrite both slots, each in a format that can hold its records.
    block->AddStitchData(Chunk({{100, 0}, {0, 0, 3}, {0, 100}}, SD_DATA_FORMAT_S001), SD_STITCH_DATA_COMMON);
    block->AddStitchData(Chunk({{30, 0}, {0, 40}}), SD_STITCH_DATA_DESIGN);
    AffineTransform mirror;
    mirror.Scale(-1.0f, 1.0f);
    block->ApplyTransform(mirror);
    const std::vector<Move> common = {{-100, 0}, {0, 0, 3}, {0, 100}};
    const std::vector<Move> shown = {{-30, 0}, {0, 40}};
    EXPECT_EQ(Moves(*block->GetStitchData(SD_STITCH_DATA_COMMON)), common);
    EXPECT_EQ(Moves(*block->GetStitchData(SD_STITCH_DATA_DESIGN)), shown);
    // the trim is kept in the form that has it
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_COMMON)->getContainerType(), unsigned(SD_STITCH_DATA_DESIGN));
}

TEST_F(ColourBlock, RoundingOfATransformDoesNotAddUpOverManyMoves)
{
    // Turned by 30 degrees, a move of (7, 3) is about (4.56, 6.10). Rounded on its own to (5, 6),
    // it would be off by about 438 in x after 1000 moves. The limit of 1.0 at each needle position
    // therefore requires rounding the running position and taking moves as differences.
    block->AddStitchData(Chunk(Steps(1000, 7, 3)), SD_STITCH_DATA_COMMON);
    AffineTransform turn;
    turn.Rotate(30);
    block->ApplyTransform(turn);
    std::vector<Move> moves = Moves(*block->GetStitchData(SD_STITCH_DATA_COMMON));
    ASSERT_EQ(moves.size(), 1000u);
    long x = 0, y = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        x += moves[i].x;
        y += moves[i].y;
        // every needle position within a micrometre of the exact one
        const double n = static_cast<double>(i + 1), c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        ASSERT_NEAR(static_cast<double>(x), n * (7 * c - 3 * s), 1.0) << i;
        ASSERT_NEAR(static_cast<double>(y), n * (7 * s + 3 * c), 1.0) << i;
    }
}

TEST_F(ColourBlock, LongMovesStillFitAfterAScaleUp)
{
    block->AddStitchData(Chunk({{30000, 0}, {-30000, 5}}), SD_STITCH_DATA_COMMON);
    AffineTransform grow;
    grow.Scale(2.0f, 2.0f);
    block->ApplyTransform(grow);
    RCPtr<SDC_StitchDataContainer> data = block->GetStitchData(SD_STITCH_DATA_COMMON);
    // The doubled move of 60000 is kept by making the unit coarser: at resolution 2 it is 30000
    // units, and the small move of 10 is 5, so nothing is lost here.
    EXPECT_EQ(data->getResolutionX(), 2);
    const std::vector<Move> expected = {{60000, 0}, {-60000, 10}};
    EXPECT_EQ(Moves(*data), expected);
}

TEST_F(ColourBlock, TranslationLeavesMovesAndOffsetAndEmptyBlockIsLeftAlone)
{
    // Transforming a block without stitches must not create any data.
    block->ApplyTransform(AffineTransform());
    EXPECT_EQ(block->GetStitchData(SD_STITCH_DATA_COMMON), nullptr);
    block->SetOffset(Coordinate_T<int>(5, 6));
    block->AddStitchData(Chunk({{10, 20}, {30, 40}}), SD_STITCH_DATA_COMMON);
    AffineTransform shift;
    shift.Translate(1000.0f, 2000.0f);
    // Moves are differences between positions, so a shift has no effect on them, and the offset
    // stays at (5, 6) as well.
    block->ApplyTransform(shift);
    const std::vector<Move> expected = {{10, 20}, {30, 40}};
    EXPECT_EQ(Moves(*block->GetStitchData(SD_STITCH_DATA_COMMON)), expected);
    EXPECT_EQ(block->GetOffset(), Coordinate_T<int>(5, 6));
}

// Runs each body as three container kinds through every way of reading it: walking both ways,
// jumping, measuring and transforming. It expects no particular stitches; what counts is that each
// call returns without reading past the bytes.
TEST_F(ColourBlock, CorruptOrCutChunksAreWalkedOnlyWithinTheirBytes)
{
    const std::vector<std::vector<unsigned char>> bodies = {
        {0x80},                               // a lone escape byte
        {0x0A, 0x00, 0x80, 0x21, 0x05},       // an extended stitch cut short
        {0x80, 0x29, 0x01, 0x02, 0x03, 0x04}, // a head without its closing pair
        {0x80, 0x21, 0x05, 0x05, 0x80, 0x21, 0x05},
    };
    for (auto const& body : bodies) {
        for (unsigned int kind : {0u, 1u, 2u}) {
            ASSERT_TRUE(block->AddStitchData(MakeStitchData(kind, body, 1, 1), SD_STITCH_DATA_COMMON));
            std::unique_ptr<SDE_StitchIteratorColourBlock> iterator(block->CreateStitchIterator());
            iterator->UseStitchDataType(SD_STITCH_DATA_COMMON);
            for (SD_DIRECTION direction : {SD_DIRECTION_FORWARD, SD_DIRECTION_BACKWARD}) {
                iterator->First(direction);
                // The limit of 20 steps keeps the test finite even if damaged data never lets the
                // walk report its end.
                for (int guard = 0; guard < 20 && !iterator->IsDone(direction); ++guard) {
                    SD_STITCH_UM s;
                    iterator->GetCurrentStitch(s);
                    iterator->NextStitch(direction);
                }
            }
            iterator->GoToStitch(3);
            block->GetProperties();
            block->CalculateStaticWindow();
            AffineTransform turn;
            turn.Rotate(45);
            block->ApplyTransform(turn);
            SD_STITCH_UM s;
            // The iterator is still attached while the transform rewrites the data, so this read
            // checks that it no longer relies on the bytes it was walking before.
            iterator->GetCurrentStitch(s);
        }
    }
}
