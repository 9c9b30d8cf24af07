#pragma once
// Column widths of the list and tree headers from the "columns.width" list, and the
// list rewritten after the user has dragged a divider. No window system involved.
//
// A width list is a comma list with one entry per column: a number is a weight, a number
// followed by "px" a fixed width in pixels. Fixed widths are given first; the weights share
// what is left; the last column always takes all of the remaining width.
#include <string>
#include <string_view>
#include <vector>

struct WidthEntry {
    double magnitude = 0;  // absolute value of the leading number; 0 when missing
    bool fixed = false;    // ends in "px"
};

// The entries of a width list; an empty text gives no entries.
std::vector<WidthEntry> ParseWidthList(std::string_view widthList);

// The width available to the columns: the client width less the vertical scroll bar's width
// while the bar is shown (0 when it is not), so the columns end where the rows do.
inline int AvailableHeaderWidth(int clientWidth, int shownScrollBarWidth) { return clientWidth - shownScrollBarWidth; }

// Widths of the columns for the available width. current holds the widths the columns have
// now (one per column); a missing or zero entry keeps that width, as a fixed width. Weights
// are rounded to the nearest pixel, halves away from zero. No width is ever negative: a
// column that would get less than nothing gets 0.
std::vector<int> LayoutColumnWidths(std::string_view widthList, const std::vector<int>& current, int available);

// The widths with the last column stretched (or shrunk, not below 0) to end at available.
std::vector<int> StretchLastColumn(std::vector<int> widths, int available);

// The width list after a resize by the user: an entry that was fixed stays fixed with
// its new width ("120px"), any other entry becomes its new pixel width as a weight ("240").
std::string RewriteWidthList(std::string_view widthList, const std::vector<int>& widths);

// Left edges of the columns laid out side by side from x0; one more entry holds the right
// edge of the last column.
std::vector<int> ColumnEdges(const std::vector<int>& widths, int x0 = 0);

// Splits a comma list into its entries (an empty text gives none; "a,,b" gives three).
std::vector<std::string> SplitCommaList(std::string_view text);
