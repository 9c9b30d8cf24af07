/*
 * Implements the DFileSystem interface over POSIX calls, using raw descriptors as file handles.
 * Entry metadata comes from statx through ReadDirEntryData into DirEntryData. FillEntryRecord then
 * turns it into an EntryRecord with types, sizes, times and attributes. PathType, FileTime and
 * Helper::CheckFile all go through that pair. Most operations set the last error on failure and
 * clear it on success.
 */
#include "DFSPosix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/FileTime.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/TextUtil.h"
#include "engine/DFindPosix.h"
#include "platform/ProgramFolder.h"
#include "platform/Trash.h"

namespace {

// The statx fields requested. Fields the kernel cannot supply are detected afterwards through
// stx_mask.
constexpr unsigned kEntryStatxMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_CTIME |
                                     STATX_BTIME | STATX_BLOCKS | STATX_INO | STATX_NLINK;

struct timespec ToTimespec(const struct statx_timestamp& stamp) {
    struct timespec out {};
    out.tv_sec = stamp.tv_sec;
    out.tv_nsec = stamp.tv_nsec;
    return out;
}

// The extension rule of records, written into the record's own string so the finder's
// record keeps its capacity from entry to entry.
void AssignExtension(std::string& extension, std::string_view name) {
    // Takes the text after the last dot and lowercases only ASCII letters. For example, "a.TAR.GZ"
    // gives "gz", and "x" or "x." give an empty string.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        extension.clear();
        return;
    }
    extension.assign(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// For example, "/a/b" gives "b" and "/" stays "/". A trailing slash would give an empty name,
// which is why callers strip it first.
std::string_view LastComponent(std::string_view path) {
    if (path == "/") return path;
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// path and subPath joined by one "/", then one trailing "/" removed ("/" itself stays).
std::string EntryPath(std::string_view path, std::string_view subPath) {
    // With an empty path the result is rooted: "" joined with "x" gives "/x".
    std::string full;
    if (subPath.empty()) {
        full = path;
    } else {
        while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
        while (!subPath.empty() && subPath.front() == '/') subPath.remove_prefix(1);
        full = path.empty() ? "/" + std::string(subPath) : JoinPath(path, subPath);
    }
    // Example: "/data/" becomes "/data", while "/" keeps its only slash.
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

// Follows links, so a link to a folder also counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Local FileTime back to a UTC instant: the offset is the one in force at the instant
// itself, found by refining a first guess once (enough except inside a clock change).
bool TimespecFromLocalFileTime(std::int64_t local, struct timespec& out) {
    // Non-positive times have no instant and are rejected.
    if (local <= 0) return false;
    // Converts ticks to seconds since 1970 while keeping local wall-clock time.
    const std::int64_t localSeconds = local / kFileTimeTicksPerSecond - kSecondsFrom1601To1970;
    std::int64_t utc = localSeconds - UtcOffsetSeconds(localSeconds);
    // Example: at UTC+2 the guess for local 12:00 is 10:00 UTC. The offset in force at 10:00 UTC
    // is also +2, which confirms 10:00.
    utc = localSeconds - UtcOffsetSeconds(utc);
    out.tv_sec = static_cast<time_t>(utc);
    // The remaining ticks are 100 ns units.
    out.tv_nsec = static_cast<long>(local % kFileTimeTicksPerSecond) * 100;
    return true;
}

std::string DecodePercentEscapes(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a '%' followed by two hex digits is decoded. "%zz", or a '%' too near the end, is
        // copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex(text[i + 1]), low = hex(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string ResolveFolderLink(const std::string& path) {
    struct stat own {};
    struct stat target {};
    // Any step that fails returns the input unchanged, so the caller always gets a usable path.
    if (path.empty() || ::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return path;
    if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string folder(resolved);
    std::free(resolved);
    return folder;
}

bool ReadDirEntryData(int dirFd, const char* path, DirEntryData& out) {
    struct statx sx;  // the kernel fills every field it reports on
    // The flags make statx describe a link itself rather than its target, and avoid triggering an
    // automount.
    if (::statx(dirFd, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kEntryStatxMask, &sx) != 0) return false;
    out.mode = sx.stx_mode;
    out.size = sx.stx_size;
    out.modified = ToTimespec(sx.stx_mtime);
    out.changed = ToTimespec(sx.stx_ctime);
    out.hasBirthTime = (sx.stx_mask & STATX_BTIME) != 0;
    out.born = out.hasBirthTime ? ToTimespec(sx.stx_btime) : timespec{};
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    // Counts only when the kernel both supports the mount-root attribute and sets it.
    out.mountPoint = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    out.hasBlocks = (sx.stx_mask & STATX_BLOCKS) != 0;
    out.blocks = out.hasBlocks ? sx.stx_blocks : 0;
    out.blockSize = sx.stx_blksize;
    out.inode = (sx.stx_mask & STATX_INO) ? sx.stx_ino : 0;
    // A missing or zero link count is reported as 1.
    out.links = (sx.stx_mask & STATX_NLINK) && sx.stx_nlink > 0 ? sx.stx_nlink : 1;
    return true;
}

void FillEntryRecord(EntryRecord& record, const DirEntryData& entry, std::int64_t cluster) {
    const bool isLink = S_ISLNK(entry.mode);
    const bool isFolder = S_ISDIR(entry.mode);
    // Mount points are reparse points even though they are folders, so the finder never descends
    // into them.
    const bool isReparse = isLink || (isFolder && entry.mountPoint);
    record.name.assign(entry.name);
    record.shortName.assign(entry.name);
    AssignExtension(record.extension, entry.name);
    record.type = isReparse ? kEntryReparse : isFolder ? kEntryFolder : kEntryFile;
    record.present = 1;
    record.size = isFolder ? 0 : entry.size;
    if (isFolder) record.sizeOnDisk = 0;
    else if (entry.hasBlocks) record.sizeOnDisk = static_cast<std::int64_t>(entry.blocks * 512);
    else record.sizeOnDisk = SizeOnDisk(record.size, entry.blockSize > 0 ? entry.blockSize : cluster);
    // Falls back to the status change time where there is no birth time.
    record.created = LocalFileTimeFromTimespec(entry.hasBirthTime ? entry.born : entry.changed);
    record.modified = LocalFileTimeFromTimespec(entry.modified);
    // A zero modified time is replaced by the created time.
    if (record.modified == 0) record.modified = record.created;
    std::uint32_t attributes = 0;
    if (!entry.name.empty() && entry.name.front() == '.') attributes |= kAttrHidden;
    if (!(entry.mode & S_IWUSR)) attributes |= kAttrReadOnly;
    if (isFolder) attributes |= kAttrDirectory;
    if (isReparse) attributes |= kAttrReparsePoint;
    record.SetAttributes(attributes);
}

// Attach configures the object with the name "Posix" and a cluster of 4096.
DFSPosix::DFSPosix() {
    DProps settings;
    settings.Put("name", "Posix");
    settings.PutLong("cluster", 4096);
    Attach(&settings);
}

int DFSPosix::CreateFolder(const std::string& path) {
    if (path.empty()) return 1;
    if (IsFolder(path)) return 2;
    // Create each missing component in turn, as "mkdir -p" does.
    size_t position = 0;
    while (position != std::string::npos) {
        // The search starts one past the last slash, so a leading "/" never yields an empty
        // component. For "/a/b" the prefixes are "/a", then "/a/b" once find returns npos and the
        // loop ends.
        position = path.find('/', position + 1);
        const std::string prefix = path.substr(0, position);
        if (prefix.empty() || IsFolder(prefix)) continue;
        // An EEXIST is tolerated when the component became a folder meanwhile.
        if (::mkdir(prefix.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(prefix))) {
            SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::Path), true));
            return 0;
        }
    }
    ClearLastError();
    return 1;
}

int DFSPosix::EnsureFolder(const std::string& path, bool create) {
    if (path.empty()) return 0;
    if (IsFolder(path)) return 1;
    return create ? CreateFolder(path) : 0;
}

std::int64_t DFSPosix::ReadText(const std::string& path, std::string& text, bool fullAccess) {
    (void)fullAccess;  // there are no access rights to ask for beyond reading
    text.clear();
    // Non-blocking so a named pipe cannot hang the caller; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::File), true));
        return 0;
    }
    struct stat st {};
    // Anything but a regular file is reported as access denied.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(ErrorCodeText(kErrorAccessDenied, true));
        return 0;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // Reads interrupted by a signal are retried.
            if (errno == EINTR) continue;
            SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::File), true));
            ::close(fd);
            text.clear();
            return 0;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // An empty file returns 0 like a failure, but with the last error cleared.
    ClearLastError();
    return static_cast<std::int64_t>(text.size());
}

