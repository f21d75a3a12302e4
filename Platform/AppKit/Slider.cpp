/*
 * Turns pointer positions, keys and held arrows into values within a range, and draws the two
 * controls. The slider's tracking methods pass the result of ValueAtPoint on as provisional while
 * dragging and as final on release; its SetObjectValue also snaps values set by code to the ticks.
 * Knob, ticks, track and hit testing share one geometry, in which the knob's centre travels the
 * length of the bounds less one knob, so a change to one must be made in all. The stepper steps at
 * once on a press, repeats through a timer kept in m_repeat, and sends one final value on release.
 */
#include "Platform/AppKit/Slider.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

using Graphics::BezierPath;
using Graphics::Color;
using Graphics::RectF;

namespace {
// Keyboard steps move a slider by this share of its range.
constexpr int kKeySteps = 20;
// Drawing visits every tick, so this bounds its work.
constexpr int kMaxTickMarks = 10'000;
constexpr int kStepperDefaultMax = 59;
} // namespace

// ---- Slider ----

Slider::Slider(Rect frame) : Control(frame) { Control::SetObjectValue(Value(0.0)); }

bool Slider::IsVertical() const
{
    // A negative setting means that none was made and the shape decides; a square slider is then
    // horizontal.
    if (m_vertical >= 0)
        return m_vertical == 1;
    return Bounds().size.height > Bounds().size.width;
}

void Slider::SetNumberOfTickMarks(int n)
{
    m_ticks = std::clamp(n, 0, kMaxTickMarks);
    // Setting the present value again sends it through the snapping, so it moves to a tick of the
    // new spacing at once.
    SetObjectValue(ObjectValue());
}

void Slider::SetAllowsTickMarkValuesOnly(bool on)
{
    m_ticksOnly = on;
    SetObjectValue(ObjectValue());
}

double Slider::TickMarkValueAtIndex(int index) const
{
    if (m_ticks <= 1)
        return MinValue();
    index = std::clamp(index, 0, m_ticks - 1);
    // There is one interval fewer than there are ticks: over 0 to 10 with 5 ticks, index 3 gives
    // 10 * 3 / 4 = 7.5.
    return MinValue() + (MaxValue() - MinValue()) * index / (m_ticks - 1);
}

double Slider::ClosestTickMarkValueToValue(double v) const
{
    // Without two ticks and a range above zero there is no step to divide by.
    if (m_ticks <= 1 || MaxValue() <= MinValue())
        return m_ticks == 1 ? MinValue() : v;
    const double step = (MaxValue() - MinValue()) / (m_ticks - 1);
    // Over 0 to 10 with 5 ticks the step is 2.5, so 6 lies at 2.4 steps, rounds to index 2 and
    // gives 5.
    return TickMarkValueAtIndex(int(std::lround((v - MinValue()) / step)));
}

void Slider::SetObjectValue(const Value& v)
{
    // Nil is passed on as it is, not turned into a number and snapped.
    if (m_ticksOnly && m_ticks > 0 && !v.IsNil())
        return Control::SetObjectValue(Value(ClosestTickMarkValueToValue(std::clamp(v.AsDouble(), MinValue(), MaxValue()))));
    Control::SetObjectValue(v);
}

double Slider::Fraction() const
{
    const double range = MaxValue() - MinValue();
    return range > 0 ? std::clamp((DoubleValue() - MinValue()) / range, 0.0, 1.0) : 0.0;
}

Rect Slider::KnobRect() const
{
    const Rect b = Bounds();
    const double k = Theme::kSliderKnob;
    // Only the length beyond the knob is travelled, which keeps the knob inside the bounds at both
    // ends. With a knob of 16 in a length of 116, a fraction of 0.25 puts its near edge at 25.
    if (IsVertical())
        return Rect{{b.origin.x + (b.size.width - k) / 2, b.origin.y + Fraction() * std::max(0.0, b.size.height - k)}, {k, k}};
    return Rect{{b.origin.x + Fraction() * std::max(0.0, b.size.width - k), b.origin.y + (b.size.height - k) / 2}, {k, k}};
}

Rect Slider::RectOfTickMarkAtIndex(int index) const
{
    if (index < 0 || index >= m_ticks)
        return {};
    const Rect b = Bounds();
    const double k = Theme::kSliderKnob;
    // A lone tick sits in the middle. The half point taken off below centres the one-point mark
    // where the knob's centre would be.
    const double f = m_ticks == 1 ? 0.5 : double(index) / (m_ticks - 1);
    if (IsVertical())
        return Rect{{b.origin.x, b.origin.y + k / 2 + f * std::max(0.0, b.size.height - k) - 0.5}, {Theme::kTickLength, 1}};
    return Rect{{b.origin.x + k / 2 + f * std::max(0.0, b.size.width - k) - 0.5, b.origin.y}, {1, Theme::kTickLength}};
}

