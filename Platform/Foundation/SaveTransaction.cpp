#include "Platform/Foundation/SaveTransaction.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// A name beside the target that nothing uses yet, for the old file during the renames.
std::string BackupName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::string name = target + ".old-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (!Exists(name))
            return name;
    }
}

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

SaveTransaction::SaveTransaction(SaveFileCalls* calls) : m_calls(calls)
{
    static SaveFileCalls posix;
    if (m_calls == nullptr)
        m_calls = &posix;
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
        m_failed = true;
        return false;
    }
    const std::string pattern = utf8Path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = m_calls->MakeTemporary(name);
    if (fd < 0) {
        m_failed = true;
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
        m_failed = true;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_calls->Write(m_openFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SaveTransaction::EndStage()
{
    if (m_openFd < 0) {
        m_failed = true;
        return false;
    }
    bool ok = !m_failed;
    if (ok && m_calls->Fsync(m_openFd) != 0)
        ok = false;
    if (m_calls->Close(m_openFd) != 0)
        ok = false;
    m_openFd = -1;
    if (!ok) {
        m_calls->Unlink(m_openTemporary.c_str());
        m_failed = true;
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
        Abort();
        return false;
    }
    // The old files keep a second name until every new one is in place: a hard link
    // where the volume has them, else (FAT media) a rename aside just before the swap.
    for (Entry& e : m_entries) {
        // A file never takes a folder's place (the folder would be moved aside).
        if (IsFolder(e.target)) {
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
            if (m_calls->Rename(e.target.c_str(), e.backup.c_str()) != 0) {
                RollBack(i);
                return false;
            }
            e.movedAside = true;
        }
        if (m_calls->Rename(e.temporary.c_str(), e.target.c_str()) != 0) {
            if (e.movedAside && m_calls->Rename(e.backup.c_str(), e.target.c_str()) == 0)
                e.movedAside = false;
            RollBack(i);
            return false;
        }
        e.temporary.clear();
        e.replaced = true;
    }
    for (Entry& e : m_entries)
        if (e.backupIsLink || e.movedAside)
            m_calls->Unlink(e.backup.c_str());
    m_entries.clear();
    return true;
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
    m_failed = false;
}

} // namespace QorPlatform::Foundation
