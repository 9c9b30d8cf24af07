#pragma once
// How a folder's history is kept, as its owner decides: which snapshots are shown, whether a
// finished build is saved automatically, and at which level. The desktop program builds it
// from its settings (FromSettings), folvane-cli from its options; the history store only
// reads the value it is given.
#include "core/Props.h"

struct HistoryPolicy {
    // Which snapshots are loaded and shown ("history.display"): the newest five, those of
    // the last month, those of the last year, or all.
    enum Display { kNewestFive = 0, kLastMonth = 1, kLastYear = 2, kAll = 3 };

    int display = kNewestFive;
    // Automatic saving after every completed build ("history.type" 0 on, 1 off).
    bool automaticSaving = true;
    // The saving level of automatic saves ("history.level"), 0..2.
    int level = 2;

    // The policy the settings list describes ("history.display", "history.type",
    // "history.level"); missing or out-of-range values take the defaults above (the level is
    // clamped to 0..2, a display outside 0..3 shows the newest five).
    static HistoryPolicy FromSettings(const DProps& settings);

    bool operator==(const HistoryPolicy&) const = default;
};
