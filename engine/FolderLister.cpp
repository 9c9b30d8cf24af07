/*
 * Lists one folder through a DFindPosix bound to the lister's own DFSPosix, so records are filled
 * with that file system's cluster. List resets the output, walks the finder until a record of
 * kEntryNone, adds file-like entries to the totals and statistics, and counts and optionally names
 * subfolders. Files with several names are noted in linkNotes_, which keeps its notes across
 * calls. After the loop the finder is closed and its error text becomes out.error.
 */
#include "FolderLister.h"

#include "core/Thread.h"
#include "stats/KVRRules.h"

FolderLister::FolderLister() = default;

void FolderLister::List(const std::string& path, std::string_view mask, DItem* item, KVRRules* rules,
                        bool nameSubfolders, const DThread* stopSource, FolderListing& out) {
    out.record = {};
    out.subfolders.clear();
    out.error = 0;
    EntryTotals& totals = out.record;
    // FirstIn leaves the finder's property list untouched. The loop also ends when the finder
    // stops on an error, since it then answers a kEntryNone record.
    for (const EntryRecord* entry = &finder_.FirstIn(path, mask, kFindAll); entry->type != kEntryNone;
         entry = &finder_.Next()) {
        if (entry->IsFileLike()) {
            totals.size += entry->size;
            totals.sizeOnDisk += entry->sizeOnDisk;
            if (entry->modified > totals.modified) totals.modified = entry->modified;
            totals.SetFiles(totals.Files() + 1);
            if (rules) rules->ScanItem(item, *entry, path);
            // A file with several names counts its bytes once per folder that holds more
            // than one of them: the names are noted and the totals corrected at the end.
            if (const FileIdentity file = finder_.LastIdentity(); file.links > 1 && !(entry->Attributes() & kAttrDirectory))
                linkNotes_.Note(file, item, entry->size, entry->sizeOnDisk,
                                rules ? rules->LastCountedCategories() : std::span<const CategoryId>{});
        } else if (entry->type == kEntryFolder) {
            totals.SetFolders(totals.Folders() + 1);
            if (nameSubfolders) out.subfolders.push_back({entry->name, {true, entry->modified, entry->created}});
        }
        // The stop is checked after the entry is counted, so the entry in hand is never dropped.
        if (stopSource && stopSource->IsStopping()) break;
    }
    finder_.Close();
    // The finder's error is decimal text such as "5", read back here as the numeric code.
    if (!finder_.Error().empty()) out.error = static_cast<int>(LeadingInt64(finder_.Error()));
}

void MarkListingError(DItem& item, int errorCode) { item.SetErrorCode(errorCode); }

std::string_view LastPathComponent(std::string_view path) {
    // The root stays "/". Otherwise trailing slashes go first, so "/a/b/" gives "b", and a path
    // without a slash comes back whole.
    if (path == "/") return path;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
