#pragma once
// Compares a base tree (the earlier or reference state) with a compared tree (the later or
// other state) and builds the result tree of the folders that differ, as CompareResult.h
// describes it. Both trees are only read, and must not change while they are compared.
//
// Folders correspond when their titles are equal byte for byte; pseudo items never take part
// in matching. A base folder marked "truncated" (a snapshot cut there) is compared by its
// own values only: nothing below it is reported created or deleted.
//
// Trees are walked with explicit stacks, since report trees can be thousands of levels deep,
// and a folder without changes is dropped as soon as everything below it has been compared,
// so the result never grows to the size of the trees.
#include <functional>
#include <memory>

#include "compare/FolderFacts.h"
#include "model/DItem.h"

class TreeComparison {
public:
    // stopRequested (may be empty) is asked before every folder.
    explicit TreeComparison(std::function<bool()> stopRequested = {});

    // The result root, titled ".": null when a root is missing, when the compared root has
    // no record, or when the comparison was stopped.
    std::unique_ptr<DItem> Compare(const DItem* baseRoot, const DItem* comparedRoot);

private:
    enum class Side { Base, Compared };

    // The result item of base folder base under parent (null: the result root), compared
    // with compared (null: the folder was deleted). Null without a base folder, and when the
    // compared folder has no record.
    DItem* CompareNode(DItem* parent, const DItem* base, const DItem* compared);
    // Compares every subfolder of base with its counterpart in compared, below result and
    // down to the leaves; answers false when stopped.
    bool CompareChildren(DItem* result, const DItem* base, const DItem* compared);
    // Result items for the subfolders of compared that base lacks, with their subtrees.
    void AddCreatedFolders(DItem& result, const DItem& base, const DItem& compared);
    // A result item for a folder that exists on one side only, below parent.
    DItem* AddOneSidedFolder(DItem& parent, const DItem& folder, Side side);
    // The deleted or created status and the values of a folder that exists on one side only.
    void MarkOneSided(DItem& result, const DItem& folder, Side side);
    // Result items for everything below a folder that exists on one side only.
    void MarkSubtree(DItem& result, const DItem& folder, Side side);
    bool Stopping() const { return stopRequested_ && stopRequested_(); }

    std::function<bool()> stopRequested_;
};
