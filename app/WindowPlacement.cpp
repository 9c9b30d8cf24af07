/*
 * Converts a window placement to and from its five-number text and checks whether a remembered
 * rectangle is still usable on the current screens. Spaces are accepted around each number, but
 * nothing else between or after them.
 */
#include "WindowPlacement.h"

#include <charconv>

namespace {

// Title strip that must stay reachable on a screen.
constexpr int kStripWidth = 100;
constexpr int kStripHeight = 30;
// How far a rectangle may reach beyond the screens (window frames, shadows).
constexpr int kOversize = 64;

bool ReadInt(std::string_view& text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-' but not '+', and fails when the value overflows int, which
    // makes the whole text invalid.
    auto [next, error] = std::from_chars(begin, end, out);
    if (error != std::errc() || next == begin) return false;
    text.remove_prefix(static_cast<size_t>(next - begin));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return true;
}

}  // namespace

std::string FormatPlacement(const WindowPlacement& placement) {
    const QRect& r = placement.normal;
    // right and bottom are exclusive edges, as the stored rectangles have always been.
    return std::to_string(r.left()) + "," + std::to_string(r.top()) + "," + std::to_string(r.left() + r.width()) + "," +
           std::to_string(r.top() + r.height()) + "," + std::to_string(placement.state);
}

bool ParsePlacement(std::string_view text, WindowPlacement& out) {
    int values[5];
    for (int i = 0; i < 5; ++i) {
        if (!ReadInt(text, values[i])) return false;
        if (i < 4) {
            if (text.empty() || text.front() != ',') return false;
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) return false;
    const int left = values[0], top = values[1], right = values[2], bottom = values[3], state = values[4];
    // Zero-size rectangles and states outside 0..2 are rejected, and out is left unchanged.
    if (right <= left || bottom <= top || state < 0 || state > 2) return false;
    out.normal = QRect(left, top, right - left, bottom - top);
    out.state = state;
    return true;
}

bool PlacementFitsScreens(const QRect& rect, const std::vector<QRect>& screens, QSize minimum) {
    if (screens.empty() || rect.width() < minimum.width() || rect.height() < minimum.height()) return false;
    QRect all;
    for (const QRect& screen : screens) all = all.united(screen);
    if (rect.width() > all.width() + kOversize || rect.height() > all.height() + kOversize) return false;
    // The strip is the top 30 rows of the rectangle; a single screen must hold at least 100 x 30
    // of it, so a strip shared between two screens with neither holding 100 pixels fails.
    const QRect strip(rect.left(), rect.top(), rect.width(), kStripHeight);
    for (const QRect& screen : screens) {
        const QRect shared = strip.intersected(screen);
        if (shared.width() >= kStripWidth && shared.height() >= kStripHeight) return true;
    }
    return false;
}
