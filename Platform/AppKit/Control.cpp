/*
 * Holds a control's value and turns mouse and key input into actions. A press, drag and release
 * pass through the tracking hooks, and by default a release inside performs a click, which sends
 * the action. A user's edit takes another path: it sets the value, pushes it to the binding and
 * then sends the action. The value is kept both as asked for and as clamped, so that limits can
 * change later.
 */
#include "Platform/AppKit/Control.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

void Control::Describe(ClassBuilder<Control>& c)
{
    c.Property("value", &Control::ObjectValue, &Control::SetObjectValue)
        .Property("enabled", &Control::IsEnabled, &Control::SetEnabled)
        .Property("title", &Control::Title, &Control::SetTitle)
        .Property("minValue", &Control::MinValue, &Control::SetMinValue)
        .Property("maxValue", &Control::MaxValue, &Control::SetMaxValue)
        .Binding("value")
        .Binding("enabled")
        .Binding("title")
        .Binding("minValue")
        .Binding("maxValue");
}

void Control::SetEnabled(bool on)
{
    Foundation::SetObserved(*this, "enabled", m_enabled, on);
    // Ends a press in progress, so the coming mouse-up doesn't click a disabled control.
    if (!on)
        m_pressed = false;
    SetNeedsDisplay();
}

void Control::SetTitle(std::string title)
{
    Foundation::SetObserved(*this, "title", m_title, std::move(title));
    SetNeedsDisplay();
}

void Control::SetAlignment(TextAlignment a)
{
    m_alignment = a;
    SetNeedsDisplay();
}

void Control::SetTextStyle(TextStyle s)
{
    m_textStyle = std::move(s);
    SetNeedsDisplay();
}

void Control::SetFormatter(std::shared_ptr<Formatter> f)
{
    m_formatter = std::move(f);
    SetNeedsDisplay();
}

std::string Control::StringValue() const
{
    // Strings and nil skip the formatter.
    if (m_formatter && !m_value.IsNil() && !m_value.String())
        return m_formatter->StringForObjectValue(m_value);
    return m_value.AsString();
}

void Control::SetObjectValue(const Value& v)
{
    // With limits 0 and 1, a clamping control given 5 holds 1; when the maximum later becomes 10,
    // clamping again from here gives 5.
    m_requested = v;
    Value value = v;
    if (ClampsToLimits() && !v.IsNil()) {
        const double d = v.AsDouble();
        // The inner max keeps the range valid while the minimum is above the maximum, where
        // std::clamp is undefined: limits 5 and 1 give 5.
        value = Value(std::isnan(d) ? m_min : std::clamp(d, m_min, std::max(m_min, m_max)));
    }
    Foundation::SetObserved(*this, "value", m_value, value);
    SetNeedsDisplay();
}

void Control::SetMinValue(double v)
{
    // A limit that is not finite is ignored whole: the old one stays and the hook isn't called.
    if (!std::isfinite(v))
        return;
    Foundation::SetObserved(*this, "minValue", m_min, v);
    if (ClampsToLimits() && !m_requested.IsNil())
        SetObjectValue(m_requested);
    LimitDidChange(true, v);
}

void Control::SetMaxValue(double v)
{
    if (!std::isfinite(v))
        return;
    Foundation::SetObserved(*this, "maxValue", m_max, v);
    if (ClampsToLimits() && !m_requested.IsNil())
        SetObjectValue(m_requested);
    LimitDidChange(false, v);
}

void Control::SetObjectValueFromUser(const Value& v, bool final)
{
    SetObjectValue(v);
    auto self = shared_from_this();
    const auto info = InfoForBinding(self, "value");
    // Pushes the stored value, not the argument, so the model gets the clamped one.
    if (final || (info && info->options.continuouslyUpdatesValue))
        PushBindingValue(*this, "value", m_value);
    if (final || m_continuous)
        SendAction();
}

bool Control::SendAction()
{
    if (!m_enabled || !m_action)
        return false;
    // Tells a target that has died from one never set; without a target the action still goes to
    // the application, with null.
    if (m_hasTarget && !Target()) {
        Foundation::Log("control '%s': the target of '%s' has gone; nothing sent\n", Identifier().c_str(),
                        m_action.Name().c_str());
        return false;
    }
    return Application::Shared()->SendAction(m_action, Target(), shared_from_this());
}

bool Control::PerformClick() { return SendAction(); }

bool Control::HasKeyFocus() const
{
    auto w = GetWindow();
    return w && w->IsKeyWindow() && w->FirstResponder().get() == this;
}

bool Control::BecomeFirstResponder()
{
    SetNeedsDisplay();
    return true;
}

bool Control::ResignFirstResponder()
{
    SetNeedsDisplay();
    return true;
}

void Control::MouseDown(const Event& e)
{
    // Stays false when disabled, which makes the drag and release that follow do nothing.
    m_pressed = m_enabled;
    if (!m_pressed)
        return;
    m_inside = true;
    TrackBegan(LocalPoint(e));
    SetNeedsDisplay();
}

void Control::MouseDragged(const Event& e)
{
    if (!m_pressed)
        return;
    const Point local = LocalPoint(e);
    const bool inside = Foundation::Contains(Bounds(), local);
    // The highlight changes only when the pointer crosses the edge, so only then is a redraw
    // needed.
    if (inside != m_inside)
        SetNeedsDisplay();
    m_inside = inside;
    TrackMoved(local);
}

void Control::MouseUp(const Event& e)
{
    const bool pressed = m_pressed;
    // Cleared before TrackEnded, so an action run from there finds the control no longer tracking
    // or highlighted.
    m_pressed = false;
    if (!pressed)
        return;
    const Point local = LocalPoint(e);
    m_inside = Foundation::Contains(Bounds(), local);
    SetNeedsDisplay();
    TrackEnded(local, m_inside);
    m_inside = false;
}

void Control::TrackEnded(Point, bool inside)
{
    if (inside)
        PerformClick();
}

void Control::KeyDown(const Event& e)
{
    // Space with Command or Control, or on a disabled control, is left to the view's handling.
    if ((e.keyCode == KeyCode::kSpace || e.characters == " ") && m_enabled && !(e.modifierFlags & (kCommandKeyMask | kControlKeyMask))) {
        PerformClick();
        return;
    }
    View::KeyDown(e);
}

} // namespace QorPlatform::AppKit
