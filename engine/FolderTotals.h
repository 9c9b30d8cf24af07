#pragma once
// How a folder item's record is computed from its children, and how an empty folder's
// record falls back to the folder's own directory entry.
//
// A folder's modified time is the latest modification time of any file below it; where a
// whole subtree holds no file, the own time of its empty folders counts instead.
#include <string>

#include "engine/DFileSystem.h"
#include "engine/DItem.h"

// The pseudo item of a folder (its own files) is the child whose record has type 3.
bool IsPseudoItem(const DItem& item);

// The children's totals in order: sizes, sizes on disk and files add up, the latest
// modified time wins, and every child except the pseudo item counts as a folder. A child
// without a record ends the list. The type is left 0.
EntryRecord SumChildren(const DItem& folder);

// When the record holds no file and no time, takes the folder's own name, times and
// present flag from its entry (through the file system); the counts stay as they are.
// Nothing changes when the entry cannot be read.
void UseOwnEntryWhenEmpty(EntryRecord& record, const std::string& folderPath, DFileSystem& fileSystem);

// The whole computation for a folder item: the children's totals, the own entry when
// empty (only when fileSystem is given; the root has none), type 2, stored in the item.
void ComputeFolderTotals(DItem& folder, const std::string& folderPath, DFileSystem* fileSystem);
