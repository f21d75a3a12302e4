#pragma once
// Starting other programs with an argument vector (never through a shell) and
// noticing when a process ends.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace QorPlatform::Foundation {

// Starts executable with arguments (argv[0] is the executable) and this process's
// environment; the process id, or nothing (with a log line) when it cannot start.
std::optional<pid_t> LaunchProcess(const std::string& executable, const std::vector<std::string>& arguments);

// The same for a program nobody waits for (a viewer, the preferences, a browser): it is
// reaped when it ends, so no zombie stays behind. The id is for log lines only, as it
// may belong to another process once this one has ended.
std::optional<pid_t> LaunchDetachedProcess(const std::string& executable, const std::vector<std::string>& arguments);

// The first executable file of that name in the folders of $PATH; empty when none.
std::string FindExecutableOnPath(const std::string& name);

// Waits for a child of ours to end; its exit status (128 + signal when killed), or
// nothing when it is no child of ours.
std::optional<int> WaitForChild(pid_t pid);

// Watches one process, a child of ours or not.
class ProcessMonitor {
public:
    explicit ProcessMonitor(pid_t pid);
    ~ProcessMonitor();
    ProcessMonitor(const ProcessMonitor&) = delete;
    ProcessMonitor& operator=(const ProcessMonitor&) = delete;

    // True once the process has ended; a child of ours is then reaped. Never blocks.
    bool HasEnded();

private:
    pid_t m_pid;
    int m_pidfd = -1;
    bool m_ended = false;
};

} // namespace QorPlatform::Foundation