std::int64_t DFSPosix::WriteText(const std::string& path, std::string_view text) {
    if (!WriteFileAtomically(path, text)) {
        SetLastError("Cannot write file " + path);
        return 0;
    }
    ClearLastError();
    return static_cast<std::int64_t>(text.size());
}

bool DFSPosix::DeleteFile(const std::string& path, bool force, bool recycle) {
    struct stat st {};
    bool deleted = false;
    // lstat makes a link deletable as itself without touching its target. Folders and missing
    // paths fail.
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        if (recycle) {
            deleted = MoveToTrash(path);
        } else {
            // A link's own mode bits are not treated as read-only protection.
            const bool readOnly = !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR);
            deleted = (force || !readOnly) && ::unlink(path.c_str()) == 0;
        }
    }
    if (!deleted) {
        SetLastError("Cannot delete file " + path);
        return false;
    }
    ClearLastError();
    return true;
}

bool DFSPosix::DeleteFiles(std::vector<std::string>& paths, bool force, bool recycle) {
    std::vector<std::string> deleted;
    for (const std::string& path : paths)
        if (PathType(path) == 1 && DeleteFile(path, force, recycle)) deleted.push_back(path);
    const bool all = deleted.size() == paths.size();
    paths.swap(deleted);
    if (!all) {
        SetLastError("Cannot delete files");
        return false;
    }
    ClearLastError();
    return true;
}

