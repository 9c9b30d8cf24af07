#include "TreeComparison.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compare/ChildIndex.h"
#include "core/TextUtil.h"
#include "compare/CompareResult.h"
#include "engine/FolderTotals.h"

namespace {

// The difference values of one result item and their presence bits.
class Differences {
public:
    // Records the value even when it is 0.
    void Put(int bit, std::int64_t value) {
        values_[IndexOf(bit)] = value;
        bits_ |= bit;
    }
    void PutNonZero(int bit, std::int64_t value) {
        if (value != 0) Put(bit, value);
    }
    int Bits() const { return bits_; }

    void WriteTo(DItem& item) const {
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            if (bits_ & (compare_flag::kSumSize << i)) item.props.PutInt64(kKeys[i], values_[i]);
    }

private:
    // In the order of their bits, from compare_flag::kSumSize up.
    static constexpr std::array<const char*, 6> kKeys = {compare_key::kSumSize, compare_key::kSumFile,
                                                         compare_key::kSumFold, compare_key::kFldSize,
                                                         compare_key::kFldFile, compare_key::kFldFold};
    static std::size_t IndexOf(int bit) {
        std::size_t index = 0;
        while ((compare_flag::kSumSize << index) != bit) ++index;
        return index;
    }

    std::array<std::int64_t, 6> values_{};
    int bits_ = 0;
};

void AddFlags(DItem& item, int bits) { item.props.PutLong("flags", CompareFlagsOf(item) | bits); }

// Sets "something below changed" on item and its ancestors. An item that has the bit already
// got it together with all of its ancestors.
void MarkBelowChanged(DItem* item) {
    for (; item; item = item->Parent()) {
        const int flags = CompareFlagsOf(*item);
        if (flags & compare_flag::kBelowChanged) return;
        item->props.PutLong("flags", flags | compare_flag::kBelowChanged);
    }
}

// "base" of a result item: the relative path of its parent, built from the result tree, so
// items from either side agree whatever folders the two trees were scanned from.
std::string RelativeBaseOf(const DItem* parent) {
    if (!parent || !parent->Parent()) return {};
    return JoinPath(parent->props.GetString("base"), parent->props.GetString("name"));
}

void CopyError(const DItem& from, DItem& to) {
    if (!from.props.Has("error")) return;
    to.props.Put("error", from.props.GetString("error"));
    to.props.Put("error.text", from.props.GetString("error.text"));
}

// A result item for folder below parent (the result root when parent is null) with a copy
// of the folder's record, its names, its path on that side and its error.
DItem* NewResultItem(DItem* parent, const DItem& folder, bool baseSide) {
    // The root is a free item owned by the caller of Compare.
    DItem* item = parent ? DItem::Create(parent, folder.name) : new DItem(".");
    if (!item) return nullptr;
    if (folder.HasRecord()) item->SetTotals(folder.Totals());
    else item->DropRecord();
    item->props.Put("name", parent ? folder.name : folder.props.GetString("name"));
    item->props.Put("base", RelativeBaseOf(parent));
    item->props.Put(baseSide ? "path.base" : "path.comp", folder.props.GetString("path"));
    item->props.PutLong("flags", 0);
    CopyError(folder, *item);
    return item;
}

// The values of a folder that exists on one side only: its own values, negative for a
// deleted folder and positive for a created one.
Differences OneSidedDifferences(const FolderFacts& facts, std::int64_t sign) {
    Differences d;
    d.PutNonZero(compare_flag::kSumSize, sign * facts.size);
    d.PutNonZero(compare_flag::kSumFile, sign * facts.files);
    d.PutNonZero(compare_flag::kSumFold, sign * facts.subfolders);
    // A folder that holds only subfolders has no files of its own: its totals belong to the
    // subfolders, which report them themselves.
    if (facts.ownFilesPresent) {
        d.PutNonZero(compare_flag::kFldSize, sign * facts.ownSize);
        d.PutNonZero(compare_flag::kFldFile, sign * facts.ownFiles);
    }
    d.PutNonZero(compare_flag::kFldFold, sign * facts.subfolders);
    return d;
}

// The differences of a folder found on both sides.
Differences BothSidesDifferences(const FolderFacts& was, const FolderFacts& now) {
    Differences d;
    const std::int64_t subfolderChange = now.subfolders - was.subfolders;
    d.PutNonZero(compare_flag::kSumSize, now.size - was.size);
    d.PutNonZero(compare_flag::kSumFile, now.files - was.files);
    d.PutNonZero(compare_flag::kSumFold, subfolderChange);
    if (was.ownFilesPresent && now.ownFilesPresent) {
        d.PutNonZero(compare_flag::kFldSize, now.ownSize - was.ownSize);
        d.PutNonZero(compare_flag::kFldFile, now.ownFiles - was.ownFiles);
        d.PutNonZero(compare_flag::kFldFold, subfolderChange);
    } else if (was.ownFilesPresent || now.ownFilesPresent) {
        // Own files appeared or went: all three are shown, zeros included.
        d.Put(compare_flag::kFldSize, now.ownSize - was.ownSize);
        d.Put(compare_flag::kFldFile, now.ownFiles - was.ownFiles);
        d.Put(compare_flag::kFldFold, subfolderChange);
    }
    return d;
}

bool IsTruncated(const DItem& folder) { return folder.props.GetInt("truncated", 0) != 0; }

void PruneIfUnchanged(DItem* item) {
    // Every change sets a bit on all ancestors, so an item without flags has none below it.
    if (CompareFlagsOf(*item) == 0) DItem::Delete(item);
}

}  // namespace

