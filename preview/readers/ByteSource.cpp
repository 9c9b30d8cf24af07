/*
 * Implements the range-checked reads: ReadBlock and both sources test Contains against their size
 * before touching memory or the file, and ByteView answers 0 for any field not wholly inside its
 * span.
 */
#include "preview/readers/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool ByteSource::ReadBlock(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const {
    // Checked before resizing, so a huge length taken from file data never allocates.
    if (!Contains(offset, length)) return false;
    out.resize(length);
    // A zero length succeeds without a read.
    return length == 0 || ReadAt(offset, out.data(), length);
}

bool MemorySource::ReadAt(std::uint64_t offset, void* dest, std::size_t length) const {
    if (!Contains(offset, length)) return false;
    // memcpy is skipped for a zero length, where the span's data pointer may be null.
    if (length > 0) std::memcpy(dest, bytes_.data() + offset, length);
    return true;
}

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the type check below then
    // rejects it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Only regular files: a FIFO or a device would block or never end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::uint64_t>(st.st_size)));
}

FileSource::~FileSource() {
    ::close(fd_);
}

bool FileSource::ReadAt(std::uint64_t offset, void* dest, std::size_t length) const {
    if (!Contains(offset, length)) return false;
    auto* out = static_cast<unsigned char*>(dest);
    while (length > 0) {
        // pread may return fewer bytes than asked for; the loop continues from where it stopped,
        // and a call interrupted by a signal is retried.
        ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // error, or the file shrank under us
        out += got;
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint16_t ByteView::U16(std::uint64_t offset) const {
    if (!Has(offset, 2)) return 0;
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::uint32_t ByteView::U32(std::uint64_t offset) const {
    if (!Has(offset, 4)) return 0;
    return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
}

std::uint64_t ByteView::U64(std::uint64_t offset) const {
    if (!Has(offset, 8)) return 0;
    // Has checks all eight bytes first, so a field cut off by the end reads 0 rather than as its
    // low half.
    return static_cast<std::uint64_t>(U32(offset)) | (static_cast<std::uint64_t>(U32(offset + 4)) << 32);
}

ByteView ByteView::Sub(std::uint64_t offset, std::uint64_t length) const {
    // Example: on 10 bytes, Sub(8, 5) gives the last 2 bytes and Sub(12, 1) gives an empty view.
    if (offset >= bytes_.size()) return ByteView();
    std::uint64_t available = bytes_.size() - offset;
    return ByteView(bytes_.subspan(offset, length < available ? length : available));
}
