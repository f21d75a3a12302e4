/*
 * Runs work on the main thread and on a pool of workers. Main-thread work goes into a
 * mutex-guarded queue, and an eventfd written after each push ends a poll already in progress;
 * RunMainLoopOnce then calls ready descriptors' callbacks and drains the queue. Synchronous
 * hand-overs use that same queue, with a shared state block through which the caller learns that
 * its work finished, was stopped or was given up at exit. The pool shares out a job's indices
 * through an atomic counter, and the thread in DispatchApply takes indices too. At the end
 * StopBackgroundWork stops the serial queues, then the pool, then runs the registered stops.
 */
#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace QorPlatform::Foundation {

namespace {

struct Source {
    int fd;
    // Shared, so a callback that removes its own source stays alive until it returns.
    std::shared_ptr<std::function<void()>> onReadable;
};

struct MainLoop {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::map<MainLoopSourceId, Source> sources;
    // Starts at 1 because the epoll set tags wakeFd with 0.
    MainLoopSourceId nextSource = 1;
    // Non-blocking, so draining an eventfd nobody has written returns at once instead of hanging
    // the main thread.
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int pollFd = -1; // epoll set of wakeFd and the sources, made on first request

    void Wake()
    {
        const std::uint64_t one = 1;
        if (wakeFd >= 0)
            (void)!::write(wakeFd, &one, sizeof one);
    }
    void DrainWake()
    {
        // One read resets the counter however many wakes were added: three writes of 1 read back
        // as 3 and leave it unreadable. Without it each later poll would return immediately.
        std::uint64_t value = 0;
        if (wakeFd >= 0)
            (void)!::read(wakeFd, &value, sizeof value);
    }
};

// Never destroyed: work may still be queued from other threads while the process exits.
MainLoop& loop()
{
    static MainLoop* instance = new MainLoop;
    return *instance;
}

} // namespace

// On Linux only the initial thread has a thread id equal to the process id.
bool IsMainThread() { return ::gettid() == ::getpid(); }

void DispatchAsyncMain(std::function<void()> work)
{
    auto& l = loop();
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        l.queue.push_back(std::move(work));
    }
    // Comes after the push: a pass that saw the queue empty and is about to poll finds wakeFd
    // readable and does not sleep out its timeout.
    l.Wake();
}

std::size_t RunMainLoopOnce(std::chrono::milliseconds timeout)
{
    // The descriptors are copied under the lock and polled without it, so other threads can queue
    // work or change sources during the wait.
    auto& l = loop();
    std::vector<pollfd> fds;
    std::vector<MainLoopSourceId> ids;
    bool queued = false;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        queued = !l.queue.empty();
        fds.push_back(pollfd{l.wakeFd, POLLIN, 0});
        for (const auto& [id, source] : l.sources) {
            fds.push_back(pollfd{source.fd, POLLIN, 0});
            ids.push_back(id);
        }
    }
    // Queued work turns the wait into a mere check of the descriptors. A negative timeout becomes
    // 0, since poll would take it as waiting without limit.
    const int wait = queued ? 0 : static_cast<int>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
    const int ready = ::poll(fds.data(), fds.size(), wait);
    std::size_t ran = 0;
    if (ready > 0) {
        if (fds[0].revents != 0)
            l.DrainWake();
        // Entry 0 is wakeFd, so fds[i] belongs to ids[i - 1]. Each id is looked up again because
        // an earlier callback of this pass may have removed it; the callback runs unlocked so that
        // it may add or remove sources.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            std::shared_ptr<std::function<void()>> callback;
            {
                std::lock_guard<std::mutex> guard(l.mutex);
                const auto it = l.sources.find(ids[i - 1]);
                if (it != l.sources.end())
                    callback = it->second.onReadable;
            }
            if (callback) {
                (*callback)();
                ++ran;
            }
        }
    }
    // This also runs when poll failed or timed out. Work queued by the callbacks above still runs
    // in this pass, while work queued by an item lands in the emptied queue and waits for the
    // next, so items that requeue themselves cannot hold the loop here.
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        work.swap(l.queue);
    }
    for (auto& item : work) {
        item();
        ++ran;
    }
    return ran;
}

