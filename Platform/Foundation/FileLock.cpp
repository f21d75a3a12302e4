/*
 * Takes an flock on a lock file in the constructor and releases it by closing the descriptor in
 * the destructor.
 */
#include "Platform/Foundation/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace QorPlatform::Foundation {

FileLock::FileLock(const std::string& utf8LockPath, Kind kind)
{
    if (utf8LockPath.empty())
        return;
    const int fd = ::open(utf8LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int r;
    // A signal can interrupt the wait, so EINTR retries; other errors leave the object unlocked.
    while ((r = ::flock(fd, kind == Kind::Shared ? LOCK_SH : LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace QorPlatform::Foundation
