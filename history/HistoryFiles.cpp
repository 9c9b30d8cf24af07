/*
 * Wraps the POSIX calls behind the history's file work, answering failure through return values
 * and error codes. PendingFile keeps one temporary file beside its final path. Create makes it,
 * the caller writes through Descriptor or takes it with TakeDescriptor, and Commit flushes and
 * renames it into place; otherwise Discard or the destructor removes it. ListFiles and ListFolders
 * share ListEntries, which checks each entry's type without following links and sorts the names.
 */
#include "HistoryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

bool PendingFile::Create() {
    // Create may be called again: a previous temporary file is closed and removed first.
    Discard();
    committed_ = false;
    // mkostemp replaces the six X characters in place, which is why IsPendingFileName expects
    // exactly six characters after the marker.
    tempPath_ = finalPath_ + std::string(kPendingMarker) + "XXXXXX";
    fd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        tempPath_.clear();
        return false;
    }
    ::fchmod(fd_, 0644);
    return true;
}

// From here on the PendingFile no longer closes the file, and Commit skips fsync and close and
// only renames.
int PendingFile::TakeDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool PendingFile::Commit() {
    if (tempPath_.empty()) return false;
    if (fd_ >= 0) {
        const bool flushed = ::fsync(fd_) == 0;
        // close runs even when fsync failed, so the descriptor is released either way before the
        // failure is reported.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!flushed || !closed) {
            error_ = errno;
            return false;
        }
    }
    // After a failed rename tempPath_ is kept, so Discard or the destructor still removes the
    // temporary file.
    if (::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    // tempPath_ is cleared as well, so a later Discard has nothing to unlink.
    committed_ = true;
    tempPath_.clear();
    return true;
}

void PendingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool IsPendingFileName(std::string_view name) {
    const size_t marker = name.rfind(kPendingMarker);
    // The last marker must be followed by exactly six characters: "a.bin.tmp.Ab12Cd" has 16 bytes
    // with the marker at 5, and 16 - 5 = 11 = 5 + 6 matches, while "a.tmp.x" does not.
    return marker != std::string_view::npos && name.size() - marker == kPendingMarker.size() + 6;
}

bool ReadFileLimited(const std::string& path, std::size_t limit, std::string& out, int* error) {
    out.clear();
    // Every failure clears out, so the caller never gets part of a file together with false.
    auto fail = [&](int code) {
        if (error) *error = code;
        out.clear();
        return false;
    };
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal when it is opened;
    // the S_ISREG check below rejects such files anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EINVAL);
    }
    // The size is checked against limit before anything is allocated or read.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return fail(EFBIG);
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<size_t>(n);
    }
    // out is trimmed to the bytes actually read when the file shrank.
    out.resize(done);
    ::close(fd);
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // lstat is used, so a link to a regular file does not count as one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileSizeOf(const std::string& path) {
    struct stat st {};
    // Unlike its neighbours this uses stat, so a link reports the size of its target.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

std::int64_t FileModifiedSeconds(const std::string& path) {
    struct stat st {};
    // Only whole seconds of the modification time are kept.
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : 0;
}

bool MakeFolders(const std::string& path) {
    std::error_code ignored;
    // The error is ignored because the answer comes from checking the folder afterwards, so an
    // already existing folder also gives true.
    std::filesystem::create_directories(path, ignored);
    return IsDirectory(path);
}

namespace {

// Entries of a folder whose type passes keep, sorted by name.
template <typename Keep>
std::vector<std::string> ListEntries(const std::string& folder, Keep keep) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Entries whose type cannot be read, such as ones removed since readdir returned them, are
        // skipped.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (keep(name, st)) names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix) {
    return ListEntries(folder, [suffix](std::string_view name, const struct stat& st) {
        // An empty suffix compares an empty tail, so every regular file passes.
        return S_ISREG(st.st_mode) && name.size() >= suffix.size() &&
               name.substr(name.size() - suffix.size()) == suffix;
    });
}

std::vector<std::string> ListFolders(const std::string& folder) {
    return ListEntries(folder, [](std::string_view, const struct stat& st) { return S_ISDIR(st.st_mode); });
}

bool RenameNoReplace(const std::string& from, const std::string& to, int* error) {
    // RENAME_NOREPLACE makes the existence check and the rename a single step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int code = errno;
    // File systems without the flag: check, then rename (the window between is ours alone
    // unless another program writes into the same history folder at that very moment).
    if (code == EINVAL || code == ENOSYS) {
        struct stat st {};
        // An existing target is reported as EEXIST, the same code renameat2 would give.
        if (::lstat(to.c_str(), &st) == 0) {
            code = EEXIST;
        } else if (::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        } else {
            code = errno;
        }
    }
    if (error) *error = code;
    return false;
}

bool RemoveFile(const std::string& path, int* error) {
    // A file that is already missing counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = errno;
    return false;
}

bool RemoveTree(const std::string& path) {
    std::error_code failed;
    std::filesystem::remove_all(path, failed);
    struct stat st {};
    // The answer comes from the path being gone afterwards, whatever remove_all reported.
    return ::lstat(path.c_str(), &st) != 0;
}

std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // A file directly in the root gives "/" rather than an empty string: "/a" gives "/", "a/b/c"
    // gives "a/b".
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}
