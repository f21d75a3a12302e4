/*
 * Runs timers, event sources, main-queue work and end-of-pass observers, in that order, one pass
 * at a time. Timers live in one map sorted by fire date, then by the sequence AddTimer hands out,
 * and delayed performs are one-shot timers in the same map. A timer's date and sequence are its
 * map key, so it must be removed before either changes. Callbacks may add or cancel timers and run
 * nested passes, so loops that call out work on copies.
 */
#include "Platform/Foundation/RunLoop.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ExceptionReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace QorPlatform::Foundation {

namespace {
// Infinity is replaced too. A positive result matters because FireTimers divides by the interval.
double SaneInterval(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : kMinimumTimerInterval; }

template <class F> void Prune(std::vector<std::weak_ptr<F>>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<F>& w) { return w.expired(); }), list.end());
}
} // namespace

std::shared_ptr<Timer> Timer::Scheduled(double interval, bool repeats, std::function<void(Timer&)> block, unsigned modes)
{
    auto t = std::make_shared<Timer>();
    t->m_interval = SaneInterval(interval);
    t->m_repeats = repeats;
    t->m_block = std::move(block);
    t->m_modes = modes;
    t->m_fireDate = Clock::Current().Now() + t->m_interval;
    RunLoop::Main().AddTimer(t);
    return t;
}

void Timer::Invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    // Finds the entry by the timer's current date and sequence, and does nothing if it is not
    // scheduled.
    RunLoop::Main().Remove(*this);
    // Releases what the block, target and argument hold.
    m_block = nullptr;
    m_target.reset();
    m_argument = Value();
}

void Timer::Fire()
{
    if (!m_valid)
        return;
    auto block = m_block; // the block may invalidate this timer
    // Invalidated before the block runs, so a nested pass cannot fire it again and IsValid() is
    // already false inside the block.
    if (!m_repeats)
        Invalidate();
    if (block)
        RunGuarded("timer", [&] { block(*this); });
}

RunLoop& RunLoop::Main()
{
    // Never destroyed, so static destructors can still reach it.
    static auto* loop = new RunLoop;
    return *loop;
}

void RunLoop::AddTimer(const std::shared_ptr<Timer>& timer)
{
    // A fresh number on each add puts a rescheduled timer behind others with the same date.
    timer->m_sequence = ++m_sequence;
    m_timers[Key{timer->m_fireDate, timer->m_sequence}] = timer;
}

void RunLoop::Remove(const Timer& timer) { m_timers.erase(Key{timer.m_fireDate, timer.m_sequence}); }

RunLoopMode RunLoop::CurrentMode() const { return m_modes.empty() ? RunLoopMode::Default : m_modes.back(); }

double RunLoop::NextFireDate(unsigned modes) const
{
    // The map is in date order, so the first match is the earliest.
    for (const auto& [key, timer] : m_timers)
        if (timer->m_modes & modes)
            return key.date;
    return std::numeric_limits<double>::infinity();
}

std::size_t RunLoop::FireTimers(RunLoopMode mode)
{
    const double now = Clock::Current().Now();
    const unsigned bit = unsigned(mode);
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& [key, timer] : m_timers) {
        if (key.date > now)
            break;
        // A perform queued during pass 5 records 5 and is skipped until pass 6, even with no
        // delay.
        if ((timer->m_modes & bit) && timer->m_notBeforePass < m_pass)
            due.push_back(timer);
    }
    for (const auto& t : due) {
        // A nested pass (a modal loop inside a timer) may have fired it already.
        if (!t->m_valid || t->m_fireDate > now)
            continue;
        if (t->m_repeats) {
            // Next date on the timer's own grid after now: a late timer fires once.
            Remove(*t);
            // With date 10, interval 2 and now 15, floor(5 / 2) + 1 = 3 steps give 16; exactly on
            // time, one step gives 12.
            const double behind = std::floor((now - t->m_fireDate) / t->m_interval) + 1;
            t->m_fireDate += t->m_interval * std::max(1.0, behind);
            AddTimer(t);
        }
        // Already rescheduled, so the block can invalidate the timer under its new key.
        t->Fire();
    }
    // Includes timers skipped above.
    return due.size();
}

std::size_t RunLoop::RunOnce(RunLoopMode mode, double timeoutSeconds)
{
    // Counted before timers fire, so performs queued between passes become eligible now.
    ++m_pass;
    m_modes.push_back(mode);
    std::size_t ran = FireTimers(mode);
    Prune(m_sources);
    // Sources added by a source wait for the next pass; one whose token is dropped meanwhile fails
    // to lock and is skipped.
    for (const auto& w : std::vector(m_sources))
        if (auto s = w.lock())
            RunGuarded("event source", [&] { ran += (*s)(mode); });
    double wait = 0;
    if (ran == 0 && !Clock::Current().IsTestClock()) {
        // A 0.05 timeout with a timer due in 0.02 waits 0.02; an overdue timer gives 0, and with
        // no timer the timeout decides.
        const double next = NextFireDate(unsigned(mode)) - Clock::Current().Now();
        wait = std::clamp(std::min(timeoutSeconds, next), 0.0, 3600.0);
    }
    if (wait > 0 && m_idleWaiter) {
        auto waiter = m_idleWaiter; // the waiter may replace itself
        RunGuarded("idle wait", [&] { waiter(wait); });
        // The waiter has done the waiting, so the main queue is drained without blocking.
        wait = 0;
    }
    RunGuarded("main queue", [&] { ran += RunMainLoopOnce(std::chrono::milliseconds(int64_t(wait * 1000))); });
    Prune(m_passObservers);
    for (const auto& w : std::vector(m_passObservers))
        if (auto o = w.lock())
            RunGuarded("end of pass", [&] { (*o)(); });
    m_modes.pop_back();
    return ran;
}

