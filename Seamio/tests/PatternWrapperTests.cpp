// The pattern wrapper of a pattern design: calls reach whatever pattern the
// design holds, changes are reported with their flag, the length mirror stays
// on the design, the buttonhole faces go through a wrapper of their own, and
// the iteration's pattern design facade hands the wrapper out.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "DesignIterationTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/DesignIteration/SDE_DI_PatternDesignFacade.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_PatternButtonHoleWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "Seamio/DesignIteration/SDE_PatternItemWrappers.h"
#include "Seamio/DesignIteration/SDE_PatternIteratorWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternSequenceWrapper.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"

namespace {
// A design that records what the wrapper tells it.
class RecordingDesign : public SDE_IfcPatternDesign {
public:
    ifcSDColourEffect* CreateColourEffectClone() override { return nullptr; }
    ifcSDThread* CreateThreadClone() override { return nullptr; }
    ifcSDPattern* GetPatternIfc() override { return nullptr; }
    int HasColourEffect() const override { return 0; }
    void SetColourEffect(ifcSDColourEffect const*) override {}
    // Takes ownership: the pattern held before is deleted, and raw pointers to it or to its faces
    // must not be used afterwards.
    void SetPattern(ifcSDPattern* p) override { pattern.reset(p); }
    void SetThread(ifcSDThread const*) override {}
    ifcSDPattern* GetPattern() const override { return pattern.get(); }
    int GetPatternMirrorLength() override { return mirror; }
    // Toggles and returns the new state, so the second call gives 0. The wrapper's LengthMirror
    // answers 1 both times and is therefore not this value passed on.
    int PatternMirrorLength() override { return mirror = !mirror; }
    void PatternStatusChanged(unsigned int f) override { flags.push_back(f); }

    std::unique_ptr<ifcSDPattern> pattern;
    int mirror = 0;
    // One entry for each report, in order of arrival, so tests can check the number of reports as
    // well as the flags.
    std::vector<unsigned int> flags;
};

// Gives each test a recording design with a wrapper over it. Members are destroyed in reverse
// order: the wrapper goes first, then the design with its pattern, then the mutex and the
// factories, and the library last. Keep the declarations in this order, since the wrapper holds a
// pointer to the design.
class PatternWrapperTest : public ::testing::Test {
protected:
    // Returns a new pattern by raw pointer; the caller passes it on at once, for example to the
    // design, which then owns it.
    ifcSDPattern* normal()
    {
        ifcSDNormalPatternCreate* p = normals.Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        return p;
    }

    SeamioTestLibrary library {true};
    // A sequence of two patterns around a cut.
    ifcSDPatternSequence* sequence()
    {
        ifcSDPattern* p = sequences.Create();
        // The design owns the sequence pattern from here on. The returned face is the sequence's
        // own, not the wrapper's, so filling it reports nothing to the design, and it is valid
        // until the next SetPattern.
        design.SetPattern(p);
        ifcSDPatternSequence* s = p->GetPatternSequenceIfc();
        s->PushBack(normal());
        s->PushBack(SD_CMD_CUT);
        s->PushBack(normal());
        return s;
    }

    SDS_NormalPatternFactory normals;
    SDS_PatternSequenceFactory sequences;
    SDC_StitchDataContainerFactory containers;
    // Wrapper and tests share this lock; a test that replaces the pattern beside another thread
    // has to hold it.
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    RecordingDesign design;
    SDE_PatternWrapper wrapper {&design, mutex};
};
} // namespace

