#include "views/filelist/FileList.h"

#include <chrono>
#include <thread>

#include "engine/KVRFiles.h"
#include "stats/KVRStats.h"

namespace {

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareRanks(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::string FileRowSet::PathOf(std::size_t row) const {
    if (row >= files.size()) return {};
    const std::string& name = files[row].name;
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::shared_ptr<FileRowSet> ListFileRows(const FileRowsRequest& request, const std::atomic<bool>& stop) {
    // The same pass the report's listing task makes, on a task of our own: its records are
    // then surely those of this folder.
    KVRFiles listing;
    listing.Props().Put("path", request.folder);
    listing.Props().PutLong("files", 1);
    if (!listing.Start()) return nullptr;
    while (listing.IsRunning()) {
        if (stop.load()) listing.Break();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    listing.StopAndWait();
    if (stop.load()) return nullptr;
    return MakeFileRows(request, listing.Files(), stop);
}

std::shared_ptr<FileRowSet> MakeFileRows(const FileRowsRequest& request, std::vector<EntryRecord> records,
                                         const std::atomic<bool>& stop) {
    auto set = std::make_shared<FileRowSet>();
    set->folder = request.folder;
    if (!request.filterKey.empty() && request.stats) {
        set->files.reserve(records.size());
        for (EntryRecord& record : records) {
            if (stop.load()) return nullptr;
            if (request.stats->MarkMatches(record, request.filterKey)) set->files.push_back(std::move(record));
        }
    } else {
        set->files = std::move(records);
    }

    std::vector<std::string_view> names, types;
    names.reserve(set->files.size());
    types.reserve(set->files.size());
    for (const EntryRecord& file : set->files) {
        names.push_back(file.name);
        types.push_back(file.extension);
    }
    set->nameRank = NameRanks(names, request.collate, &stop);
    set->typeRank = NameRanks(types, request.collate, &stop);
    if (stop.load()) return nullptr;
    return set;
}

std::vector<std::uint32_t> OrderFileRows(const FileRowSet& set, int column, const std::atomic<bool>* stop) {
    const auto& files = set.files;
    auto byNameDescending = [&](std::uint32_t a, std::uint32_t b) { return CompareRanks(set.nameRank[b], set.nameRank[a]); };
    switch (column) {
        case 0:
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                return CompareRanks(set.nameRank[a], set.nameRank[b]);
            }, stop);
        case 1:
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareRanks(set.typeRank[a], set.typeRank[b]);
                return result != 0 ? result : CompareRanks(set.nameRank[a], set.nameRank[b]);
            }, stop);
        case 2:
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareNumbers(static_cast<std::int64_t>(files[a].size),
                                                  static_cast<std::int64_t>(files[b].size));
                return result != 0 ? result : byNameDescending(a, b);
            }, stop);
        case 3:
            return SortRowNumbers(files.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareNumbers(files[a].modified, files[b].modified);
                return result != 0 ? result : byNameDescending(a, b);
            }, stop);
        default:
            return {};
    }
}

void FileList::Reset(std::shared_ptr<const FileRowSet> rows) {
    rows_ = std::move(rows);
    orders_.Reset(rows_ ? rows_->files.size() : 0);
}

const EntryRecord* FileList::RecordAt(int index, int state) const {
    const int row = orders_.RowAt(index, state);
    return row < 0 ? nullptr : &rows_->files[static_cast<std::size_t>(row)];
}
