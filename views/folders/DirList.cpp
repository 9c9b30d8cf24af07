/*
 * Builds the folder list's rows by walking the report tree on a worker, computes each column's
 * ascending order, and keeps the chosen rows and orders for the interface thread. CollectDirRows
 * drives RowCollector, which adds a row for each qualifying folder or pseudo item and numbers each
 * distinct location once through baseSamples. OrderDirRows sorts row numbers by ranks that
 * DirRowSet computes on first need and caches in mutable members, so ordering the same set again
 * skips that work. Long loops poll the stop flag and give null or an empty result when it is set.
 * DirList then maps shown indexes to rows through RowOrders.
 */
#include "views/folders/DirList.h"

#include "model/DItem.h"
#include "stats/KVRStats.h"

namespace {

// Three-way results as the sort comparators take them; subtracting two int64 sizes could overflow
// an int.
int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareRanks(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Calls run(first, last) for every stretch of two or more rows of order with equal values.
template <typename Value, typename Run>
void ForEachRun(const std::vector<std::uint32_t>& order, Value value, Run run) {
    std::size_t first = 0;
    // i runs one past the end so the last stretch is closed too: for values 5,5,3,3,3 it calls
    // run(0,2) and run(2,5).
    for (std::size_t i = 1; i <= order.size(); ++i) {
        if (i < order.size() && value(order[i]) == value(order[first])) continue;
        if (i - first > 1) run(first, i);
        first = i;
    }
}

// A folder on the way down the report tree, and the number of the location it names once
// a row needed it.
struct Frame {
    DItem* folder = nullptr;
    // The child to descend into next; null once every child has been entered.
    DItem* next = nullptr;
    // The location number shared by rows whose folder lies directly in this frame's folder,
    // assigned by the first such row.
    int base = -1;
};

// Collects the rows in the tree's walk order (every folder after its subfolders), without
// copying a text: the items keep the names and locations.
class RowCollector {
public:
    RowCollector(const DirRowsRequest& request, DirRowSet& set) : request_(request), set_(set) {}

    // Depth-first walk on an explicit stack: a frame enters each of its children before its own
    // folder is visited, so every folder comes after all its subfolders.
    bool Run(const std::atomic<bool>& stop) {
        frames_.push_back({request_.root, request_.root->FirstChild(), -1});
        std::size_t visits = 0;
        while (!frames_.empty()) {
            // Stop is read only every 1024 visits, when the low ten bits of the count wrap to
            // zero.
            if ((++visits & 0x3FF) == 0 && stop.load()) return false;
            Frame& top = frames_.back();
            if (DItem* child = top.next) {
                top.next = child->Next();
                frames_.push_back({child, child->FirstChild(), -1});
                continue;
            }
            // The item is taken before pop_back because top refers into frames_; popping before
            // Visit leaves frames_ holding exactly the item's ancestors.
            DItem* item = top.folder;
            frames_.pop_back();
            Visit(*item);
        }
        // A stop set after the last poll still discards the whole set.
        return !stop.load();
    }

private:
    // item has just been left: its ancestors are the frames, its parent the last one.
    void Visit(DItem& item) {
        DirRow row;
        // Without a filter the record's own totals make the row; with one, FolderHasCategory fills
        // scratch_, which is reused on every visit, with the category's values.
        if (request_.filterKey.empty()) {
            if (!IsOwnFilesRow(item)) return;
            row.size = static_cast<std::int64_t>(item.Record()->size);
            row.files = item.Record()->Files();
        } else {
            if (!request_.stats->FolderHasCategory(&item, request_.filterKey, scratch_, true)) return;
            row.size = scratch_.GetInt64("size.files");
            row.files = scratch_.GetInt64("nobj.files");
        }
        // A pseudo item stands for its folder: the folder's name, the folder's location
        // (the folder that holds it).
        const bool pseudo = IsFilesItem(item);
        const DItem* folder = pseudo ? item.Parent() : &item;
        row.item = &item;
        // Rows of the report folder view the set's rootName; the set cannot be copied, so that
        // view stays valid as long as the set.
        row.name = folder == request_.root ? std::string_view(set_.rootName) : std::string_view(folder->name);
        const std::size_t depth = frames_.size();  // frames: the report folder .. the parent
        // Example for root/A/B: visiting B leaves frames root and A (depth 2), so folderFrame 2
        // uses A's frame; B's pseudo item sees root, A, B (depth 3), steps back to folderFrame 2
        // and shares A's frame. The root's own pseudo item gets folderFrame 0 and uses rootBase_.
        const std::size_t folderFrame = pseudo ? depth - 1 : depth;
        int& base = folderFrame == 0 ? rootBase_ : frames_[folderFrame - 1].base;
        // The first row needing a location numbers it and keeps its item as that location's
        // sample, so numbers follow walk order and each location's "base" text can later be read
        // once.
        if (base < 0) {
            base = static_cast<int>(set_.baseSamples.size());
            set_.baseSamples.push_back(&item);
        }
        row.base = static_cast<std::uint32_t>(base);
        set_.rows.push_back(row);
    }

    const DirRowsRequest& request_;
    DirRowSet& set_;
    std::vector<Frame> frames_;
    DProps scratch_;
    int rootBase_ = -1;  // the location of the report folder's own rows (none)
};

}  // namespace

bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }

// Only the two end children are checked; a null folder, or one with a pseudo item at neither end,
// gives null.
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
    set->rootName = request.rootName;
    set->collate = request.collate;
    // No root, or a filter key with no statistics to ask, gives an empty set rather than null, so
    // null means only a stop.
    if (!request.root) return set;
    if (!request.filterKey.empty() && !request.stats) return set;
    if (!RowCollector(request, *set).Run(stop)) return nullptr;
    return set;
}

// The cache counts as filled when its size matches the rows; a NameRanks result of any other size
// means it was stopped, nothing is cached and a later call tries again.
const std::vector<std::uint32_t>* DirRowSet::NameRank(const std::atomic<bool>* stop) const {
    if (nameRank_.size() != rows.size()) {
        std::vector<std::string_view> names;
        names.reserve(rows.size());
        for (const DirRow& row : rows) names.push_back(row.name);
        std::vector<std::uint32_t> ranks = NameRanks(names, collate, stop);
        if (ranks.size() != rows.size()) return nullptr;
        nameRank_ = std::move(ranks);
    }
    return &nameRank_;
}

std::string DirRowSet::BaseOf(const DirRow& row) { return row.item ? row.item->props.GetString("base") : std::string(); }

// Reads each sample's "base" in location-number order, polling stop every 1024 reads; on stop the
// partial list is dropped and not cached.
const std::vector<std::string>* DirRowSet::Bases(const std::atomic<bool>* stop) const {
    if (bases_.size() != baseSamples.size()) {
        std::vector<std::string> bases;
        bases.reserve(baseSamples.size());
        for (const DItem* sample : baseSamples) {
            bases.push_back(sample->props.GetString("base"));
            if ((bases.size() & 0x3FF) == 0 && stop && stop->load()) return nullptr;
        }
        bases_ = std::move(bases);
    }
    return &bases_;
}

// Only the distinct locations in needed are read and ranked against each other, and nothing is
// cached: needed 4,1,4 ranks locations 4 and 1 once each and leaves every other entry 0.
std::vector<std::uint32_t> DirRowSet::BaseRanks(const std::vector<std::uint32_t>& needed,
                                                const std::atomic<bool>* stop) const {
    std::vector<std::uint32_t> ranks(baseSamples.size(), 0);
    std::vector<bool> wanted(baseSamples.size(), false);
    std::vector<std::uint32_t> bases;
    std::vector<std::string> texts;
    for (std::uint32_t base : needed) {
        if (wanted[base]) continue;
        wanted[base] = true;
        bases.push_back(base);
        texts.push_back(baseSamples[base]->props.GetString("base"));
        if ((bases.size() & 0x3FF) == 0 && stop && stop->load()) return {};
    }
    std::vector<std::uint32_t> textRanks = NameRanks({texts.begin(), texts.end()}, collate, stop);
    if (textRanks.size() != texts.size()) return {};
    for (std::size_t i = 0; i < bases.size(); ++i) ranks[bases[i]] = textRanks[i];
    return ranks;
}

// Ranks every location with no collation function, byte by byte, and caches the ranks the same way
// as NameRank.
const std::vector<std::uint32_t>* DirRowSet::BaseByteRank(const std::atomic<bool>* stop) const {
    if (baseBytes_.size() != baseSamples.size()) {
        const std::vector<std::string>* bases = Bases(stop);
        if (!bases) return nullptr;
        std::vector<std::uint32_t> ranks = NameRanks({bases->begin(), bases->end()}, {}, stop);
        if (ranks.size() != bases->size()) return nullptr;
        baseBytes_ = std::move(ranks);
    }
    return &baseBytes_;
}

