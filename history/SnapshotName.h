#pragma once
// Snapshot file names carry what the history list shows without opening the file:
//
//   20150321-094512042.size1073741824.type0.level2.dat      the data file
//   20150321-094512042.size1073741824.type0.level2.dat.bin  its container
//
// (the report's local creation time to the millisecond, the report folder's total size,
// the snapshot type and the saving level).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/FileTime.h"
#include "core/Props.h"

// Snapshot types.
inline constexpr int kSnapshotTemporary = 0;  // made by automatic saving, purged
inline constexpr int kSnapshotPermanent = 1;  // kept until the user deletes it

inline constexpr std::string_view kContainerSuffix = ".bin";
inline constexpr std::string_view kDataFileSuffix = ".dat";

// The data file name of a snapshot.
std::string SnapshotDataFileName(FileTime reportTime, std::int64_t totalSize, int type, int level);

// The values a container's name tells, each 0 where the name lacks it, except the type,
// which is permanent then (such a file was never made by automatic saving).
struct SnapshotNameValues {
    std::string name;  // the file name up to its first "."
    FileTime time = 0;
    std::int64_t size = 0;
    int type = kSnapshotPermanent;
    int level = 0;
};
SnapshotNameValues ParseSnapshotFileName(std::string_view fileName);

// The descriptor of a snapshot from its container path alone: "file.bin", "file.dat",
// "path" (the folder holding it), "name", "time", "size", "type", "level", "ready" = 0 and
// "file.size" (the container's size on disk).
void DescribeSnapshotFile(const std::string& containerPath, DProps& out);

// The data file name with its type changed (the character after ".type" replaced by "0" or
// "1"); empty when the name has no ".type" followed by a character.
std::string WithSnapshotType(std::string_view dataFileName, int type);
