#include <gtest/gtest.h>

#include <vector>

#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "SeamioTestLibrary.h"

namespace {
// The stitches (from 1) whose feed the filter changed, walking forward.
std::vector<int> Corrected(SDS_LengthBalanceFilter& f, int stitches, float feed, float& last)
{
    std::vector<int> changed;
    f.Reset();
    for (int i = 1; i <= stitches; ++i) {
        float y = f.Apply(feed);
        EXPECT_EQ(f.Apply(feed), y); // asking twice changes nothing
        if (y != feed) changed.push_back(i);
        last = y;
        f.Step(SD_DIRECTION_FORWARD);
    }
    return changed;
}
} // namespace

TEST(LengthBalance, OneStitchInEveryFewIsCorrected)
{
    SDS_LengthBalanceFilter f;
    float last = 0;
    f.SetValue(12);
    EXPECT_EQ(Corrected(f, 14, 2000.0f, last), (std::vector<int> {5, 9, 13}));
    f.SetValue(0);
    EXPECT_TRUE(Corrected(f, 65535, 2000.0f, last).empty());
    // Mode 2 with +3 shortens one stitch in every 21.
    f.SetMode(SD_BALANCE_MODE_2);
    f.SetValue(3);
    std::vector<int> changed = Corrected(f, 45, 2000.0f, last);
    EXPECT_EQ(changed, (std::vector<int> {22, 43}));
    // Beyond the feeder the feed stays and the next stitch is tried again.
    f.SetMode(SD_BALANCE_MODE_1);
    f.SetValue(12);
    f.Reset();
    for (int i = 0; i < 4; ++i) f.Step(SD_DIRECTION_FORWARD);
    EXPECT_EQ(f.Apply(5950.0f), 5950.0f);
    f.Step(SD_DIRECTION_FORWARD);
    EXPECT_EQ(f.getM_stepCounter(), 5);
    EXPECT_EQ(f.Apply(2000.0f), 2125.0f);
    // A balance from a file beyond 12 is taken as 12.
    f.SetValue(-128);
    f.Reset();
    for (int i = 0; i < 4; ++i) f.Step(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(f.Apply(1000.0f), 875.0f);
    SDS_LengthBalanceFilter copy;
    copy.SetTo(&f);
    EXPECT_EQ(copy.Apply(1000.0f), 875.0f);
    copy.SetTo(nullptr);
}

TEST(WidthBalance, SideStepsOfOneDirectionAreShortened)
{
    SDS_WidthBalanceFilter f;
    f.SetValue(-12);
    f.Reset();
    EXPECT_FLOAT_EQ(f.Apply(500.0f), 400.0f);
    EXPECT_FLOAT_EQ(f.Apply(500.0f), 400.0f);
    f.Step(SD_DIRECTION_FORWARD);
    EXPECT_EQ(f.Apply(0.0f), 0.0f);
    // Balance 0 with no machine offset: nothing changes.
    SDS_WidthBalanceFilter plain;
    plain.Reset();
    EXPECT_EQ(plain.Apply(-700.0f), -700.0f);
    // A positive balance shrinks the negative steps: 0.01 of 990.
    SDS_WidthBalanceFilter shrink;
    shrink.SetValue(1);
    shrink.Reset();
    EXPECT_FLOAT_EQ(shrink.Apply(-990.0f), -980.1f);
    shrink.Step(SD_DIRECTION_FORWARD);
    EXPECT_FLOAT_EQ(shrink.Apply(990.0f), 990.0f);
    // Side steps beyond the side feeder are taken at its edge.
    shrink.Step(SD_DIRECTION_FORWARD);
    EXPECT_FLOAT_EQ(shrink.Apply(-1500.0f), -990.0f);
    // Out-of-range values from a file are taken as the edge.
    SDS_WidthBalanceFilter wild;
    wild.SetValue(100);
    wild.Reset();
    EXPECT_FLOAT_EQ(wild.Apply(-500.0f), -400.0f);
}

TEST(WidthBalance, FollowsTheMachineOffset)
{
    SeamioTestLibrary library;
    library.machineSettings->SetSideMotionBalanceOffset(50);
    SDS_WidthBalanceFilter f;
    EXPECT_FLOAT_EQ(f.getM_machineSideMotionBalance(), 0.05f);
    library.machineSettings->SetSideMotionBalanceOffset(-100);
    EXPECT_FLOAT_EQ(f.getM_machineSideMotionBalance(), -0.1f);
    f.Reset();
    EXPECT_FLOAT_EQ(f.Apply(300.0f), 270.0f);
}
