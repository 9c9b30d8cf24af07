#include "TimeRanges.h"

namespace {

// Midnight of the day `monthsBack` months before the date, on the same day of the month or
// the month's last day when it is shorter.
FileTime SameDayMonthsBack(const CalendarTime& date, int monthsBack) {
    const int monthIndex = date.year * 12 + (date.month - 1) - monthsBack;
    CalendarTime earlier;
    earlier.year = monthIndex / 12;
    earlier.month = monthIndex % 12 + 1;
    earlier.day = date.day;
    // Every month has 28 days, so a shorter month is found within three steps back.
    FileTime start = 0;
    while (!JoinFileTime(earlier, start)) {
        if (earlier.day <= 28) return 0;  // before 1601
        --earlier.day;
    }
    return start;
}

}  // namespace

TimeRangeStarts ComputeTimeRangeStarts(FileTime now, int firstDayOfWeek) {
    TimeRangeStarts starts;
    CalendarTime date;
    if (!SplitFileTime(now, date)) return starts;
    CalendarTime midnight;
    midnight.year = date.year;
    midnight.month = date.month;
    midnight.day = date.day;
    if (!JoinFileTime(midnight, starts.today)) return starts;
    if (firstDayOfWeek < 0 || firstDayOfWeek > 6) firstDayOfWeek = 1;
    const int daysIntoWeek = (date.weekDay - firstDayOfWeek + 7) % 7;

    starts.end = starts.today + kTicksPerDay;
    starts.lastWeek = starts.today - 7 * kTicksPerDay;
    starts.currentWeek = starts.today - daysIntoWeek * kTicksPerDay;
    starts.lastMonth = SameDayMonthsBack(date, 1);
    starts.lastYear = SameDayMonthsBack(date, 12);
    starts.twoYears = SameDayMonthsBack(date, 24);
    return starts;
}
