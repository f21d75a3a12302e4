#pragma once
// An advisory lock (flock) between the processes of the user on a lock file beside the
// data it guards, held for the life of the object. The lock file is made mode 0600.
#include <string>

namespace QorPlatform::Foundation {

class FileLock {
public:
    enum class Kind { Shared, Exclusive };
    // Waits for the lock; locked() is false when the lock file could not be opened.
    FileLock(const std::string& utf8LockPath, Kind kind);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace QorPlatform::Foundation
