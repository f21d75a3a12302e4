/*
 * Gives tools that work through a connection point their shared helpers for redrawing its view,
 * building a mouse event and setting a cursor. The connection point is held weakly and locked for
 * each call, so a redraw does nothing once it, or its view, is gone.
 */
#include "Apps/Create/Tools/BaseTool.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/View.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

void BaseToolWithCP::redrawConnectionView() const
{
    if (auto cp = connectionPoint())
        if (auto view = cp->cpView())
            view->SetNeedsDisplay(true);
}

void BaseToolWithCP::redrawConnectionViewInRect(const ToolRect& rect) const
{
    if (auto cp = connectionPoint())
        if (auto view = cp->cpView())
            view->SetNeedsDisplayInRect(rect);
}

ToolEvent BaseToolWithCP::makeFakeEventWithEvent(const ToolEvent& event, const BaseToolDivivirionPoint* connectionPoint,
                                                 AppKit::EventType type)
{
    ToolEvent fake;
    fake.type = type;
    fake.modifierFlags = event.modifierFlags;
    fake.timestamp = event.timestamp;
    fake.window = event.window;
    fake.clickCount = 0;
    // Any missing link, be it connection point, view, window or application, leaves the location
    // at its default instead of failing.
    const auto view = connectionPoint ? connectionPoint->cpView() : nullptr;
    const auto window = view ? view->GetWindow() : nullptr;
    const auto app = AppKit::Application::Shared();
    if (window && app)
        fake.locationInWindow = app->PointerLocationInWindow(*window);
    return fake;
}

void SafeSetCursorCP(const BaseToolDivivirionPoint* connectionPoint, const std::string& name)
{
    if (!connectionPoint)
        return;
    auto cursor = connectionPoint->namedCursor(name);
    // An unknown name that yields a null cursor leaves the present one showing.
    if (cursor && cursor != AppKit::Cursor::Current())
        cursor->Set();
}

} // namespace QorSoftware::Create
