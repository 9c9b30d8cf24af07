/*
 * Owns a list's row records and caches, for each column, the rows' order when sorted by that
 * column. A non-empty cache counts as sorted, and adding a row or clearing empties every cache.
 * Sorting runs either on the caller's thread, through SortColumn and on demand from RowAt and
 * IndexOf, or on the DThread worker through SortInBackground and Process. backgroundColumn_ names
 * the column the worker is busy with, so callers do not sort that column a second time. mutex_
 * guards the rows and caches, and each sort works outside the lock on a copied list of row
 * pointers. Sorting uses typed keys when the key source gives them and the owner's "sort" command
 * otherwise, and the owner gets "wait" with mode 1 before and mode 0 after.
 */
#include "DCListData.h"

#include <algorithm>
#include <cstdlib>

DCListData::DCListData(DPropsCommand* owner, int columns, std::string name)
    : owner_(owner), name_(std::move(name)), alive_(std::make_shared<std::atomic<bool>>(true)) {
    // There is at least one column, so column 0 always serves as the fallback.
    columns_.resize(static_cast<size_t>(std::max(columns, 1)));
    SetName(name_);
}

DCListData::~DCListData() {
    // The flag drops before the worker is stopped, so any "wait" callbacks it has already posted
    // do nothing.
    alive_->store(false);
    StopAndWait();
}

void DCListData::StopSorting() {
    if (IsRunning()) StopAndWait();
}

void DCListData::Clear() {
    StopSorting();
    std::lock_guard<std::mutex> guard(mutex_);
    rows_.clear();
    for (auto& column : columns_) column.clear();
}

int DCListData::AddRow(std::unique_ptr<DCItemData> row) {
    if (!row) return -1;
    // A running background sort is stopped first, because the new row makes every cached order
    // incomplete.
    StopSorting();
    std::lock_guard<std::mutex> guard(mutex_);
    rows_.push_back(std::move(row));
    for (auto& column : columns_) column.clear();
    return static_cast<int>(rows_.size()) - 1;
}

int DCListData::RowCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<int>(rows_.size());
}

DCItemData* DCListData::Row(int number) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (number < 0 || number >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<size_t>(number)].get();
}

int DCListData::ColumnOfState(int state) const {
    // The sign of a state gives the direction and its magnitude the column plus one: -3 is column
    // 2 descending. A state of 0 or one out of range falls back to column 0.
    int column = std::abs(state) - 1;
    return column >= 0 && column < static_cast<int>(columns_.size()) ? column : 0;
}

void DCListData::SetSortState(int state) { current_.store(ColumnOfState(state)); }

bool DCListData::IsSorted(int column) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    // A list without rows counts as sorted.
    return rows_.empty() || !columns_[static_cast<size_t>(column)].empty();
}

void DCListData::SendWait(int mode, bool fromWorker) {
    if (!owner_) return;
    DPropsCommand* owner = owner_;
    std::string name = name_;
    auto send = [owner, name, mode]() {
        DProps props;
        props.Put("from", name);
        props.PutLong("mode", mode);
        owner->OnCommand("wait", &props);
    };
    // From the worker, the command is posted through poster_ and runs only if the list is still
    // alive; otherwise it is sent at once.
    if (fromWorker && poster_) {
        std::shared_ptr<std::atomic<bool>> alive = alive_;
        poster_([alive, send]() {
            if (alive->load()) send();
        });
    } else {
        send();
    }
}

bool DCListData::OrderByCommand(int column, std::vector<DCItemData*>& order) {
    if (!owner_) return true;  // without an owner the rows keep their row-number order
    DProps props;
    props.Put("from", name_);
    props.PutLong("mode", column);
    unsigned tick = 0;
    auto comesFirst = [&](DCItemData* a, DCItemData* b) {
        // Every 1024th comparison checks for a stop request, and a stop abandons the sort by
        // throwing, which is caught below as a false result.
        if ((++tick & 0x3FF) == 0 && IsStopping()) throw DCSortStopped{};
        props.PutPointer("data1", a);
        props.PutPointer("data2", b);
        // A non-zero answer puts a first.
        return owner_->OnCommand("sort", &props) != 0;
    };
    // A stable merge sort: an owner whose answers are not a consistent order gets some order,
    // never a broken sort.
    try {
        std::stable_sort(order.begin(), order.end(), comesFirst);
    } catch (const DCSortStopped&) {
        return false;
    }
    return true;
}