namespace {

// One synchronous hand-over; the caller may leave (torn-down loop) before the queued
// item runs, so both hold it.
struct SyncHandOver {
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by mutex. A stop request releases the caller only while running is false, as the
    // work may refer to the caller's stack.
    bool finished = false, abandoned = false, stopped = false, running = false;
    std::exception_ptr error;
};

struct SyncState {
    std::mutex mutex;
    bool tornDown = false;
    // Weak, so the list does not keep finished hand-overs alive; SyncMain prunes the expired ones.
    std::vector<std::weak_ptr<SyncHandOver>> pending;
};

SyncState* g_syncState = nullptr;

// Exit handlers run before the global queue's workers are joined: a worker waiting for
// the main thread is released then.
void TearDownSyncHandOvers()
{
    // Strong references are gathered first, so each hand-over is locked after the state's mutex is
    // released and the two are not held together here.
    std::vector<std::shared_ptr<SyncHandOver>> waiting;
    {
        std::lock_guard<std::mutex> guard(g_syncState->mutex);
        g_syncState->tornDown = true;
        for (auto& w : g_syncState->pending)
            if (auto h = w.lock())
                waiting.push_back(std::move(h));
        g_syncState->pending.clear();
    }
    for (auto& h : waiting) {
        std::lock_guard<std::mutex> guard(h->mutex);
        h->abandoned = true;
        h->done.notify_all();
    }
}

SyncState& syncState()
{
    static SyncState* instance = [] {
        g_syncState = new SyncState;
        std::atexit(TearDownSyncHandOvers);
        return g_syncState;
    }();
    return *instance;
}

} // namespace

namespace {

void SyncMain(const std::function<void()>& work, const std::stop_token* stop)
{
    // Queuing here would make the main thread wait for an item only it can run.
    if (IsMainThread()) {
        work();
        return;
    }
    SyncState& state = syncState();
    auto handOver = std::make_shared<SyncHandOver>();
    {
        // The check and the registration share one lock with the teardown: a caller either sees
        // tornDown and throws, or is already in pending when the teardown collects the waiting
        // ones.
        std::lock_guard<std::mutex> guard(state.mutex);
        if (state.tornDown)
            throw MainLoopGone();
        if (stop && stop->stop_requested())
            throw HandOverStopped();
        std::erase_if(state.pending, [](const auto& w) { return w.expired(); });
        state.pending.push_back(handOver);
    }
    // The work is captured by reference, so the item must look at the flags before touching it: a
    // caller that left has set abandoned and its function may be gone.
    DispatchAsyncMain([handOver, &work] {
        std::unique_lock<std::mutex> lock(handOver->mutex);
        if (handOver->abandoned || handOver->stopped)
            return; // the caller has gone, and so has its work
        handOver->running = true;
        // Unlocked while the work runs, so a stop request can set its flag without waiting for the
        // work to end.
        lock.unlock();
        // The caller waits, so its work lives until finished is set.
        try {
            work();
        } catch (...) {
            handOver->error = std::current_exception();
        }
        lock.lock();
        handOver->finished = true;
        handOver->running = false;
        handOver->done.notify_all();
    });
    // Asked to stop: the work is abandoned unless the main thread has begun it.
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    // Must precede taking the lock: if stop was already requested, the callback runs right here in
    // the constructor and locks the same mutex. Being declared before the lock, it is also
    // destroyed after it, so waiting for a callback running on another thread cannot deadlock.
    if (stop)
        onStop.emplace(*stop, std::function<void()>([&handOver] {
                           std::lock_guard<std::mutex> guard(handOver->mutex);
                           handOver->stopped = true;
                           handOver->done.notify_all();
                       }));
    std::unique_lock<std::mutex> lock(handOver->mutex);
    handOver->done.wait(lock, [&] { return handOver->finished || handOver->abandoned || (handOver->stopped && !handOver->running); });
    if (!handOver->finished) {
        // Teardown wins when both flags are set. Setting abandoned while the lock is still held
        // makes the item, if it is run later, return without using the work.
        const bool stopped = !handOver->abandoned;
        handOver->abandoned = true;
        if (stopped)
            throw HandOverStopped();
        throw MainLoopGone();
    }
    if (handOver->error)
        std::rethrow_exception(handOver->error);
}

} // namespace

void DispatchSyncMain(const std::function<void()>& work) { SyncMain(work, nullptr); }

void DispatchSyncMain(const std::function<void()>& work, std::stop_token stop) { SyncMain(work, &stop); }

bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // Waits are cut to 50 ms so that a condition changed without waking the loop is still noticed.
    // With nothing to do, a timeout of 120 ms gives waits of about 50, 50 and 20 ms. A timeout of
    // 0 only asks done() and pumps nothing.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        RunMainLoopOnce(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

