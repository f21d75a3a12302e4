#include "Seamio/Framework/OMOSMutex.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Taking it again on the thread that holds it costs no atomic operation: the
// iterators lock their own mutex in every operation, often inside a caller's lock.
class RecursiveMutex final : public OMOSMutex {
public:
    explicit RecursiveMutex(int priority) : m_priority(priority) {}
    void lock() override
    {
        std::thread::id self = std::this_thread::get_id();
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        m_mutex.lock();
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }
    void unlock() override
    {
        if (--m_depth != 0) return;
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    int getPriority() const override { return m_priority; }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner {};
    unsigned int m_depth = 0;
    int m_priority;
};

} // namespace

OMOSFactory* OMOSFactory::instance()
{
    static OMOSFactory factory;
    return &factory;
}

OMOSMutex* OMOSFactory::createOMOSMutex() { return new RecursiveMutex(-1); }

OMOSMutex* OMOSFactory::createOMOSMutex(int priority) { return new RecursiveMutex(priority); }
