/*
 * Sends one Notify call over a session bus connection opened just for it, and waits for the reply.
 * The message is built in the order of the method's arguments, with r carrying the first failure
 * past the remaining steps to the shared clean-up.
 */
#include "Platform/Foundation/DesktopNotifications.h"

#include <systemd/sd-bus.h>

#include <cstdint>

namespace QorPlatform::Foundation {

bool ShowDesktopNotification(const std::string& appName, const std::string& summary, const std::string& body)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                           "org.freedesktop.Notifications", "Notify");
    // Application, no notice replaced, no icon, summary, body, no actions, no hints,
    // the server's own time on screen.
    if (r >= 0)
        r = sd_bus_message_append(call, "susss", appName.c_str(), std::uint32_t(0), "", summary.c_str(), body.c_str());
    if (r >= 0)
        r = sd_bus_message_append(call, "as", 0);
    // Opened and closed without entries: an empty dictionary must still be present to match the
    // signature.
    if (r >= 0)
        r = sd_bus_message_open_container(call, 'a', "{sv}");
    if (r >= 0)
        r = sd_bus_message_close_container(call);
    if (r >= 0)
        r = sd_bus_message_append(call, "i", std::int32_t(-1));
    // sd-bus counts in microseconds, so 2000 ms becomes 2,000,000.
    if (r >= 0)
        r = sd_bus_call(bus, call, std::uint64_t(kDesktopNotificationTimeoutMs) * 1000, &error, &reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return r >= 0;
}

} // namespace QorPlatform::Foundation
