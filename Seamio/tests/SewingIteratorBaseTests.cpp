#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/SewingIterators/SDS_IteratorGuard.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"
#include "Seamio/StitchIterators/SDS_PatternStitchIterator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"
#include "PatternTestSupport.h"

namespace {
std::vector<std::string> gLocks;

// A sewing iterator that keeps every default of the base and stands at one position.
class BareSewing : public SDS_SewingIteratorBase {
public:
    explicit BareSewing(std::string name = "sewing") : name(std::move(name)) {}
    using SDS_SewingIteratorBase::GetCurrentStitch;
    using SDS_SewingIteratorBase::GetJumpStitch;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return {}; }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override
    {
        SD_GEOMETRIC_PROPERTIES g;
        g.startPosition = 300;
        return g;
    }
    void ClearJumpStitch() override {}
    void FirstItem(SD_DIRECTION) override {}
    void FirstStitch(SD_DIRECTION) override {}
    ifcSDCommand* GetCurrentCommand() override { return nullptr; }
    unsigned int GetCurrentItemIndex() const override { return 0; }
    unsigned short GetCurrentNodeId() const override { return 0; }
    ifcSDPattern* GetCurrentPattern() override { return nullptr; }
    void GetCurrentStitch(ifcSDStitchXyz&) const override {}
    void GetCurrentStitch(SD_STITCH_UM&) const override {}
    unsigned int GetCurrentStitchInItemIndex() const override { return 0; }
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override { return {}; }
    unsigned int GetCurrentStitchInSewingIndex() const override { return index; }
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override { return {-50, 7, 0}; }
    unsigned short GetCurrentType() const override { return 0; }
    int GetJumpStitch(ifcSDStitchXyz&) const override { return 0; }
    int GetJumpStitch(SD_STITCH_UM&) const override { return 0; }
    int GetScaleCenter() const override { return 0; }
    int GoToNodeId(unsigned short) override { return 0; }
    int GoToStitch(ifcSDSewingIterator* other) override
    {
        SDS_SewingIteratorOf(other)->copyTo(static_cast<SDS_SewingIteratorCommon*>(nullptr));
        return static_cast<int>(index);
    }
    int GoToStitchInItem(unsigned int) override { return 0; }
    int GoToStitchInSewing(unsigned int) override { return 0; }
    int IsDoneItem(SD_DIRECTION) const override { return 1; }
    int IsDoneStitch(SD_DIRECTION) const override { return done; }
    int IsFirstItem(SD_DIRECTION) const override { return 1; }
    int IsFirstStitch(SD_DIRECTION) const override { return 1; }
    void NeedleIsPositioned() override {}
    int NextItem(SD_DIRECTION) override { return 0; }
    void Refresh() override {}
    void SetAutoRefreshMode(unsigned int) override {}
    void SetLengthBalanceMode(SD_BALANCE_MODE) override {}
    void SetWidthBalanceMode(SD_BALANCE_MODE) override {}
    SDS_IfcSewingIterator* Clone() const override { return new BareSewing(*this); }
    int FastNextStitch(SD_DIRECTION) override { return step; }
    void Lock() override { gLocks.push_back("lock " + name); }
    void Unlock() override { gLocks.push_back("unlock " + name); }

    std::string name;
    unsigned int index = 4;
    int done = 0;
    int step = 1;
};

class BareStitches : public SDS_StitchIteratorBase {
public:
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return {}; }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return {}; }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const override
    {
        offset = 0;
        return {};
    }
    void First(SD_DIRECTION) override {}
    void GetCurrentStitch(ifcSDStitchXyz&) const override {}
    void GetCurrentStitch(SD_STITCH_UM&) const override {}
    unsigned int GetCurrentStitchIndex() const override { return 1; }
    Coordinate3D_T<int> GetCurrentStitchPosition() const override { return {}; }
    int GetScaleCenter() const override { return 0; }
    unsigned int GoToStitch(unsigned int i) override { return i; }
    unsigned int GoToStitch(ifcSDStitchIterator*) override { return 0; }
    int IsDone(SD_DIRECTION) const override { return 0; }
    int IsFirstStitch(SD_DIRECTION) const override { return 0; }
    void NeedleIsPositioned() override {}
    void Refresh() override {}
    void SetAutoRefreshMode(unsigned int) override {}
    void SetLengthBalanceMode(SD_BALANCE_MODE) override {}
    void SetWidthBalanceMode(SD_BALANCE_MODE) override {}
    SDS_IfcStitchIterator* Clone() const override { return new BareStitches(); }
    bool FastNextStitch(SD_DIRECTION) override { return true; }
    void Lock() override { gLocks.push_back("lock stitches"); }
    void Unlock() override { gLocks.push_back("unlock stitches"); }
    ~BareStitches() override { ++deleted; }
    static int deleted;
};
int BareStitches::deleted = 0;

class SewingIteratorBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        gErrorLog = &errors;
        gLocks.clear();
    }
    void TearDown() override { gErrorLog = nullptr; }
    RecordingErrorLog errors;
};
} // namespace

TEST_F(SewingIteratorBase, OnlyOneMeansBackward)
{
    BareSewing it;
    for (auto [set, got] : std::vector<std::pair<int, SD_DIRECTION>> {
             {1, SD_DIRECTION_BACKWARD}, {0, SD_DIRECTION_FORWARD}, {2, SD_DIRECTION_FORWARD}, {-1, SD_DIRECTION_FORWARD}}) {
        it.SetSewingDirection(static_cast<SD_DIRECTION>(set));
        EXPECT_EQ(it.GetSewingDirection(), got) << set;
    }
}

