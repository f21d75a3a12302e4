#pragma once
// One save of one or more files (a design with its side files, a design split over
// several files): every file is first written to a temporary file beside its target
// and synced, then all are renamed over their targets. When any step fails, the files
// already renamed are put back, so the user's old files stay as they were and no
// temporary file is left behind. Files the save makes obsolete are removed only after
// every new file is in place.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace QorPlatform::Foundation {

// The system calls a save makes. The defaults are the POSIX calls; tests override one
// to inject a failure.
class SaveFileCalls {
public:
    virtual ~SaveFileCalls() = default;
    // mkstemp: fills the XXXXXX of the template, returns a descriptor or -1.
    virtual int MakeTemporary(std::vector<char>& nameTemplate);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Link(const char* from, const char* to);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

class SaveTransaction {
public:
    // calls: nullptr for the POSIX calls; else used (not owned) for the whole save.
    explicit SaveTransaction(SaveFileCalls* calls = nullptr);
    // Without a successful Commit every staged temporary file is removed.
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Writes the bytes to a temporary file beside the UTF-8 target and syncs it. False
    // when any step failed; the transaction then fails as a whole.
    bool Stage(const std::string& utf8Path, std::span<const std::uint8_t> bytes);
    bool Stage(const std::string& utf8Path, std::string_view bytes);
    // The same for a file written in pieces (a long video): BeginStage opens the
    // temporary file, AppendToStage adds bytes, EndStage syncs and stages it. One piece
    // is open at a time; a failed step fails the transaction.
    bool BeginStage(const std::string& utf8Path);
    bool AppendToStage(std::span<const std::uint8_t> bytes);
    bool EndStage();
    // A file that goes once every staged file is in place (an old side file the new
    // save no longer has). A path that is also staged stays.
    void StageRemoval(const std::string& utf8Path);
    // Puts every staged file in place of its target. False (and every target as it
    // was before) when a staging or any rename failed, or nothing was staged.
    bool Commit();
    // Removes what was staged; the targets are untouched.
    void Abort();
    // Files staged after this stay readable and writable by the owner only (mode 0600
    // from their creation), for files holding secrets.
    void KeepPrivate() { m_private = true; }

    // Why the save failed, for the user: the file and the system's reason
    // ("/a/b.pes: permission denied"); empty while nothing failed.
    const std::string& Failure() const { return m_failure; }
    // The same for the last save on this thread that failed, for callers above a writer
    // that reports only a status; a new save on the thread clears it.
    static std::string LastFailure();

    // Names of the temporary files and the old files' second names a save makes, so
    // that a later run can tell its own leftovers from anyone else's.
    static bool IsTemporaryName(std::string_view fileName);
    static bool IsBackupName(std::string_view fileName);
    // Removes from the folder the temporary files of an earlier save that was killed,
    // when they are ours (same owner, a regular file of our pattern) and last written
    // before `olderThan`; an old file left under its second name by a killed save goes
    // back under its own name when that is missing, else it is removed. The first
    // stage into a folder does this once per process, with the process's start time.
    // True when anything was removed or put back.
    static bool RemoveStaleTemporaries(const std::string& utf8Folder, std::chrono::system_clock::time_point olderThan);
    // The same with this process's start time, as the first stage into the folder does: a
    // reader of several files that one save writes calls it before it reads them, so
    // that it sees each file whole and can mend what a save killed half-way left
    // disagreeing. True when a killed save had left anything.
    static bool RemoveLeftoversOfKilledSaves(const std::string& utf8Folder);

private:
    struct Entry;
    void RollBack(std::size_t renamed);
    SaveFileCalls* m_calls;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_removals;
    bool m_failed = false;
    bool m_private = false;
    std::string m_failure;
    // Marks the save failed, keeping the first reason: errno of the step (0: none given).
    void Fail(const std::string& path, int error);
    int m_openFd = -1;
    std::string m_openTarget, m_openTemporary;
};

} // namespace QorPlatform::Foundation
