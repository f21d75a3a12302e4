#pragma once
// The least of a control that layouts, bindings and validation need: a target and an
// action, an enabled flag and an object value (the "value" binding). The standard
// controls build on it.
#include "Platform/AppKit/View.h"

namespace QorPlatform::AppKit {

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

    const Value& ObjectValue() const { return m_value; }
    void SetObjectValue(const Value& v);
    double DoubleValue() const { return m_value.AsDouble(); }
    std::string StringValue() const { return m_value.AsString(); }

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
    void MouseUp(const Event& e) override;
    bool AcceptsFirstResponder() const override { return m_enabled; }

private:
    std::weak_ptr<Object> m_target;
    bool m_hasTarget = false, m_enabled = true, m_continuous = false, m_pressed = false;
    Selector m_action;
    std::string m_title;
    Value m_value;
};

} // namespace QorPlatform::AppKit
