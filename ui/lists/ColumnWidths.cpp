/*
 * Parses comma lists of column widths and turns them into pixel widths, edges, and back into
 * lists. An entry ending in "px" is a fixed pixel width; any other entry is a weight that shares
 * the space left after the fixed ones. LayoutColumnWidths and RewriteWidthList both read through
 * ParseWidthList, so a rewritten list keeps each entry's px kind.
 */
#include "ColumnWidths.h"

#include <cmath>
#include <cstdlib>

#include "core/Props.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EndsWithPx(std::string_view entry) {
    return entry.size() >= 2 && NamesEqual(entry.substr(entry.size() - 2), "px");
}

}  // namespace

std::vector<std::string> SplitCommaList(std::string_view text) {
    std::vector<std::string> parts;
    // Only an empty text gives no parts; "a," gives "a" and an empty part.
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<WidthEntry> ParseWidthList(std::string_view widthList) {
    std::vector<WidthEntry> entries;
    for (const std::string& part : SplitCommaList(widthList)) {
        std::string_view entry = TrimBlanks(part);
        // The magnitude is the absolute value of the leading number, so a sign is dropped.
        entries.push_back({std::fabs(LeadingDouble(entry)), EndsWithPx(entry)});
    }
    return entries;
}

std::vector<int> LayoutColumnWidths(std::string_view widthList, const std::vector<int>& current, int available) {
    const size_t count = current.size();
    std::vector<WidthEntry> entries = ParseWidthList(widthList);
    // Entries beyond the column count are dropped, and missing ones start as zero.
    entries.resize(count);
    // A missing or zero entry stands for the column's present width and is not scaled, so a
    // header without a width list keeps its widths and only the last column stretches.
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].magnitude == 0) entries[i] = {static_cast<double>(std::max(current[i], 0)), true};
    }
    double fixedSum = 0;
    double weightSum = 0;
    for (const WidthEntry& entry : entries) (entry.fixed ? fixedSum : weightSum) += entry.magnitude;
    // For example, with available 500 and "100px,1,3" over three columns, fixedSum is 100,
    // weightSum 4 and scale 100. Without weights the scale is 0.
    const double scale = weightSum > 0 ? (available - fixedSum) / weightSum : 0;

    std::vector<int> widths(count, 0);
    long remaining = available;
    for (size_t i = 0; i < count; ++i) {
        long width;
        // The last column takes whatever remains, absorbing rounding; in the example, 500 - 100 -
        // 100 = 300.
        if (i + 1 == count) width = remaining;
        else if (entries[i].fixed) width = std::lround(entries[i].magnitude);
        else width = std::lround(entries[i].magnitude * scale);
        // Widths are clamped at zero; remaining can still fall below zero, and the last column
        // then clamps to 0.
        width = std::max(width, 0L);
        widths[i] = static_cast<int>(width);
        remaining -= width;
    }
    return widths;
}

std::vector<int> StretchLastColumn(std::vector<int> widths, int available) {
    if (widths.empty()) return widths;
    long others = 0;
    for (size_t i = 0; i + 1 < widths.size(); ++i) others += widths[i];
    // The last column fills available minus the others' total, but not below zero.
    widths.back() = static_cast<int>(std::max(0L, available - others));
    return widths;
}

std::string RewriteWidthList(std::string_view widthList, const std::vector<int>& widths) {
    std::vector<WidthEntry> entries = ParseWidthList(widthList);
    entries.resize(widths.size());
    std::string result;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) result += ',';
        // Negative widths are written as 0. The px kind comes from the old list, so columns
        // without an old entry are written as weights.
        result += std::to_string(std::max(widths[i], 0));
        if (entries[i].fixed) result += "px";
    }
    return result;
}

// There is one more edge than widths, starting at x0.
std::vector<int> ColumnEdges(const std::vector<int>& widths, int x0) {
    std::vector<int> edges;
    edges.reserve(widths.size() + 1);
    int x = x0;
    edges.push_back(x);
    for (int width : widths) {
        x += width;
        edges.push_back(x);
    }
    return edges;
}
