#pragma once
// A folder's snapshots as the history store lists them: newest first, index 0 the newest.
// `history` prints this list and `compare --snapshot=N` picks from it, so both count the
// same way.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileTime.h"

struct SnapshotInfo {
    int index = 0;
    FileTime time = 0;
    int type = 0;   // 0 temporary, 1 permanent
    int level = 0;  // 0 all folders, 1 the first level, 2 two levels
    std::int64_t size = 0;           // the folder's size when it was saved
    std::int64_t containerSize = 0;  // bytes of the snapshot file
    std::string file;
};

struct HistoryListing {
    std::string historyFolder;  // empty when the folder has no identity
    std::vector<SnapshotInfo> snapshots;
};

// The history of an existing report folder; an empty list when nothing was saved.
HistoryListing ListHistory(const std::string& reportFolder, const std::string& historyRoot);

// "temporary" or "permanent".
std::string SnapshotTypeName(int type);
// The program's name of a saving level ("all folders" ...), from the language.
std::string SnapshotLevelText(int level);
