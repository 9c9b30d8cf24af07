#pragma once
// The row store of the dialogs' owner-data lists: the rows (each a DCItemData holding the
// owner's record, keyed by row number) and, per column, the rows in sorted order. A column's
// order is computed once, when it is first needed, at once or on the store's own thread.
// No window system involved.
//
// Sorting a column whose order is not known yet sends the owner "wait" with "mode" = "1",
// orders the rows and sends "wait" with "mode" = "0". The order comes from the owner's typed
// keys (IDCSortKeys) when it hands them out, else from its "sort" command with "mode" = the
// column, "from" = the store's name, "data1" and "data2": a non-zero answer means the row of
// "data1" comes first. Rows the owner ranks equal keep their row-number order.
//
// On the store's own thread the comparisons and key requests run on that thread; "wait" is
// delivered through the interface poster when one is set, so a view may change its cursor
// and refresh its list in the answer. The order is in place before "wait" 0 arrives. A view
// wires it up like this:
//
//     store.SetInterfacePoster(InterfaceThreadPoster(&list));   // DCControl.h
//     ... OnCommand("wait"): list.ShowWait(mode == 1); on 0, list.SetRowCount(store.RowCount())
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DCItemData.h"
#include "DCSortKeys.h"
#include "core/Command.h"
#include "core/Thread.h"

class DCListData : public DThread {
public:
    using Poster = std::function<void(std::function<void()>)>;

    DCListData(DPropsCommand* owner, int columns, std::string name = "DCListData");
    ~DCListData() override;

    void SetKeySource(IDCSortKeys* keys) { keys_ = keys; }
    // How work is handed to the interface thread (a queued call); without one, "wait" is
    // sent from whichever thread sorts.
    void SetInterfacePoster(Poster poster) { poster_ = std::move(poster); }
    const std::string& StoreName() const { return name_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }

    // Stops a running sort, drops the rows and empties every column's order.
    void Clear();
    // Adds a row (owned by the store) and answers its row number; -1 for a null row. Stops
    // a running sort, whose order would no longer cover every row.
    int AddRow(std::unique_ptr<DCItemData> row);
    int RowCount() const;
    // The row of that row number, or null.
    DCItemData* Row(int number) const;

    // The column to sort: |state| - 1, and 0 for a state outside the columns.
    void SetSortState(int state);
    int CurrentColumn() const { return current_.load(); }
    bool IsSorted(int column) const;

    // Orders the current column on the calling thread, if its order is not known yet.
    // False when the sort was stopped.
    bool Sort();
    // Orders the current column on the store's own thread. False when it is already known
    // (then nothing happens and no "wait" is sent) or the thread could not start.
    bool SortInBackground();

    // The row shown at index for a signed sort state: a negative state reads the order
    // backwards. A column whose order is unknown is sorted at once, unless it is being
    // sorted on the store's thread: then the rows show in row-number order meanwhile.
    // Null for an index out of range.
    DCItemData* RowAt(int index, int sortState);
    // The index of row under the sort state, or -1.
    int IndexOf(const DCItemData* row, int sortState);

    bool Process() override;
    void Finalize() override;

private:
    int ColumnOfState(int state) const;
    // Orders column on the calling thread unless it is known or being ordered; false when
    // stopped or busy.
    bool SortColumn(int column);
    // Computes the order of column; false when stopped.
    bool OrderColumn(int column, std::vector<DCItemData*>& order);
    bool OrderByCommand(int column, std::vector<DCItemData*>& order);
    void SendWait(int mode, bool fromWorker);
    void StopSorting();

    DPropsCommand* owner_;
    IDCSortKeys* keys_ = nullptr;
    Poster poster_;
    std::string name_;
    std::shared_ptr<std::atomic<bool>> alive_;

    mutable std::mutex mutex_;  // guards rows_ and columns_
    std::vector<std::unique_ptr<DCItemData>> rows_;
    std::vector<std::vector<DCItemData*>> columns_;  // empty: not ordered yet
    std::atomic<int> current_{0};
    std::atomic<int> backgroundColumn_{-1};  // the column the store's thread is ordering
};
