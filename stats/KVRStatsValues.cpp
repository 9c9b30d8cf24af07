// The values the views show for a folder: per category node, per category key, the folder
// filter, the relative bars, and the merge of subfolder counters that makes them subtree
// totals.
#include <algorithm>
#include <cmath>

#include "stats/KVRStats.h"

namespace {

// Lists of categories may name other lists; this bounds the chain.
constexpr int kMaxListDepth = 16;

// Subtree totals go under "nobj", "size" and "time", and the folder's own share under the same
// names with ".files" appended, so one property list carries both.
void WriteValues(DProps& out, const CategoryFolderValues& values) {
    out.PutInt64("nobj", values.files);
    out.PutInt64("size", values.size);
    out.PutInt64("time", values.time);
    out.PutInt64("nobj.files", values.ownFiles);
    out.PutInt64("size.files", values.ownSize);
    out.PutInt64("time.files", values.ownTime);
}

// Depth-first search that checks the node before its children and returns the first node named by
// the title; node must not be null.
const DItem* FindByTitle(const DItem* node, std::string_view title) {
    if (node->name == title) return node;
    for (const DItem* child = node->FirstChild(); child; child = child->Next())
        if (const DItem* found = FindByTitle(child, title)) return found;
    return nullptr;
}

// A missing counter record or a key CategoryKeys does not know gives an empty counter, so callers
// can add the result without checks.
CategoryCounter CounterOf(const DStatsRec* counters, std::string_view key) {
    if (!counters) return {};
    const std::optional<CategoryId> id = CategoryKeys::Find(key);
    return id ? counters->Get(*id) : CategoryCounter{};
}

}  // namespace

bool KVRStats::IsPseudoItem(const DItem* item) {
    return item && item->IsPseudo();
}

const DItem* KVRStats::PseudoItemOf(const DItem* folder) {
    // The scanner puts it first among a folder's children, and last among the root's.
    if (!folder) return nullptr;
    if (IsPseudoItem(folder->FirstChild())) return folder->FirstChild();
    if (IsPseudoItem(folder->LastChild())) return folder->LastChild();
    return nullptr;
}

// Leaves read their key's counter and groups sum their children at the same depth. Lists look up
// each title anywhere under root_ and add that node one hop deeper. Only list hops raise depth, so
// at 16 a list adds nothing and a list naming itself stops instead of recursing forever.
CategoryCounter KVRStats::NodeValue(const DItem* node, const DStatsRec* counters, int depth) const {
    CategoryCounter value;
    switch (node->kind) {
    case kCategoryLeaf:
        return CounterOf(counters, node->key);
    case kCategoryGroup:
        for (const DItem* child = node->FirstChild(); child; child = child->Next())
            value.Add(NodeValue(child, counters, depth));
        return value;
    case kCategoryList:
        if (depth >= kMaxListDepth) return value;
        // Titles that match no node are skipped.
        for (const std::string& title : SplitExtensionList(node->props.GetString("list"))) {
            if (const DItem* listed = FindByTitle(root_.get(), title)) value.Add(NodeValue(listed, counters, depth + 1));
        }
        return value;
    default:  // sections and branches have no values of their own
        return value;
    }
}

// A folder without a counter record writes zeros into every node. The count goes under "numb" on
// category nodes, while WriteValues uses "nobj".
void KVRStats::FillValues(const DItem* folder) {
    if (!root_) return;
    const DStatsRec* counters = DStatsRec::Of(folder);
    root_->Walk([&](DItem* node) {
        if (node == root_.get()) return;
        const CategoryCounter value = NodeValue(node, counters, 0);
        node->props.PutInt64("numb", value.files);
        node->props.PutInt64("size", value.size);
        node->props.PutInt64("time", value.time);
    });
}

