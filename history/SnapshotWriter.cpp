/*
 * Serializes a report tree into the form SnapshotReader decodes: a header, then each item as a
 * pre-order node whose 32-bit key is NameHash of its "\"-joined key path. Write fills the header
 * from the report's properties, and WriteTree walks iteratively, writing each folder at the cut
 * depth with at most one pseudo node in place of its subtree. Bytes gather in buffer_ and Flush
 * hands them to the sink in chunks of about kFlushBytes. Once failed_ is set every later Flush
 * fails, and tooLarge_ separates the size limit from a sink failure.
 */
#include "SnapshotWriter.h"

#include <algorithm>
#include <vector>

#include "core/NameHash.h"
#include "engine/FolderTotals.h"

namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;

std::int32_t ChildCount(const DItem& item) {
    std::int32_t count = 0;
    // Every child counts, pseudo items included, because each child becomes a node.
    for (const DItem* child = item.FirstChild(); child; child = child->Next()) ++count;
    return count;
}

const DItem* PseudoChild(const DItem& folder) {
    for (const DItem* child = folder.FirstChild(); child; child = child->Next())
        if (IsPseudoItem(*child)) return child;
    return nullptr;
}

}  // namespace

SnapshotWriter::SnapshotWriter(ByteSink& sink, std::function<bool()> stopRequested)
    : sink_(sink), stopRequested_(std::move(stopRequested)) {
    // The extra room covers what is added after the buffer reaches kFlushBytes and before the next
    // Flush check.
    buffer_.reserve(kFlushBytes + 4096);
}

SnapshotWriter::Outcome SnapshotWriter::Write(const SnapshotSource& report, int level) {
    // A report without a root is refused before anything reaches the sink.
    if (!report.root) return Outcome::SinkFailed;
    SnapshotHeader header;
    header.magic = kSnapshotMagic;
    header.version = kSnapshotVersion;
    header.encoding = kSnapshotEncoding;
    // Without props the header keeps SnapshotHeader's own initial path, description, time and
    // status.
    if (report.props) {
        header.path = report.props->GetString("path");
        header.desc = report.props->GetString("desc");
        header.time = report.props->GetInt64("time");
        header.status = report.props->GetInt("status");
    }
    // The header stores the clamped level, the same one WriteTree cuts at, so readers see the
    // depth the file really has.
    header.level = ClampSaveLevel(level);
    if (!WriteHeader(header)) return tooLarge_ ? Outcome::TooLarge : Outcome::SinkFailed;
    return WriteTree(*report.root, header.level);
}

bool SnapshotWriter::WriteHeader(const SnapshotHeader& header) {
    PutString(header.magic);
    PutString(header.version);
    PutString(header.encoding);
    PutString(header.path);
    PutString(header.desc);
    PutI64(header.time);
    PutI32(header.status);
    PutI32(header.level);
    PutI32(header.reserved);
    // The header is forced out at once, so a failing sink shows up before the tree walk starts.
    return Flush(true);
}

SnapshotWriter::Outcome SnapshotWriter::WriteTree(const DItem& root, int level) {
    // Depth first without recursion: a report may be deeper than the stack allows. keyPath
    // holds the key path of the item being written; each pending item remembers how much of
    // it belongs to its parent.
    struct Pending {
        const DItem* item;
        int depth;
        size_t parentPathLength;
    };
    std::string keyPath;
    std::vector<Pending> stack{{&root, 0, 0}};
    while (!stack.empty()) {
        if (stopRequested_ && stopRequested_()) return Outcome::Cancelled;
        const Pending next = stack.back();
        stack.pop_back();
        // Truncating to the parent's length restores the parent's key path before the name is
        // added. After "a\b", popping "c" with parentPathLength 0 gives "" and then "c".
        keyPath.resize(next.parentPathLength);
        // The root and pseudo items add no name; PutItem forms a pseudo item's key from its
        // folder's path plus "*".
        if (next.item != &root && !IsPseudoItem(*next.item)) {
            if (!keyPath.empty()) keyPath += '\\';
            keyPath += next.item->name;
        }
        // Level 0 means no cut. At the cut depth the item's descendants are never pushed.
        if (level > 0 && next.depth == level) {
            PutCutFolder(*next.item, keyPath);
        } else {
            PutItem(*next.item, ChildCount(*next.item), keyPath);
            const size_t first = stack.size();
            for (const DItem* child = next.item->FirstChild(); child; child = child->Next())
                stack.push_back({child, next.depth + 1, keyPath.size()});
            // Children are pushed in order and then reversed, so the first child ends on top and
            // is written first, keeping sibling order for the reader.
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        }
        // Without force, Flush writes only once the buffer holds kFlushBytes, so most rounds only
        // check for an earlier failure.
        if (!Flush(false)) return tooLarge_ ? Outcome::TooLarge : Outcome::SinkFailed;
    }
    return Flush(true) ? Outcome::Written : tooLarge_ ? Outcome::TooLarge : Outcome::SinkFailed;
}