double Slider::ValueAtPoint(Point local) const
{
    const Rect b = Bounds();
    const double k = Theme::kSliderKnob;
    // The inverse of KnobRect: the pointer stands for the knob's centre, hence the half knob taken
    // off. A span of at least 1 avoids dividing by zero when the slider is no longer than its
    // knob.
    const double span = std::max(1.0, (IsVertical() ? b.size.height : b.size.width) - k);
    const double at = IsVertical() ? local.y - b.origin.y - k / 2 : local.x - b.origin.x - k / 2;
    const double f = std::clamp(at / span, 0.0, 1.0);
    double v = MinValue() + f * (MaxValue() - MinValue());
    if (m_ticksOnly && m_ticks > 0)
        v = ClosestTickMarkValueToValue(v);
    return v;
}

// A press moves the knob to the pointer at once, without waiting for a drag.
void Slider::TrackBegan(Point local) { SetObjectValueFromUser(Value(ValueAtPoint(local)), false); }
void Slider::TrackMoved(Point local) { SetObjectValueFromUser(Value(ValueAtPoint(local)), false); }
void Slider::TrackEnded(Point local, bool) { SetObjectValueFromUser(Value(ValueAtPoint(local)), true); }

void Slider::KeyDown(const Event& e)
{
    double step = m_altIncrement > 0 ? m_altIncrement : (MaxValue() - MinValue()) / kKeySteps;
    // Snapping would undo a shorter step: over 0 to 10 with 5 ticks, a twentieth takes 5 to 5.5,
    // whose closest tick is 5 again.
    if (m_ticksOnly && m_ticks > 1)
        step = (MaxValue() - MinValue()) / (m_ticks - 1);
    switch (e.keyCode) {
    case KeyCode::kRightArrow:
    case KeyCode::kUpArrow: return SetObjectValueFromUser(Value(DoubleValue() + step));
    case KeyCode::kLeftArrow:
    case KeyCode::kDownArrow: return SetObjectValueFromUser(Value(DoubleValue() - step));
    case KeyCode::kHome: return SetObjectValueFromUser(Value(MinValue()));
    case KeyCode::kEnd: return SetObjectValueFromUser(Value(MaxValue()));
    default: return Control::KeyDown(e);
    }
}

void Slider::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Theme::State s = DrawState();
    const Rect b = Bounds();
    const double t = Theme::kSliderTrack, k = Theme::kSliderKnob;
    const bool vertical = IsVertical();
    // The track is inset by half a knob at each end, so its ends lie under the knob's centre at
    // the lowest and highest values.
    const RectF track = vertical ? RectF{b.origin.x + (b.size.width - t) / 2, b.origin.y + k / 2, t, std::max(0.0, b.size.height - k)}
                                 : RectF{b.origin.x + k / 2, b.origin.y + (b.size.height - t) / 2, std::max(0.0, b.size.width - k), t};
    const Theme::Palette& p = Theme::CurrentPalette();
    auto rect = [](const RectF& r) { return Rect{{r.x, r.y}, {r.width, r.height}}; };
    Theme::FillRounded(ctx, rect(track), t / 2, Theme::Dimmed(p.track, s.disabled));
    const Rect knob = KnobRect();
    RectF filled = track;
    if (vertical)
        filled.height = knob.origin.y + k / 2 - track.y;
    else
        filled.width = knob.origin.x + k / 2 - track.x;
    // The filled part ends at the knob's centre, so at the lowest value it has no length and is
    // not drawn.
    if (filled.width > 0 && filled.height > 0)
        Theme::FillRounded(ctx, rect(filled), t / 2, Theme::Dimmed(p.accent, s.disabled));
    for (int i = 0; i < m_ticks; ++i) {
        const double f = m_ticks == 1 ? 0.5 : double(i) / (m_ticks - 1);
        const double w = Theme::StrokeWidth(ctx, 1);
        const Rect tick = vertical ? Rect{{b.origin.x, Theme::AlignedY(ctx, b.origin.y + k / 2 + f * (b.size.height - k)) - w / 2}, {Theme::kTickLength, w}}
                                   : Rect{{Theme::AlignedX(ctx, b.origin.x + k / 2 + f * (b.size.width - k)) - w / 2, b.origin.y}, {w, Theme::kTickLength}};
        const Rect aligned = Theme::AlignedRect(ctx, tick);
        ctx.FillRect(RectF{aligned.origin.x, aligned.origin.y, aligned.size.width, aligned.size.height}, Theme::Dimmed(p.border, s.disabled),
                     Graphics::CompositingOperation::SourceOver);
    }
    // Drawn after the track and ticks so that the knob covers them.
    Theme::DrawCircle(ctx, knob, Theme::Dimmed(s.pressed ? p.buttonPressed : p.button, s.disabled), Theme::Dimmed(p.border, s.disabled));
    if (s.focused)
        Theme::DrawFocusRing(ctx, knob, k / 2);
}

