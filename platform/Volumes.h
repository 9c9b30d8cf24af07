#pragma once
// Which volume a folder lives on, and what kind of volume it is: the mount table
// (/proc/self/mountinfo) plus the block devices' entries in /sys and /dev/disk/by-uuid.
//
// A report remembers the volume of removable media, optical discs and RAM disks by the file
// system's UUID and the path below it, so a USB stick keeps its history wherever it is
// mounted next time.
#include <string>
#include <string_view>
#include <vector>

// Drive type codes as reports store them ("drive.type").
enum DriveType {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

// One line of the mount table.
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;        // the mounted subtree inside its file system, "/" for a whole one
    std::string mountPoint;  // where it is mounted (escapes such as "\040" decoded)
    std::string fsType;      // "ext4", "tmpfs", "fuse.sshfs" ...
    std::string source;      // "/dev/sdb1", "server:/export", "tmpfs" ...
};

// The lines of a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The drive type of a mounted file system. removableDevice tells whether the block device
// behind it says it is removable (/sys/block/<disk>/removable).
int DriveTypeOf(std::string_view fsType, std::string_view source, bool removableDevice);

struct VolumeInfo {
    MountEntry mount;
    int driveType = kDriveUnknown;
    // The folder's path inside its file system, without leading or trailing "/" (empty for
    // the file system's top folder).
    std::string pathInVolume;
    // A name of the file system that survives a change of mount point: "UUID=<uuid>", or
    // "DEV=<major>:<minor>" when it has no UUID.
    std::string uniqueName;
};

// The volume of an existing path. False (out.driveType 0) when the path or the mount table
// cannot be read.
bool FindVolume(const std::string& path, VolumeInfo& out);
