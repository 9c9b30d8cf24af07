#pragma once
// The main window's "position" entry of the settings store: the normal rectangle (left,
// top, right, bottom in screen pixels) and the state (0 normal, 1 minimised, 2 maximised),
// five numbers joined by ",". While minimised or maximised the rectangle stays the last
// normal one, so a window maximised at the end reopens maximised over its old place.
#include <QRect>
#include <QSize>
#include <string>
#include <string_view>
#include <vector>

struct WindowPlacement {
    static constexpr int kNormal = 0;
    static constexpr int kMinimised = 1;
    static constexpr int kMaximised = 2;

    QRect normal;
    int state = kNormal;
};

std::string FormatPlacement(const WindowPlacement& placement);
// False for anything but five integers with right > left, bottom > top and a known state.
bool ParsePlacement(std::string_view text, WindowPlacement& out);

// Whether a remembered rectangle can be used as it is: it is at least minimum in size, no
// larger than the union of the screens plus a margin, and a strip along its top (where the
// title bar is) of at least 100 x 30 pixels lies on one of the available screen areas.
// A rectangle from a monitor that is gone fails, and the default placement is used.
bool PlacementFitsScreens(const QRect& rect, const std::vector<QRect>& screens, QSize minimum);
