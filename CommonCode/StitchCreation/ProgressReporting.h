#pragma once
// The progress protocol the photo-stitch workers share: percentages to the receiver,
// 100 marking it finished, and the stop query.
#include "Fundamentals/SubThreadProgress.h"
#include "Maths/Rounding.h"

namespace QorSoftware::StitchCreation {

inline void ReportProgress(ISubThreadProgress* progress, int percent)
{
    if (!progress)
        return;
    progress->SetProgress(percent);
    if (percent == 100)
        progress->m_state = 2;
}

inline bool ToStop(ISubThreadProgress* progress) { return progress && progress->IsStopRequested(); }

inline void AssignProgressPosition(ISubThreadProgress* progress, const ProgressBlock* block, double fraction)
{
    if (!block)
        return;
    ReportProgress(progress, Maths::RoundHalfAwayFromZero((fraction * block->size + block->start) * 100.0));
}

// The end of a free entry that found nothing: 100 without the finished state.
inline void ReportFailedEnd(ISubThreadProgress* progress)
{
    if (progress)
        progress->SetProgress(100);
}

} // namespace QorSoftware::StitchCreation
