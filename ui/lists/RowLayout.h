#pragma once
// Where the parts of a list or tree row go: cell text rectangles, cells that span several
// columns, and the size bar of a tree row. No window system involved.
#include <string_view>
#include <vector>

#include "ui/ColourTable.h"
#include "ui/UiGeometry.h"
#include "core/Props.h"

// Text rectangle of a list cell: 2 pixels in from the column's left edge, 3 in from its
// right, 1 up from the row's bottom. Column 0 starts no further left than x = 6, or, with a
// check box, than 2 pixels right of the box (checkRight > 0).
UiRect ListCellTextRect(const UiRect& cell, int column, int checkRight);

// Horizontal alignment of a list column (0 left, 1 centre, 2 right) from the entries of
// "columns.alignment": without any, column 0 is left-aligned and the others right-aligned;
// with them, a missing entry is left-aligned.
int ListColumnAlignment(const std::vector<int>& alignments, int column);

// A cell of a tree row: columns first..last painted as one.
struct CellSpan {
    int first = 0;
    int last = 0;
    bool operator==(const CellSpan&) const = default;
};
// The cells of a row of columnCount columns. The answer's key "i+" with a number k makes
// column i span to column k; a k before i or past the last column means the last column.
std::vector<CellSpan> TreeCellSpans(int columnCount, const DProps& answer);

// The size bar in the first column of a tree row.
inline constexpr int kSizeBarWidth = 30;

// The fill as a fraction: percent / 100 clamped to 0..1, raised to the next multiple of
// 1/20. A fraction that already is a multiple (up to floating-point noise) stays as it is.
double SizeBarFraction(double percent);
// Filled pixels of the 30-pixel bar: the fraction x 30 rounded; at least 2 when percent > 0.1.
int SizeBarFilledWidth(double percent);
// How much of the bar colour shows over the background for "rbar.dark": 3 x dark within
// 0.2..1.0.
double SizeBarMix(double dark);

struct SizeBarInput {
    UiRect row;            // the row's rectangle
    int columnRight = 0;   // right edge of the first column
    int labelRight = 0;    // right edge of the item's label
    bool expanded = false;
    bool selected = false;
    const char* fill = nullptr;  // "rbar.fill" of the owner's answer, null when absent
    const char* dark = nullptr;  // "rbar.dark", null when absent
    Colour barColour = 0;        // "color.rbar" or "color.rbar.selected"
    Colour background = 0;       // the row's background
};
struct SizeBar {
    bool visible = false;
    UiRect frame;          // the whole bar
    int filledWidth = 0;   // from the frame's left edge
    Colour trough = 0;     // colour of the whole bar under the fill
    Colour fillColour = 0;
};
// The bar goes in when the label ends more than 30 pixels left of the column's right edge,
// there is a fill not starting with "-", and the item is not expanded. It is 30 pixels wide,
// ends 3 pixels left of the column's right edge, and runs from 5 pixels below the row's top
// to 3 above its bottom.
SizeBar LayoutSizeBar(const SizeBarInput& input);
