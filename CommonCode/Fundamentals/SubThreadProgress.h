#pragma once
// The optional progress receiver of long stitch jobs and a job's share of a progress
// range. Jobs take the receiver as a pointer they do not own; null reports nothing.
#include <cstdint>

namespace QorSoftware {

class ISubThreadProgress {
public:
    virtual ~ISubThreadProgress() = default;
    // A whole percentage, 0 to 100.
    virtual void SetProgress(int percent) = 0;
    // True when the job is to stop at its next check.
    virtual bool IsStopRequested() = 0;

    // Set to 2 (finished) by a job that reports 100 on success.
    int32_t m_state = 0;
};

// Fractions of the whole job: the share starts at `start` and covers `size`.
struct ProgressBlock {
    double start = 0.0;
    double size = 1.0;
};

} // namespace QorSoftware
