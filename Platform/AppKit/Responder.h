#pragma once
// The responder chain: events a responder does not handle go to its next responder.
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/UndoManager.h"

#include <memory>

namespace QorPlatform::AppKit {

using Foundation::ClassBuilder;
using Foundation::Make;
using Foundation::Object;
using Foundation::ObjectError;
using Foundation::Sel;
using Foundation::Selector;

class Menu;

class Responder : public Object {
    QOR_OBJECT(Responder, Object)
public:
    virtual std::shared_ptr<Responder> NextResponder() const { return m_next.lock(); }
    void SetNextResponder(const std::shared_ptr<Responder>& next) { m_next = next; }

    virtual bool AcceptsFirstResponder() const { return false; }
    virtual bool BecomeFirstResponder() { return true; }
    // False refuses to give up first-responder status.
    virtual bool ResignFirstResponder() { return true; }

    // Each passes the event up the chain unless overridden.
    virtual void MouseDown(const Event& e) { Forward(e, &Responder::MouseDown); }
    virtual void MouseDragged(const Event& e) { Forward(e, &Responder::MouseDragged); }
    virtual void MouseUp(const Event& e) { Forward(e, &Responder::MouseUp); }
    virtual void RightMouseDown(const Event& e) { Forward(e, &Responder::RightMouseDown); }
    virtual void RightMouseDragged(const Event& e) { Forward(e, &Responder::RightMouseDragged); }
    virtual void RightMouseUp(const Event& e) { Forward(e, &Responder::RightMouseUp); }
    virtual void OtherMouseDown(const Event& e) { Forward(e, &Responder::OtherMouseDown); }
    virtual void OtherMouseDragged(const Event& e) { Forward(e, &Responder::OtherMouseDragged); }
    virtual void OtherMouseUp(const Event& e) { Forward(e, &Responder::OtherMouseUp); }
    virtual void MouseMoved(const Event& e) { Forward(e, &Responder::MouseMoved); }
    virtual void MouseEntered(const Event& e) { Forward(e, &Responder::MouseEntered); }
    virtual void MouseExited(const Event& e) { Forward(e, &Responder::MouseExited); }
    virtual void CursorUpdate(const Event& e) { Forward(e, &Responder::CursorUpdate); }
    virtual void KeyDown(const Event& e) { Forward(e, &Responder::KeyDown); }
    virtual void KeyUp(const Event& e) { Forward(e, &Responder::KeyUp); }
    virtual void FlagsChanged(const Event& e) { Forward(e, &Responder::FlagsChanged); }
    virtual void ScrollWheel(const Event& e) { Forward(e, &Responder::ScrollWheel); }
    virtual void MagnifyWithEvent(const Event& e) { Forward(e, &Responder::MagnifyWithEvent); }
    virtual void RotateWithEvent(const Event& e) { Forward(e, &Responder::RotateWithEvent); }
    virtual void BeginGestureWithEvent(const Event& e) { Forward(e, &Responder::BeginGestureWithEvent); }
    virtual void EndGestureWithEvent(const Event& e) { Forward(e, &Responder::EndGestureWithEvent); }
    virtual bool PerformKeyEquivalent(const Event&) { return false; }

    // Calls the handler of the event's type.
    void Dispatch(const Event& e);
    // Another object that answers the action on this one's behalf (a view lending its
    // commands to a neighbour); asked while the chain is walked, after this one did not
    // respond. Null by default.
    virtual std::shared_ptr<Object> SupplementalTargetForAction(Selector, const std::shared_ptr<Object>& /*sender*/) const
    {
        return nullptr;
    }
    // Performs the action here or further up the chain; false when nobody responds.
    bool TryToPerform(Selector action, const std::shared_ptr<Object>& sender);
    // The undo manager up the chain; null when none.
    virtual std::shared_ptr<Foundation::UndoManager> GetUndoManager() const;

private:
    void Forward(const Event& e, void (Responder::*handler)(const Event&))
    {
        if (auto next = NextResponder())
            ((*next).*handler)(e);
    }
    std::weak_ptr<Responder> m_next;
};

} // namespace QorPlatform::AppKit
