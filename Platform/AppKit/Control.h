#pragma once
// Controls: a target and an action, an enabled flag, an object value with typed
// accessors (the "value" binding), limits, a formatter, alignment and text style. The
// standard controls (buttons, fields, sliders ...) build on it and draw through Theme.
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/View.h"

namespace QorPlatform::AppKit {

class Formatter;

class Control : public View {
    QOR_OBJECT(Control, View)
public:
    static void Describe(ClassBuilder<Control>& c);
    using View::View;

    std::shared_ptr<Object> Target() const { return m_target.lock(); }
    bool HasExplicitTarget() const { return m_hasTarget; }
    void SetTarget(const std::shared_ptr<Object>& target)
    {
        m_target = target;
        m_hasTarget = target != nullptr;
    }
    Selector Action() const { return m_action; }
    void SetAction(Selector action) { m_action = action; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool IsContinuous() const { return m_continuous; }
    void SetContinuous(bool on) { m_continuous = on; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a);
    const TextStyle& GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(TextStyle s);
    const std::shared_ptr<Formatter>& GetFormatter() const { return m_formatter; }
    void SetFormatter(std::shared_ptr<Formatter> f);

    const Value& ObjectValue() const { return m_value; }
    virtual void SetObjectValue(const Value& v);
    double DoubleValue() const { return m_value.AsDouble(); }
    int64_t IntegerValue() const { return m_value.AsInteger(); }
    bool BoolValue() const { return m_value.AsBool(); }
    // Through the formatter when there is one.
    std::string StringValue() const;
    void SetDoubleValue(double v) { SetObjectValue(Value(v)); }
    void SetIntegerValue(int64_t v) { SetObjectValue(Value(static_cast<long long>(v))); }
    void SetStringValue(const std::string& s) { SetObjectValue(Value(s)); }

    // Limits of value controls (sliders, steppers, level indicators); values set are
    // clamped into them where the control says so.
    double MinValue() const { return m_min; }
    void SetMinValue(double v);
    double MaxValue() const { return m_max; }
    void SetMaxValue(double v);

    // A user's edit: the new value goes through the value binding to the model, then
    // the action is sent. An edit in progress (not final) reaches the model only when
    // the binding updates continuously, and sends the action only when the control is
    // continuous.
    void SetObjectValueFromUser(const Value& v, bool final = true);
    // Sends the action when enabled; false when nothing was sent (disabled, no target,
    // or a target that has gone).
    bool SendAction();
    virtual bool PerformClick();

    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event& e) override;
    // Space activates a focused control.
    void KeyDown(const Event& e) override;
    bool AcceptsFirstResponder() const override { return m_enabled; }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;

    // True while the mouse is down inside the control.
    bool IsHighlighted() const { return m_pressed && m_inside; }
    // The first responder of its key window.
    bool HasKeyFocus() const;

protected:
    // Clamps into the limits for controls that keep their value inside them.
    virtual bool ClampsToLimits() const { return false; }
    // After a limit was set (through its binding, for instance).
    virtual void LimitDidChange(bool /*isMinimum*/, double /*value*/) {}
    Theme::State DrawState() const { return Theme::State{IsHighlighted(), !m_enabled, HasKeyFocus()}; }
    Point LocalPoint(const Event& e) const { return ConvertPointFromView(e.locationInWindow, nullptr); }
    bool IsTracking() const { return m_pressed; }
    // Mouse tracking hooks; the default tracks a click inside the bounds.
    virtual void TrackBegan(Point) {}
    virtual void TrackMoved(Point) {}
    virtual void TrackEnded(Point local, bool inside);

private:
    std::weak_ptr<Object> m_target;
    bool m_hasTarget = false, m_enabled = true, m_continuous = false, m_pressed = false, m_inside = false;
    Selector m_action;
    std::string m_title;
    Value m_value;
    // The value as asked for before clamping: limits that arrive after the value (a
    // binding's order) clamp it again from there.
    Value m_requested;
    TextAlignment m_alignment = TextAlignment::Natural;
    TextStyle m_textStyle;
    std::shared_ptr<Formatter> m_formatter;
    double m_min = 0, m_max = 1;
};

} // namespace QorPlatform::AppKit
