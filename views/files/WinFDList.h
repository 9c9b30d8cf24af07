#pragma once
// The two lists of the file list dialog: WinFDListFiles (by full path) and WinFDListNames (by
// name and folder). Each keeps its rows in a row store (DCListData), one row per collected
// file, answers its list's commands as the file list view does, and offers the file commands:
// open, open the folders, move to the trash, save the list.
//
// Rows are filled from the provider at once, without letting other events in meanwhile, and
// sorted on the interface thread with the wait cursor. The sort state starts at -1 (the first
// column read backwards, so in ascending order).
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "ui/lists/DCListData.h"
#include "views/files/FileRows.h"

class IViewHost;
class KVRDataFiles;
class QWidget;

class WinFDList : public DPropsCommand {
public:
    // dialog: the window that owns message boxes; processor: the dialog's command receiver;
    // texts: the section "dialog.files"; inputs: the dialog's inputs ("basepath", "suffix",
    // "title", "text1", "text2"); folders: the folder paths both lists share.
    WinFDList(FileListKind kind, IViewHost& host, QWidget* dialog, DPropsCommand& processor, const DProps& texts,
              const DProps& inputs, FolderPaths& folders);
    ~WinFDList() override;

    // Makes the list inside parent.
    bool Create(QWidget* parent);
    QWidget* Widget() const;
    DCList& List() { return list_; }
    FileListKind Kind() const { return kind_; }
    int SortState() const { return sortState_; }

    // Fills the rows from the provider and sorts them (notification 5010). selectIndex >= 0
    // selects the row at that index, or the last row when there are fewer, with notification.
    void Reload(int selectIndex = -1);
    // The row shown at index, or null.
    FileRow* RowAt(int index);
    // Selects the row of the record number, made visible and notified; false when it is not
    // in the list.
    bool SelectRecord(std::uint32_t number);
    // The full paths of the selected rows in ascending row order.
    std::vector<std::string> SelectedPaths();

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    struct MenuEntry {
        int id;
        std::string command;
    };

    KVRDataFiles* Provider() const;
    std::string Text(std::string_view key, std::string_view def) const;
    std::string ColumnWidths() const;
    // The rows the context menu acts on: the selected rows, else the row under the mouse.
    std::vector<FileRow*> MenuRows(int index);
    void BuildMenu(DProps& props);
    void RunMenuCommand(const std::string& command, int index);
    void ChangeSort(int column);
    void DeleteFiles(const std::vector<FileRow*>& rows);
    void Save(const DProps& props);
    void NotifySelect(int index);

    FileListKind kind_;
    IViewHost& host_;
    QPointer<QWidget> dialog_;
    DPropsCommand& processor_;
    const DProps& texts_;
    const DProps& inputs_;
    FolderPaths& folders_;
    DCList list_;
    FileRowSortKeys keys_;
    DCListData store_;
    int sortState_ = -1;
    std::vector<MenuEntry> menu_;
};

class WinFDListFiles : public WinFDList {
public:
    WinFDListFiles(IViewHost& host, QWidget* dialog, DPropsCommand& processor, const DProps& texts, const DProps& inputs,
                   FolderPaths& folders)
        : WinFDList(FileListKind::ByPath, host, dialog, processor, texts, inputs, folders) {}
};

class WinFDListNames : public WinFDList {
public:
    WinFDListNames(IViewHost& host, QWidget* dialog, DPropsCommand& processor, const DProps& texts, const DProps& inputs,
                   FolderPaths& folders)
        : WinFDList(FileListKind::ByName, host, dialog, processor, texts, inputs, folders) {}
};
