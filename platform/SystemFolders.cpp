/*
 * Builds the list of system folders as DProps entries keyed by decimal identifiers, and tests
 * paths against such a list. CollectSystemFolders clears target, then adds the fixed folders below
 * rootFolder, then the "lib" folders numbered from kLibFirst, then the user's trash.
 * IsInSystemFolder matches whole path components against whatever values the list holds.
 */
#include "SystemFolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat counts a symbolic link as existing even when its target is missing, so a /lib that is
    // a link is still listed.
    return ::lstat(path.c_str(), &st) == 0;
}

// "lib", "lib32", "lib64", "libx32" ... directly in the root, in name order.
std::vector<std::string> LibraryFolderNames(const std::string& rootFolder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(rootFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // Any entry whose name begins with "lib" is taken, whatever its type.
            if (name.rfind("lib", 0) == 0) names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string UserTrashFolder(const appfolders::Environment& env) {
    if (!env.dataHome.empty() && env.dataHome.front() == '/') return appfolders::JoinPath(env.dataHome, "Trash");
    if (!env.home.empty() && env.home.front() == '/') return appfolders::JoinPath(env.home, ".local/share/Trash");
    return {};
}

void CollectSystemFolders(DProps& target, const appfolders::Environment& env, const std::string& rootFolder) {
    struct Fixed {
        int id;
        const char* name;
    };
    static constexpr Fixed kFixed[] = {
        {systemfolder::kProc, "proc"}, {systemfolder::kSys, "sys"},       {systemfolder::kDev, "dev"},
        {systemfolder::kRun, "run"},   {systemfolder::kBoot, "boot"},     {systemfolder::kUsr, "usr"},
        {systemfolder::kEtc, "etc"},   {systemfolder::kBin, "bin"},       {systemfolder::kSbin, "sbin"},
        {systemfolder::kSnap, "snap"}, {systemfolder::kVarLib, "var/lib"},
    };
    target.Clear();
    auto add = [&target](int id, const std::string& path) {
        // Empty paths and paths that do not exist are left out, so their identifiers are missing
        // from target.
        if (!path.empty() && Exists(path)) target.Put(std::to_string(id), path);
    };
    for (const Fixed& folder : kFixed) add(folder.id, appfolders::JoinPath(rootFolder, folder.name));
    int libId = systemfolder::kLibFirst;
    for (const std::string& name : LibraryFolderNames(rootFolder)) {
        // Numbering stops before kTrash, so at most 80 such folders get identifiers, 20 to 99.
        if (libId >= systemfolder::kTrash) break;
        add(libId++, appfolders::JoinPath(rootFolder, name));
    }
    add(systemfolder::kTrash, UserTrashFolder(env));
}

bool IsInSystemFolder(std::string_view path, const DProps& folders) {
    for (int i = 0; i < folders.Count(); ++i) {
        std::string_view folder = folders.ValueAt(i) ? folders.ValueAt(i) : "";
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        if (folder.empty()) continue;
        if (path.substr(0, folder.size()) != folder) continue;
        // With folder "/usr", "/usr/lib" matches because path[4] is '/', but "/usrdata" fails
        // because path[4] is 'd'.
        if (path.size() == folder.size() || folder == "/" || path[folder.size()] == '/') return true;
    }
    return false;
}