bool DFSPosix::RemoveFolder(const std::string& path) {
    if (path.empty() || ::rmdir(path.c_str()) != 0) {
        // An empty path is reported as ENOENT. rmdir removes only empty folders.
        SetLastError(ErrorCodeText(ErrorCodeFromErrno(path.empty() ? ENOENT : errno, ErrnoSubject::Path), true));
        return false;
    }
    ClearLastError();
    return true;
}

FileHandle DFSPosix::OpenFile(const std::string& path, std::uint32_t access, int disposition) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const bool read = access & kAccessRead, write = access & kAccessWrite;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case kCreateNew: flags |= O_CREAT | O_EXCL; break;
        case kCreateAlways: flags |= O_CREAT | O_TRUNC; break;
        case kOpenAlways: flags |= O_CREAT; break;
        case kTruncateExisting: flags |= O_TRUNC; break;
        default: break;  // kOpenExisting
    }
    // The mode 0666 is reduced by the process umask when a file is created.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::File), true));
        return kInvalidFileHandle;
    }
    // Only regular files are opened: a folder, a pipe or a device is refused, so reading
    // one can never block the caller.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(ErrorCodeText(kErrorAccessDenied, true));
        return kInvalidFileHandle;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ClearLastError();
    return fd;
}

bool DFSPosix::Read(FileHandle handle, void* buffer, std::size_t size, std::size_t* count) {
    if (count) *count = 0;
    if (handle < 0) {
        SetLastError("Invalid file handle");
        return false;
    }
    std::size_t done = 0;
    // Loops until size bytes are read or end of file is reached.
    while (done < size) {
        const ssize_t n = ::read(handle, static_cast<char*>(buffer) + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::File), true));
            if (count) *count = done;
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (count) *count = done;
    ClearLastError();
    // A short read at end of file returns false with the last error cleared. count then tells how
    // much arrived.
    return done == size;
}

