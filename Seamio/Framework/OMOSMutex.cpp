#include "Seamio/Framework/OMOSMutex.h"

#include <mutex>

namespace {

class RecursiveMutex final : public OMOSMutex {
public:
    explicit RecursiveMutex(int priority) : m_priority(priority) {}
    void lock() override { m_mutex.lock(); }
    void unlock() override { m_mutex.unlock(); }
    int getPriority() const override { return m_priority; }

private:
    std::recursive_mutex m_mutex;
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
