#pragma once
// The few services of the program the statistics rely on, in one place: the local clock and
// calendar, the locale's first day of the week, the date text of descriptions, the language
// section of the category titles and the application-wide settings that remember
// association colours.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Props.h"

using FileTime = std::int64_t;  // local time, 100-ns units since 1601-01-01

struct LocalDate {
    int year = 1601;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekDay = 1;  // 0 = Sunday .. 6 = Saturday
};

inline constexpr FileTime kTicksPerDay = 86'400LL * 10'000'000LL;

// The calendar date of a local time; false for a negative time.
bool SplitLocalDate(FileTime time, LocalDate& out);
// Midnight at the start of a date; false when the date does not exist or lies before 1601.
bool JoinLocalDate(int year, int month, int day, FileTime& out);

FileTime LocalNow();
// 0 = Sunday .. 6 = Saturday.
int LocaleFirstDayOfWeek();

// A time as the date of descriptions ("03/14/2009").
std::string DateText(FileTime time);
// A language text with one "%s" filled safely; the built-in default when the text does not
// fit.
std::string FillLanguageText(std::string_view text, std::string_view builtInDefault, std::string_view argument);
// Copies a section of the active language into target; false (target empty) when missing.
bool LoadLanguageSection(std::string_view section, DProps& target);
// The process-wide settings list.
DProps& ApplicationSettings();