TEST_F(PatternWrapperTest, WithoutAPatternEveryCallGivesItsDefaultAndNothingIsReported)
{
    // Starting at 7 shows that the limits are written even without a pattern. Width and density
    // then count as being at both ends, whereas the thread tension limits come back as 0.
    int lo = 7, hi = 7;
    wrapper.WidthLimit(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 1);
    wrapper.DensityLimit(lo, hi);
    EXPECT_EQ(lo + hi, 2);
    wrapper.ThreadTensionLimit(lo, hi);
    EXPECT_EQ(lo + hi, 0);
    EXPECT_EQ(wrapper.GetCurrentFabric(), static_cast<SD_FABRIC>(-1));
    EXPECT_EQ(wrapper.WidthInc(), 0);
    EXPECT_EQ(wrapper.LengthMirror(), 0);
    EXPECT_EQ(wrapper.ThreadTensionInc(), 0);
    // The change calls above answered 0 and, with no pattern to change, must not report a flag
    // either.
    EXPECT_TRUE(design.flags.empty());
    SD_SETTING expected = SDE_PatternWrapper::DefaultSetting();
    EXPECT_EQ(expected.scaleKind, 2);
    EXPECT_EQ(expected.density, 0);
    EXPECT_EQ(expected.length, 0u);
    EXPECT_EQ(wrapper.GetSettings(), expected);
    SD_SETTING filled;
    // A wrong value put in beforehand proves that the whole record is overwritten, and the call
    // still answers 1.
    filled.width = 99;
    EXPECT_EQ(wrapper.GetUserSettings(filled), 1);
    EXPECT_EQ(filled, expected);
    EXPECT_EQ(wrapper.GetScaleSettings().scaleKind, 2);
    EXPECT_EQ(wrapper.GetStaticParameters().sdType, 0);
    EXPECT_EQ(wrapper.Clone(), nullptr);
    EXPECT_EQ(wrapper.GetPatternSequenceIfc(), nullptr);
    EXPECT_EQ(wrapper.GetProgrammablePatternIfc(), nullptr);
    EXPECT_EQ(wrapper.GetThread(), nullptr);
}

TEST_F(PatternWrapperTest, ChangesReachTheCurrentPatternAndReportTheirFlag)
{
    design.SetPattern(normal());
    // Pairs a change, held as a pointer to member, with the flag it must report. Both directions
    // of a step share a flag, and thread tension and thread portion share 0x20000.
    struct Case {
        int (SDE_PatternWrapper::*change)();
        unsigned int flag;
    };
    const Case cases[] = {
        {&SDE_PatternWrapper::WidthInc, 0x40}, {&SDE_PatternWrapper::WidthDec, 0x40},
        {&SDE_PatternWrapper::LengthInc, 0x20}, {&SDE_PatternWrapper::LengthDec, 0x20},
        {&SDE_PatternWrapper::DensityInc, 0x80000}, {&SDE_PatternWrapper::WidthMirror, 0x4},
        {&SDE_PatternWrapper::ThreadTensionInc, 0x20000}, {&SDE_PatternWrapper::ThreadPortionInc, 0x20000},
        {&SDE_PatternWrapper::NeedleStartPosInc, 0x2000}, {&SDE_PatternWrapper::PresserFootPressureInc, 0x8000},
        {&SDE_PatternWrapper::LengthBalanceInc, 0x400000}, {&SDE_PatternWrapper::WidthBalanceDec, 0x800000},
    };
    for (Case const& c : cases) {
        // Cleared for each case, so the comparison demands exactly one report and not merely that
        // the flag turns up somewhere.
        design.flags.clear();
        (wrapper.*c.change)();
        EXPECT_EQ(design.flags, std::vector<unsigned int> {c.flag});
    }
    design.flags.clear();
    // These two calls are passed on without a status flag.
    wrapper.SetMaxNumberOfRepetitions(3);
    wrapper.SetMachineSettingsAwareness();
    EXPECT_TRUE(design.flags.empty());
    // The normal pattern face is the pattern's own, so what is done through it does not pass the
    // wrapper. The buttonhole and sequence faces differ and have wrappers of their own.
    EXPECT_EQ(wrapper.GetNormalPatternIfc(), design.pattern->GetNormalPatternIfc());
    // The clone is a copy that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<ifcSDPattern> clone(wrapper.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), static_cast<ifcSDPattern*>(&wrapper));
    EXPECT_EQ(wrapper.GetNodeId(), design.pattern->GetNodeId());
}

