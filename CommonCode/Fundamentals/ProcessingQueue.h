#pragma once
// Jobs run one at a time in the background, in the order they were pushed, so slow work
// never blocks the user interface. Each job carries a tag the queue does not look at;
// before a job is taken an optional manipulation function may reorder or drop the
// waiting ones by their tags (keeping only the newest of a kind, say).
//
// Each queue runs its jobs on a worker thread of its own, never on the caller's.
#include <boost/any.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <utility>

namespace QorSoftware {

enum class QueuePush : int32_t {
    JobPushed = 0,
    FinishWork = 1,
};

class IProcessingQueue {
public:
    enum class ProcessingContext : int32_t { Background = 0 };
    using Tag = boost::any;
    using Job = std::function<void()>;
    // Newest at the front, oldest at the back.
    using PendingList = std::deque<std::pair<Tag, Job>>;
    using ManipulationFn = std::function<void(PendingList&)>;

    // Returns at once: the waiting jobs are discarded (those a Finish let through still
    // run), and the job that runs ends on the worker thread.
    virtual ~IProcessingQueue() = default;
    virtual void PushJob(Tag tag, Job job) = 0;
    // Jobs pushed before this still run, even after the queue is released; none after it.
    virtual void Finish() = 0;
    // No effect: jobs always run in the background.
    virtual void SetProcessingContext(ProcessingContext context) = 0;
    // Empty: no manipulation.
    virtual void SetQueueManipulationFn(ManipulationFn fn) = 0;
};

// A job handles its own failures; an exception that still leaves one is logged and the
// queue goes on with the next job.
std::unique_ptr<IProcessingQueue> MakeProcessingQueue();

// Waits for the worker threads of the queues released so far to end (the program's end
// does it too).
void JoinReleasedProcessingQueues();

// The queues of the program. It does not keep them alive: a queue ends with its last
// owner, so a closed window leaves neither a queue nor jobs behind.
class ProcessingQueues {
public:
    static ProcessingQueues& singleton();
    std::list<std::weak_ptr<IProcessingQueue>> queues;
};

} // namespace QorSoftware
