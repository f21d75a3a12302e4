#include "Platform/Foundation/SerialQueue.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <vector>
#include <exception>

namespace QorPlatform::Foundation {

namespace {

// Work on a serial queue may use the global queue, also while a queue that lives as long
// as the program ends: made first, the global queue ends after every serial queue.
std::string EnsureGlobalQueueFirst(std::string label)
{
    (void)GlobalQueueWidth();
    return label;
}

// Every live queue, for the program's end; and the items running on any of them, counted
// under the running queue's own mutex when they start.
struct LiveQueues {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<SerialQueue*> queues;
    bool stopped = false;
    std::atomic<std::size_t> running{0};
};

LiveQueues& liveQueues()
{
    static LiveQueues* instance = new LiveQueues; // outlives every queue
    return *instance;
}

} // namespace

void StopSerialQueues()
{
    auto& live = liveQueues();
    std::unique_lock<std::mutex> lock(live.mutex);
    live.stopped = true;
    for (SerialQueue* queue : live.queues)
        queue->Refuse();
    // Items may make or end queues while they finish: the wait releases the list.
    live.idle.wait(lock, [&] { return live.running.load() == 0; });
}

SerialQueue::SerialQueue(std::string label)
    : m_label(EnsureGlobalQueueFirst(std::move(label))), m_worker([this] { WorkerLoop(); })
{
    auto& live = liveQueues();
    std::lock_guard<std::mutex> guard(live.mutex);
    live.queues.push_back(this);
    if (live.stopped) // made while the program ends
        Refuse();
}

SerialQueue::~SerialQueue()
{
    {
        auto& live = liveQueues();
        std::lock_guard<std::mutex> guard(live.mutex);
        std::erase(live.queues, this);
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        m_items.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

SerialQueue::WorkId SerialQueue::Async(std::function<void()> work)
{
    WorkId id = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        id = m_nextId++;
        if (m_stopping || !work)
            return id;
        m_items.push_back({id, std::move(work)});
    }
    m_wake.notify_one();
    return id;
}

bool SerialQueue::Cancel(WorkId id)
{
    std::function<void()> dropped; // released outside the lock
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto it = std::find_if(m_items.begin(), m_items.end(), [id](const Item& item) { return item.id == id; });
        if (it == m_items.end())
            return false;
        dropped = std::move(it->work);
        m_items.erase(it);
    }
    m_idle.notify_all();
    return true;
}

std::size_t SerialQueue::CancelAll()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        dropped.swap(m_items);
    }
    m_idle.notify_all();
    return dropped.size();
}

void SerialQueue::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const WorkId last = m_nextId - 1;
    // Done when nothing queued up to `last` waits or runs.
    m_idle.wait(lock, [&] {
        return (m_running == 0 || m_running > last) && (m_items.empty() || m_items.front().id > last);
    });
}

void SerialQueue::Refuse()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        dropped.swap(m_items);
    }
    m_wake.notify_all();
    m_idle.notify_all();
}

std::size_t SerialQueue::PendingCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_items.size();
}

void SerialQueue::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_items.empty(); });
        if (m_stopping)
            break;
        Item item = std::move(m_items.front());
        m_items.pop_front();
        m_running = item.id;
        ++liveQueues().running; // under this queue's mutex, so a stop that refuses it sees it
        lock.unlock();
        try {
            item.work();
        } catch (const std::exception& e) {
            Log("SerialQueue %s - work failed: %s\n", m_label.c_str(), e.what());
        } catch (...) {
            Log("SerialQueue %s - work failed\n", m_label.c_str());
        }
        item.work = nullptr; // what the work holds goes before the next starts
        {
            auto& live = liveQueues();
            std::lock_guard<std::mutex> guard(live.mutex);
            --live.running;
            live.idle.notify_all();
        }
        lock.lock();
        m_running = 0;
        m_idle.notify_all();
    }
    m_running = 0;
    m_idle.notify_all();
}

} // namespace QorPlatform::Foundation
