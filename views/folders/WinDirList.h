#pragma once
// The folder list: the left pane's second tab. A flat list of every folder that directly
// holds files (DirList.h), with its location, the size of those files and their number,
// in an owner-data DCList named "folders.list".
//
// The rows are collected and every column is ordered on the view's worker; the interface
// thread only shows what the worker handed back. A new column is ordered the first time
// it is asked for and kept until the next rebuild; the other direction reads it backwards.
//
// The selected row is the report's current folder while the list tab is active
// ("panel.left.tab" = 1); the view then posts 3002 so the right pane follows.
//
// Notifications: 10, 15 and 1002 rebuild for the current report; 13 rebuilds under the
// host's new folder filter; 11 empties the list; 2011 (the list tab became active) makes
// the current row the report's folder again; 2021 finds the folder param1 in the list
// (SelectInList) and on success makes the list tab active (posting 2011); 7 redraws.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "views/WinView.h"
#include "views/folders/DirList.h"
#include "views/folders/CategoryFilter.h"
#include "views/folders/ViewWorker.h"

class DItem;
class IViewHost;
class KVRProject;
class ViewFrame;

class WinDirList : public IWinView, public DPropsCommand {
public:
    WinDirList(IViewHost& host, QWidget* parent);
    ~WinDirList() override;

    QWidget* Widget() override;
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;

    // The owner protocol of the list.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // Makes the row of a report item the current row, selected and in view, without telling
    // the report. A folder with subfolders is found through its own files' row; under a
    // filter a pseudo item through its folder. False when the folder has no row.
    bool SelectInList(DItem* item);

    // For tests and the window.
    DCList& List() { return list_; }
    const DirList& Rows() const { return rows_; }
    int SortState() const { return sortState_; }
    // The report item of the current row, or null.
    DItem* CurrentItem() const;
    const CategoryFilter& Filter() const { return filter_; }
    // True while the worker builds the rows or orders a column for the list.
    bool IsWorking() const { return building_ || sorting_; }

private:
    void Configure();
    void HostControl();
    void Rebuild();
    void Clear();
    void StopWork();
    void OnRowsReady(std::uint64_t generation, std::shared_ptr<DirRowSet> rows, int state,
                     std::vector<std::uint32_t> order);
    void OnOrderReady(std::uint64_t generation, std::shared_ptr<const DirRowSet> rows, int column,
                      std::vector<std::uint32_t> order);
    void ChangeSort(int column);
    void StartSort();
    void ShowSortedRows();
    void EndSortWait();
    void SelectRowAtIndex(int index);
    void FollowCurrentRow();
    bool TabActive() const;
    void PostFollow();
    std::string CellText(const DirRow& row, int column, bool html) const;
    std::string FolderOf(const DirRow& row) const;
    void Save(const DProps& ctrlSave);

    IViewHost& host_;
    QPointer<ViewFrame> frame_;
    QObject receiver_;  // the worker's results arrive here, on the interface thread
    DCList list_;
    DProps texts_;
    DirList rows_;
    ViewWorker worker_;
    CategoryFilter filter_;
    int sortState_ = 1;       // asked for by the person
    int shownState_ = 1;      // whose order the rows show
    int currentRow_ = -1;     // row number in the row set
    std::uint64_t generation_ = 0;
    bool building_ = false;
    bool sorting_ = false;    // owes the host an EndBusy
    int browseCommand_ = 0;
};
