#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorTaperingDecorator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Services/ServiceLayer.h"
#include "Seamio/SewingIterators/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
constexpr SD_DIRECTION kFwd = SD_DIRECTION_FORWARD;

struct MaskGuard {
    explicit MaskGuard(int m) : old(SDS_SewingIteratorPrefetchMask) { SDS_SewingIteratorPrefetchMask = m; }
    ~MaskGuard() { SDS_SewingIteratorPrefetchMask = old; }
    int old;
};

struct Sewn {
    Stitch stitch;
    bool jump;
    unsigned int index;
    bool operator==(const Sewn&) const = default;
};

Stitch of(const SD_STITCH_UM& s)
{
    return {static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.z), s.command};
}

// What a client sews: each jump stitch (read and cleared), then the stitch.
std::vector<Sewn> sew(ifcSDSewingIterator& it)
{
    std::vector<Sewn> out;
    it.FirstItem(kFwd);
    while (!it.IsDoneItem(kFwd) && out.size() < 10000) {
        SD_STITCH_UM s;
        if (it.GetJumpStitch(s)) {
            out.push_back({of(s), true, 0});
            it.ClearJumpStitch();
        }
        it.GetCurrentStitch(s);
        out.push_back({of(s), false, it.GetCurrentStitchInSewingIndex()});
        if (!it.NextStitch(kFwd)) it.NextItem(kFwd);
    }
    return out;
}

class PrefetchDecorator : public ::testing::Test {
protected:
    PrefetchDecorator()
    {
        SDS_InstallIterators();
        seq.reset(dynamic_cast<SDS_PatternSequence*>(factory.Create()));
        seq->PushBack(pattern({10, 10, 30, 10, static_cast<unsigned char>(-5), 10}));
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
    SDS_IfcSewingIterator* bare() { return SDS_SewingIteratorOf(seq->CreateSewingIterator(0)); }
    std::unique_ptr<SDS_SewingIteratorPrefetchDecorator> decorated()
    {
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
    ASSERT_GT(expected.size(), 8u);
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
        for (std::size_t at = 0; at + 3 < ahead.size(); ++at) {
            // The window holds the current stitch and two more real stitches at least.
            for (unsigned int k = 0; k < 3; ++k) {
                SD_STITCH_UM s;
                if (!it->GetStitchAt(k, s)) break;
                EXPECT_EQ(of(s), ahead[at + k].stitch) << "mask " << mask << " at " << at << " k " << k;
            }
            // Step as a client does.
            SD_STITCH_UM j;
            if (it->GetJumpStitch(j)) {
                it->ClearJumpStitch();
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
    other->GoToStitch(it.get());
    EXPECT_EQ(other->GetCurrentStitchInSewingIndex(), it->GetCurrentStitchInSewingIndex());
    EXPECT_EQ(it->GetCurrentCommand(), nullptr);
}

TEST_F(PrefetchDecorator, RefreshOnlyAfterAChangeThatNeedsIt)
{
    auto it = decorated();
    it->FirstItem(kFwd);
    it->NotifyPropertyStatusChanged(0x20000);
    EXPECT_FALSE(it->isRefreshPending());
    it->NotifyPropertyStatusChanged(0x20001);
    EXPECT_TRUE(it->isRefreshPending());
    it->Refresh();
    EXPECT_FALSE(it->isRefreshPending());
    std::unique_ptr<SDS_IfcSewingIterator> plain(bare());
    EXPECT_EQ(sew(*it), sew(*plain));
}

TEST_F(PrefetchDecorator, WithoutHeadEverythingAnswersItsDefault)
{
    SDS_SewingIteratorPrefetchDecorator empty(nullptr, nullptr, RCPtr<SharedMutex>());
    empty.FirstItem(kFwd);
    EXPECT_TRUE(empty.IsDoneItem(kFwd));
    EXPECT_EQ(empty.NextItem(kFwd), 0);
    EXPECT_EQ(empty.FastNextStitch(kFwd), 1);
    EXPECT_EQ(empty.AllocatePrefetchIterator(), nullptr);
    SD_STITCH_UM s;
    s.command = 5;
    EXPECT_EQ(empty.GetStitchAt(0, s), 0);
    EXPECT_EQ(s.command, 0);
}

TEST_F(PrefetchDecorator, ThreadPortionCalculationFollowsTheMasks)
{
    auto it = decorated();
    SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
    // Not supported: asking for it switches it off.
    it->SetThreadPortionCalculation(1, 0);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
    cfg.threadPortionCalculation = 1;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    it->SetThreadPortionCalculation(1, 1);
    it->SetThreadPortionCalculation(0, 0);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
    it->SetThreadPortionCalculation(1, 0);
    SDS_ThreadPortionCalculator* calculator = it->getItsSDS_ThreadPortionCalculator();
    ASSERT_NE(calculator, nullptr);
    it->SetThreadPortionCalculation(1, 0);
    EXPECT_EQ(it->getItsSDS_ThreadPortionCalculator(), calculator);
    EXPECT_EQ(calculator->getItsSDS_SewingIteratorPrefetchDecorator()->GetCurrentStitchInSewingIndex(),
        static_cast<int>(it->GetCurrentStitchInSewingIndex()));
    it->FirstItem(kFwd);
    ifcSDStitchXyz s;
    SD_STITCH_INFO info;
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
    EXPECT_EQ(sew(*it), sew(*plain));
    it->SetThreadPortionCalculation(0, 1);
    EXPECT_FALSE(it->isThreadPortionCalculationEnabled());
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
    EXPECT_TRUE(it->getItsSDS_PrefetchHandler().IsFull());
    SDS_SewingIteratorPrefetchDecorator empty(nullptr, nullptr, RCPtr<SharedMutex>());
    EXPECT_EQ(empty.TaperingEndActivateEndOfRep(2), 0);
}

TEST_F(PrefetchDecorator, OverATaperedChainAfterSeeksAndActivations)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 60; ++i) {
        bytes.push_back(static_cast<unsigned char>(i % 2 ? -120 : 120));
        bytes.push_back(20);
    }
    FakePattern p(Chunk(bytes));
    p.beginShape = 1;
    p.beginAngle = 60;
    p.endShape = 1;
    p.endAngle = 60;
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
        it.FirstStitch(kFwd);
        it.GoToStitchInItem(5);
        it.NeedleIsPositioned();
        it.TaperingBeginActivate();
        it.SetSewingDirection(i % 2 ? kFwd : SD_DIRECTION_BACKWARD);
    }
    stop = true;
    notifier.join();
    it.SetSewingDirection(kFwd);
    it.Refresh();
    EXPECT_FALSE(it.isRefreshPending());
}