void SnapshotWriter::PutItem(const DItem& item, std::int32_t childCount, std::string_view keyPath) {
    SnapshotNodeValues values;
    // An item without a record is written with default values.
    if (item.HasRecord()) values = SnapshotNodeValues::FromTotals(item.Totals());
    if (IsPseudoItem(item) && item.Parent()) {
        // keyPath is the folder's here: a pseudo item adds no name of its own.
        PutNode(NameHash(std::string(keyPath) + "*"), childCount, item.Parent()->name + "*", values);
    } else {
        PutNode(NameHash(keyPath), childCount, item.name, values);
    }
}

void SnapshotWriter::PutCutFolder(const DItem& folder, std::string_view keyPath) {
    const std::int32_t children = ChildCount(folder);
    // The child count written here must equal the nodes PutCutFolder emits below: one when the
    // folder has children, none otherwise.
    PutItem(folder, children == 0 ? 0 : 1, keyPath);
    if (children == 0) return;
    SnapshotNodeValues values;
    if (const DItem* pseudo = PseudoChild(folder)) {
        if (pseudo->HasRecord()) values = SnapshotNodeValues::FromTotals(pseudo->Totals());
        // Every child other than the pseudo item is a folder left out: a pseudo item plus three
        // subfolders give one node with the pseudo item's totals and subfolders 3.
        values.subfolders = children - 1;
        PutNode(NameHash(std::string(keyPath) + "*"), 0, folder.name + "*", values);
    } else {
        values.subfolders = children;
        // Without a pseudo child a node with key 0 and kSynthesizedPseudoName is made, with
        // default values except the number of children left out.
        PutNode(0, 0, kSynthesizedPseudoName, values);
    }
}

void SnapshotWriter::PutNode(std::uint32_t key, std::int32_t childCount, std::string_view name,
                             const SnapshotNodeValues& values) {
    PutU32(key);
    PutI32(childCount);
    PutString(name);
    PutU64(values.kindFlag);
    PutI64(values.size);
    PutI64(values.sizeOnDisk);
    PutI64(values.modified);
    PutI64(values.created);
    PutI64(values.files);
    PutI64(values.subfolders);
    PutI32(0);  // no per-category statistics in snapshots
}

void SnapshotWriter::PutU32(std::uint32_t value) {
    // Least significant byte first, the order SnapshotReader::ReadU32 reassembles.
    for (int i = 0; i < 4; ++i) buffer_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void SnapshotWriter::PutU64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) buffer_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void SnapshotWriter::PutString(std::string_view text) {
    // The reader ends a text at its first zero byte, so anything after it would be misread as the
    // next fields; it is cut off here.
    const size_t end = text.find('\0');
    buffer_.append(text.substr(0, end));
    buffer_.push_back('\0');
}

bool SnapshotWriter::Flush(bool force) {
    if (failed_) return false;
    if (buffer_.empty() || (!force && buffer_.size() < kFlushBytes)) return true;
    // Never write what the readers would refuse to read back.
    if (written_ + buffer_.size() > kMaxSnapshotDataBytes) {
        tooLarge_ = failed_ = true;
        return false;
    }
    if (!sink_.Write(buffer_)) {
        failed_ = true;
        return false;
    }
    // written_ counts only bytes the sink accepted.
    written_ += buffer_.size();
    buffer_.clear();
    return true;
}
