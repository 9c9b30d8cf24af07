#pragma once
// What the comparison reads of one folder item of a report or snapshot tree: its totals,
// the number of its direct subfolders and the files directly inside it.
//
// A folder with both files and subfolders keeps its own files in a pseudo item (record type
// 3); a folder without subfolders keeps them in its own record. A snapshot cut at a folder
// keeps only the pseudo item, whose folders count is then the number of subfolders left out.
#include <cstdint>

#include "model/DItem.h"

struct FolderFacts {
    std::int64_t size = 0;        // total size of the files in the subtree
    std::int64_t files = 0;       // total number of files in the subtree
    std::int64_t subfolders = 0;  // direct subfolders
    bool ownFilesPresent = false;  // the folder holds at least one file of its own
    std::int64_t ownSize = 0;     // size of those files (0 when none are present)
    std::int64_t ownFiles = 0;    // their number (0 when none are present)
};

// The pseudo item among the folder's children, or null. The scanner puts it first, below
// the report folder last; a cut snapshot folder has it as its only child.
const DItem* FindPseudoChild(const DItem& folder);

// The facts of a folder item; a folder without a record reads as empty.
FolderFacts ReadFolderFacts(const DItem& folder);
