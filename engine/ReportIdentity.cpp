/*
 * Turns a report folder's path into the identity its report stores. IdentifyFolder chooses the
 * signature from the volume lookup. ComputeReportIdentity writes it once into the report's
 * properties along with the drive fields derived from it, so later calls reuse the stored
 * signature.
 */
#include "ReportIdentity.h"

#include "core/NameHash.h"
#include "platform/Volumes.h"

std::string DriveDescription(int driveType) {
    static const char* const kNames[] = {"unknown", "norootdir", "removable", "fixed",
                                         "remote",  "cdrom",     "ramdisk"};
    if (driveType < 0) return kNames[0];
    // Codes above 6 are clamped to the last entry, so 9 reads "ramdisk" and no index goes past
    // kNames.
    return kNames[driveType > 6 ? 6 : driveType];
}

FolderIdentity IdentifyFolder(const std::string& folderPath) {
    FolderIdentity identity;
    identity.signature = folderPath;
    VolumeInfo volume;
    // Without volume information the signature stays the path and driveType keeps its default 0.
    if (!FindVolume(folderPath, volume)) return identity;
    identity.driveType = volume.driveType;
    const bool movable = volume.driveType == kDriveRemovable || volume.driveType == kDriveCdRom ||
                         volume.driveType == kDriveRamDisk;
    if (movable) identity.signature = volume.uniqueName + "/" + volume.pathInVolume;
    return identity;
}

std::string ComputeReportIdentity(DProps& reportProps, const std::string& folderPath) {
    if (reportProps.Has("signature")) return reportProps.GetString("signature");
    const FolderIdentity identity = IdentifyFolder(folderPath);
    reportProps.Put("signature", identity.signature);
    reportProps.PutLong("drive.type", identity.driveType);
    reportProps.Put("drive.desc", DriveDescription(identity.driveType));
    // Only a fixed drive gives 1; removable, remote and every other type give 0.
    reportProps.PutLong("drive.disk", identity.driveType == kDriveFixed ? 1 : 0);
    reportProps.Put("descriptor", SignatureDescriptor(identity.signature));
    return identity.signature;
}
