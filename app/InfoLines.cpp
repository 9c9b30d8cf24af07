/*
 * Builds the label-and-value lines of the info panels for four cases: a scanned folder, a folder's
 * share of a category, a file read from disk, and a category. Each function first fills every
 * label from "panel.left" or "panel.right", then returns with empty values when there is nothing
 * to show. The panel therefore keeps the same rows.
 */
#include "InfoLines.h"

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "engine/DFSPosix.h"
#include "engine/FolderTotals.h"
#include "model/DItem.h"
#include "stats/KVRStats.h"

namespace {

std::string Left(const char* key, const char* def) { return LangText("panel.left", key, def); }
std::string Right(const char* key, const char* def) { return LangText("panel.right", key, def); }

// FolderInfoLines reads the folder's own file count from this first pseudo child.
const DItem* PseudoChildOf(const DItem& folder) {
    for (const DItem* child = folder.FirstChild(); child; child = child->Next())
        if (IsPseudoItem(*child)) return child;
    return nullptr;
}

// Pseudo children don't count, so a folder whose only children are pseudo has no subfolders.
bool HasSubfolders(const DItem& folder) {
    for (const DItem* child = folder.FirstChild(); child; child = child->Next())
        if (!IsPseudoItem(*child)) return true;
    return false;
}

// Zero or a negative count shows the language's no-files text, "-" by default.
std::string CountOrNone(std::int64_t count) {
    return count > 0 ? FormatValue(valuekind::kInteger, count) : Left("info.nofiles", "-");
}

}  // namespace

std::vector<InfoLine> FolderInfoLines(const DItem* folder, bool treeTab) {
    std::vector<InfoLine> lines = {{Left("status.size", "Size:"), {}},
                                   {Left("status.disk", "On Disk:"), {}},
                                   {Left("status.files", "Files:"), {}},
                                   {Left("status.time", "Modified:"), {}}};
    // A null folder, or one without a record, gives the four labels with empty values.
    const EntryRecord* record = folder ? folder->Record() : nullptr;
    if (!record) return lines;
    lines[0].value = FormatValue(valuekind::kSize, static_cast<std::int64_t>(record->size));
    lines[1].value = FormatValue(valuekind::kSize, record->sizeOnDisk);
    const std::int64_t total = record->Files();
    // On the tree tab, a real folder with subfolders shows its own files with the total in
    // brackets: 12 of 340 gives "12 (340)", and no pseudo child gives "- (340)".
    if (total > 0 && treeTab && !IsPseudoItem(*folder) && HasSubfolders(*folder)) {
        const DItem* own = PseudoChildOf(*folder);
        const std::int64_t ownFiles = own && own->Record() ? own->Record()->Files() : 0;
        lines[2].value = FormatLang("%s (%ld)", "%s (%ld)", {CountOrNone(ownFiles), total});
    } else {
        lines[2].value = CountOrNone(total);
    }
    lines[3].value = FormatValue(valuekind::kShortDateTime, record->modified);
    return lines;
}

std::vector<InfoLine> FilterInfoLines(const DItem* folder, const KVRStats& stats, const DItem& category) {
    std::vector<InfoLine> lines = {{Left("status.size", "Size:"), {}},
                                   {Left("status.perc", "Occupy"), {}},
                                   {Left("status.files", "Files:"), {}},
                                   {Left("status.time", "Modified:"), {}}};
    const EntryRecord* record = folder ? folder->Record() : nullptr;
    if (!record) return lines;
    const CategoryFolderValues values = stats.ValuesOf(folder, category.key);
    // An empty category share shows a literal "-" here, not the language's no-files text.
    lines[0].value = values.size > 0 ? FormatValue(valuekind::kSize, values.size) : "-";
    // FormatPercent answers 0 for a folder of size 0: never a division by zero.
    if (values.files > 0)
        lines[1].value = FormatPercent(static_cast<double>(values.size), static_cast<double>(record->size), "panel.left");
    lines[2].value = CountOrNone(values.files);
    lines[3].value = FormatValue(valuekind::kShortDateTime, values.time);
    return lines;
}

std::vector<InfoLine> FileInfoLines(const std::string& path) {
    std::vector<InfoLine> lines = {{Right("status.size", "Size:"), {}},
                                   {Right("status.attr", "Attribs:"), {}},
                                   {Right("status.crtd", "Created:"), {}},
                                   {Right("status.time", "Modified:"), {}}};
    // An empty path leaves every value empty. A path that cannot be read fills every value with
    // "none".
    if (path.empty()) return lines;
    DFSPosix files;
    EntryRecord record;
    // PathType fills record with the entry's details; an answer of zero or below counts as not
    // found.
    if (files.PathType(path, {}, &record) <= 0) {
        const std::string none = Right("status.none", "none");
        for (InfoLine& line : lines) line.value = none;
        return lines;
    }
    lines[0].value = FormatValue(valuekind::kSize, static_cast<std::int64_t>(record.size));
    lines[1].value = files.AttributesText(record);
    // A file without attribute text shows "none" rather than a blank.
    if (lines[1].value.empty()) lines[1].value = Right("status.none", "none");
    lines[2].value = FormatValue(valuekind::kShortDateTime, record.created);
    lines[3].value = FormatValue(valuekind::kShortDateTime, record.modified);
    return lines;
}

std::vector<InfoLine> CategoryInfoLines(const DItem* category) {
    std::vector<InfoLine> lines = {{Right("status.size", "Size:"), {}},
                                   {Right("status.desc", "Desc:"), {}},
                                   {Right("status.time", "Modified:"), {}}};
    if (!category) return lines;
    const std::string none = Right("status.none", "none");
    const std::int64_t size = category->props.GetInt64("size");
    // A size or time of zero or less shows "none", and so does an empty description.
    lines[0].value = size > 0 ? FormatValue(valuekind::kSize, size) : none;
    lines[1].value = category->props.GetString("desc");
    if (lines[1].value.empty()) lines[1].value = none;
    const std::int64_t time = category->props.GetInt64("time");
    lines[2].value = time > 0 ? FormatValue(valuekind::kShortDateTime, time) : none;
    return lines;
}
