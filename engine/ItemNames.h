#pragma once
// Names of report items as the views show them.
#include <string>
#include <string_view>

#include "engine/DItem.h"

// The name of a folder's pseudo item: the "static.files" text of the language ("** files **").
std::string PseudoItemName();

// Sets "name" (the item's folder name; for a pseudo item its folder's) and "base" (the path
// of the item's parent folder below the report folder, without leading or trailing "/") on
// every item of a finished tree, from each item's "path". The root and the report folder's
// own pseudo item get both empty.
void SetItemNames(DItem& root, std::string_view reportFolder);
