/*
 * Shows the folders that hold duplicates as top-level tree items, and inserts a folder's files
 * only when it is expanded. Every item points at a Row in folderRows_ or fileRows_, both sized
 * once per Fill, so those pointers hold until the next Fill. OnCommand, CountText and SortKeys
 * read all text and numbers from the model through these rows. The tree sorts with this object as
 * its key source, using the signed column in sortState_.
 */
#include "views/dups/WinDUPTreeDirs.h"

#include <QResizeEvent>

#include "ui/ColourTable.h"
#include "ui/lists/DCTreeView.h"
#include "views/dups/DupsResultModel.h"
#include "ui/export/ViewSave.h"
#include "views/common/HostExportUi.h"

namespace {

// This save command's last format, for the life of the process.
ExportFormat g_foldersFormat = ExportFormat::Html;

}  // namespace

// Registers itself as the tree's key source, so SortKeys is called with the tree's row data.
WinDUPTreeDirs::WinDUPTreeDirs(const dupsui::Texts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    Configure();
    tree_.HostWindow(this, "dups.folders", rect(), this);
    tree_.SetKeySource(this);
}

void WinDUPTreeDirs::Configure() {
    DProps& settings = tree_.Settings();
    dupsui::StyleControl(tree_);
    settings.PutLong("style", treestyle::kHeader | treestyle::kChildrenOnDemand | treestyle::kHeaderSorts |
                                  treestyle::kGridLines | treestyle::kControlBar);
    settings.Put("columns", texts_.Text("tree.fields", "Folder with duplicates,Duplicates,Size"));
    settings.Put("columns.hints", texts_.Text("tree.hints", ""));
    settings.Put("columns.width", "100," + std::to_string(dupsui::SampleWidth("99999")) + "px," +
                                      std::to_string(dupsui::SampleWidth("888.8 MB")) + "px");
    tree_.SetTexts(texts_.Section());
}

void WinDUPTreeDirs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (tree_.Host()) tree_.Host()->setGeometry(rect());
}

void WinDUPTreeDirs::SetModel(const DupsResultModel* model) {
    model_ = model;
    Fill();
}

// Clears the tree and all three vectors, then sizes folderRows_ and fileRows_ to the model's
// counts before any item takes a pointer into them. Folders are inserted in the model's order, and
// the tree is sorted only when a sort column is set.
void WinDUPTreeDirs::Fill() {
    tree_.DeleteAll();
    folderItems_.clear();
    folderRows_.clear();
    fileRows_.clear();
    if (!model_) return;
    folderRows_.resize(static_cast<std::size_t>(model_->FolderCount()));
    fileRows_.resize(static_cast<std::size_t>(model_->FileCount()));
    for (int file = 0; file < model_->FileCount(); ++file) fileRows_[static_cast<std::size_t>(file)] = {false, file};
    folderItems_.reserve(folderRows_.size());
    for (int folder = 0; folder < model_->FolderCount(); ++folder) {
        Row& row = folderRows_[static_cast<std::size_t>(folder)];
        row = {true, folder};
        // folderItems_[i] is the item of folder i, which FolderItem relies on.
        folderItems_.push_back(tree_.InsertItem(nullptr, model_->Folder(folder).path, &row, -1, true));
    }
    if (sortState_ != 0) tree_.SortTree(nullptr, false);
}

void WinDUPTreeDirs::Refresh() {
    if (tree_.View()) tree_.View()->viewport()->update();
}

DCTreeItem WinDUPTreeDirs::FolderItem(int folder) const {
    if (folder < 0 || folder >= static_cast<int>(folderItems_.size())) return nullptr;
    return folderItems_[static_cast<std::size_t>(folder)];
}

// Folder items and items without data give -1.
int WinDUPTreeDirs::FileOf(DCTreeItem item) const {
    const auto* row = static_cast<const Row*>(tree_.ItemData(item));
    return row && !row->folder ? row->index : -1;
}

// Reuses CellTexts for the count column: a folder's file count, or a file's "+N" other copies.
std::string WinDUPTreeDirs::CountText(DCTreeItem item) const {
    const auto* row = static_cast<const Row*>(tree_.ItemData(item));
    if (!row) return {};
    DProps cells;
    CellTexts(*row, cells);
    return cells.GetString("1");
}

