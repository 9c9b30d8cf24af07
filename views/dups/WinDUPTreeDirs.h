#pragma once
// The duplicates dialog's tree of folders: one top row per folder that holds files of
// groups (its path, how many such files, their size), and under it one row per such file
// with "+N", the number of its other copies. A folder's files are added when it is opened.
// Selecting a file row tells the dialog to show that file's group with the file marked.
#include <QWidget>
#include <functional>
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCSortKeys.h"
#include "ui/lists/DCTree.h"
#include "views/dups/DupsTexts.h"

class DupsResultModel;
class HostExportUi;

class WinDUPTreeDirs : public QWidget, public DPropsCommand, public IDCSortKeys {
    Q_OBJECT
public:
    WinDUPTreeDirs(const dupsui::Texts& texts, QWidget* parent);

    // Shows the folders of model (null: none); the model must outlive the rows.
    void SetModel(const DupsResultModel* model);
    void SetTitle(const std::string& title) { title_ = title; }
    void SetSaveUi(HostExportUi* ui) { saveUi_ = ui; }
    void Refresh();

    DCTree& Tree() { return tree_; }
    // The row of a folder (index in the model's folders), or null.
    DCTreeItem FolderItem(int folder) const;
    // The model's file of a row, or -1 for a folder row.
    int FileOf(DCTreeItem item) const;
    // The count column of a row as shown ("+2", "-", or a folder's number of files).
    std::string CountText(DCTreeItem item) const;

    // A file row was selected: its file.
    std::function<void(int file)> onFileSelected;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        bool folder = false;
        int index = -1;  // in the model's folders or files
    };
    void Configure();
    void Fill();
    void CellTexts(const Row& row, DProps& props) const;
    void Save();

    const dupsui::Texts& texts_;
    DCTree tree_;
    const DupsResultModel* model_ = nullptr;
    // Row data handed to the tree: addresses stay put while a model is shown.
    std::vector<Row> folderRows_;
    std::vector<Row> fileRows_;
    std::vector<DCTreeItem> folderItems_;
    int sortState_ = 0;  // 0: the engine's order
    std::string title_;
    HostExportUi* saveUi_ = nullptr;
};
