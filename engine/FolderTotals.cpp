/*
 * Builds a folder item's totals from its children's records. When the subtree holds no file, size
 * or time, the folder's own directory-entry times are taken instead. ComputeFolderTotals runs
 * SumChildren, then UseOwnEntryWhenEmpty, forces type kEntryFolder, and stores the totals together
 * with whether the own entry was used.
 */
#include "FolderTotals.h"

OwnFolderEntry ReadOwnFolderEntry(const std::string& folderPath, DFileSystem& fileSystem) {
    OwnFolderEntry own;
    EntryRecord record;
    // PathType 0 means nothing is at the path, so own stays unknown and no fallback can happen.
    if (fileSystem.PathType(folderPath, {}, &record) == 0) return own;
    own.known = true;
    own.modified = record.modified;
    own.created = record.created;
    return own;
}

bool IsPseudoItem(const DItem& item) {
    return item.IsPseudo();
}

EntryTotals SumChildren(const DItem& folder) {
    EntryTotals total;
    for (const DItem* child = folder.FirstChild(); child; child = child->Next()) {
        // The sum stops at the first child without a record, even if later children have one.
        if (!child->HasRecord()) break;
        const EntryTotals record = child->Totals();
        total.size += record.size;
        total.sizeOnDisk += record.sizeOnDisk;
        total.SetFiles(total.Files() + record.Files());
        if (record.modified > total.modified) total.modified = record.modified;
        // The files-of child adds its files but no folder: two subfolders plus it give Folders()
        // 2.
        if (record.type != kEntryFilesOf) total.SetFolders(total.Folders() + 1);
    }
    return total;
}

// A folder whose subtree holds files keeps its totals even when every file time is 0: only
// a subtree without files takes the folder's own entry.
bool UseOwnEntryWhenEmpty(EntryTotals& totals, const OwnFolderEntry& own) {
    // All three must be zero: 0 files, size 0 and modified 0 with a known own entry take its
    // times, while a single 0-byte file already prevents this.
    if (!own.known || totals.modified != 0 || totals.Files() != 0 || totals.size != 0) return false;
    totals.present = 1;
    totals.modified = own.modified;
    totals.created = own.created;
    return true;
}

void UseOwnEntryWhenEmpty(EntryRecord& record, std::string_view folderName, const OwnFolderEntry& own) {
    EntryTotals totals = EntryTotals::Of(record);
    if (!UseOwnEntryWhenEmpty(totals, own)) return;
    totals.CopyTo(record);
    // The record's name texts are replaced by the folder's own name, and its extension is derived
    // from that name.
    record.name.assign(folderName);
    record.shortName.assign(folderName);
    record.extension = MakeExtension(record.name);
}

void ComputeFolderTotals(DItem& folder, const OwnFolderEntry& own) {
    EntryTotals totals = SumChildren(folder);
    const bool ownEntry = UseOwnEntryWhenEmpty(totals, own);
    totals.type = kEntryFolder;
    folder.SetTotals(totals, ownEntry);
}
