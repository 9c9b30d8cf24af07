#pragma once
// The time base of reports, snapshots and the log: LOCAL wall-clock time counted in 100-ns
// units since 1601-01-01 00:00, so values read from disk, stored in snapshots and shown to
// the user are the same numbers a user would read on a clock. 0 means "no time".
#include <cstdint>
#include <ctime>

using FileTime = std::int64_t;

inline constexpr FileTime kFileTimeTicksPerSecond = 10'000'000;
inline constexpr FileTime kFileTimeTicksPerMs = 10'000;
// Seconds from 1601-01-01 to the Unix epoch 1970-01-01.
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

// Broken-down calendar time of a FileTime (proleptic Gregorian calendar).
struct CalendarTime {
    int year = 1601;
    int month = 1;         // 1..12
    int day = 1;           // 1..31
    int weekDay = 1;       // 0 = Sunday .. 6 = Saturday (1601-01-01 was a Monday)
    int hour = 0;          // 0..23
    int minute = 0;        // 0..59
    int second = 0;        // 0..59
    int milliseconds = 0;  // 0..999
};

// A UTC instant as stat() gives it, turned into local FileTime with the UTC offset in force
// at that instant (daylight saving included). Called for every scanned file, so the offset
// is cached per day of UTC time. Instants before 1601 or beyond the FileTime range give 0.
FileTime LocalFileTimeFromTimespec(const struct timespec& utc);
FileTime LocalFileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds = 0);

// The current local time.
FileTime CurrentLocalFileTime();

// A FileTime counted in UTC (as some file formats store them) turned into local time.
FileTime LocalFromUtcFileTime(FileTime utc);

// Offset of local time from UTC, in seconds, at the given UTC instant.
std::int64_t UtcOffsetSeconds(std::int64_t unixSeconds);

// Forgets the cached UTC offsets and re-reads the time zone (after TZ changed).
void ResetLocalTimeCache();

// Calendar split of a FileTime; false (and out untouched) for a negative time.
bool SplitFileTime(FileTime time, CalendarTime& out);

// The inverse of SplitFileTime (weekDay is ignored); false when a field is out of its
// range, the day does not exist in that month, or the year is before 1601.
bool JoinFileTime(const CalendarTime& calendar, FileTime& out);
