/*
 * Keeps a process-wide list of event handlers and passes an event through them in turn, each
 * receiving what the one before it answered. Adding and removing edit the list by token. A run
 * walks a copy but checks each token against the live list, so both edits may happen inside a
 * handler. The registry has no lock.
 */
#include "Platform/AppKit/EventMonitor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace QorPlatform::AppKit {

namespace {

struct MonitorEntry {
    EventMonitorToken token;
    uint64_t mask;
    // Shared, so a handler that removes itself stays alive in the snapshot until its call returns.
    std::shared_ptr<LocalEventMonitor> handler;
};

struct MonitorRegistry {
    std::vector<MonitorEntry> entries;
    EventMonitorToken next = 1;
};

// Events are sent on the main thread only, as are the view calls that add monitors.
MonitorRegistry& Monitors()
{
    static MonitorRegistry registry;
    return registry;
}

bool MonitorRegistered(EventMonitorToken token)
{
    const auto& entries = Monitors().entries;
    return std::any_of(entries.begin(), entries.end(), [&](const MonitorEntry& m) { return m.token == token; });
}

} // namespace

EventMonitorToken AddLocalMonitorForEvents(uint64_t mask, LocalEventMonitor handler)
{
    // Calling an empty std::function throws, so none is stored.
    if (!handler)
        return 0;
    auto& registry = Monitors();
    const EventMonitorToken token = registry.next++;
    registry.entries.push_back({token, mask, std::make_shared<LocalEventMonitor>(std::move(handler))});
    return token;
}

void RemoveMonitor(EventMonitorToken token)
{
    auto& entries = Monitors().entries;
    std::erase_if(entries, [&](const MonitorEntry& m) { return m.token == token; });
}

std::size_t LocalMonitorCount() { return Monitors().entries.size(); }

bool LocalMonitorsWant(const Event& e)
{
    const uint64_t bit = EventMask(e.type);
    const auto& entries = Monitors().entries;
    return std::any_of(entries.begin(), entries.end(), [&](const MonitorEntry& m) { return (m.mask & bit) != 0; });
}

std::optional<Event> RunLocalMonitors(const Event& e)
{
    std::optional<Event> current = e;
    // A snapshot: handlers may add or remove monitors while they run.
    const auto snapshot = Monitors().entries;
    for (const auto& monitor : snapshot) {
        // The current type is tested, since an earlier handler may have changed it: a KeyDown
        // answered as KeyUp no longer reaches a monitor that asked only for KeyDown.
        if (!(monitor.mask & EventMask(current->type)) || !MonitorRegistered(monitor.token))
            continue;
        current = (*monitor.handler)(*current);
        if (!current)
            break;
    }
    return current;
}

} // namespace QorPlatform::AppKit
