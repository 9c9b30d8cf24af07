/*
 * Works out the rows of the four bar charts from the report's data alone, with no widget involved.
 * CurrentFolder picks the folder and its three values. RelativeRows, SubfolderRows and
 * SnapshotRows each turn that folder into a chart's rows. SnapshotRows uses HistoryScale to find a
 * common scale for its bars and SnapshotBarColour to colour them. It reads the history under the
 * history's list lock.
 */
#include "GraphRows.h"

#include <algorithm>
#include <cctype>

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Lock.h"
#include "history/KVRHistory.h"

namespace graphs {

namespace {

// Bytes per mebibyte, used to turn sizes into whole or fractional mebibytes.
constexpr double kMebibyte = 1'048'576.0;

// A folder's files item is an item whose record has the type kEntryFilesOf.
bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }

std::string SizeText(std::int64_t size) { return FormatValue(valuekind::kSize, size, true); }

// Lowercases only ASCII letters, so sorting by name ignores their case. Casting to unsigned char
// keeps std::tolower defined for bytes above 127.
std::string LowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compares one value with another, e.g. current 300 and compared 200: value 1.5, left "300", right
// "200", centre "100.00 %". The percentage is clamped to 0..100 but the bar value is not. A
// compared value of 0 gives value 0 rather than dividing by zero.
GraphRow Relative(std::int64_t current, std::int64_t compared, bool isSize, bool narrow) {
    GraphRow row;
    row.value = compared == 0 ? 0.0 : static_cast<double>(current) / static_cast<double>(compared);
    row.left = isSize ? SizeText(current) : std::to_string(current);
    row.right = isSize ? SizeText(compared) : std::to_string(compared);
    if (!narrow) row.center = FormatLang("%5.2f %%", "%5.2f %%", {std::clamp(row.value * 100.0, 0.0, 100.0)});
    return row;
}

}  // namespace

GraphFolder CurrentFolder(const DItem* current, bool listTab) {
    GraphFolder folder;
    // Only on the list tab, and only when the files item has a parent, does the folder stand in
    // for its files item.
    if (current && listTab && IsFilesItem(*current) && current->Parent()) current = current->Parent();
    folder.item = current;
    // With no item or no record, the three values stay 0.
    if (current && current->HasRecord()) {
        const EntryRecord& record = *current->Record();
        folder.size = static_cast<std::int64_t>(record.size);
        folder.sizeOnDisk = record.sizeOnDisk;
        folder.files = record.Files();
    }
    return folder;
}

std::vector<GraphRow> RelativeRows(const GraphFolder& folder, const DItem* compared, bool narrow) {
    // Three empty rows keep the chart's three named rows when there is nothing to compare with,
    // for example the parent of the root.
    if (!compared || !compared->HasRecord()) return std::vector<GraphRow>(3);
    const EntryRecord& other = *compared->Record();
    return {Relative(folder.size, static_cast<std::int64_t>(other.size), true, narrow),
            Relative(folder.sizeOnDisk, other.sizeOnDisk, true, narrow),
            Relative(folder.files, other.Files(), false, narrow)};
}

