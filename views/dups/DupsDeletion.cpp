/*
 * Decides which chosen duplicates may go to the trash. PlanDeletion reduces a selection to
 * distinct, untrashed files and finds the groups that would lose every copy. DupsDeletionCheck is
 * then built from that plan and asked once per path just before each file goes, and it reads the
 * file system again on every call. Check runs its tests in order (chosen, unchanged, same content,
 * another copy left) and returns the first failing reason.
 */
#include "views/dups/DupsDeletion.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/Language.h"
#include "engine/DFSPosix.h"

namespace {

std::string Reason(const char* key, const char* def) { return LangText("dialog.dups", key, def); }

// A bare name gives "." and a file at the root gives "/", so stat always gets a folder path:
// "/a/b" gives "/a", "/b" gives "/".
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Equal strings are the same entry without touching the disk, and different names never are.
// Otherwise the parent folders are compared by device and inode, and a folder that cannot be
// stat'ed gives false.
bool SameDirectoryEntry(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (NameOf(a) != NameOf(b)) return false;
    struct stat folderA {}, folderB {};
    // Folders are followed through links: that is how one folder gets two paths.
    if (::stat(ParentOf(a).c_str(), &folderA) != 0 || ::stat(ParentOf(b).c_str(), &folderB) != 0) return false;
    return folderA.st_dev == folderB.st_dev && folderA.st_ino == folderB.st_ino;
}

DupsDeletionPlan PlanDeletion(const DupsResultModel& model, const std::vector<int>& chosen) {
    DupsDeletionPlan plan;
    std::unordered_set<int> taken;
    std::vector<int> groups;
    for (int file : chosen) {
        // Out-of-range indices and already trashed files are skipped.
        if (file < 0 || file >= model.FileCount() || model.File(file).trashed) continue;
        if (!taken.insert(file).second) continue;
        plan.files.push_back(file);
        const int group = model.File(file).group;
        if (group >= 0 && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    for (int group : groups) {
        const std::vector<int>& files = model.Group(group).files;
        // For example, a group of files {3,4,5} with 3 trashed and 4 and 5 chosen loses every
        // copy.
        const bool everyCopy = std::all_of(files.begin(), files.end(), [&](int file) {
            return model.File(file).trashed || taken.count(file) != 0;
        });
        if (everyCopy) plan.groupsLosingEveryCopy.push_back(group);
    }
    return plan;
}

DupsDeletionCheck::DupsDeletionCheck(const DupsResultModel& model, const DupsDeletionPlan& plan,
                                     bool everyCopyConfirmed, DupsFileHasher hasher)
    : model_(model), hasher_(std::move(hasher)) {
    // Keyed by path because Check is given paths; if two indices share a path, the first is kept.
    for (int file : plan.files) chosen_.emplace(model.File(file).path, file);
    if (everyCopyConfirmed) groupsMayGo_.insert(plan.groupsLosingEveryCopy.begin(), plan.groupsLosingEveryCopy.end());
}

std::string DupsDeletionCheck::Check(const std::string& path) {
    auto found = chosen_.find(path);
    if (found == chosen_.end()) return Reason("del.reason.unknown", "not among the files chosen");
    const DupsFile& file = model_.File(found->second);
    if (!StillAsListed(file)) return Reason("del.reason.changed", "changed since the search");
    // StillAsListed runs again after hashing because reading a whole file takes time and the file
    // may change meanwhile.
    if (!ContentStillMatches(file, file.hash) || !StillAsListed(file))
        return Reason("del.reason.content", "its content no longer matches its group");
    // A confirmed group skips the remaining-copy test, so its last copy may go.
    if (groupsMayGo_.count(file.group) == 0 && !HasRemainingCopy(found->second))
        return Reason("del.reason.last", "no other copy of it would be left");
    return {};
}

bool DupsDeletionCheck::StillAsListed(const DupsFile& file) const {
    DFSPosix fileSystem;
    EntryRecord now;
    return fileSystem.PathType(file.path, {}, &now) == 1 && now.type == kEntryFile && now.size == file.size &&
           now.modified == file.modified;
}

bool DupsDeletionCheck::ContentStillMatches(const DupsFile& file, const ContentHash& groupHash) {
    if (!model_.ContentCompared()) return true;
    if (!hasher_) return false;
    // A hasher that answers none counts as a mismatch.
    const std::optional<ContentHash> now = hasher_({file.path, file.size});
    return now && *now == groupHash;
}

bool DupsDeletionCheck::HasRemainingCopy(int fileIndex) {
    const DupsFile& file = model_.File(fileIndex);
    if (file.group < 0) return false;
    for (int other : model_.Group(file.group).files) {
        if (other == fileIndex) continue;
        const DupsFile& copy = model_.File(other);
        // Copies already trashed or chosen themselves do not count as staying.
        if (copy.trashed || chosen_.count(copy.path) != 0) continue;
        if (SameDirectoryEntry(file.path, copy.path)) continue;
        // Each copy's verdict is cached by its file index, so a copy shared by several chosen
        // files is stat'ed and hashed once per check object.
        auto known = remainingCopy_.find(other);
        if (known == remainingCopy_.end())
            known = remainingCopy_.emplace(other, StillAsListed(copy) && ContentStillMatches(copy, file.hash)).first;
        if (known->second) return true;
    }
    return false;
}
