/*
 * Talks to the disk service over D-Bus with blocking calls. Each public function goes through
 * Call, which opens a connection, sends one message, waits for the reply and closes the connection
 * again, so no bus state lasts between calls. Looking up a volume fetches the service's whole
 * object tree and walks it in FindInObjects, with ReadProperty picking out the few values needed.
 * Message and Error free what sd-bus hands out on every return path.
 */
#include "Platform/Foundation/UDisks2.h"

#include <atomic>
#include <functional>
#include <cstring>
#include <systemd/sd-bus.h>
#include <vector>

namespace QorPlatform::Foundation {

namespace {

constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kManager = "/org/freedesktop/UDisks2";
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
// In microseconds, as sd_bus_call takes it: 60 * 1000 * 1000 is one minute.
constexpr std::uint64_t kCallTimeoutUs = 60ull * 1000 * 1000;
// Making a file system on a large stick takes a while.
constexpr std::uint64_t kFormatTimeoutUs = 600ull * 1000 * 1000;

// Read each time a Bus is made, so a switch takes effect with the next call. Being atomic, it may
// be set on one thread while another opens a connection.
std::atomic<bool> g_sessionBus{false};

// A connection for the length of one Call. The pointer is null when opening failed, which Call
// checks before it builds a message.
struct Bus {
    sd_bus* bus = nullptr;
    Bus()
    {
        if ((g_sessionBus ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus)) < 0)
            bus = nullptr;
    }
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

// Owns one reference to a message. Strings and arrays read from the message point into it, so they
// must be copied before this goes.
struct Message {
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

struct Error {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&e); }
};

std::string WithoutTrailingSlash(std::string path)
{
    // The size check keeps the root folder: "/media/stick//" becomes "/media/stick", but "/" stays
    // "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A byte array that ends with a zero, as the service writes paths.
bool ReadByteString(sd_bus_message* m, std::string& out)
{
    const void* data = nullptr;
    size_t size = 0;
    if (sd_bus_message_read_array(m, 'y', &data, &size) < 0)
        return false;
    out.assign(static_cast<const char*>(data), size);
    // Cut at the first zero, since a std::string would otherwise keep it and never equal a plain
    // path: the ten bytes of "/dev/sdb1" and its zero become nine characters.
    if (const auto nul = out.find('\0'); nul != std::string::npos)
        out.resize(nul);
    return true;
}

// One property value ("v"): the few the lookup needs are kept, the others skipped.
bool ReadProperty(sd_bus_message* m, const std::string& iface, const std::string& name, UDisksVolume& v,
                  std::vector<std::string>& mountPoints, bool& isFilesystem)
{
    // Peeking gives the type inside the variant without moving the read position, so the value can
    // still be entered or skipped as a whole below.
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(m, &type, &contents) < 0 || type != 'v' || !contents)
        return false;
    const std::string sig = contents;
    // Enters the variant, runs the reader and leaves again. Leaving is tried even after a failed
    // read, and both must succeed, because the caller goes on reading right behind the value.
    const auto inVariant = [&](auto read) {
        if (sd_bus_message_enter_container(m, 'v', sig.c_str()) < 0)
            return false;
        const bool ok = read();
        return sd_bus_message_exit_container(m) >= 0 && ok;
    };
    // Name, interface and signature must all match; a known name with another type is skipped like
    // an unknown property instead of failing the lookup.
    if (iface == kBlock && sig == "ay" && name == "Device")
        return inVariant([&] { return ReadByteString(m, v.device); });
    if (iface == kBlock && sig == "s" && (name == "IdLabel" || name == "IdType"))
        return inVariant([&] {
            const char* s = nullptr;
            if (sd_bus_message_read(m, "s", &s) < 0)
                return false;
            (name == "IdLabel" ? v.label : v.idType) = s ? s : "";
            return true;
        });
    if (iface == kBlock && sig == "t" && name == "Size")
        return inVariant([&] { return sd_bus_message_read(m, "t", &v.size) >= 0; });
    if (iface == kFilesystem && sig == "aay" && name == "MountPoints") {
        // Set even when the list is empty: the object has a file system that is mounted nowhere,
        // and then no path can match it.
        isFilesystem = true;
        return inVariant([&] {
            if (sd_bus_message_enter_container(m, 'a', "ay") < 0)
                return false;
            // A file system can be mounted at several folders, so every one is collected.
            while (sd_bus_message_at_end(m, false) == 0) {
                std::string point;
                if (!ReadByteString(m, point))
                    return false;
                mountPoints.push_back(WithoutTrailingSlash(point));
            }
            return sd_bus_message_exit_container(m) >= 0;
        });
    }
    // The value has to be consumed even if unwanted, or the caller could not leave the dictionary
    // entry around it.
    return sd_bus_message_skip(m, "v") >= 0;
}

// The reply of GetManagedObjects: a{oa{sa{sv}}}.
std::optional<UDisksVolume> FindInObjects(sd_bus_message* m, const std::string& wanted)
{
    // Three nested dictionaries: object path to interfaces, interface name to properties, property
    // name to value. Each level enters the array, then its entries one by one, and must leave them
    // in the reverse order.
    if (sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}") < 0)
        return std::nullopt;
    while (sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        if (sd_bus_message_read(m, "o", &path) < 0 || sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0)
            return std::nullopt;
        // Fresh for each object, so that nothing read from one block device carries over to the
        // next.
        UDisksVolume v;
        v.objectPath = path ? path : "";
        std::vector<std::string> mountPoints;
        bool isFilesystem = false;
        while (sd_bus_message_enter_container(m, 'e', "sa{sv}") > 0) {
            const char* iface = nullptr;
            if (sd_bus_message_read(m, "s", &iface) < 0 || sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
                return std::nullopt;
            const std::string interfaceName = iface ? iface : "";
            while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                const char* name = nullptr;
                if (sd_bus_message_read(m, "s", &name) < 0 ||
                    !ReadProperty(m, interfaceName, name ? name : "", v, mountPoints, isFilesystem) ||
                    sd_bus_message_exit_container(m) < 0)
                    return std::nullopt;
            }
            // Leaves the property array, then the interface's entry.
            if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0)
                return std::nullopt;
        }
        // Leaves the interface array, then the object's entry.
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0)
            return std::nullopt;
        // Compared only after the object has been read to its end, since label and size belong to
        // another interface than the mount points and may come after them.
        if (isFilesystem)
            for (const auto& point : mountPoints)
                if (point == wanted)
                    return v;
    }
    return std::nullopt;
}