void WinDUPTreeDirs::CellTexts(const Row& row, DProps& props) const {
    if (row.folder) {
        const DupsFolder& folder = model_->Folder(row.index);
        props.Put("0", folder.path);
        props.Put("1", std::to_string(folder.files.size()));
        props.Put("2", dupsui::SizeText(folder.size));
        return;
    }
    const DupsFile& file = model_->File(row.index);
    const int others = model_->OtherCopies(row.index);
    props.Put("0", std::string(file.Name()));
    // A file with two other copies shows "+2"; with none it shows "-".
    props.Put("1", others > 0 ? "+" + std::to_string(others) : std::string("-"));
    props.Put("2", dupsui::SizeText(static_cast<std::int64_t>(file.size)));
}

std::intptr_t WinDUPTreeDirs::OnCommand(std::string_view command, DProps* props) {
    if (!props || !model_) return 0;
    // Every command reads the Row that the tree stores as the item's data.
    const auto* row = static_cast<const Row*>(props->GetPointer("data"));
    if (command == "item.data") {
        if (!row) return 0;
        CellTexts(*row, *props);
        return 1;
    }
    if (command == "item.colors") {
        // Files moved to the trash stay in the results, greyed.
        if (!row || row->folder || !model_->File(row->index).trashed) return 0;
        props->Put("color.text", ColourToHtml(MakeColour(0xA0, 0xA0, 0xA0)));
        return 1;
    }
    if (command == "item.expand") {
        if (!row || !row->folder) return 0;
        auto* item = static_cast<DCTreeItem>(props->GetPointer("item"));
        // Each file item points at its own slot in fileRows_, which stays in place until the next
        // Fill.
        for (int file : model_->Folder(row->index).files)
            tree_.InsertItem(item, model_->File(file).Name(), &fileRows_[static_cast<std::size_t>(file)]);
        return 1;
    }
    if (command == "select") {
        if (row && !row->folder && onFileSelected) onFileSelected(row->index);
        return 1;
    }
    if (command == "hint.info") {
        if (!row) return 0;
        props->Put("text", row->folder ? model_->Folder(row->index).path : model_->File(row->index).path);
        return 1;
    }
    if (command == "sort.by") {
        if (!props->Has("column")) return sortState_;
        const int column = props->GetInt("column", 1);
        // Only the state changes here, e.g. column 2 on state 2 gives -2; SortKeys reads it when
        // keys are asked for.
        sortState_ = std::abs(sortState_) == column ? -sortState_ : column;
        return 1;
    }
    if (command == "ctrl.save") {
        Save();
        return 1;
    }
    return 0;
}

// Ignores the request and uses sortState_: column 1 keys by folder path or file name as collation
// text, column 2 by a folder's file count or a file's other copies, column 3 by size. A negative
// state sets both descending flags, and column 0 leaves every key empty.
bool WinDUPTreeDirs::SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                              std::vector<DCSortKey>& keys) {
    (void)request;
    if (!model_) return false;
    const int column = std::abs(sortState_);
    const bool descending = sortState_ < 0;
    order.textFirst = column == 1;
    order.textDescending = descending;
    order.numberDescending = descending;
    keys.reserve(rows.size());
    for (void* data : rows) {
        const Row& row = *static_cast<const Row*>(data);
        DCSortKey key;
        if (column == 1) {
            key.text = dupsui::CollationKey(row.folder ? std::string_view(model_->Folder(row.index).path)
                                                       : model_->File(row.index).Name());
        } else if (column == 2) {
            key.number = row.folder ? static_cast<std::int64_t>(model_->Folder(row.index).files.size())
                                    : model_->OtherCopies(row.index);
        } else if (column == 3) {
            key.number = row.folder ? model_->Folder(row.index).size
                                    : static_cast<std::int64_t>(model_->File(row.index).size);
        }
        // Unsorted (0): equal keys keep the engine's order.
        keys.push_back(std::move(key));
    }
    return true;
}

// Saves the whole tree with the stored title; unlike the two lists, it offers no choice between
// selected and all items.
void WinDUPTreeDirs::Save() {
    if (!saveUi_ || !model_) return;
    ViewSaveRequest save;
    save.control = &tree_;
    save.lastFormat = &g_foldersFormat;
    save.nameWithoutBase = "dup_folders";
    save.viewTexts = &texts_.Section();
    save.dialogTitleKey = "tree.save";
    save.title = title_;
    save.htmlColumns = ",,";
    save.completion = SaveCompletion::Question;
    save.savedKey = "tree.saved";
    save.savedDefault = "Tree has been saved to file %s";
    RunViewSave(save, saveUi_->Ui());
}
