#pragma once
// The system folders the duplicate search leaves alone: the operating system's own trees
// and the user's trash folder. Users asked to find duplicates there would be offered to
// delete files the system or the trash depend on.
#include <string>
#include <string_view>

#include "core/Props.h"
#include "platform/AppFolders.h"

// Identifiers of the entries (the keys, written in decimal, of the list SystemFolders fills).
namespace systemfolder {
inline constexpr int kProc = 1;
inline constexpr int kSys = 2;
inline constexpr int kDev = 3;
inline constexpr int kRun = 4;
inline constexpr int kBoot = 5;
inline constexpr int kUsr = 6;
inline constexpr int kEtc = 7;
inline constexpr int kBin = 8;
inline constexpr int kSbin = 9;
inline constexpr int kSnap = 10;
inline constexpr int kVarLib = 11;
inline constexpr int kLibFirst = 20;  // /lib, /lib32, /lib64, /libx32 ... in name order
inline constexpr int kTrash = 100;
}  // namespace systemfolder

// Fills target with the system folders that exist on this machine (missing ones are left
// out), keyed by their identifier in decimal. rootFolder is "/" except in tests.
void CollectSystemFolders(DProps& target, const appfolders::Environment& env, const std::string& rootFolder = "/");

// The user's trash folder ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash); empty when
// no home is known.
std::string UserTrashFolder(const appfolders::Environment& env);

// True when path is one of the folders or lies below one of them (whole path components:
// "/usr" covers "/usr/lib" but not "/usrdata").
bool IsInSystemFolder(std::string_view path, const DProps& folders);
