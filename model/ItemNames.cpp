/*
 * Derives the "name" and "base" properties of report items from each item's stored "path" and the
 * report folder's path.
 */
#include "ItemNames.h"

#include "core/Language.h"

std::string PseudoItemName() { return LangText("globals", "static.files", "** files **"); }

namespace {

// The part of path below the report folder; empty for the report folder itself.
std::string_view BelowReportFolder(std::string_view path, std::string_view reportFolder) {
    // With "/" as the report folder, the part below is the path without its leading slash. "/"
    // itself gives empty.
    if (reportFolder == "/") return path.size() > 1 && path[0] == '/' ? path.substr(1) : std::string_view{};
    // Requiring "/" after the prefix keeps "/database/x" from counting as below "/data". A path
    // outside the report folder, or equal to it, gives empty, and then both properties come out
    // empty.
    if (path.size() > reportFolder.size() && path.substr(0, reportFolder.size()) == reportFolder &&
        path[reportFolder.size()] == '/')
        return path.substr(reportFolder.size() + 1);
    return {};
}

struct ItemNameParts {
    std::string_view name;
    std::string_view base;
};

// Example: "/data/a/b" under "/data" gives below "a/b", so name "b" and base "a".
ItemNameParts SplitItemPath(std::string_view path, std::string_view reportFolder) {
    const std::string_view below = BelowReportFolder(path, reportFolder);
    const size_t slash = below.rfind('/');
    if (slash == std::string_view::npos) return {below, {}};
    return {below.substr(slash + 1), below.substr(0, slash)};
}

}  // namespace

void SetItemNameProps(DItem& item, std::string_view path, std::string_view reportFolder) {
    const ItemNameParts parts = SplitItemPath(path, reportFolder);
    item.props.Put("name", parts.name);
    item.props.Put("base", parts.base);
}

void SetItemNames(DItem& root, std::string_view reportFolder) {
    root.Walk([&](DItem* item) {
        if (item == &root) {
            item->props.Put("name", "");
            item->props.Put("base", "");
            return;
        }
        SetItemNameProps(*item, item->props.GetString("path"), reportFolder);
    });
}
