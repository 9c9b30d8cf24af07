#pragma once
// The geometry rules of the main window, without widgets: the workspace split, the
// header's alignment with it, and the work area's split between the view and the details.
#include <QRect>
#include <vector>

namespace panelayout {

// The workspace splitter between the panes.
inline constexpr int kSplitterWidth = 3;
inline constexpr double kLeftRatio = 0.38;
// The work area's view share while the details area is shown.
inline constexpr double kViewRatio = 0.62;
// The views sit this far inside their areas on every side.
inline constexpr int kViewMargin = 4;
// Below this the header keeps the selector at its smallest alignment.
inline constexpr int kMinAlignment = 200;
inline constexpr int kHeaderGap = 4;
inline constexpr int kMinSelectorWidth = 120;

// A dragged ratio is taken only inside [0.1, 0.9); elsewhere the previous one stays.
bool AcceptsRatio(double ratio);
// The ratio a pointer at x gives in a width, or the previous ratio when it is outside.
double DraggedRatio(int x, int width, double previous);

// The left pane's width for a total width: width × ratio rounded, minus half the splitter.
int LeftPaneWidth(int width, double ratio);

struct Split {
    QRect first;     // left pane, or the view area
    QRect splitter;  // empty when there is none
    QRect second;    // right pane, or the details area (empty when hidden)
};
// The workspace: left pane, 3-pixel splitter, right pane.
Split SplitWorkspace(QRect area, double ratio);
// The work area: the view area and the details area with a splitter of the same width; the
// details area is empty and the view takes everything when it is hidden.
Split SplitWorkArea(QRect area, double viewRatio, bool detailsShown);

// The header: the report selector from the left edge to just before the alignment position
// (the middle of the workspace splitter), then the buttons from just after it, left to right.
// When the buttons would run past the right edge they move left and the selector shrinks,
// never below its minimum; the controls never overlap.
struct HeaderPlaces {
    QRect selector;
    std::vector<QRect> buttons;
};
HeaderPlaces LayoutHeader(int width, int height, int alignment, const std::vector<int>& buttonWidths, int buttonHeight);

}  // namespace panelayout
