/*
 * Decodes snapshot data held in one view: a header of zero-terminated texts and little-endian
 * integers, then the nodes in pre-order, each with a key, child count, name and values. ReadHeader
 * must run first, because both tree readers start wherever position_ stands. ReadNodeMap keeps
 * only keys and values in a SnapshotNodeMap, which Seal sorts so that Find can search it. ReadTree
 * rebuilds DItem folders and pseudo items. Both walk with an explicit stack of the children still
 * due at each open level, and check the stop callback and PlausibleChildCount before each node.
 */
#include "SnapshotReader.h"

#include <algorithm>

#include "core/TextUtil.h"

void SnapshotNodeMap::Seal() {
    // stable_sort keeps Add order among equal keys, so the last entry in each run is the one added
    // last.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Keep the last of each run of equal keys: the node read later wins.
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        if (i + 1 == entries_.size() || entries_[i + 1].key != entries_[i].key) kept.push_back(entries_[i]);
    entries_.swap(kept);
}

const SnapshotNodeValues* SnapshotNodeMap::Find(std::uint32_t key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& entry, std::uint32_t k) { return entry.key < k; });
    // Find relies on the order Seal leaves. On entries added after the last Seal, the lower_bound
    // result is not meaningful.
    return it != entries_.end() && it->key == key ? &it->values : nullptr;
}

SnapshotReader::SnapshotReader(std::string_view data, std::function<bool()> stopRequested)
    : data_(data), stopRequested_(std::move(stopRequested)) {}

bool SnapshotReader::ReadHeader(SnapshotHeader& header) {
    std::string_view magic, version, encoding, path, desc;
    // The read order must match WriteHeader. The chain stops at the first short read, leaving
    // header partly filled and position_ partly advanced.
    if (!ReadString(magic) || !ReadString(version) || !ReadString(encoding) || !ReadString(path) ||
        !ReadString(desc) || !ReadI64(header.time) || !ReadI32(header.status) || !ReadI32(header.level) ||
        !ReadI32(header.reserved))
        return false;
    // Texts are kept as bytes: names are bytes on this system, and a file that says it is
    // not "utf-8" is taken byte for byte as well.
    header.magic = magic;
    header.version = version;
    header.encoding = encoding;
    header.path = path;
    header.desc = desc;
    return true;
}

SnapshotReader::Outcome SnapshotReader::ReadNodeMap(SnapshotNodeMap& map) {
    // Children still to read at each open level; the root level expects one node.
    std::vector<std::int32_t> remaining{1};
    while (!remaining.empty()) {
        if (remaining.back() == 0) {
            remaining.pop_back();
            continue;
        }
        // The stop callback is asked only between nodes, never inside one.
        if (Stopping()) return Outcome::Cancelled;
        RawNode node;
        // Since every pushed count is at most Remaining() / kMinNodeBytes, the stack and the total
        // number of loop rounds stay bounded by the size of the data.
        if (!ReadNode(node) || !PlausibleChildCount(node.values.childCount)) return Outcome::Corrupted;
        // The count is lowered before the node's own children are pushed, so they are read next,
        // as pre-order needs, and the level resumes once they are done.
        --remaining.back();
        map.Add(node.key, node.values);
        if (node.values.childCount > 0) remaining.push_back(node.values.childCount);
    }
    return Outcome::Complete;
}

namespace {

// Item paths on this system: "/" between names, the root "/" keeping its only slash.
}  // namespace

