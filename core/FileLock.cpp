/*
 * Holds an exclusive flock on a lock file for the object's lifetime and uses it to serialise
 * reading, changing and rewriting a table file between processes.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileUtil.h"

FileLock::FileLock(const std::string& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    // A wait interrupted by a signal is retried; any other failure closes the file and leaves the
    // object unlocked.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::string LockFileOf(const std::string& path) { return path + ".lock"; }

bool UpdateTableFile(const std::string& path, const std::function<void(PropsTable&)>& change) {
    FileLock lock(LockFileOf(path));
    std::string existing;
    if (FileExists(path) && !ReadWholeFile(path, existing)) return false;
    PropsTable table;
    LoadTable(path, table);
    change(table);
    return SaveTable(path, table);
}
