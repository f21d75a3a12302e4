#include "Platform/Foundation/SaveTransaction.h"

#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <optional>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace QorPlatform::Foundation {

namespace {

// Read, not set and restored: umask(2) changes it for every thread of the process,
// and a file another thread creates meanwhile would get no mask at all.
mode_t ProcessUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6; // the XXXXXX mkstemp fills
constexpr std::string_view kBackupMark = ".old-";

// A name beside the target that nothing uses yet, for the old file during the renames.
std::string BackupName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::string name = target + std::string(kBackupMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (!Exists(name))
            return name;
    }
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Field 22 of /proc/PID/stat: when the process started, in clock ticks since boot. With
// the process id it names one process exactly, even after the id is reused.
std::optional<unsigned long long> StartTicks(long pid)
{
    const std::string path = pid == 0 ? std::string("/proc/self/stat") : "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr)
        return std::nullopt;
    char text[1024];
    const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    unsigned long long ticks = 0;
    // The command name may hold spaces and brackets: fields count from the last ')'.
    const char* close = std::strrchr(text, ')');
    if (close == nullptr ||
        std::sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &ticks) != 1)
        return std::nullopt;
    return ticks;
}

// When this process started: leftovers written before it belong to an earlier run.
std::chrono::system_clock::time_point ProcessStart()
{
    static const std::chrono::system_clock::time_point start = [] {
        const auto now = std::chrono::system_clock::now();
        long long bootSeconds = -1;
        if (std::FILE* stat = std::fopen("/proc/stat", "re")) {
            char line[256];
            while (bootSeconds < 0 && std::fgets(line, sizeof line, stat) != nullptr)
                if (std::sscanf(line, "btime %lld", &bootSeconds) != 1)
                    bootSeconds = -1;
            std::fclose(stat);
        }
        const std::optional<unsigned long long> ticks = StartTicks(0);
        const long hz = ::sysconf(_SC_CLK_TCK);
        if (bootSeconds < 0 || !ticks || hz <= 0)
            return now;
        const auto started = std::chrono::system_clock::time_point(std::chrono::seconds(bootSeconds)) +
                             std::chrono::milliseconds(static_cast<long long>(*ticks * 1000 / static_cast<unsigned long long>(hz)));
        return std::min(started, now);
    }();
    return start;
}

// This process's start ticks, as its temporary names record them; a forked child reads
// its own.
unsigned long long OwnStartTicks()
{
    static std::atomic<long> pid{0};
    static std::atomic<unsigned long long> ticks{0};
    if (pid.load() != ::getpid()) {
        ticks = StartTicks(0).value_or(0);
        pid = ::getpid();
    }
    return ticks.load();
}

void RemoveStaleTemporariesOnce(const std::string& target)
{
    static std::mutex mutex;
    static std::set<std::string> done;
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done.insert(folder).second)
            return;
    }
    SaveTransaction::RemoveStaleTemporaries(folder, ProcessStart());
}

} // namespace

