#pragma once
// What the history dialog shows of a folder's snapshots, without any window: one row per
// snapshot with a copy of everything the row shows and the snapshot's identity (its container
// file), the row's cells, the column widths and the state of the buttons.
//
// Rows never point into the history store: the store may drop or replace its snapshot objects
// (a purge, a refresh, the report going away), so every action finds its snapshot again by the
// container file the row names.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileTime.h"
#include "core/Format.h"
#include "core/Props.h"

class KVRHistory;

struct HistoryTexts {
    std::vector<std::string> levelNames;  // "history.levels" of [messages]
    std::vector<std::string> typeNames;   // "history.types" of [messages]
    std::string current = "(current report)";  // "comp.comp.current" of [messages]

    // From the active language.
    static HistoryTexts FromLanguage();
    // The name at index, clamped to the list (empty for an empty list).
    static const std::string& Clamped(const std::vector<std::string>& names, std::int64_t index);
};

struct SnapshotRow {
    std::string container;  // the snapshot's container file: its identity
    FileTime time = 0;
    int level = 0;
    int type = 0;
    std::int64_t size = 0;      // the folder's total size when the snapshot was taken
    std::int64_t fileSize = 0;  // the container's size on disk
    std::string label;          // time and age, or time and the current-report mark
};

// Snapshot files keep times to the millisecond; a report's time may be finer.
bool SameSnapshotTime(FileTime a, FileTime b);

// The rows of every snapshot of the history, newest first, labelled against the report's
// time (a snapshot of the report itself is marked as the current report's).
std::vector<SnapshotRow> ReadSnapshotRows(KVRHistory& history, FileTime reportTime, const HistoryTexts& texts);

// The label of a snapshot taken at time, for a report made at reportTime.
std::string SnapshotLabel(FileTime time, FileTime reportTime, const HistoryTexts& texts);

// The cells "1" (level), "2" (folder size), "3" (type), "4" (file size) of a row, and its size
// bar ("rbar.fill", "rbar.dark") against the largest folder size of the history. Without a
// row every cell is "-".
void SnapshotCells(const SnapshotRow* row, std::int64_t largestSize, const HistoryTexts& texts, DProps& out);

// The index of the snapshot whose container is container, or -1 when the history no longer
// holds it.
int FindSnapshotIndex(KVRHistory& history, const std::string& container);

struct HistoryButtons {
    bool remove = false;   // the delete button, the type label and the type choice
    bool change = false;   // the change button
    bool compare = false;  // the compare button
};
// Without a selected row only saving is possible; a snapshot of the report itself cannot be
// compared with it, and changing to the type a snapshot has is no change.
HistoryButtons HistoryButtonStates(const SnapshotRow* selected, int typeChoice, FileTime reportTime);

// The row to select after the one at index was deleted: the one now at index, else the one
// before it, else none (-1).
int RowAfterDelete(int deletedIndex, int rowCount);

// "100,<level>px,<size>px,<type>px,<file size>px": the date column takes the rest. titles are
// the five column titles; names are measured in listFont, titles in titleFont.
std::string HistoryColumnWidths(const std::vector<std::string>& titles, const HistoryTexts& texts,
                                const ITextMeasure& listFont, const ITextMeasure& titleFont);

// The five column titles (or hints) from a comma list, padded from the built-in five when a
// language file gives fewer.
std::vector<std::string> HistoryColumnTexts(const std::string& text, const std::string& builtIn);
