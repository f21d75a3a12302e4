// The pattern wrapper of a pattern design: calls reach whatever pattern the
// design holds, changes are reported with their flag, the length mirror stays
// on the design, the buttonhole faces go through a wrapper of their own, and
// the iteration's pattern design facade hands the wrapper out.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/DesignIteration/SDE_DI_PatternDesignFacade.h"
#include "Seamio/DesignIteration/SDE_PatternButtonHoleWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"

namespace {
// A design that records what the wrapper tells it.
class RecordingDesign : public SDE_IfcPatternDesign {
public:
    ifcSDColourEffect* CreateColourEffectClone() override { return nullptr; }
    ifcSDThread* CreateThreadClone() override { return nullptr; }
    ifcSDPattern* GetPatternIfc() override { return nullptr; }
    int HasColourEffect() const override { return 0; }
    void SetColourEffect(ifcSDColourEffect const*) override {}
    void SetPattern(ifcSDPattern* p) override { pattern.reset(p); }
    void SetThread(ifcSDThread const*) override {}
    ifcSDPattern* GetPattern() const override { return pattern.get(); }
    int GetPatternMirrorLength() override { return mirror; }
    int PatternMirrorLength() override { return mirror = !mirror; }
    void PatternStatusChanged(unsigned int f) override { flags.push_back(f); }

    std::unique_ptr<ifcSDPattern> pattern;
    int mirror = 0;
    std::vector<unsigned int> flags;
};

class PatternWrapperTest : public ::testing::Test {
protected:
    ifcSDPattern* normal()
    {
        ifcSDNormalPatternCreate* p = normals.Create();
        p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
        return p;
    }

    SeamioTestLibrary library {true};
    SDS_NormalPatternFactory normals;
    SDC_StitchDataContainerFactory containers;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    RecordingDesign design;
    SDE_PatternWrapper wrapper {&design, mutex};
};
} // namespace

TEST_F(PatternWrapperTest, WithoutAPatternEveryCallGivesItsDefaultAndNothingIsReported)
{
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
    EXPECT_TRUE(design.flags.empty());
    SD_SETTING expected = SDE_PatternWrapper::DefaultSetting();
    EXPECT_EQ(expected.scaleKind, 2);
    EXPECT_EQ(expected.density, 0);
    EXPECT_EQ(expected.length, 0u);
    EXPECT_EQ(wrapper.GetSettings(), expected);
    SD_SETTING filled;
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
        design.flags.clear();
        (wrapper.*c.change)();
        EXPECT_EQ(design.flags, std::vector<unsigned int> {c.flag});
    }
    design.flags.clear();
    wrapper.SetMaxNumberOfRepetitions(3);
    wrapper.SetMachineSettingsAwareness();
    EXPECT_TRUE(design.flags.empty());
    EXPECT_EQ(wrapper.GetNormalPatternIfc(), design.pattern->GetNormalPatternIfc());
    std::unique_ptr<ifcSDPattern> clone(wrapper.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), static_cast<ifcSDPattern*>(&wrapper));
    EXPECT_EQ(wrapper.GetNodeId(), design.pattern->GetNodeId());
}

TEST_F(PatternWrapperTest, TheLengthMirrorLivesOnTheDesign)
{
    design.SetPattern(normal());
    const int patternOwn = design.pattern->GetSettings().lengthMirrored;
    EXPECT_EQ(wrapper.LengthMirror(), 1);
    EXPECT_EQ(design.mirror, 1);
    EXPECT_EQ(wrapper.GetUserSettings().lengthMirrored, 1);
    EXPECT_EQ(design.pattern->GetSettings().lengthMirrored, patternOwn);
    EXPECT_EQ(wrapper.LengthMirror(), 1);
    EXPECT_EQ(design.mirror, 0);
    EXPECT_EQ(design.flags, (std::vector<unsigned int> {0x2, 0x2}));
}

