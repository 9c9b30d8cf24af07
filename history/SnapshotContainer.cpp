/*
 * Writes and reads snapshot containers with minizip through its own I/O callbacks. Writing goes
 * through a stdio stream opened on a PendingFile's descriptor, and reading goes through a
 * MemoryStream over bytes already in memory. ContainerWriter needs the order Create, then Write
 * any number of times, then Finish. Finish closes the entry and the archive, which flushes and
 * syncs the stream, before it commits the PendingFile, and every failure inside these steps ends
 * in Discard. DataFileWriter writes plain bytes straight to the descriptor with the same
 * commit-or-discard ending. ReadContainerEntry inflates the first entry and enforces the size
 * limit on the bytes actually produced.
 */
#include "SnapshotContainer.h"

#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// --- minizip over an open stdio stream (writing) ---

voidpf OpenStream(voidpf opaque, const void*, int) { return opaque; }

// The opaque pointer set in Create is the FILE*, and OpenStream hands it back as the stream, so
// every stream callback casts stream to FILE*. A short count tells minizip the transfer failed.
uLong ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
    return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<FILE*>(stream)));
}

uLong WriteStream(voidpf, voidpf stream, const void* buffer, uLong size) {
    return static_cast<uLong>(std::fwrite(buffer, 1, size, static_cast<FILE*>(stream)));
}

ZPOS64_T TellStream(voidpf, voidpf stream) {
    // A negative ftello result becomes the all-ones ZPOS64_T rather than a wrapped small position.
    const off_t position = ::ftello(static_cast<FILE*>(stream));
    return position < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(position);
}

long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    // Maps minizip's origin to stdio's whence, and any other origin counts as SEEK_SET. The answer
    // is 0 on success and -1 on failure.
    const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                       : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                          : SEEK_SET;
    return ::fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

// Closing the archive flushes the container to the disk before it is renamed into place.
int CloseStream(voidpf, voidpf stream) {
    FILE* file = static_cast<FILE*>(stream);
    // The stream is closed even when flushing or syncing failed, so the stream and its descriptor
    // are always released. A failure of any of the three steps makes the answer -1.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    return flushed && closed ? 0 : -1;
}

int StreamError(voidpf, voidpf stream) { return std::ferror(static_cast<FILE*>(stream)); }

// --- minizip over bytes in memory (reading) ---

struct MemoryStream {
    std::string_view data;
    std::uint64_t position = 0;
};

voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<MemoryStream*>(stream);
    // Reading at or past the end answers 0 before the remaining length is computed. For example,
    // with 100 bytes at position 90 and a request of 4096, left is 10, so 10 bytes are copied and
    // the position becomes 100.
    if (memory->position >= memory->data.size()) return 0;
    const std::uint64_t left = memory->data.size() - memory->position;
    const uLong count = static_cast<uLong>(std::min<std::uint64_t>(size, left));
    std::memcpy(buffer, memory->data.data() + memory->position, count);
    memory->position += count;
    return count;
}

// The memory stream is read-only: every write reports zero bytes written.
uLong WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<MemoryStream*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = memory->position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = memory->data.size();
    // The bounds test is ordered so the unsigned subtraction cannot wrap. For 100 bytes, SEEK_CUR
    // at 60 with offset 50 fails because 60 > 50, while offset 40 lands exactly at the end, 100.
    if (offset > memory->data.size() || base > memory->data.size() - offset) return -1;
    memory->position = base + offset;
    return 0;
}

int CloseMemory(voidpf, voidpf) { return 0; }

int MemoryError(voidpf, voidpf) { return 0; }

// The DOS date of a ZIP entry cannot go before 1980.
tm_zip ZipDate(FileTime time) {
    CalendarTime calendar;
    tm_zip date{};
    // A time that cannot be split, or a year outside 1980–2107, the range of the DOS date, becomes
    // 1 January 1980 at midnight.
    if (!SplitFileTime(time, calendar) || calendar.year < 1980 || calendar.year > 2107) {
        date.tm_year = 1980;
        date.tm_mday = 1;
        return date;
    }
    date.tm_year = static_cast<uInt>(calendar.year);
    // tm_zip counts months from 0, so the calendar's month is lowered by one.
    date.tm_mon = static_cast<uInt>(calendar.month - 1);
    date.tm_mday = static_cast<uInt>(calendar.day);
    date.tm_hour = static_cast<uInt>(calendar.hour);
    date.tm_min = static_cast<uInt>(calendar.minute);
    date.tm_sec = static_cast<uInt>(calendar.second);
    return date;
}

}  // namespace

