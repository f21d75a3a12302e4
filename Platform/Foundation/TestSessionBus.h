#pragma once
// A private D-Bus session bus for tests: starts its own dbus-daemon, points
// DBUS_SESSION_BUS_ADDRESS at it (so children started later use it too) and stops
// the daemon when destroyed.
#include <string>
#include <sys/types.h>

namespace QorPlatform::Foundation {

class TestSessionBus {
public:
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
