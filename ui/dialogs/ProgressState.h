#pragma once
// What a progress display shows, kept apart from its window so the rules can be tested
// without one and so worker threads only ever touch this state (under its lock).
#include <cstdint>
#include <string>

#include "core/Props.h"

// The display's settings and the last progress record, as a property list ("status1",
// "status2", "dpos", "pos", "range", "marquee", "enabled", "title", "modal" ...).
class ProgressState {
public:
    static constexpr int kDefaultRange = 100;

    // What the window shows after a refresh.
    struct View {
        std::string title;
        std::string status1;
        std::string status2;
        bool marquee = false;
        int marqueePeriodMs = 0;
        std::int64_t range = kDefaultRange;
        std::int64_t position = 0;  // within 0..range
        bool breakEnabled = true;
        bool modal = false;
    };

    // The defaults a display starts a job with: empty status lines, Break enabled.
    void PrepareStart();
    // Copies the keys present in record. A record that turns the marquee on leaves "range",
    // "pos" and "dpos" alone; "range" 0 leaves the range alone.
    void ApplyUpdate(const DProps& record);
    // After Break: the bar stops its animation.
    void MarkStopping();
    // The view the current state gives; "pos" follows "dpos" × range when "dpos" is present.
    View Compute() const;

    // Direct access for the owner (title, modal, range before the start).
    DProps& Props() { return props_; }
    const DProps& Props() const { return props_; }

private:
    DProps props_;
};
