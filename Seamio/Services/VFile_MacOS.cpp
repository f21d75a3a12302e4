/*
 * Serves drives from ordinary host files through C streams and POSIX calls. The factory makes a
 * device for a matching mount path, and the device turns a drive path into a host path below its
 * own folder before it touches the disk. An open file works either straight on its stream or on a
 * memory copy that is written back on flush and close. Opening and closing take the device's own
 * lock first and then the lock shared by all devices. The factory's destructor deletes that shared
 * lock, so no device may open or close files afterwards.
 */
#include "Seamio/Services/VFile_MacOS.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "Seamio/Services/RCObject.h"

// Diagnostic lines of the native device go to standard output.
static void logLine(const char* label, const char* value, bool lineEnd = true)
{
    std::fputs(label, stdout);
    std::fputs(value, stdout);
    if (lineEnd) std::fputc('\n', stdout);
}

// ---------------------------------------------------------------- files

VFile_MacOS_File::~VFile_MacOS_File() { delete m_pCache; }

// Gives 1 on success and 0 on failure. Neither branch calls fsync; that is left to CloseFile.
int VFile_MacOS_File::Flush()
{
    if (cacheInUse()) return WriteBackCache();
    if (!m_winFile) return 0;
    return std::fflush(m_winFile) == 0 ? 1 : 0;
}

void VFile_MacOS_File::GetSize(unsigned int& size)
{
    // The memory copy comes first because it may have grown past the host file since it was made.
    if (m_cached) {
        size = m_pCache ? m_pCache->GetStreamSize() : 0;
        return;
    }
    // 0xFFFFFFFF marks a size not measured yet. A failed fstat reports 0 without storing it, so
    // the next call asks the host again.
    if (m_winFileSize != 0xFFFFFFFFu) {
        size = m_winFileSize;
        return;
    }
    if (!m_winFile) {
        size = 0;
        return;
    }
    struct stat st {};
    if (fstat(fileno(m_winFile), &st) != 0) {
        size = 0;
        return;
    }
    m_winFileSize = static_cast<unsigned int>(st.st_size);
    size = m_winFileSize;
}

int VFile_MacOS_File::IsEOF()
{
    // The copy is at its end as soon as the position reaches the size, while feof turns true only
    // after a read has run into the end. After reading exactly 10 bytes of a 10-byte file, a
    // cached file answers 1 and an uncached one can still answer 0.
    if (cacheInUse()) return m_pCache->Tell() >= m_pCache->GetStreamSize() ? 1 : 0;
    return m_winFile && std::feof(m_winFile) ? 1 : 0;
}

unsigned int VFile_MacOS_File::Read(unsigned char* buffer, unsigned int count)
{
    if (count == 0) return 0;
    if (cacheInUse()) return m_pCache->Read(buffer, count);
    if (!m_winFile) return 0;
    return static_cast<unsigned int>(std::fread(buffer, 1, count, m_winFile));
}

unsigned int VFile_MacOS_File::Write(unsigned char* buffer, unsigned int count)
{
    if (count == 0) return 0;
    if (cacheInUse()) {
        // The two flags live differently: m_cacheDirty is cleared by a good write-back, while
        // m_written stays set so that CloseFile still synchronises the file.
        m_cacheDirty = true;
        m_written = true;
        return m_pCache->Write(buffer, count);
    }
    if (!m_winFile) return 0;
    m_written = true;
    return static_cast<unsigned int>(std::fwrite(buffer, 1, count, m_winFile));
}

unsigned int VFile_MacOS_File::Tell()
{
    if (cacheInUse()) return m_pCache->Tell();
    // 0xFFFFFFFF stands for no position, either because there is no stream or because ftell
    // failed.
    if (!m_winFile) return 0xFFFFFFFFu;
    long position = std::ftell(m_winFile);
    return position < 0 ? 0xFFFFFFFFu : static_cast<unsigned int>(position);
}

