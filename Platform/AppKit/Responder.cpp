/*
 * Routes events and actions through a chain of responders. Dispatch turns an event's type into a
 * call of one virtual handler, and the base handlers pass the event to the same handler of the
 * next responder, so an override ends the trip unless it forwards. Actions take another path:
 * TryToPerform walks the chain itself and stops at the first object that responds. Both rely on
 * the chain ending in a null link.
 */
#include "Platform/AppKit/Responder.h"

namespace QorPlatform::AppKit {

void Responder::Dispatch(const Event& e)
{
    switch (e.type) {
    case EventType::LeftMouseDown: return MouseDown(e);
    case EventType::LeftMouseUp: return MouseUp(e);
    case EventType::LeftMouseDragged: return MouseDragged(e);
    case EventType::RightMouseDown: return RightMouseDown(e);
    case EventType::RightMouseUp: return RightMouseUp(e);
    case EventType::RightMouseDragged: return RightMouseDragged(e);
    case EventType::OtherMouseDown: return OtherMouseDown(e);
    case EventType::OtherMouseUp: return OtherMouseUp(e);
    case EventType::OtherMouseDragged: return OtherMouseDragged(e);
    case EventType::MouseMoved: return MouseMoved(e);
    case EventType::MouseEntered: return MouseEntered(e);
    case EventType::MouseExited: return MouseExited(e);
    case EventType::CursorUpdate: return CursorUpdate(e);
    case EventType::KeyDown: return KeyDown(e);
    case EventType::KeyUp: return KeyUp(e);
    case EventType::FlagsChanged: return FlagsChanged(e);
    case EventType::ScrollWheel: return ScrollWheel(e);
    case EventType::Magnify: return MagnifyWithEvent(e);
    case EventType::Rotate: return RotateWithEvent(e);
    case EventType::BeginGesture: return BeginGestureWithEvent(e);
    case EventType::EndGesture: return EndGestureWithEvent(e);
    // Dropped here: no handler is called, so the event does not travel up the chain.
    case EventType::ApplicationDefined: return;
    }
}

bool Responder::TryToPerform(Selector action, const std::shared_ptr<Object>& sender)
{
    // Starting from shared_from_this means this object must already be owned by a shared_ptr.
    // Holding r also keeps the current responder alive while its action runs, even if the action
    // unlinks it.
    for (std::shared_ptr<Responder> r = std::static_pointer_cast<Responder>(shared_from_this()); r; r = r->NextResponder()) {
        if (r->RespondsTo(action)) {
            r->Perform(action, Value(sender));
            return true;
        }
        if (auto other = r->SupplementalTargetForAction(action, sender); other && other->RespondsTo(action)) {
            other->Perform(action, Value(sender));
            return true;
        }
    }
    return false;
}

std::shared_ptr<Foundation::UndoManager> Responder::GetUndoManager() const
{
    // Recurses link by link until an override supplies a manager or the chain ends.
    auto next = NextResponder();
    return next ? next->GetUndoManager() : nullptr;
}

} // namespace QorPlatform::AppKit
