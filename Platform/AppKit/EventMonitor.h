#pragma once
// Application-local event monitors: a handler sees each event of its mask that the
// application sends, before it is dispatched, and answers the event to go on with or
// nothing to consume it. Kept apart from Application.h, which nearly everything includes.
#include "Platform/AppKit/Event.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace QorPlatform::AppKit {

using LocalEventMonitor = std::function<std::optional<Event>(const Event&)>;
using EventMonitorToken = uint64_t;

// Monitors run in the order added. A token of 0 is never given out.
EventMonitorToken AddLocalMonitorForEvents(uint64_t mask, LocalEventMonitor handler);
// Removing a token twice, or 0, does nothing; a monitor removed while monitors run is
// not asked again.
void RemoveMonitor(EventMonitorToken token);
std::size_t LocalMonitorCount();

// What Application::SendEvent dispatches: the event as the monitors leave it, or
// nothing when one consumed it.
std::optional<Event> RunLocalMonitors(const Event& e);
// Whether any monitor asks for events of this type (so the plain path copies nothing).
bool LocalMonitorsWant(const Event& e);

} // namespace QorPlatform::AppKit
