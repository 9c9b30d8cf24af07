/*
 * Opens a zip archive with the minizip library, lists its entries and reads or extracts single
 * entries. Open reads the whole central directory once into entries_ and positions_, two vectors
 * kept index for index. SelectEntry jumps back to a stored position, and ReadSelected streams that
 * entry through a sink, which either appends to memory (ReadEntry) or writes to a file (Extract).
 * Extract walks the folders below the target through descriptors and openat, so each step is taken
 * relative to a folder already opened.
 */
#include "preview/readers/DZIP.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <exception>

#include "core/FileUtil.h"
#include "core/Props.h"
#include "preview/readers/ByteSource.h"

namespace {

// Bit 11 of the general purpose flag marks a name stored in UTF-8.
constexpr unsigned long kUtf8NameFlag = 1u << 11;
// The name length field is 16 bits, so no stored name is longer than this.
constexpr std::size_t kMaxNameBytes = 0xFFFF;

unzFile Handle(void* archive) { return static_cast<unzFile>(archive); }

// Opens (creating when missing) the folder part below parent without following links.
int OpenSubfolder(int parent, const std::string& part) {
    // An existing folder, or anything else already in that place, is accepted here; the openat
    // below then fails unless it is a real folder.
    if (::mkdirat(parent, part.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    // O_NOFOLLOW makes the open fail when the part is a symbolic link, so the walk never leaves
    // through one.
    return ::openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Closes its descriptor when it goes out of scope.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // The old descriptor is closed before the new one is taken, so walking down a path holds only
    // one folder open at a time.
    void Reset(int descriptor) {
        Close();
        fd = descriptor;
    }
    bool Close() {
        // A descriptor that is already closed counts as closed without error.
        bool ok = fd < 0 || ::close(fd) == 0;
        fd = -1;
        return ok;
    }
    int fd;
};

bool WriteAll(int fd, const char* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t wrote = ::write(fd, data + done, length - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 bytes is treated as failure, so the loop cannot spin without progress.
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

DZIP::DZIP(int oemCodePage) : oemCodePage_(oemCodePage) {}

DZIP::~DZIP() {
    Close();
}

void DZIP::Close() {
    // The vectors are cleared with the handle, so indexes from an earlier archive never refer to
    // the new one.
    if (archive_) unzClose(Handle(archive_));
    archive_ = nullptr;
    entries_.clear();
    positions_.clear();
}

int DZIP::Open(const std::string& path) {
    Close();
    try {
        // Only regular files: opening a FIFO would block the caller.
        if (!FileSource::Open(path)) return -1;
        archive_ = unzOpen64(path.c_str());
        if (!archive_) return -1;
        ReadCatalogue();
        // An unreadable last record is still counted, so the result can include one invalid entry.
        return Count();
    } catch (const std::exception&) {
        Close();
        return -1;
    }
}

void DZIP::ReadCatalogue() {
    // One extra byte leaves room for the terminator the library writes after the name.
    std::vector<char> name(kMaxNameBytes + 1);
    for (int status = unzGoToFirstFile(Handle(archive_)); status == UNZ_OK; status = unzGoToNextFile(Handle(archive_))) {
        unz_file_info64 info{};
        unz64_file_pos position{};
        DZIPEntry entry;
        if (unzGetCurrentFileInfo64(Handle(archive_), &info, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK &&
            unzGetFilePos64(Handle(archive_), &position) == UNZ_OK) {
            // Only the stored name length is used, cut to the buffer size, so a name is never read
            // past what was copied.
            std::string_view raw(name.data(), std::min<std::size_t>(info.size_filename, kMaxNameBytes));
            entry.valid = true;
            entry.name = (info.flag & kUtf8NameFlag) ? DecodeCodePage(raw, codepage::kUtf8)
                                                      : DecodeLegacyText(raw, oemCodePage_);
            entry.compressedSize = info.compressed_size;
            entry.size = info.uncompressed_size;
            entry.attributes = static_cast<std::uint32_t>(info.external_fa);
        }
        // An entry and its position are pushed together, even when invalid, so both vectors keep
        // the same length.
        entries_.push_back(std::move(entry));
        positions_.push_back({position.pos_in_zip_directory, position.num_of_file});
        if (!entries_.back().valid) break;  // the catalogue cannot be followed past a bad record
    }
}

DZIPEntry DZIP::EntryAt(int index) const {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<std::size_t>(index)];
}

int DZIP::FindEntry(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].valid && NamesEqual(entries_[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool DZIP::SelectEntry(int index) {
    if (!archive_ || index < 0 || index >= Count() || !entries_[static_cast<std::size_t>(index)].valid) return false;
    unz64_file_pos position{positions_[static_cast<std::size_t>(index)].directoryOffset,
                            positions_[static_cast<std::size_t>(index)].number};
    // Going to the stored directory position avoids walking the catalogue from the start for each
    // entry.
    return unzGoToFilePos64(Handle(archive_), &position) == UNZ_OK;
}

bool DZIP::ReadSelected(std::uint64_t maxBytes, const std::function<bool(const char*, std::size_t)>& sink) {
    if (unzOpenCurrentFile(Handle(archive_)) != UNZ_OK) return false;
    std::vector<char> buffer(65536);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        int got = unzReadCurrentFile(Handle(archive_), buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got > 0 ? got : 0);
        // The stored size may lie, so the cap is checked on what actually arrives.
        if (got < 0 || total > maxBytes || !sink(buffer.data(), static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    // Reports a checksum mismatch once the whole entry was read.
    if (unzCloseCurrentFile(Handle(archive_)) != UNZ_OK) ok = false;
    return ok;
}

bool DZIP::ReadEntry(int index, std::size_t maxBytes, std::string& content) {
    content.clear();
    try {
        if (!SelectEntry(index)) return false;
        const DZIPEntry& entry = entries_[static_cast<std::size_t>(index)];
        // The stored size rejects an oversized entry before any data is read; ReadSelected still
        // enforces the cap on the data itself.
        if (entry.name.ends_with('/') || entry.size > maxBytes) return false;
        bool ok = ReadSelected(maxBytes, [&](const char* data, std::size_t length) {
            content.append(data, length);
            return true;
        });
        // A failed read never leaves part of the content behind.
        if (!ok) content.clear();
        return ok;
    } catch (const std::exception&) {
        content.clear();
        return false;
    }
}

bool DZIP::Extract(const std::string& targetFolder, int index) {
    try {
        if (!SelectEntry(index)) return false;
        const DZIPEntry& entry = entries_[static_cast<std::size_t>(index)];
        std::vector<std::string> parts = ArchiveEntryPathParts(entry.name);
        if (parts.empty()) return false;
        // A folder entry may end with either separator, and all of its parts become folders.
        bool isFolder = entry.name.ends_with('/') || entry.name.ends_with('\\');

        Descriptor folder(::open(targetFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // For "a/b/c.txt" the two folders "a" and "b" are created or opened, and "c.txt" is the
        // file.
        std::size_t folderParts = isFolder ? parts.size() : parts.size() - 1;
        // The walk stops at the first part that cannot be created or opened.
        for (std::size_t i = 0; i < folderParts && folder.fd >= 0; ++i) folder.Reset(OpenSubfolder(folder.fd, parts[i]));
        if (folder.fd < 0) return false;
        if (isFolder) return true;

        // Written under a temporary name and renamed, so a failure leaves no partial file
        // and a symbolic link in the file's place is replaced, never written through.
        static std::atomic<unsigned> serial{0};
        // The process id and a counter shared by all instances keep temporary names apart between
        // processes and threads; O_EXCL below still refuses a name that exists.
        std::string temporary = ".folvane." + std::to_string(::getpid()) + "." + std::to_string(++serial) + ".part";
        const std::string& fileName = parts.back();
        Descriptor file(::openat(folder.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.fd < 0) return false;
        // The stored size is the cap, so content longer than the entry claims fails the
        // extraction.
        bool ok = ReadSelected(entry.size, [&](const char* data, std::size_t length) { return WriteAll(file.fd, data, length); });
        // The descriptor is closed even when reading failed, and a failing close also fails the
        // extraction.
        ok = file.Close() && ok;
        // The rename replaces whatever has the final name, a symbolic link itself rather than its
        // target.
        ok = ok && ::renameat(folder.fd, temporary.c_str(), folder.fd, fileName.c_str()) == 0;
        if (!ok) ::unlinkat(folder.fd, temporary.c_str(), 0);
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}
