#include "Seamio/Framework/OMOSMutex.h"

#include <atomic>
#include <mutex>

namespace {

// Names the calling thread: its thread pointer where the compiler reads it in
// place (what pthread_self returns, without the call).
inline const void* currentThread()
{
#if defined(__has_builtin)
#if __has_builtin(__builtin_thread_pointer)
#define SEAMIO_HAS_THREAD_POINTER 1
#endif
#endif
#ifdef SEAMIO_HAS_THREAD_POINTER
    return __builtin_thread_pointer();
#else
    static thread_local char tag;
    return &tag;
#endif
}

// Taking it again on the thread that holds it costs no atomic operation: the
// iterators lock their own mutex in every operation, often inside a caller's lock.
class RecursiveMutex final : public OMOSMutex {
public:
    explicit RecursiveMutex(int priority) : m_priority(priority) {}
    void lock() override
    {
        const void* self = currentThread();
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
        m_owner.store(nullptr, std::memory_order_relaxed);
        m_mutex.unlock();
    }
    int getPriority() const override { return m_priority; }

private:
    std::mutex m_mutex;
    std::atomic<const void*> m_owner {nullptr};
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
