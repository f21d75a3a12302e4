#include "Fundamentals/ProcessingQueue.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace QorSoftware {

namespace {

// Shared by a queue and its worker thread, which may still run a job after the queue
// object is gone.
struct QueueState {
    std::mutex pendingMutex;
    std::condition_variable wake;
    std::deque<QueuePush> wakeups;
    IProcessingQueue::PendingList pending;
    IProcessingQueue::ManipulationFn manipulationFn;
    bool released = false; // the queue object is gone: stop at the next token
    bool stopped = false;  // the program ends: no more jobs are taken
    bool running = false;  // the worker runs a job
    bool done = false;     // the worker loop has returned
};

void RunJob(IProcessingQueue::Job& job)
{
    try {
        job();
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("A background job failed: %s", e.what());
    } catch (...) {
        QorPlatform::Foundation::Log("A background job failed");
    }
}

// Each JobPushed token runs at most one job; FinishWork, or the release of the queue,
// ends the loop.
void WorkerLoop(const std::shared_ptr<QueueState>& s)
{
    std::unique_lock<std::mutex> lock(s->pendingMutex);
    for (;;) {
        s->wake.wait(lock, [&] { return !s->wakeups.empty() || s->released; });
        if (s->wakeups.empty() || s->wakeups.front() == QueuePush::FinishWork)
            break;
        s->wakeups.pop_front();
        if (s->manipulationFn)
            s->manipulationFn(s->pending);
        IProcessingQueue::Job job;
        if (!s->pending.empty()) {
            job = std::move(s->pending.back().second);
            s->pending.pop_back();
        }
        if (!job)
            continue;
        s->running = true;
        lock.unlock();
        RunJob(job);
        job = nullptr;
        lock.lock();
        s->running = false;
        s->wake.notify_all();
    }
    s->done = true;
    s->wake.notify_all();
}

// The program's end: a queue still owned then drops its waiting jobs and takes no more,
// and the end waits for the job it runs, which may read statics about to be destroyed.
// Its worker stays, idle, for the queue's owner to join.
void StopAtProgramEnd(const std::shared_ptr<QueueState>& s)
{
    std::unique_lock<std::mutex> lock(s->pendingMutex);
    if (s->released)
        return; // its jobs are the released workers' to finish
    s->pending.clear();
    s->stopped = true;
    s->wake.wait(lock, [&] { return !s->running; });
}

// The worker threads of released queues: they end on their own, after the job they run;
// each is joined by the next release that finds it ended, or at the program's end.
class ReleasedWorkers {
public:
    static ReleasedWorkers& Shared()
    {
        static ReleasedWorkers workers;
        return workers;
    }
    ~ReleasedWorkers()
    {
        std::vector<Entry> all;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            all.swap(m_entries);
        }
        for (Entry& e : all) {
            if (!e.thread.joinable())
                continue;
            if (e.thread.get_id() != std::this_thread::get_id())
                e.thread.join();
            else
                e.thread.detach(); // the program ends from within a job
        }
    }
    void Add(std::thread thread, std::shared_ptr<QueueState> state)
    {
        std::vector<Entry> ended;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (Ended(*it)) {
                    ended.push_back(std::move(*it));
                    it = m_entries.erase(it);
                } else {
                    ++it;
                }
            }
            m_entries.push_back({std::move(thread), std::move(state)});
        }
        for (Entry& e : ended)
            e.thread.join();
    }
    void Track(const std::shared_ptr<QueueState>& state)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_live.erase(std::remove_if(m_live.begin(), m_live.end(), [](const auto& w) { return w.expired(); }),
                     m_live.end());
        m_live.push_back(state);
    }
    void StopLiveQueues()
    {
        std::vector<std::shared_ptr<QueueState>> live;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& w : m_live)
                if (auto state = w.lock())
                    live.push_back(std::move(state));
            m_live.clear();
        }
        for (const auto& state : live)
            StopAtProgramEnd(state);
    }
    void JoinAll()
    {
        std::vector<Entry> all;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->thread.get_id() != std::this_thread::get_id()) {
                    all.push_back(std::move(*it));
                    it = m_entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (Entry& e : all)
            e.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<QueueState> state;
    };
    static bool Ended(const Entry& e)
    {
        std::lock_guard<std::mutex> lock(e.state->pendingMutex);
        return e.state->done && e.thread.get_id() != std::this_thread::get_id();
    }
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::vector<std::weak_ptr<QueueState>> m_live;
};

class ProcessingQueue final : public IProcessingQueue {
public:
    ProcessingQueue()
    {
        // Made first, so it outlives every queue and joins the workers left at exit.
        ReleasedWorkers::Shared();
        // Jobs a Finish let through may still run on a released queue's worker at the
        // program's end; they read statics made after this one, so the end waits for them
        // before any static is destroyed.
        static std::once_flag joinAtEnd;
        std::call_once(joinAtEnd, [] {
            QorPlatform::Foundation::AddBackgroundWorkStop([] {
                ReleasedWorkers::Shared().StopLiveQueues();
                JoinReleasedProcessingQueues();
            });
        });
        ReleasedWorkers::Shared().Track(m_state);
        m_worker = std::thread([state = m_state] { WorkerLoop(state); });
    }

    ~ProcessingQueue() override
    {
        // Waiting jobs are cancelled, except those a Finish let through; the job that
        // runs ends on the worker, and the releasing thread does not wait for it.
        PendingList cancelled;
        ManipulationFn manipulation;
        {
            std::lock_guard<std::mutex> lock(m_state->pendingMutex);
            if (!m_finishing) {
                cancelled.swap(m_state->pending);
                m_state->wakeups.clear();
                manipulation = std::move(m_state->manipulationFn);
            }
            m_state->wakeups.push_back(QueuePush::FinishWork);
            m_state->released = true;
        }
        m_state->wake.notify_all();
        cancelled.clear();
        manipulation = nullptr;
        ReleasedWorkers::Shared().Add(std::move(m_worker), m_state);
    }

    void PushJob(Tag tag, Job job) override
    {
        {
            std::lock_guard<std::mutex> lock(m_state->pendingMutex);
            if (m_state->stopped)
                return;
            m_state->pending.emplace_front(std::move(tag), std::move(job));
            m_state->wakeups.push_back(QueuePush::JobPushed);
        }
        m_state->wake.notify_one();
    }

    void Finish() override
    {
        {
            std::lock_guard<std::mutex> lock(m_state->pendingMutex);
            m_state->wakeups.push_back(QueuePush::FinishWork);
            m_finishing = true;
        }
        m_state->wake.notify_one();
    }

    void SetProcessingContext(ProcessingContext) override {}

    void SetQueueManipulationFn(ManipulationFn fn) override
    {
        std::lock_guard<std::mutex> lock(m_state->pendingMutex);
        m_state->manipulationFn = std::move(fn);
    }

private:
    std::shared_ptr<QueueState> m_state = std::make_shared<QueueState>();
    std::thread m_worker;
    bool m_finishing = false; // guarded by the state's mutex
};

} // namespace

std::unique_ptr<IProcessingQueue> MakeProcessingQueue()
{
    return std::make_unique<ProcessingQueue>();
}

void JoinReleasedProcessingQueues()
{
    ReleasedWorkers::Shared().JoinAll();
}

ProcessingQueues& ProcessingQueues::singleton()
{
    static ProcessingQueues instance;
    return instance;
}

} // namespace QorSoftware