SnapshotReader::Outcome SnapshotReader::ReadTree(const std::string& rootPath, int level,
                                                 const std::string& pseudoTitle, std::unique_ptr<DItem>& root) {
    // On an early failure root is null; once the root is made, a failure leaves the partial tree
    // in root.
    root.reset();
    if (Stopping()) return Outcome::Cancelled;
    RawNode node;
    if (!ReadNode(node) || !PlausibleChildCount(node.values.childCount)) return Outcome::Corrupted;
    root = std::make_unique<DItem>(std::string(node.name));
    root->SetTotals(node.values.ToTotals(kEntryFolder));
    root->props.Put("path", rootPath);
    root->props.Put("base", "");
    // A root node named "/." gets an empty "name".
    root->props.Put("name", node.name == "/." ? std::string_view{} : node.name);

    // An open folder: the item, what its children need to know, and how many are to come.
    struct Open {
        DItem* item;
        std::string keyPath;  // "\" between names, for keys
        std::string base;     // the "base" its folder children get
        std::string path;
        std::int32_t remaining;
        int depth;
        DItem* pseudo;
    };
    // Runs when a folder's last child has been read, so its first pseudo child is already known.
    // The folder is marked only at the cut depth, and only when that pseudo item has a record
    // counting folders.
    auto finish = [level](const Open& folder) {
        if (level > 0 && folder.depth == level && folder.pseudo && folder.pseudo->HasRecord() &&
            folder.pseudo->Totals().Folders() != 0)
            folder.item->props.PutLong("truncated", 1);
    };

    std::vector<Open> open;
    if (node.values.childCount > 0)
        open.push_back({root.get(), std::string(), std::string(), rootPath, node.values.childCount, 0, nullptr});
    while (!open.empty()) {
        if (open.back().remaining == 0) {
            finish(open.back());
            open.pop_back();
            continue;
        }
        if (Stopping()) return Outcome::Cancelled;
        if (!ReadNode(node) || !PlausibleChildCount(node.values.childCount)) return Outcome::Corrupted;
        // The pushed Open is built from parent before push_back runs, so the reference is not used
        // after the vector grows.
        Open& parent = open.back();
        --parent.remaining;

        // Pseudo detection uses the parent's key path, so keyPath must be built with the same "\"
        // joins the writer hashed.
        const bool pseudo = IsPseudoNode(parent.keyPath, node.name, node.key);
        DItem* item = DItem::Create(parent.item, pseudo ? std::string_view(pseudoTitle) : node.name);
        if (!item) return Outcome::Corrupted;
        item->SetTotals(node.values.ToTotals(pseudo ? kEntryFilesOf : kEntryFolder));
        if (pseudo) {
            // A pseudo item stands for its folder, so it takes the folder's own base and path and
            // an empty name; only the first pseudo of a folder is remembered for finish.
            item->props.Put("base", parent.item->props.GetString("base"));
            item->props.Put("path", parent.path);
            item->props.Put("name", "");
            if (!parent.pseudo) parent.pseudo = item;
        } else {
            item->props.Put("base", parent.base);
            item->props.Put("path", JoinPath(parent.path, node.name));
            item->props.Put("name", node.name);
        }
        if (node.values.childCount > 0) {
            // Children below a pseudo node keep the folder's base, while a folder's children
            // extend the base by the folder's name.
            const std::string childBase = pseudo ? parent.base : JoinPath(parent.base, node.name);
            open.push_back({item, JoinKeyPath(parent.keyPath, node.name), childBase,
                            item->props.GetString("path"), node.values.childCount, parent.depth + 1, nullptr});
        }
    }
    return Outcome::Complete;
}

bool SnapshotReader::ReadNode(RawNode& node) {
    std::uint64_t kind = 0;
    // Field order must match SnapshotWriter::PutNode. The comma expression stores kind only after
    // ReadU64 succeeded. The name is a view into data_, which is why the data must outlive what is
    // read.
    return ReadU32(node.key) && ReadI32(node.values.childCount) && ReadString(node.name) && ReadU64(kind) &&
           (node.values.kindFlag = kind, true) && ReadI64(node.values.size) && ReadI64(node.values.sizeOnDisk) &&
           ReadI64(node.values.modified) && ReadI64(node.values.created) && ReadI64(node.values.files) &&
           ReadI64(node.values.subfolders) && ReadI32(node.values.statsCount);
}

bool SnapshotReader::PlausibleChildCount(std::int32_t count) const {
    // With Remaining() equal to 10 * kMinNodeBytes, a count of 10 passes and 11 fails. A negative
    // count, such as raw 0xFFFFFFFF read as -1, always fails.
    return count >= 0 && static_cast<std::size_t>(count) <= Remaining() / kMinNodeBytes;
}

bool SnapshotReader::ReadU32(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[position_ + i])) << (8 * i);
    position_ += 4;
    return true;
}

bool SnapshotReader::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool SnapshotReader::ReadU64(std::uint64_t& value) {
    if (Remaining() < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(data_[position_ + i])) << (8 * i);
    position_ += 8;
    return true;
}

bool SnapshotReader::ReadI64(std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!ReadU64(raw)) return false;
    value = static_cast<std::int64_t>(raw);
    return true;
}

bool SnapshotReader::ReadString(std::string_view& text) {
    // A missing terminator fails without moving position_. Two adjacent zero bytes give an empty
    // text, and position_ always steps past the terminator.
    const std::size_t end = data_.find('\0', position_);
    if (end == std::string_view::npos) return false;
    text = data_.substr(position_, end - position_);
    position_ = end + 1;
    return true;
}
