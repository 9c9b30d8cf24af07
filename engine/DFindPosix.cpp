#include "DFindPosix.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/DFSPosix.h"

namespace {

// One getdents64 call fills at most this much; big folders take several calls.
constexpr size_t kReadBufferSize = 64 * 1024;

struct RawDirent {
    ino64_t ino;
    off64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Paths longer than this are opened in steps (the system refuses paths of PATH_MAX bytes).
constexpr size_t kPathStep = 2048;

// Opens a folder for listing, never through a final link. A long path is opened piece by
// piece, each piece relative to the folder the one before opened.
int OpenFolder(const std::string& path) {
    constexpr int kListing = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (path.size() <= kPathStep) return ::open(path.c_str(), kListing);
    int dir = AT_FDCWD;
    size_t start = 0;
    while (path.size() - start > kPathStep) {
        const size_t cut = path.rfind('/', start + kPathStep);
        if (cut == std::string::npos || cut <= start) {
            if (dir != AT_FDCWD) ::close(dir);
            errno = ENAMETOOLONG;
            return -1;
        }
        const std::string piece = path.substr(start, cut - start);
        // O_PATH: passing through a folder needs the right to search it, not to read it.
        const int next = ::openat(dir, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (dir != AT_FDCWD) ::close(dir);
        if (next < 0) {
            errno = error;
            return -1;
        }
        dir = next;
        start = cut + 1;
    }
    const int fd = ::openat(dir, path.c_str() + start, kListing);
    const int error = errno;
    if (dir != AT_FDCWD) ::close(dir);
    errno = error;
    return fd;
}

bool MatchesEverything(std::string_view mask) { return mask.empty() || mask == "*" || mask == "*.*"; }

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

int TypeMaskBit(const EntryRecord& record) {
    switch (record.type) {
        case kEntryFile: return kFindFiles;
        case kEntryFolder: return kFindFolders;
        case kEntryReparse: return kFindReparse;
        default: return 0;
    }
}

// Entries whose directory type already rules them out are skipped without reading their
// data. Folders may still turn out to be mount points (reparse), so only a mask without
// both folder bits skips them.
bool RuledOutByDirType(unsigned char type, int typeMask) {
    switch (type) {
        case DT_REG: return !(typeMask & kFindFiles);
        case DT_LNK: return !(typeMask & kFindReparse);
        case DT_DIR: return !(typeMask & (kFindFolders | kFindReparse));
        default: return false;
    }
}

}  // namespace

DFindPosix::DFindPosix(DFileSystem* fileSystem) : fileSystem_(fileSystem) {}

DFindPosix::~DFindPosix() { Close(); }

const EntryRecord& DFindPosix::First() {
    return FirstIn(props_.GetString("path"), props_.GetString("mask"), props_.GetInt("type", kFindAll));
}

const EntryRecord& DFindPosix::FirstIn(const std::string& path, std::string_view mask, int typeMask) {
    Close();
    record_.Clear();
    error_.clear();
    mask_ = mask;
    typeMask_ = typeMask == 0 ? kFindAll : typeMask;
    if (!fileSystem_) {
        cluster_ = props_.GetInt64("cluster", 4096);
        if (cluster_ <= 0) cluster_ = 4096;
    }
    if (!ReadNames(path)) return Finish(ErrorCodeFromErrno(errno, ErrnoSubject::Path));
    return Advance();
}

const EntryRecord& DFindPosix::Next() {
    if (dirFd_ < 0) {
        record_.Clear();
        return record_;
    }
    return Advance();
}

void DFindPosix::Close() {
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = -1;
    names_.clear();
    entries_.clear();
    next_ = 0;
    props_.RemoveAt(props_.Find("current"));
}

bool DFindPosix::ReadNames(const std::string& path) {
    // The folder itself is never reached through a link: a scanned path that was replaced
    // by a link meanwhile fails instead of leading elsewhere.
    dirFd_ = OpenFolder(path);
    if (dirFd_ < 0) return false;
    dirDevice_.reset();
    if (buffer_.size() != kReadBufferSize) buffer_.resize(kReadBufferSize);
    for (;;) {
        const ssize_t n = ::getdents64(dirFd_, buffer_.data(), buffer_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* raw = reinterpret_cast<const RawDirent*>(buffer_.data() + at);
            at += raw->length;
            if (IsDotOrDotDot(raw->name)) continue;
            if (RuledOutByDirType(raw->type, typeMask_)) continue;
            const size_t length = std::strlen(raw->name);
            entries_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint16_t>(length), raw->type});
            names_.append(raw->name, length + 1);
        }
    }
    const char* base = names_.data();
    std::sort(entries_.begin(), entries_.end(), [base](const NameEntry& a, const NameEntry& b) {
        return std::strcmp(base + a.offset, base + b.offset) < 0;  // compares bytes as unsigned
    });
    return true;
}

std::optional<dev_t> DFindPosix::DirDevice() {
    // Asked only when a subfolder is met: most folders of a tree have none.
    if (!dirDevice_) {
        struct stat st {};
        if (::fstat(dirFd_, &st) != 0) return std::nullopt;
        dirDevice_ = st.st_dev;
    }
    return dirDevice_;
}

bool DFindPosix::MaskAccepts(const char* name) const {
    return MatchesEverything(mask_) || ::fnmatch(mask_.c_str(), name, FNM_CASEFOLD) == 0;
}

const EntryRecord& DFindPosix::Advance() {
    while (next_ < entries_.size()) {
        const NameEntry& listed = entries_[next_++];
        const char* name = names_.data() + listed.offset;
        if (!MaskAccepts(name)) continue;
        DirEntryData entry;
        if (!ReadDirEntryData(dirFd_, name, entry)) {
            if (errno == ENOENT) continue;  // removed since the folder was read
            return Finish(ErrorCodeFromErrno(errno, ErrnoSubject::File));
        }
        entry.name = std::string_view(name, listed.length);
        if (S_ISDIR(entry.mode) && !entry.mountPoint) {
            const std::optional<dev_t> device = DirDevice();
            if (!device) return Finish(ErrorCodeFromErrno(errno, ErrnoSubject::Path));
            if (entry.device != *device) entry.mountPoint = true;
        }
        if (fileSystem_) fileSystem_->FillEntry(record_, &entry);
        else FillEntryRecord(record_, entry, cluster_);
        if (!(TypeMaskBit(record_) & typeMask_)) continue;
        identity_ = FileIdentity{static_cast<std::uint64_t>(entry.device), entry.inode, entry.links};
        return record_;
    }
    return Finish(0);
}

const EntryRecord& DFindPosix::Finish(int errorCode) {
    error_ = errorCode ? std::to_string(errorCode) : std::string{};
    identity_ = {};
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = -1;
    names_.clear();
    entries_.clear();
    next_ = 0;
    record_.Clear();
    return record_;
}