MainLoopSourceId AddMainLoopFdSource(int fd, std::function<void()> onReadable)
{
    auto& l = loop();
    MainLoopSourceId id = 0;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        id = l.nextSource++;
        l.sources.emplace(id, Source{fd, std::make_shared<std::function<void()>>(std::move(onReadable))});
        if (l.pollFd >= 0) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = id;
            ::epoll_ctl(l.pollFd, EPOLL_CTL_ADD, fd, &ev);
        }
    }
    // A poll already waiting uses the old descriptor list; waking it makes the next pass include
    // this one.
    l.Wake();
    return id;
}

void RemoveMainLoopFdSource(MainLoopSourceId id)
{
    auto& l = loop();
    std::lock_guard<std::mutex> guard(l.mutex);
    const auto it = l.sources.find(id);
    if (it == l.sources.end())
        return;
    if (l.pollFd >= 0) {
        // Another source may watch the same descriptor: keep it in the set then.
        const int fd = it->second.fd;
        const bool shared = std::any_of(l.sources.begin(), l.sources.end(),
                                        [&](const auto& s) { return s.first != id && s.second.fd == fd; });
        if (!shared)
            ::epoll_ctl(l.pollFd, EPOLL_CTL_DEL, fd, nullptr);
    }
    l.sources.erase(it);
}

int MainLoopPollDescriptor()
{
    // Made once and then kept in step by adding and removing sources. Queued work keeps it
    // readable through wakeFd until RunMainLoopOnce drains that. After a failure pollFd stays -1,
    // so the next call tries again.
    auto& l = loop();
    std::lock_guard<std::mutex> guard(l.mutex);
    if (l.pollFd >= 0)
        return l.pollFd;
    l.pollFd = ::epoll_create1(EPOLL_CLOEXEC);
    if (l.pollFd < 0)
        return -1;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;
    ::epoll_ctl(l.pollFd, EPOLL_CTL_ADD, l.wakeFd, &ev);
    for (const auto& [id, source] : l.sources) {
        ev.data.u64 = id;
        ::epoll_ctl(l.pollFd, EPOLL_CTL_ADD, source.fd, &ev);
    }
    return l.pollFd;
}

namespace {

struct ApplyJob {
    const std::function<void(std::size_t)>* work = nullptr;
    std::function<void(std::size_t)> owned; // the work of a job nobody waits for
    std::size_t iterations = 0;
    // The next index to hand out. It runs past iterations, as each thread stops on an index beyond
    // the end: 3 iterations shared by 2 threads leave it at 5.
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0; // under the queue's mutex
    std::exception_ptr error;  // the first one, under the queue's mutex
};

// Set while this thread runs iterations, including work from DispatchAsyncGlobal, so a
// DispatchApply made there runs inline.
thread_local bool t_insideApply = false;

class GlobalQueue {
public:
    explicit GlobalQueue(std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            m_workers.emplace_back([this] { WorkerLoop(); });
    }
    ~GlobalQueue()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // Workers look at this before taking another job: each completes the indices it is
            // working through and leaves, and jobs not begun are dropped.
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& t : m_workers)
            t.join();
    }
    std::size_t Width() const { return m_workers.size(); }

    void Apply(std::size_t iterations, const std::function<void(std::size_t)>& work)
    {
        auto job = std::make_shared<ApplyJob>();
        // Borrowed from the caller, which is sound because Apply waits for all iterations. A
        // worker arriving late finds no index left and touches only the job, which it co-owns.
        job->work = &work;
        job->iterations = iterations;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_jobs.push_back(job);
        }
        m_wake.notify_all();
        // The caller works too, so the job completes even when every worker is busy elsewhere.
        RunIterations(*job);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return job->finished == job->iterations; });
        if (job->error)
            std::rethrow_exception(job->error);
    }

    // One run of the work on a worker, without waiting; an exception it throws is dropped.
    void Async(std::function<void()> work)
    {
        auto job = std::make_shared<ApplyJob>();
        job->owned = [work = std::move(work)](std::size_t) { work(); };
        // Points into the job itself, which stays at one address behind its shared_ptr. A filled
        // owned is also how Refuse tells this job from one with a waiting caller.
        job->work = &job->owned;
        job->iterations = 1;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_refusing)
                return;
            m_jobs.push_back(job);
        }
        m_wake.notify_one(); // one job wants one worker
    }

    // Drops the unstarted work nobody waits for, refuses more and waits for what runs.
    void Refuse()
    {
        std::deque<std::shared_ptr<ApplyJob>> dropped; // released outside the lock
        std::unique_lock<std::mutex> lock(m_mutex);
        m_refusing = true;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->owned && (*it)->next.load() == 0) {
                dropped.push_back(std::move(*it));
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        // A job leaves m_jobs when its last iteration ends, so this waits for running work. Called
        // from such work, it would wait for itself.
        m_done.wait(lock, [&] {
            return std::none_of(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return bool(job->owned); });
        });
    }

