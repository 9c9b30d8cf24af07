/*
 * Turns a finished report tree into what the scan output formats print: children ordered largest
 * first, row titles and paths, each item's share of its parent, the depth cut, listing errors, a
 * folder count and the statistics table. Own-files items are handled apart throughout: they take
 * their parent's path and the fixed pseudo title, and are never counted as folders. The statistics
 * rows are read only after the stats have been filled for the report root.
 */
#include "ScanTree.h"

#include <algorithm>

#include "engine/FolderTotals.h"
#include "model/ItemNames.h"
#include "stats/CategoryTable.h"
#include "stats/KVRStats.h"

namespace {

// Ordering and shares both read the item's total size from its record, so the own-files item ranks
// among the folders by its own size.
std::uint64_t SizeOf(const DItem* item) { return item->Totals().size; }

// Flattens the category tree depth-first, so each row is directly followed by its members, one
// level deeper per step; values absent from a category's properties read as 0.
void CollectCategories(const DItem* node, int level, std::vector<CategoryRow>& rows) {
    for (const DItem* child = node->FirstChild(); child; child = child->Next()) {
        CategoryRow row;
        row.key = child->key;
        row.title = child->name;
        row.level = level;
        row.hasValues = child->kind == kCategoryLeaf || child->kind == kCategoryGroup || child->kind == kCategoryList;
        row.files = child->props.GetInt64("numb", 0);
        row.size = child->props.GetInt64("size", 0);
        row.modified = child->props.GetInt64("time", 0);
        rows.push_back(std::move(row));
        // A group's members are its children; its row already sums them.
        CollectCategories(child, level + 1, rows);
    }
}

}  // namespace

bool IsOwnFilesItem(const DItem& item) { return IsPseudoItem(item); }

std::vector<const DItem*> ChildrenBySize(const DItem& folder) {
    std::vector<const DItem*> children;
    for (const DItem* child = folder.FirstChild(); child; child = child->Next()) children.push_back(child);
    // Equal sizes fall back to byte-wise name order, so output does not vary between runs; e.g.
    // two 4096-byte children "b" and "a" print as "a", then "b".
    std::stable_sort(children.begin(), children.end(), [](const DItem* a, const DItem* b) {
        if (SizeOf(a) != SizeOf(b)) return SizeOf(a) > SizeOf(b);
        return a->name < b->name;
    });
    return children;
}

std::string ItemTitle(const DItem& item, const ScanResult& result) {
    if (&item == result.root) return result.path;
    if (IsOwnFilesItem(item)) return PseudoItemName();
    return item.name;
}

std::string ItemPath(const DItem& item, const ScanResult& result) {
    if (&item == result.root) return result.path;
    // The own-files item stands for its folder's files, so it reports the parent's path,
    // recursively.
    if (IsOwnFilesItem(item) && item.Parent()) return ItemPath(*item.Parent(), result);
    std::string path = item.props.GetString("path");
    // An item without a stored path falls back to the report folder.
    return path.empty() ? result.path : path;
}

double ShareOfParent(const DItem& item) {
    const DItem* parent = item.Parent();
    if (!parent) return 100.0;
    const std::uint64_t whole = SizeOf(parent);
    // A zero-size parent gives 0 instead of dividing by zero; e.g. 250 bytes of a 1000-byte parent
    // give 25.0.
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(SizeOf(&item)) / static_cast<double>(whole);
}

bool CutAtDepth(const DItem& item, int level, const ScanResult& result) {
    // A negative depth prints everything, and leaves are never marked as cut; with depth 2, a
    // folder at level 2 that has children is cut.
    return result.depth >= 0 && level >= result.depth && item.FirstChild() != nullptr;
}

std::string ItemError(const DItem& item) {
    if (!item.props.Has("error")) return {};
    std::string text = item.props.GetString("error.text");
    // Without a text, the raw error value is shown after the word "error".
    return text.empty() ? "error " + item.props.GetString("error") : text;
}

std::int64_t CountFolders(const DItem& root) {
    std::int64_t count = 0;
    for (const DItem* child = root.FirstChild(); child; child = child->Next())
        if (!IsOwnFilesItem(*child)) count += 1 + CountFolders(*child);
    return count;
}

std::vector<CategoryRow> CategoryTable(KVRStats& stats, const DItem* root) {
    std::vector<CategoryRow> rows;
    if (!stats.Root() || !root) return rows;
    // Values must be filled for this root before the rows are read; no stats tree or a null root
    // gives no rows.
    stats.FillValues(root);
    CollectCategories(stats.Root(), 1, rows);
    return rows;
}
