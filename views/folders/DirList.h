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
// DirList keeps their results on the interface thread.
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
    std::string name;       // shown name: a pseudo item shows its folder's
    std::string base;       // the folder's parent below the report folder
    std::int64_t size = 0;  // of the folder's own files (under a filter: the category's)
    std::int64_t files = 0;
};

struct DirRowSet {
    std::vector<DirRow> rows;
    std::vector<std::uint32_t> nameRank;  // collation ranks of the names
    std::vector<std::uint32_t> baseRank;  // and of the locations
    std::vector<std::uint32_t> baseBytes; // ranks of the locations by their bytes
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
    CollationKeyFn collate = LocaleCollationKey;
};

// The rows of a report, with their ranks. Null when stop was set on the way.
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
