/*
 * Turns a job's fractional progress into whole percentages for an optional receiver, forwards a
 * value only when it differs from the last one, and records in the receiver whether the job
 * finished or stopped.
 */
#include "Fundamentals/SubThreadProgress.h"

#include <algorithm>

namespace QorSoftware {

namespace {
int RoundHalfAway(double v)
{
    return v > 0 ? int(v + 0.5) : -int(0.5 - v);
}
} // namespace

int ProgressBlock::Percentage(double f) const
{
    // With start 0.5 and size 0.25, f = 0.5 gives 0.625, reported as 63.
    return RoundHalfAway((f * size + start) * 100.0);
}

void ProgressReporter::Report(int percentage)
{
    const int v = std::min(percentage, 100);
    if (m_progress == nullptr || v == m_last)
        return;
    m_progress->SetProgress(v);
    m_last = v;
    if (percentage >= 100)
        m_progress->m_state = 2;
}

void ProgressReporter::ReportAt(const ProgressBlock* block, double f)
{
    if (block != nullptr)
        Report(block->Percentage(f));
}

bool ProgressReporter::ToStop() const
{
    return m_progress != nullptr && m_progress->IsStopRequested();
}

void ProgressReporter::MarkStopped()
{
    if (m_progress != nullptr)
        m_progress->m_state = 1;
}

} // namespace QorSoftware