// ---- Stepper ----

Stepper::Stepper(Rect frame) : Control(frame)
{
    SetMaxValue(kStepperDefaultMax);
    Control::SetObjectValue(Value(0.0));
}

Stepper::~Stepper() { StopRepeating(); }

void Stepper::SetIncrement(double v)
{
    // Zero, negative and non-finite increments are ignored and the earlier one stays.
    if (std::isfinite(v) && v > 0)
        m_increment = v;
}

void Stepper::Step(bool up, bool final)
{
    double v = DoubleValue() + (up ? m_increment : -m_increment);
    // Wrapping goes to the opposite limit and drops the excess: with limits 0 and 59 and an
    // increment of 5, stepping up from 57 reaches 62 and gives 0. Without wrapping, the value is
    // passed on beyond the limit and left to the control's clamping.
    if (m_wraps) {
        if (v > MaxValue())
            v = MinValue();
        else if (v < MinValue())
            v = MaxValue();
    }
    SetObjectValueFromUser(Value(v), final);
}

void Stepper::StopRepeating()
{
    if (m_repeat)
        m_repeat->Invalidate();
    m_repeat.reset();
}

void Stepper::TrackBegan(Point local)
{
    const Rect b = Bounds();
    // The press fixes the direction for the whole hold; the half with the larger y steps up, as it
    // is drawn.
    m_up = local.y >= b.origin.y + b.size.height / 2;
    m_inside = true;
    m_stepped = true;
    Step(m_up, false);
    if (!m_autorepeat)
        return;
    // The timers hold the stepper weakly, so a pending repeat does not keep it alive.
    // shared_from_this needs the stepper to be owned by a shared_ptr.
    std::weak_ptr<Stepper> weak = std::static_pointer_cast<Stepper>(shared_from_this());
    // Held: after the delay, one step each interval while the pointer stays on the arrow.
    m_repeat = Foundation::Timer::Scheduled(
        kRepeatDelay, false,
        [weak](Foundation::Timer&) {
            auto self = weak.lock();
            if (!self || !self->IsTracking())
                return;
            if (self->m_inside)
                self->Step(self->m_up, false);
            // The repeating timer replaces the delay timer in m_repeat, so StopRepeating reaches
            // whichever is current.
            self->m_repeat = Foundation::Timer::Scheduled(
                kRepeatInterval, true,
                [weak](Foundation::Timer& t) {
                    auto s = weak.lock();
                    if (!s || !s->IsTracking())
                        return t.Invalidate();
                    // Off the arrow the timer keeps running without stepping, so the repeats
                    // resume when the pointer returns.
                    if (s->m_inside)
                        s->Step(s->m_up, false);
                },
                Foundation::kCommonModes);
        },
        Foundation::kCommonModes);
}

void Stepper::TrackMoved(Point local)
{
    const Rect b = Bounds();
    const bool up = local.y >= b.origin.y + b.size.height / 2;
    // Moving to the other arrow pauses the steps and does not reverse them.
    m_inside = Foundation::Contains(b, local) && up == m_up;
}

void Stepper::TrackEnded(Point, bool)
{
    // Stopped first, so that no repeat follows the final value.
    StopRepeating();
    // The held steps reach the model once, as the final value.
    if (m_stepped)
        SetObjectValueFromUser(ObjectValue(), true);
    m_stepped = false;
}

void Stepper::KeyDown(const Event& e)
{
    // Key steps use the default for `final`, so each one counts as a finished change.
    if (e.keyCode == KeyCode::kUpArrow)
        return Step(true);
    if (e.keyCode == KeyCode::kDownArrow)
        return Step(false);
    Control::KeyDown(e);
}

void Stepper::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    const double half = b.size.height / 2;
    // Each half is drawn as a button of its own, and only the held one looks pressed, and only
    // while the pointer is on it. Focus is cleared for the halves because one ring goes around
    // both.
    for (bool up : {true, false}) {
        Theme::State s = DrawState();
        s.pressed = IsTracking() && m_inside && m_up == up;
        s.focused = false;
        const Rect r{{b.origin.x, up ? b.origin.y + half : b.origin.y}, {b.size.width, half}};
        Theme::DrawBezel(ctx, r, s);
        Theme::DrawArrow(ctx, r, up, Theme::TextColour(s));
    }
    if (HasKeyFocus())
        Theme::DrawFocusRing(ctx, b);
}

} // namespace QorPlatform::AppKit