// A group adds its children's values by their keys, through nested groups, but times take the
// maximum instead of the sum. Children without files are skipped, so their times cannot raise it.
// A missing category or null folder gives all zeros.
CategoryFolderValues KVRStats::ValuesOf(const DItem* folder, std::string_view key) const {
    CategoryFolderValues values;
    const DItem* node = FindCategory(key);
    if (!node || !folder) return values;
    if (node->kind == kCategoryGroup) {
        for (const DItem* child = node->FirstChild(); child; child = child->Next()) {
            const CategoryFolderValues part = ValuesOf(folder, child->key);
            if (part.files == 0) continue;
            values.files += part.files;
            values.size += part.size;
            values.ownFiles += part.ownFiles;
            values.ownSize += part.ownSize;
            values.time = std::max(values.time, part.time);
            values.ownTime = std::max(values.ownTime, part.ownTime);
        }
        return values;
    }
    const CategoryCounter total = CounterOf(DStatsRec::Of(folder), key);
    if (total.files == 0) return values;
    values.files = total.files;
    values.size = total.size;
    values.time = total.time;
    CategoryCounter own;
    // Own values come from the pseudo item when there is one. A childless folder or a pseudo item
    // owns its whole total, and otherwise own stays zero. Example: 10 files below a folder whose
    // pseudo item counts 3 give files 10, ownFiles 3.
    if (const DItem* pseudo = PseudoItemOf(folder)) {
        own = CounterOf(DStatsRec::Of(pseudo), key);
    } else if (!folder->FirstChild() || IsPseudoItem(folder)) {
        own = total;  // every file of the folder is its own
    }
    values.ownFiles = own.files;
    values.ownSize = own.size;
    values.ownTime = own.time;
    return values;
}

std::int64_t KVRStats::CategoryValues(const DItem* folder, std::string_view key, DProps& out) const {
    const CategoryFolderValues values = ValuesOf(folder, key);
    WriteValues(out, values);
    return values.files;
}

bool KVRStats::FolderHasCategory(const DItem* folder, std::string_view key, DProps& out, bool filesOnly) const {
    const CategoryFolderValues values = ValuesOf(folder, key);
    WriteValues(out, values);
    if (values.files == 0) return false;
    if (filesOnly && values.ownFiles == 0) return false;
    if (IsPseudoItem(folder)) {
        // The parent's row already shows these files when they are all it has, and always
        // when only folders' own files are shown.
        const std::int64_t parentFiles = ValuesOf(folder->Parent(), key).files;
        if (parentFiles == values.files || (filesOnly && parentFiles != 0)) return false;
    }
    std::int64_t children = folder->CountChildren();
    // If all files of the category lie directly in the folder (say 5 own of 5), subfolders hold
    // none, so the row offers no children.
    if (PseudoItemOf(folder) && values.ownFiles == values.files) children = 0;
    out.PutInt64("children", children);
    return true;
}

// The bar is the node's "size" as a rounded percentage of compared.size, clamped to 1..100 so any
// non-empty node shows. Example: 250 of 1000 gives 25, and 1 of 1000 rounds to 0 and shows 1. A
// zero total also shows 1.
void KVRStats::RelativeBar(const DItem* node, const EntryRecord& compared, DProps& target) const {
    const std::int64_t size = node ? node->props.GetInt64("size") : 0;
    if (size == 0) {
        target.RemoveAt(target.Find("rbar.fill"));
        target.RemoveAt(target.Find("rbar.dark"));
        return;
    }
    const auto total = static_cast<double>(compared.size);
    const std::int64_t percent = total == 0 ? 0 : static_cast<std::int64_t>(std::llround(100.0 * size / total));
    target.PutInt64("rbar.fill", std::clamp<std::int64_t>(percent, 1, 100));
    target.Put("rbar.dark", "1.000000");
}

void KVRStats::MergeSubfolders(DItem* root, bool recursive) {
    if (!root) return;
    root->Walk(
        [](DItem* item) {
            // Each visited item receives its direct children's counters as they stand when it is
            // visited. A record is created only once some child has a non-empty one.
            DStatsRec* own = DStatsRec::Of(item);
            for (const DItem* child = item->FirstChild(); child; child = child->Next()) {
                const DStatsRec* theirs = DStatsRec::Of(child);
                if (!theirs || theirs->Count() == 0) continue;
                if (!own) own = &DStatsRec::Ensure(item);
                own->AddAll(*theirs);
            }
            if (own) own->ShrinkToFit();
        },
        recursive);
    // Sorting runs after the merge, so it sees the merged counters.
    SortDynamicBranches();
}
