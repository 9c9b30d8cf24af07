#pragma once
// Writes a report as a snapshot data file into a byte sink (a file, a ZIP entry, memory).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/DItem.h"
#include "history/SnapshotFormat.h"

// Where the bytes of a data file go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be stored; the sink is then unusable.
    virtual bool Write(std::string_view bytes) = 0;
};

// Keeps everything in memory.
class StringSink final : public ByteSink {
public:
    bool Write(std::string_view bytes) override {
        data.append(bytes);
        return true;
    }
    std::string data;
};

// What a snapshot records of a report. The report owns both and leaves them unchanged while
// a save runs.
struct SnapshotSource {
    const DItem* root = nullptr;
    // "path", "desc", "time", "status"; the history also reads "descriptor" or "signature".
    const DProps* props = nullptr;
};

// Node keys come from the item titles along the tree, which for a finished report are the
// same paths its items' "base" and "name" give (SnapshotPathKey), in one pass.
class SnapshotWriter {
public:
    enum class Outcome { Written, SinkFailed, TooLarge, Cancelled };

    // stopRequested (may be empty) is asked before every node.
    explicit SnapshotWriter(ByteSink& sink, std::function<bool()> stopRequested = {});

    // The header, then the tree below root cut at level (clamped to 0..2).
    Outcome Write(const SnapshotSource& report, int level);

    // The header alone (for tests and tools).
    bool WriteHeader(const SnapshotHeader& header);

    // Bytes handed to the sink so far.
    std::uint64_t BytesWritten() const { return written_; }

private:
    // One node: its key, child count, name and values.
    void PutNode(std::uint32_t key, std::int32_t childCount, std::string_view name, const SnapshotNodeValues& values);
    // An item whose folder has the key path keyPath.
    void PutItem(const DItem& item, std::int32_t childCount, std::string_view keyPath);
    // A folder at the cut depth: its own values and at most one pseudo item in place of its
    // children, carrying the number of folders left out.
    void PutCutFolder(const DItem& folder, std::string_view keyPath);
    Outcome WriteTree(const DItem& root, int level);

    void PutU32(std::uint32_t value);
    void PutI32(std::int32_t value) { PutU32(static_cast<std::uint32_t>(value)); }
    void PutU64(std::uint64_t value);
    void PutI64(std::int64_t value) { PutU64(static_cast<std::uint64_t>(value)); }
    // The text up to its first zero byte, then a zero byte.
    void PutString(std::string_view text);
    // Hands the buffer to the sink when it is full (or always with force).
    bool Flush(bool force);

    ByteSink& sink_;
    std::function<bool()> stopRequested_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool tooLarge_ = false;
};
