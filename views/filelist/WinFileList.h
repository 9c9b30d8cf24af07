#pragma once
// The file list: the right pane's "Files" tab. The files directly inside the report's
// current folder (name, extension, size, modification time) in an owner-data DCList named
// "files.list" with multiple selection; under the files filter only the files of the folder
// filter's category.
//
// The folder is listed, filtered and ordered on the view's worker, and every column is
// ordered there the first time it is asked for. Selecting a row makes its file the selected
// file of the window (IViewHost::SelectFile), which the preview follows. Files are opened with
// their default application, their folder in the file manager, and moved to the trash only
// after a question, each checked unchanged since it was listed (views/common/FileCommands.h).
//
// Notifications: 20 (the current folder changed) lists the new folder, from the first row;
// 22 (a listing of the report finished) lists the current folder again when the rows shown
// are another folder's; 13 and 24 relist under the host's new filters; 10 and 15 take the
// new report's filters and relist; 11 empties the list; 2002, 2010 and 2011 list when the
// list is empty; 6 and 7 redraw.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "views/WinView.h"
#include "views/common/FileActions.h"
#include "views/filelist/FileList.h"
#include "views/folders/CategoryFilter.h"
#include "views/folders/ViewWorker.h"

class IViewHost;
class ViewFrame;

class WinFileList : public IWinView, public DPropsCommand {
public:
    WinFileList(IViewHost& host, QWidget* parent);
    ~WinFileList() override;

    QWidget* Widget() override;
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;

    // The owner protocol of the list.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // Lists the report's current folder again (keeping the remembered row to select).
    void Rebuild();

    // For tests and the window.
    DCList& List() { return list_; }
    const FileList& Rows() const { return rows_; }
    int SortState() const { return sortState_; }
    const CategoryFilter& Filter() const { return filter_; }
    bool IsWorking() const { return building_ || sorting_; }
    // The collation of names (the locale's unless a test gives another).
    void SetCollation(CollationKeyFn collate) { collate_ = std::move(collate); }

private:
    // What a context menu acts on, captured when it opened.
    struct MenuTarget {
        int index = -1;             // the row under the mouse
        std::string folder;         // the folder listed
        CapturedFile file;          // the row's file as it was then
        FileRow fileRecord;         // and as it was listed
        std::vector<CapturedFile> selected;  // the selected rows' files, in row order
        std::vector<FileRow> selectedRecords;
        int firstSelectedIndex = -1;
        int open = 0, openSelected = 0, openFolder = 0, del = 0, delSelected = 0;  // command numbers
    };

    void Configure();
    void HostControl();
    void Clear();
    void StopWork();
    void OnRowsReady(std::uint64_t generation, std::shared_ptr<FileRowSet> rows, int state,
                     std::vector<std::uint32_t> order);
    void OnOrderReady(std::uint64_t generation, std::shared_ptr<const FileRowSet> rows, int column,
                      std::vector<std::uint32_t> order);
    void ChangeSort(int column);
    void StartSort();
    void ShowSortedRows(int previousState);
    void EndSortWait();
    std::string CellText(const FileRow& record, int column, bool html) const;
    std::string PathAt(int index) const;
    void FillMenu(DProps& props);
    void RunMenuCommand(int command);
    void Trash(const std::vector<CapturedFile>& files, const std::vector<FileRow>& records, int keepIndex);
    void Save(const DProps& ctrlSave);

    IViewHost& host_;
    QPointer<ViewFrame> frame_;
    QObject receiver_;  // the worker's results arrive here, on the interface thread
    DCList list_;
    DProps texts_;
    FileList rows_;
    ViewWorker worker_;
    CategoryFilter filter_;
    CollationKeyFn collate_;
    int sortState_ = 1;
    int shownState_ = 1;
    int currentRow_ = -1;   // row number in the row set
    int selectIndex_ = 0;   // the row to select after the next rebuild
    bool keepIndex_ = false;  // the next 20 comes from our own deletion
    std::uint64_t generation_ = 0;
    bool building_ = false;
    bool sorting_ = false;  // owes the host an EndBusy
    MenuTarget menu_;
};
