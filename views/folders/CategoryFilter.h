#pragma once
// The filter of the folder and file views as a view keeps it: the statistics category of
// the current report's folder filter (IViewHost::FolderFilter, announced by notification
// 13) and whether it applies to the file list too (IViewHost::FilesFilter, notification 24).
// A view takes its own copy when it rebuilds, so a filter that changes later never changes
// rows already built.
#include <string>

class IViewHost;

struct CategoryFilter {
    std::string key;   // the category key; empty for no filter
    std::string text;  // the category's display name
    bool files = false;

    bool IsSet() const { return !key.empty(); }
    // The files filter is in effect only under a folder filter.
    bool FiltersFiles() const { return IsSet() && files; }
};

// The filter the host holds for the current report.
CategoryFilter CurrentCategoryFilter(const IViewHost& host);