bool DCListData::OrderColumn(int column, std::vector<DCItemData*>& order) {
    if (keys_) {
        std::vector<void*> rows(order.begin(), order.end());
        DCSortRequest request{name_, column};
        DCSortOrder sortOrder;
        std::vector<DCSortKey> keys;
        // Typed keys are used only when the key source answers with one key per row. A stop during
        // OrderByKeys returns false, and positions maps each new place to an index into rows.
        if (keys_->SortKeys(request, rows, sortOrder, keys) && keys.size() == rows.size()) {
            std::vector<std::uint32_t> positions;
            if (!OrderByKeys(sortOrder, keys, positions, [this]() { return IsStopping(); })) return false;
            for (size_t i = 0; i < positions.size(); ++i) order[i] = static_cast<DCItemData*>(rows[positions[i]]);
            return true;
        }
    }
    return OrderByCommand(column, order);
}

bool DCListData::Sort() { return SortColumn(current_.load()); }

bool DCListData::SortColumn(int column) {
    if (IsSorted(column)) return true;
    if (backgroundColumn_.load() == column) return false;  // the store's thread is at it
    // The owner gets "wait" 1 before and 0 after, whether or not the sort finishes; rows are
    // copied under the lock and sorted outside it.
    SendWait(1, false);
    std::vector<DCItemData*> order;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& row : rows_) order.push_back(row.get());
    }
    bool done = OrderColumn(column, order);
    if (done) {
        std::lock_guard<std::mutex> guard(mutex_);
        columns_[static_cast<size_t>(column)] = std::move(order);
    }
    SendWait(0, false);
    return done;
}

bool DCListData::SortInBackground() {
    const int column = current_.load();
    if (IsSorted(column) || IsRunning()) return false;
    // The column is marked busy before the thread starts, so RowAt and IndexOf do not sort it
    // meanwhile; the mark is removed if Start fails.
    backgroundColumn_.store(column);
    if (!Start()) {
        backgroundColumn_.store(-1);
        return false;
    }
    return true;
}

bool DCListData::Process() {
    const int column = backgroundColumn_.load();
    if (column < 0) return false;
    SendWait(1, true);
    std::vector<DCItemData*> order;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& row : rows_) order.push_back(row.get());
    }
    // The result is kept only when the sort finished and no stop came, and the busy mark is
    // cleared either way.
    if (OrderColumn(column, order) && !IsStopping()) {
        std::lock_guard<std::mutex> guard(mutex_);
        columns_[static_cast<size_t>(column)] = std::move(order);
    }
    backgroundColumn_.store(-1);
    SendWait(0, true);
    return false;
}

void DCListData::Finalize() {
    // A stop that came before the first Process leaves no column marked as busy.
    backgroundColumn_.store(-1);
    DThread::Finalize();
}

DCItemData* DCListData::RowAt(int index, int sortState) {
    const int column = ColumnOfState(sortState);
    // A column the worker is busy with is not sorted here, and until its cache holds every row,
    // rows come back in row-number order.
    if (backgroundColumn_.load() != column) SortColumn(column);
    std::lock_guard<std::mutex> guard(mutex_);
    const int count = static_cast<int>(rows_.size());
    if (index < 0 || index >= count) return nullptr;
    const auto& order = columns_[static_cast<size_t>(column)];
    if (static_cast<int>(order.size()) != count) return rows_[static_cast<size_t>(index)].get();
    // A negative state reads the cache backwards: with 5 rows, index 0 is order[4].
    return order[static_cast<size_t>(sortState < 0 ? count - 1 - index : index)];
}

int DCListData::IndexOf(const DCItemData* row, int sortState) {
    if (!row) return -1;
    const int column = ColumnOfState(sortState);
    if (backgroundColumn_.load() != column) SortColumn(column);
    std::lock_guard<std::mutex> guard(mutex_);
    const int count = static_cast<int>(rows_.size());
    const auto& order = columns_[static_cast<size_t>(column)];
    // Without a complete cache, the position is the plain row number.
    if (static_cast<int>(order.size()) != count) {
        for (int i = 0; i < count; ++i)
            if (rows_[static_cast<size_t>(i)].get() == row) return i;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (order[static_cast<size_t>(i)] == row) return sortState < 0 ? count - 1 - i : i;
    return -1;
}
