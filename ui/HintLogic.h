#pragma once
// The hint window's rules without the window: text length, size, placement inside the work
// area and the show/hide schedule driven by the polling timer.
#include <cstdint>
#include <string>
#include <string_view>

#include "UiGeometry.h"

// Longest hint shown; a longer one keeps its first kHintCut characters and gets "...".
inline constexpr int kHintMaxChars = 196;
inline constexpr int kHintCut = 193;
// Counts UTF-8 characters, never cutting inside one.
std::string CutHintText(std::string_view text);

// The window's size for a head line over a text: their union grown by 4 pixels left and
// right and 2 top and bottom. An empty head or text has size 0.
UiSize HintWindowSize(UiSize head, UiSize text);

// Where the hint goes for the pointer: at pointer + (15, 5); above the pointer when it would
// cross the bottom of the work area; shifted left to end 5 pixels inside the right edge (and
// 15 below the pointer) when it would cross that edge; two passes; then its top and left are
// kept at least 5 pixels inside the work area.
UiPoint PlaceHint(UiPoint pointer, UiSize size, UiRect workArea);

// What the hint window should do after a poll.
struct HintDecision {
    bool changed = false;  // a new hint: re-measure the window for Hint()
    bool visible = false;  // shown at the pointer; otherwise parked out of sight
};

// The schedule of one hint window. Times are milliseconds of a monotonic clock.
class HintSchedule {
public:
    struct Hint {
        const void* source = nullptr;  // the control the hint came from
        std::string head;
        std::string text;
        bool operator==(const Hint&) const = default;
    };

    void SetTiming(int delayMs, int durationMs) { delayMs_ = delayMs; durationMs_ = durationMs; }
    void SetImmediate(bool immediate) { immediate_ = immediate; }

    // One poll: hint is what lies under the pointer now (null when nothing has a hint).
    HintDecision Poll(std::int64_t now, const Hint* hint);
    const Hint& Current() const { return current_; }

private:
    Hint current_;
    bool hasTimes_ = false;
    std::int64_t showAt_ = 0;
    std::int64_t hideAt_ = -1;  // -1: never
    int delayMs_ = 700;
    int durationMs_ = 5000;
    bool immediate_ = false;
};
