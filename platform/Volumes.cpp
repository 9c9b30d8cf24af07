/*
 * Works out which mount holds a path and what kind of drive backs it. FindVolume resolves the
 * path, parses /proc/self/mountinfo with ParseMountInfo and picks the best mount. For a block
 * device it then reads removability from /sys and a UUID from /dev/disk/by-uuid. Mount fields are
 * decoded from octal escapes, and pathInVolume joins the mount's root with the rest of the path.
 */
#include "Volumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Mount points in the table escape blanks, tabs, new lines and backslashes as "\ooo".
std::string DecodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash needs three more characters; "\040" gives 4 * 8 + 0 = 32, a blank. The first
        // digit is limited to 0-3, so the value is at most 255.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool ParseDevice(std::string_view text, unsigned& major, unsigned& minor) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string a(text.substr(0, colon)), b(text.substr(colon + 1));
    char* end = nullptr;
    major = static_cast<unsigned>(std::strtoul(a.c_str(), &end, 10));
    // An empty number or trailing characters reject the field; "8:1" gives major 8 and minor 1.
    if (a.empty() || *end) return false;
    minor = static_cast<unsigned>(std::strtoul(b.c_str(), &end, 10));
    return !b.empty() && !*end;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// True when mountPoint is path itself or one of its ancestors.
bool IsPathUnder(std::string_view path, std::string_view mountPoint) {
    // The root mount covers every absolute path.
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    if (!StartsWith(path, mountPoint)) return false;
    // "/mnt" covers "/mnt" and "/mnt/x" but not "/mntx".
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The block device's own disk says whether its medium can be taken out.
bool IsRemovableBlockDevice(dev_t device) {
    const std::string base =
        "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    char resolved[PATH_MAX];
    if (!::realpath(base.c_str(), resolved)) return false;
    std::string disk = resolved;
    struct stat st {};
    // A partition's sysfs folder holds a "partition" file; the removable flag lives in its disk,
    // the parent folder.
    if (::stat((disk + "/partition").c_str(), &st) == 0) disk = disk.substr(0, disk.rfind('/'));
    return ReadFirstLine(disk + "/removable") == "1";
}

std::string UuidOfBlockDevice(dev_t device) {
    DIR* dir = ::opendir("/dev/disk/by-uuid");
    if (!dir) return {};
    std::string uuid;
    while (struct dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        const std::string link = std::string("/dev/disk/by-uuid/") + entry->d_name;
        // stat follows the by-uuid link to the device node, whose device number is compared with
        // the mount's.
        if (::stat(link.c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == device) {
            uuid = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return uuid;
}

std::string JoinInVolume(std::string_view root, std::string_view below) {
    std::string out(root);
    if (!below.empty()) {
        // Root "/" and below "docs" become "/docs", then "docs" once the slashes are trimmed; root
        // "/sub" with nothing below becomes "sub".
        if (out.empty() || out.back() != '/') out += '/';
        out += below;
    }
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // id parent major:minor root mount-point options [optional fields...] - type source ...
        const std::vector<std::string_view> fields = SplitBlanks(line);
        // Optional fields begin at index 6 and vary in number, so the "-" separator is searched
        // for.
        size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        // Lines with fewer than six fields, or without both a type and a source after the
        // separator, are skipped.
        if (fields.size() < 6 || dash + 2 >= fields.size()) continue;
        MountEntry entry;
        if (!ParseDevice(fields[2], entry.major, entry.minor)) continue;
        entry.root = DecodeMountField(fields[3]);
        entry.mountPoint = DecodeMountField(fields[4]);
        entry.fsType = DecodeMountField(fields[dash + 1]);
        entry.source = DecodeMountField(fields[dash + 2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

int DriveTypeOf(std::string_view fsType, std::string_view source, bool removableDevice) {
    static constexpr std::array<std::string_view, 16> kRemote = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "sshfs", "fuse.sshfs",
        "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.rclone", "lustre"};
    static constexpr std::array<std::string_view, 2> kRam = {"tmpfs", "ramfs"};
    for (std::string_view remote : kRemote)
        if (fsType == remote) return kDriveRemote;
    for (std::string_view ram : kRam)
        if (fsType == ram) return kDriveRamDisk;
    // An optical disc is recognised by its file system type or by a /dev/sr source.
    if (fsType == "iso9660" || fsType == "udf" || StartsWith(source, "/dev/sr")) return kDriveCdRom;
    if (removableDevice) return kDriveRemovable;
    return kDriveFixed;
}

bool FindVolume(const std::string& path, VolumeInfo& out) {
    out = VolumeInfo{};
    char resolved[PATH_MAX];
    struct stat st {};
    // realpath fails for a missing path, so only existing paths get a volume.
    if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &st) != 0) return false;
    std::ifstream in("/proc/self/mountinfo");
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<MountEntry> mounts = ParseMountInfo(text.str());

    // The longest mount point above the path, preferring one of the path's own device (a
    // later mount over the same point hides the earlier one, so the last of equals wins).
    const MountEntry* best = nullptr;
    bool bestSameDevice = false;
    for (const MountEntry& mount : mounts) {
        if (!IsPathUnder(resolved, mount.mountPoint)) continue;
        const bool sameDevice = mount.major == major(st.st_dev) && mount.minor == minor(st.st_dev);
        // Once a mount of the path's own device is found, mounts of other devices never replace
        // it. Among mounts of the same kind, a shorter mount point is skipped, while an equal or
        // longer one replaces the current choice, so the last of equals wins.
        if (best && bestSameDevice && !sameDevice) continue;
        if (best && sameDevice == bestSameDevice && mount.mountPoint.size() < best->mountPoint.size())
            continue;
        best = &mount;
        bestSameDevice = sameDevice;
    }
    if (!best) return false;
    out.mount = *best;

    struct stat sourceStat {};
    const bool blockDevice = StartsWith(best->source, "/dev/") &&
                             ::stat(best->source.c_str(), &sourceStat) == 0 && S_ISBLK(sourceStat.st_mode);
    out.driveType = DriveTypeOf(best->fsType, best->source,
                                blockDevice && IsRemovableBlockDevice(sourceStat.st_rdev));

    // For resolved "/media/usb/docs" under "/media/usb" this leaves "/docs", and then "docs"
    // below.
    std::string_view below = std::string_view(resolved).substr(best->mountPoint == "/" ? 1 : best->mountPoint.size());
    while (!below.empty() && below.front() == '/') below.remove_prefix(1);
    out.pathInVolume = JoinInVolume(best->root, below);

    const std::string uuid = blockDevice ? UuidOfBlockDevice(sourceStat.st_rdev) : std::string{};
    // Without a UUID the name is built from device numbers, such as "DEV=0:45".
    out.uniqueName = uuid.empty() ? "DEV=" + std::to_string(best->major) + ":" + std::to_string(best->minor)
                                  : "UUID=" + uuid;
    return true;
}
