#pragma once
// Value controls over a range: the slider (horizontal or vertical, tick marks, values
// only at the ticks when asked) and the stepper (increment, wrapping, repeating while
// held on the clock). Both keep their value inside their limits.
#include "Platform/AppKit/Control.h"

#include <cmath>

namespace QorPlatform::Foundation {
class Timer;
}

namespace QorPlatform::AppKit {

class Slider : public Control {
    QOR_OBJECT(Slider, Control)
public:
    explicit Slider(Rect frame = {});

    // Vertical when taller than wide unless set.
    bool IsVertical() const;
    void SetVertical(bool on) { m_vertical = on ? 1 : 0; }
    int NumberOfTickMarks() const { return m_ticks; }
    void SetNumberOfTickMarks(int n);
    bool AllowsTickMarkValuesOnly() const { return m_ticksOnly; }
    void SetAllowsTickMarkValuesOnly(bool on);
    double TickMarkValueAtIndex(int index) const;
    // Where the tick mark at the index is drawn, in the slider's coordinates (one point
    // wide across the track); an empty rectangle for an index outside the ticks.
    Rect RectOfTickMarkAtIndex(int index) const;
    // The arrow keys' step; 0 (the default, also for a step that is not above 0) is a
    // twentieth of the range. Ticks that allow only their values step by one tick.
    double AltIncrementValue() const { return m_altIncrement; }
    void SetAltIncrementValue(double step) { m_altIncrement = step > 0 && std::isfinite(step) ? step : 0; }
    double ClosestTickMarkValueToValue(double v) const;
    // The value at a point of the bounds, snapped to ticks when asked.
    double ValueAtPoint(Point local) const;
    Rect KnobRect() const;

    void SetObjectValue(const Value& v) override;
    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    bool ClampsToLimits() const override { return true; }
    void TrackBegan(Point local) override;
    void TrackMoved(Point local) override;
    void TrackEnded(Point local, bool inside) override;

private:
    double Fraction() const;
    int m_vertical = -1;
    int m_ticks = 0;
    bool m_ticksOnly = false;
    double m_altIncrement = 0;
};

class Stepper : public Control {
    QOR_OBJECT(Stepper, Control)
public:
    // First repeat after this long held, then one every interval.
    static constexpr double kRepeatDelay = 0.5;
    static constexpr double kRepeatInterval = 0.1;

    explicit Stepper(Rect frame = {});
    ~Stepper() override;
    double Increment() const { return m_increment; }
    void SetIncrement(double v);
    bool ValueWraps() const { return m_wraps; }
    void SetValueWraps(bool on) { m_wraps = on; }
    bool Autorepeat() const { return m_autorepeat; }
    void SetAutorepeat(bool on) { m_autorepeat = on; }
    // One step up or down, as a click on an arrow.
    void Step(bool up, bool final = true);

    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    bool ClampsToLimits() const override { return true; }
    void TrackBegan(Point local) override;
    void TrackMoved(Point local) override;
    void TrackEnded(Point local, bool inside) override;

private:
    void StopRepeating();
    double m_increment = 1;
    bool m_wraps = false, m_autorepeat = true, m_up = true, m_inside = false, m_stepped = false;
    std::shared_ptr<Foundation::Timer> m_repeat;
};

} // namespace QorPlatform::AppKit
