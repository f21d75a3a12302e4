#pragma once
// A private D-Bus session bus for tests: starts its own dbus-daemon, points
// DBUS_SESSION_BUS_ADDRESS at it (so children started later use it too) and stops
// the daemon when destroyed. The process keeps its bus connections once made, so a
// test program uses one bus throughout: Shared().
#include <string>
#include <sys/types.h>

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

} // namespace QorPlatform::Foundation
