#pragma once
// The identity of a report's folder: a signature that names the folder across changes of
// mount point, the type of its volume, and the descriptor that keys its history.
//
// Folders on removable media, optical discs and RAM disks are named by their file
// system's UUID and the path inside it ("UUID=1234-ABCD/photos/2020"), so a USB stick
// keeps its history wherever it is mounted; every other folder by its path.
#include <string>

#include "core/Props.h"

// "unknown", "norootdir", "removable", "fixed", "remote", "cdrom", "ramdisk" for 0..6;
// codes above 6 give "ramdisk", negative ones "unknown".
std::string DriveDescription(int driveType);

struct FolderIdentity {
    std::string signature;
    int driveType = 0;
};

// The identity of an existing folder; a folder whose volume cannot be found has drive
// type 0 and its path as signature.
FolderIdentity IdentifyFolder(const std::string& folderPath);

// Stores "signature", "drive.type", "drive.desc", "drive.disk" and "descriptor" in the
// report's properties for its folder. A report that already has a "signature" keeps it and
// nothing else is computed. Answers the signature.
std::string ComputeReportIdentity(DProps& reportProps, const std::string& folderPath);
