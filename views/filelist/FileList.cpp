/*
 * Builds the rows of the file list on the worker and keeps them on the interface thread.
 * ListFileRows reads one folder's file-like entries, through the files filter when one is set,
 * into a shared FileRowSet. OrderFileRows turns a column into an ascending permutation of row
 * numbers. The name and extension ranks it compares are computed once per set and cached in
 * mutable members, so later orders reuse them. FileList holds the set and the orders found so far,
 * and RowAt maps a shown index through a sort state to a row.
 */
#include "views/filelist/FileList.h"

#include "engine/DFSPosix.h"
#include "stats/KVRStats.h"

namespace {

// Each returns -1, 0 or 1 by comparing rather than subtracting, so two 64-bit values far apart
// cannot overflow the result.
int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareRanks(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::string FileRowSet::PathOf(std::size_t row) const {
    // An index past the end gives an empty path rather than reading out of range.
    if (row >= files.size()) return {};
    const std::string& name = files[row].name;
    // No separator is added after a trailing slash: "/tmp/" and "a.txt" give "/tmp/a.txt", and
    // "/tmp" gives the same through the next line; an empty folder gives just the name.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

const std::vector<std::uint32_t>* FileRowSet::NameRank(const std::atomic<bool>* stop) const {
    // The cache counts as current when it holds one rank per file, so an empty file list never
    // computes ranks.
    if (nameRank_.size() != files.size()) {
        std::vector<std::string_view> names;
        names.reserve(files.size());
        for (const FileRow& file : files) names.push_back(file.name);
        std::vector<std::uint32_t> ranks = NameRanks(names, collate, stop);
        // A short result means NameRanks was stopped; the cache is left as it was, so a later call
        // computes again.
        if (ranks.size() != files.size()) return nullptr;
        nameRank_ = std::move(ranks);
    }
    return &nameRank_;
}

// Works as NameRank, but over the extensions, so files with the same extension share a rank.
const std::vector<std::uint32_t>* FileRowSet::TypeRank(const std::atomic<bool>* stop) const {
    if (typeRank_.size() != files.size()) {
        std::vector<std::string_view> types;
        types.reserve(files.size());
        for (const FileRow& file : files) types.push_back(file.extension);
        std::vector<std::uint32_t> ranks = NameRanks(types, collate, stop);
        if (ranks.size() != files.size()) return nullptr;
        typeRank_ = std::move(ranks);
    }
    return &typeRank_;
}

std::shared_ptr<FileRowSet> ListFileRows(const FileRowsRequest& request, const std::atomic<bool>& stop) {
    auto set = std::make_shared<FileRowSet>();
    set->folder = request.folder;
    set->collate = request.collate;
    // The filter applies only with both a key and statistics to ask; if either is missing, every
    // file is listed.
    const bool filtered = !request.filterKey.empty() && request.stats;
    // The files of the folder as the report's listing task finds them: files and links,
    // every name as the file system gives it.
    DFSPosix fileSystem;
    auto finder = fileSystem.CreateFind();
    finder->Open(request.folder, "*.*", kFindAll);
    for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone; entry = &finder->Next()) {
        // A stop during the listing discards the rows found so far, so callers get null and never
        // a partial set.
        if (stop.load()) return nullptr;
        if (!entry->IsFileLike()) continue;
        if (filtered && !request.stats->MarkMatches(*entry, request.filterKey)) continue;
        set->files.push_back({entry->name, entry->extension, entry->size, entry->modified});
    }
    return set;
}

std::vector<std::uint32_t> OrderFileRows(const FileRowSet& set, int column, const std::atomic<bool>* stop) {
    const auto& files = set.files;
    // A column out of range gives an empty order, as a stop does.
    if (column < 0 || column >= FileList::kColumns) return {};
    // The name ranks are fetched for every column, because every column breaks its ties by name.
    const std::vector<std::uint32_t>* names = set.NameRank(stop);
    if (!names) return {};
    switch (column) {
        case 0:
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                return CompareRanks((*names)[a], (*names)[b]);
            }, stop);
        case 1: {
            const std::vector<std::uint32_t>* types = set.TypeRank(stop);
            if (!types) return {};
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareRanks((*types)[a], (*types)[b]);
                // Equal extensions fall back to name ascending.
                return result != 0 ? result : CompareRanks((*names)[a], (*names)[b]);
            }, stop);
        }
        default: {
            // Equal values by name descending.
            auto value = [&](const FileRow& file) {
                // Column 2 compares the size, cast to signed so that both columns go through
                // CompareNumbers; column 3 compares the modification time.
                return column == 2 ? static_cast<std::int64_t>(file.size) : file.modified;
            };
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareNumbers(value(files[a]), value(files[b]));
                // With b and a swapped, ties go by name descending: two 10-byte files "a" and "b"
                // come as b, a ascending and as a, b when read backwards.
                return result != 0 ? result : CompareRanks((*names)[b], (*names)[a]);
            }, stop);
        }
    }
}

void FileList::Reset(std::shared_ptr<const FileRowSet> rows) {
    rows_ = std::move(rows);
    // Every earlier order is dropped with the old rows; a null set gives zero rows.
    orders_.Reset(rows_ ? rows_->files.size() : 0);
}

const FileRow* FileList::RowAt(int index, int state) const {
    const int row = orders_.RowAt(index, state);
    // A negative row from orders_ gives null.
    return row < 0 ? nullptr : &rows_->files[static_cast<std::size_t>(row)];
}
