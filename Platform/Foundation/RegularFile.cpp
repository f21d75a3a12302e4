#include "Platform/Foundation/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorPlatform::Foundation {

namespace {

FileReadStatus StatusOfKind(mode_t mode)
{
    if (S_ISREG(mode))
        return FileReadStatus::Read;
    if (S_ISDIR(mode))
        return FileReadStatus::Folder;
    if (S_ISFIFO(mode))
        return FileReadStatus::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileReadStatus::Device;
    return FileReadStatus::NotRegular;
}

FileReadStatus StatusOfErrno(int error)
{
    return error == ENOENT || error == ENOTDIR ? FileReadStatus::NotFound : FileReadStatus::Unreadable;
}

FileReadResult Refused(FileReadStatus status)
{
    FileReadResult result;
    result.status = status;
    return result;
}

} // namespace

FileReadResult ReadRegularFile(const std::string& utf8Path, std::uint64_t cap)
{
    // The kind is checked before the file is opened: opening some devices acts on them.
    struct stat before {};
    if (::stat(utf8Path.c_str(), &before) != 0)
        return Refused(StatusOfErrno(errno));
    if (const FileReadStatus kind = StatusOfKind(before.st_mode); kind != FileReadStatus::Read)
        return Refused(kind);
    if (std::uint64_t(before.st_size) > cap)
        return Refused(FileReadStatus::OverCap);
    // Non-blocking, so a FIFO put in the file's place since is refused, not waited on.
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Refused(StatusOfErrno(errno));
    FileReadResult result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.status = FileReadStatus::Unreadable;
    } else if (const FileReadStatus kind = StatusOfKind(info.st_mode); kind != FileReadStatus::Read) {
        result.status = kind;
    } else if (std::uint64_t(info.st_size) > cap) {
        result.status = FileReadStatus::OverCap;
    } else {
        result.status = FileReadStatus::Read;
        // The size is a hint only: the file can grow or shrink while it is read, and some
        // (under /proc) say 0. One byte past the cap tells a file over it.
        constexpr std::size_t kChunk = 1 << 16;
        std::vector<std::uint8_t>& bytes = result.bytes;
        bytes.resize(std::size_t(info.st_size));
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {
                // Grown in steps, never to more than one byte past the cap.
                const std::uint64_t left = cap - done;
                const std::size_t room = left >= kChunk ? kChunk : std::size_t(left) + 1;
                const std::size_t wanted = done + room;
                if (wanted > bytes.capacity())
                    bytes.reserve(std::size_t(std::min<std::uint64_t>(std::max(wanted, 2 * done), cap == UINT64_MAX ? cap : cap + 1)));
                bytes.resize(wanted);
            }
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.status = FileReadStatus::Unreadable;
                break;
            }
            if (n == 0)
                break;
            done += std::size_t(n);
            if (done > cap) {
                result.status = FileReadStatus::OverCap;
                break;
            }
        }
        bytes.resize(done);
        if (result.status != FileReadStatus::Read)
            std::vector<std::uint8_t>().swap(bytes);
    }
    ::close(fd);
    return result;
}

const char* FileReadStatusText(FileReadStatus status)
{
    switch (status) {
    case FileReadStatus::Read: return "read";
    case FileReadStatus::NotFound: return "no such file";
    case FileReadStatus::Folder: return "a folder, not a file";
    case FileReadStatus::Pipe: return "a pipe, not a regular file";
    case FileReadStatus::Device: return "a device, not a regular file";
    case FileReadStatus::NotRegular: return "not a regular file";
    case FileReadStatus::Unreadable: return "cannot be read";
    case FileReadStatus::OverCap: return "file too large";
    }
    return "cannot be read";
}

} // namespace QorPlatform::Foundation
