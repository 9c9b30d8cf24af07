/*
 * Converts a node's values to and from a folder's record totals, and computes the keys under which
 * snapshot nodes are stored. A key is the NameHash of a folder's path below the report folder,
 * with "\" between the names. That path comes from the item's "base" and "name" properties when it
 * has a "base", and otherwise from the names of its ancestors. IsPseudoNode uses FolderPathKey to
 * tell a folder's own-files node from a real folder whose name also ends in "*".
 */
#include "SnapshotFormat.h"

#include <algorithm>
#include <vector>

#include "core/NameHash.h"
#include "engine/FolderTotals.h"

// For example, 5 becomes 2 and -1 becomes 0.
int ClampSaveLevel(int level) { return std::clamp(level, 0, kMaxSaveLevel); }

SnapshotNodeValues SnapshotNodeValues::FromRecord(const EntryRecord& record) {
    return FromTotals(EntryTotals::Of(record));
}

SnapshotNodeValues SnapshotNodeValues::FromTotals(const EntryTotals& record) {
    SnapshotNodeValues values;
    // The flag is 1 when either of the type's two low bits is set.
    values.kindFlag = (record.type & 0x3) != 0 ? 1 : 0;
    values.size = static_cast<std::int64_t>(record.size);
    values.sizeOnDisk = record.sizeOnDisk;
    values.modified = record.modified;
    values.created = record.created;
    values.files = record.Files();
    values.subfolders = record.Folders();
    return values;
}

EntryRecord SnapshotNodeValues::ToRecord(std::uint32_t type) const {
    EntryRecord record;
    ToTotals(type).CopyTo(record);
    return record;
}

EntryTotals SnapshotNodeValues::ToTotals(std::uint32_t type) const {
    EntryTotals record;
    record.type = type;
    record.size = static_cast<std::uint64_t>(size);
    record.sizeOnDisk = sizeOnDisk;
    record.modified = modified;
    record.created = created;
    record.SetFiles(files);
    record.SetFolders(subfolders);
    return record;
}

namespace {

// Our item paths use "/"; keys were always computed over "\" paths.
std::string WithBackslashes(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

}  // namespace

std::string JoinKeyPath(std::string_view parent, std::string_view name) {
    // An empty parent adds no leading separator: ("", "a") gives "a", and ("a", "b") gives "a\b".
    if (parent.empty()) return std::string(name);
    std::string path(parent);
    path += '\\';
    path += name;
    return path;
}

std::string FolderKeyPath(const DItem& folder) {
    if (folder.props.Has("base")) {
        // The "name" property is used when present, else the item's own name when it has a parent;
        // the report folder itself, without a parent, adds an empty name.
        const std::string name = folder.props.Has("name") ? folder.props.GetString("name")
                                 : folder.Parent()        ? folder.name
                                                          : std::string();
        return WithBackslashes(JoinKeyPath(folder.props.GetString("base"), name));
    }
    std::vector<const DItem*> chain;
    // The walk stops before the item without a parent, so the root's name is left out: for root R
    // > a > b, the path is "a\b".
    for (const DItem* item = &folder; item->Parent(); item = item->Parent()) chain.push_back(item);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path = JoinKeyPath(path, (*it)->name);
    return path;
}

std::uint32_t SnapshotPathKey(const DItem& item) {
    // A pseudo item is keyed by its parent folder: under folder "a\b" the key is NameHash of
    // "a\b*".
    if (IsPseudoItem(item) && item.Parent()) return NameHash(FolderKeyPath(*item.Parent()) + "*");
    return NameHash(FolderKeyPath(item));
}

std::uint32_t FolderPathKey(std::string_view parentPath, std::string_view name) {
    return NameHash(JoinKeyPath(parentPath, name));
}

bool IsPseudoNode(std::string_view parentPath, std::string_view name, std::uint32_t key) {
    // A name without a trailing "*" is never a pseudo node; one with it is a real folder when its
    // key equals the key a real folder of that name would have.
    if (name.empty() || name.back() != '*') return false;
    return key != FolderPathKey(parentPath, name);
}
