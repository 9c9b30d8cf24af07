/*
 * Builds the HTML page of `scan` with the program's export writers. AddFolder loads the folder
 * tree into a MemoryExportTree and fills FolderCells with each row's six cells. The tree writer
 * later asks FolderCells for those cells with the command "item.data", so every row must be added
 * before TreeHtml runs. With statistics, the page is composed together with a second fragment
 * holding the category list.
 */
#include <map>
#include <vector>

#include "ScanFormats.h"
#include "core/Utf8.h"
#include "core/Command.h"
#include "core/Format.h"
#include "ui/export/ExportFile.h"
#include "ui/export/ExportWriters.h"
#include "ui/export/MemoryExportSource.h"
#include "ui/export/ViewSave.h"

namespace {

// The tree writer asks its owner for every row's cells, as a view answers its control.
class FolderCells : public DPropsCommand {
public:
    void Set(const void* item, std::vector<std::string> cells) { cells_[item] = std::move(cells); }

    // Answers only "item.data" with props present. It looks up the pointer under "data", which is
    // the item given to AddItem, and puts the cells under the keys "0", "1" and so on. It returns
    // 1 when it found the item and 0 otherwise, so an unknown row gets no cells.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command != "item.data" || !props) return 0;
        auto it = cells_.find(props->GetPointer("data"));
        if (it == cells_.end()) return 0;
        for (std::size_t i = 0; i < it->second.size(); ++i) props->Put(std::to_string(i), it->second[i]);
        return 1;
    }

private:
    // Keyed by the DItem's address, which is the same pointer AddFolder hands to AddItem.
    std::map<const void*, std::vector<std::string>> cells_;
};

std::string SizeText(std::int64_t size) { return FormatValue(valuekind::kSize, size); }

void AddFolder(const DItem& item, int level, ExportItem parent, const ScanResult& result, MemoryExportTree& tree,
               FolderCells& cells) {
    const EntryTotals totals = item.Totals();
    // Without a record, every number cell shows zero, and the date cell shows the time 0.
    const EntryTotals* record = item.HasRecord() ? &totals : nullptr;
    std::string name = WithReplacementCharacters(ItemTitle(item, result));
    // The error goes into the name itself, so it shows in the Folder column.
    if (const std::string error = ItemError(item); !error.empty()) name += " [" + error + "]";
    const ExportItem handle = tree.AddItem(parent, name, &item);
    // The six cells follow the column order that ScanHtml sets: Folder, Size, On disk, Files,
    // Modified, Share.
    cells.Set(&item, {name, SizeText(record ? static_cast<std::int64_t>(record->size) : 0),
                      SizeText(record ? record->sizeOnDisk : 0), std::to_string(record ? record->Files() : 0),
                      FormatValue(valuekind::kDateTime, record ? record->modified : 0),
                      FormatNumber(ShareOfParent(item), 1) + "%"});
    if (!item.FirstChild()) return;
    // Past the requested depth, the children are left out, but the row still shows that it has
    // some.
    if (CutAtDepth(item, level, result)) {
        tree.SetHasChildren(handle, true);  // shown collapsed, as "[+]"
        return;
    }
    tree.SetExpanded(handle, true);
    // Children come largest first, one level deeper, under this row's handle.
    for (const DItem* child : ChildrenBySize(item)) AddFolder(*child, level + 1, handle, result, tree, cells);
}

DProps PageSettings(const std::string& title, const std::string& subtitle) {
    ViewSaveRequest request;
    request.title = title;
    request.subtitle = subtitle;
    request.rowClasses = true;
    return WriterSettings(request, ExportFormat::Html, false);
}

std::string StatisticsFragment(const ScanResult& result) {
    MemoryExportList list;
    list.SetColumns({{"Category", 300}, {"Files", 100}, {"Size", 100}});
    for (const CategoryRow& row : result.categories) {
        std::string title;
        // A row of level 1 gets no indent; level 3 gets two units of four characters each.
        for (int i = 1; i < row.level; ++i) title += "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0";
        title += WithReplacementCharacters(row.title);
        // Rows without values are headings and get only the title cell.
        if (row.hasValues) list.AddRow({title, std::to_string(row.files), SizeText(row.size)});
        else list.AddRow({title});
    }
    DProps printSettings;
    const DProps settings = PageSettings("Statistics", WithReplacementCharacters(result.path));
    return ListHtml(list, printSettings, &settings, true);
}

}  // namespace

std::string ScanHtml(const ScanResult& result) {
    MemoryExportTree tree;
    FolderCells cells;
    tree.SetOwner(&cells);
    tree.SetColumns({{"Folder", 400}, {"Size", 90}, {"On disk", 90}, {"Files", 80}, {"Modified", 150}, {"Share", 60}});
    // The report folder is level 0 and has no parent, which is handle 0.
    AddFolder(*result.root, 0, 0, result, tree, cells);

    // The subtitle is the scan time, marked when the scan did not complete.
    const std::string subtitle = FormatValue(valuekind::kDateTime, result.time) +
                                 (result.status == 1 ? "" : " (stopped before the end)");
    DProps printSettings;
    const DProps settings = PageSettings(WithReplacementCharacters(result.path), subtitle);
    const std::string page = TreeHtml(tree, printSettings, &settings, false);
    // Without statistics, the tree page stands alone. Otherwise the statistics fragment is
    // composed with the tree page, linked by an anchor made from the scan time.
    if (!result.hasStatistics) return ComposeExportFile(ExportFormat::Html, page, false, {}, {});
    return ComposeExportFile(ExportFormat::Html, StatisticsFragment(result), true, page, ExportAnchorId(result.time));
}
