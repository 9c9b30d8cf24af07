#pragma once
// The snapshot data file: a header and the report's folder tree, depth first, every integer
// little-endian, every text a byte string ended by one zero byte.
//
//   header  "KVRS" "1.0" "utf-8" path desc  time(i64) status(i32) level(i32) reserved(i32)
//   node    key(u32) children(i32) name  kind(u64) size disk modified created files folders
//           (i64 each)  statistics(i32, always 0)
//
// A node's key is the name hash of the folder's path below the report folder, written with
// "\" between the names, so keys of one folder stay equal from one run to the next and from
// one platform to the other. A folder's pseudo item (its own files) is written under the
// folder's name followed by "*" and keyed by the folder's path followed by "*"; a cut tree
// may end a folder with a made-up pseudo item of key 0 named "** files **".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DItem.h"
#include "model/EntryRecord.h"

inline constexpr std::string_view kSnapshotMagic = "KVRS";
inline constexpr std::string_view kSnapshotVersion = "1.0";
inline constexpr std::string_view kSnapshotEncoding = "utf-8";
// The name of a pseudo item that a cut tree adds in place of the folders it leaves out.
inline constexpr std::string_view kSynthesizedPseudoName = "** files **";

// Saving levels: 0 every folder, 1 down to the root's folders, 2 down to their folders.
inline constexpr int kMaxSaveLevel = 2;
int ClampSaveLevel(int level);

// The largest data file written or read. Reports are kept in memory whole, and a node costs
// about 80 bytes, so this holds some thirteen million folders; anything larger is refused
// rather than read into memory on the word of a file.
inline constexpr std::size_t kMaxSnapshotDataBytes = std::size_t{1} << 30;
// The bytes of the smallest possible node: key, child count, an empty name, the kind flag
// and six values, the statistics count. Child counts are checked against it.
inline constexpr std::size_t kMinNodeBytes = 4 + 4 + 1 + 7 * 8 + 4;

struct SnapshotHeader {
    std::string magic;
    std::string version;
    std::string encoding;
    std::string path;  // the report folder
    std::string desc;
    std::int64_t time = 0;  // the report's creation time, local, 100-ns units since 1601
    std::int32_t status = 0;
    std::int32_t level = 0;
    std::int32_t reserved = 0;
};

// Everything a node carries besides its key and name.
struct SnapshotNodeValues {
    std::int32_t childCount = 0;
    std::uint64_t kindFlag = 0;  // 1 for a folder or pseudo item record, 0 for a made-up one
    std::int64_t size = 0;
    std::int64_t sizeOnDisk = 0;
    std::int64_t modified = 0;
    std::int64_t created = 0;
    std::int64_t files = 0;
    std::int64_t subfolders = 0;
    std::int32_t statsCount = 0;

    // The values of a folder item's record (the child count is left to the caller).
    static SnapshotNodeValues FromRecord(const EntryRecord& record);
    static SnapshotNodeValues FromTotals(const EntryTotals& record);
    // A folder record of the given type carrying the six values.
    EntryRecord ToRecord(std::uint32_t type) const;
    EntryTotals ToTotals(std::uint32_t type) const;
};

// The path of a folder below the report folder as keys use it: names joined by "\", empty
// for the report folder. Taken from the item's "base" and "name" when it has a "base" (a
// finished report), else from the names of the item's ancestors.
std::string FolderKeyPath(const DItem& folder);
// parent and name joined by "\" (just name when parent is empty).
std::string JoinKeyPath(std::string_view parent, std::string_view name);
// The key of a report item as a snapshot stores it: the hash of its folder's key path, and
// for a pseudo item the hash of its folder's key path followed by "*".
std::uint32_t SnapshotPathKey(const DItem& item);
// The key a real folder named name would have under a folder with the key path parentPath.
std::uint32_t FolderPathKey(std::string_view parentPath, std::string_view name);

// Whether a node read under a folder with key path parentPath stands for that folder's own
// files. Pseudo items are written with a name ending in "*"; a real folder may end in "*"
// too, and is told apart by its key, which is the key of a real folder of that name. Files
// written where names cannot end in "*" keep reading as before.
bool IsPseudoNode(std::string_view parentPath, std::string_view name, std::uint32_t key);
