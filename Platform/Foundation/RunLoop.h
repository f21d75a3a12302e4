#pragma once
// The main run loop on Dispatch's main loop: timers in modes, delayed performs, event
// sources of the user interface and work at the end of each pass (closing undo groups,
// drawing windows), timed by Clock::Current(). Main thread only.
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace QorPlatform::Foundation {

enum class RunLoopMode : unsigned { Default = 1, EventTracking = 2, ModalPanel = 4 };
// Sets of modes; Common is all three.
enum RunLoopModes : unsigned { kDefaultModes = 1, kEventTrackingModes = 2, kModalPanelModes = 4, kCommonModes = 7 };

// Intervals that are zero, negative or not a number become this (seconds).
constexpr double kMinimumTimerInterval = 0.0001;

class Timer {
public:
    // Scheduled on the main run loop; repeating timers fire again every interval, and
    // one that fell behind fires once.
    static std::shared_ptr<Timer> Scheduled(double interval, bool repeats, std::function<void(Timer&)> block,
                                            unsigned modes = kDefaultModes);
    void Invalidate();
    bool IsValid() const { return m_valid; }
    double FireDate() const { return m_fireDate; }
    double Interval() const { return m_interval; }
    // Fires now; a non-repeating timer is then invalid.
    void Fire();

private:
    friend class RunLoop;
    friend void PerformAfterDelay(const std::shared_ptr<Object>&, Selector, const Value&, double, unsigned);
    double m_fireDate = 0, m_interval = 0;
    bool m_repeats = false, m_valid = true;
    unsigned m_modes = kDefaultModes;
    uint64_t m_sequence = 0, m_notBeforePass = 0;
    std::function<void(Timer&)> m_block;
    // Delayed performs: what cancelling matches on.
    std::shared_ptr<Object> m_target;
    Selector m_selector;
    Value m_argument;
};

class RunLoop {
public:
    static RunLoop& Main();

    // One pass in the mode: due timers in fire-date order, event sources, queued main
    // work (waiting up to timeout seconds when there is nothing, never on a test clock),
    // then the end-of-pass work. Returns how many items ran.
    std::size_t RunOnce(RunLoopMode mode, double timeoutSeconds = 0);
    // Passes until done() or the time ends (on a test clock: until idle or done()).
    bool RunUntil(RunLoopMode mode, const std::function<bool()>& done, double timeoutSeconds);
    // The innermost running mode; Default when none runs.
    RunLoopMode CurrentMode() const;
    uint64_t PassCount() const { return m_pass; }

    // Test clock only: moves it to now + seconds, firing the timers that fall due in
    // order, each pass at its fire date. Bounded by maxPasses.
    void AdvanceTestClock(double seconds, std::size_t maxPasses = 10'000'000);
    // The earliest fire date of a valid timer in the modes, or infinity.
    double NextFireDate(unsigned modes) const;

    // Work at the end of every pass, in registration order, while the token lives.
    [[nodiscard]] std::shared_ptr<void> AddPassObserver(std::function<void()> work);
    // Called each pass with the mode; returns how many items it handled.
    [[nodiscard]] std::shared_ptr<void> AddSource(std::function<std::size_t(RunLoopMode)> source);
    // A toolkit that owns the process's event loop waits here instead of the pass
    // blocking on Dispatch (seconds, > 0): it returns early when work may be ready.
    // Null restores the plain wait.
    void SetIdleWaiter(std::function<void(double seconds)> waiter) { m_idleWaiter = std::move(waiter); }

    void AddTimer(const std::shared_ptr<Timer>& timer);
    // Invalidates every timer and delayed perform (a test's end).
    void InvalidateAllTimers();
    std::size_t TimerCount() const { return m_timers.size(); }
    // Delayed performs of the target (and selector and argument when given).
    void CancelPerforms(const Object* target, const Selector* selector, const Value* argument);

private:
    friend class Timer;
    struct Key {
        double date;
        uint64_t sequence;
        bool operator<(const Key& o) const { return date < o.date || (date == o.date && sequence < o.sequence); }
    };
    std::size_t FireTimers(RunLoopMode mode);
    void Remove(const Timer& timer);

    std::map<Key, std::shared_ptr<Timer>> m_timers;
    std::vector<std::weak_ptr<std::function<void()>>> m_passObservers;
    std::vector<std::weak_ptr<std::function<std::size_t(RunLoopMode)>>> m_sources;
    std::vector<RunLoopMode> m_modes;
    std::function<void(double)> m_idleWaiter;
    uint64_t m_pass = 0, m_sequence = 0;
};

// Performs selector with argument on target after the delay (0: on the next pass,
// never inline). Target and argument are held until it runs or is cancelled.
void PerformAfterDelay(const std::shared_ptr<Object>& target, Selector selector, const Value& argument, double delay,
                       unsigned modes = kDefaultModes);
void CancelPreviousPerformRequests(const std::shared_ptr<Object>& target);
void CancelPreviousPerformRequests(const std::shared_ptr<Object>& target, Selector selector, const Value& argument);

} // namespace QorPlatform::Foundation
