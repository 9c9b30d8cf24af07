#pragma once
// Names of report items as the views show them.
#include <string>
#include <string_view>

#include "model/DItem.h"

// The name of a folder's pseudo item: the "static.files" text of the language ("** files **").
std::string PseudoItemName();

// Sets "name" (the item's folder name; for a pseudo item its folder's) and "base" (the path
// of the item's parent folder below the report folder, without leading or trailing "/") of
// one item whose "path" is path. The report folder itself gets both empty.
void SetItemNameProps(DItem& item, std::string_view path, std::string_view reportFolder);

// The same for every item of a tree, from each item's "path"; the root gets both empty.
// (A report's own items answer their names from the tree and need none of this; these are
// for trees whose items store their paths.)
void SetItemNames(DItem& root, std::string_view reportFolder);
