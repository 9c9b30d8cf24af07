#pragma once
// The per-folder statistics counters (DStatsRec, held by every folder item) and the plain
// operations on them that the scanner and the statistics use.
#include <string_view>

#include "model/DItem.h"
#include "model/FolderCounters.h"
#include "stats/CategoryKeys.h"

// Adds one file to the folder's counters of a category (created when missing).
void CountFile(DItem* folder, CategoryId id, const EntryRecord& file);
void CountFile(DItem* folder, std::string_view key, const EntryRecord& file);

// Sets (does not add) the destination's counters of every category the source has, creating
// the destination's record when missing; with clearSource the source's counters are emptied
// afterwards (the scanner moves a folder's own files into its pseudo item this way). Answers
// the number of categories copied; 0 when an item is missing or the source has no record.
int CopyCounters(DItem* source, DItem* destination, bool clearSource);
