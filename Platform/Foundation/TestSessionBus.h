#pragma once
// A private D-Bus session bus for tests: starts its own dbus-daemon, points
// DBUS_SESSION_BUS_ADDRESS at it (so children started later use it too) and stops
// the daemon when destroyed. The process keeps its bus connections once made, so a
// test program uses one bus throughout: Shared().
#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

struct sd_bus;

namespace QorPlatform::Foundation {

class TestSessionBus {
public:
    // Started on first use, stopped when the process exits.
    static TestSessionBus& Shared();

    TestSessionBus();
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    // False when no daemon could be started within a few seconds.
    bool IsRunning() const { return !m_address.empty(); }
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

// A desktop notification server on the session bus for tests: takes the server's name,
// answers every notice and keeps its summary and body, until destroyed.
class FakeNotificationServer {
public:
    FakeNotificationServer();
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool IsServing() const { return m_bus != nullptr; }
    // (summary, body) of each notice so far.
    std::vector<std::pair<std::string, std::string>> Received();
    // Called for each notice the server answers.
    void Keep(std::string summary, std::string body);

private:
    sd_bus* m_bus = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_received;
};

} // namespace QorPlatform::Foundation
