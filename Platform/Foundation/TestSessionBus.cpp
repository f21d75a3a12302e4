#include "Platform/Foundation/TestSessionBus.h"

#include <systemd/sd-bus.h>

#include <cerrno>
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
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                    const_cast<char*>("--nopidfile"), const_cast<char*>("--print-address=1"), nullptr};
    const int spawned = ::posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        m_pid = -1;
        ::close(out[0]);
        return;
    }
    // The daemon prints its address on one line once it listens.
    std::string line;
    for (;;) {
        pollfd fd{out[0], POLLIN, 0};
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
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

namespace {

int OnNotify(sd_bus_message* message, void* self, sd_bus_error*)
{
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    if (sd_bus_message_read(message, "susss", &app, &replaces, &icon, &summary, &body) < 0)
        return -EINVAL;
    static_cast<FakeNotificationServer*>(self)->Keep(summary, body);
    return sd_bus_reply_method_return(message, "u", std::uint32_t(1));
}

} // namespace

void FakeNotificationServer::Keep(std::string summary, std::string body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.emplace_back(std::move(summary), std::move(body));
}

FakeNotificationServer::FakeNotificationServer()
{
    static const sd_bus_vtable methods[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return;
    if (sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                 methods, this) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0) {
        sd_bus_flush_close_unref(bus);
        return;
    }
    m_bus = bus;
    m_thread = std::thread([this] {
        // Bounded waits, so that the destructor's stop is seen at once.
        while (!m_stop.load()) {
            if (sd_bus_process(m_bus, nullptr) > 0)
                continue;
            sd_bus_wait(m_bus, 50000);
        }
    });
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_bus != nullptr)
        sd_bus_flush_close_unref(m_bus);
}

std::vector<std::pair<std::string, std::string>> FakeNotificationServer::Received()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

} // namespace QorPlatform::Foundation