TreeComparison::TreeComparison(std::function<bool()> stopRequested) : stopRequested_(std::move(stopRequested)) {}

std::unique_ptr<DItem> TreeComparison::Compare(const DItem* baseRoot, const DItem* comparedRoot) {
    if (!baseRoot || !comparedRoot) return nullptr;
    std::unique_ptr<DItem> root(CompareNode(nullptr, baseRoot, comparedRoot));
    if (!root) return nullptr;
    if (!CompareChildren(root.get(), baseRoot, comparedRoot) || Stopping()) return nullptr;
    return root;
}

DItem* TreeComparison::CompareNode(DItem* parent, const DItem* base, const DItem* compared) {
    if (!base) return nullptr;
    DItem* result = NewResultItem(parent, *base, true);
    if (!result) return nullptr;
    if (!compared) {
        MarkOneSided(*result, *base, Side::Base);
        MarkBelowChanged(parent);
        // A cut snapshot folder knows nothing of what was below it.
        if (!IsTruncated(*base)) MarkSubtree(*result, *base, Side::Base);
        return result;
    }
    if (!compared->HasRecord()) {
        DItem::Delete(result);
        return nullptr;
    }
    result->props.Put("path.comp", compared->props.GetString("path"));
    if (!parent && result->props.GetString("name").empty())
        result->props.Put("name", compared->props.GetString("name"));
    // What went wrong in the later state explains its values better than an earlier error.
    CopyError(*compared, *result);

    const Differences d = BothSidesDifferences(ReadFolderFacts(*base), ReadFolderFacts(*compared));
    d.WriteTo(*result);
    AddFlags(*result, d.Bits());
    if (d.Bits() != 0) MarkBelowChanged(parent);
    if (!IsTruncated(*base)) AddCreatedFolders(*result, *base, *compared);
    return result;
}

bool TreeComparison::CompareChildren(DItem* result, const DItem* base, const DItem* compared) {
    // One open folder pair: the base child to look at next and the compared folder's index.
    struct Frame {
        DItem* result;
        const DItem* nextBaseChild;
        ChildIndex compared;
    };
    std::vector<Frame> frames;
    frames.push_back({result, base->FirstChild(), ChildIndex(compared)});
    while (!frames.empty()) {
        if (Stopping()) return false;
        Frame& top = frames.back();
        const DItem* baseChild = top.nextBaseChild;
        if (!baseChild) {
            DItem* done = top.result;
            frames.pop_back();
            if (done != result) PruneIfUnchanged(done);
            continue;
        }
        top.nextBaseChild = baseChild->Next();
        if (IsPseudoItem(*baseChild)) continue;

        const DItem* comparedChild = top.compared.Find(baseChild->name);
        DItem* resultChild = CompareNode(top.result, baseChild, comparedChild);
        if (!resultChild) continue;
        if (comparedChild && baseChild->FirstChild())
            frames.push_back({resultChild, baseChild->FirstChild(), ChildIndex(comparedChild)});
        else
            PruneIfUnchanged(resultChild);
    }
    return true;
}

void TreeComparison::AddCreatedFolders(DItem& result, const DItem& base, const DItem& compared) {
    const ChildIndex inBase(&base);
    bool created = false;
    for (const DItem* child = compared.FirstChild(); child; child = child->Next()) {
        if (Stopping()) return;
        if (IsPseudoItem(*child) || inBase.Find(child->name)) continue;
        DItem* item = AddOneSidedFolder(result, *child, Side::Compared);
        if (!item) continue;
        MarkSubtree(*item, *child, Side::Compared);
        created = true;
    }
    if (created) MarkBelowChanged(&result);
}

DItem* TreeComparison::AddOneSidedFolder(DItem& parent, const DItem& folder, Side side) {
    DItem* item = NewResultItem(&parent, folder, side == Side::Base);
    if (item) MarkOneSided(*item, folder, side);
    return item;
}

void TreeComparison::MarkOneSided(DItem& result, const DItem& folder, Side side) {
    const Differences d = OneSidedDifferences(ReadFolderFacts(folder), side == Side::Base ? -1 : 1);
    d.WriteTo(result);
    AddFlags(result, d.Bits() | (side == Side::Base ? compare_flag::kDeleted : compare_flag::kCreated));
}

void TreeComparison::MarkSubtree(DItem& result, const DItem& folder, Side side) {
    std::vector<std::pair<DItem*, const DItem*>> pending{{&result, &folder}};
    while (!pending.empty()) {
        if (Stopping()) return;
        const auto [parent, source] = pending.back();
        pending.pop_back();
        for (const DItem* child = source->FirstChild(); child; child = child->Next()) {
            if (IsPseudoItem(*child)) continue;
            if (DItem* item = AddOneSidedFolder(*parent, *child, side)) pending.emplace_back(item, child);
        }
    }
}
