#pragma once
// Sizes, counts, dates, times and ages in the few shapes every view shows ("88.8 MB",
// "03/14/2009 09:26:53", "3 days"), and the small text helpers behind them.
//
// Displayed fractions are rounded half away from zero. The decimal separator is the one of
// the process's numeric locale ("." in the "C" locale). Month and day names come from the
// process's time locale. Language texts are filled with FormatLang (LangFormat.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FileTime.h"
#include "LangFormat.h"
#include "Props.h"

// Kinds of FormatValue.
namespace valuekind {
inline constexpr int kSize = 0;              // "88.8 MB"
inline constexpr int kInteger = 1;           // "-1234"
inline constexpr int kDate = 2;              // "MM/dd/yyyy" or "yyyy/MM/dd"
inline constexpr int kShortDate = 3;         // "MM/dd/yy" or "yy/MM/dd"
inline constexpr int kDateTime = 4;          // date as kDate, "HH:mm:ss"
inline constexpr int kShortDateTime = 5;     // date as kShortDate, "HH:mm"
inline constexpr int kSortableDateTime = 6;  // "yyyy-MM-dd HH:mm:ss"
inline constexpr int kTime = 7;              // "HH:mm:ss"
inline constexpr int kAge = 8;               // a duration in 100-ns units: "59 sec", "1.1 yr"
}  // namespace valuekind

// Half away from zero, to a 64-bit integer.
std::int64_t RoundHalfAway(double value);
// a / b, or 0 when |b| is below a tiny epsilon.
double SafeDivide(double a, double b);

// The value in the shape of its kind. Sizes get " K", " MB", " GB" or " TB" when appendUnit
// is set (never for 0 or negative sizes). Date kinds show "-" for a time of 0 (or below) and
// put the month first when the global setting "format.date" begins with "M", else the year.
// Age unit words come from the language list "globals" ("time.gone.s" ...). Any other kind
// shows the value with up to 3 decimals, trailing zeros removed.
std::string FormatValue(int kind, std::int64_t value, bool appendUnit = true);

// The value with exactly `decimals` decimals (0..20). With trim, trailing zeros after the
// decimal separator and then a separator left at the end are removed. reread receives the
// text read back as a number.
std::string FormatNumber(double value, int decimals, bool trim = false, double* reread = nullptr);

// Date and time pictures, as users know them from their system settings:
//   date: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name),
//         y yy (two-digit year), yyyy (year)
//   time: h hh (12-hour), H HH (24-hour), m mm, s ss, t tt (first letter / whole AM-PM text)
// Text in single quotes is copied as it is; '' gives a single quote. Every other character
// is copied. A date picture copies time letters, and a time picture date letters.
std::string FormatDatePicture(const CalendarTime& time, std::string_view picture);
std::string FormatTimePicture(const CalendarTime& time, std::string_view picture);

// The date part (datePicture; "" means "yyyy.MM.dd") and the time part (timePicture; ""
// means "HH:mm:ss") joined by a blank; a null picture leaves its part out. No time means
// the current local time; with convertToLocal the time is taken as UTC and converted. At
// most 255 bytes; empty for a negative time.
std::string FormatFileTime(std::optional<FileTime> time, const char* datePicture, const char* timePicture,
                           bool convertToLocal = false);
// As FormatFileTime, with the given separator, "HH:mm:ss.ff" as the default time picture,
// and the first run of "f" in the time text replaced by fractions of the second: "f"
// tenths, "ff" hundredths, "fff" or longer milliseconds (replacing three characters).
std::string FormatFileTimeEx(std::optional<FileTime> time, const char* datePicture, const char* timePicture,
                             std::string_view separator, bool convertToLocal = false);

// Fixed-layout time stamp, e.g. kind 1 "2009.03.14 09:26:53":
//   0 minutes, 1 seconds, 10 tenths, 1000 milliseconds, any other kind hundredths
// ("2009.03.14 09:26:53:58"). No time means the current local time.
std::string FormatStamp(int kind, std::optional<FileTime> time = std::nullopt);

// Calendar fields of the time (the current local time when none is given), written into
// target as "year", "month", "day", "week" (0 = Sunday), "hour", "min", "sec" and "cs" (the
// milliseconds) and copied to out. False for a negative time.
bool SplitTime(std::optional<FileTime> time, DProps* target, CalendarTime* out = nullptr);

// How wide a text is drawn, in pixels, in some font.
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual int TextWidth(std::string_view text) const = 0;
};

// Shortens a text wider than width to a cut text and "...". Texts of 9 characters or fewer
// are left; the cut never goes below 10 characters. Characters are UTF-8 code points. False
// when the text was left as it was.
bool FitText(const ITextMeasure& measure, int width, std::string& text);

// "42% of all files" for part of whole ("status.perc.val" of the language section), or
// "< 1% of all files" ("status.perc.val.0") when the share lies strictly between 0 and 1.
std::string FormatPercent(double part, double whole, std::string_view section = "globals");

// printf into target; a null picture leaves the target as it was. For pictures written in
// the code only: language texts go through FormatLang.
const std::string& FormatText(std::string& target, const char* picture, ...) __attribute__((format(printf, 2, 3)));
