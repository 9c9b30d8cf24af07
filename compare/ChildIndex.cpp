/*
 * Matches a folder's children by exact name: folders with fewer than 16 children are walked on
 * each lookup, larger ones get a name-to-child table built once in the constructor.
 */
#include "ChildIndex.h"

#include "engine/FolderTotals.h"

ChildIndex::ChildIndex(const DItem* folder) : folder_(folder) {
    if (!folder_ || folder_->CountChildren() < kTableThreshold) return;
    useTable_ = true;
    for (const DItem* child = folder_->FirstChild(); child; child = child->Next())
        if (!IsPseudoItem(*child)) byTitle_.emplace(child->name, child);  // the first one stays
}

const DItem* ChildIndex::Find(std::string_view title) const {
    if (useTable_) {
        const auto found = byTitle_.find(title);
        return found == byTitle_.end() ? nullptr : found->second;
    }
    for (const DItem* child = folder_ ? folder_->FirstChild() : nullptr; child; child = child->Next())
        if (child->name == title && !IsPseudoItem(*child)) return child;
    return nullptr;
}