unsigned short VFile_MacOS_File::Seek(int offset, unsigned short origin)
{
    // Origin 0 counts from the current position, 1 from the start and 2 from the end. This is not
    // the order of the C constants, hence the kWhence table below.
    if (origin > 2) return VFS_INVALID;
    if (cacheInUse()) {
        long long base = origin == 0 ? m_pCache->Tell() : (origin == 1 ? 0 : m_pCache->GetStreamSize());
        // Worked out in 64 bits so the sum can go negative or pass the 32-bit limit without
        // wrapping. In a copy of 100 bytes, origin 2 with offset -30 gives 70, and offset -120
        // gives -20, which is refused.
        long long target = base + offset;
        // A position before the start is refused, as the host stream refuses it.
        if (target < 0) return VFS_FAILED;
        // A target too large for the cache's 32-bit position is held at the highest value.
        unsigned int limited = target > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned int>(target);
        m_pCache->Seek(limited);
        return VFS_OK;
    }
    if (!m_winFile) return VFS_FAILED;
    static const int kWhence[3] = {SEEK_CUR, SEEK_SET, SEEK_END};
    return std::fseek(m_winFile, static_cast<long>(offset), kWhence[origin]) == 0 ? VFS_OK : VFS_FAILED;
}

int VFile_MacOS_File::Cache(int)
{
    delete m_pCache;
    // Without a host stream, or with one that is not a regular file, the copy simply starts empty
    // and the call still returns 1.
    m_pCache = new StreamedBlockMemory(2048);
    struct stat st {};
    // Only a regular file's bytes are copied: a device such as /dev/zero never ends.
    if (m_winFile && fstat(fileno(m_winFile), &st) == 0 && S_ISREG(st.st_mode)) {
        std::fseek(m_winFile, 0, SEEK_SET);
        unsigned char buffer[2048];
        // Bounds the copy to the size seen now, even if the file grows meanwhile. A file of 5000
        // bytes is read as 2048, 2048 and 904.
        unsigned long long left = static_cast<unsigned long long>(st.st_size);
        while (left > 0 && !std::feof(m_winFile)) {
            std::size_t want = left < sizeof buffer ? static_cast<std::size_t>(left) : sizeof buffer;
            std::size_t n = std::fread(buffer, 1, want, m_winFile);
            if (n == 0) break; // end or error: nothing more will come
            m_pCache->Write(buffer, static_cast<unsigned int>(n));
            left -= n;
        }
        std::fseek(m_winFile, 0, SEEK_SET);
    }
    // Writing left the copy's position at its end; callers expect to begin at the first byte.
    m_pCache->SeekStart();
    m_cached = 1;
    m_cacheDirty = false;
    return 1;
}