private:
    void RunIterations(ApplyJob& job)
    {
        const bool wasInside = t_insideApply;
        t_insideApply = true;
        for (;;) {
            const std::size_t i = job.next.fetch_add(1);
            if (i >= job.iterations)
                break;
            std::exception_ptr error;
            try {
                (*job.work)(i);
            } catch (...) {
                error = std::current_exception();
            }
            // A failed iteration is counted like any other; otherwise finished would never reach
            // iterations and the caller would wait for ever.
            std::lock_guard<std::mutex> guard(m_mutex);
            if (error && !job.error)
                job.error = error;
            if (++job.finished == job.iterations) {
                for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
                    if (it->get() == &job) {
                        m_jobs.erase(it);
                        break;
                    }
                m_done.notify_all();
            }
        }
        t_insideApply = wasInside;
    }

    void WorkerLoop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The job the wait found: others take iterations without the mutex, so asking
            // again could find none.
            std::shared_ptr<ApplyJob> job;
            m_wake.wait(lock, [&] {
                job = FirstOpenJob();
                return m_stopping || job;
            });
            if (m_stopping)
                return;
            lock.unlock();
            RunIterations(*job);
            lock.lock();
        }
    }

    // A job with iterations nobody has taken yet; under the mutex.
    std::shared_ptr<ApplyJob> FirstOpenJob() const
    {
        // Oldest first. A job whose indices are all taken stays listed until they finish, and is
        // passed over here.
        for (const auto& job : m_jobs)
            if (job->next.load() < job->iterations)
                return job;
        return nullptr;
    }

    std::mutex m_mutex;
    // m_wake signals new jobs or stopping to workers; m_done signals a finished job, and being
    // shared by all jobs it needs notify_all and a predicate.
    std::condition_variable m_wake, m_done;
    std::deque<std::shared_ptr<ApplyJob>> m_jobs;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
    bool m_refusing = false;
};

// Joined when the program ends; no iteration runs past the Apply that started it.
GlobalQueue& globalQueue()
{
    // hardware_concurrency may report 0 when the count is unknown; one worker is kept then, or
    // asynchronous work would never run.
    static GlobalQueue queue(std::max<std::size_t>(1, std::thread::hardware_concurrency()));
    return queue;
}

} // namespace

std::size_t GlobalQueueWidth() { return globalQueue().Width(); }

void DispatchAsyncGlobal(std::function<void()> work) { globalQueue().Async(std::move(work)); }

void StopSerialQueues(); // SerialQueue.cpp

namespace {

struct BackgroundWorkStops {
    std::mutex mutex;
    std::vector<std::function<void()>> stops;
};

BackgroundWorkStops& backgroundWorkStops()
{
    // Never destroyed: the stops are called at the program's end, after other statics may be gone.
    static auto* stops = new BackgroundWorkStops;
    return *stops;
}

} // namespace

void AddBackgroundWorkStop(std::function<void()> stop)
{
    BackgroundWorkStops& all = backgroundWorkStops();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.stops.push_back(std::move(stop));
}

void StopBackgroundWork()
{
    // Serial work may wait for global work, so the serial queues stop first.
    StopSerialQueues();
    globalQueue().Refuse();
    std::vector<std::function<void()>> stops;
    {
        BackgroundWorkStops& all = backgroundWorkStops();
        std::lock_guard<std::mutex> lock(all.mutex);
        // Copied so that the stops run without the mutex, and one of them may register another
        // without deadlock. The list stays, so a second call runs them again.
        stops = all.stops;
    }
    for (const auto& stop : stops)
        stop();
}

void DispatchApply(std::size_t iterations, const std::function<void(std::size_t)>& work)
{
    // A job without iterations would never reach the step that takes it out of the pool's list.
    if (iterations == 0)
        return;
    if (t_insideApply || iterations == 1) {
        for (std::size_t i = 0; i < iterations; ++i)
            work(i);
        return;
    }
    globalQueue().Apply(iterations, work);
}

} // namespace QorPlatform::Foundation
