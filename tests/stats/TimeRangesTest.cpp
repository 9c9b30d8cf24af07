/*
 * Checks how ComputeTimeRangeStarts and KVRStats::PrepareRanges turn a "now" and a first weekday
 * into the start times of the modification-date categories, and the dates their descriptions show.
 * Every time comes from the fixture's Day, so no real clock is read. Tables of cases drive
 * ComputeTimeRangeStarts directly. A KVRStats built at the basic level then checks that FilterFile
 * and the "desc" properties follow the same starts.
 */
#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "stats/TimeRanges.h"

using namespace statstest;

namespace {

// Weekday numbers as ComputeTimeRangeStarts takes them, counting from Sunday as 0.
constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kSaturday = 6;

// With 2024-05-19 a Sunday, the 17th is a Friday: a week starting on Saturday began on the 11th.
// Values outside 0..6 fall back to a Monday start.
TEST(TimeRangesTest, CurrentWeekStartsOnTheLocalesFirstDay) {
    const struct {
        FileTime today;
        int firstDay;
        FileTime weekStart;
    } cases[] = {
        {Day(2024, 5, 19), kMonday, Day(2024, 5, 13)},  // a Sunday: six days earlier
        {Day(2024, 5, 13), kMonday, Day(2024, 5, 13)},  // a Monday: today
        {Day(2024, 5, 19), kSunday, Day(2024, 5, 19)},
        {Day(2024, 5, 18), kSunday, Day(2024, 5, 12)},
        {Day(2024, 5, 17), kSaturday, Day(2024, 5, 11)},
        {Day(2024, 5, 19), 7, Day(2024, 5, 13)},        // out of range: Monday
        {Day(2024, 5, 19), -1, Day(2024, 5, 13)},
    };
    for (const auto& c : cases) {
        // Passing 23:00 of each day shows that the starts come from the local day, not the exact
        // time. Today is still that midnight, end is the next midnight, and last week starts
        // exactly seven days before today, whatever the first weekday.
        const TimeRangeStarts starts = ComputeTimeRangeStarts(c.today + 23 * kHour, c.firstDay);
        EXPECT_EQ(starts.currentWeek, c.weekStart) << c.today << " " << c.firstDay;
        EXPECT_EQ(starts.today, c.today);
        EXPECT_EQ(starts.end, c.today + 24 * kHour);
        EXPECT_EQ(starts.lastWeek, c.today - 7 * 24 * kHour);
    }
}

// A day missing in the earlier month moves to that month's last day, so "last month" never
// covers all files; the descriptions show the same date.
TEST(TimeRangesTest, MonthsAndYearsBackOnDaysTheEarlierMonthLacks) {
    // Each row gives the starts one month, one year and two years before today, where a missing
    // day becomes the last day of the earlier month.
    const struct {
        FileTime today;
        FileTime lastMonth;
        FileTime lastYear;
        FileTime twoYears;
    } cases[] = {
        {Day(2024, 5, 15), Day(2024, 4, 15), Day(2023, 5, 15), Day(2022, 5, 15)},
        {Day(2024, 1, 10), Day(2023, 12, 10), Day(2023, 1, 10), Day(2022, 1, 10)},
        {Day(2024, 3, 31), Day(2024, 2, 29), Day(2023, 3, 31), Day(2022, 3, 31)},
        {Day(2023, 3, 30), Day(2023, 2, 28), Day(2022, 3, 30), Day(2021, 3, 30)},
        {Day(2024, 5, 31), Day(2024, 4, 30), Day(2023, 5, 31), Day(2022, 5, 31)},
        {Day(2024, 2, 29), Day(2024, 1, 29), Day(2023, 2, 28), Day(2022, 2, 28)},
    };
    // Example: 2024-03-31 one month back has no 31 February, so it lands on 2024-02-29. 2024-02-29
    // one year back lands on 2023-02-28.
    for (const auto& c : cases) {
        const TimeRangeStarts starts = ComputeTimeRangeStarts(c.today, kMonday);
        EXPECT_EQ(starts.lastMonth, c.lastMonth) << c.today;
        EXPECT_EQ(starts.lastYear, c.lastYear) << c.today;
        EXPECT_EQ(starts.twoYears, c.twoYears) << c.today;
    }

    // The same clamp through KVRStats: preparing at 01:00 on 31 March makes "md.lamo" start at 29
    // February, inclusive of that midnight and excluding one unit earlier.
    KVRStats stats;
    stats.BuildCategories(false);
    stats.PrepareRanges(Day(2024, 3, 31) + kHour, kMonday);
    EXPECT_EQ(stats.FindCategory("md.lamo")->props.GetString("desc"), "Changes since " + DateText(Day(2024, 2, 29)));
    EXPECT_TRUE(stats.FilterFile("md.lamo", File("a", 1, Day(2024, 2, 29))));
    EXPECT_FALSE(stats.FilterFile("md.lamo", File("a", 1, Day(2024, 2, 29) - 1)));
}

// PrepareRanges needs the category tree, and until it runs the ranges accept any time.
TEST(TimeRangesTest, RangesAndDescriptionsOfThePreparedDay) {
    KVRStats stats;
    // BuildCategories has not run yet, so PrepareRanges reports failure.
    EXPECT_FALSE(stats.PrepareRanges(Now(), kMonday));  // no tree
    stats.BuildCategories(false);
    // Before preparing, every range is open: any known time matches.
    EXPECT_TRUE(stats.FilterFile("md.cuda", File("a", 1, Day(1999, 1, 1))));
    ASSERT_TRUE(stats.PrepareRanges(Now(), kMonday));

    const FileTime today = Day(2024, 5, 15);
    const FileTime tomorrow = Day(2024, 5, 16);
    // "md.cuda" is the half-open span from today's midnight up to, but not including, tomorrow's.
    EXPECT_TRUE(stats.FilterFile("md.cuda", File("a", 1, today)));
    EXPECT_TRUE(stats.FilterFile("md.cuda", File("a", 1, tomorrow - 1)));
    EXPECT_FALSE(stats.FilterFile("md.cuda", File("a", 1, tomorrow)));
    EXPECT_FALSE(stats.FilterFile("md.cuda", File("a", 1, today - 1)));

    // With Now() on Wednesday 15 May and Monday first: the current week began on the 13th, last
    // week on the 8th, last month on 15 April, and the one- and two-year marks fall on 15 May.
    const struct {
        const char* key;
        std::string description;
    } cases[] = {
        {"md.lamo", "Changes since " + DateText(Day(2024, 4, 15))},
        {"md.lawe", "Changes since " + DateText(Day(2024, 5, 8))},
        {"md.cuwe", "Changes since " + DateText(Day(2024, 5, 13))},
        {"md.cuda", "Modified today (" + DateText(today) + ")"},
        {"md.year", "Modified after " + DateText(Day(2023, 5, 15))},
        {"md.2years", "Modified after " + DateText(Day(2022, 5, 15))},
        {"md.old", "Modified before " + DateText(Day(2022, 5, 15))},
    };
    for (const auto& c : cases) EXPECT_EQ(stats.FindCategory(c.key)->props.GetString("desc"), c.description) << c.key;

    // Old files end where the last two years begin: no file is in both.
    EXPECT_TRUE(stats.FilterFile("md.old", File("a", 1, Day(2022, 5, 15) - 1)));
    // The boundary instant belongs to "md.2years" only.
    EXPECT_FALSE(stats.FilterFile("md.old", File("a", 1, Day(2022, 5, 15))));
    EXPECT_TRUE(stats.FilterFile("md.2years", File("a", 1, Day(2022, 5, 15))));
}

}  // namespace
