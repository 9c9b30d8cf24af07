#pragma once
// A finished report as the output formats of `scan` read it: its folders in the order they
// are printed (largest first), their names and shares, and the statistics table.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileTime.h"
#include "model/DItem.h"

class KVRStats;

// One row of the statistics table: a category with its values for the report folder.
struct CategoryRow {
    std::string key;
    std::string title;
    int level = 0;  // 1 for the sections, 2 for their categories, ...
    bool hasValues = false;  // sections and branches only group other rows
    std::int64_t files = 0;
    std::int64_t size = 0;
    FileTime modified = 0;
};

struct ScanResult {
    std::string path;    // the report folder
    FileTime time = 0;   // the local start time of the build
    int status = 0;      // 1 complete, 0 stopped
    const DItem* root = nullptr;
    int depth = -1;      // folder levels below the report folder to print; -1 all
    std::int64_t folders = 0;  // every folder below the report folder
    bool hasStatistics = false;
    const KVRStats* statistics = nullptr;  // null without statistics
    std::vector<CategoryRow> categories;
};

// The subfolders of a folder and its own-files item, largest first; equal sizes by name.
std::vector<const DItem*> ChildrenBySize(const DItem& folder);
bool IsOwnFilesItem(const DItem& item);
// The name a row shows: the report folder's path for the root, the own-files title for
// the own-files item, the folder's name otherwise.
std::string ItemTitle(const DItem& item, const ScanResult& result);
// The folder's full path (the own-files item gives its folder's).
std::string ItemPath(const DItem& item, const ScanResult& result);
// Share of the item's size in its parent's, 0..100; 100 for the root.
double ShareOfParent(const DItem& item);
// Whether the item's children are cut off at depth (the item's level below the root).
bool CutAtDepth(const DItem& item, int level, const ScanResult& result);
// The folder's listing error ("error.text"), empty when it was read.
std::string ItemError(const DItem& item);

// Every folder below the root (own-files items are not folders).
std::int64_t CountFolders(const DItem& root);

// The categories in tree order with the report folder's values.
std::vector<CategoryRow> CategoryTable(KVRStats& stats, const DItem* root);
