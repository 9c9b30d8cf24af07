/*
 * Computes the pixel layout of a bar table from a BarChartSpec and the row values, with no window
 * system involved. LayoutBars walks the rows from top to bottom, placing each row's area, bar
 * strip and text positions; in stacked mode it carries the running x where the next row's bar
 * starts. HeadingBottoms places the headings, and CutWithMark shortens a text to a width.
 */
#include "BarLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 1e-7;
constexpr std::string_view kCutMark = "\xC2\xBB";  // »

// NaN and infinities count as 0, and the rest are clamped to 0..1, so a bar never leaves the bar
// area.
double ClampShare(double value) {
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

// For example, share 0.25 of a 198-pixel area gives 49.5, which is passed to RoundHalfAway.
int ShareWidth(double share, int width) { return static_cast<int>(RoundHalfAway(ClampShare(share) * width)); }

}  // namespace

// The result is at least 1, even when the text height and the gaps sum to zero or less.
int BarRowHeight(int textHeight, int gap) { return std::max(1, textHeight + 2 * gap); }

BarChartLayout LayoutBars(const BarChartSpec& spec, const std::vector<double>& values) {
    BarChartLayout layout;
    // A row height below 1 is raised to 1, and a negative row count counts as no rows.
    const int hline = std::max(1, spec.hline);
    const int rows = std::max(0, spec.rows);
    // The bar area starts one pixel right of the heading line at headWidth and ends one pixel
    // before the right edge: width 300 and headWidth 100 give left 101, right 299 and width 198.
    // areaRight is kept at least areaLeft, so a narrow control gets an empty area rather than a
    // negative one.
    const int areaLeft = std::max(0, spec.headWidth) + 1;
    const int areaRight = std::max(areaLeft, spec.width - 1);
    const int areaWidth = areaRight - areaLeft;
    // A bar height above the row height is cut to it; 0 or less means the whole row.
    const int barHeight = spec.barHeight > 0 ? std::min(spec.barHeight, hline) : hline;
    layout.headLineX = std::max(0, spec.headWidth);
    layout.headRight = std::max(0, spec.headWidth - 2 * spec.gap);
    layout.contentHeight = rows * hline + 1;

    int stackX = areaLeft;
    for (int i = 0; i < rows; ++i) {
        BarRowLayout row;
        const int top = 1 + i * hline;
        row.area = {areaLeft, top, areaRight, top + hline};
        const int barTop = top + (hline - barHeight) / 2;
        row.bar = {areaLeft, barTop, areaRight, barTop + barHeight};
        // This is top + hline - gap + 1: top 1, hline 20 and gap 2 give 20, one pixel above the
        // row's bottom at 21.
        row.textBottom = top - 1 + hline - spec.gap + 2;
        row.leftTextX = spec.headWidth + 2 * spec.gap;
        row.rightTextEnd = spec.width - 2 * spec.gap;
        const double value = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0;
        // The first pixel of the bar strip belongs to the line above.
        const int fillTop = barTop + 1;
        const int fillBottom = row.bar.bottom;
        if (spec.mode == 1) {
            // Zero, negative and non-finite values take no part of the stack and leave stackX
            // where it is.
            if (std::fabs(value) >= kEpsilon && ClampShare(value) > 0) {
                // before covers what the earlier rows have already filled, from the area start to
                // stackX.
                row.before = {areaLeft, fillTop, stackX, fillBottom};
                // A positive share is at least 1 pixel wide, even when it rounds to 0.
                int width = std::max(1, ShareWidth(value, areaWidth));
                // The last row, when it has a value, takes all that remains, so rounding leaves no
                // gap at the right end; capping at areaRight gives later bars zero width once the
                // area is full.
                if (i == rows - 1) width = areaRight - stackX;
                const int right = std::min(areaRight, stackX + width);
                row.filled = {stackX, fillTop, right, fillBottom};
                stackX = right;
            }
        } else {
            const int width = ShareWidth(value, areaWidth);
            if (width > 0) row.filled = {areaLeft, fillTop, areaLeft + width, fillBottom};
        }
        layout.rows.push_back(row);
        // The line under row i is the first pixel of row i + 1, so hline 20 puts lines at 21, 41
        // and so on; no line follows the last row.
        if (i + 1 < rows) layout.rowLines.push_back(1 + hline * (i + 1));
    }
    return layout;
}

// Headings stack by their own count, not by row index: with names "A", "", "B", hline 20 and gap
// 2, A's bottom is 20 and B's is 40, so B lands on the second line.
std::vector<std::pair<int, int>> HeadingBottoms(const std::vector<std::string>& names, int hline, int gap) {
    std::vector<std::pair<int, int>> bottoms;
    int bottom = hline - gap + 2;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        bottoms.emplace_back(static_cast<int>(i), bottom);
        bottom += hline;
    }
    return bottoms;
}

// Drops one character at a time from the end and answers the first shortened text that fits with
// the mark appended. Each step measures again, so the cost grows with the number of characters
// dropped.
std::string CutWithMark(const ITextMeasure& measure, std::string_view text, int width) {
    if (measure.TextWidth(text) <= width) return std::string(text);
    std::string_view kept = text;
    while (!kept.empty()) {
        // Drop one UTF-8 character from the end.
        size_t end = kept.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
        // Stepping back over continuation bytes leaves end on the lead byte, so substr removes the
        // whole character.
        kept = kept.substr(0, end);
        std::string candidate = std::string(kept) + std::string(kCutMark);
        if (measure.TextWidth(candidate) <= width) return candidate;
    }
    // Answers the mark alone if it fits, else an empty string.
    return measure.TextWidth(kCutMark) <= width ? std::string(kCutMark) : std::string();
}
