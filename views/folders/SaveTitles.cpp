/*
 * Builds the subtitles and cell texts of saved folder and file lists from language texts and value
 * formatting. Also holds small text helpers for HTML size cells, menu entries and the report
 * folder's shown name.
 */
#include "views/folders/SaveTitles.h"

#include "core/Format.h"
#include "core/Language.h"
#include "report/KVRProject.h"

namespace {

std::string FilterPart(const CategoryFilter& filter) {
    return LangText("globals", "filter.name", "Filter: ") + " " + filter.text;
}

}  // namespace

std::string ReportSubtitle(KVRProject& report, const CategoryFilter& filter) {
    std::string subtitle = LangText("globals", "report.created", "Created: ") + " " +
                           FormatValue(valuekind::kSortableDateTime, report.Props().GetInt64("time", 0));
    // The filter part is appended after "; " only when a filter is set.
    if (filter.IsSet()) subtitle += "; " + FilterPart(filter);
    return subtitle;
}

std::string FilesFilterSubtitle(const CategoryFilter& filter) {
    return filter.FiltersFiles() ? FilterPart(filter) : std::string();
}

std::string NoBreakSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        // These two bytes are U+00A0 in UTF-8; every other byte, including any multibyte sequence,
        // is copied unchanged.
        if (c == ' ') out += "\xC2\xA0";
        else out += c;
    }
    return out;
}

std::string SizeCellText(std::int64_t size, bool html) {
    const std::string text = FormatValue(valuekind::kSize, size);
    return html ? NoBreakSpaces(text) : text;
}

std::string MenuEntryText(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        // A doubled ampersand shows as one literal "&", so "Save & Quit" becomes "Save && Quit".
        if (c == '&') out += '&';
    }
    return out;
}

std::string FolderDisplayName(std::string_view path) {
    // Empty and root paths come back as they are, and a path without a slash is its own name;
    // "/data/photos" gives "photos".
    if (path.empty() || path == "/") return std::string(path);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
