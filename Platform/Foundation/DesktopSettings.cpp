/*
 * Reads the desktop's colour scheme from the settings portal and reports its changes. A single
 * read uses a short-lived connection of its own, while observers share one connection kept in
 * Watch and served by the main loop. When its descriptor is readable, Process lets sd-bus hand
 * signals to OnSettingChanged, which only queues values; Process then passes them to the
 * observers. Observing and removing belong on the main thread, since the shared state has no lock.
 */
#include "Platform/Foundation/DesktopSettings.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <systemd/sd-bus.h>

#include <map>
#include <memory>
#include <string.h>
#include <vector>

namespace QorPlatform::Foundation {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
// A portal that hangs must not hold up a program's start.
constexpr std::uint64_t kCallTimeoutMicroseconds = 1'000'000;

// 1 is dark and 2 is light; any other number counts as no preference.
ColorSchemePreference FromValue(std::uint32_t v)
{
    return v == 1 ? ColorSchemePreference::Dark : v == 2 ? ColorSchemePreference::Light : ColorSchemePreference::None;
}

// Reads a variant holding the preference, unwrapping the extra variant that Read (the
// older call) adds; nullopt for any other type.
std::optional<ColorSchemePreference> ReadVariant(sd_bus_message* m)
{
    // Two passes cover both shapes: a variant holding "u" ends in the first, a variant holding a
    // variant holding "u" in the second. Deeper nesting gives nullopt.
    for (int depth = 0; depth < 2; ++depth) {
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(m, &type, &contents) <= 0 || type != SD_BUS_TYPE_VARIANT || contents == nullptr)
            return std::nullopt;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) < 0)
            return std::nullopt;
        if (strcmp(contents, "u") == 0) {
            std::uint32_t v = 0;
            if (sd_bus_message_read(m, "u", &v) < 0)
                return std::nullopt;
            return FromValue(v);
        }
        if (strcmp(contents, "v") != 0)
            return std::nullopt;
    }
    return std::nullopt;
}

struct Watch {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    MainLoopSourceId source = 0;
    // Starts at 1 because 0 is what a failed ObserveDesktopColorScheme returns.
    ColorSchemeObserverId nextId = 1;
    // Shared pointers let Process copy the map cheaply and keep a callback alive while it runs,
    // even if it removes itself.
    std::map<ColorSchemeObserverId, std::shared_ptr<std::function<void(ColorSchemePreference)>>> observers;
    std::vector<ColorSchemePreference> pending;
};

Watch& watch()
{
    static Watch* instance = new Watch; // main thread only; outlives every static observer
    return *instance;
}

int OnSettingChanged(sd_bus_message* m, void*, sd_bus_error*)
{
    const char *ns = nullptr, *key = nullptr;
    if (sd_bus_message_read(m, "ss", &ns, &key) < 0 || ns == nullptr || key == nullptr)
        return 0;
    // The match covers changes of every setting under the portal's path, so others are dropped
    // here.
    if (strcmp(ns, kNamespace) != 0 || strcmp(key, kKey) != 0)
        return 0;
    if (const auto v = ReadVariant(m))
        watch().pending.push_back(*v);
    // Zero lets sd-bus go on to other handlers; an unreadable signal is ignored, not treated as an
    // error.
    return 0;
}

void Process()
{
    auto& w = watch();
    if (w.bus == nullptr)
        return;
    int result = 0;
    // At most 1000 steps per call, so a flood of signals cannot hold the main loop; a positive
    // result left at the end schedules another call.
    for (int i = 0; i < 1000 && (result = sd_bus_process(w.bus, nullptr)) > 0; ++i) {
    }
    if (result < 0) {
        Log("desktop settings: the session bus failed: %s\n", strerror(-result));
        // The source goes first, so the main loop stops watching the descriptor before the bus
        // closes it. The observers stay in the map and hear changes again after a reconnection.
        RemoveMainLoopFdSource(w.source);
        sd_bus_slot_unref(w.slot);
        sd_bus_flush_close_unref(w.bus);
        w.bus = nullptr, w.slot = nullptr, w.source = 0; // the next observer connects again
    }
    std::vector<ColorSchemePreference> pending;
    // Emptied before any callback runs, so values queued meanwhile wait for a later pass and none
    // is delivered twice.
    pending.swap(w.pending);
    for (const ColorSchemePreference p : pending) {
        auto observers = w.observers; // an observer may remove itself
        // Walks the copy, so removals cannot break the iteration, and looks in the live map so
        // that an observer removed by an earlier callback is not called.
        for (const auto& [id, observer] : observers)
            if (w.observers.count(id))
                (*observer)(p);
    }
    // Messages already read into sd-bus's queue do not make the descriptor readable.
    if (result > 0)
        DispatchAsyncMain(Process);
}

} // namespace

std::optional<ColorSchemePreference> ReadDesktopColorScheme()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return std::nullopt;
    sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds);
    std::optional<ColorSchemePreference> out;
    for (const char* method : {"ReadOne", "Read"}) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const int r = sd_bus_call_method(bus, kPortal, kPortalPath, kSettings, method, &error, &reply, "ss", kNamespace, kKey);
        // Has to be worked out before the error is freed, as it reads the error's name.
        const bool unknownMethod = r < 0 && sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD);
        sd_bus_error_free(&error);
        if (r >= 0)
            out = ReadVariant(reply);
        sd_bus_message_unref(reply);
        // Only a portal older than ReadOne is asked again.
        if (!unknownMethod)
            break;
    }
    sd_bus_flush_close_unref(bus);
    return out;
}

ColorSchemeObserverId ObserveDesktopColorScheme(std::function<void(ColorSchemePreference)> changed)
{
    auto& w = watch();
    if (w.bus == nullptr) {
        int r = sd_bus_open_user(&w.bus);
        if (r >= 0)
            r = sd_bus_match_signal(w.bus, &w.slot, nullptr, kPortalPath, kSettings, "SettingChanged", OnSettingChanged, nullptr);
        // Covers a failed connection and a failed match; clearing the bus lets a later call try
        // again.
        if (r < 0) {
            Log("desktop settings: cannot follow the desktop's colour scheme: %s\n", strerror(-r));
            sd_bus_flush_close_unref(w.bus);
            w.bus = nullptr;
            return 0;
        }
        w.source = AddMainLoopFdSource(sd_bus_get_fd(w.bus), Process);
    }
    const ColorSchemeObserverId id = w.nextId++;
    w.observers.emplace(id, std::make_shared<std::function<void(ColorSchemePreference)>>(std::move(changed)));
    // Setting up the match may already have read signals into sd-bus's queue, which the descriptor
    // would not announce.
    DispatchAsyncMain(Process);
    return id;
}

// An unknown id, 0 included, removes nothing. The connection stays open after the last observer
// has gone, ready for the next one.
void RemoveDesktopColorSchemeObserver(ColorSchemeObserverId id) { watch().observers.erase(id); }

} // namespace QorPlatform::Foundation
