#pragma once
// The layout of a bar table, free of any window system: one row per value, a heading column
// on the left, the bar area on the right, lines between rows and after the heading column.
//
// Row i takes the pixels from 1 + i * hline down to 1 + (i + 1) * hline; the line under it
// is drawn on the first pixel of the next row. Mode 0 draws one bar per row, as long as its
// value's share of the bar area. Mode 1 stacks the rows: each row's bar starts where the
// rows above it ended, so the rows together fill the area once. Values are shares of the
// bar width and are kept to 0..1: nothing is ever drawn outside the bar area.
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"
#include "ui/UiGeometry.h"

struct BarChartSpec {
    int width = 0;       // the control's client size
    int height = 0;
    int rows = 0;
    int hline = 0;       // row height
    int gap = 2;         // inner spacing
    int headWidth = 0;   // width of the heading column
    int barHeight = 0;   // 0: the whole row
    int mode = 0;        // 0 one bar per row, 1 stacked
};

struct BarRowLayout {
    UiRect area;        // the row's part of the bar area
    UiRect bar;         // the bar strip inside it (the bar height, centred)
    UiRect filled;      // the value's bar; empty when there is none
    UiRect before;      // mode 1: the part taken by the rows above (empty in mode 0)
    int textBottom = 0; // bottom of the row's texts
    int leftTextX = 0;  // where "text.left" starts
    int rightTextEnd = 0;  // where "text.right" ends
};

struct BarChartLayout {
    std::vector<BarRowLayout> rows;
    std::vector<int> rowLines;  // y of the line under each row but the last
    int headLineX = 0;          // x of the line after the heading column
    int headRight = 0;          // where the headings end
    int contentHeight = 0;      // rows * hline + 1
};

// The row height for a text height: text + 2 gaps.
int BarRowHeight(int textHeight, int gap);

// The layout of spec.rows rows with these values (missing values count 0).
BarChartLayout LayoutBars(const BarChartSpec& spec, const std::vector<double>& values);

// The bottom of the heading text of each non-empty name: an empty name takes no line.
// Answers (index of the name, bottom y) pairs.
std::vector<std::pair<int, int>> HeadingBottoms(const std::vector<std::string>& names, int hline, int gap);

// The text as it fits width: unchanged when it fits, else cut at a character boundary and
// ended by "»"; empty when not even that fits.
std::string CutWithMark(const ITextMeasure& measure, std::string_view text, int width);
