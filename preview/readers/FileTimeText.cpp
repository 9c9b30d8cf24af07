#include "preview/readers/FileTimeText.h"

#include <cstdio>

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kSecondsPerDay = 86'400;
// Days from 1 January 1601 to 1 January 1900: 299 years, 72 of them leap years.
constexpr std::uint64_t kDaysTo1900 = 299 * 365 + 72;
constexpr std::uint64_t kTicksTo1900 = kDaysTo1900 * kSecondsPerDay * kTicksPerSecond;

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

// Proleptic Gregorian date of a day count since 1 January 1601, which starts a 400-year cycle.
CivilDate DateOfDay(std::uint64_t day) {
    constexpr std::uint64_t kDaysPer400Years = 146'097;
    std::int64_t year = 1601 + static_cast<std::int64_t>(day / kDaysPer400Years) * 400;
    std::uint64_t rest = day % kDaysPer400Years;
    auto isLeap = [](std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    for (;;) {
        std::uint64_t length = isLeap(year) ? 366 : 365;
        if (rest < length) break;
        rest -= length;
        ++year;
    }
    static constexpr unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned month = 0;
    for (;; ++month) {
        unsigned length = kMonthDays[month] + (month == 1 && isLeap(year) ? 1 : 0);
        if (rest < length) break;
        rest -= length;
    }
    return {year, month + 1, static_cast<unsigned>(rest) + 1};
}

std::string DurationText(std::uint64_t ticks) {
    std::uint64_t seconds = ticks / kTicksPerSecond;
    std::uint64_t days = seconds / kSecondsPerDay;
    unsigned hours = static_cast<unsigned>(seconds / 3600 % 24);
    unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    unsigned secs = static_cast<unsigned>(seconds % 60);
    char text[64];
    if (days > 0)
        std::snprintf(text, sizeof text, "%llu.%02u:%02u:%02u", static_cast<unsigned long long>(days), hours,
                      minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, minutes, secs);
    return text;
}

std::string DateTimeText(std::uint64_t ticks) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::uint64_t seconds = ticks / kTicksPerSecond;
    CivilDate date = DateOfDay(seconds / kSecondsPerDay);
    unsigned secondOfDay = static_cast<unsigned>(seconds % kSecondsPerDay);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld %s %02u %02u:%02u", static_cast<long long>(date.year),
                  kMonths[date.month - 1], date.day, secondOfDay / 3600, secondOfDay / 60 % 60);
    return text;
}

}  // namespace

std::string PropertyFileTimeText(std::uint64_t fileTime) {
    if (fileTime == 0) return "-";
    if (fileTime < kTicksTo1900) return DurationText(fileTime);
    return DateTimeText(fileTime);
}
