/*
 * Renders the scan result for a terminal. A header gives the report folder's totals, then one
 * TextTable lists the folders depth-first, largest first, indented by level. The statistics table
 * follows when there are statistics. AddFolderRows must add its cells in the column order ScanText
 * sets for the table.
 */
#include "ScanFormats.h"
#include "TextTable.h"
#include "core/Format.h"

namespace {

using Align = TextTable::Align;

std::string SizeText(std::int64_t size) { return FormatValue(valuekind::kSize, size); }
std::string ShareText(double share) { return FormatNumber(share, 1) + "%"; }

// Adds a row for this item and then its children, largest first. Each level indents the name by
// two spaces, so a level-2 folder starts with four.
void AddFolderRows(const DItem& item, int level, const ScanResult& result, TextTable& table) {
    const EntryTotals totals = item.Totals();
    const EntryTotals* record = item.HasRecord() ? &totals : nullptr;
    std::string name = std::string(static_cast<std::size_t>(level) * 2, ' ') + PrintableName(ItemTitle(item, result));
    if (const std::string error = ItemError(item); !error.empty()) name += "  [" + error + "]";
    table.AddRow({SizeText(record ? static_cast<std::int64_t>(record->size) : 0),
                  SizeText(record ? record->sizeOnDisk : 0), std::to_string(record ? record->Files() : 0),
                  FormatValue(valuekind::kDateTime, record ? record->modified : 0), ShareText(ShareOfParent(item)),
                  name});
    // The row is added before the depth check, so a folder at the limit is listed but its children
    // are not.
    if (CutAtDepth(item, level, result)) return;
    for (const DItem* child : ChildrenBySize(item)) AddFolderRows(*child, level + 1, result, table);
}

std::string StatisticsText(const ScanResult& result) {
    TextTable table({Align::Left, Align::Right, Align::Right});
    table.AddRow({"Category", "Files", "Size"});
    for (const CategoryRow& row : result.categories) {
        // Level 1 has no indent, and each deeper level adds two spaces.
        std::string title = std::string(static_cast<std::size_t>(row.level - 1) * 2, ' ') + PrintableName(row.title);
        // A heading row without values fills only the Category cell.
        if (row.hasValues) table.AddRow({title, std::to_string(row.files), SizeText(row.size)});
        else table.AddRow({title});
    }
    return "\nStatistics\n" + table.Render("  ");
}

}  // namespace

std::string ScanText(const ScanResult& result) {
    // A root without a record prints zero size, files and date.
    const EntryTotals totals = result.root->Totals();
    const EntryTotals* record = result.root->HasRecord() ? &totals : nullptr;
    const std::int64_t size = record ? static_cast<std::int64_t>(record->size) : 0;
    std::string out;
    out += "Folder    " + PrintableName(result.path) + "\n";
    out += "Scanned   " + FormatValue(valuekind::kDateTime, result.time) +
           (result.status == 1 ? "" : "  (stopped before the end)") + "\n";
    out += "Size      " + SizeText(size) + " (" + SizeText(record ? record->sizeOnDisk : 0) + " on disk)\n";
    out += "Files     " + std::to_string(record ? record->Files() : 0) + " in " + std::to_string(result.folders) +
           " folders\n";
    out += "Modified  " + FormatValue(valuekind::kDateTime, record ? record->modified : 0) + "\n\n";

    // Folder is the last column, so the indents of long names never push the number columns out of
    // line.
    TextTable table({Align::Right, Align::Right, Align::Right, Align::Left, Align::Right, Align::Left});
    table.AddRow({"Size", "On disk", "Files", "Modified", "Share", "Folder"});
    AddFolderRows(*result.root, 0, result, table);
    out += table.Render("  ");
    if (result.hasStatistics) out += StatisticsText(result);
    return out;
}
