/*
 * Starts programs with posix_spawn, finds them on the search path and learns when they end. A
 * started child has to be reaped by one party: the caller through WaitForChild or ProcessMonitor,
 * or, for a detached program, a background thread. That thread asks about its own ids one at a
 * time, so it takes no status that another waiter needs.
 */
#include "Platform/Foundation/Task.h"

#include "Platform/Foundation/Log.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <mutex>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace QorPlatform::Foundation {

std::optional<pid_t> LaunchProcess(const std::string& executable, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // Room for the executable and the closing null as well. The pointers borrow the caller's
    // strings, which outlive the spawn call.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (result != 0) {
        Log("Task - cannot start %s: %s\n", executable.c_str(), std::strerror(result));
        return std::nullopt;
    }
    return pid;
}

namespace {

// The programs nobody waits for are reaped by one thread the process owns: it looks for
// ended children a few times a second while any is left, sleeps otherwise, and is told to
// stop and joined when the process ends.
class DetachedChildReaper {
public:
    static DetachedChildReaper& Shared()
    {
        static DetachedChildReaper reaper;
        return reaper;
    }
    void Add(pid_t pid)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_children.push_back(pid);
        }
        m_wake.notify_one();
    }
    ~DetachedChildReaper()
    {
        {
            // Set under the lock, so the change cannot fall between the thread's check of m_stop
            // and its wait, which would miss the wake-up.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    static constexpr auto kPollInterval = std::chrono::milliseconds(200);

    DetachedChildReaper() : m_thread([this] { Run(); }) {}
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            // A result of 0 means still running and keeps the id; ECHILD means there is nothing
            // left to reap.
            std::erase_if(m_children, [](pid_t child) {
                int status = 0;
                const pid_t r = ::waitpid(child, &status, WNOHANG);
                return r == child || (r < 0 && errno == ECHILD);
            });
            // Waiting releases the lock, so Add is not held up. A child added during a timed wait
            // is first looked at when the 200 ms are over.
            if (m_children.empty())
                m_wake.wait(lock, [this] { return m_stop || !m_children.empty(); });
            else
                m_wake.wait_for(lock, kPollInterval, [this] { return m_stop; });
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<pid_t> m_children;
    bool m_stop = false;
    std::thread m_thread; // last: starts once the rest is made
};

} // namespace

std::optional<pid_t> LaunchDetachedProcess(const std::string& executable, const std::vector<std::string>& arguments)
{
    const auto pid = LaunchProcess(executable, arguments);
    if (pid)
        DetachedChildReaper::Shared().Add(*pid);
    return pid;
}

std::string FindExecutableOnPath(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t colon = folders.find(':', start);
        const std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Empty and relative entries are skipped: "/usr/bin::tools:/bin" searches /usr/bin and
        // /bin.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            struct stat st;
            // Folders can carry the execute bit too, hence the test for a regular file.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string::npos)
            return {};
        start = colon + 1;
    }
}

std::optional<int> WaitForChild(pid_t pid)
{
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid)
            break;
        if (r < 0 && errno == EINTR)
            continue;
        return std::nullopt;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return std::nullopt;
}

ProcessMonitor::ProcessMonitor(pid_t pid) : m_pid(pid)
{
#ifdef SYS_pidfd_open
    // The descriptor stays tied to this process even if its id is given to another one later.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidfd < 0 && errno == ESRCH)
        m_ended = true;
#endif
}

ProcessMonitor::~ProcessMonitor()
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool ProcessMonitor::HasEnded()
{
    // The answer is kept: after reaping, the id may belong to another process.
    if (m_ended)
        return true;
    if (m_pidfd >= 0) {
        pollfd fd{m_pidfd, POLLIN, 0};
        m_ended = ::poll(&fd, 1, 0) > 0;
    } else {
        // Without process descriptors: a child of ours stays a zombie until reaped.
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            return m_ended = true;
        // Signal 0 only tests for existence; EPERM is a failure too, but means that the process is
        // there.
        m_ended = ::kill(m_pid, 0) != 0 && errno == ESRCH;
    }
    if (m_ended) {
        int status = 0;
        (void)::waitpid(m_pid, &status, WNOHANG); // not our child: ECHILD, nothing done
    }
    return m_ended;
}

} // namespace QorPlatform::Foundation