TEST_F(PatternWrapperTest, TheLengthMirrorLivesOnTheDesign)
{
    design.SetPattern(normal());
    // Remembered so that the check below can show the pattern's own setting is left alone while
    // the design's mirror changes.
    const int patternOwn = design.pattern->GetSettings().lengthMirrored;
    EXPECT_EQ(wrapper.LengthMirror(), 1);
    EXPECT_EQ(design.mirror, 1);
    // The user settings read through the wrapper carry the design's mirror in place of the
    // pattern's.
    EXPECT_EQ(wrapper.GetUserSettings().lengthMirrored, 1);
    EXPECT_EQ(design.pattern->GetSettings().lengthMirrored, patternOwn);
    // The answer says that a change was made, not what the mirror now is: it is 1 although the
    // mirror went back to 0.
    EXPECT_EQ(wrapper.LengthMirror(), 1);
    EXPECT_EQ(design.mirror, 0);
    EXPECT_EQ(design.flags, (std::vector<unsigned int> {0x2, 0x2}));
}

TEST_F(PatternWrapperTest, AReplacedPatternIsPresentedFromTheNextCall)
{
    design.SetPattern(normal());
    // The number has to be read now, because the next SetPattern deletes this pattern.
    const unsigned short first = wrapper.GetNodeId();
    // The new pattern is created before the old one is deleted, so the two exist side by side for
    // a moment and need different node ids.
    design.SetPattern(normal());
    EXPECT_NE(wrapper.GetNodeId(), first);
    EXPECT_EQ(wrapper.GetNodeId(), design.pattern->GetNodeId());
}

// A locked change fetches the pattern under the lock, so a replacement made
// under the same lock on another thread never pulls it away mid-call.
TEST_F(PatternWrapperTest, LockedChangesAndPatternReplacementsOnTwoThreadsFinish)
{
    design.SetPattern(normal());
    std::thread changer([&] {
        for (int i = 0; i < 200; ++i) wrapper.WidthInc();
    });
    for (int i = 0; i < 200; ++i) {
        // Built outside the lock, so that just the swap and the deletion of the old pattern are
        // guarded.
        ifcSDPattern* next = normal();
        // The guard lives for one pass of the loop and frees the lock between swaps, which lets
        // the other thread get its turns.
        QORGuard guard(mutex->GetTheMutex());
        design.SetPattern(next);
    }
    // Joined before the wrapper is read again, and before the lambda's references to the fixture
    // go out of use.
    changer.join();
    EXPECT_NE(wrapper.getItsIfcSDPattern(), nullptr);
}

