#include "Apps/Modify/Tools/BaseToolWithCP.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

namespace Modify {

using namespace QorPlatform;

void BaseToolWithCP::Describe(Foundation::ClassBuilder<BaseToolWithCP>& c)
{
    c.Method("assignTool", [](BaseToolWithCP& t, const Foundation::Value&) { t.assignTool(); })
        .Method("resignTool", [](BaseToolWithCP& t, const Foundation::Value&) { t.resignTool(); })
        .Method("connectionPoint", [](BaseToolWithCP& t, const Foundation::Value&) { return t.connectionPoint() != nullptr; });
}

AppKit::Event BaseToolWithCP::makeFakeEventWithEvent(const AppKit::Event& e, const BaseToolDivivirionPoint& cp,
                                                     AppKit::EventType type)
{
    AppKit::Event fake;
    fake.type = type;
    fake.modifierFlags = e.modifierFlags;
    fake.timestamp = e.timestamp;
    fake.window = e.window;
    fake.clickCount = 0;
    auto view = cp.cpView();
    auto window = view ? view->GetWindow() : nullptr;
    if (window) {
        fake.locationInWindow = AppKit::Application::Shared()->PointerLocationInWindow(*window);
        if (!fake.window.lock())
            fake.window = window;
    }
    return fake;
}

} // namespace Modify
