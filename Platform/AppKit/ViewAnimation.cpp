/*
 * Moves and fades views over time on a repeating run-loop timer. StartAnimation finishes whichever
 * running animations share a view with it, records a start frame per target and schedules the
 * timer. The timer then calls Step, which turns elapsed time into progress for Apply. Finish and
 * StopAnimation both go through Ended, which tears down the timer and calls the delegate, then the
 * completion. The animation has to be owned by a shared_ptr, because it takes shared references to
 * itself.
 */
#include "Platform/AppKit/ViewAnimation.h"

#include "Platform/AppKit/InputLimits.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QorPlatform::AppKit {

namespace {
// The animations running now, so that a new one ends those of the same views. Their
// timers hold them while they run (an invalidated timer lets go).
std::vector<std::weak_ptr<ViewAnimation>>& Running()
{
    static std::vector<std::weak_ptr<ViewAnimation>> running;
    return running;
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }
} // namespace

ViewAnimation::ViewAnimation(std::vector<ViewAnimationTarget> targets, double duration) : m_targets(std::move(targets))
{
    SetDuration(duration);
}

void ViewAnimation::SetDuration(double seconds) { m_duration = ClampedWithLog(seconds, 0, kMaxDuration, kDefaultDuration, "view animation: duration"); }

void ViewAnimation::StartAnimation()
{
    if (IsAnimating())
        return;
    // The next change ends the one before, which jumps to its end first.
    std::erase_if(Running(), [](const auto& w) { return w.expired(); });
    // Walks a copy, because Finish reaches Ended, which erases from Running(), and the callbacks
    // run there may start further animations.
    for (const auto& weak : std::vector(Running())) {
        auto other = weak.lock();
        if (!other || other.get() == this || !other->IsAnimating())
            continue;
        const bool shares = std::any_of(m_targets.begin(), m_targets.end(), [&](const ViewAnimationTarget& t) {
            return std::any_of(other->m_targets.begin(), other->m_targets.end(), [&](const ViewAnimationTarget& o) { return o.view == t.view; });
        });
        if (shares)
            other->Finish();
    }
    // Read only after the others have finished, so a missing start frame picks up their end: a
    // view at x 40 on its way to 100 starts here from 100. Null views get an entry too, which
    // keeps the indexes in line with m_targets.
    m_starts.clear();
    for (const auto& t : m_targets) {
        m_starts.push_back(t.view && t.startFrame ? *t.startFrame : t.view ? t.view->Frame() : Rect{});
        if (t.view && t.effect == ViewAnimationEffect::FadeIn) {
            t.view->SetAlphaValue(0);
            t.view->SetHidden(false);
        }
    }
    m_startTime = Foundation::Clock::Current().Now();
    m_progress = 0;
    auto self = std::static_pointer_cast<ViewAnimation>(shared_from_this());
    Running().push_back(self);
    // The timer's block and this object hold each other until Ended invalidates the timer, so a
    // running animation survives without an outside owner.
    m_timer = Foundation::Timer::Scheduled(kFrameInterval, true, [self](Foundation::Timer&) { self->Step(); },
                                           Foundation::kCommonModes);
    Apply(0);
    // With no duration the callbacks run before StartAnimation returns.
    if (m_duration == 0)
        Finish();
}

void ViewAnimation::Step()
{
    const double elapsed = Foundation::Clock::Current().Now() - m_startTime;
    // Timer dates add up in steps: a step within a microsecond of the end is the end.
    if (!(m_duration > 0) || elapsed >= m_duration - 1e-6)
        return Finish();
    m_progress = std::clamp(elapsed / m_duration, 0.0, 1.0);
    Apply(m_progress);
}

void ViewAnimation::Apply(double progress)
{
    // Progress 0.25 gives about 0.146, 0.5 gives 0.5.
    const double t = (1 - std::cos(std::numbers::pi * progress)) / 2; // eased in and out
    // Both sizes are checked because SetTargets can change the targets during a run, while
    // m_starts keeps the old count.
    for (std::size_t i = 0; i < m_targets.size() && i < m_starts.size(); ++i) {
        const auto& target = m_targets[i];
        if (!target.view)
            continue;
        if (target.endFrame) {
            const Rect a = m_starts[i], b = *target.endFrame;
            // The end frame is assigned as given, so no rounding from Lerp remains in it.
            target.view->SetFrame(progress >= 1 ? b
                                                : Foundation::MakeRect(Lerp(a.origin.x, b.origin.x, t), Lerp(a.origin.y, b.origin.y, t),
                                                                       Lerp(a.size.width, b.size.width, t), Lerp(a.size.height, b.size.height, t)));
        }
        if (target.effect == ViewAnimationEffect::FadeIn)
            target.view->SetAlphaValue(t);
        else if (target.effect == ViewAnimationEffect::FadeOut)
            target.view->SetAlphaValue(1 - t);
    }
}

bool ViewAnimation::IsAnimating() const { return m_timer && m_timer->IsValid(); }

void ViewAnimation::StopAnimation()
{
    if (!IsAnimating())
        return;
    // Progress and any partial opacity stay as they are, but the delegate and completion are still
    // called.
    Ended();
}

void ViewAnimation::Finish()
{
    if (!IsAnimating())
        return;
    m_progress = 1;
    Apply(1);
    for (const auto& t : m_targets)
        if (t.view && t.effect == ViewAnimationEffect::FadeOut) {
            t.view->SetHidden(true);
            // Full opacity is restored so that unhiding the view later shows it.
            t.view->SetAlphaValue(1);
        }
    Ended();
}

void ViewAnimation::Ended()
{
    auto self = shared_from_this(); // the timer may hold the last reference
    m_timer->Invalidate();
    // Cleared before the callbacks, so IsAnimating is already false there and they can start this
    // animation again.
    m_timer.reset();
    std::erase_if(Running(), [&](const auto& w) { return w.expired() || w.lock() == self; });
    if (auto d = m_delegate.lock(); d && d->RespondsTo(Sel(kAnimationDidEnd)))
        Foundation::RunGuarded("animation delegate", [&] { d->Perform(Sel(kAnimationDidEnd), Value(self)); });
    if (m_completion) {
        // Moved to a local so the completion can set a new one without replacing the function
        // being run.
        auto done = std::move(m_completion);
        Foundation::RunGuarded("animation completion", done);
    }
}

} // namespace QorPlatform::AppKit
