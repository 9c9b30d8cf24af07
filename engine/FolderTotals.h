#pragma once
// How a folder item's record is computed from its children, and how an empty folder's
// record falls back to the folder's own directory entry.
//
// A folder's modified time is the latest modification time of any file below it; where a
// whole subtree holds no file, the own time of its empty folders counts instead.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DFileSystem.h"
#include "model/DItem.h"

// The times of a folder's own directory entry, as its parent's listing (or a look-up of the
// path) found them.
struct OwnFolderEntry {
    bool known = false;
    std::int64_t modified = 0;
    std::int64_t created = 0;
};

// The own entry of the folder at path; not known when it cannot be read.
OwnFolderEntry ReadOwnFolderEntry(const std::string& folderPath, DFileSystem& fileSystem);

// The pseudo item of a folder (its own files) is the child whose record has type 3.
bool IsPseudoItem(const DItem& item);

// The children's totals in order: sizes, sizes on disk and files add up, the latest
// modified time wins, and every child except the pseudo item counts as a folder. A child
// without a record ends the list. The type is left 0.
EntryTotals SumChildren(const DItem& folder);

// When the totals hold no file and no time, they take the folder's own times (present,
// modified, created) and true is answered: the record's texts are then the folder's own
// name (DItem::SetTotals with ownEntryNames). The counts stay as they are. Nothing changes
// when the own entry is not known.
bool UseOwnEntryWhenEmpty(EntryTotals& totals, const OwnFolderEntry& own);
// The same for a full record, whose texts then take folderName.
void UseOwnEntryWhenEmpty(EntryRecord& record, std::string_view folderName, const OwnFolderEntry& own);

// The whole computation for a folder item: the children's totals, the own entry when
// empty, type 2, stored in the item. The root of a report passes no own entry.
void ComputeFolderTotals(DItem& folder, const OwnFolderEntry& own);
