#include "Seamio/Framework/OMReactive.h"

#include <algorithm>
#include <memory>

OMEvent::OMEvent(short id, bool deleteAfterConsume) : m_id(id), m_deleteAfterConsume(deleteAfterConsume) {}

OMThread::~OMThread()
{
    stop();
    std::lock_guard lock(m_mutex);
    for (OMEvent* event : m_queue) {
        if (event->getDeleteAfterConsume()) delete event;
    }
    m_queue.clear();
}

void OMThread::start()
{
    std::lock_guard lock(m_mutex);
    if (m_running) return;
    m_running = true;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void OMThread::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_running) return;
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_stopping = false;
}

bool OMThread::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void OMThread::queue(OMEvent* event)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(event);
    }
    m_wake.notify_one();
}

std::size_t OMThread::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void OMThread::dispatchOne(std::unique_lock<std::mutex>& lock)
{
    OMEvent* event = m_queue.front();
    m_queue.pop_front();
    OMReactive* target = event->getDestination();
    m_inProgress = target;
    m_dispatcher = std::this_thread::get_id();
    lock.unlock();
    if (target) target->handleEvent(event);
    if (event->getDeleteAfterConsume()) delete event;
    lock.lock();
    m_inProgress = nullptr;
    m_dispatcher = std::thread::id();
    m_idle.notify_all();
}

std::size_t OMThread::dispatchPending()
{
    std::size_t count = 0;
    std::unique_lock lock(m_mutex);
    while (!m_queue.empty()) {
        dispatchOne(lock);
        ++count;
    }
    return count;
}

void OMThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        dispatchOne(lock);
    }
}

void OMThread::cancelEvents(OMReactive* reactive)
{
    std::unique_lock lock(m_mutex);
    std::erase_if(m_queue, [reactive](OMEvent* event) {
        if (event->getDestination() != reactive) return false;
        if (event->getDeleteAfterConsume()) delete event;
        return true;
    });
    // An object that is destroyed from inside its own handler cannot wait for itself.
    if (m_dispatcher == std::this_thread::get_id()) return;
    m_idle.wait(lock, [this, reactive] { return m_inProgress != reactive; });
}

OMReactive::OMReactive(OMThread* thread) : m_thread(thread ? thread : OXF::getMainThread()) {}

OMReactive::~OMReactive() { cancelEvents(); }

void OMReactive::cancelEvents()
{
    if (m_thread) m_thread->cancelEvents(this);
}

bool OMReactive::startBehavior()
{
    if (!m_behaviorStarted) {
        m_behaviorStarted = true;
        rootState_entDef();
    }
    return true;
}

bool OMReactive::gen(OMEvent* event)
{
    if (!event) return false;
    if (!m_thread) {
        if (event->getDeleteAfterConsume()) delete event;
        return false;
    }
    event->setDestination(this);
    m_thread->queue(event);
    return true;
}

void OMReactive::handleEvent(OMEvent* event)
{
    m_currentEvent = event;
    rootState_dispatchEvent(event->getId());
    m_currentEvent = nullptr;
}

int OMReactive::rootState_dispatchEvent(short) { return 0; }

namespace {
std::mutex gOxfMutex;
std::unique_ptr<OMThread> gMainThread;
} // namespace

bool OXF::initialize(unsigned, unsigned, unsigned)
{
    std::lock_guard lock(gOxfMutex);
    if (gMainThread) return false;
    gMainThread = std::make_unique<OMThread>();
    return true;
}

void OXF::start(bool background)
{
    OMThread* thread = getMainThread();
    if (!thread) return;
    if (background) {
        thread->start();
    } else {
        thread->dispatchPending();
    }
}

void OXF::end()
{
    std::unique_ptr<OMThread> thread;
    {
        std::lock_guard lock(gOxfMutex);
        thread = std::move(gMainThread);
    }
}

bool OXF::isInitialized()
{
    std::lock_guard lock(gOxfMutex);
    return gMainThread != nullptr;
}

OMThread* OXF::getMainThread()
{
    std::lock_guard lock(gOxfMutex);
    return gMainThread.get();
}
