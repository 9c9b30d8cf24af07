/*
 * Measures fixed column widths from font metrics and splits comma lists of titles; both are free
 * functions sharing no state.
 */
#include "views/folders/ColumnWidth.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/Format.h"
#include "ui/UiResources.h"

int FixedColumnWidth(const FixedColumn& column) {
    const QFontMetrics rows(NamedFont("list.1"));
    int width = std::max(rows.horizontalAdvance(ToQString(column.sample)), column.minSample);
    if (!column.title.empty()) {
        const QFontMetrics header(NamedFont("buttNorm"));
        width = std::max(width, header.horizontalAdvance(ToQString(column.title)) + 4);
    }
    // Air is a tenth of the width, rounded, but at least minAir: a 90-pixel sample with minAir 6
    // gets 9, so the width is 99.
    return width + std::max(static_cast<int>(RoundHalfAway(0.1 * width)), column.minAir);
}

std::vector<std::string> SplitTitles(const std::string& list) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    // Using <= keeps the piece after the last comma, so "a,,b" gives three titles, "a," gives "a"
    // and an empty title, and an empty list gives one empty title.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        titles.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return titles;
}
