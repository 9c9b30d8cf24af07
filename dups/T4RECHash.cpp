/*
 * Hashes one file's content in 64 KB chunks, one chunk per ReadChunk call, either holding the
 * handle open or reopening at each chunk's offset. The next offset comes from the count of chunks
 * read, and the listed size is checked on the first and the last chunk. A failure or MarkDiffers
 * ends the reader and closes the file. A file that fits in one chunk is hashed in a single call;
 * longer ones stream through an XXH3 state that is digested after the last chunk.
 */
#include "dups/T4RECHash.h"

#include <xxhash.h>

#include <algorithm>

namespace {

ContentHash FromXxh(const XXH128_hash_t& value) { return ContentHash{value.low64, value.high64}; }

}  // namespace

void T4RECHash::StateDeleter::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

T4RECHash::T4RECHash(T4REC& record, std::string path, bool keepOpen)
    : record_(record), path_(std::move(path)), size_(record.Size()), keepOpen_(keepOpen) {}

T4RECHash::~T4RECHash() = default;

bool T4RECHash::OpenAt(FileSystemAccess& files, std::uint64_t offset) {
    handle_ = files.OpenForReading(path_);
    if (handle_ == kInvalidFileHandle) return false;
    return offset == 0 || files.SeekTo(handle_, offset);
}

void T4RECHash::ReadChunk(FileSystemAccess& files, char* buffer) {
    if (done_) return;
    // A 64-bit product, so files past 4 GB work: chunk 70000 starts at 4587520000.
    const std::uint64_t offset = chunks_ * kChunkSize;
    const bool justOpened = handle_ == kInvalidFileHandle;
    if (justOpened && !OpenAt(files, offset)) {
        Fail(files, kOpenFailed);
        return;
    }
    const std::uint64_t remaining = size_ - offset;
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunkSize));
    if (length > 0 && !files.Read(handle_, buffer, length)) {
        Fail(files, kReadFailed);
        return;
    }
    // For a 100000-byte file, chunk 0 reads 65536 of 100000 and is not last, and chunk 1 reads
    // 34464 of 34464 and is last; a zero-size file reads nothing and is last at once.
    const bool last = length == remaining;
    // A file that changed size since it was listed, or grew while it was read, is not the
    // file that was grouped. The size is asked after reading, when the position may move:
    // a small file is then opened, read, checked and closed without seeking back.
    if (justOpened || last) {
        if (files.CurrentSize(handle_) != static_cast<std::int64_t>(size_)) {
            Fail(files, justOpened ? kOpenFailed : kReadFailed);
            return;
        }
        // The size query may move the position, so a handle kept open seeks back to the end of
        // this chunk; a handle closed after this chunk reopens at the right offset instead.
        if (!last && keepOpen_ && !files.SeekTo(handle_, offset + length)) {
            Fail(files, kReadFailed);
            return;
        }
    }
    // Only a file finished in its very first chunk skips the streaming state.
    if (!Hash(buffer, length, last && chunks_ == 0)) {
        Fail(files, kReadFailed);
        return;
    }
    ++chunks_;
    if (last) {
        // state_ is null when the whole file was hashed in one call, which already set whole_.
        if (state_) whole_ = FromXxh(XXH3_128bits_digest(state_.get()));
        done_ = true;
    }
    if (done_ || !keepOpen_) files.Close(handle_);
}

bool T4RECHash::Hash(const char* data, std::size_t length, bool wholeFile) {
    if (wholeFile) {
        whole_ = FromXxh(XXH3_128bits(data, length));
        return true;
    }
    if (!state_) {
        state_.reset(XXH3_createState());
        if (!state_) return false;
        XXH3_128bits_reset(state_.get());
    }
    return XXH3_128bits_update(state_.get(), data, length) == XXH_OK;
}

ContentHash T4RECHash::Running() const {
    // Before any chunk or after the end, whole_ holds the answer: the final hash, or zero after a
    // failure.
    if (done_ || !state_) return whole_;
    return FromXxh(XXH3_128bits_digest(state_.get()));
}

void T4RECHash::MarkDiffers(FileSystemAccess& files) {
    if (done_) return;
    differs_ = true;
    done_ = true;
    files.Close(handle_);
}

void T4RECHash::Fail(FileSystemAccess& files, Error error) {
    error_ = error;
    done_ = true;
    // A failed file reports a zero hash, so Running returns zero for it.
    whole_ = ContentHash{};
    files.Close(handle_);
}

void T4RECHash::Close(FileSystemAccess& files) { files.Close(handle_); }
