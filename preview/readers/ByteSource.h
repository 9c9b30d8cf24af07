#pragma once
// Bounds-checked access to the bytes of a file or a memory block. The binary readers take
// every offset and length from data they do not trust, so each read here checks its range
// and answers false (or 0) instead of touching memory outside the block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Random access to a fixed block of bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies length bytes from offset; false (dest untouched or partly written) unless every
    // byte lies inside the source and was read.
    virtual bool ReadAt(std::uint64_t offset, void* dest, std::size_t length) const = 0;

    // Reads length bytes into out (resized); false when the range is not inside the source.
    bool ReadBlock(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const;
    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= Size() && length <= Size() - offset;
    }
};

// A source over memory the caller keeps alive.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t length) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// A source over an open file; the size is taken once when it is opened.
class FileSource : public ByteSource {
public:
    // Null when the path is not a regular file that can be opened for reading.
    static std::unique_ptr<FileSource> Open(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t length) const override;

private:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
};

// Little-endian fields of a block in memory. A field that does not lie wholly inside the
// block reads as 0; callers that must tell "0" from "missing" ask Has first.
class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint8_t U8(std::uint64_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }
    std::uint16_t U16(std::uint64_t offset) const;
    std::uint32_t U32(std::uint64_t offset) const;
    std::uint64_t U64(std::uint64_t offset) const;
    // The sub-range [offset, offset + length), clipped to the block.
    ByteView Sub(std::uint64_t offset, std::uint64_t length) const;
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};
