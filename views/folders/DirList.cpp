#include "views/folders/DirList.h"

#include "model/DItem.h"
#include "stats/KVRStats.h"

namespace {

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareRanks(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The row of an item, or nothing (filter: the values are the category's).
bool MakeRow(DItem& item, const DirRowsRequest& request, DProps& scratch, DirRow& row) {
    if (request.filterKey.empty()) {
        if (!IsOwnFilesRow(item)) return false;
        row.size = static_cast<std::int64_t>(item.Record()->size);
        row.files = item.Record()->Files();
    } else {
        if (!request.stats->FolderHasCategory(&item, request.filterKey, scratch, true)) return false;
        row.size = scratch.GetInt64("size.files");
        row.files = scratch.GetInt64("nobj.files");
    }
    row.item = &item;
    row.name = item.props.GetString("name");
    if (row.name.empty()) row.name = request.rootName;
    row.base = item.props.GetString("base");
    return true;
}

}  // namespace

bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }

DItem* PseudoChildOf(const DItem* folder) {
    if (!folder) return nullptr;
    if (DItem* first = folder->FirstChild(); first && IsFilesItem(*first)) return first;
    if (DItem* last = folder->LastChild(); last && IsFilesItem(*last)) return last;
    return nullptr;
}

bool IsOwnFilesRow(const DItem& item) {
    const EntryRecord* record = item.Record();
    if (!record || record->Files() <= 0) return false;
    // A pseudo item stands for its folder's own files; any other folder is a row only when
    // it has no subfolders, since otherwise its record counts the files of its subfolders.
    return IsFilesItem(item) || item.FirstChild() == nullptr;
}

std::shared_ptr<DirRowSet> CollectDirRows(const DirRowsRequest& request, const std::atomic<bool>& stop) {
    auto set = std::make_shared<DirRowSet>();
    if (!request.root) return set;
    if (!request.filterKey.empty() && !request.stats) return set;
    DProps scratch;
    DirRow row;
    request.root->Walk(
        [&](DItem* item) {
            if (MakeRow(*item, request, scratch, row)) set->rows.push_back(std::move(row));
            row = DirRow{};
        },
        true, &stop);
    if (stop.load()) return nullptr;

    std::vector<std::string_view> names, bases;
    names.reserve(set->rows.size());
    bases.reserve(set->rows.size());
    for (const DirRow& each : set->rows) {
        names.push_back(each.name);
        bases.push_back(each.base);
    }
    set->nameRank = NameRanks(names, request.collate, &stop);
    set->baseRank = NameRanks(bases, request.collate, &stop);
    set->baseBytes = NameRanks(bases, {}, &stop);
    if (stop.load()) return nullptr;
    return set;
}

std::vector<std::uint32_t> OrderDirRows(const DirRowSet& set, int column, const std::atomic<bool>* stop) {
    const auto& rows = set.rows;
    // Equal values: location, then name, both descending in the collation.
    auto byPlace = [&](std::uint32_t a, std::uint32_t b) {
        int result = CompareRanks(set.baseRank[b], set.baseRank[a]);
        return result != 0 ? result : CompareRanks(set.nameRank[b], set.nameRank[a]);
    };
    switch (column) {
        case 0:
            return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
                return CompareRanks(set.nameRank[a], set.nameRank[b]);
            }, stop);
        case 1:
            return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
                return CompareRanks(set.baseBytes[a], set.baseBytes[b]);
            }, stop);
        case 2:
            return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareNumbers(rows[a].size, rows[b].size);
                return result != 0 ? result : byPlace(a, b);
            }, stop);
        case 3:
            return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
                const int result = CompareNumbers(rows[a].files, rows[b].files);
                return result != 0 ? result : byPlace(a, b);
            }, stop);
        default:
            return {};
    }
}

void DirList::Reset(std::shared_ptr<const DirRowSet> rows) {
    rows_ = std::move(rows);
    orders_.Reset(rows_ ? rows_->rows.size() : 0);
}

const DirRow* DirList::RowAt(int index, int state) const {
    const int row = orders_.RowAt(index, state);
    return row < 0 ? nullptr : &rows_->rows[static_cast<std::size_t>(row)];
}

int DirList::IndexOf(const DItem* item, int state) const {
    if (!rows_ || !item) return -1;
    const auto& rows = rows_->rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == item) return orders_.IndexOf(static_cast<int>(i), state);
    return -1;
}
