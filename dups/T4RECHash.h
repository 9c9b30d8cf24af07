#pragma once
// The content reader of one file: reads it chunk by chunk (one 64 KB chunk per call) into
// an XXH3-128 hash of the whole content.
//
// The file must still have the size it was listed with, when it is opened and when its last
// chunk has been read; otherwise, or when a read fails or comes up short, the reader ends
// with an error and its file joins no group. Files above 4 GB are read over their whole
// 64-bit size.
//
// A reader that keeps its file open holds one descriptor from its first chunk to its end;
// one that does not opens the file for each chunk and closes it again (used when a run has
// more files than may be open at once).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dups/FileSystemAccess.h"
#include "dups/T4REC.h"

struct XXH3_state_s;

class T4RECHash {
public:
    static constexpr std::size_t kChunkSize = 65536;

    enum Error : int {
        kNoError = 0,
        kOpenFailed = 1,  // cannot be opened, or its size is not the listed size
        kReadFailed = 2,  // a read failed or came up short
    };

    T4RECHash(T4REC& record, std::string path, bool keepOpen);
    ~T4RECHash();
    T4RECHash(const T4RECHash&) = delete;
    T4RECHash& operator=(const T4RECHash&) = delete;

    // Reads the next chunk through buffer (kChunkSize bytes). The file is closed when the
    // reader ends.
    void ReadChunk(FileSystemAccess& files, char* buffer);
    // Ends the reader early: its content differs from every other file of its run.
    void MarkDiffers(FileSystemAccess& files);
    // Closes the file if it is still open (a cancelled check).
    void Close(FileSystemAccess& files);

    // The hash of what was read so far; of the whole content once Complete().
    ContentHash Running() const;
    bool Done() const { return done_; }
    bool Complete() const { return done_ && error_ == kNoError && !differs_; }
    bool Differs() const { return differs_; }
    int ErrorCode() const { return error_; }
    std::uint64_t ChunksRead() const { return chunks_; }
    T4REC& Record() { return record_; }
    bool KeepsFileOpen() const { return keepOpen_; }

private:
    bool OpenAt(FileSystemAccess& files, std::uint64_t offset);
    void Fail(FileSystemAccess& files, Error error);
    // False when no hash state could be made.
    bool Hash(const char* data, std::size_t length, bool wholeFile);

    struct StateDeleter {
        void operator()(XXH3_state_s* state) const;
    };

    T4REC& record_;
    std::string path_;
    std::uint64_t size_;
    bool keepOpen_;
    FileHandle handle_ = kInvalidFileHandle;
    std::uint64_t chunks_ = 0;
    bool done_ = false;
    bool differs_ = false;
    int error_ = kNoError;
    // Files of one chunk are hashed in one call; longer ones stream through a state.
    std::unique_ptr<XXH3_state_s, StateDeleter> state_;
    ContentHash whole_;
};
