/*
 * Tests conversions between Unix seconds, file times and calendar fields under chosen time zones.
 * The TimeZone fixture saves TZ before each test and restores it afterwards. Each change of TZ is
 * followed by ResetLocalTimeCache so that later conversions use the zone just set. Cached
 * conversions are checked second by second against localtime_r, and splitting and joining are
 * checked as inverses across several centuries.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/FileTime.h"

namespace {

// Runs a test in a given time zone and puts the process's zone back afterwards.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        if (tz) savedZone_ = tz;
    }
    void TearDown() override {
        if (hadZone_) {
            setenv("TZ", savedZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        ResetLocalTimeCache();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        ResetLocalTimeCache();
    }
    // The local FileTime of a UTC second, computed without the cache.
    static FileTime Expected(std::int64_t unixSeconds) {
        // Adds the zone's tm_gmtoff to the UTC second, moves the count to the 1601 origin and
        // scales it to ticks. Under EST in January the offset is -18000.
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        localtime_r(&t, &local);
        return (unixSeconds + local.tm_gmtoff + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond;
    }

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

FileTime Join(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    CalendarTime c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    c.milliseconds = ms;
    // A failed join is reported through EXPECT_TRUE in the calling test, and the value is returned
    // either way.
    FileTime t = -1;
    EXPECT_TRUE(JoinFileTime(c, t));
    return t;
}

TEST_F(TimeZone, UtcInstantsBecomeLocalTimesWithTheOffsetOfTheirOwnSeason) {
    Use("EST5EDT,M3.2.0,M11.1.0");
    // 2009-01-10 12:00 UTC is 07:00 EST; 2009-07-10 12:00 UTC is 08:00 EDT.
    EXPECT_EQ(LocalFileTimeFromUnix(1231588800), Join(2009, 1, 10, 7));
    EXPECT_EQ(LocalFileTimeFromUnix(1247227200), Join(2009, 7, 10, 8));
    struct timespec withFraction {1231588800, 589'123'456};
    // The 589,123,456 nanoseconds add 5,891,234 ticks, so a tick is 100 ns and the leftover 56 ns
    // are dropped.
    EXPECT_EQ(LocalFileTimeFromTimespec(withFraction), Join(2009, 1, 10, 7) + 5'891'234);
    // A UTC file time shown in local time.
    EXPECT_EQ(LocalFromUtcFileTime(Join(2009, 1, 10, 12)), Join(2009, 1, 10, 7));
}

// The offset cache must agree with localtime_r on every second around every change of
// offset, also in zones whose changes fall in the middle of a UTC hour.
TEST_F(TimeZone, CachedOffsetsMatchLocaltimeAroundEveryTransition) {
    const char* zones[] = {
        "EST5EDT,M3.2.0,M11.1.0",
        "AAA0BBB-1,M3.5.0/0:30,M10.5.0/1:30",
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    };
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        Use(zone);
        const std::int64_t yearStart = 1609459200;  // 2021-01-01 UTC
        std::vector<std::int64_t> transitions;
        // Steps through 2021 in half-hour strides and compares the offset (local ticks minus UTC
        // ticks) at both ends of each stride. A change anywhere inside a stride is caught,
        // wherever it falls.
        for (std::int64_t t = yearStart; t < yearStart + 366 * 86400; t += 1800)
            if (Expected(t) - t * kFileTimeTicksPerSecond != Expected(t + 1800) - (t + 1800) * kFileTimeTicksPerSecond)
                transitions.push_back(t);
        // Each zone has one change into summer time and one back, so exactly two strides must be
        // found.
        ASSERT_EQ(transitions.size(), 2u);
        for (std::int64_t around : transitions) {
            // Covers every second from an hour before the stride to an hour after its end. Each
            // second is asked twice so that a repeated query, which may be served from the cache,
            // must agree as well.
            for (std::int64_t t = around - 3600; t <= around + 5400; ++t) {
                ASSERT_EQ(LocalFileTimeFromUnix(t), Expected(t)) << "at " << t;
                ASSERT_EQ(LocalFileTimeFromUnix(t), Expected(t)) << "again at " << t;
            }
        }
    }
}

TEST_F(TimeZone, InstantsOutsideTheFileTimeRangeGiveZero) {
    Use("UTC0");
    // Under UTC0 the Unix epoch lands exactly at the 1601-to-1970 offset in ticks.
    EXPECT_EQ(LocalFileTimeFromUnix(0), kSecondsFrom1601To1970 * kFileTimeTicksPerSecond);
    // One second before 1601 lies below the origin, and INT64_MAX / 2 seconds times ticks per
    // second cannot fit in 64 bits; these and INT64_MIN all give 0.
    EXPECT_EQ(LocalFileTimeFromUnix(-kSecondsFrom1601To1970 - 1), 0);
    EXPECT_EQ(LocalFileTimeFromUnix(INT64_MAX / 2), 0);
    EXPECT_EQ(LocalFileTimeFromUnix(INT64_MIN), 0);
}

TEST(FileTime, CurrentLocalTimeIsNow) {
    // std::time truncates to the whole second, so now may be up to a second ahead plus the time
    // between the calls; two seconds covers that.
    const FileTime before = LocalFileTimeFromUnix(std::time(nullptr));
    const FileTime now = CurrentLocalFileTime();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 2 * kFileTimeTicksPerSecond);
}

TEST(FileTime, SplitAndJoinAreInverseAcrossTheCalendar) {
    struct Case {
        // weekDay counts from Sunday as 0, as the expectations show: Monday 1, Tuesday 2, Thursday
        // 4, Saturday 6.
        int year, month, day, hour, minute, second, ms, weekDay;
    };
    const Case cases[] = {
        {1601, 1, 1, 0, 0, 0, 0, 1},        // the origin, a Monday
        {1970, 1, 1, 0, 0, 0, 0, 4},        // Thursday
        {2000, 2, 29, 23, 59, 59, 999, 2},  // leap day of a century leap year
        {2009, 3, 14, 9, 26, 53, 589, 6},
        {2100, 12, 31, 12, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        const FileTime t = Join(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms);
        CalendarTime split;
        ASSERT_TRUE(SplitFileTime(t, split));
        EXPECT_EQ(split.year, c.year);
        EXPECT_EQ(split.month, c.month);
        EXPECT_EQ(split.day, c.day);
        EXPECT_EQ(split.hour, c.hour);
        EXPECT_EQ(split.minute, c.minute);
        EXPECT_EQ(split.second, c.second);
        EXPECT_EQ(split.milliseconds, c.ms);
        EXPECT_EQ(split.weekDay, c.weekDay) << c.year;
    }
    // The calendar origin joins to tick 0.
    EXPECT_EQ(Join(1601, 1, 1), 0);
    CalendarTime untouched;
    // Negative file times fall before the origin and cannot be split.
    EXPECT_FALSE(SplitFileTime(-1, untouched));
}

TEST(FileTime, JoinRejectsDatesThatDoNotExist) {
    CalendarTime c;
    FileTime t = 0;
    c.year = 2001, c.month = 2, c.day = 29;
    EXPECT_FALSE(JoinFileTime(c, t));
    // 1900 is divisible by 100 but not by 400, so it has no February 29; 2000 is divisible by 400
    // and has one.
    c.year = 1900;  // not a leap year either
    EXPECT_FALSE(JoinFileTime(c, t));
    c.year = 2000;
    EXPECT_TRUE(JoinFileTime(c, t));
    // Fields are reset before each check so that values set by earlier checks do not carry over.
    c = CalendarTime{};
    c.month = 13;
    EXPECT_FALSE(JoinFileTime(c, t));
    c = CalendarTime{};
    // 1600 comes before the 1601 origin and is refused.
    c.year = 1600;
    EXPECT_FALSE(JoinFileTime(c, t));
    c = CalendarTime{};
    c.hour = 24;
    EXPECT_FALSE(JoinFileTime(c, t));
}

}  // namespace