// The reply belongs to the caller and outlives the connection. The append function adds the
// arguments; a negative result from it stops the call before anything is sent.
bool Call(const std::string& objectPath, const char* iface, const char* method, std::uint64_t timeout,
          const std::function<int(sd_bus_message*)>& append, Message& reply, std::string* error)
{
    Bus bus;
    if (!bus.bus) {
        if (error)
            *error = "the disk service cannot be reached";
        return false;
    }
    Message call;
    Error e;
    int r = sd_bus_message_new_method_call(bus.bus, &call.m, kService, objectPath.c_str(), iface, method);
    if (r >= 0)
        r = append(call.m);
    if (r >= 0)
        r = sd_bus_call(bus.bus, call.m, timeout, &e.e, &reply.m);
    // The service's own message is preferred. Failures without one, such as in building the
    // message, are described from the result, which sd-bus gives as a negative errno.
    if (r < 0 && error)
        *error = e.e.message ? e.e.message : std::strerror(-r);
    return r >= 0;
}

// The zero is the number of entries: the methods expect an options dictionary even when it is
// empty.
int NoOptions(sd_bus_message* m) { return sd_bus_message_append(m, "a{sv}", 0); }

} // namespace

void SetUDisksOnSessionBusForTesting(bool session) { g_sessionBus = session; }

std::optional<UDisksVolume> UDisksVolumeMountedAt(const std::string& mountPath)
{
    Message reply;
    // This method takes no arguments, so the append function adds none and reports success.
    if (!Call(kManager, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", kCallTimeoutUs,
              [](sd_bus_message*) { return 0; }, reply, nullptr))
        return std::nullopt;
    // The wanted path loses its trailing slashes just as the mount points do; otherwise
    // "/media/stick/" would find nothing.
    return FindInObjects(reply.m, WithoutTrailingSlash(mountPath));
}

bool UDisksUnmount(const std::string& objectPath, std::string* error)
{
    Message reply;
    return Call(objectPath, kFilesystem, "Unmount", kCallTimeoutUs, NoOptions, reply, error);
}

std::optional<std::string> UDisksMount(const std::string& objectPath, std::string* error)
{
    Message reply;
    if (!Call(objectPath, kFilesystem, "Mount", kCallTimeoutUs, NoOptions, reply, error))
        return std::nullopt;
    const char* path = nullptr;
    if (sd_bus_message_read(reply.m, "s", &path) < 0 || !path)
        return std::nullopt;
    return std::string(path);
}

bool UDisksFormat(const std::string& objectPath, const std::string& type, const std::string& label, std::string* error)
{
    Message reply;
    // The arguments are the type and a dictionary of one entry, the label as a string variant.
    // Capturing by reference works because Call runs the function before it returns.
    return Call(objectPath, kBlock, "Format", kFormatTimeoutUs,
                [&](sd_bus_message* m) { return sd_bus_message_append(m, "sa{sv}", type.c_str(), 1, "label", "s", label.c_str()); },
                reply, error);
}

} // namespace QorPlatform::Foundation