TEST_F(PatternWrapperTest, ButtonholeFacesGoThroughTheWrapperAndReportTheirChanges)
{
    design.SetPattern(normal());
    // The buttonhole wrapper exists whatever the pattern is. It can be called directly even though
    // the pattern face above it answers null.
    SDE_PatternButtonHoleWrapper* holes = wrapper.getItsSDE_PatternButtonHoleWrapper();
    EXPECT_EQ(wrapper.GetProgrammablePatternIfc(), nullptr);
    EXPECT_TRUE(holes->GetPartdata().empty());
    holes->SetNumberOfRepetitions(0, 2);
    int lo = 5, hi = 6;
    // Unlike WidthLimit without a pattern, this leaves the caller's values untouched, so 5 and 6
    // must survive.
    holes->SlitSizeLimit(0, lo, hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(holes->SlitSizeSet(0, 100), 0);
    EXPECT_TRUE(design.flags.empty());

    auto* hole = new SDS_ButtonHolePattern4Part(SD_TYPE_BUTTONHOLE4);
    hole->AddPartStitchdata(PartStitches({0x0A, 0x05, 0xF6, 0x05}));
    SD_PART_DATA part;
    // Refers to the stitch data added just above, by a number that starts at 1.
    part.stitchDataNumber = 1;
    part.numberOfRepetitions = 2;
    hole->AddPartdata(part);
    // The design now owns the pattern; `hole` is kept to read the pattern directly and compare it
    // with what the wrapper says.
    design.SetPattern(hole);
    // Both sides are compared as the same face type, since a class with several bases can have a
    // different address for each of them.
    ASSERT_EQ(wrapper.GetProgrammablePatternIfc(), static_cast<ifcSDProgrammablePattern*>(holes));
    EXPECT_EQ(wrapper.GetPartPatternIfc(), static_cast<ifcSDPartPattern*>(holes));
    EXPECT_EQ(holes->GetButtonHolePatternIfc(), static_cast<ifcSDButtonHolePattern*>(holes));
    // Faces this kind of pattern does not have stay null and are not replaced by a wrapper.
    EXPECT_EQ(holes->Get4DirPatternIfc(), nullptr);
    EXPECT_EQ(holes->GetSewButtonPatternIfc(), nullptr);
    EXPECT_EQ(holes->GetNumberOfParts(), hole->GetNumberOfParts());
    EXPECT_EQ(holes->GetPartdata().size(), 1u);
    EXPECT_EQ(holes->GetSlitSize(), hole->GetSlitSize());
    holes->SetNumberOfRepetitions(0, 3);
    EXPECT_EQ(hole->GetNumberOfRepetitions(0), 3u);
    holes->SlitSizeInc(0);
    // Two changes through the buttonhole face, two reports. Reading parts, repetitions and slit
    // size in between added none.
    EXPECT_EQ(design.flags, (std::vector<unsigned int> {0x400, 0x400}));
}

TEST_F(PatternWrapperTest, APatternDesignHandsOutOneWrapperForItsLife)
{
    SDE_PatternDesign real(mutex);
    // The face is there before the design has a pattern and answers node id 0 until one is set.
    // Clients may therefore fetch it once and keep it.
    ifcSDPattern* face = real.GetPatternIfc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetNodeId(), 0);
    real.SetPattern(normal());
    EXPECT_EQ(real.GetPatternIfc(), face);
    EXPECT_EQ(face->GetNodeId(), real.GetPattern()->GetNodeId());
    // The mirror goes to the design that owns the wrapper, which is why it can be read back from
    // `real`.
    EXPECT_EQ(face->LengthMirror(), 1);
    EXPECT_EQ(real.GetPatternMirrorLength(), 1);
}

TEST_F(PatternWrapperTest, TheFacadeWithoutACurrentDesignGivesDefaultsAndKeepsItsWrapper)
{
    SDE_DI_PatternDesignFacade facade(mutex);
    // Without a current design the wrapper is still handed out, while the facade's own GetPattern
    // answers null.
    ifcSDPattern* face = facade.GetPatternIfc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(facade.GetPattern(), nullptr);
    EXPECT_EQ(facade.HasColourEffect(), 0);
    EXPECT_EQ(facade.GetPatternMirrorLength(), 0);
    facade.SetPattern(nullptr);
    EXPECT_EQ(face->WidthInc(), 0);
    RCPtr<SharedMutex> other = SharedMutex::CreateModelMutex();
    // Changing the mutex must keep the wrapper object, otherwise pointers that clients already
    // hold would be left behind. The call at the end runs under the new mutex.
    facade.SetMutex(other);
    EXPECT_EQ(facade.GetPatternIfc(), face);
    EXPECT_EQ(face->LengthInc(), 0);
}

