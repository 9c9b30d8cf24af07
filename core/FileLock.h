#pragma once
// Files that several processes update (the folder options table, a folder's history) are
// changed under an advisory lock on a lock file beside them: a writer takes the lock, reads
// the file again, merges its change and writes, so no process loses another's change.
#include <functional>
#include <string>

#include "core/Props.h"

class FileLock {
public:
    // Waits until the lock on lockPath (created when missing, mode 0600) is held.
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or locked; the caller then works
    // without the protection (and may report it).
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The lock file of a file: its path with ".lock" appended.
std::string LockFileOf(const std::string& path);

// Changes the keyed table file at path under its lock: reads it again, lets change edit the
// table, then writes it back (through a temporary file and a rename). A table that exists
// but cannot be read is left alone and false is answered, so one unreadable file never
// turns into a table holding one record. False also when the file cannot be written.
bool UpdateTableFile(const std::string& path, const std::function<void(PropsTable&)>& change);
