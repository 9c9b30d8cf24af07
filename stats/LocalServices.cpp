/*
 * Converts between FileTime ticks (100 ns since 1601) and calendar dates with integer day counts
 * over 400-year eras, counted from 1970 and shifted by the seconds from 1601. LocalNow adds the
 * local UTC offset, so its ticks are local time in the same units. The file also formats dates,
 * fills language texts with one %s, and holds process-wide settings. The language section always
 * comes back empty and missing, and the week always starts on Monday.
 */
#include "LocalServices.h"

#include <ctime>

namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr FileTime kTicksPerSecond = 10'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Rounds toward negative infinity. FloorDiv(-1, 400) is -1 where / gives 0, so days before an
    // era start fall in the previous era.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years start in March here, so January and February count to the year before and the leap day
    // ends the year. For 2000-03-01: era 5, dayOfEra 0, giving 730485 - 719468 = 11017 days after
    // 1970-01-01.
    year -= month <= 2;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1..12. JoinLocalDate checks the month before calling, so kDays is never
    // read out of range.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool SplitLocalDate(FileTime time, LocalDate& out) {
    if (time < 0) return false;
    // Times from 1601 to 1970 give negative day counts, which floor division keeps on the right
    // date.
    const std::int64_t daysSince1970 = FloorDiv(time / kTicksPerSecond - kSecondsFrom1601To1970, 86'400);
    std::int64_t year = 0;
    CivilFromDays(daysSince1970, year, out.month, out.day);
    out.year = static_cast<int>(year);
    // Adding 7 before the second modulo keeps the weekday in 0..6 when the day count is negative.
    out.weekDay = static_cast<int>(((daysSince1970 + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    return true;
}

bool JoinLocalDate(int year, int month, int day, FileTime& out) {
    if (year < 1601 || year > 30000 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = (DaysFromCivil(year, month, day) * 86'400 + kSecondsFrom1601To1970) * kTicksPerSecond;
    return true;
}

FileTime LocalNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset east of UTC in seconds. The nanoseconds become 100-ns ticks by
    // dividing by 100.
    return (now.tv_sec + local.tm_gmtoff + kSecondsFrom1601To1970) * kTicksPerSecond + now.tv_nsec / 100;
}

int LocaleFirstDayOfWeek() {
    return 1;  // Monday
}

std::string DateText(FileTime time) {
    LocalDate date;
    if (time <= 0 || !SplitLocalDate(time, date)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
    return text;
}

std::string FillLanguageText(std::string_view text, std::string_view builtInDefault, std::string_view argument) {
    // Copies the format, turning "%%" into "%" and the first "%s" into the argument. Any other
    // percent sequence, a trailing "%" or a second "%s" rejects the format.
    auto fill = [&](std::string_view format, std::string& out) {
        bool filled = false;
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') {
                out += format[i];
                continue;
            }
            if (i + 1 < format.size() && format[i + 1] == '%') {
                out += '%';
            } else if (i + 1 < format.size() && format[i + 1] == 's' && !filled) {
                out += argument;
                filled = true;
            } else {
                return false;
            }
            ++i;
        }
        return true;
    };
    std::string out;
    if (fill(text, out)) return out;
    out.clear();
    // If the built-in default also fails, it is returned unfilled. Example: "Open %s" with "a.txt"
    // gives "Open a.txt", while "%s or %s" falls back.
    return fill(builtInDefault, out) ? out : std::string(builtInDefault);
}

bool LoadLanguageSection(std::string_view section, DProps& target) {
    (void)section;
    target.Clear();
    return false;
}

DProps& ApplicationSettings() {
    // The object is never destroyed at exit, so the reference stays usable while other statics are
    // torn down.
    static DProps* settings = new DProps;
    return *settings;
}