// entryOpen gates Write and Finish, and tells Discard whether an entry must be closed before the
// archive.
struct ContainerWriter::Zip {
    zipFile handle = nullptr;
    bool entryOpen = false;
};

ContainerWriter::ContainerWriter() : zip_(std::make_unique<Zip>()) {}

ContainerWriter::~ContainerWriter() { Discard(); }

bool ContainerWriter::Create(const std::string& containerPath, const std::string& entryName, FileTime entryTime) {
    // Any container still being written by this object is dropped before a new one starts.
    Discard();
    file_ = std::make_unique<PendingFile>(containerPath);
    if (!file_->Create()) {
        error_ = file_->Error();
        return false;
    }
    // Until TakeDescriptor is called, the descriptor stays with the PendingFile, so the failure
    // path here leaves it to Discard.
    FILE* stream = ::fdopen(file_->Descriptor(), "w+b");
    if (!stream) {
        error_ = errno;
        Discard();
        return false;
    }
    file_->TakeDescriptor();  // the stream closes it from now on

    zlib_filefunc64_def io{};
    io.zopen64_file = OpenStream;
    io.zread_file = ReadStream;
    io.zwrite_file = WriteStream;
    io.ztell64_file = TellStream;
    io.zseek64_file = SeekStream;
    io.zclose_file = CloseStream;
    io.zerror_file = StreamError;
    io.opaque = stream;
    // OpenStream ignores the path and returns the opaque stream; APPEND_STATUS_CREATE starts a new
    // archive.
    zip_->handle = zipOpen2_64(file_->TempPath().c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip_->handle) {
        // No archive owns the stream yet, so it is closed here directly.
        std::fclose(stream);
        error_ = ZIP_ERRNO;
        Discard();
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date = ZipDate(entryTime);
    const int result = zipOpenNewFileInZip64(zip_->handle, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                             Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    // Discard closes the archive, which closes the stream through CloseStream, and then drops the
    // pending file.
    if (result != ZIP_OK) {
        error_ = result;
        Discard();
        return false;
    }
    zip_->entryOpen = true;
    return true;
}

bool ContainerWriter::Write(std::string_view bytes) {
    if (!zip_->entryOpen) return false;
    while (!bytes.empty()) {
        // zipWriteInFileInZip takes an unsigned length, so bytes go in chunks of at most 1 MiB;
        // 2.5 MiB is written as 1, 1 and 0.5 MiB. A failed chunk sets error_ but keeps the pending
        // file until Discard or the destructor.
        const size_t chunk = std::min<size_t>(bytes.size(), 1u << 20);
        const int result = zipWriteInFileInZip(zip_->handle, bytes.data(), static_cast<unsigned>(chunk));
        if (result != ZIP_OK) {
            error_ = result;
            return false;
        }
        bytes.remove_prefix(chunk);
    }
    return true;
}

bool ContainerWriter::Finish() {
    if (!zip_->entryOpen) return false;
    // The archive is closed even when closing the entry failed, so the handle is always released;
    // the entry's error is kept in preference to the archive's.
    int result = zipCloseFileInZip(zip_->handle);
    zip_->entryOpen = false;
    const int closed = zipClose(zip_->handle, nullptr);
    zip_->handle = nullptr;
    if (result == ZIP_OK) result = closed;
    if (result != ZIP_OK) {
        error_ = result;
        Discard();
        return false;
    }
    // Commit runs only after zipClose, whose CloseStream flushed and synced the stream, so only a
    // complete container is put in place.
    if (!file_->Commit()) {
        error_ = file_->Error();
        Discard();
        return false;
    }
    return true;
}

void ContainerWriter::Discard() {
    if (zip_->handle) {
        // An open entry is closed before the archive. Once handle and file_ are null, a further
        // call does nothing.
        if (zip_->entryOpen) zipCloseFileInZip(zip_->handle);
        zipClose(zip_->handle, nullptr);
    }
    zip_->handle = nullptr;
    zip_->entryOpen = false;
    if (file_) file_->Discard();
    file_.reset();
}

bool DataFileWriter::Create(const std::string& path) {
    file_ = std::make_unique<PendingFile>(path);
    if (file_->Create()) return true;
    error_ = file_->Error();
    file_.reset();
    return false;
}

bool DataFileWriter::Write(std::string_view bytes) {
    if (!file_ || file_->Descriptor() < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(file_->Descriptor(), bytes.data(), bytes.size());
        // An interrupted write is retried, and a partial write continues from where it stopped. A
        // write of zero bytes is reported as EIO so the loop cannot spin forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool DataFileWriter::Finish() {
    if (!file_) return false;
    // Without a successful Create, Finish answers false; a failed commit drops the pending file.
    if (file_->Commit()) return true;
    error_ = file_->Error();
    Discard();
    return false;
}

void DataFileWriter::Discard() {
    if (file_) file_->Discard();
    file_.reset();
}

// Only the first two bytes are checked; a plain data file begins with "KVRS", so it never matches.
bool LooksLikeZip(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K'; }

int ReadContainerEntry(std::string_view zip, std::size_t limit, std::string& out) {
    out.clear();
    MemoryStream memory{zip, 0};
    zlib_filefunc64_def io{};
    io.zopen64_file = OpenMemory;
    io.zread_file = ReadMemory;
    io.zwrite_file = WriteMemory;
    io.ztell64_file = TellMemory;
    io.zseek64_file = SeekMemory;
    io.zclose_file = CloseMemory;
    io.zerror_file = MemoryError;
    io.opaque = &memory;
    // OpenMemory ignores the empty path and returns the MemoryStream, which lives in this frame,
    // so the archive is closed before returning.
    unzFile archive = unzOpen2_64("", &io);
    if (!archive) return UNZ_BADZIPFILE;

    // Each later step runs only while result is still UNZ_OK, so the first failure is the one
    // answered; an archive with no entries answers kContainerNoEntry.
    int result = unzGoToFirstFile(archive);
    unz_file_info64 info{};
    if (result == UNZ_END_OF_LIST_OF_FILE) result = kContainerNoEntry;
    if (result == UNZ_OK) result = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    // Bit 0 of the general-purpose flag marks an encrypted entry.
    if (result == UNZ_OK && (info.flag & 1) != 0) result = kContainerEncrypted;
    // Only method 0 (stored) and deflate are accepted.
    if (result == UNZ_OK && info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        result = kContainerUnknownMethod;
    // The size stated in the header allows an early refusal; the read loop checks the limit again
    // on the inflated bytes.
    if (result == UNZ_OK && info.uncompressed_size > limit) result = kContainerTooLarge;
    if (result == UNZ_OK) result = unzOpenCurrentFile(archive);
    if (result == UNZ_OK) {
        // The sizes in the archive are not trusted: the limit holds for what inflates.
        char buffer[64 * 1024];
        for (;;) {
            const int n = unzReadCurrentFile(archive, buffer, sizeof buffer);
            if (n < 0) {
                result = n;
                break;
            }
            if (n == 0) break;
            // The check comes before appending. With a limit of 100000 and 98304 bytes held, a
            // further 65536 bytes would exceed it, so the read stops with kContainerTooLarge.
            if (out.size() + static_cast<size_t>(n) > limit) {
                result = kContainerTooLarge;
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        // Checks the entry's CRC when the whole entry was read.
        const int closed = unzCloseCurrentFile(archive);
        // An error from reading or from the size check takes precedence over what closing the
        // entry answers.
        if (result == UNZ_OK) result = closed;
    }
    unzClose(archive);
    // On any failure out is emptied, so a partial entry is never returned.
    if (result != UNZ_OK) out.clear();
    return result;
}