namespace {

struct TemporaryWriterId {
    long pid = 0;                                // 0: the oldest form names no writer
    std::optional<unsigned long long> startTicks; // the writer's start, in today's form
};

// The writer named in a temporary name: "NAME.tmp-PID-TICKS-XXXXXX" (its process id and
// start ticks), the older "NAME.tmp-PID-XXXXXX" and "NAME.tmp-XXXXXX"; nothing when the
// name is not a temporary one.
std::optional<TemporaryWriterId> TemporaryWriter(std::string_view name)
{
    if (name.size() <= kTemporaryRandomLength)
        return std::nullopt;
    const std::string_view random = name.substr(name.size() - kTemporaryRandomLength);
    if (!std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    const std::string_view head = name.substr(0, name.size() - kTemporaryRandomLength);
    if (head.size() > kTemporaryMark.size() && head.substr(head.size() - kTemporaryMark.size()) == kTemporaryMark)
        return TemporaryWriterId{};
    if (head.empty() || head.back() != '-')
        return std::nullopt;
    const std::string_view withPid = head.substr(0, head.size() - 1);
    const auto mark = withPid.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view writer = withPid.substr(mark + kTemporaryMark.size());
    const auto dash = writer.find('-');
    const std::string_view pid = writer.substr(0, dash);
    const std::string_view ticks = dash == std::string_view::npos ? std::string_view() : writer.substr(dash + 1);
    if (!AllDigits(pid) || (dash != std::string_view::npos && !AllDigits(ticks)))
        return std::nullopt;
    TemporaryWriterId id;
    id.pid = std::strtol(std::string(pid).c_str(), nullptr, 10);
    if (dash != std::string_view::npos)
        id.startTicks = std::strtoull(std::string(ticks).c_str(), nullptr, 10);
    return id;
}

// A process that may still be writing: this one, or one that is alive.
bool WriterMayBeAlive(long pid)
{
    return pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// The writer a temporary name records, by process id and start ticks: one whose id now
// belongs to a process started at another tick is gone.
bool WriterMayBeAlive(long pid, unsigned long long startTicks)
{
    if (!WriterMayBeAlive(pid))
        return false;
    if (pid == ::getpid())
        return startTicks == OwnStartTicks();
    const std::optional<unsigned long long> now = StartTicks(pid);
    return !now || *now == startTicks;
}

} // namespace

bool SaveTransaction::IsTemporaryName(std::string_view name)
{
    return TemporaryWriter(name).has_value();
}

bool SaveTransaction::IsBackupName(std::string_view name)
{
    const auto mark = name.rfind(kBackupMark);
    if (mark == std::string_view::npos || mark == 0)
        return false;
    const std::string_view rest = name.substr(mark + kBackupMark.size());
    const auto dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) && AllDigits(rest.substr(dash + 1));
}

bool SaveTransaction::RemoveLeftoversOfKilledSaves(const std::string& folder)
{
    return RemoveStaleTemporaries(folder, ProcessStart());
}

bool SaveTransaction::RemoveStaleTemporaries(const std::string& folder, std::chrono::system_clock::time_point olderThan)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool any = false;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (IsTemporaryName(name) || IsBackupName(name))
            names.emplace_back(name);
    }
    ::closedir(dir);
    const uid_t me = ::geteuid();
    const auto limit = std::chrono::duration_cast<std::chrono::nanoseconds>(olderThan.time_since_epoch()).count();
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        if (const std::optional<TemporaryWriterId> writer = TemporaryWriter(name)) {
            // A save of another process may still be under way: a file whose writer (named
            // by id and start ticks) has gone is stale whenever it was written; the older
            // forms go by their age too, the oldest by its age alone.
            const long long written = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
            const bool stale = writer->startTicks ? !WriterMayBeAlive(writer->pid, *writer->startTicks)
                                                  : written < limit && (writer->pid == 0 || !WriterMayBeAlive(writer->pid));
            if (stale && ::unlink(path.c_str()) == 0) {
                Log("removed %s, left by a save that did not finish\n", path.c_str());
                any = true;
            }
            continue;
        }
        // A second name keeps the old file's time, so the writer's process tells instead:
        // one still running (or this one) may yet need it.
        const auto mark = name.rfind(kBackupMark);
        const std::string_view rest = std::string_view(name).substr(mark + kBackupMark.size());
        const long pid = std::strtol(std::string(rest.substr(0, rest.find('-'))).c_str(), nullptr, 10);
        if (WriterMayBeAlive(pid))
            continue;
        const std::string target = folder + "/" + name.substr(0, mark);
        if (!Exists(target)) {
            if (::rename(path.c_str(), target.c_str()) == 0) {
                Log("put %s back, moved aside by a save that did not finish\n", target.c_str());
                any = true;
            }
        } else if (::unlink(path.c_str()) == 0) {
            Log("removed %s, left by a save that did not finish\n", path.c_str());
            any = true;
        }
    }
    return any;
}

