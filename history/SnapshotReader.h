#pragma once
// Reads snapshot data held in memory. Every read is bounded by the bytes there are and
// every count by the nodes those bytes could hold, so a damaged or hostile file ends in a
// clean failure: no read past the end, no endless loop, no deep recursion.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/DItem.h"
#include "history/SnapshotFormat.h"

// The nodes of a snapshot by key, as the comparison looks folders up. Names are not kept:
// only the values are asked for, and a report of a million folders should not cost a
// hundred megabytes per loaded snapshot.
class SnapshotNodeMap {
public:
    void Clear() { entries_.clear(); }
    // Adds a node; after Seal a later node with the same key replaces an earlier one.
    void Add(std::uint32_t key, const SnapshotNodeValues& values) { entries_.push_back({key, values}); }
    // Orders the entries for look-up; call once after the last Add.
    void Seal();
    const SnapshotNodeValues* Find(std::uint32_t key) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    void Swap(SnapshotNodeMap& other) noexcept { entries_.swap(other.entries_); }

private:
    struct Entry {
        std::uint32_t key;
        SnapshotNodeValues values;
    };
    std::vector<Entry> entries_;
};

class SnapshotReader {
public:
    enum class Outcome { Complete, Corrupted, Cancelled };

    // data must outlive the reader. stopRequested (may be empty) is asked before every node.
    explicit SnapshotReader(std::string_view data, std::function<bool()> stopRequested = {});

    // The header fields in order; false on a short read. The first three texts are not
    // checked: old files are read whatever they say there.
    bool ReadHeader(SnapshotHeader& header);

    // Every node after the header into map.
    Outcome ReadNodeMap(SnapshotNodeMap& map);

    // The tree after the header as report items below a new root, which gets "path" =
    // rootPath. Pseudo items are titled pseudoTitle and carry a record of type 3, folders one
    // of type 2; a folder at depth level (level > 0) whose pseudo item stands for left-out
    // folders is marked "truncated" = 1. On failure root holds what was read.
    Outcome ReadTree(const std::string& rootPath, int level, const std::string& pseudoTitle,
                     std::unique_ptr<DItem>& root);

    // Bytes not read yet.
    std::size_t Remaining() const { return data_.size() - position_; }

private:
    struct RawNode {
        std::uint32_t key = 0;
        std::string_view name;
        SnapshotNodeValues values;
    };

    bool ReadNode(RawNode& node);
    // False for a negative count or more children than the rest of the data could hold.
    bool PlausibleChildCount(std::int32_t count) const;
    bool Stopping() const { return stopRequested_ && stopRequested_(); }

    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadU64(std::uint64_t& value);
    bool ReadI64(std::int64_t& value);
    bool ReadString(std::string_view& text);

    std::string_view data_;
    std::size_t position_ = 0;
    std::function<bool()> stopRequested_;
};
