#pragma once
// Reactive objects of the run-time framework: events are posted to an object's
// queue and dispatched one at a time on the framework thread that serves it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

class OMReactive;

class OMEvent {
public:
    explicit OMEvent(short id = 0, bool deleteAfterConsume = true);
    virtual ~OMEvent() = default;
    OMEvent(const OMEvent&) = default;
    OMEvent& operator=(const OMEvent&) = default;

    short getId() const { return m_id; }
    void setId(short id) { m_id = id; }
    OMReactive* getDestination() const { return m_destination; }
    void setDestination(OMReactive* destination) { m_destination = destination; }
    // Events that live in a pool of their owner are reused, not deleted.
    bool getDeleteAfterConsume() const { return m_deleteAfterConsume; }
    void setDeleteAfterConsume(bool on) { m_deleteAfterConsume = on; }
    virtual bool isTypeOf(short id) const { return id == m_id; }

private:
    short m_id;
    bool m_deleteAfterConsume;
    OMReactive* m_destination = nullptr;
};

// A framework thread with its event queue. A thread that is not started keeps its
// events until it is started or until dispatchPending runs them on the caller's thread.
class OMThread {
public:
    OMThread() = default;
    virtual ~OMThread();
    OMThread(const OMThread&) = delete;
    OMThread& operator=(const OMThread&) = delete;

    void start();
    // Stops after the event in progress; waiting events stay queued.
    void stop();
    bool isRunning() const;

    void queue(OMEvent* event);
    // Dispatches the waiting events on the calling thread; for a thread that is not running.
    std::size_t dispatchPending();
    std::size_t pendingCount() const;
    // Drops every waiting event of the reactive and waits until none of its events is in progress.
    void cancelEvents(OMReactive* reactive);

private:
    void run();
    void dispatchOne(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<OMEvent*> m_queue;
    std::thread m_thread;
    std::thread::id m_dispatcher;
    OMReactive* m_inProgress = nullptr;
    bool m_running = false;
    bool m_stopping = false;
};

class OMReactive {
public:
    // Without a thread the framework's main thread serves the object (if there is one).
    explicit OMReactive(OMThread* thread = nullptr);
    virtual ~OMReactive();
    OMReactive(const OMReactive&) = delete;
    OMReactive& operator=(const OMReactive&) = delete;

    // Enters the statechart's default state; events are consumed from then on.
    virtual bool startBehavior();
    bool isBehaviorStarted() const { return m_behaviorStarted; }
    // Posts an event to this object's queue; false (and the event discarded) without a thread.
    bool gen(OMEvent* event);
    OMThread* getThread() const { return m_thread; }
    // Called on the serving thread for each event.
    void handleEvent(OMEvent* event);
    OMEvent* getCurrentEvent() const { return m_currentEvent; }

protected:
    virtual void rootState_entDef() {}
    // Returns non-zero when the event was consumed; a statechart that has not been
    // started consumes nothing.
    virtual int rootState_dispatchEvent(short id);
    // Forgets waiting events; derived destructors call it before their pools go.
    void cancelEvents();

private:
    OMThread* m_thread;
    OMEvent* m_currentEvent = nullptr;
    bool* m_deleted = nullptr; // set while a handler runs: the destructor marks it
    bool m_behaviorStarted = false;
};

// Start-up and tear-down of the framework; both may run again after each other.
class OXF {
public:
    // False when already initialised.
    static bool initialize(unsigned tickTime = 100, unsigned timerCount = 100, unsigned port = 6423);
    static void start(bool background = true);
    static void end();
    static bool isInitialized();
    static OMThread* getMainThread();
};
