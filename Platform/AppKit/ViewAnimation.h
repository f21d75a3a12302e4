#pragma once
// Timed view changes: frames moved and views faded in or out over a duration, driven
// by the run loop's clock (so tests step it), eased in and out. A new animation of a
// view ends the one running on it first: that one jumps to its end, so a view is never
// moved by two at once. A fade-out ends with the view hidden (at full opacity again), a
// fade-in begins with it shown at none.
#include "Platform/AppKit/View.h"

#include <functional>
#include <optional>

namespace QorPlatform::Foundation {
class Timer;
}

namespace QorPlatform::AppKit {

enum class ViewAnimationEffect { None, FadeIn, FadeOut };

inline constexpr const char* kAnimationDidEnd = "animationDidEnd:";

struct ViewAnimationTarget {
    std::shared_ptr<View> view;
    std::optional<Rect> startFrame, endFrame; // the view's frame stands for a missing start
    ViewAnimationEffect effect = ViewAnimationEffect::None;
};

class ViewAnimation : public Object {
    QOR_OBJECT(ViewAnimation, Object)
public:
    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr double kDefaultDuration = 0.25, kMaxDuration = 3600;

    ViewAnimation() = default;
    explicit ViewAnimation(std::vector<ViewAnimationTarget> targets, double duration = kDefaultDuration);

    const std::vector<ViewAnimationTarget>& Targets() const { return m_targets; }
    void SetTargets(std::vector<ViewAnimationTarget> targets) { m_targets = std::move(targets); }
    double Duration() const { return m_duration; }
    // 0 ends at the first step; bad values are clamped with a log line.
    void SetDuration(double seconds);
    // Told "animationDidEnd:" with the animation, once it ends (at its end or early).
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }
    void SetCompletion(std::function<void()> done) { m_completion = std::move(done); }

    void StartAnimation();
    // Leaves the views where they are now.
    void StopAnimation();
    // Jumps to the end.
    void Finish();
    bool IsAnimating() const;
    // 0 ... 1 of the duration, before easing.
    double CurrentProgress() const { return m_progress; }

private:
    void Step();
    void Apply(double progress);
    void Ended();
    std::vector<ViewAnimationTarget> m_targets;
    std::vector<Rect> m_starts;
    double m_duration = kDefaultDuration, m_startTime = 0, m_progress = 0;
    std::shared_ptr<Foundation::Timer> m_timer;
    std::weak_ptr<Object> m_delegate;
    std::function<void()> m_completion;
};

} // namespace QorPlatform::AppKit
