#pragma once
// The content readers' way to a file-system object. A file-system object serves one thread
// at a time, so when several readers share one (a caller lent its own) every call holds the
// shared lock; a reader thread with a file-system object of its own passes no lock.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/DFileSystem.h"

class FileSystemAccess {
public:
    FileSystemAccess(DFileSystem& fileSystem, std::mutex* sharedLock)
        : fileSystem_(fileSystem), lock_(sharedLock) {}

    FileHandle OpenForReading(const std::string& path) {
        Guard guard(lock_);
        return fileSystem_.OpenFile(path, kAccessRead, kOpenExisting);
    }
    // The file's current size (64 bits); -1 when it cannot be told. Moves the position.
    std::int64_t CurrentSize(FileHandle handle) {
        Guard guard(lock_);
        return fileSystem_.Seek(handle, 0, kSeekEnd);
    }
    bool SeekTo(FileHandle handle, std::uint64_t offset) {
        Guard guard(lock_);
        return fileSystem_.Seek(handle, static_cast<std::int64_t>(offset), kSeekBegin) ==
               static_cast<std::int64_t>(offset);
    }
    // True when all size bytes were read.
    bool Read(FileHandle handle, void* buffer, std::size_t size) {
        Guard guard(lock_);
        std::size_t count = 0;
        return fileSystem_.Read(handle, buffer, size, &count) && count == size;
    }
    void Close(FileHandle& handle) {
        if (handle == kInvalidFileHandle) return;
        Guard guard(lock_);
        fileSystem_.CloseFile(handle);
    }

private:
    // Locks the shared lock when there is one.
    class Guard {
    public:
        explicit Guard(std::mutex* lock) : lock_(lock) {
            if (lock_) lock_->lock();
        }
        ~Guard() {
            if (lock_) lock_->unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::mutex* lock_;
    };

    DFileSystem& fileSystem_;
    std::mutex* lock_;
};
