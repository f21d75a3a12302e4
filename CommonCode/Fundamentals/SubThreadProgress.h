#pragma once
// Progress of a long algorithm that runs on the caller's thread: the receiver it
// reports whole percentages to and asks whether to stop, and the stage block that
// places one stage inside the whole run.
#include <cstdint>

namespace QorSoftware {

class ISubThreadProgress {
public:
    virtual ~ISubThreadProgress() = default;
    // 0 to 100.
    virtual void SetProgress(int percentage) = 0;
    virtual bool IsStopRequested() = 0;

    // Written by the algorithms: 1 when they stopped on request, 2 once they reported 100.
    int m_state = 0;
};

// One stage: it starts at `start` of the whole run and covers `size` of it.
struct ProgressBlock {
    double start = 0.0;
    double size = 1.0;
    // The whole-run percentage of position f (0 to 1) inside the stage, rounded half
    // away from zero.
    int Percentage(double f) const;
};

// What every algorithm does with an optional receiver: a value equal to the last one
// passed is not passed again, 100 sets the receiver's state to 2, and a stop is asked
// for only where the algorithm calls ToStop.
class ProgressReporter {
public:
    explicit ProgressReporter(ISubThreadProgress* progress = nullptr) : m_progress(progress) {}
    void SetReceiver(ISubThreadProgress* progress) { m_progress = progress; }
    ISubThreadProgress* Receiver() const { return m_progress; }
    // Values above 100 are passed as 100.
    void Report(int percentage);
    // Nothing without a block.
    void ReportAt(const ProgressBlock* block, double f);
    bool ToStop() const;
    // Marks the receiver as stopped (state 1).
    void MarkStopped();
    int Last() const { return m_last; }
    void ResetLast(int value = -1) { m_last = value; }

private:
    ISubThreadProgress* m_progress = nullptr;
    int m_last = -1;
};

} // namespace QorSoftware