TEST_F(PatternWrapperTest, SequenceChangesAreReportedWhateverTheSequenceAnswered)
{
    design.SetPattern(normal());
    EXPECT_EQ(wrapper.GetPatternSequenceIfc(), nullptr);
    SDE_PatternSequenceWrapper* seq = wrapper.getItsSDE_PatternSequenceWrapper();
    EXPECT_EQ(seq->GetNumberOfItems(), 0u);
    // Without a sequence, Delete still answers 1, so the return value does not tell whether
    // something was removed.
    EXPECT_EQ(seq->Delete(nullptr), 1);
    seq->PushBack(SD_CMD_CUT);
    EXPECT_EQ(seq->CreatePatternIterator(0), nullptr);
    EXPECT_TRUE(design.flags.empty());

    // Filled through the sequence's own face, so these three items leave no flags in the design.
    ifcSDPatternSequence* own = sequence();
    ASSERT_EQ(wrapper.GetPatternSequenceIfc(), static_cast<ifcSDPatternSequence*>(seq));
    EXPECT_EQ(wrapper.GetPatternSequenceIfc(), wrapper.GetPatternSequenceIfc());
    EXPECT_EQ(seq->GetNumberOfItems(), 3u);
    EXPECT_EQ(seq->CreatePatternSelection(), nullptr);
    // Answers 0 although the item is inserted: the sequence grows from 3 to 4 and the design is
    // told.
    EXPECT_EQ(seq->InsertPattern(normal(), 1u), 0);
    EXPECT_EQ(own->GetNumberOfItems(), 4u);
    seq->PushBack(SD_CMD_FIX);
    EXPECT_EQ(seq->GetNumberOfItems(), 5u);
    std::unique_ptr<ifcSDPatternIterator> last(seq->CreatePatternIterator(0));
    // Backward, the first item is the last of the sequence, so Delete removes the command just
    // appended: 5 items become 4.
    last->First(SD_DIRECTION_BACKWARD);
    seq->Delete(last.get());
    EXPECT_EQ(seq->GetNumberOfItems(), 4u);
    seq->Clear();
    // Nothing is left to delete after Clear, yet the call is reported. That makes three 0x1000 for
    // Delete, Clear and Delete, after two 0x800 for the insertion and the PushBack.
    EXPECT_EQ(seq->Delete(last.get()), 1);
    EXPECT_EQ(design.flags, (std::vector<unsigned int> {0x800, 0x800, 0x1000, 0x1000, 0x1000}));
}

TEST_F(PatternWrapperTest, TheIteratorWrapperIsTheCurrentItemsPattern)
{
    ifcSDPatternSequence* seq = sequence();
    (void)seq;
    ifcSDPatternSequence* face = wrapper.GetPatternSequenceIfc();
    std::unique_ptr<ifcSDPatternIterator> a(face->CreatePatternIterator(0));
    std::unique_ptr<ifcSDPatternIterator> b(face->CreatePatternIterator(0));
    auto* listed = wrapper.getItsSDE_PatternSequenceWrapper();
    // The sequence wrapper lists the iterator wrappers it has handed out, and a destroyed one
    // takes itself off the list. The list is how a wrapper that goes away can reach its iterators.
    EXPECT_EQ(std::distance(listed->getItsSDE_PatternIteratorWrapper(), listed->getItsSDE_PatternIteratorWrapperEnd()), 2);
    b.reset();
    EXPECT_EQ(std::distance(listed->getItsSDE_PatternIteratorWrapper(), listed->getItsSDE_PatternIteratorWrapperEnd()), 1);

    auto* it = static_cast<SDE_PatternIteratorWrapper*>(a.get());
    it->First(SD_DIRECTION_FORWARD);
    // On a pattern item the iterator wrapper is itself the pattern face, so pointers to it stay
    // the same from item to item.
    ASSERT_EQ(it->GetPatternIfc(), static_cast<ifcSDPattern*>(it));
    EXPECT_EQ(it->GetCommandIfc(), nullptr);
    // Kept across the moves below, to see what a held face answers when the current item changes
    // under it.
    ifcSDNormalPattern* normalFace = it->GetNormalPatternIfc();
    ASSERT_EQ(normalFace, static_cast<ifcSDNormalPattern*>(it->getItsSDE_PI_NormalPatternWrapper()));
    EXPECT_EQ(normalFace->GetStitchdata().size, it->getItsIfcSDPatternIterator()->GetPatternIfc()->GetNormalPatternIfc()->GetStitchdata().size);
    EXPECT_EQ(it->GetFontCharacterPatternIfc(), nullptr);
    // Asked directly, the font face gives an all-zero record when the current item has no such
    // face.
    SD_FONT_CHARACTER_PARAMETERS none = it->getItsSDE_PI_FontCharacterPatternWrapper()->GetFontCharParameters();
    EXPECT_EQ(none.uniqueFontId.getUnique1() + none.uniqueFontId.getUnique4() + none.unicode, 0u);
    EXPECT_EQ(it->CreateSewingIterator(), nullptr);
    it->WidthInc();
    // A change to an item inside the sequence is reported to the design with the same flag as a
    // change to a whole pattern.
    EXPECT_EQ(design.flags.back(), 0x40u);

    // Now on the cut between the two patterns: the pattern face turns null and the command face
    // takes its place.
    it->Next(SD_DIRECTION_FORWARD);
    design.flags.clear();
    EXPECT_EQ(it->IsCurrentCommand(), 1);
    EXPECT_EQ(it->GetPatternIfc(), nullptr);
    ifcSDCommand* command = it->GetCommandIfc();
    ASSERT_EQ(command, static_cast<ifcSDCommand*>(it->getItsSDE_PI_CommandWrapper()));
    EXPECT_EQ(command->GetCommandType(), SD_CMD_CUT);
    EXPECT_EQ(it->GetNodeId(), it->GetCurrentNodeId());
    EXPECT_EQ(command->CreateSewingIterator(), nullptr);
    EXPECT_EQ(it->WidthInc(), 0);
    int lo = 4, hi = 9;
    it->WidthLimit(lo, hi);
    // The limits are left as they were, 4 + 9 = 13, because the current item is no pattern.
    EXPECT_EQ(lo + hi, 13);
    EXPECT_EQ(static_cast<int>(it->GetRecommendations().presserFoot), 0xFF);
    // The face taken on the first item is still callable on a command and answers an empty record.
    EXPECT_EQ(normalFace->GetStitchdata().containerType, 0u);
    EXPECT_TRUE(design.flags.empty());

    it->Next(SD_DIRECTION_FORWARD);
    // Back on a pattern the roles swap again: the held command face falls to its default and the
    // held normal face has stitches.
    EXPECT_EQ(command->GetNodeId(), 0);
    EXPECT_NE(normalFace->GetStitchdata().size, 0u);
}