TEST_F(PatternWrapperTest, AReplacedPatternIsPresentedFromTheNextCall)
{
    design.SetPattern(normal());
    const unsigned short first = wrapper.GetNodeId();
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
        ifcSDPattern* next = normal();
        QORGuard guard(mutex->GetTheMutex());
        design.SetPattern(next);
    }
    changer.join();
    EXPECT_NE(wrapper.getItsIfcSDPattern(), nullptr);
}

TEST_F(PatternWrapperTest, ButtonholeFacesGoThroughTheWrapperAndReportTheirChanges)
{
    design.SetPattern(normal());
    SDE_PatternButtonHoleWrapper* holes = wrapper.getItsSDE_PatternButtonHoleWrapper();
    EXPECT_EQ(wrapper.GetProgrammablePatternIfc(), nullptr);
    EXPECT_TRUE(holes->GetPartdata().empty());
    holes->SetNumberOfRepetitions(0, 2);
    int lo = 5, hi = 6;
    holes->SlitSizeLimit(0, lo, hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(holes->SlitSizeSet(0, 100), 0);
    EXPECT_TRUE(design.flags.empty());

    auto* hole = new SDS_ButtonHolePattern4Part(SD_TYPE_BUTTONHOLE4);
    hole->AddPartStitchdata(PartStitches({0x0A, 0x05, 0xF6, 0x05}));
    SD_PART_DATA part;
    part.stitchDataNumber = 1;
    part.numberOfRepetitions = 2;
    hole->AddPartdata(part);
    design.SetPattern(hole);
    ASSERT_EQ(wrapper.GetProgrammablePatternIfc(), static_cast<ifcSDProgrammablePattern*>(holes));
    EXPECT_EQ(wrapper.GetPartPatternIfc(), static_cast<ifcSDPartPattern*>(holes));
    EXPECT_EQ(holes->GetButtonHolePatternIfc(), static_cast<ifcSDButtonHolePattern*>(holes));
    EXPECT_EQ(holes->Get4DirPatternIfc(), nullptr);
    EXPECT_EQ(holes->GetSewButtonPatternIfc(), nullptr);
    EXPECT_EQ(holes->GetNumberOfParts(), hole->GetNumberOfParts());
    EXPECT_EQ(holes->GetPartdata().size(), 1u);
    EXPECT_EQ(holes->GetSlitSize(), hole->GetSlitSize());
    holes->SetNumberOfRepetitions(0, 3);
    EXPECT_EQ(hole->GetNumberOfRepetitions(0), 3u);
    holes->SlitSizeInc(0);
    EXPECT_EQ(design.flags, (std::vector<unsigned int> {0x400, 0x400}));
}

TEST_F(PatternWrapperTest, APatternDesignHandsOutOneWrapperForItsLife)
{
    SDE_PatternDesign real(mutex);
    ifcSDPattern* face = real.GetPatternIfc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetNodeId(), 0);
    real.SetPattern(normal());
    EXPECT_EQ(real.GetPatternIfc(), face);
    EXPECT_EQ(face->GetNodeId(), real.GetPattern()->GetNodeId());
    EXPECT_EQ(face->LengthMirror(), 1);
    EXPECT_EQ(real.GetPatternMirrorLength(), 1);
}

TEST_F(PatternWrapperTest, TheFacadeWithoutACurrentDesignGivesDefaultsAndKeepsItsWrapper)
{
    SDE_DI_PatternDesignFacade facade(mutex);
    ifcSDPattern* face = facade.GetPatternIfc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(facade.GetPattern(), nullptr);
    EXPECT_EQ(facade.HasColourEffect(), 0);
    EXPECT_EQ(facade.GetPatternMirrorLength(), 0);
    facade.SetPattern(nullptr);
    EXPECT_EQ(face->WidthInc(), 0);
    RCPtr<SharedMutex> other = SharedMutex::CreateModelMutex();
    facade.SetMutex(other);
    EXPECT_EQ(facade.GetPatternIfc(), face);
    EXPECT_EQ(face->LengthInc(), 0);
}
