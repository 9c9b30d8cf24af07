#pragma once
// Finds a folder's subfolder by its title, the way two trees are matched: byte for byte,
// case-sensitively, the first child of that title, never the pseudo item. Folders with many
// subfolders are looked up through a hash table so a comparison stays linear.
#include <string_view>
#include <unordered_map>

#include "model/DItem.h"

class ChildIndex {
public:
    // folder may be null: nothing is ever found. The folder must outlive the index.
    explicit ChildIndex(const DItem* folder);

    const DItem* Find(std::string_view title) const;

private:
    // Below this many children a plain walk is cheaper than building the table.
    static constexpr int kTableThreshold = 16;

    const DItem* folder_;
    std::unordered_map<std::string_view, const DItem*> byTitle_;
    bool useTable_ = false;
};