std::vector<std::uint32_t> OrderDirRows(const DirRowSet& set, int column, const std::atomic<bool>* stop) {
    const auto& rows = set.rows;
    // A column out of range gives an empty order, the same result as a stop.
    if (column < 0 || column >= DirList::kColumns) return {};
    if (column == 1) {
        const std::vector<std::uint32_t>* bytes = set.BaseByteRank(stop);
        if (!bytes) return {};
        return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareRanks((*bytes)[rows[a].base], (*bytes)[rows[b].base]);
        }, stop);
    }
    const std::vector<std::uint32_t>* names = set.NameRank(stop);
    if (!names) return {};
    // The name column compares the cached collation ranks of the names directly.
    if (column == 0) {
        return SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareRanks((*names)[a], (*names)[b]);
        }, stop);
    }
    // By value first; the locations are ranked only where equal values need them to
    // decide (most sizes differ, most file counts do not).
    auto value = [&](std::uint32_t row) { return column == 2 ? rows[row].size : rows[row].files; };
    // First pass: by the value alone; a size mismatch means the sort was stopped.
    std::vector<std::uint32_t> order =
        SortRowNumbers(rows.size(), [&](std::uint32_t a, std::uint32_t b) { return CompareNumbers(value(a), value(b)); }, stop);
    if (order.size() != rows.size()) return {};
    // Only rows in stretches of equal values contribute their locations, so BaseRanks reads and
    // collates just those; repeated locations are skipped there.
    std::vector<std::uint32_t> tiedBases;
    ForEachRun(order, value, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) tiedBases.push_back(rows[order[i]].base);
    });
    const std::vector<std::uint32_t> bases = set.BaseRanks(tiedBases, stop);
    // A ranks vector of another size means BaseRanks was stopped.
    if (bases.size() != set.baseSamples.size()) return {};
    // Equal values: location, then name, both descending in the collation.
    bool stopped = false;
    // Once one stretch has been stopped the remaining stretches are skipped and the whole order is
    // discarded.
    ForEachRun(order, value, [&](std::size_t first, std::size_t last) {
        if (stopped) return;
        std::vector<std::uint32_t> run = SortRowNumbers(last - first, [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t rowA = order[first + a], rowB = order[first + b];
            // Comparing rowB to rowA reverses the order: ties rank location, then name,
            // descending. Two 10 MB rows in locations ranked 2 and 5 come out 5 then 2, so reading
            // backwards for the descending state shows them ascending.
            const int result = CompareRanks(bases[rows[rowB].base], bases[rows[rowA].base]);
            return result != 0 ? result : CompareRanks((*names)[rowB], (*names)[rowA]);
        }, stop);
        if (run.size() != last - first) {
            stopped = true;
            return;
        }
        // The stretch's sort yields positions within it; they are mapped to row numbers in a
        // separate vector before copying back, since reading order while overwriting it would mix
        // old and new entries.
        std::vector<std::uint32_t> sorted(run.size());
        for (std::size_t i = 0; i < run.size(); ++i) sorted[i] = order[first + run[i]];
        std::copy(sorted.begin(), sorted.end(), order.begin() + static_cast<std::ptrdiff_t>(first));
    });
    if (stopped) return {};
    return order;
}

// The orders are reset to the new row count, 0 for null, because orders of the old rows would
// index the wrong vector.
void DirList::Reset(std::shared_ptr<const DirRowSet> rows) {
    rows_ = std::move(rows);
    orders_.Reset(rows_ ? rows_->rows.size() : 0);
}

// A negative row number from the orders gives null; otherwise it indexes rows_ directly.
const DirRow* DirList::RowAt(int index, int state) const {
    const int row = orders_.RowAt(index, state);
    return row < 0 ? nullptr : &rows_->rows[static_cast<std::size_t>(row)];
}

// Linear search for the item's row number in walk order; the orders then map it to the index shown
// under state.
int DirList::IndexOf(const DItem* item, int state) const {
    if (!rows_ || !item) return -1;
    const auto& rows = rows_->rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == item) return orders_.IndexOf(static_cast<int>(i), state);
    return -1;
}
