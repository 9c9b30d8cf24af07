#pragma once
// The rows of the graphs panel's four bar charts, worked out from the report without any
// window: the current folder against the root folder and against its parent, its largest
// subfolders, and its size in the report's saved snapshots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/DItem.h"
#include "ui/ColourTable.h"

class KVRHistory;

struct GraphRow {
    double value = 0;  // share of the bar
    std::string left;
    std::string center;
    std::string right;
    std::optional<Colour> colour;
};

// The folder the graphs are about, with the values they compare.
struct GraphFolder {
    const DItem* item = nullptr;
    std::int64_t size = 0;
    std::int64_t sizeOnDisk = 0;
    std::int64_t files = 0;
};

namespace graphs {

// Below this width the panel is narrow: no percentages and no signed differences.
inline constexpr int kNarrowWidth = 220;
// Above this width the snapshot rows also show their age.
inline constexpr int kAgeWidth = 250;
inline constexpr int kMaxSubfolderRows = 10;
inline constexpr Colour kReportBar = MakeColour(0x96, 0x82, 0xE6);
inline constexpr Colour kOldestBar = MakeColour(0xE6, 0xE6, 0xFF);

// The current folder: a folder's files item stands for its folder while the left pane
// shows the list of folders (listTab); on the tree it is shown with its own values.
GraphFolder CurrentFolder(const DItem* current, bool listTab);

// Size, size on disk and files of the folder against another folder (none: empty rows).
std::vector<GraphRow> RelativeRows(const GraphFolder& folder, const DItem* compared, bool narrow);

// One row per child with a size, the largest nine in name order and the rest summed in an
// "others" row when there are more than ten.
std::vector<GraphRow> SubfolderRows(const GraphFolder& folder, const std::string& othersText);

// The scale of the history bars in mebibytes: the first step of the list that is not below
// the largest of the current size and the snapshots' sizes (whole mebibytes, at least 1).
std::int64_t HistoryScale(std::int64_t largestMebibytes);

struct HistoryTexts {
    std::string absent = "does not exist";
    std::string noData = "no data";
    std::string same = "same";
};

struct HistoryRows {
    std::vector<GraphRow> rows;
    // A shown snapshot was not loaded yet: the rows may grow once it is.
    bool waitingForLoads = false;
};

// The report's own row, then a row for each shown snapshot that knows the folder (its own
// automatic save left out), newest first. Holds the history's list lock while it reads it.
HistoryRows SnapshotRows(KVRHistory& history, std::int64_t reportTime, const GraphFolder& folder, int width,
                         const HistoryTexts& texts);

// The bar colour of the k-th snapshot row (k from 1): from the report's colour towards a
// pale one.
Colour SnapshotBarColour(int k);

}  // namespace graphs