// Once the design goes the wrapper lets go of the sequence's iterator: it
// answers as done and changes nothing.
TEST_F(PatternWrapperTest, AnIteratorWrapperThatOutlivesItsDesignAnswersDone)
{
    // A wrapper of its own on the heap, so it can be destroyed while the recording design and its
    // sequence live on.
    auto owner = std::make_unique<SDE_PatternWrapper>(&design, mutex);
    sequence();
    std::unique_ptr<ifcSDPatternIterator> it(owner->GetPatternSequenceIfc()->CreatePatternIterator(0));
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 0);
    owner.reset();
    design.flags.clear();
    auto* wrapped = static_cast<SDE_PatternIteratorWrapper*>(it.get());
    // The link back to the sequence wrapper is cut when the owner goes, and the calls below depend
    // on that to avoid a dead object.
    EXPECT_EQ(wrapped->getItsSDE_PatternSequenceWrapper(), nullptr);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->GetPatternIfc(), nullptr);
    EXPECT_EQ(wrapped->LengthInc(), 0);
    EXPECT_EQ(wrapped->GetThread(), nullptr);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(design.flags.empty());
}

namespace {
// Runs the same kind of pattern inside a design tree, where the facade follows an iterator. The
// mutex used in the tests comes from the base fixture.
class PatternDesignFacadeTest : public iterationtest::IterationTest {
protected:
    ifcSDPattern* normal()
    {
        ifcSDNormalPatternCreate* p = normals.Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        return p;
    }
    SDS_NormalPatternFactory normals;
    SDC_StitchDataContainerFactory containers;
};
} // namespace