int VFile_MacOS_File::WriteBackCache()
{
    // No copy, or an unchanged one, counts as success, so CloseFile can call this for every file.
    if (!cacheInUse() || !m_cacheDirty) return 1;
    if (!m_winFile) return 0;
    if (std::fseek(m_winFile, 0, SEEK_SET) != 0) return 0;
    // Remembered and restored below, so a flush in the middle of reading or writing does not move
    // the caller's position.
    unsigned int position = m_pCache->Tell();
    m_pCache->SeekStart();
    bool ok = true;
    unsigned char buffer[2048];
    for (;;) {
        unsigned int n = m_pCache->Read(buffer, sizeof buffer);
        if (n == 0) break;
        if (std::fwrite(buffer, 1, n, m_winFile) != n) {
            ok = false;
            break;
        }
    }
    m_pCache->Seek(position);
    // Must come before the truncation: bytes still in the stream buffer would otherwise reach the
    // file after it was cut.
    if (std::fflush(m_winFile) != 0) ok = false;
    struct stat st {};
    // Cuts off what is left of a longer old file. If the host file had 5000 bytes and the copy has
    // 3000, the last 2000 would otherwise remain.
    if (ok && fstat(fileno(m_winFile), &st) == 0 && S_ISREG(st.st_mode) &&
        ftruncate(fileno(m_winFile), static_cast<off_t>(m_pCache->GetStreamSize())) != 0) {
        ok = false;
    }
    // After a failure the copy stays dirty, so the next flush or close writes all of it again.
    if (ok) m_cacheDirty = false;
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------- iterator

VFile_MacOS_FileIterator::~VFile_MacOS_FileIterator() { Close(); }

unsigned short VFile_MacOS_FileIterator::Close()
{
    // The null check makes repeated closing harmless, which matters because the destructor closes
    // too. The entry pointer is dropped as well, since closedir frees the storage behind it.
    if (m_folder) {
        closedir(static_cast<DIR*>(m_folder));
        m_folder = nullptr;
        m_entry = nullptr;
    }
    return 0;
}

unsigned int VFile_MacOS_FileIterator::FindFirst(const char* folderPath)
{
    std::fputs("Find first for MacOS\n", stdout);
    // Held in a string: a long host path cannot overrun a fixed buffer.
    std::string path = folderPath ? folderPath : "";
    // Ends an earlier walk, so an iterator can be started again without leaking its folder handle.
    Close();
    m_folderPath = path;
    DIR* folder = opendir(m_folderPath.c_str());
    if (!folder) {
        logLine("Error opening folder: ", m_folderPath.c_str(), false);
        return 0;
    }
    m_folder = folder;
    struct dirent* entry = readdir(folder);
    if (!entry) {
        logLine("Cannot get first entry from folder: ", m_folderPath.c_str(), false);
        return 0;
    }
    m_entry = entry;
    // Names that begin with a dot are skipped, which covers "." and ".." as well as hidden files.
    // FindNext applies the same rule to the later entries.
    if (entry->d_name[0] == '.') return FindNext();
    return ConvertData();
}

unsigned int VFile_MacOS_FileIterator::FindNext()
{
    // Also reached after Close, when there is no folder left to read.
    if (!m_folder) return 0;
    for (;;) {
        struct dirent* entry = readdir(static_cast<DIR*>(m_folder));
        if (!entry) return 0;
        m_entry = entry;
        if (entry->d_name[0] != '.') return ConvertData();
    }
}

unsigned int VFile_MacOS_FileIterator::ConvertData()
{
    // The entry belongs to the folder stream and may be overwritten by the next readdir, so its
    // data is copied out now.
    auto* entry = static_cast<struct dirent*>(m_entry);
    // readdir gives a bare name, and stat needs the folder in front of it. The folder path may
    // already end in a slash; POSIX treats the doubled one as a single slash.
    std::string entryPath = m_folderPath + "/" + entry->d_name;
    struct stat st {};
    if (stat(entryPath.c_str(), &st) != 0) {
        logLine("Cannot stat file: ", entry->d_name);
        return 0;
    }
    if (access(entryPath.c_str(), F_OK) != 0) {
        std::printf("Cannot do access() on file: %s errno: %d\n", entry->d_name, errno);
    }
    // stat follows links, so a link to a folder is reported as a folder.
    setM_attributes(S_ISDIR(st.st_mode) ? VFILE_ATTR_FOLDER : 0);
    setCurrentName(entry->d_name);
    unsigned int size = static_cast<unsigned int>(st.st_size);
    // A size of 0 is reported as 0xFFFFFFFF; a size of 1234 stays 1234.
    setM_fileSize(size != 0 ? size : 0xFFFFFFFFu);
    return 1;
}

// ---------------------------------------------------------------- device

OMOSMutex* VFile_MacOS_FileDevice::s_mutex = nullptr;

namespace {
std::mutex gHomeMutex;
// Optional rather than a plain string, so that no override and an override with an empty text stay
// distinct.
std::optional<std::string> gHomeOverride;
} // namespace

void VFile_MacOS_FileDevice::SetHomeFolder(const char* folder)
{
    std::lock_guard lock(gHomeMutex);
    if (folder) {
        gHomeOverride = folder;
    } else {
        gHomeOverride.reset();
    }
}

std::string VFile_MacOS_FileDevice::GetHomeFolder()
{
    {
        // Held just for the copy of the override; the slower user lookup below runs without the
        // lock.
        std::lock_guard lock(gHomeMutex);
        if (gHomeOverride) return *gHomeOverride;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may answer -1 when it has no limit to give, and 16384 bytes are used then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // pw_dir points into the local buffer, so it is copied into the returned string before the
    // buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

VFile_MacOS_FileDevice::VFile_MacOS_FileDevice(char, UrlParse& mountPath)
    : m_guard(OMOSFactory::instance()->createOMOSMutex())
{
    OMString share = mountPath.getShare();
    // The drive letter argument is not used: the letter comes from the share of the mount path,
    // and BaseFolder picks the folder by it. The comparison there is with lower-case x and y.
    setM_DriveLetter(share.IsEmpty() ? 0 : share[0]);
    // VerifyDriveIsOperational tests for this same value, so the two must change together.
    setM_DriveType(16);
    setM_DevCaps(0x13);
    // Shared by all devices, so a device's destructor leaves it alone and only TearDown deletes
    // it.
    if (!s_mutex) s_mutex = OMOSFactory::instance()->createOMOSMutex();
}

VFile_MacOS_FileDevice::~VFile_MacOS_FileDevice() { delete m_guard; }

void VFile_MacOS_FileDevice::TearDown()
{
    delete s_mutex;
    // Cleared so that the next device constructed makes a new one.
    s_mutex = nullptr;
}

std::string VFile_MacOS_FileDevice::BaseFolder() const
{
    // Worked out anew on each call, so a change through SetHomeFolder also reaches drives that are
    // already mounted.
    char letter = getM_DriveLetter();
    if (letter == 'x') return GetHomeFolder();
    if (letter == 'y') return GetHomeFolder() + "/StichData";
    return std::string();
}

int VFile_MacOS_FileDevice::Generate_MacOS_Path(const char* devicePath, OMString& hostPath, int folderOnly) const
{
    const char* input = devicePath ? devicePath : "";
    logLine("Input path: ", input);
    std::string base = BaseFolder();
    // Without a base, the result would start at the host's root.
    if (base.empty()) return 0;
    std::string path = input;
    if (folderOnly) {
        std::size_t slash = path.find_last_of("/\\");
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    // Resolve "." and ".." lexically; a path that climbs above the folder is refused.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Start may equal the size once, after a closing slash; that yields an empty part, which is
    // ignored. Repeated slashes vanish the same way.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            // For "a/../../b" the first ".." removes "a" and the second finds nothing left, so the
            // path fails. "a/./b/../c.txt" gives "a" and "c.txt". Both slash kinds separate parts,
            // so neither can hide a "..".
            if (parts.empty()) return 0;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = base + "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += "/";
        out += parts[i];
    }
    if (folderOnly && !parts.empty()) out += "/";
    hostPath = OMString(out);
    logLine("Using path: ", hostPath);
    return 1;
}

int VFile_MacOS_FileDevice::VerifyDriveIsOperational()
{
    QORGuard guard(m_guard);
    // A drive without a folder of its own would serve the host's root.
    return getM_DriveType() == 16 && !BaseFolder().empty() ? 1 : 0;
}

unsigned int VFile_MacOS_FileDevice::UserAdd()
{
    // The base count has no lock of its own, so each of the three count calls takes the device's.
    QORGuard guard(m_guard);
    return baseUserAdd();
}

unsigned int VFile_MacOS_FileDevice::UserGet()
{
    QORGuard guard(m_guard);
    return baseUserGet();
}

unsigned int VFile_MacOS_FileDevice::UserRemove()
{
    QORGuard guard(m_guard);
    return baseUserRemove();
}

ifcVFile* VFile_MacOS_FileDevice::OpenFile(const char* path, unsigned short mode)
{
    QORGuard guard(m_guard);
    OMString host;
    if (!Generate_MacOS_Path(path, host, 0)) return nullptr;
    const char* kind = (mode & VFILE_MODE_TEXT) ? "t" : "b";
    std::string hostMode;
    // Only the first matching bit counts, in the order append, write, read-write, read. Append
    // with text gives "at+", and write alone gives "wb+".
    if (mode & VFILE_MODE_APPEND) {
        hostMode = std::string("a") + kind + "+";
    } else if (mode & VFILE_MODE_WRITE) {
        hostMode = std::string("w") + kind + "+";
    } else if (mode & VFILE_MODE_READ_WRITE) {
        hostMode = std::string("r") + kind + "+";
    } else if (mode & VFILE_MODE_READ) {
        hostMode = std::string("r") + kind;
    }
    logLine("Flags: ", hostMode.c_str());
    // None of the four access bits was set, so nothing is opened.
    if (hostMode.empty()) return nullptr;

    FILE* stream = nullptr;
    {
        // Taken while m_guard is held; CloseFile uses the same order, and reversing it in one
        // place could deadlock.
        QORGuard streams(s_mutex);
        if ((mode & VFILE_MODE_DELETE_ON_CLOSE) && hostMode[0] == 'w') {
            // A file that is removed on close is created new: never one that exists,
            // never through a planted link.
            int fd = open(host, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            // O_EXCL makes open fail if the name already exists, so the stream starts on a new,
            // empty file that only its owner can access.
            if (fd >= 0) {
                stream = fdopen(fd, "w+");
                // fdopen takes over the descriptor only on success, so on failure it must be
                // closed here.
                if (!stream) ::close(fd);
            }
        } else {
            stream = std::fopen(host, hostMode.c_str());
        }
    }
    if (!stream) return nullptr;
    auto* file = new VFile_MacOS_File();
    file->setWinFile(stream);
    file->setItsVFileDevice(this);
    // Compares the whole mode, not single bits: a further flag leaves the file uncached.
    if (mode == 0x0201) file->Cache(0);
    return file;
}

unsigned short VFile_MacOS_FileDevice::CloseFile(ifcVFile* file)
{
    QORGuard guard(m_guard);
    // Gives null for a null pointer or a file of another kind, so only this device's file type is
    // ever closed here.
    auto* native = dynamic_cast<VFile_MacOS_File*>(file);
    if (!native || !native->getWinFile()) return VFS_FAILED;
    FILE* stream = native->getWinFile();
    // Success means the bytes are on the disk: the memory copy is written back and
    // a written file is synchronised before it is closed.
    bool ok = native->WriteBackCache() != 0;
    // The order matters: the write-back fills the stream, fflush hands its buffer to the system,
    // and fsync then pushes that to the disk. An fsync before the flush would miss the buffered
    // bytes.
    if (native->isWritten()) {
        struct stat st {};
        if (std::fflush(stream) != 0) ok = false;
        if (ok && fstat(fileno(stream), &st) == 0 && S_ISREG(st.st_mode) && fsync(fileno(stream)) != 0) ok = false;
    }
    int closed;
    {
        QORGuard streams(s_mutex);
        closed = std::fclose(stream);
    }
    // fclose ends the stream even when it reports an error, so the pointer must not be used again.
    // A second close then stops at the check above.
    native->setWinFile(nullptr);
    if (closed != 0 || !ok) return VFS_FAILED;
    // Must come before the delete, or the device's list would keep a pointer to a destroyed file.
    removeItsVFile(native);
    delete native;
    return VFS_OK;
}

unsigned short VFile_MacOS_FileDevice::GetDriveUsage(unsigned int& freeKiB, unsigned int& totalKiB)
{
    QORGuard guard(m_guard);
    // The volume of the drive's own folder.
    std::string base = BaseFolder();
    struct statvfs st {};
    // On failure both figures keep the values the caller gave them.
    if (base.empty() || statvfs(base.c_str(), &st) != 0) return VFS_NOT_FOUND;
    // Widened to 64 bits before multiplying, then shifted by 10 to turn bytes into KiB. For
    // example, 2000000 blocks of 4096 bytes are 8192000000 bytes, which no longer fit in 32 bits,
    // and give 8000000 KiB.
    freeKiB = static_cast<unsigned int>((static_cast<unsigned long long>(st.f_bfree) * st.f_frsize) >> 10);
    totalKiB = static_cast<unsigned int>((static_cast<unsigned long long>(st.f_blocks) * st.f_frsize) >> 10);
    return VFS_OK;
}

int VFile_MacOS_FileDevice::GetFileAttributes(const char* path, unsigned int& attributes)
{
    QORGuard guard(m_guard);
    OMString host;
    // Checked inside the drive's folder, not relative to the working directory.
    if (!Generate_MacOS_Path(path, host, 0)) return 0;
    struct stat st {};
    if (stat(host, &st) != 0) {
        logLine("Cannot stat file: ", path ? path : "");
        return 0;
    }
    if (access(host, F_OK) != 0) logLine("Cannot do access() on file: ", path ? path : "");
    // Bits are added to what the caller passed in, so attributes must be set to a start value
    // before the call.
    if (S_ISDIR(st.st_mode)) attributes |= VFILE_ATTR_FOLDER;
    if (path && path[0] == '.') attributes |= VFILE_ATTR_HIDDEN;
    return 1;
}

unsigned short VFile_MacOS_FileDevice::MakeDir(const char* path)
{
    QORGuard guard(m_guard);
    OMString host;
    if (!Generate_MacOS_Path(path, host, 0)) return VFS_INVALID;
    UrlParse parse(path ? path : "");
    // Refuses this name in any letter case before the disk is touched.
    if (parse.getFilename().CompareNoCase("nul") == 0) return VFS_INVALID;
    if (mkdir(host, 0770) == 0) return VFS_OK;
    // errno is read straight after the failed call, before another call can change it.
    if (errno == ENOENT) return VFS_NOT_FOUND;
    if (errno == EEXIST) return VFS_EXISTS;
    return VFS_FAILED;
}

ifcVFileIterator* VFile_MacOS_FileDevice::OpenFileIterator(const char* path)
{
    QORGuard guard(m_guard);
    OMString host;
    // Asks for the folder part only, so the last part of the path does not filter the entries.
    if (!Generate_MacOS_Path(path, host, 1)) return nullptr;
    auto* iterator = new VFile_MacOS_FileIterator();
    // A folder with no visible entry gives null, just as a missing one does. On success the first
    // entry is already current, so the caller must read it before calling FindNext.
    if (iterator->FindFirst(host) == 1) return iterator;
    // The destructor closes the folder if FindFirst had opened it.
    delete iterator;
    return nullptr;
}

unsigned short VFile_MacOS_FileDevice::RemoveDir(const char* path)
{
    QORGuard guard(m_guard);
    OMString host;
    if (!Generate_MacOS_Path(path, host, 0)) return VFS_INVALID;
    if (rmdir(host) == 0) return VFS_OK;
    if (errno == ENOENT) return VFS_NOT_FOUND;
    if (errno == EEXIST) return VFS_EXISTS;
    return VFS_FAILED;
}

unsigned short VFile_MacOS_FileDevice::RemoveFile(const char* path)
{
    QORGuard guard(m_guard);
    OMString host;
    if (!Generate_MacOS_Path(path, host, 0)) return VFS_INVALID;
    if (unlink(host) == 0) return VFS_OK;
    if (errno == ENOENT) return VFS_NOT_FOUND;
    // Both codes mean a refusal; macOS also reports EPERM when the path names a folder.
    if (errno == EACCES || errno == EPERM) return VFS_ACCESS_DENIED;
    return VFS_FAILED;
}

unsigned short VFile_MacOS_FileDevice::Rename(const char* oldPath, const char* newPath)
{
    QORGuard guard(m_guard);
    OMString from;
    OMString to;
    // Both paths must resolve before anything is moved.
    if (!Generate_MacOS_Path(oldPath, from, 0) || !Generate_MacOS_Path(newPath, to, 0)) return VFS_INVALID;
    // An existing file at the new path is replaced, as POSIX rename does.
    if (std::rename(from, to) == 0) return VFS_OK;
    if (errno == ENOENT) return VFS_NOT_FOUND;
    if (errno == EACCES || errno == EPERM) return VFS_ACCESS_DENIED;
    return VFS_FAILED;
}

ifcVFile* VFile_MacOS_FileDevice::GetVFileFromNativeFile(void* nativeFile)
{
    if (!nativeFile) return nullptr;
    // Wraps a stream that is already open. The file gets no device here and does not appear in a
    // device's list.
    auto* file = new VFile_MacOS_File();
    file->setWinFile(static_cast<FILE*>(nativeFile));
    return file;
}

// ---------------------------------------------------------------- factory

VFile_MacOS_Factory::~VFile_MacOS_Factory() { VFile_MacOS_FileDevice::TearDown(); }

VFileDevice* VFile_MacOS_Factory::CreateFileDevice(char driveLetter, UrlParse& mountPath)
{
    if (!(mountPath.getProtocol() == "MacOS")) return nullptr;
    auto* device = new VFile_MacOS_FileDevice(driveLetter, mountPath);
    // The device is checked before it is handed out, so a share without a folder behind it yields
    // null instead of a drive.
    if (device->VerifyDriveIsOperational()) return device;
    delete device;
    return nullptr;
}

ifcVFile* VFile_MacOS_Factory::GetVFileFromNativeFile(void* nativeFile, UrlParse& path)
{
    // The path serves only to choose the factory by its protocol; the stream alone makes the file.
    if (!(path.getProtocol() == "MacOS")) return nullptr;
    return VFile_MacOS_FileDevice::GetVFileFromNativeFile(nativeFile);
}
