/*
 * Gives tests a private D-Bus session bus and fake desktop services on it. The bus starts once, on
 * first use, and puts its address in DBUS_SESSION_BUS_ADDRESS, where sd-bus looks when a fake
 * opens its connection, so the bus must be up before a fake is made. Each fake takes a well-known
 * name through ServeName and answers on its own thread, which alone uses the connection until it
 * is joined; the test's thread exchanges data with it through mutexes and atomics. A fake's
 * destructor joins that thread before the members go away.
 */
#include "Platform/Foundation/TestSessionBus.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <functional>
#include <map>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace QorPlatform::Foundation {

TestSessionBus& TestSessionBus::Shared()
{
    static TestSessionBus bus;
    return bus;
}

TestSessionBus::TestSessionBus()
{
    // Close-on-exec keeps the lifeline's writing end out of other programs this process starts; a
    // copy there would keep the watchdog waiting after this process died.
    int out[2], lifeline[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    if (::pipe2(lifeline, O_CLOEXEC) != 0) {
        ::close(out[0]), ::close(out[1]);
        return;
    }
    // A watchdog shell leads a process group of its own with the daemon in it; it holds
    // the lifeline's reading end, whose writing end only this process holds, and ends the
    // group once that end closes: when this bus is destroyed or this process dies.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output pipe goes first: if out[1] happened to be descriptor 3, the next action would
    // overwrite it. The copies made by dup2 stay open in the shell, while the close-on-exec
    // originals do not.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], 3);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group whose id is the shell's own process id, so a signal to -m_pid
    // reaches shell and daemon but not the test process.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The daemon runs in the background with descriptor 3 closed, and the shell blocks in read
    // until the lifeline closes. A kill of process 0 then signals the shell's whole group, itself
    // included.
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>("dbus-daemon --session --nofork --nopidfile --print-address=1 3<&- &\n"
                                      "read -r line <&3\n"
                                      "kill -TERM 0"),
                    nullptr};
    const int spawned = ::posix_spawn(&m_pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(lifeline[0]);
    if (spawned != 0) {
        m_pid = -1;
        ::close(out[0]);
        ::close(lifeline[1]);
        return;
    }
    m_lifeline = lifeline[1];
    // The daemon prints its address on one line once it listens.
    std::string line;
    for (;;) {
        pollfd fd{out[0], POLLIN, 0};
        // The shell holds the pipe's writing end too, so a daemon that fails to start gives no end
        // of file; the ten-second limit on each byte ends the wait instead.
        if (::poll(&fd, 1, 10000) <= 0)
            break;
        char c = 0;
        if (::read(out[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    ::close(out[0]);
    if (line.empty())
        return;
    m_address = line;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

TestSessionBus::~TestSessionBus()
{
    // The group is signalled directly as well as through the closed lifeline. Only the shell is
    // this process's own child, so it alone is reaped here.
    if (m_pid > 0) {
        ::close(m_lifeline);
        ::kill(-m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

namespace {

// Takes the name on the session bus with the handlers `add` installs and answers on a
// thread of its own; bounded waits, so that a stop is seen at once. Null when the bus or
// the name cannot be had.
// `between`, when given, runs on that thread between messages (the bus is its alone).
sd_bus* ServeName(const char* name, const std::function<int(sd_bus*)>& add, std::atomic<bool>& stop, std::thread& thread,
                  std::function<void(sd_bus*)> between = {})
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return nullptr;
    // The handlers go in before the name is requested, so a client that sees the name finds them
    // ready. With flags 0 the request fails when another connection owns the name, such as a
    // second fake of the same kind.
    if (add(bus) < 0 || sd_bus_request_name(bus, name, 0) < 0) {
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    thread = std::thread([bus, &stop, between = std::move(between)] {
        while (!stop.load()) {
            if (between)
                between(bus);
            if (sd_bus_process(bus, nullptr) > 0)
                continue;
            // The limit is in microseconds: an idle thread looks at stop and runs `between` about
            // every 50 ms.
            sd_bus_wait(bus, 50000);
        }
    });
    return bus;
}

// Joins before closing, since the thread uses the bus until it ends. A null bus and a thread that
// never started are accepted, which is the state after ServeName fails.
void StopServing(sd_bus* bus, std::atomic<bool>& stop, std::thread& thread)
{
    stop.store(true);
    if (thread.joinable())
        thread.join();
    if (bus != nullptr)
        sd_bus_flush_close_unref(bus);
}

int OnNotify(sd_bus_message* message, void* self, sd_bus_error*)
{
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    if (sd_bus_message_read(message, "susss", &app, &replaces, &icon, &summary, &body) < 0)
        return -EINVAL;
    static_cast<FakeNotificationServer*>(self)->Keep(summary, body);
    // Every notification is given the id 1, whatever it asked to replace.
    return sd_bus_reply_method_return(message, "u", std::uint32_t(1));
}

} // namespace

// Runs on the serving thread while Received may run on the test's, hence the lock.
void FakeNotificationServer::Keep(std::string summary, std::string body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.emplace_back(std::move(summary), std::move(body));
}

FakeNotificationServer::FakeNotificationServer()
{
    // Static because sd-bus keeps a pointer to the table instead of copying it.
    static const sd_bus_vtable methods[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    m_bus = ServeName(
        "org.freedesktop.Notifications",
        [&](sd_bus* bus) {
            return sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                            methods, this);
        },
        m_stop, m_thread);
}

FakeNotificationServer::~FakeNotificationServer() { StopServing(m_bus, m_stop, m_thread); }

std::vector<std::pair<std::string, std::string>> FakeNotificationServer::Received()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

namespace {

int AppendColorScheme(sd_bus_message* reply, std::uint32_t scheme, bool wrapped)
{
    // Read wraps the value in one variant more than ReadOne does.
    int r = wrapped ? sd_bus_message_open_container(reply, 'v', "v") : 0;
    // For scheme 2, ReadOne yields a variant holding the number 2, and Read a variant holding that
    // variant.
    if (r >= 0)
        r = sd_bus_message_append(reply, "v", "u", scheme);
    if (r >= 0 && wrapped)
        r = sd_bus_message_close_container(reply);
    return r;
}

int OnReadSetting(sd_bus_message* m, void* self, sd_bus_error* error, bool wrapped)
{
    const char *ns = nullptr, *key = nullptr;
    if (sd_bus_message_read(m, "ss", &ns, &key) < 0)
        return -EINVAL;
    if (std::string(ns) != "org.freedesktop.appearance" || std::string(key) != "color-scheme")
        return sd_bus_error_set(error, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = AppendColorScheme(reply, static_cast<FakeSettingsPortal*>(self)->ColorScheme(), wrapped);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int OnReadOne(sd_bus_message* m, void* self, sd_bus_error* error) { return OnReadSetting(m, self, error, false); }
int OnRead(sd_bus_message* m, void* self, sd_bus_error* error) { return OnReadSetting(m, self, error, true); }

} // namespace

FakeSettingsPortal::FakeSettingsPortal(std::uint32_t scheme, bool answersReadOne) : m_scheme(scheme)
{
    static const sd_bus_vtable both[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ReadOne", "ss", "v", &OnReadOne, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Read", "ss", "v", &OnRead, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("SettingChanged", "ssv", 0),
        SD_BUS_VTABLE_END,
    };
    // Without ReadOne in the table, sd-bus answers such a call with an unknown-method error, and a
    // client has to use Read.
    static const sd_bus_vtable readOnly[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Read", "ss", "v", &OnRead, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("SettingChanged", "ssv", 0),
        SD_BUS_VTABLE_END,
    };
    m_bus = ServeName(
        "org.freedesktop.portal.Desktop",
        [&](sd_bus* bus) {
            return sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                            answersReadOne ? both : readOnly, this);
        },
        m_stop, m_thread,
        [this](sd_bus* bus) {
            // Taking and clearing the value in one step sends each announcement once. Two changes
            // made before the thread looks again lead to one signal, carrying the later scheme.
            const std::uint32_t announce = m_announce.exchange(kNothingToAnnounce);
            if (announce == kNothingToAnnounce)
                return;
            sd_bus_message* signal = nullptr;
            int r = sd_bus_message_new_signal(bus, &signal, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                              "SettingChanged");
            if (r >= 0)
                r = sd_bus_message_append(signal, "ssv", "org.freedesktop.appearance", "color-scheme", "u", announce);
            if (r >= 0)
                sd_bus_send(bus, signal, nullptr);
            sd_bus_message_unref(signal);
            sd_bus_flush(bus);
        });
}

FakeSettingsPortal::~FakeSettingsPortal() { StopServing(m_bus, m_stop, m_thread); }

void FakeSettingsPortal::SetColorScheme(std::uint32_t scheme)
{
    // The scheme is stored before the announcement, so a client that reads the setting on
    // receiving the signal gets the new value. The signal itself goes out from the serving thread,
    // normally within about 50 ms.
    m_scheme.store(scheme);
    m_announce.store(scheme);
}

// State shared by the serving thread and the test's thread, guarded by the mutex. Bus calls change
// the volumes in place, so a later listing shows the result; unmountedFrom maps an object path to
// the place it was last mounted.
struct FakeUDisks2::Impl {
    std::mutex mutex;
    std::vector<Volume> volumes;
    std::vector<std::string> calls;
    std::map<std::string, std::string> unmountedFrom;
};

namespace {

int AppendByteString(sd_bus_message* m, const std::string& text)
{
    // The closing zero byte is part of the array: "/dev/sdx1" is sent as 10 bytes.
    return sd_bus_message_append_array(m, 'y', text.c_str(), text.size() + 1);
}

int AppendObjects(sd_bus_message* r, const std::vector<FakeUDisks2::Volume>& volumes)
{
    // The nesting is object path, interface name, property name, value. k carries the first error
    // past the later steps, and the caller then drops the half-built reply.
    int k = sd_bus_message_open_container(r, 'a', "{oa{sa{sv}}}");
    for (const auto& v : volumes) {
        if (k >= 0) k = sd_bus_message_open_container(r, 'e', "oa{sa{sv}}");
        if (k >= 0) k = sd_bus_message_append(r, "o", v.objectPath.c_str());
        if (k >= 0) k = sd_bus_message_open_container(r, 'a', "{sa{sv}}");
        // The block device.
        if (k >= 0) k = sd_bus_message_open_container(r, 'e', "sa{sv}");
        if (k >= 0) k = sd_bus_message_append(r, "s", "org.freedesktop.UDisks2.Block");
        if (k >= 0) k = sd_bus_message_open_container(r, 'a', "{sv}");
        if (k >= 0) k = sd_bus_message_open_container(r, 'e', "sv");
        if (k >= 0) k = sd_bus_message_append(r, "s", "Device");
        if (k >= 0) k = sd_bus_message_open_container(r, 'v', "ay");
        if (k >= 0) k = AppendByteString(r, v.device);
        if (k >= 0) k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_append(r, "{sv}", "IdLabel", "s", v.label.c_str());
        if (k >= 0) k = sd_bus_message_append(r, "{sv}", "IdType", "s", v.idType.c_str());
        if (k >= 0) k = sd_bus_message_append(r, "{sv}", "Size", "t", v.size);
        if (k >= 0) k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_close_container(r);
        // Its file system and where it is mounted.
        if (k >= 0) k = sd_bus_message_open_container(r, 'e', "sa{sv}");
        if (k >= 0) k = sd_bus_message_append(r, "s", "org.freedesktop.UDisks2.Filesystem");
        if (k >= 0) k = sd_bus_message_open_container(r, 'a', "{sv}");
        if (k >= 0) k = sd_bus_message_open_container(r, 'e', "sv");
        if (k >= 0) k = sd_bus_message_append(r, "s", "MountPoints");
        if (k >= 0) k = sd_bus_message_open_container(r, 'v', "aay");
        if (k >= 0) k = sd_bus_message_open_container(r, 'a', "ay");
        // An unmounted volume still has the property, with an empty list.
        if (k >= 0 && !v.mountPoint.empty()) k = AppendByteString(r, v.mountPoint);
        // Closes the list, the variant, the property entry and the property array; the three
        // closes after the loop end the interface entry, the interface array and the object's
        // entry.
        for (int i = 0; i < 4 && k >= 0; ++i)
            k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_close_container(r);
        if (k >= 0) k = sd_bus_message_close_container(r);
    }
    if (k >= 0) k = sd_bus_message_close_container(r);
    return k;
}

int OnUDisks(sd_bus_message* m, void* self, sd_bus_error* error)
{
    auto& impl = *static_cast<FakeUDisks2::Impl*>(self);
    const std::string path = sd_bus_message_get_path(m) ? sd_bus_message_get_path(m) : "";
    std::unique_lock<std::mutex> lock(impl.mutex);
    if (sd_bus_message_is_method_call(m, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects")) {
        sd_bus_message* reply = nullptr;
        int k = sd_bus_message_new_method_return(m, &reply);
        if (k >= 0) k = AppendObjects(reply, impl.volumes);
        if (k >= 0) k = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        // 0 would tell sd-bus that the call was not handled, so success is reported as 1.
        return k < 0 ? k : 1;
    }
    FakeUDisks2::Volume* volume = nullptr;
    for (auto& v : impl.volumes)
        if (v.objectPath == path)
            volume = &v;
    if (!volume)
        return 0;
    if (sd_bus_message_is_method_call(m, "org.freedesktop.UDisks2.Filesystem", "Unmount")) {
        // Logged before the check, so Calls lists refused requests too.
        impl.calls.push_back("Unmount " + path);
        if (volume->mountPoint.empty())
            return sd_bus_error_set(error, "org.freedesktop.UDisks2.Error.NotMounted", "not mounted");
        impl.unmountedFrom[path] = volume->mountPoint;
        volume->mountPoint.clear();
        return sd_bus_reply_method_return(m, "");
    }
    if (sd_bus_message_is_method_call(m, "org.freedesktop.UDisks2.Filesystem", "Mount")) {
        impl.calls.push_back("Mount " + path);
        // Where it was, as the real service mounts a volume again under its label.
        const auto was = impl.unmountedFrom.find(path);
        // A volume labelled USB with no remembered place goes to /media/fake/USB.
        volume->mountPoint = was != impl.unmountedFrom.end() ? was->second : "/media/fake/" + volume->label;
        return sd_bus_reply_method_return(m, "s", volume->mountPoint.c_str());
    }
    if (sd_bus_message_is_method_call(m, "org.freedesktop.UDisks2.Block", "Format")) {
        const char* type = nullptr;
        if (sd_bus_message_read(m, "s", &type) < 0 || sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
            return -EINVAL;
        std::string label;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            const char* value = nullptr;
            if (sd_bus_message_read(m, "s", &key) < 0)
                return -EINVAL;
            // Only the label option is used, but the other values have to be skipped, because an
            // entry cannot be left before it is read to its end.
            if (std::string(key) == "label" && sd_bus_message_read(m, "v", "s", &value) >= 0)
                label = value;
            else if (sd_bus_message_skip(m, "v") < 0)
                return -EINVAL;
            sd_bus_message_exit_container(m);
        }
        // For type vfat and label DATA the entry ends in "vfat label=DATA"; without a label option
        // it ends in "label=".
        impl.calls.push_back("Format " + path + " " + type + " label=" + label);
        if (!volume->mountPoint.empty())
            return sd_bus_error_set(error, "org.freedesktop.UDisks2.Error.DeviceBusy", "mounted");
        volume->label = label;
        volume->idType = type;
        return sd_bus_reply_method_return(m, "");
    }
    return 0;
}

} // namespace

FakeUDisks2::FakeUDisks2(std::vector<Volume> volumes) : m_impl(std::make_unique<Impl>())
{
    // Filled in before ServeName starts the thread that reads it.
    m_impl->volumes = std::move(volumes);
    m_bus = ServeName(
        "org.freedesktop.UDisks2",
        [&](sd_bus* bus) { return sd_bus_add_fallback(bus, nullptr, "/org/freedesktop/UDisks2", &OnUDisks, m_impl.get()); },
        m_stop, m_thread);
}

FakeUDisks2::~FakeUDisks2() { StopServing(m_bus, m_stop, m_thread); }

std::vector<std::string> FakeUDisks2::Calls()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->calls;
}

} // namespace QorPlatform::Foundation
