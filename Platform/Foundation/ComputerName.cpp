/*
 * Finds a name for the computer, first from systemd-hostnamed over the system bus and then from
 * gethostname.
 */
#include "Platform/Foundation/ComputerName.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdlib>

namespace QorPlatform::Foundation {

namespace {

constexpr std::uint64_t kBusTimeoutMicroseconds = 1000000;

std::optional<std::string> PrettyHostname()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return std::nullopt;
    sd_bus_set_method_call_timeout(bus, kBusTimeoutMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    char* value = nullptr;
    std::optional<std::string> name;
    // An empty pretty name counts as none, so the caller falls back to the host name.
    if (sd_bus_get_property_string(bus, "org.freedesktop.hostname1", "/org/freedesktop/hostname1",
                                   "org.freedesktop.hostname1", "PrettyHostname", &error, &value) >= 0 &&
        value != nullptr && value[0] != '\0')
        name = value;
    // Runs on success and failure alike; free accepts the null left by a failed call.
    std::free(value);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return name;
}

} // namespace

std::optional<std::string> LocalizedComputerName()
{
    if (auto pretty = PrettyHostname())
        return pretty;
    // Zero-filled and passed one byte short, so a truncated name still ends in a null byte.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        return std::string(host);
    return std::nullopt;
}

} // namespace QorPlatform::Foundation