namespace {

} // namespace

int SaveFileCalls::MakeTemporary(std::vector<char>& nameTemplate)
{
    return ::mkstemp(nameTemplate.data());
}

ssize_t SaveFileCalls::Write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

int SaveFileCalls::Fsync(int fd)
{
    return ::fsync(fd);
}

int SaveFileCalls::Close(int fd)
{
    return ::close(fd);
}

int SaveFileCalls::Link(const char* from, const char* to)
{
    return ::link(from, to);
}

int SaveFileCalls::Rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int SaveFileCalls::Unlink(const char* path)
{
    return ::unlink(path);
}

struct SaveTransaction::Entry {
    std::string target;
    std::string temporary;      // empty once renamed over the target
    std::string backup;         // the old target's second name, when there was one
    bool hadOld = false;
    bool backupIsLink = false;  // else the old file is renamed aside before the swap
    bool movedAside = false;
    bool replaced = false;
};

namespace {

thread_local std::string t_lastFailure;

} // namespace

SaveTransaction::SaveTransaction(SaveFileCalls* calls) : m_calls(calls)
{
    static SaveFileCalls posix;
    if (m_calls == nullptr)
        m_calls = &posix;
    t_lastFailure.clear();
}

std::string SaveTransaction::LastFailure()
{
    return t_lastFailure;
}

void SaveTransaction::Fail(const std::string& path, int error)
{
    m_failed = true;
    if (!m_failure.empty())
        return;
    std::string reason = error != 0 ? std::strerror(error) : "the system wrote nothing more";
    // "Permission denied" reads as part of the sentence it ends.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' && (reason.size() < 2 || reason[1] < 'A' || reason[1] > 'Z'))
        reason[0] = char(reason[0] - 'A' + 'a');
    m_failure = (path.empty() ? std::string("the file") : path) + ": " + reason;
    t_lastFailure = m_failure;
}

SaveTransaction::~SaveTransaction()
{
    Abort();
}

