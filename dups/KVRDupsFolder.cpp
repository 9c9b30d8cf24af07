/*
 * Walks folders for a duplicate search in two passes that share one finder, one settings block and
 * the record lists. ListSizes starts pass 1 by appending a root record. ListFolder then lists each
 * folder, appends a folder record for every subfolder and a size mark for every accepted file,
 * closes the listing and recurses into the new children. ListKeyedFiles is pass 2 over one folder:
 * it turns each accepted file of a wanted size into a keyed record with its own entry copy and
 * file identity. Both passes count what they accept and call the progress callback every 1024
 * entries and after each folder.
 */
#include "dups/KVRDupsFolder.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/TextUtil.h"
#include "dups/GroupingKey.h"
#include "dups/SearchFolders.h"
#include "stats/KVRStats.h"

namespace {

// How many entries pass between two progress calls inside one big folder.
constexpr std::uint32_t kEntriesPerTick = 1024;

void LogUnreadableFolder(const std::string& path, const std::string& error) {
    AppLog().Detail("Duplicate search cannot list " + path + ": error " + error, "WRN >> ");
}

// The path a folder is listed by. A folder the user named may be a link to a folder, which
// the listing follows only when the path ends in "/"; folders met inside a listing are
// never links and are listed as they are.
std::string ListingPath(const std::string& path, bool namedByUser) {
    // Only a root named by the user gets the slash, and an empty path or one already ending in "/"
    // comes back unchanged: "/data" becomes "/data/", while "/" stays "/".
    if (!namedByUser || path.empty() || path.back() == '/') return path;
    return path + "/";
}

// A named folder that leads into a system folder through a link is a system folder too.
bool LeadsIntoSystemFolder(const std::string& path, const DProps& systemFolders) {
    if (IsSystemFolder(path, systemFolders)) return true;
    // realpath with a null buffer returns memory the caller must free; a path that cannot be
    // resolved counts as not system.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    const bool system = IsSystemFolder(resolved, systemFolders);
    std::free(resolved);
    return system;
}

}  // namespace

void KVRDupsFolder::ResetCounters() {
    filesSeen_ = 0;
    foldersSeen_ = 0;
}

void KVRDupsFolder::ClearFiles() {
    sizes_.clear();
    // clear alone would keep the capacity of a size list that can span whole disks, so its release
    // is also requested.
    sizes_.shrink_to_fit();
    files_.clear();
}

void KVRDupsFolder::Clear() {
    ClearFiles();
    folders_.clear();
}

void KVRDupsFolder::Tick() {
    if (settings_.onProgress) settings_.onProgress();
}

bool KVRDupsFolder::Accepts(const EntryRecord& entry) const {
    if (entry.type != kEntryFile) return false;
    if (settings_.options.excludeEmpty && entry.size == 0) return false;
    if (settings_.filterItem && !settings_.filterStats->MatchFile(settings_.filterItem, entry)) return false;
    return true;
}

bool KVRDupsFolder::SkipsAsSystemFolder(const std::string& path, bool namedByUser) const {
    // Without the option, or without a system folder list, nothing is skipped.
    if (!settings_.options.excludeSystem || !settings_.systemFolders) return false;
    return namedByUser ? LeadsIntoSystemFolder(path, *settings_.systemFolders)
                       : IsSystemFolder(path, *settings_.systemFolders);
}

void KVRDupsFolder::ListSizes(const std::string& path) {
    // A root that leads into a system folder gets no record at all.
    if (!fileSystem_ || Stopped() || SkipsAsSystemFolder(path, true)) return;
    // folders_ is a deque, so this reference stays valid while later emplace_back calls append
    // more; child records and size marks keep pointers to it.
    T4REC& root = folders_.emplace_back();
    root.name = path;
    ListFolder(path, root);
}

void KVRDupsFolder::ListFolder(const std::string& path, T4REC& record) {
    // Only the record appended by ListSizes has no parent, so only it is listed through a followed
    // link; it is not tested again here because ListSizes already tested it.
    const bool isRoot = record.parent == nullptr;
    if (!isRoot && SkipsAsSystemFolder(path, false)) return;
    // This folder's children are the records appended from here up to endOfChildren; grandchildren
    // land after that end, so the loop below visits only children.
    const std::size_t firstChild = folders_.size();
    {
        DFindFile* find = Finder();
        if (!find) return;
        find->Open(ListingPath(path, isRoot), "*.*", kFindFiles | kFindFolders);
        for (const EntryRecord* entry = &find->First(); entry->type != kEntryNone && !Stopped();
             entry = &find->Next()) {
            if (entry->type == kEntryFolder) {
                T4REC& folder = folders_.emplace_back();
                folder.name = entry->name;
                folder.parent = &record;
                ++foldersSeen_;
            } else if (Accepts(*entry)) {
                sizes_.push_back({entry->size, &record});
                ++filesSeen_;
            }
            // ticks_ runs on across folders and both passes, so the callback fires at the 1024th,
            // 2048th and later entries overall, not per folder.
            if (++ticks_ % kEntriesPerTick == 0) Tick();
        }
        // A listing that fails partway keeps what it read; the error is logged and the walk goes
        // on.
        if (!find->Error().empty()) LogUnreadableFolder(path, find->Error());
        find->Close();
    }
    Tick();
    // The listing is closed before descending, so a deep tree holds no descriptors and one
    // finder serves every folder.
    const std::size_t endOfChildren = folders_.size();
    // Recursion is as deep as the tree, and a stop request ends the loop between children.
    for (std::size_t i = firstChild; i < endOfChildren && !Stopped(); ++i)
        ListFolder(JoinPath(path, folders_[i].name), folders_[i]);
}

void KVRDupsFolder::ListKeyedFiles(T4REC& folder, const std::function<bool(std::uint64_t)>& sizeWanted) {
    if (!fileSystem_ || Stopped()) return;
    const std::string path = RecordPath(folder);
    DFindFile* find = Finder();
    if (!find) return;
    // Files only this time; a root again gets the trailing slash, so a linked root is followed as
    // in pass 1.
    find->Open(ListingPath(path, folder.parent == nullptr), "*.*", kFindFiles);
    for (const EntryRecord* entry = &find->First(); entry->type != kEntryNone && !Stopped(); entry = &find->Next()) {
        if (Accepts(*entry) && sizeWanted(entry->size)) {
            T4REC& file = files_.emplace_back();
            file.key = GroupingKey(*entry, settings_.options);
            file.entry = std::make_unique<EntryRecord>(*entry);
            // The tail slots for the shown checksum and grouping key must read 0 until they are
            // set.
            file.entry->ZeroTail();
            file.parent = &folder;
            file.name = entry->name;
            // Device, inode and link count let later steps treat several names of one file (hard
            // links) as one candidate.
            const FileIdentity identity = find->LastIdentity();
            file.device = identity.device;
            file.inode = identity.inode;
            file.links = identity.links;
            ++filesSeen_;
        }
        if (++ticks_ % kEntriesPerTick == 0) Tick();
    }
    if (!find->Error().empty()) LogUnreadableFolder(path, find->Error());
    find->Close();
    Tick();
}

DFindFile* KVRDupsFolder::Finder() {
    // The finder is made on first use and then kept; SetFileSystem drops it, so the next walk
    // makes one from the new file system.
    if (!finder_ && fileSystem_) finder_ = fileSystem_->CreateFind();
    return finder_.get();
}

void KVRDupsFolder::SetFileSystem(DFileSystem* fileSystem) {
    // The old finder came from the old file system, so it is destroyed before the switch.
    finder_.reset();
    fileSystem_ = fileSystem;
}
