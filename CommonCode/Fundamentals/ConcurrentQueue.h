#pragma once
// A queue between threads: push wakes one waiting consumer, pop waits for an element,
// try_pop_for waits at most a given time. Elements left at destruction are dropped.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace QorSoftware {

template <class T>
class concurrent_queue {
public:
    // Wakes the consumer while holding the lock: a consumer that pops and then destroys
    // the queue cannot do so before this call is done with the condition variable.
    void push(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(value));
        m_ready.notify_one();
    }

    T pop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        T value = std::move(m_items.front());
        m_items.pop_front();
        return value;
    }

    // The front element, or nothing when none came within the time (on the monotonic clock).
    std::optional<T> try_pop_for(std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_ready.wait_for(lock, wait, [this] { return !m_items.empty(); }))
            return std::nullopt;
        T value = std::move(m_items.front());
        m_items.pop_front();
        return value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
};

} // namespace QorSoftware