std::vector<GraphRow> SubfolderRows(const GraphFolder& folder, const std::string& othersText) {
    struct Child {
        std::string name;
        std::int64_t size;
    };
    std::vector<Child> children;
    if (folder.item)
        for (const DItem* child = folder.item->FirstChild(); child; child = child->Next()) {
            const std::int64_t size = child->HasRecord() ? static_cast<std::int64_t>(child->Record()->size) : 0;
            // Children with no record or a size of 0 get no row.
            if (size != 0) children.push_back({child->name, size});
        }
    // Largest first, so the nine kept are the largest; stable_sort keeps the child order among
    // equal sizes.
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.size > b.size; });
    std::int64_t others = 0;
    std::int64_t removed = 0;
    // With 12 children, the 3 smallest from index 9 on are summed into others, removed is 12 - 9 =
    // 3, and 9 children stay. With exactly 10 children, all are shown and there is no others row.
    if (children.size() > static_cast<size_t>(kMaxSubfolderRows)) {
        for (size_t i = kMaxSubfolderRows - 1; i < children.size(); ++i) others += children[i].size;
        removed = static_cast<std::int64_t>(children.size()) - (kMaxSubfolderRows - 1);
        children.resize(kMaxSubfolderRows - 1);
    }
    // The kept rows are shown in name order. The others row is appended afterwards, so it always
    // comes last.
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return LowerAscii(a.name) < LowerAscii(b.name); });
    if (others != 0) children.push_back({FormatLang("%s (%ld)", "%s (%ld)", {othersText, removed}), others});

    std::vector<GraphRow> rows;
    for (const Child& child : children) {
        GraphRow row;
        // Each bar is the child's share of the folder's size; a folder size of 0 gives empty bars.
        row.value = folder.size == 0 ? 0.0 : static_cast<double>(child.size) / static_cast<double>(folder.size);
        row.left = child.name;
        row.right = SizeText(child.size);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int64_t HistoryScale(std::int64_t largestMebibytes) {
    static constexpr std::int64_t kSteps[] = {1,        10,        100,       500,        1024,      10240,     102400,
                                              512000,   1048576,   10485760,  104857600,  524288000, 1073741824};
    // Any value below 1, including 0 or a negative value, is treated as 1. For example, 0 gives 1
    // and 600 gives 1024. A value above the last step still gets the last step.
    const std::int64_t wanted = std::max<std::int64_t>(1, largestMebibytes);
    for (std::int64_t step : kSteps)
        if (step >= wanted) return step;
    return kSteps[std::size(kSteps) - 1];
}

Colour SnapshotBarColour(int k) {
    // k=1 gives 0.85 and k=2 gives 0.70. From k=7 on, the value stays at 0.05, so later rows share
    // one colour.
    const double x = std::max(0.05, 1.0 - 0.15 * k);
    return MixColour(kReportBar, kOldestBar, x);
}

HistoryRows SnapshotRows(KVRHistory& history, std::int64_t reportTime, const GraphFolder& folder, int width,
                         const HistoryTexts& texts) {
    HistoryRows result;
    const bool narrow = width < kNarrowWidth;
    // The list may change under a running load or save: read it in one go under its lock.
    DAutoLock guard(history.ListLock());
    const int count = history.Count();

    // The scale covers the folder now and in every snapshot that knows it.
    std::int64_t largest = folder.size / static_cast<std::int64_t>(kMebibyte);
    for (int i = 0; i < count; ++i) {
        const KVRSnapshot* snapshot = history.At(i);
        // A snapshot whose time is 0 counts neither for the scale nor for a row.
        if (!snapshot || snapshot->Props().GetInt64("time", 0) == 0) continue;
        SnapshotNodeValues values;
        if (history.FindFolder(i, folder.item, &values) == KVRSnapshot::kFolderFound)
            largest = std::max(largest, values.size / static_cast<std::int64_t>(kMebibyte));
    }
    const double scale = static_cast<double>(HistoryScale(largest));

    GraphRow own;
    // The own row is measured against the same scale as the snapshot rows, so their bars can be
    // compared.
    own.value = static_cast<double>(folder.size) / kMebibyte / scale;
    own.left = FormatValue(valuekind::kShortDateTime, reportTime);
    own.right = SizeText(folder.size);
    own.colour = kReportBar;
    result.rows.push_back(own);

    // When "display.size" is missing, shown is 0 and only the report's own row is returned.
    const int shown = std::min(count, history.Props().GetInt("display.size", 0));
    int added = 0;
    for (int j = 0; j < shown; ++j) {
        const KVRSnapshot* snapshot = history.At(j);
        if (!snapshot) continue;
        const std::int64_t time = snapshot->Props().GetInt64("time", 0);
        // The snapshot with the report's own time is the report itself and would duplicate the own
        // row.
        if (time == 0 || time == reportTime) continue;
        SnapshotNodeValues values;
        const int found = history.FindFolder(j, folder.item, &values);
        // An unknown folder gives no row, and it marks the result as waiting only if that snapshot
        // has not finished loading.
        if (found == KVRSnapshot::kFolderUnknown) {
            if (!snapshot->IsReady()) result.waitingForLoads = true;
            continue;
        }
        GraphRow row;
        // Absent and no-data rows get only a text; their bar value stays 0.
        if (found == KVRSnapshot::kFolderAbsent) {
            row.right = texts.absent;
        } else if (found == KVRSnapshot::kFolderNoData) {
            row.right = texts.noData;
        } else {
            // Positive when the snapshot was larger. A snapshot of 5 MiB against 3 MiB now gives
            // "(+ 2 MiB) 5 MiB" in the wide form, the sizes written as SizeText writes them.
            const std::int64_t difference = values.size - folder.size;
            if (difference == 0) row.right = texts.same;
            else if (narrow) row.right = SizeText(values.size);
            else
                row.right = FormatLang("(%s) %s", "(%s) %s",
                                       {std::string(difference > 0 ? "+ " : "- ") + SizeText(difference > 0 ? difference : -difference),
                                        SizeText(values.size)});
            row.value = static_cast<double>(values.size) / kMebibyte / scale;
        }
        const std::string when = FormatValue(valuekind::kShortDateTime, time);
        row.left = width > kAgeWidth
                       ? FormatLang("%s (%s)", "%s (%s)", {when, FormatValue(valuekind::kAge, reportTime - time)})
                       : when;
        // added counts only rows actually appended, so skipped snapshots do not move the colour
        // steps.
        row.colour = SnapshotBarColour(++added);
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace graphs
