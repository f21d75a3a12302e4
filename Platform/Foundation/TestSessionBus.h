#pragma once
// A private D-Bus session bus for tests: starts its own dbus-daemon, points
// DBUS_SESSION_BUS_ADDRESS at it (so children started later use it too) and stops
// the daemon when destroyed. The daemon runs in a process group of its own under a
// watchdog that ends it when this process goes, however it ends, so no daemon stays
// behind holding the test's output. The process keeps its bus connections once made,
// so a test program uses one bus throughout: Shared().
#include <atomic>
#include <cstdint>
#include <memory>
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
    pid_t m_pid = -1; // the watchdog, leader of the daemon's process group
    int m_lifeline = -1;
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

// The desktop's settings portal for tests: answers ReadOne (unless it plays an older
// portal) and Read of the colour scheme (0 none, 1 dark, 2 light) and announces each
// change with SettingChanged, until destroyed.
class FakeSettingsPortal {
public:
    explicit FakeSettingsPortal(std::uint32_t scheme, bool answersReadOne = true);
    ~FakeSettingsPortal();
    FakeSettingsPortal(const FakeSettingsPortal&) = delete;
    FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;

    bool IsServing() const { return m_bus != nullptr; }
    std::uint32_t ColorScheme() const { return m_scheme.load(); }
    void SetColorScheme(std::uint32_t scheme);

private:
    static constexpr std::uint32_t kNothingToAnnounce = 0xFFFFFFFF;
    std::atomic<std::uint32_t> m_scheme, m_announce{kNothingToAnnounce};
    sd_bus* m_bus = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A disk service on the session bus for tests: serves the block devices given (each with
// a file system, mounted where given), answers unmount, mount and format as the real
// service does, and keeps each call ("Unmount <object>", "Mount <object>",
// "Format <object> <type> label=<label>").
class FakeUDisks2 {
public:
    struct Volume {
        std::string objectPath, device, label, idType = "vfat";
        std::uint64_t size = 0;
        std::string mountPoint; // empty: not mounted
    };
    explicit FakeUDisks2(std::vector<Volume> volumes);
    ~FakeUDisks2();
    FakeUDisks2(const FakeUDisks2&) = delete;
    FakeUDisks2& operator=(const FakeUDisks2&) = delete;

    bool IsServing() const { return m_bus != nullptr; }
    std::vector<std::string> Calls();
    // Answers of the service's handlers (on its own thread).
    struct Impl;

private:
    sd_bus* m_bus = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorPlatform::Foundation
