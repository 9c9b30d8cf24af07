#pragma once
// Where the modification time categories begin, for a given local date and time.
#include "core/FileTime.h"

inline constexpr FileTime kTicksPerDay = 86'400 * kFileTimeTicksPerSecond;

struct TimeRangeStarts {
    FileTime lastMonth = 0;    // the same day a month back
    FileTime lastWeek = 0;     // seven days back
    FileTime currentWeek = 0;  // the first day of this week
    FileTime today = 0;        // this midnight
    FileTime lastYear = 0;     // the same day a year back
    FileTime twoYears = 0;     // the same day two years back
    FileTime end = 0;          // the coming midnight
};

// All starts are midnights. A day that does not exist in the earlier month (31 March a month
// back, 29 February a year back) moves to that month's last day. firstDayOfWeek is 0 for
// Sunday .. 6 for Saturday; any other value counts as Monday. A start that cannot be
// represented (before 1601) is 0.
TimeRangeStarts ComputeTimeRangeStarts(FileTime now, int firstDayOfWeek);
