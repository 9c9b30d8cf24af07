/*
 * Pure geometry helpers for list and tree rows: each takes plain values (rectangles, alignments,
 * the owner's answer, a fill percentage) and returns positions, spans or colours. LayoutSizeBar
 * combines the size-bar helpers: it decides whether the bar shows, places its frame, and derives
 * the filled width and fill colour from the fill and darkness strings.
 */
#include "RowLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

UiRect ListCellTextRect(const UiRect& cell, int column, int checkRight) {
    UiRect text{cell.left + 2, cell.top, cell.right - 3, cell.bottom - 1};
    // A checkRight of 0 or less means there is no check box, so the text starts no further left
    // than x = 6.
    if (column == 0) text.left = std::max(text.left, checkRight > 0 ? checkRight + 2 : 6);
    return text;
}

int ListColumnAlignment(const std::vector<int>& alignments, int column) {
    if (alignments.empty()) return column == 0 ? 0 : 2;
    if (column < 0 || column >= static_cast<int>(alignments.size())) return 0;
    // Entries outside 0..2 are forced into the valid alignment range.
    return std::clamp(alignments[static_cast<size_t>(column)], 0, 2);
}

std::vector<CellSpan> TreeCellSpans(int columnCount, const DProps& answer) {
    std::vector<CellSpan> cells;
    const int lastColumn = columnCount - 1;
    // i jumps past each span, so the spans cover columns 0..columnCount-1 once each. E.g. 4
    // columns with "1+" = 2 give {0,0}, {1,2}, {3,3}.
    for (int i = 0; i < columnCount;) {
        int last = i;
        const std::string key = std::to_string(i) + "+";
        if (answer.Has(key)) {
            int k = answer.GetInt(key, i);
            last = (k < i || k > lastColumn) ? lastColumn : k;
        }
        cells.push_back({i, last});
        i = last + 1;
    }
    return cells;
}

double SizeBarFraction(double percent) {
    double fraction = std::clamp(percent / 100.0, 0.0, 1.0);
    // percent / 5 is the number of twentieths; a value that lies within rounding noise of a
    // whole step is that step, so 15 % stays 15 % instead of becoming 20 %.
    double steps = fraction * 20.0;
    double nearest = std::round(steps);
    if (std::fabs(steps - nearest) < 1e-9) steps = nearest;
    // E.g. 12 % gives 2.4 steps, raised to 3, so the fraction is 0.15. 15 % gives exactly 3 steps
    // once the noise is snapped, and also yields 0.15.
    return std::ceil(steps) / 20.0;
}

int SizeBarFilledWidth(double percent) {
    int width = static_cast<int>(std::lround(SizeBarFraction(percent) * kSizeBarWidth));
    // The minimum of 2 applies only above 0.1 %; a percent of 0 or less still gives 0.
    if (percent > 0.1 && width < 2) width = 2;
    return width;
}

double SizeBarMix(double dark) { return std::clamp(3.0 * dark, 0.2, 1.0); }

SizeBar LayoutSizeBar(const SizeBarInput& input) {
    SizeBar bar;
    // No bar for an expanded item, a missing fill, or a fill starting with '-'.
    if (input.expanded || !input.fill || input.fill[0] == '-') return bar;
    if (input.labelRight >= input.columnRight - kSizeBarWidth) return bar;
    bar.visible = true;
    bar.frame = {input.columnRight - 3 - kSizeBarWidth, input.row.top + 5, input.columnRight - 3, input.row.bottom - 3};
    bar.filledWidth = SizeBarFilledWidth(LeadingDouble(input.fill));
    bar.trough = input.selected ? MakeColour(0xE8, 0xE8, 0xE8) : MakeColour(0xF8, 0xF8, 0xF8);
    bar.fillColour = input.barColour;
    // Without a darkness value the bar colour is used as it is.
    if (input.dark) bar.fillColour = MixColour(input.barColour, input.background, SizeBarMix(LeadingDouble(input.dark)));
    return bar;
}
