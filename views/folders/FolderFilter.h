#pragma once
// The folder filter of a report: the statistics category the folder views are filtered by,
// and the files filter that extends it to the file list.
//
// The application keeps both in the report's properties:
//   "filter.folder"  the category key ("" or absent: no folder filter)
//   "filter.files"   1 when the folder filter also applies to the files of the file list
// It announces a change with notification 13 (param1: the category node of the report's
// statistics, or 0) and 24 (param1: the files filter, 1 or 0). The views read the report's
// properties when the current report changes and take the parameters of 13 and 24 as they
// come.
#include <cstdint>
#include <string>

class DItem;
class KVRProject;

struct FolderFilter {
    std::string key;   // the category key; empty for no filter
    std::string text;  // the category's display name
    bool files = false;

    bool IsSet() const { return !key.empty(); }
    // The files filter is in effect only under a folder filter.
    bool FiltersFiles() const { return IsSet() && files; }
    bool operator==(const FolderFilter&) const = default;
};

// The filter the report holds; none without a report.
FolderFilter ReportFolderFilter(KVRProject* report);
// The folder filter of notification 13 (param1 a category node or 0), with the report's
// files filter.
FolderFilter FolderFilterOfNotice(KVRProject* report, std::int64_t categoryNode);
// The display name of a category of the report's statistics; the key when it is unknown.
std::string CategoryText(KVRProject* report, const std::string& key);
