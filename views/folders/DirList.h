#pragma once
// The rows of the folder list and their orders.
//
// A row stands for the files directly inside one folder:
//  - without a filter: a folder's pseudo item ("** files **", the own files of a folder that
//    also has subfolders), or a folder without subfolders whose record counts files. A
//    folder whose files all lie in its subfolders is no row;
//  - under a folder filter: a folder whose own files hold files of the category
//    (FolderHasCategory with files only), with the category's values of those files.
// Rows keep the order of the report tree's walk, so equal rows keep the same order on every
// run.
//
// Column orders (ascending; a descending state reads them backwards):
//   1 name      the shown names in the user's collation (NameOrder.h)
//   2 location  the locations ("base") byte by byte; rows of one location keep walk order
//   3 size      the size, then the location and the name in the collation, both descending
//   4 files     the same with the number of files
// so the descending size and files orders show equal values by location and name ascending.
//
// CollectDirRows and OrderDirRows run on the view's worker and read the report tree only;
// DirList keeps their results on the interface thread. Rows point into the report's items
// (names included), so they live no longer than the report.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/folders/NameOrder.h"
#include "views/folders/RowOrders.h"

class DItem;
class KVRStats;

struct DirRow {
    DItem* item = nullptr;  // the folder, or the pseudo item standing for its own files
    std::string_view name;  // shown name: a pseudo item shows its folder's (held by the item)
    std::uint32_t base = 0; // the folder's location: rows of one location share the number
    std::int64_t size = 0;  // of the folder's own files (under a filter: the category's)
    std::int64_t files = 0;
};

// The rows of one build, shared read-only by the interface thread and the worker. The
// ranks the orders compare are computed by the worker when an order first needs them.
class DirRowSet {
public:
    DirRowSet() = default;
    DirRowSet(const DirRowSet&) = delete;  // rows point at its root name
    DirRowSet& operator=(const DirRowSet&) = delete;

    std::string rootName;  // the report folder's shown name
    std::vector<DirRow> rows;
    std::vector<const DItem*> baseSamples;  // for each location number, a row item there
    CollationKeyFn collate;

    // The location of a row: its item's "base" (the path of its folder's parent below the
    // report folder, "/"-separated).
    static std::string BaseOf(const DirRow& row);

    // The collation ranks of the rows' names, and the byte ranks of the locations (indexed
    // by DirRow::base), kept once computed. Worker only; null when stop was set on the way.
    const std::vector<std::uint32_t>* NameRank(const std::atomic<bool>* stop) const;
    const std::vector<std::uint32_t>* BaseByteRank(const std::atomic<bool>* stop) const;
    // The collation ranks of the locations listed in needed, indexed by DirRow::base (the
    // others read 0). Worker only; empty when stop was set on the way.
    std::vector<std::uint32_t> BaseRanks(const std::vector<std::uint32_t>& needed, const std::atomic<bool>* stop) const;

private:
    // Every location once, read when an order first needs them.
    const std::vector<std::string>* Bases(const std::atomic<bool>* stop) const;

    mutable std::vector<std::string> bases_;
    mutable std::vector<std::uint32_t> nameRank_;
    mutable std::vector<std::uint32_t> baseBytes_;
};

// Whether an item of an unfiltered report is a row (see above).
bool IsOwnFilesRow(const DItem& item);
// Whether the item is a folder's pseudo item, standing for the folder's own files.
bool IsFilesItem(const DItem& item);
// The pseudo item of a folder (its first child; the report folder's is its last), or null.
DItem* PseudoChildOf(const DItem* folder);

struct DirRowsRequest {
    DItem* root = nullptr;
    std::string rootName;  // shown for rows of the report folder itself (whose "name" is empty)
    // The folder filter: the category key and statistics to ask (used by this thread only).
    std::string filterKey;
    const KVRStats* stats = nullptr;
    CollationKeyFn collate = ProcessCollation();
};

// The rows of a report. Null when stop was set on the way.
std::shared_ptr<DirRowSet> CollectDirRows(const DirRowsRequest& request, const std::atomic<bool>& stop);
// The ascending order of a 0-based column; empty when stopped.
std::vector<std::uint32_t> OrderDirRows(const DirRowSet& set, int column, const std::atomic<bool>* stop);

// The rows the list shows and the orders known so far. Interface thread only.
class DirList {
public:
    static constexpr int kColumns = 4;

    DirList() : orders_(kColumns) {}

    void Clear() { Reset(nullptr); }
    void Reset(std::shared_ptr<const DirRowSet> rows);
    const std::shared_ptr<const DirRowSet>& Rows() const { return rows_; }
    int Count() const { return static_cast<int>(orders_.Count()); }

    RowOrders& Orders() { return orders_; }
    const RowOrders& Orders() const { return orders_; }

    // The row shown at index under a sort state whose column is ordered; null otherwise.
    const DirRow* RowAt(int index, int state) const;
    // The index of the row of item under the state, or -1.
    int IndexOf(const DItem* item, int state) const;

private:
    std::shared_ptr<const DirRowSet> rows_;
    RowOrders orders_;
};
