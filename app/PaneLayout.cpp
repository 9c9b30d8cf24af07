#include "PaneLayout.h"

#include <algorithm>
#include <cmath>

namespace panelayout {

// Pure geometry without state: drag positions become ratios, and an area with a ratio becomes
// rectangles that the window applies to its widgets.
bool AcceptsRatio(double ratio) { return ratio >= 0.1 && ratio < 0.9; }

double DraggedRatio(int x, int width, double previous) {
    if (width <= 0) return previous;
    const double ratio = static_cast<double>(x) / static_cast<double>(width);
    // A pointer at 50 in a width of 1000 gives 0.05, which is refused, so the previous ratio
    // stays.
    return AcceptsRatio(ratio) ? ratio : previous;
}

int LeftPaneWidth(int width, double ratio) {
    // Width 1000 at 0.38: 380 − 1 = 379, since half of 3 is 1 in integer division.
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(width) * ratio)) - kSplitterWidth / 2);
}

Split SplitWorkspace(QRect area, double ratio) {
    Split split;
    // The left pane is capped so the splitter always fits inside the area.
    const int left = std::min(LeftPaneWidth(area.width(), ratio), std::max(0, area.width() - kSplitterWidth));
    split.first = QRect(area.left(), area.top(), left, area.height());
    split.splitter = QRect(area.left() + left, area.top(), kSplitterWidth, area.height());
    const int rightStart = left + kSplitterWidth;
    split.second = QRect(area.left() + rightStart, area.top(), std::max(0, area.width() - rightStart), area.height());
    return split;
}

Split SplitWorkArea(QRect area, double viewRatio, bool detailsShown) {
    if (!detailsShown) return Split{area, QRect(), QRect()};
    return SplitWorkspace(area, viewRatio);
}

HeaderPlaces LayoutHeader(int width, int height, int alignment, const std::vector<int>& buttonWidths, int buttonHeight) {
    HeaderPlaces places;
    alignment = std::max(alignment, kMinAlignment);
    int buttonsWidth = 0;
    for (int w : buttonWidths) buttonsWidth += w;
    if (!buttonWidths.empty()) buttonsWidth += kHeaderGap * static_cast<int>(buttonWidths.size() - 1);

    int buttonsLeft = alignment + kHeaderGap;
    const int rightLimit = width - kHeaderGap;
    // Too little room on the right: the buttons move left, as far as the selector allows.
    if (buttonsLeft + buttonsWidth > rightLimit)
        buttonsLeft = std::max(rightLimit - buttonsWidth, kHeaderGap + kMinSelectorWidth + 2 * kHeaderGap);
    // The selector ends one gap before the alignment, or two gaps before buttons that moved left.
    // Width 600, alignment 300, buttons 100 and 80: they need 184 pixels, fit from 304, sit at 304
    // and 408, and the selector spans 4 to 296.
    const int selectorRight = std::min(alignment - kHeaderGap, buttonsLeft - 2 * kHeaderGap);

    // Controls are centred vertically; a button taller than the header starts at 0.
    const int top = std::max(0, (height - buttonHeight) / 2);
    places.selector = QRect(kHeaderGap, top, std::max(0, selectorRight - kHeaderGap), buttonHeight);
    int x = buttonsLeft;
    for (int w : buttonWidths) {
        places.buttons.emplace_back(x, top, w, buttonHeight);
        x += w + kHeaderGap;
    }
    return places;
}

}  // namespace panelayout
