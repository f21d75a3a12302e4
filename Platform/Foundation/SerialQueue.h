#pragma once
// Dispatch's serial queues: a private queue with one worker of its own, for work that
// must not overlap and runs in order off the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace QorPlatform::Foundation {

// A private queue with one worker thread of its own: work runs one item at a time, in
// the order queued. Work cancelled before it started never starts; the owner's end drops
// the work not yet started and waits for the item running (so the owner never ends it
// from inside the queue's own work). At the program's end StopBackgroundWork (Dispatch.h)
// stops every queue.
class SerialQueue {
public:
    using WorkId = std::uint64_t;

    explicit SerialQueue(std::string label = {});
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Callable from any thread, the queue's own included. An exception thrown by the
    // work is logged with the queue's label and ends only that item.
    WorkId Async(std::function<void()> work);
    // True when the work was still waiting: it is dropped. False once it has started
    // (or ended, or was never queued here).
    bool Cancel(WorkId id);
    // Drops every item not yet started; the number dropped.
    std::size_t CancelAll();
    // Waits until the work queued before the call has ended. Not from the queue's own work.
    void Drain();
    // Items waiting, not counting the one running.
    std::size_t PendingCount() const;
    // For StopBackgroundWork: drops what waits and refuses later work; the item running
    // ends on its own.
    void Refuse();
    const std::string& Label() const { return m_label; }

private:
    struct Item {
        WorkId id;
        std::function<void()> work;
    };
    void WorkerLoop();

    const std::string m_label;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Item> m_items;
    WorkId m_nextId = 1;
    WorkId m_running = 0;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace QorPlatform::Foundation