bool RunLoop::RunUntil(RunLoopMode mode, const std::function<bool()>& done, double timeoutSeconds)
{
    const bool test = Clock::Current().IsTestClock();
    // Real time even on a test clock, which would otherwise stand still and never reach the
    // deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        const std::size_t ran = RunOnce(mode, test ? 0 : 0.05);
        // Nothing ran and test time does not move by itself, so further passes would not help.
        if (test && ran == 0 && !done())
            return done();
    }
    return true;
}

void RunLoop::AdvanceTestClock(double seconds, std::size_t maxPasses)
{
    auto* clock = dynamic_cast<TestClock*>(&Clock::Current());
    // The negated test also refuses NaN.
    if (!clock || !(seconds >= 0))
        return;
    const double target = clock->Now() + seconds;
    const unsigned modes = unsigned(CurrentMode());
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        const double next = NextFireDate(modes);
        if (!(next <= target))
            break;
        // Advancing 5 from 0 with a repeating 2-second timer fires it at 2 and at 4, not once late
        // at 5.
        clock->SetNow(next);
        RunOnce(CurrentMode());
    }
    clock->SetNow(target);
    // Gives sources, queued work and observers a pass at the final time, even if no timer was due.
    RunOnce(CurrentMode());
}

std::shared_ptr<void> RunLoop::AddPassObserver(std::function<void()> work)
{
    auto p = std::make_shared<std::function<void()>>(std::move(work));
    // The list holds only a weak pointer: dropping the returned token unregisters the work, and a
    // later pass prunes the entry.
    m_passObservers.push_back(p);
    return p;
}

std::shared_ptr<void> RunLoop::AddSource(std::function<std::size_t(RunLoopMode)> source)
{
    auto p = std::make_shared<std::function<std::size_t(RunLoopMode)>>(std::move(source));
    m_sources.push_back(p);
    return p;
}

void PerformAfterDelay(const std::shared_ptr<Object>& target, Selector selector, const Value& argument, double delay,
                       unsigned modes)
{
    if (!target)
        return;
    // Checked now, so the error reaches the caller rather than a later pass.
    if (!target->RespondsTo(selector))
        throw ObjectError("class " + target->Class().Name() + " does not respond to '" + selector.Name() + "'");
    auto t = std::make_shared<Timer>();
    // Harmless at zero, since a one-shot timer is never rescheduled.
    t->m_interval = 0;
    t->m_fireDate = Clock::Current().Now() + (std::isfinite(delay) && delay > 0 ? delay : 0);
    t->m_modes = modes;
    t->m_notBeforePass = RunLoop::Main().PassCount();
    t->m_target = target;
    t->m_selector = selector;
    t->m_argument = argument;
    // The block owns its copies; the timer's own fields serve matching in CancelPerforms.
    t->m_block = [target, selector, argument](Timer&) { target->Perform(selector, argument); };
    RunLoop::Main().AddTimer(t);
}

void RunLoop::InvalidateAllTimers()
{
    // Invalidate erases from the map, and these copies keep each timer alive until it has
    // finished.
    std::vector<std::shared_ptr<Timer>> all;
    for (const auto& [key, timer] : m_timers)
        all.push_back(timer);
    for (const auto& t : all)
        t->Invalidate();
}

// A null selector or argument matches any. The target must not be null, because plain timers have
// a null target and would match. A perform already running has left the map and is unaffected; one
// due later in the same pass is still cancelled.
void RunLoop::CancelPerforms(const Object* target, const Selector* selector, const Value* argument)
{
    std::vector<std::shared_ptr<Timer>> matching;
    for (const auto& [key, timer] : m_timers)
        if (timer->m_target.get() == target && (!selector || timer->m_selector == *selector) &&
            (!argument || timer->m_argument == *argument))
            matching.push_back(timer);
    for (const auto& t : matching)
        t->Invalidate();
}

void CancelPreviousPerformRequests(const std::shared_ptr<Object>& target)
{
    if (target)
        RunLoop::Main().CancelPerforms(target.get(), nullptr, nullptr);
}

void CancelPreviousPerformRequests(const std::shared_ptr<Object>& target, Selector selector, const Value& argument)
{
    if (target)
        RunLoop::Main().CancelPerforms(target.get(), &selector, &argument);
}

} // namespace QorPlatform::Foundation
