#include "Fundamentals/ProcessingQueue.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace QorSoftware {

namespace {

// Shared with the work posted to the global queue, which may start after the queue
// object is gone (it then finds the work finished).
struct QueueState {
    std::mutex pendingMutex;
    std::condition_variable idle;
    std::deque<QueuePush> wakeups;
    IProcessingQueue::PendingList pending;
    IProcessingQueue::ManipulationFn manipulationFn;
    bool posted = false;    // a drain is on the global queue, not yet started
    bool executing = false; // a thread is taking tokens
    bool finished = false;  // FinishWork was taken
};

// Takes tokens until none is left or FinishWork; each JobPushed runs at most one job.
// Called with the lock held and executing set; returns with the lock held.
void TakeTokens(QueueState& s, std::unique_lock<std::mutex>& lock)
{
    while (!s.wakeups.empty() && !s.finished) {
        const QueuePush token = s.wakeups.front();
        s.wakeups.pop_front();
        if (token == QueuePush::FinishWork) {
            s.finished = true;
            break;
        }
        if (s.manipulationFn)
            s.manipulationFn(s.pending);
        IProcessingQueue::Job job;
        if (!s.pending.empty()) {
            job = std::move(s.pending.back().second);
            s.pending.pop_back();
        }
        lock.unlock();
        if (job) {
            try {
                job();
            } catch (const std::exception& e) {
                QorPlatform::Foundation::Log("A background job failed: %s", e.what());
            } catch (...) {
                QorPlatform::Foundation::Log("A background job failed");
            }
        }
        job = nullptr;
        lock.lock();
    }
    s.executing = false;
    s.idle.notify_all();
}

void Drain(const std::shared_ptr<QueueState>& s)
{
    std::unique_lock<std::mutex> lock(s->pendingMutex);
    s->posted = false;
    if (s->executing || s->finished)
        return;
    s->executing = true;
    TakeTokens(*s, lock);
}

class ProcessingQueue final : public IProcessingQueue {
public:
    ~ProcessingQueue() override
    {
        std::unique_lock<std::mutex> lock(m_state->pendingMutex);
        m_state->wakeups.push_back(QueuePush::FinishWork);
        m_state->idle.wait(lock, [this] { return !m_state->executing; });
        // Work posted but not started (the global queue may be gone at exit) is done here.
        if (!m_state->finished) {
            m_state->executing = true;
            TakeTokens(*m_state, lock);
        }
        m_state->manipulationFn = nullptr;
        m_state->pending.clear();
    }

    void PushJob(Tag tag, Job job) override
    {
        std::unique_lock<std::mutex> lock(m_state->pendingMutex);
        m_state->pending.emplace_front(std::move(tag), std::move(job));
        Post(QueuePush::JobPushed, lock);
    }

    void Finish() override
    {
        std::unique_lock<std::mutex> lock(m_state->pendingMutex);
        Post(QueuePush::FinishWork, lock);
    }

    void SetProcessingContext(ProcessingContext) override {}

    void SetQueueManipulationFn(ManipulationFn fn) override
    {
        std::lock_guard<std::mutex> lock(m_state->pendingMutex);
        m_state->manipulationFn = std::move(fn);
    }

private:
    void Post(QueuePush token, std::unique_lock<std::mutex>& lock)
    {
        m_state->wakeups.push_back(token);
        if (m_state->posted || m_state->executing || m_state->finished)
            return;
        m_state->posted = true;
        lock.unlock();
        QorPlatform::Foundation::DispatchAsyncGlobal([state = m_state] { Drain(state); });
    }

    std::shared_ptr<QueueState> m_state = std::make_shared<QueueState>();
};

} // namespace

std::unique_ptr<IProcessingQueue> MakeProcessingQueue()
{
    return std::make_unique<ProcessingQueue>();
}

ProcessingQueues& ProcessingQueues::singleton()
{
    static ProcessingQueues instance;
    return instance;
}

} // namespace QorSoftware
