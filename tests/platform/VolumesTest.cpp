/*
 * Tests the volume helpers. One parses lines of a mount table in the /proc/self/mountinfo format
 * and decodes its octal escapes. Another sorts a file system into a drive type from its type, its
 * source and a removable flag. A third finds the mounted volume that holds a real folder. The last
 * test runs against the machine's own mounts and uses /dev/shm only where it exists.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/Volumes.h"

namespace {

TEST(VolumesTest, MountTableLinesAreParsedAndUnescaped) {
    // The second line has two optional fields before the dash, and the fourth has a backslash
    // escape in its source. The garbage line is dropped, which leaves three entries.
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 /photos /media/usb\\040stick rw master:3 unbindable - vfat /dev/sdb1 rw,uid=1000\n"
        "garbage line\n"
        "41 22 0:45 / /mnt/share rw - cifs //server/share\\134x rw\n";
    const std::vector<MountEntry> entries = ParseMountInfo(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[1].major, 8u);
    EXPECT_EQ(entries[1].minor, 17u);
    EXPECT_EQ(entries[1].root, "/photos");
    // The octal escape \040 decodes to a blank.
    EXPECT_EQ(entries[1].mountPoint, "/media/usb stick");
    EXPECT_EQ(entries[1].fsType, "vfat");
    EXPECT_EQ(entries[1].source, "/dev/sdb1");
    // The octal escape \134 decodes to one backslash.
    EXPECT_EQ(entries[2].source, "//server/share\\x");
}

TEST(VolumesTest, DriveTypes) {
    struct Case {
        const char* fsType;
        const char* source;
        bool removable;
        int type;
    };
    // The last ext4 case shows that the source decides: a /dev/sr device gives kDriveCdRom even
    // with a disk file system and no removable flag.
    const Case cases[] = {
        {"ext4", "/dev/sda1", false, kDriveFixed},       {"vfat", "/dev/sdb1", true, kDriveRemovable},
        {"nfs4", "server:/x", false, kDriveRemote},      {"cifs", "//s/x", false, kDriveRemote},
        {"fuse.sshfs", "u@h:", false, kDriveRemote},     {"9p", "share", false, kDriveRemote},
        {"tmpfs", "tmpfs", false, kDriveRamDisk},        {"ramfs", "none", false, kDriveRamDisk},
        {"iso9660", "/dev/sr0", true, kDriveCdRom},      {"udf", "/dev/sr1", true, kDriveCdRom},
        {"ext4", "/dev/sr0", false, kDriveCdRom},        {"btrfs", "/dev/nvme0n1p2", false, kDriveFixed},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveTypeOf(c.fsType, c.source, c.removable), c.type) << c.fsType;
}

TEST(VolumesTest, FindsTheVolumeOfARealFolder) {
    VolumeInfo root;
    ASSERT_TRUE(FindVolume("/", root));
    EXPECT_EQ(root.mount.mountPoint, "/");
    EXPECT_NE(root.driveType, kDriveUnknown);
    EXPECT_FALSE(root.uniqueName.empty());
    // A failed lookup also resets the info it was given, so driveType is back to unknown after
    // holding the root's type.
    EXPECT_FALSE(FindVolume("/nonexistent/folder", root));
    EXPECT_EQ(root.driveType, kDriveUnknown);

    // A RAM file system has no UUID: it is named by its device number, and a folder inside
    // by its path below the mount point.
    struct stat st {};
    // mkdir's result is not checked, so a folder that already exists does not stop the test.
    if (::stat("/dev/shm", &st) == 0) {
        const std::string folder = "/dev/shm/folvane-volume-test";
        ::mkdir(folder.c_str(), 0700);
        VolumeInfo shm;
        ASSERT_TRUE(FindVolume(folder, shm));
        EXPECT_EQ(shm.driveType, kDriveRamDisk);
        // rfind with position 0 only tests whether the name starts with DEV=.
        EXPECT_EQ(shm.uniqueName.rfind("DEV=", 0), 0u);
        EXPECT_EQ(shm.pathInVolume, "folvane-volume-test");
        ::rmdir(folder.c_str());
    }
}

}  // namespace
