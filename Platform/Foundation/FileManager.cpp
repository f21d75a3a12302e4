/*
 * Answers simple file questions and creates folders or empty files, reporting failure as false. An
 * empty path is false throughout.
 */
#include "Platform/Foundation/FileManager.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace QorPlatform::Foundation {

bool IsReadable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool CreateDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is ignored because the folder's existence decides, so a folder that was
    // already there counts as success.
    return IsDirectory(path);
}

bool CreateEmptyFileIfMissing(const std::string& path)
{
    if (path.empty())
        return false;
    // O_EXCL: an existing file, even one made a moment ago by another process, stays untouched.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // A dangling symbolic link gives EEXIST too, but FileExists follows it and finds nothing, so
    // the result is false.
    return errno == EEXIST && FileExists(path);
}

} // namespace QorPlatform::Foundation
