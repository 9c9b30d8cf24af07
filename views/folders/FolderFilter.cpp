/*
 * Builds a report's FolderFilter from its stored "filter.folder" and "filter.files" properties or
 * from the category node a notification passes, and names a category by its statistics node,
 * falling back to the key.
 */
#include "views/folders/FolderFilter.h"

#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"

std::string CategoryText(KVRProject* report, const std::string& key) {
    if (!report || key.empty()) return {};
    const DItem* node = report->Statistics().FindCategory(key);
    return node && !node->name.empty() ? node->name : key;
}

FolderFilter ReportFolderFilter(KVRProject* report) {
    FolderFilter filter;
    if (!report) return filter;
    filter.key = report->Props().GetString("filter.folder");
    filter.text = CategoryText(report, filter.key);
    filter.files = report->Props().GetInt("filter.files", 0) != 0;
    return filter;
}

FolderFilter FolderFilterOfNotice(KVRProject* report, std::int64_t categoryNode) {
    FolderFilter filter;
    if (!report) return filter;
    // The parameter carries a node pointer as an integer; 0 gives no folder filter, but the files
    // flag is still read from the report.
    if (const auto* node = reinterpret_cast<const DItem*>(static_cast<std::intptr_t>(categoryNode))) {
        filter.key = node->key;
        filter.text = node->name.empty() ? node->key : node->name;
    }
    filter.files = report->Props().GetInt("filter.files", 0) != 0;
    return filter;
}