TEST_F(SewingIteratorBase, BackwardSewingTurnsTheFeedRound)
{
    BareSewing it;
    SD_STITCH_UM s;
    s.x = VFIXED(3);
    s.y = VFIXED(2.5f);
    s.z = VFIXED(1);
    s.command = 4;
    it.handleSewingDirection(s);
    EXPECT_EQ(static_cast<float>(s.y), 2.5f);
    it.SetSewingDirection(SD_DIRECTION_BACKWARD);
    it.handleSewingDirection(s);
    EXPECT_EQ(static_cast<float>(s.y), -2.5f);
    EXPECT_EQ(static_cast<int>(s.x), 3);
    EXPECT_EQ(s.command, 4u);
    ifcSDStitchXyz x;
    x.setM_y(2500.0f);
    x.setM_x(1.0f);
    it.handleSewingDirection(x);
    EXPECT_EQ(x.GetY(), -2500.0f);
    EXPECT_EQ(x.GetX(), 1.0f);
}

TEST_F(SewingIteratorBase, DefaultsWithoutPrefetchOrTapering)
{
    BareSewing it;
    ifcSDStitchXyz s;
    SD_STITCH_INFO info;
    info.stitch_type = 9;
    it.GetCurrentStitch(s, info);
    EXPECT_EQ(info.stitch_type, 9);
    EXPECT_EQ(it.GetJumpStitch(s, info), 0);
    it.SetThreadPortionCalculation(0, 1);
    ASSERT_EQ(errors.lines.size(), 2u);
    it.SetThreadPortionCalculation(1, 0);
    ASSERT_EQ(errors.lines.size(), 3u);
    EXPECT_NE(errors.lines[0].find("GetCurrentStitch(stitch,info) requires prefetch and TPC"), std::string::npos);
    EXPECT_NE(errors.lines[2].find("SetThreadPortionCalculation() requires prefetch and TPC"), std::string::npos);
    EXPECT_EQ(it.GetPrefetchIteratorIfc(), nullptr);
    EXPECT_EQ(it.GetProgrammableIteratorIfc(), nullptr);
    EXPECT_EQ(it.GetTaperingIteratorIfc(), nullptr);
    EXPECT_EQ(it.TaperingBeginActivate() + it.TaperingEndActivate() + it.TaperingEndActivateEndOfRep(3), 0);
    EXPECT_EQ(it.TaperingActive() + it.TaperingBeginActive() + it.TaperingEndActive(), 0);
    // Needle position: the position's x plus the start x.
    EXPECT_EQ(it.GetCurrentStitchNeedlePosition(), 250);
    // A prefetch iterator of the base is an independent clone, freed by the base.
    ifcSDSewingIterator* ahead = it.AllocatePrefetchIterator();
    ASSERT_NE(ahead, nullptr);
    EXPECT_NE(ahead, &it);
    it.FreePrefetchIterator(ahead);
    it.FreePrefetchIterator(nullptr);
}

TEST_F(SewingIteratorBase, NextStitchIsAStepAndTheDoneTest)
{
    BareSewing it;
    struct Case {
        int step, done, next;
    };
    for (Case c : std::vector<Case> {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}}) {
        it.step = c.step;
        it.done = c.done;
        EXPECT_EQ(it.NextStitch(SD_DIRECTION_FORWARD), c.next);
    }
}

TEST_F(SewingIteratorBase, CopyToBetweenUnsupportedKindsIsRefused)
{
    BareSewing from, to;
    to.index = 2;
    EXPECT_EQ(to.GoToStitch(&from), 2);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("SDS_SewingIteratorBase"), std::string::npos);
    EXPECT_NE(errors.lines[0].find("copyTo() not supported for these iterators"), std::string::npos);
    BareStitches a;
    a.copyTo(static_cast<SDS_StitchIteratorNormalPattern*>(nullptr));
    EXPECT_NE(errors.lines.back().find("SDS_StitchIteratorBase"), std::string::npos);
    EXPECT_EQ(a.GetProgrammableIteratorIfc(), nullptr);
    EXPECT_EQ(a.GetSDS_IfcKerningIterator(), nullptr);
}

TEST_F(SewingIteratorBase, GuardsLockWhatTheyAreGivenAndNothingForNull)
{
    BareSewing it;
    BareStitches stitches;
    {
        SDS_IteratorGuard g(static_cast<SDS_IfcSewingIterator const*>(&it));
        SDS_IteratorGuard h(static_cast<SDS_IfcStitchIterator const*>(&stitches));
        SDS_IteratorGuard none(static_cast<SDS_IfcSewingIterator const*>(nullptr));
        EXPECT_EQ(none.getItsSDS_IfcSewingIterator(), nullptr);
    }
    EXPECT_EQ(gLocks, (std::vector<std::string> {"lock sewing", "lock stitches", "unlock stitches", "unlock sewing"}));
}

TEST_F(SewingIteratorBase, CacheEntriesOwnTheirIteratorAndPassKerningOn)
{
    BareStitches::deleted = 0;
    auto* owned = new BareStitches();
    {
        SDS_PatternStitchIterator entry(7, owned);
        EXPECT_EQ(entry.GetNodeId(), 7u);
        entry.SetKerningValue(30);
        BareStitches other;
        SDS_PatternStitchIterator replaced(8, nullptr);
        replaced.SetKerningValue(5);
        replaced.setItsSDS_IfcStitchIterator(&other);
        replaced.setItsSDS_IfcStitchIterator(nullptr);
        EXPECT_EQ(BareStitches::deleted, 0);
    }
    EXPECT_EQ(BareStitches::deleted, 2);
}
