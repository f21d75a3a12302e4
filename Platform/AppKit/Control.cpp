#include "Platform/AppKit/Control.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/Foundation/Log.h"

namespace QorPlatform::AppKit {

void Control::Describe(ClassBuilder<Control>& c)
{
    c.Property("value", &Control::ObjectValue, &Control::SetObjectValue)
        .Property("enabled", &Control::IsEnabled, &Control::SetEnabled)
        .Property("title", &Control::Title, &Control::SetTitle)
        .Binding("value")
        .Binding("enabled")
        .Binding("title");
}

void Control::SetEnabled(bool on)
{
    Foundation::SetObserved(*this, "enabled", m_enabled, on);
    SetNeedsDisplay();
}

void Control::SetTitle(std::string title)
{
    Foundation::SetObserved(*this, "title", m_title, std::move(title));
    SetNeedsDisplay();
}

void Control::SetObjectValue(const Value& v)
{
    Foundation::SetObserved(*this, "value", m_value, v);
    SetNeedsDisplay();
}

void Control::SetObjectValueFromUser(const Value& v, bool final)
{
    SetObjectValue(v);
    auto self = shared_from_this();
    const auto info = InfoForBinding(self, "value");
    if (final || (info && info->options.continuouslyUpdatesValue))
        PushBindingValue(*this, "value", v);
    if (final || m_continuous)
        SendAction();
}

bool Control::SendAction()
{
    if (!m_enabled || !m_action)
        return false;
    if (m_hasTarget && !Target()) {
        Foundation::Log("control '%s': the target of '%s' has gone; nothing sent\n", Identifier().c_str(),
                        m_action.Name().c_str());
        return false;
    }
    return Application::Shared()->SendAction(m_action, Target(), shared_from_this());
}

bool Control::PerformClick() { return SendAction(); }

void Control::MouseDown(const Event&) { m_pressed = m_enabled; }

void Control::MouseUp(const Event& e)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    if (!pressed)
        return;
    const Point local = ConvertPointFromView(e.locationInWindow, nullptr);
    if (Foundation::Contains(Bounds(), local))
        PerformClick();
}

} // namespace QorPlatform::AppKit
