#include "FolderTotals.h"

bool IsPseudoItem(const DItem& item) {
    return item.HasRecord() && item.Record()->type == kEntryFilesOf;
}

EntryRecord SumChildren(const DItem& folder) {
    EntryRecord total;
    for (const DItem* child = folder.FirstChild(); child; child = child->Next()) {
        const EntryRecord* record = child->Record();
        if (!record) break;
        total.size += record->size;
        total.sizeOnDisk += record->sizeOnDisk;
        total.SetFiles(total.Files() + record->Files());
        if (record->modified > total.modified) total.modified = record->modified;
        if (!IsPseudoItem(*child)) total.SetFolders(total.Folders() + 1);
    }
    return total;
}

// A folder whose subtree holds files keeps its totals even when every file time is 0: only
// a subtree without files takes the folder's own entry.
void UseOwnEntryWhenEmpty(EntryRecord& record, const std::string& folderPath, DFileSystem& fileSystem) {
    if (record.modified != 0 || record.Files() != 0 || record.size != 0) return;
    EntryRecord own;
    if (fileSystem.PathType(folderPath, {}, &own) == 0) return;
    record.name = own.name;
    record.shortName = own.shortName;
    record.extension = own.extension;
    record.present = own.present;
    record.modified = own.modified;
    record.created = own.created;
}

void ComputeFolderTotals(DItem& folder, const std::string& folderPath, DFileSystem* fileSystem) {
    EntryRecord record = SumChildren(folder);
    if (fileSystem) UseOwnEntryWhenEmpty(record, folderPath, *fileSystem);
    record.type = kEntryFolder;
    folder.SetRecord(record);
}