TEST_F(PatternDesignFacadeTest, TheFacadeAndItsWrapperReachWhicheverPatternDesignIsCurrent)
{
    designtest::TestComposite root(mutex);
    auto* first = new SDE_PatternDesign(mutex);
    first->SetPattern(normal());
    root.AddChildDesign(first);
    // A design without a pattern between the two pattern designs makes the facade lose its target
    // and find a new one.
    root.AddChildDesign(iterationtest::Normal(mutex, {3}));
    auto* second = new SDE_PatternDesign(mutex);
    second->SetPattern(normal());
    root.AddChildDesign(second);
    std::unique_ptr<SDE_IfcDesignIterator> it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    ifcSDDesign* facade = it->GetDesignIfc();
    auto* own = static_cast<SDE_DesignIteratorBase*>(it.get())->getItsSDE_DI_PatternDesignFacade();
    // Fetched before the iterator is on a design. The same pointer is used to the end of the test
    // and must follow the iterator.
    ifcSDPattern* face = own->GetPatternIfc();

    it->First(SD_DIRECTION_FORWARD);
    ASSERT_EQ(facade->GetPatternDesignIfc(), static_cast<ifcSDPatternDesign*>(own));
    EXPECT_EQ(own->GetPatternIfc(), face);
    EXPECT_EQ(own->GetPattern(), first->GetPattern());
    EXPECT_EQ(face->GetNodeId(), first->GetPattern()->GetNodeId());
    // Turns the mirror of the first design; the second is checked below to be still at 0, so the
    // state is not kept in the shared wrapper.
    EXPECT_EQ(face->LengthMirror(), 1);
    EXPECT_EQ(first->GetPatternMirrorLength(), 1);

    it->Next(SD_DIRECTION_FORWARD);
    // The current design is no pattern design, so the facade is not offered. Its wrapper, still
    // held, changes nothing and answers 0.
    EXPECT_EQ(facade->GetPatternDesignIfc(), nullptr);
    EXPECT_EQ(own->GetPattern(), nullptr);
    EXPECT_EQ(own->GetPatternMirrorLength(), 0);
    EXPECT_EQ(face->WidthInc(), 0);

    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(face->GetNodeId(), second->GetPattern()->GetNodeId());
    EXPECT_EQ(second->GetPatternMirrorLength(), 0);

    // A copy's facade and wrapper lock the copied iterator's mutex.
    std::unique_ptr<SDE_IfcDesignIterator> copy(it->Clone());
    auto* copied = static_cast<SDE_DesignIteratorBase*>(copy.get())->getItsSDE_DI_PatternDesignFacade();
    EXPECT_NE(copied->GetPatternIfc(), face);
    copied->GetPatternIfc()->WidthInc();
    // The copy has a facade and a wrapper of its own but walks the same designs, so it reaches the
    // very pattern of `second`.
    EXPECT_EQ(copied->GetPattern(), second->GetPattern());
}

TEST_F(PatternWrapperTest, AnIteratorOverARealDesignsSequenceAnswersDoneOnceTheDesignIsDeleted)
{
    // Held by raw pointer because the test deletes it in the middle, while the iterator is still
    // in use.
    auto* real = new SDE_PatternDesign(mutex);
    ifcSDPattern* own = sequences.Create();
    real->SetPattern(own);
    own->GetPatternSequenceIfc()->PushBack(normal());
    own->GetPatternSequenceIfc()->PushBack(SD_CMD_STOP);
    ifcSDPatternSequence* face = real->GetPatternIfc()->GetPatternSequenceIfc();
    ASSERT_NE(face, nullptr);
    std::unique_ptr<ifcSDPatternIterator> it(face->CreatePatternIterator(0));
    it->First(SD_DIRECTION_FORWARD);
    ASSERT_NE(it->GetPatternIfc(), nullptr);
    static_cast<SDE_PatternIteratorWrapper*>(it.get())->WidthInc();
    // Takes the pattern with its sequence along, so `own` and `face` are dead from here and just
    // the iterator wrapper may still be called.
    delete real;
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->GetPatternIfc(), nullptr);
    EXPECT_EQ(it->GetCommandIfc(), nullptr);
    it->Next(SD_DIRECTION_FORWARD);
}
