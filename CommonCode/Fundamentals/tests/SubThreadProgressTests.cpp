/*
 * Checks that ProgressReporter hands percentages to its receiver only when they change, and that
 * ProgressBlock maps a position within one stage to the overall percentage. Receiver stores what
 * arrives for comparison.
 */
#include "Fundamentals/SubThreadProgress.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware;

namespace {
class Receiver : public ISubThreadProgress {
public:
    void SetProgress(int p) override { values.push_back(p); }
    bool IsStopRequested() override { return stop; }
    std::vector<int> values;
    bool stop = false;
};
} // namespace

TEST(SubThreadProgress, ReporterPassesChangesOnlyAndMarksTheEnd)
{
    Receiver r;
    ProgressReporter reporter(&r);
    reporter.Report(10);
    reporter.Report(10);
    // At 0.5 this stage gives 0.7 + 0.3 * 0.5 = 0.85, reported as 85.
    const ProgressBlock stage{0.7, 0.3};
    reporter.ReportAt(&stage, 0.5);   // 85
    reporter.ReportAt(nullptr, 0.9);  // no block: nothing
    EXPECT_EQ(r.m_state, 0);
    // Cut to 100, which also moves m_state to 2, the value for a finished run.
    reporter.Report(140);
    EXPECT_EQ(r.values, (std::vector<int>{10, 85, 100}));
    EXPECT_EQ(r.m_state, 2);
    EXPECT_FALSE(reporter.ToStop());
    r.stop = true;
    EXPECT_TRUE(reporter.ToStop());
    reporter.MarkStopped();
    EXPECT_EQ(r.m_state, 1);
    // Without a receiver nothing is reported and nothing stops.
    ProgressReporter none;
    none.Report(50);
    EXPECT_FALSE(none.ToStop());
}

TEST(SubThreadProgress, BlockPositionsRoundHalfAwayFromZero)
{
    EXPECT_EQ((ProgressBlock{0.2, 0.5}.Percentage(0.25)), 33); // 32.5
    EXPECT_EQ((ProgressBlock{0.0, 1.0}.Percentage(0.0)), 0);
    // No lower bound applies: a start of -0.1 gives -10.
    EXPECT_EQ((ProgressBlock{-0.1, 0.15}.Percentage(0.0)), -10);
    EXPECT_EQ((ProgressBlock{0.7, 0.3}.Percentage(1.0)), 100);
}