bool SaveTransaction::Stage(const std::string& utf8Path, std::string_view bytes)
{
    return Stage(utf8Path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool SaveTransaction::Stage(const std::string& utf8Path, std::span<const std::uint8_t> bytes)
{
    return BeginStage(utf8Path) && AppendToStage(bytes) && EndStage();
}

bool SaveTransaction::BeginStage(const std::string& utf8Path)
{
    if (utf8Path.empty() || m_openFd >= 0) {
        Fail(utf8Path, EINVAL);
        return false;
    }
    RemoveStaleTemporariesOnce(utf8Path);
    // The writer's process id in the name tells a later run whether the file is stale.
    const std::string pattern = utf8Path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                                std::to_string(OwnStartTicks()) + "-" + std::string(kTemporaryRandomLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    errno = 0;
    const int fd = m_calls->MakeTemporary(name);
    if (fd < 0) {
        Fail(utf8Path, errno);
        return false;
    }
    // mkstemp makes the file private; a replaced file keeps the usual permissions.
    if (!m_private)
        ::fchmod(fd, 0666 & ~ProcessUmask());
    m_openFd = fd;
    m_openTarget = utf8Path;
    m_openTemporary = name.data();
    return true;
}

bool SaveTransaction::AppendToStage(std::span<const std::uint8_t> bytes)
{
    if (m_openFd < 0 || m_failed) {
        Fail(m_openTarget, m_openFd < 0 ? EBADF : 0);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = m_calls->Write(m_openFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(m_openTarget, n < 0 ? errno : ENOSPC); // a write that takes nothing: the volume is full
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SaveTransaction::EndStage()
{
    if (m_openFd < 0) {
        Fail(m_openTarget, EBADF);
        return false;
    }
    bool ok = !m_failed;
    int error = 0;
    errno = 0;
    if (ok && m_calls->Fsync(m_openFd) != 0)
        ok = false, error = errno;
    errno = 0;
    if (m_calls->Close(m_openFd) != 0)
        ok = false, error = error != 0 ? error : errno;
    m_openFd = -1;
    if (!ok) {
        m_calls->Unlink(m_openTemporary.c_str());
        Fail(m_openTarget, error);
        return false;
    }
    Entry e;
    e.target = std::move(m_openTarget);
    e.temporary = std::move(m_openTemporary);
    m_entries.push_back(std::move(e));
    return true;
}

bool SaveTransaction::Commit()
{
    if (m_failed || m_entries.empty() || m_openFd >= 0) {
        if (!m_failed && m_openFd >= 0)
            Fail(m_openTarget, EBUSY);
        Abort();
        return false;
    }
    // The old files keep a second name until every new one is in place: a hard link
    // where the volume has them, else (FAT media) a rename aside just before the swap.
    for (Entry& e : m_entries) {
        // A file never takes a folder's place (the folder would be moved aside).
        if (IsFolder(e.target)) {
            Fail(e.target, EISDIR);
            Abort();
            return false;
        }
    }
    for (Entry& e : m_entries) {
        e.hadOld = Exists(e.target);
        if (e.hadOld) {
            e.backup = BackupName(e.target);
            e.backupIsLink = m_calls->Link(e.target.c_str(), e.backup.c_str()) == 0;
        }
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.hadOld && !e.backupIsLink) {
            errno = 0;
            if (m_calls->Rename(e.target.c_str(), e.backup.c_str()) != 0) {
                Fail(e.target, errno);
                RollBack(i);
                return false;
            }
            e.movedAside = true;
        }
        errno = 0;
        if (m_calls->Rename(e.temporary.c_str(), e.target.c_str()) != 0) {
            Fail(e.target, errno);
            if (e.movedAside && m_calls->Rename(e.backup.c_str(), e.target.c_str()) == 0)
                e.movedAside = false;
            RollBack(i);
            return false;
        }
        e.temporary.clear();
        e.replaced = true;
    }
    // Files the new save no longer has go only now that it is complete.
    for (const std::string& doomed : m_removals) {
        const bool staged = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.target == doomed; });
        if (!staged && m_calls->Unlink(doomed.c_str()) != 0 && errno != ENOENT)
            Log("%s could not be removed after the save\n", doomed.c_str());
    }
    m_removals.clear();
    for (Entry& e : m_entries)
        if (e.backupIsLink || e.movedAside)
            m_calls->Unlink(e.backup.c_str());
    m_entries.clear();
    return true;
}

void SaveTransaction::StageRemoval(const std::string& utf8Path)
{
    if (!utf8Path.empty())
        m_removals.push_back(utf8Path);
}

void SaveTransaction::RollBack(std::size_t renamed)
{
    for (std::size_t j = renamed; j-- > 0;) {
        Entry& e = m_entries[j];
        if (!e.hadOld) {
            if (m_calls->Unlink(e.target.c_str()) == 0)
                e.replaced = false;
        } else if (m_calls->Rename(e.backup.c_str(), e.target.c_str()) == 0) {
            e.replaced = false;
            e.movedAside = false;
            e.backupIsLink = false; // the second name is gone
        }
    }
    Abort();
}

void SaveTransaction::Abort()
{
    if (m_openFd >= 0) {
        m_calls->Close(m_openFd);
        m_calls->Unlink(m_openTemporary.c_str());
        m_openFd = -1;
    }
    for (Entry& e : m_entries) {
        if (!e.temporary.empty())
            m_calls->Unlink(e.temporary.c_str());
        // A link to an old file still in place is only a second name. An old file that
        // could not be put back stays under its backup name rather than be lost.
        if (e.backupIsLink && !e.replaced)
            m_calls->Unlink(e.backup.c_str());
    }
    m_entries.clear();
    m_removals.clear();
    m_failed = false;
}

} // namespace QorPlatform::Foundation
