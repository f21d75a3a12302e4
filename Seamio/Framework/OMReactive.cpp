/*
 * Delivers events to objects through a queue. gen stamps an event with its object and queues it;
 * the worker's run, or dispatchPending on the caller's thread, takes it out through dispatchOne
 * and passes it to handleEvent, which calls the object's rootState_dispatchEvent. One mutex per
 * thread object guards the queue and the record of the handler in progress, and it is released
 * while a handler runs, so handlers may post events or destroy objects. OXF holds the shared main
 * thread that serves objects created without one.
 */
#include "Seamio/Framework/OMReactive.h"

#include <algorithm>
#include <memory>

OMEvent::OMEvent(short id, bool deleteAfterConsume) : m_id(id), m_deleteAfterConsume(deleteAfterConsume) {}

OMThread::~OMThread()
{
    // The worker must be gone before the queue is freed. Events not marked for deletion are only
    // dropped, as their owner keeps them.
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
    std::thread worker;
    {
        std::unique_lock lock(m_mutex);
        // m_running stays true until the join is done, so a start() in the meantime has no effect.
        if (!m_running) return;
        if (m_stopping) {
            // Another caller is joining the thread: wait until it has.
            m_idle.wait(lock, [this] { return !m_running; });
            return;
        }
        m_stopping = true;
        worker = std::move(m_thread);
    }
    m_wake.notify_all();
    // Joined without the lock, which the worker needs to see m_stopping. A handler on the worker
    // must not call stop(), as a thread cannot join itself.
    if (worker.joinable()) worker.join();
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_stopping = false;
    m_idle.notify_all();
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

// The caller holds the lock and has checked that the queue is not empty; the lock is held again on
// return.
void OMThread::dispatchOne(std::unique_lock<std::mutex>& lock)
{
    OMEvent* event = m_queue.front();
    m_queue.pop_front();
    OMReactive* target = event->getDestination();
    // The handler may delete its object and with it an event of the object's pool:
    // nothing of either is read once it has returned.
    const bool ours = event->getDeleteAfterConsume();
    m_inProgress = target;
    // Lets cancelEvents recognise a call from inside the running handler.
    m_dispatcher = std::this_thread::get_id();
    lock.unlock();
    if (target) target->handleEvent(event);
    if (ours) delete event;
    lock.lock();
    m_inProgress = nullptr;
    m_dispatcher = std::thread::id();
    m_idle.notify_all();
}

std::size_t OMThread::dispatchPending()
{
    std::size_t count = 0;
    std::unique_lock lock(m_mutex);
    // Events that handlers post meanwhile are also run and counted.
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
        // Tested before the queue, so a stop leaves waiting events in place.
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
    // Only a handler of this same object is waited for.
    m_idle.wait(lock, [this, reactive] { return m_inProgress != reactive; });
}

// The thread is not owned and must outlive the object, whose destructor still calls it.
OMReactive::OMReactive(OMThread* thread) : m_thread(thread ? thread : OXF::getMainThread()) {}

OMReactive::~OMReactive()
{
    if (m_deleted) *m_deleted = true;
    cancelEvents();
}

void OMReactive::cancelEvents()
{
    if (m_thread) m_thread->cancelEvents(this);
}

bool OMReactive::startBehavior()
{
    if (!m_behaviorStarted) {
        // Set before the entry, so a nested call does not enter twice.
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
    // The event may be consumed and deleted at once, so it is not touched after this.
    m_thread->queue(event);
    return true;
}

void OMReactive::handleEvent(OMEvent* event)
{
    // The handler may delete this object; its destructor says so through the flag.
    bool deleted = false;
    bool* outer = m_deleted;
    OMEvent* outerEvent = m_currentEvent;
    m_deleted = &deleted;
    m_currentEvent = event;
    rootState_dispatchEvent(event->getId());
    if (deleted) {
        // Passes the deletion on to an enclosing handleEvent of the same object; no member may be
        // touched now.
        if (outer) *outer = true;
        return;
    }
    m_deleted = outer;
    m_currentEvent = outerEvent;
}

int OMReactive::rootState_dispatchEvent(short) { return 0; }

namespace {
std::mutex gOxfMutex;
// Shared so that a start racing an end keeps the thread it took until it is done.
std::shared_ptr<OMThread> gMainThread;

std::shared_ptr<OMThread> takeMainThread()
{
    std::lock_guard lock(gOxfMutex);
    return gMainThread;
}
} // namespace

bool OXF::initialize(unsigned, unsigned, unsigned)
{
    std::lock_guard lock(gOxfMutex);
    if (gMainThread) return false;
    gMainThread = std::make_shared<OMThread>();
    return true;
}

void OXF::start(bool background)
{
    const std::shared_ptr<OMThread> thread = takeMainThread();
    if (!thread) return;
    if (background) {
        thread->start();
    } else {
        thread->dispatchPending();
    }
}

void OXF::end()
{
    // Destroyed outside the lock: its handlers may ask for the main thread while it stops.
    std::shared_ptr<OMThread> thread;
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
    // The plain pointer does not keep the thread alive past end().
    return gMainThread.get();
}
