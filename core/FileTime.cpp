#include "FileTime.h"

#include <atomic>
#include <limits>

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 (the civil-calendar origin used below) to 1970-01-01.
constexpr std::int64_t kDaysFromCivilOriginTo1970 = 719468;
// Largest whole second a FileTime can hold, counted from 1970.
constexpr std::int64_t kMaxUnixSecond =
    std::numeric_limits<FileTime>::max() / kFileTimeTicksPerSecond - kSecondsFrom1601To1970 - 1;

// The offset cache: one slot per UTC day, direct-mapped over about 22 years, so the times
// of a whole tree stay cached. A slot packs the day (low 40 bits) above the offset biased
// into 24 bits, so one atomic load reads a consistent pair and an empty slot (0) never
// matches.
constexpr int kCacheSlots = 8192;
constexpr std::uint64_t kDayMask = (std::uint64_t{1} << 40) - 1;
constexpr std::int64_t kOffsetBias = 0x800000;
std::atomic<std::uint64_t> offsetCache[kCacheSlots];

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t OffsetFromLocaltime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDaysFromCivilOriginTo1970;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += kDaysFromCivilOriginTo1970;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::int64_t UtcOffsetSeconds(std::int64_t unixSeconds) {
    const std::int64_t day = FloorDiv(unixSeconds, kSecondsPerDay);
    const std::uint64_t dayKey = static_cast<std::uint64_t>(day) & kDayMask;
    std::atomic<std::uint64_t>& slot = offsetCache[dayKey % kCacheSlots];
    const std::uint64_t packed = slot.load(std::memory_order_relaxed);
    if (packed != 0 && (packed >> 24) == dayKey)
        return static_cast<std::int64_t>(packed & 0xFFFFFF) - kOffsetBias;

    // Zones change their offset at most once a day (twice a year in practice); when the
    // day's first and last second agree, the whole day shares the offset and may be cached.
    // A day with a change is computed second by second.
    const std::int64_t first = OffsetFromLocaltime(day * kSecondsPerDay);
    const std::int64_t last = OffsetFromLocaltime(day * kSecondsPerDay + kSecondsPerDay - 1);
    if (first != last) return OffsetFromLocaltime(unixSeconds);
    if (first > -kOffsetBias && first < kOffsetBias)
        slot.store((dayKey << 24) | static_cast<std::uint64_t>(first + kOffsetBias), std::memory_order_relaxed);
    return first;
}

void ResetLocalTimeCache() {
    tzset();
    for (auto& slot : offsetCache) slot.store(0, std::memory_order_relaxed);
}

FileTime LocalFileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    // Keep a day of margin on both ends for the zone offset.
    if (seconds < -kSecondsFrom1601To1970 + kSecondsPerDay || seconds > kMaxUnixSecond - kSecondsPerDay) return 0;
    const std::int64_t local = seconds + UtcOffsetSeconds(seconds);
    if (local < -kSecondsFrom1601To1970) return 0;
    const std::int64_t sub = nanoseconds >= 0 && nanoseconds < 1'000'000'000 ? nanoseconds / 100 : 0;
    return (local + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond + sub;
}

FileTime LocalFileTimeFromTimespec(const struct timespec& utc) {
    return LocalFileTimeFromUnix(utc.tv_sec, utc.tv_nsec);
}

FileTime CurrentLocalFileTime() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return LocalFileTimeFromTimespec(now);
}

FileTime LocalFromUtcFileTime(FileTime utc) {
    if (utc <= 0) return utc;
    const std::int64_t seconds = utc / kFileTimeTicksPerSecond - kSecondsFrom1601To1970;
    const std::int64_t shifted = utc + UtcOffsetSeconds(seconds) * kFileTimeTicksPerSecond;
    // Near either end of the range the shift could leave it; keep the value unshifted then.
    return shifted > 0 ? shifted : utc;
}

bool SplitFileTime(FileTime time, CalendarTime& out) {
    if (time < 0) return false;
    const std::int64_t totalSeconds = time / kFileTimeTicksPerSecond - kSecondsFrom1601To1970;
    const std::int64_t days = FloorDiv(totalSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = totalSeconds - days * kSecondsPerDay;
    std::int64_t year = 0;
    CalendarTime c;
    CivilFromDays(days, year, c.month, c.day);
    c.year = static_cast<int>(year);
    std::int64_t weekDay = (days + 4) % 7;  // 1970-01-01 was a Thursday
    c.weekDay = static_cast<int>(weekDay < 0 ? weekDay + 7 : weekDay);
    c.hour = static_cast<int>(secondOfDay / kSecondsPerHour);
    c.minute = static_cast<int>(secondOfDay / 60 % 60);
    c.second = static_cast<int>(secondOfDay % 60);
    c.milliseconds = static_cast<int>(time % kFileTimeTicksPerSecond / kFileTimeTicksPerMs);
    out = c;
    return true;
}

bool JoinFileTime(const CalendarTime& c, FileTime& out) {
    if (c.year < 1601 || c.year > 30000 || c.month < 1 || c.month > 12) return false;
    if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return false;
    if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59) return false;
    if (c.milliseconds < 0 || c.milliseconds > 999) return false;
    const std::int64_t days = DaysFromCivil(c.year, c.month, c.day);
    const std::int64_t seconds = days * kSecondsPerDay + c.hour * kSecondsPerHour + c.minute * 60 + c.second;
    out = (seconds + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond + c.milliseconds * kFileTimeTicksPerMs;
    return true;
}
