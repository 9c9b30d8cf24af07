#include "FolderTotals.h"

OwnFolderEntry ReadOwnFolderEntry(const std::string& folderPath, DFileSystem& fileSystem) {
    OwnFolderEntry own;
    EntryRecord record;
    if (fileSystem.PathType(folderPath, {}, &record) == 0) return own;
    own.known = true;
    own.modified = record.modified;
    own.created = record.created;
    return own;
}

bool IsPseudoItem(const DItem& item) {
    return item.IsPseudo();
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
void UseOwnEntryWhenEmpty(EntryRecord& record, std::string_view folderName, const OwnFolderEntry& own) {
    if (!own.known || record.modified != 0 || record.Files() != 0 || record.size != 0) return;
    record.name.assign(folderName);
    record.shortName.assign(folderName);
    record.extension = MakeExtension(record.name);
    record.present = 1;
    record.modified = own.modified;
    record.created = own.created;
}

void ComputeFolderTotals(DItem& folder, const OwnFolderEntry& own) {
    EntryRecord record = SumChildren(folder);
    UseOwnEntryWhenEmpty(record, folder.name, own);
    record.type = kEntryFolder;
    folder.SetRecord(record);
}
