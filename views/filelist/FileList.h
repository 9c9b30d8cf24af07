#pragma once
// The rows of the file list and their orders.
//
// The rows are the files directly inside one folder (files and links, the entries the
// engine counts as files), in listing order; under the files filter only the files that
// belong to the filter's category (MarkMatches).
//
// Column orders (ascending; a descending state reads them backwards):
//   1 name  the names in the user's collation (NameOrder.h)
//   2 type  the extensions in the collation, equal extensions by name
//   3 size  the size, equal sizes by name descending
//   4 time  the modification time, equal times by name descending
// so the descending size and time orders show equal values by name ascending.
//
// ListFileRows and OrderFileRows run on the view's worker; FileList keeps their results on
// the interface thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/EntryRecord.h"
#include "views/folders/NameOrder.h"
#include "views/folders/RowOrders.h"

class KVRStats;

// A file as it was listed.
struct FileRow {
    std::string name;
    std::string extension;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // local time, 100 ns units since 1601
};

// The rows of one listing, shared read-only by the interface thread and the worker. The
// ranks the orders compare are computed by the worker when an order first needs them.
class FileRowSet {
public:
    std::string folder;          // the folder listed
    std::vector<FileRow> files;  // the rows, in listing order
    CollationKeyFn collate;

    // The full path of a row's file.
    std::string PathOf(std::size_t row) const;

    // The collation ranks of the names and of the extensions. Worker only; null when stop
    // was set on the way.
    const std::vector<std::uint32_t>* NameRank(const std::atomic<bool>* stop) const;
    const std::vector<std::uint32_t>* TypeRank(const std::atomic<bool>* stop) const;

private:
    mutable std::vector<std::uint32_t> nameRank_;
    mutable std::vector<std::uint32_t> typeRank_;
};

struct FileRowsRequest {
    std::string folder;
    // The files filter: only files of this category (with the statistics to ask).
    std::string filterKey;
    const KVRStats* stats = nullptr;
    CollationKeyFn collate = ProcessCollation();
};

// Lists the folder. Null when stop was set on the way. A folder that cannot be listed gives
// no rows.
std::shared_ptr<FileRowSet> ListFileRows(const FileRowsRequest& request, const std::atomic<bool>& stop);
// The ascending order of a 0-based column; empty when stopped.
std::vector<std::uint32_t> OrderFileRows(const FileRowSet& set, int column, const std::atomic<bool>* stop);

// The rows the list shows and the orders known so far. Interface thread only.
class FileList {
public:
    static constexpr int kColumns = 4;

    FileList() : orders_(kColumns) {}

    void Clear() { Reset(nullptr); }
    void Reset(std::shared_ptr<const FileRowSet> rows);
    const std::shared_ptr<const FileRowSet>& Rows() const { return rows_; }
    int Count() const { return static_cast<int>(orders_.Count()); }
    RowOrders& Orders() { return orders_; }
    const RowOrders& Orders() const { return orders_; }

    // The file shown at index under a sort state whose column is ordered; null otherwise.
    const FileRow* RowAt(int index, int state) const;

private:
    std::shared_ptr<const FileRowSet> rows_;
    RowOrders orders_;
};
