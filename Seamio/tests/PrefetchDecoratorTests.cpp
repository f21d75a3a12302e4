/*
 * Compares a prefetching sewing iterator with the same chain walked bare: whatever window of
 * stitches it keeps ahead, a client must get the same stitches, jumps and indices. The fixture
 * builds a short sequence and hands out both kinds of chain, and `sew` turns a walk into a list
 * that can be compared. Later parts cover the look-ahead facade, the programming of part patterns,
 * the default chain and the run-time measuring. The prefetch mask, the service layer configuration
 * and the error log are global, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPatternSequence.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorTaperingDecorator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/SewingIterators/SDS_PrefetchProgrammingHandler.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchFacade.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
constexpr SD_DIRECTION kFwd = SD_DIRECTION_FORWARD;

// Sets the global prefetch mask for one scope. The old value is saved by the initializer before
// the body overwrites it, and the destructor restores it even when a failed ASSERT leaves the test
// early. Guards can be nested.
struct MaskGuard {
    explicit MaskGuard(int m) : old(SDS_SewingIteratorPrefetchMask) { SDS_SewingIteratorPrefetchMask = m; }
    ~MaskGuard() { SDS_SewingIteratorPrefetchMask = old; }
    int old;
};

// One delivered stitch. Jump stitches are recorded with index 0, so the flag is what tells them
// from real stitches, and the defaulted comparison includes it.
struct Sewn {
    Stitch stitch;
    bool jump;
    unsigned int index;
    bool operator==(const Sewn&) const = default;
};

Stitch of(const SD_STITCH_UM& s)
{
    // Coordinates are cut to whole numbers, so the comparisons are exact and a difference within
    // the same whole number does not show.
    return {static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.z), s.command};
}

// What a client sews: each jump stitch (read and cleared), then the stitch.
std::vector<Sewn> sew(ifcSDSewingIterator& it)
{
    std::vector<Sewn> out;
    it.FirstItem(kFwd);
    // The size limit ends the walk if an iterator fails to reach its end; the test then fails on
    // the comparison instead of hanging.
    while (!it.IsDoneItem(kFwd) && out.size() < 10000) {
        SD_STITCH_UM s;
        if (it.GetJumpStitch(s)) {
            out.push_back({of(s), true, 0});
            // Without the clearing, the jump would still be pending for this stitch.
            it.ClearJumpStitch();
        }
        it.GetCurrentStitch(s);
        out.push_back({of(s), false, it.GetCurrentStitchInSewingIndex()});
        // NextStitch answers 0 at the end of an item, and NextItem then leads into the next one.
        // Calling NextItem earlier would skip stitches.
        if (!it.NextStitch(kFwd)) it.NextItem(kFwd);
    }
    return out;
}

class PrefetchDecorator : public ::testing::Test {
protected:
    PrefetchDecorator()
    {
        // Installed before the sequence makes its first iterator. The destructor goes the other
        // way round: the sequence is released first and the iterators are uninstalled last.
        SDS_InstallIterators();
        seq.reset(dynamic_cast<SDS_PatternSequence*>(factory.Create()));
        // The casts allow negative values in unsigned bytes: -5 is stored as 251.
        seq->PushBack(pattern({10, 10, 30, 10, static_cast<unsigned char>(-5), 10}));
        // A command between two patterns makes the walks cross an item that is not a pattern.
        seq->PushBack(SD_CMD_STOP);
        seq->PushBack(pattern({static_cast<unsigned char>(-20), 10, 0, 10}));
        seq->PushBack(pattern({5, 5, 5, 5, 5, 5, 5, 5}));
    }
    ~PrefetchDecorator() override
    {
        seq.reset();
        SDS_UninstallIterators();
    }
    ifcSDNormalPatternCreate* pattern(const std::vector<unsigned char>& bytes)
    {
        ifcSDNormalPatternCreate* p = library.normal->Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, bytes));
        return p;
    }
    // A new chain for each call, so a bare and a decorated iterator move independently over the
    // same sequence. The caller has to delete it.
    SDS_IfcSewingIterator* bare() { return SDS_SewingIteratorOf(seq->CreateSewingIterator(0)); }
    std::unique_ptr<SDS_SewingIteratorPrefetchDecorator> decorated()
    {
        // The decorator gets the sequence's own mutex, the one under which the sequence is
        // changed.
        return std::make_unique<SDS_SewingIteratorPrefetchDecorator>(bare(), seq.get(), seq->getM_mutex());
    }
    SeamioTestLibrary library {true};
    SDS_PatternSequenceFactory factory;
    std::unique_ptr<SDS_PatternSequence> seq;
};
} // namespace

TEST_F(PrefetchDecorator, GivesExactlyTheStitchesOfTheChainWithoutIt)
{
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    std::vector<Sewn> expected = sew(*plain);
    // Guards against comparing two empty or very short walks, which would be equal without proving
    // much.
    ASSERT_GT(expected.size(), 8u);
    // The mask chooses how the window is kept; the outcome for the client must not depend on it.
    for (int mask : {-1, -2, 1, 0}) {
        MaskGuard guard(mask);
        auto it = decorated();
        EXPECT_EQ(sew(*it), expected) << "mask " << mask;
        // Twice: the second walk starts from the window's end marker.
        EXPECT_EQ(sew(*it), expected) << "mask " << mask;
    }
}

TEST_F(PrefetchDecorator, GetStitchAtLooksAheadAsABareCloneWalks)
{
    for (int mask : {-1, 0}) {
        MaskGuard guard(mask);
        auto it = decorated();
        it->FirstItem(kFwd);
        std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
        // Every stitch a client sews from here, jump stitches as stitches of their own.
        std::vector<Sewn> ahead = sew(*plain);
        // Stops three before the end, so that `at + k` with k up to 2 stays inside the list.
        for (std::size_t at = 0; at + 3 < ahead.size(); ++at) {
            // The window holds the current stitch and two more real stitches at least.
            for (unsigned int k = 0; k < 3; ++k) {
                SD_STITCH_UM s;
                // A window may hold fewer entries than asked for; the ones it does give have to be
                // right.
                if (!it->GetStitchAt(k, s)) break;
                EXPECT_EQ(of(s), ahead[at + k].stitch) << "mask " << mask << " at " << at << " k " << k;
            }
            // Step as a client does.
            SD_STITCH_UM j;
            if (it->GetJumpStitch(j)) {
                it->ClearJumpStitch();
                // Clearing the jump is a whole step here. The list has the jump and its stitch as
                // two entries, so the stitch itself is looked at in the next round.
                continue;
            }
            if (!it->NextStitch(kFwd)) it->NextItem(kFwd);
        }
    }
}

TEST_F(PrefetchDecorator, GoToAndCopyKeepTheWindowInStep)
{
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    auto it = decorated();
    for (unsigned int index : {1u, 3u, 5u, 7u}) {
        // The answers of both seeks are compared as well as the position, since the decorator has
        // to rebuild its window around the target and still pass on the chain's result.
        EXPECT_EQ(it->GoToStitchInSewing(index), plain->GoToStitchInSewing(index)) << index;
        SD_STITCH_UM a, b;
        it->GetCurrentStitch(a);
        plain->GetCurrentStitch(b);
        EXPECT_EQ(of(a), of(b)) << index;
        EXPECT_EQ(it->GetCurrentStitchInSewingIndex(), plain->GetCurrentStitchInSewingIndex());
        EXPECT_EQ(it->GetCurrentStitchInSewingPosition(), plain->GetCurrentStitchInSewingPosition());
    }
    std::unique_ptr<SDS_IfcSewingIterator> copy(it->Clone());
    auto other = decorated();
    // Seeks by another iterator's position instead of an index, from one decorator to a second one
    // over a chain of its own.
    other->GoToStitch(it.get());
    EXPECT_EQ(other->GetCurrentStitchInSewingIndex(), it->GetCurrentStitchInSewingIndex());
    EXPECT_EQ(it->GetCurrentCommand(), nullptr);
}

TEST_F(PrefetchDecorator, RefreshOnlyAfterAChangeThatNeedsIt)
{
    auto it = decorated();
    it->FirstItem(kFwd);
    // This flag alone leaves the window valid. With the lowest bit added, as in 0x20001, a refresh
    // becomes pending until Refresh is called.
    it->NotifyPropertyStatusChanged(0x20000);
    EXPECT_FALSE(it->isRefreshPending());
    it->NotifyPropertyStatusChanged(0x20001);
    EXPECT_TRUE(it->isRefreshPending());
    it->Refresh();
    EXPECT_FALSE(it->isRefreshPending());
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    // After the refresh the walk must still match the bare chain, so the rebuilt window has
    // neither lost nor doubled a stitch.
    EXPECT_EQ(sew(*it), sew(*plain));
}

TEST_F(PrefetchDecorator, WithoutHeadEverythingAnswersItsDefault)
{
    // No chain, no pattern and an empty mutex pointer: the calls have to cope with all three being
    // absent.
    SDS_SewingIteratorPrefetchDecorator empty(nullptr, nullptr, RCPtr<SharedMutex>());
    empty.FirstItem(kFwd);
    EXPECT_TRUE(empty.IsDoneItem(kFwd));
    EXPECT_EQ(empty.NextItem(kFwd), 0);
    EXPECT_EQ(empty.FastNextStitch(kFwd), 1);
    // The facade exists from construction; without it nothing is left to clone.
    EXPECT_EQ(empty.AllocatePrefetchIterator(), empty.getItsSDS_SewingIteratorPrefetchFacade());
    {
        // -3 has each bit set but the one of value 2. Without that bit a clone of the chain is
        // asked for instead of the facade, and here there is no chain to clone.
        MaskGuard guard(-3);
        EXPECT_EQ(empty.AllocatePrefetchIterator(), nullptr);
    }
    SD_STITCH_UM s;
    // A value other than 0 shows that the stitch is reset even though the call answers 0.
    s.command = 5;
    EXPECT_EQ(empty.GetStitchAt(0, s), 0);
    EXPECT_EQ(s.command, 0);
}

TEST_F(PrefetchDecorator, ThreadPortionCalculationFollowsTheMasks)
{
    auto it = decorated();
    // A copy of the configuration. Changes to it count after SetConfiguration, which is why it is
    // written back each time.
    SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
    // Not supported: asking for it switches it off.
    it->SetThreadPortionCalculation(1, 0);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
    cfg.threadPortionCalculation = 1;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    it->SetThreadPortionCalculation(1, 1);
    // The second argument picks one of two switches, and the calculation needs both. Here 1 is on
    // and 0 is off, so it stays disabled until the call after the check turns 0 on as well.
    it->SetThreadPortionCalculation(0, 0);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
    it->SetThreadPortionCalculation(1, 0);
    SDS_ThreadPortionCalculator* calculator = it->getItsSDS_ThreadPortionCalculator();
    ASSERT_NE(calculator, nullptr);
    // Switching on what is already on must keep the calculator.
    it->SetThreadPortionCalculation(1, 0);
    EXPECT_EQ(it->getItsSDS_ThreadPortionCalculator(), calculator);
    // The calculator works on a decorator of its own, which has to stand at the same stitch as
    // this one, or the portions would belong to other stitches.
    EXPECT_EQ(calculator->getItsSDS_SewingIteratorPrefetchDecorator()->GetCurrentStitchInSewingIndex(),
        static_cast<int>(it->GetCurrentStitchInSewingIndex()));
    it->FirstItem(kFwd);
    ifcSDStitchXyz s;
    SD_STITCH_INFO info;
    // A marker that shows whether the record is filled in. It must be overwritten even by
    // GetJumpStitch, which answers 0 here.
    info.stitch_type = -7;
    it->GetCurrentStitch(s, info);
    EXPECT_NE(info.stitch_type, -7);
    info.stitch_type = -7;
    EXPECT_EQ(it->GetJumpStitch(s, info), 0);
    EXPECT_NE(info.stitch_type, -7);
    // A clone calculates with a fresh calculator of its own.
    std::unique_ptr<SDS_IfcSewingIterator> clone(it->Clone());
    auto* copy = dynamic_cast<SDS_SewingIteratorPrefetchDecorator*>(clone.get());
    ASSERT_NE(copy->getItsSDS_ThreadPortionCalculator(), nullptr);
    EXPECT_NE(copy->getItsSDS_ThreadPortionCalculator(), calculator);
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    // Calculating thread portions adds information to the stitches but must not change them.
    EXPECT_EQ(sew(*it), sew(*plain));
    it->SetThreadPortionCalculation(0, 1);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
    // The configuration outlives the test, so the calculation is switched off again for those that
    // follow.
    cfg.threadPortionCalculation = 0;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
}

TEST_F(PrefetchDecorator, TaperingActivationPassesToTheTail)
{
    auto it = decorated();
    it->FirstItem(kFwd);
    // A sequence tail has no tapering: the answer is the tail's, the window full again.
    EXPECT_EQ(it->TaperingBeginActivate(), 0);
    EXPECT_EQ(it->TaperingEndActivate(), 0);
    // Activating tapering can change stitches already prefetched, so the window has to be filled
    // anew and complete when the call returns.
    EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull());
    SDS_SewingIteratorPrefetchDecorator empty(nullptr, nullptr, RCPtr<SharedMutex>());
    EXPECT_EQ(empty.TaperingEndActivateEndOfRep(2), 0);
}

TEST_F(PrefetchDecorator, OverATaperedChainAfterSeeksAndActivations)
{
    std::vector<unsigned char> bytes;
    // Sixty stitches alternating between 120 and -120, so a change of shape by the tapering shows
    // clearly; -120 is stored as 136.
    for (int i = 0; i < 60; ++i) {
        bytes.push_back(static_cast<unsigned char>(i % 2 ? -120 : 120));
        bytes.push_back(20);
    }
    FakePattern p(Chunk(bytes));
    p.beginShape = 1;
    p.beginAngle = 60;
    p.endShape = 1;
    p.endAngle = 60;
    // Builds the chain from the inside out: stitches of the pattern, the common iterator around
    // them, the tapering outermost. Two separate chains are needed, because the bare one and the
    // decorated one are moved in turn.
    auto chain = [&]() -> SDS_IfcSewingIterator* {
        auto* stitches = new SDS_StitchIteratorNormalPattern(&p, p.mutex, 0, SDS_ITERATOR_DYNAMIC);
        auto* tapering = new SDS_SewingIteratorTaperingDecorator(
            new SDS_SewingIteratorCommon(nullptr, nullptr, stitches), &p, p.mutex);
        tapering->SetAutoRefreshMode(0xFF);
        return tapering;
    };
    for (int mask : {-1, 0}) {
        MaskGuard guard(mask);
        std::unique_ptr<SDS_IfcSewingIterator> plain(chain());
        SDS_SewingIteratorPrefetchDecorator it(chain(), &p, p.mutex);
        plain->FirstItem(kFwd);
        it.FirstItem(kFwd);
        // An ASSERT, because without active tapering the comparisons below would pass without
        // testing it.
        ASSERT_EQ(plain->TaperingBeginActivate(), 1);
        EXPECT_EQ(it.TaperingBeginActivate(), 1);
        EXPECT_EQ(it.TaperingEndActivate(), plain->TaperingEndActivate());
        EXPECT_EQ(it.TaperingActive(), plain->TaperingActive());
        // After every seek the stitches from there on are shaped alike.
        for (unsigned int index : {1u, 3u, 20u, 45u, 58u, 2u}) {
            EXPECT_EQ(it.GoToStitchInSewing(index), plain->GoToStitchInSewing(index));
            for (int k = 0; k < 12; ++k) {
                SD_STITCH_UM a, b;
                it.GetCurrentStitch(a);
                plain->GetCurrentStitch(b);
                EXPECT_EQ(of(a), of(b)) << "mask " << mask << " from " << index << " step " << k;
                EXPECT_EQ(it.TaperingActive(), plain->TaperingActive()) << index << " " << k;
                // The bare chain steps first. At the pattern's end the loop stops with the
                // decorator not moved, which does no harm since the next seek places both again.
                if (!plain->NextStitch(kFwd)) break;
                it.NextStitch(kFwd);
            }
        }
    }
}

TEST_F(PrefetchDecorator, RepositioningWhileThePatternNotifiesFromAnotherThread)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 30; ++i) {
        bytes.push_back(static_cast<unsigned char>(i % 2 ? -120 : 120));
        bytes.push_back(20);
    }
    FakePattern p(Chunk(bytes));
    p.beginShape = 1;
    p.beginAngle = 60;
    auto* stitches = new SDS_StitchIteratorNormalPattern(&p, p.mutex, 0, SDS_ITERATOR_DYNAMIC);
    auto* tapering = new SDS_SewingIteratorTaperingDecorator(
        new SDS_SewingIteratorCommon(nullptr, nullptr, stitches), &p, p.mutex);
    SDS_SewingIteratorPrefetchDecorator it(tapering, &p, p.mutex);
    it.FirstItem(kFwd);
    std::atomic<bool> stop {false};
    // Notifications hold the model's mutex and then take the iterators' own.
    std::thread notifier([&] {
        while (!stop) p.notifyPropertyStatusChanged(0x40);
    });
    for (int i = 0; i < 200; ++i) {
        // Seeks, tapering and changes of direction each touch the window or the chain while
        // notifications come in.
        it.FirstStitch(kFwd);
        it.GoToStitchInItem(5);
        it.NeedleIsPositioned();
        it.TaperingBeginActivate();
        it.SetSewingDirection(i % 2 ? kFwd : SD_DIRECTION_BACKWARD);
    }
    stop = true;
    notifier.join();
    it.SetSewingDirection(kFwd);
    // After the join no new notification can arrive, so a refresh left pending is done here once
    // and stays done.
    it.Refresh();
    EXPECT_FALSE(it.isRefreshPending());
}

// The look-ahead facade

namespace {
bool endsWith(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        // The length is tested first, because the subtraction would wrap around for a line shorter
        // than the text. Just the end is compared, as a report begins with its file and line.
        return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
    });
}

// What the facade says at its cursor, against the window entry there.
void expectFacadeAt(SDS_SewingIteratorPrefetchFacade& f, const SDS_PrefetchStitch& e, const std::string& where)
{
    // Each answer of the facade is set against the entry's own, and `where` names the position in
    // the failure message.
    SD_STITCH_UM s, t;
    f.GetCurrentStitch(s);
    e.GetCurrentStitch(t);
    EXPECT_EQ(of(s), of(t)) << where;
    EXPECT_EQ(f.GetCurrentStitchInSewingIndex(), e.GetCurrentStitchInSewingIndex()) << where;
    EXPECT_EQ(f.GetCurrentStitchInItemIndex(), e.GetCurrentStitchInItemIndex()) << where;
    EXPECT_EQ(f.GetCurrentItemIndex(), e.GetCurrentItemIndex()) << where;
    EXPECT_EQ(f.GetCurrentType(), e.GetCurrentType()) << where;
    Coordinate3D_T<int> p;
    e.GetCurrentStitchInSewingPosition(p);
    EXPECT_EQ(f.GetCurrentStitchInSewingPosition(), p) << where;
    EXPECT_EQ(f.IsDoneStitch(kFwd), e.IsDoneStitch()) << where;
    EXPECT_EQ(f.IsDoneItem(kFwd), e.IsDoneItem()) << where;
    EXPECT_EQ(f.IsFirstStitch(kFwd), e.IsFirstStitch()) << where;
    EXPECT_EQ(f.IsFirstItem(kFwd), e.IsFirstItem()) << where;
}
} // namespace

TEST_F(PrefetchDecorator, TheFacadeIsACursorIntoTheWindow)
{
    auto it = decorated();
    it->GoToStitchInSewing(2);
    // With the default mask the facade itself is handed out, not a new iterator, so repeated calls
    // share one cursor.
    ifcSDSewingIterator* handed = it->AllocatePrefetchIterator();
    auto* f = dynamic_cast<SDS_SewingIteratorPrefetchFacade*>(handed);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, it->getItsSDS_SewingIteratorPrefetchFacade());
    // Given its own decorator, the cursor goes to the decorator's current stitch, which is window
    // offset 0.
    EXPECT_EQ(f->GoToStitch(it.get()), static_cast<int>(it->GetCurrentStitchInSewingIndex()));
    const SDS_PrefetchHandler& window = it->getItsSDS_PrefetchHandler();
    ASSERT_GE(window.GetSize(), 4u);
    // Raw window positions, end markers included.
    for (unsigned int k = 0; k < window.GetSize(); ++k) {
        SDS_PrefetchStitch e;
        ASSERT_TRUE(window.GetAt(k, false, e));
        EXPECT_EQ(f->getWindowOffset(), k);
        expectFacadeAt(*f, e, "entry " + std::to_string(k));
        // Steps one entry per round. The direction 7 is no named one and must move forward like
        // the forward direction does.
        f->NextStitch(k % 2 ? kFwd : static_cast<SD_DIRECTION>(7));
    }
    // Beyond the newest entry every query answers its default.
    EXPECT_EQ(f->NextStitch(kFwd), 1);
    EXPECT_EQ(f->IsDoneStitch(kFwd), 1);
    EXPECT_EQ(f->IsDoneItem(kFwd), 1);
    EXPECT_EQ(f->IsFirstItem(kFwd), 0);
    EXPECT_EQ(f->GetCurrentStitchInSewingPosition(), Coordinate3D_T<int>());
    EXPECT_EQ(f->GetCurrentStitchInSewingIndex(), 0u);
    // Backward at the oldest entry stays there; the decorator's walk takes the
    // cursor along with its entry.
    f->GoToStitch(it.get());
    f->NextStitch(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(f->getWindowOffset(), 0u);
    f->NextStitch(kFwd);
    f->NextStitch(kFwd);
    SDS_PrefetchStitch third;
    // Read before the decorator moves, as its step shifts the entries: what is at offset 2 now is
    // at 1 afterwards.
    window.GetAt(2, false, third);
    it->NextStitch(kFwd);
    // The oldest entry has left the window. The offset drops from 2 to 1 and the cursor stays on
    // the same stitch.
    EXPECT_EQ(f->getWindowOffset(), 1u);
    expectFacadeAt(*f, third, "after the decorator's step");
    // The facade stays with the decorator (ASan sees a wrong delete).
    it->FreePrefetchIterator(handed);
    it->FreePrefetchIterator(nullptr);
    EXPECT_EQ(f->FastNextStitch(SD_DIRECTION_BACKWARD), 0);
    EXPECT_EQ(f->FastNextStitch(kFwd), 1);
}

TEST_F(PrefetchDecorator, TheFacadeStopsAtThePatternEndAndStepsOverIt)
{
    auto it = decorated();
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    std::vector<Sewn> all = sew(*plain);
    // The last stitch: the window holds it, the pattern's end marker and the next repetition.
    it->GoToStitchInSewing(all.back().index);
    SDS_SewingIteratorPrefetchFacade& f = *it->getItsSDS_SewingIteratorPrefetchFacade();
    f.GoToStitch(it.get());
    // Moves from the last stitch at offset 0 to the end marker at offset 1.
    EXPECT_EQ(f.NextItem(kFwd), 1);
    EXPECT_EQ(f.getWindowOffset(), 1u);
    ASSERT_EQ(f.IsDoneItem(kFwd), 1);
    // From the marker NextItem does not go on. FirstItem is the call that steps over it into the
    // repetition at offset 2, where the index starts at 1 again.
    EXPECT_EQ(f.NextItem(kFwd), 0);
    EXPECT_EQ(f.getWindowOffset(), 1u);
    f.FirstStitch(kFwd); // on an end marker: stays
    EXPECT_EQ(f.getWindowOffset(), 1u);
    f.FirstItem(kFwd);
    EXPECT_EQ(f.getWindowOffset(), 2u);
    EXPECT_EQ(f.GetCurrentStitchInSewingIndex(), 1u);
    EXPECT_EQ(f.NextItem(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(f.IsDoneStitch(SD_DIRECTION_BACKWARD), 1);
    EXPECT_EQ(f.IsFirstStitch(SD_DIRECTION_BACKWARD), 0);
    // The first stitch of the repetition carries the gap jump, which is not a jump stitch to sew.
    SDS_PrefetchStitch e;
    it->getItsSDS_PrefetchHandler().GetAt(2, false, e);
    SD_STITCH_UM j;
    EXPECT_EQ(e.GetJumpStitchType(), SDS_JUMP_STITCH_TYPE_ITEM_CHANGE);
    EXPECT_EQ(f.GetJumpStitch(j), 0);
    // Away from the end marker the same call leads back to offset 0, the decorator's current
    // stitch.
    f.FirstItem(kFwd);
    EXPECT_EQ(f.getWindowOffset(), 0u);
}

TEST_F(PrefetchDecorator, TheFacadeRefusesWhatNeedsAWalkOfItsOwn)
{
    RecordingErrorLog errors;
    // The global log points at a local object. It is set back to null at the end while that object
    // still exists; the checks in between are EXPECTs, so none of them leaves the test before
    // that.
    gErrorLog = &errors;
    auto it = decorated();
    it->FirstItem(kFwd);
    SDS_SewingIteratorPrefetchFacade& f = *it->getItsSDS_SewingIteratorPrefetchFacade();
    EXPECT_EQ(f.Clone(), nullptr);
    EXPECT_EQ(f.GetCurrentCommand(), nullptr);
    EXPECT_EQ(f.GetCurrentPattern(), nullptr);
    EXPECT_EQ(f.GoToNodeId(1), 0);
    EXPECT_EQ(f.GoToStitchInItem(2), 0);
    EXPECT_EQ(f.GoToStitchInSewing(2), 0);
    EXPECT_EQ(f.TaperingBeginActivate(), 0);
    EXPECT_EQ(f.TaperingEndActivate(), 0);
    EXPECT_EQ(f.TaperingEndActivateEndOfRep(1), 0);
    EXPECT_EQ(f.GetTaperingIteratorIfc(), nullptr);
    // A refusal has to be logged under its own name, so that a client's wrong call can be found
    // from the log.
    for (const char* name : {"Clone", "GetCurrentCommand", "GetCurrentPattern", "GoToNodeId", "GoToStitchInItem",
             "GoToStitchInSewing", "TaperingBeginActivate", "TaperingEndActivate", "TaperingEndActivateEndOfRep"})
        EXPECT_TRUE(endsWith(errors.lines, std::string(name) + "() not supported")) << name;
    // Another iterator is no position for the cursor.
    f.NextStitch(kFwd);
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    // The bare iterator is refused: the cursor stays at offset 1, its present index is the answer,
    // and the refusal is logged.
    EXPECT_EQ(f.GoToStitch(plain.get()), static_cast<int>(f.GetCurrentStitchInSewingIndex()));
    EXPECT_EQ(f.getWindowOffset(), 1u);
    EXPECT_TRUE(endsWith(errors.lines, "GoToStitch() called with incorrect argument"));
    EXPECT_EQ(f.GetGeometricProperties(), it->GetGeometricProperties());
    EXPECT_EQ(f.GetCurrentStitchNeedlePosition(), it->GetCurrentStitchNeedlePosition());
    // The head-only rewind deletes the newest entries, which the cursor cannot follow.
    {
        MaskGuard guard(-2);
        auto headOnly = decorated();
        headOnly->GoToStitchInSewing(2);
        // Cleared so that the check sees just what the second seek reports.
        errors.lines.clear();
        headOnly->GoToStitchInSewing(3);
        EXPECT_TRUE(endsWith(errors.lines, "PrefetchDeletedNewest() not supported"));
    }
    gErrorLog = nullptr;
}

TEST_F(PrefetchDecorator, WithoutTheFacadeBitAClonePositionIsHandedOut)
{
    // A mask of 1 lacks the bit of value 2 that selects the facade, so a clone of the chain is
    // handed out.
    MaskGuard guard(1);
    auto it = decorated();
    it->GoToStitchInSewing(3);
    ifcSDSewingIterator* handed = it->AllocatePrefetchIterator();
    ASSERT_NE(handed, nullptr);
    EXPECT_NE(handed, it->getItsSDS_SewingIteratorPrefetchFacade());
    EXPECT_NE(dynamic_cast<SDS_SewingIteratorPatternSequence*>(handed), nullptr);
    // This time the iterator is a clone made for the caller, so the same release call has to get
    // rid of it, unlike the facade.
    it->FreePrefetchIterator(handed);
}

// Programming a part pattern through the decorator

namespace {
class SewCalculatorFactory : public SDS_IfcThreadPortionCalculatorFactory {
public:
    ThreadPortionCalculatorSew* CreateCalculator() override { return new ThreadPortionCalculatorSew(); }
};

const std::vector<unsigned char> kPartA {3, 4, 0xFF, 4};
const std::vector<unsigned char> kPartB {2, 5};

// A part pattern with two parts and the chains over it. The chains refer to the pattern inside, so
// the PartChain has to be declared before its iterators and outlive them.
struct PartChain {
    PartChain()
    {
        p.AddPartStitchdata(PartStitches(kPartA));
        p.AddPartStitchdata(PartStitches(kPartB));
        // The first part uses stitch data 1, runs once and is marked not repeatable; the second
        // uses stitch data 2 and runs twice.
        p.AddPartdata(PartRecord(1, 1, 1));
        p.AddPartdata(PartRecord(2, 2));
        // Called once the parts are complete, so the pattern's properties take them into account.
        p.updateProperties();
    }
    SDS_IfcSewingIterator* make(unsigned int mode = SDS_ITERATOR_DYNAMIC)
    {
        // The part iterator and the stitch iterator get the same mode and the same mutex; the
        // stitch iterator takes its parts from the first.
        auto* parts = new SDS_PartIterator(&p, p.getM_mutex(), 0, mode);
        auto* stitches = new SDS_StitchIteratorPartPattern(&p, parts, p.getM_mutex(), 0, mode);
        return new SDS_SewingIteratorCommon(nullptr, nullptr, stitches);
    }
    std::unique_ptr<SDS_SewingIteratorPrefetchDecorator> decorated(unsigned int mode = SDS_ITERATOR_DYNAMIC)
    {
        return std::make_unique<SDS_SewingIteratorPrefetchDecorator>(make(mode), &p, p.getM_mutex());
    }
    TestPartPattern p;
};
} // namespace

TEST_F(PrefetchDecorator, OverAPlainPatternThereIsNoProgrammingView)
{
    auto it = decorated();
    // The programming view depends on the chain: a sequence has no parts, so decorator and facade
    // both answer null.
    EXPECT_EQ(it->GetProgrammableIteratorIfc(), nullptr);
    EXPECT_EQ(it->getItsSDS_SewingIteratorPrefetchFacade()->GetProgrammableIteratorIfc(), nullptr);
    EXPECT_EQ(it->getItsSDS_SewingIteratorPrefetchFacade()->GetPartNr(), 0u);
}

TEST_F(PrefetchDecorator, ProgrammingThroughTheWindowSewsAsProgrammingTheChain)
{
    for (int mask : {-1, -2}) {
        MaskGuard guard(mask);
        // New for each mask, because the test changes repetitions and the second round has to
        // start from 1 and 2 again.
        PartChain chain;
        std::unique_ptr<SDS_IfcSewingIterator> plain(chain.make());
        auto it = chain.decorated();
        ifcSDProgrammableIterator* view = it->GetProgrammableIteratorIfc();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view, it->getItsSDS_PrefetchProgrammingHandler());
        ifcSDProgrammableIterator* direct = plain->GetProgrammableIteratorIfc();
        // Both are placed at the start before their answers are compared, since part number and
        // part position depend on the stitch.
        it->FirstItem(kFwd);
        plain->FirstItem(kFwd);
        EXPECT_EQ(view->GetNumberOfParts(), direct->GetNumberOfParts());
        // Part numbers count from 1, so 2 is the repeatable part.
        EXPECT_EQ(view->GetNumberOfRepetitions(2), direct->GetNumberOfRepetitions(2));
        EXPECT_EQ(view->IsPartProgrammable(1), direct->IsPartProgrammable(1));
        EXPECT_EQ(view->IsPartProgrammable(2), 1);
        // In the head-only mode the tail, and so the view, stands behind the window.
        if (mask == -1) {
            EXPECT_EQ(view->GetPartNr(), direct->GetPartNr());
        }
        EXPECT_EQ(view->IsFirstStitchInPart(kFwd), direct->IsFirstStitchInPart(kFwd));
        EXPECT_EQ(view->GetPartArrow(), direct->GetPartArrow());
        EXPECT_EQ(sew(*it), sew(*plain)) << "mask " << mask;
        // The comparison has walked both to the end, so both are put back before programming
        // starts.
        it->FirstItem(kFwd);
        plain->FirstItem(kFwd);
        // Each change empties the window and fills it again under the new settings.
        EXPECT_EQ(view->SetProgrammingMode(1), direct->SetProgrammingMode(1));
        EXPECT_EQ(view->GetProgrammingMode(), 1);
        EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull()) << mask;
        view->SetNumberOfRepetitions(2, 4);
        // The bare chain gets the same change as the view, in the same order, to keep the two
        // comparable.
        direct->SetNumberOfRepetitions(2, 4);
        EXPECT_EQ(view->GetNumberOfRepetitions(2), 4u);
        EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull()) << mask;
        view->NextPart(kFwd);
        direct->NextPart(kFwd);
        EXPECT_EQ(sew(*it), sew(*plain)) << "mask " << mask;
        // The facade reads the view and changes nothing.
        SDS_SewingIteratorPrefetchFacade& f = *it->getItsSDS_SewingIteratorPrefetchFacade();
        EXPECT_EQ(f.GetProgrammableIteratorIfc(), static_cast<ifcSDProgrammableIterator*>(&f));
        EXPECT_EQ(f.GetPartNr(), view->GetPartNr());
        // Sewn in the programming mode, the part counts its repetitions.
        unsigned int repetitions = view->GetNumberOfRepetitions(2);
        EXPECT_EQ(f.GetNumberOfRepetitions(2), repetitions);
        // The facade answers 0 and leaves mode and repetitions as they are. Changing them would
        // need the window rebuilt, which is the decorator's task.
        EXPECT_EQ(f.SetProgrammingMode(0), 0);
        f.SetNumberOfRepetitions(2, 1);
        EXPECT_EQ(view->GetProgrammingMode(), 1);
        EXPECT_EQ(view->GetNumberOfRepetitions(2), repetitions);
        EXPECT_EQ(f.IsFirstStitchInPart(SD_DIRECTION_BACKWARD), 0);
        // A clone programs a tail of its own.
        std::unique_ptr<SDS_IfcSewingIterator> clone(it->Clone());
        ifcSDProgrammableIterator* cloneView = clone->GetProgrammableIteratorIfc();
        ASSERT_NE(cloneView, nullptr);
        EXPECT_NE(cloneView, view);
        // One more than the original, so a setting shared between clone and original would show in
        // the last check.
        cloneView->SetNumberOfRepetitions(2, repetitions + 1);
        EXPECT_EQ(cloneView->GetNumberOfRepetitions(2), repetitions + 1);
        EXPECT_EQ(view->GetNumberOfRepetitions(2), repetitions);
    }
}

TEST_F(PrefetchDecorator, AChangeRebuildsTheWindowAndRestartsTheThreadPortions)
{
    SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
    cfg.threadPortionCalculation = 1;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    SewCalculatorFactory calculators;
    PartChain chain;
    auto it = chain.decorated();
    it->SetThreadPortionCalculation(1, 0);
    it->FirstItem(kFwd);
    // Three steps let the running thread length grow beyond the portion of the current stitch.
    for (int i = 0; i < 3; ++i) it->NextStitch(kFwd);
    ifcSDStitchXyz s;
    SD_STITCH_INFO walked, restarted;
    it->GetCurrentStitch(s, walked);
    // Nothing changes, yet the window is rebuilt and the totals start again here.
    it->GetProgrammableIteratorIfc()->SetNumberOfRepetitions(2, 2);
    it->GetCurrentStitch(s, restarted);
    // After a restart the total consists of the current stitch alone, so it equals that stitch's
    // portion. Before it, the total also held the stitches sewn earlier.
    EXPECT_EQ(restarted.thread_length, restarted.thread_portion);
    EXPECT_GT(walked.thread_length, walked.thread_portion);
    EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull());
    cfg.threadPortionCalculation = 0;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
}

TEST_F(PrefetchDecorator, ProgrammingWhileThePatternNotifiesFromAnotherThread)
{
    PartChain chain;
    auto it = chain.decorated();
    it->FirstItem(kFwd);
    ifcSDProgrammableIterator* view = it->GetProgrammableIteratorIfc();
    ASSERT_NE(view, nullptr);
    std::atomic<bool> stop {false};
    // A notification holds the model's mutex and then takes the iterators' own.
    std::thread notifier([&] {
        while (!stop) chain.p.notifyPropertyStatusChanged(0x40);
    });
    // Each of the three calls rebuilds the window while the other thread notifies. The repetitions
    // run through 1, 2 and 3, so the number of stitches keeps changing too.
    for (int i = 0; i < 200; ++i) {
        view->SetProgrammingMode(i % 2);
        view->SetNumberOfRepetitions(2, 1 + i % 3);
        view->NextPart(kFwd);
    }
    stop = true;
    notifier.join();
    // Whichever thread came last, the window must not be left half filled.
    EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull());
}

// The default chain of a normal pattern

TEST_F(PrefetchDecorator, TheDefaultChainOfANormalPatternPrefetches)
{
    std::vector<unsigned char> bytes;
    // Forty stitches of two bytes each, which is the number expected from the walk below.
    for (int i = 0; i < 40; ++i) {
        bytes.push_back(static_cast<unsigned char>(i % 2 ? -20 : 20));
        bytes.push_back(10);
    }
    std::unique_ptr<ifcSDNormalPatternCreate> p(pattern(bytes));
    auto* normal = dynamic_cast<SDS_NormalPattern*>(p.get());
    SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
    // Without the thread-portion calculation there is nothing to prefetch for.
    {
        std::unique_ptr<SDS_IfcSewingIterator> made(normal->CreateSewingIterator());
        EXPECT_EQ(dynamic_cast<SDS_SewingIteratorPrefetchDecorator*>(made.get()), nullptr);
    }
    cfg.threadPortionCalculation = 1;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    // The complement leaves each sewing mode bit set but the one for prefetching, so the plain
    // chain differs from the default one in nothing else.
    constexpr unsigned int kWithoutPrefetch = ~SDS_SEWING_MODE_PREFETCH;
    for (int mask : {-1, -2}) {
        MaskGuard guard(mask);
        std::unique_ptr<SDS_IfcSewingIterator> made(normal->CreateSewingIterator());
        auto* it = dynamic_cast<SDS_SewingIteratorPrefetchDecorator*>(made.get());
        ASSERT_NE(it, nullptr);
        // The pattern itself switches the calculation on when it builds the chain; the test has
        // not asked for it.
        EXPECT_TRUE(it->isThreadPortionCalculationEnabled());
        // prefetch -> tapering -> common -> normal
        EXPECT_NE(dynamic_cast<SDS_SewingIteratorTaperingDecorator*>(it->getItsSDS_IfcSewingIteratorTail()), nullptr);
        std::unique_ptr<SDS_IfcSewingIterator> plain(normal->CreateSewingIterator(kWithoutPrefetch));
        ASSERT_EQ(dynamic_cast<SDS_SewingIteratorPrefetchDecorator*>(plain.get()), nullptr);
        std::vector<Sewn> expected = sew(*plain);
        EXPECT_EQ(expected.size(), 40u);
        EXPECT_EQ(sew(*it), expected) << "mask " << mask;
        // The look-ahead is what a bare clone walks from the same stitch.
        it->FirstItem(kFwd);
        for (std::size_t at = 0; at + 3 < expected.size(); ++at) {
            // A new clone for each start, so looking ahead does not move the plain iterator
            // itself.
            std::unique_ptr<SDS_IfcSewingIterator> ahead(plain->Clone());
            ahead->GoToStitchInSewing(expected[at].index);
            for (unsigned int k = 0; k < 3; ++k) {
                SD_STITCH_UM a, b;
                // Three entries are demanded here, not merely checked when present, because the
                // loop stays clear of the pattern's end.
                ASSERT_TRUE(it->GetStitchAt(k, a)) << at << " " << k;
                ahead->GetCurrentStitch(b);
                EXPECT_EQ(of(a), of(b)) << "mask " << mask << " at " << at << " k " << k;
                ahead->NextStitch(kFwd);
            }
            it->NextStitch(kFwd);
        }
    }
    cfg.threadPortionCalculation = 0;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
}

// Profiling

TEST_F(PrefetchDecorator, RepositioningIsMeasuredByTheRunTimeMonitor)
{
    // Built before the names are read, so that what a decorator registers is in the lists.
    auto it = decorated();
    RunTimeMonitor* monitor = RunTimeMonitor::Instance();
    std::vector<OMString> functions, callers;
    monitor->GetFunctions(functions);
    monitor->GetCallers(callers);
    auto has = [](const std::vector<OMString>& names, const char* name) {
        return std::any_of(names.begin(), names.end(), [&](const OMString& n) { return n.str() == name; });
    };
    EXPECT_TRUE(has(callers, "SDS_SewingIteratorPrefetchDecorator"));
    for (const char* name : {"copyTo", "DeleteNewest", "PrefetchCurrent_PreviousOk", "PrefetchRewind",
             "ThreadPortionCalculationStepOneStep"})
        EXPECT_TRUE(has(functions, name)) << name;
    int rewind = SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchRewind;
    int seek = SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_GoToStitchInSewing;
    ASSERT_GE(rewind, 0);
    // Fetches the statistics anew on each call and answers 0 for a function without an entry.
    auto countOf = [&](int id) {
        std::vector<RunTimeMonitor::tStat> stats;
        monitor->GetStat(stats);
        for (const auto& s : stats)
            if (s.functionId == static_cast<unsigned int>(id)) return s.count;
        return 0u;
    };
    // The monitor is shared by the whole process and may have counted in earlier tests, so the
    // differences are what is checked: one seek adds one seek and one rewind.
    unsigned int rewinds = countOf(rewind), seeks = countOf(seek);
    it->GoToStitchInSewing(3);
    EXPECT_EQ(countOf(seek), seeks + 1);
    EXPECT_EQ(countOf(rewind), rewinds + 1);
    // A second programming handler registers nothing new.
    PartChain chain;
    // Negative as long as no handler has registered, for example when this test runs alone. The
    // comparison below is therefore made just for an id that existed before.
    int before = SDS_PrefetchProgrammingHandler::s_rtmFunction_SetProgrammingMode;
    auto one = chain.decorated();
    auto two = chain.decorated();
    EXPECT_GE(SDS_PrefetchProgrammingHandler::s_rtmFunction_SetProgrammingMode.load(), 0);
    if (before >= 0) {
        EXPECT_EQ(SDS_PrefetchProgrammingHandler::s_rtmFunction_SetProgrammingMode.load(), before);
    }
    std::vector<OMString> after;
    monitor->GetFunctions(after);
    // The lists taken before and after this third decorator must have the same length: the
    // function ids are shared, not registered per object.
    auto three = chain.decorated();
    std::vector<OMString> again;
    monitor->GetFunctions(again);
    EXPECT_EQ(again.size(), after.size());
}
