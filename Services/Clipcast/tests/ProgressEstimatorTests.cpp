/*
 * Feeds made-up percentages and times to the estimator and checks when it offers a remaining time,
 * how ProgressText words it, and how a long run of samples is thinned. Times are passed in
 * explicitly, so no test waits on a real clock.
 */
#include "Services/Clipcast/ProgressEstimator.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Clipcast;
using Clock = ProgressEstimator::Clock;
using std::chrono::milliseconds;

TEST(ProgressEstimate, NoEstimateBeforeTenSecondsOrElevenSamples)
{
    const auto t0 = Clock::time_point{};
    auto e = MakeEncodingEstimator(t0);
    // Nine seconds is too early, so the report is not recorded, yet its percentage is still shown.
    ProgressEstimate r = e.Report(50, t0 + milliseconds(9000));
    EXPECT_EQ(r.samples, 0u);
    EXPECT_EQ(ProgressText(r), "Rendering Video: 50%");
    EXPECT_EQ(e.Report(0.5f, t0 + milliseconds(11000)).samples, 0u); // not past 1 %
    // Ten samples on a line of 1 % a second: no estimate yet; the eleventh adds it.
    for (int i = 0; i < 10; ++i)
        r = e.Report(float(20 + i), t0 + milliseconds(20000 + 1000 * i));
    EXPECT_EQ(r.samples, 10u);
    EXPECT_EQ(ProgressText(r), "Rendering Video: 29%");
    r = e.Report(30, t0 + milliseconds(30000));
    ASSERT_TRUE(r.hasFit);
    // At 1% a second and 30% after 30 seconds, 100% falls at 100 seconds, which leaves 70.
    EXPECT_NEAR(r.remainingSeconds, 70, 0.01);
    EXPECT_EQ(ProgressText(r), "Rendering Video: 30%  Estimated time to complete: 1m 10s");
}

TEST(ProgressEstimate, StuckPercentagesHaveNoFitAndLateFitsGoNegative)
{
    const auto t0 = Clock::time_point{};
    auto e = MakeEncodingEstimator(t0);
    ProgressEstimate r;
    for (int i = 0; i < 12; ++i)
        r = e.Report(40, t0 + milliseconds(11000 + 1000 * i));
    // Twelve samples are enough, but a flat line never reaches 100%, so there is no time to show.
    EXPECT_FALSE(r.hasFit);
    EXPECT_EQ(ProgressText(r), "Rendering Video: 40%");

    ProgressEstimate late;
    late.samples = 20;
    late.hasFit = true;
    // Rounded to -75, this splits into -1 and -15, because integer division truncates towards zero
    // and the remainder keeps the sign.
    late.remainingSeconds = -75.4f;
    late.percent = 99.5f;
    EXPECT_EQ(ProgressText(late), "Rendering Video: 100%  Estimated time to complete: -1m -15s");
    late.percent = 0.4f;
    // With a single sample the estimate stays hidden, although hasFit is still true.
    late.samples = 1;
    EXPECT_EQ(ProgressText(late), "Rendering Video: 0%");
}

TEST(ProgressEstimate, ManySamplesAreThinnedToAboutFifty)
{
    ProgressEstimator e; // no filter: every report is recorded
    e.start = Clock::time_point{};
    for (int i = 0; i < 120; ++i)
        e.Report(float(i), Clock::time_point{} + milliseconds(100 * i));
    EXPECT_EQ(e.thinnedProgress.size(), 50u);
    const std::vector<float> head(e.thinnedProgress.begin(), e.thinnedProgress.begin() + 6);
    // 120 samples over 50 places is a step of 2.4, rounded down: 0, 2.4, 4.8, 7.2, 9.6, 12. The
    // last is 49 * 2.4 = 117.6, so 117.
    EXPECT_EQ(head, (std::vector<float>{0, 2, 4, 7, 9, 12}));
    EXPECT_EQ(e.thinnedProgress.back(), 117.0f);
    EXPECT_EQ(e.timeSamples.back(), 11.9f);
}