bool DFSPosix::Write(FileHandle handle, const void* buffer, std::size_t size, std::size_t* count) {
    if (count) *count = 0;
    if (handle < 0) {
        SetLastError("Invalid file handle");
        return false;
    }
    std::size_t done = 0;
    // Partial writes are continued until every byte is written or an error occurs.
    while (done < size) {
        const ssize_t n = ::write(handle, static_cast<const char*>(buffer) + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastError(ErrorCodeText(ErrorCodeFromErrno(errno, ErrnoSubject::File), true));
            if (count) *count = done;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (count) *count = done;
    ClearLastError();
    return true;
}

std::uint64_t DFSPosix::FileSize(const std::string& path) {
    struct stat st {};
    // Folders and missing paths give 0, and a link gives its own size.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint32_t DFSPosix::HandleSize(FileHandle handle) {
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0) return 0;
    // Only the low 32 bits are kept: a 5 GiB file reports 1 GiB.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

std::int64_t DFSPosix::Seek(FileHandle handle, std::int64_t distance, int method) {
    if (handle < 0) return -1;
    const int whence = method == kSeekCurrent ? SEEK_CUR : method == kSeekEnd ? SEEK_END : SEEK_SET;
    // Returns the new offset, or -1 from lseek on failure.
    return ::lseek(handle, distance, whence);
}

void DFSPosix::CloseFile(FileHandle& handle) {
    if (handle >= 0) ::close(handle);
    // The handle is reset so that closing it again does nothing.
    handle = kInvalidFileHandle;
}

int DFSPosix::PathType(const std::string& path, std::string_view subPath, EntryRecord* record) {
    const std::string full = EntryPath(path, subPath);
    DirEntryData entry;
    // Returns 0 for a missing path, 1 for any non-folder entry including links, and 2 for folders.
    // The record is cleared when the lookup fails.
    if (full.empty() || !ReadDirEntryData(AT_FDCWD, full.c_str(), entry)) {
        if (record) record->Clear();
        return 0;
    }
    entry.name = LastComponent(full);
    entry.mountPoint = false;
    if (record) FillEntry(*record, &entry);
    return S_ISDIR(entry.mode) ? 2 : 1;
}

std::int64_t DFSPosix::FileTime(const std::string& path) {
    EntryRecord record;
    // Gives the modified time of a file, and 0 for folders or missing paths.
    return PathType(path, {}, &record) == 1 ? record.modified : 0;
}

std::int64_t DFSPosix::SetFileTime(const std::string& path, std::int64_t time) {
    // A time of 0 changes nothing and returns 0.
    if (time == 0) return 0;
    struct timespec times[2] {};
    // Leaves the access time unchanged. AT_SYMLINK_NOFOLLOW sets a link's own time rather than its
    // target's.
    times[0].tv_nsec = UTIME_OMIT;
    if (!TimespecFromLocalFileTime(time, times[1]) ||
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        SetLastError("Access denied or file not found");
        return 0;
    }
    ClearLastError();
    return time;
}

EntryRecord& DFSPosix::FillEntry(EntryRecord& record, const DirEntryData* entry) {
    if (!entry) {
        record.Clear();
        return record;
    }
    FillEntryRecord(record, *entry, Cluster());
    return record;
}

std::unique_ptr<DFindFile> DFSPosix::CreateFind() { return std::make_unique<DFindPosix>(this); }

std::string DFSPosix::ErrorText(std::string_view code, bool withCode) {
    // Parses the leading integer of the code text as the error number.
    return ErrorCodeText(static_cast<int>(LeadingInt64(code)), withCode);
}

std::string DFSPosix::AttributesText(const EntryRecord& record) {
    const std::uint32_t attributes = record.Attributes();
    if (attributes == 0) return {};
    struct Letter {
        char letter;
        std::uint32_t bit;
    };
    static constexpr Letter kLetters[] = {{'A', kAttrArchive}, {'C', kAttrCompressed}, {'S', kAttrSystem},
                                          {'H', kAttrHidden},  {'R', kAttrReadOnly},   {'I', kAttrNotIndexed}};
    std::string text;
    // The letters have fixed positions, with '-' where a bit is unset. Records filled here can
    // show only H and R: a hidden read-only file gives "---HR-", and a plain folder gives
    // "------".
    for (const Letter& l : kLetters) text += (attributes & l.bit) ? l.letter : '-';
    return text;
}

namespace Helper {

int CheckFile(std::string_view path, std::string_view baseFolder, EntryRecord* entry) {
    std::string full;
    if (path.substr(0, 7) == "file://") {
        full = DecodePercentEscapes(path.substr(7));
    } else {
        full = path;
    }
    if (!baseFolder.empty() && (full.empty() || full.front() != '/')) {
        // Relative paths are joined to baseFolder, where "$APPPATH" stands for the program folder.
        std::string base = baseFolder == "$APPPATH" ? ProgramFolder() : std::string(baseFolder);
        full = JoinPath(base, full);
    }
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    DirEntryData data;
    if (full.empty() || !ReadDirEntryData(AT_FDCWD, full.c_str(), data)) {
        const int code = ErrorCodeFromErrno(full.empty() ? ENOENT : errno, ErrnoSubject::File);
        if (entry) entry->Clear();
        AppLog().Detail("Error in Helper::CheckFile(\"" + full + "\"); GetLastError = " + std::to_string(code));
        return 0;
    }
    data.name = LastComponent(full);
    data.mountPoint = false;
    // Uses a fixed cluster of 4096, since no file-system object is available here.
    if (entry) FillEntryRecord(*entry, data, 4096);
    return S_ISDIR(data.mode) ? 2 : 1;
}

}  // namespace Helper
