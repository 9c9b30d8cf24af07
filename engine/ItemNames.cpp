/*
 * Derives each report item's displayed "name" and "base" from its path relative to the report
 * folder, walking a finished tree and blanking the root's.
 */
#include "ItemNames.h"

#include "core/Language.h"

std::string PseudoItemName() { return LangText("globals", "static.files", "** files **"); }

namespace {

// The part of path below the report folder; empty for the report folder itself.
std::string_view BelowReportFolder(std::string_view path, std::string_view reportFolder) {
    // When the report folder is the file system root, only the leading slash is dropped, so
    // "/usr/lib" gives "usr/lib".
    if (reportFolder == "/") return path.size() > 1 && path[0] == '/' ? path.substr(1) : std::string_view{};
    // The path must continue with '/' after the prefix, so "/data2/x" is not taken as lying below
    // "/data".
    if (path.size() > reportFolder.size() && path.substr(0, reportFolder.size()) == reportFolder &&
        path[reportFolder.size()] == '/')
        return path.substr(reportFolder.size() + 1);
    // The report folder itself and any path outside it give an empty part.
    return {};
}

}  // namespace

void SetItemNameProps(DItem& item, std::string_view path, std::string_view reportFolder) {
    const std::string_view below = BelowReportFolder(path, reportFolder);
    // For the part "a/b/c" the name is "c" and the base "a/b"; for "c" the base is empty.
    const size_t slash = below.rfind('/');
    item.props.Put("name", slash == std::string_view::npos ? below : below.substr(slash + 1));
    item.props.Put("base", slash == std::string_view::npos ? std::string_view{} : below.substr(0, slash));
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
