/*
 * Turns numbers, sizes, ages and FileTime values into display text, using the current C locale for
 * the decimal separator, day and month names and AM/PM markers, and language texts for unit words.
 * Numbers go through FormatNumber, which rounds ties away from zero by way of FixedHalfAway.
 * FormatValue picks a size, integer, age or date formatter from a valuekind code. Date and time
 * pictures are expanded one run of equal letters at a time by FormatPicture. FormatFileTime and
 * FormatFileTimeEx split a FileTime with SplitFileTime, join the date and time parts, and cap the
 * text at 255 bytes without splitting a UTF-8 character.
 */
#include "Format.h"

#include <langinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Language.h"

namespace {

constexpr int kMaxDecimals = 20;
constexpr double kDivisionEpsilon = 1e-12;
constexpr size_t kMaxTimeTextBytes = 255;

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

// Pops trailing continuation bytes and then their lead byte, so one whole UTF-8 character goes.
void RemoveLastCharacter(std::string& text) {
    while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

std::string CutToBytes(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
    text.resize(cut);
    return text;
}

std::string_view DecimalSeparator() {
    // The radix of the LC_NUMERIC locale in force; an empty answer falls back to ".".
    const char* radix = nl_langinfo(RADIXCHAR);
    return radix && *radix ? std::string_view(radix) : std::string_view(".");
}

// Adds one to a string of decimal digits.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when every digit was 9. Example: "0999" becomes "1000", and "99" becomes "100".
    digits.insert(digits.begin(), '1');
}

// The digits of magnitude rounded half away from zero to `decimals` places, without the
// separator, from the exact decimal expansion printf gives (glibc prints exact digits).
// Fifty digits beyond the last kept one are more than any double needs to tell a tie from
// a value next to it.
std::string ExactRoundedDigits(double magnitude, int decimals) {
    // At most 309 integer digits, a separator and 70 decimals.
    char buffer[512];
    const int size = std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 50, magnitude);
    const std::string_view expansion(buffer, size > 0 ? std::min(static_cast<size_t>(size), sizeof buffer - 1) : 0);

    std::string digits;
    size_t i = 0;
    while (i < expansion.size() && expansion[i] >= '0' && expansion[i] <= '9') digits += expansion[i++];
    while (i < expansion.size() && !(expansion[i] >= '0' && expansion[i] <= '9')) ++i;  // the separator
    const std::string_view fraction = std::string_view(expansion).substr(i);
    digits += fraction.substr(0, static_cast<size_t>(decimals));
    // A digit of 5 or more after the kept places rounds the magnitude up, which is half away from
    // zero. Example: 0.125 at 2 places prints as "0.12500…", its next digit is '5', and "012"
    // becomes "013".
    if (fraction.size() > static_cast<size_t>(decimals) && fraction[static_cast<size_t>(decimals)] >= '5')
        IncrementDigits(digits);
    return digits;
}

// printf("%.Nf") with ties rounded away from zero instead of to even.
std::string FixedHalfAway(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    static constexpr double kPowersOf10[kMaxDecimals + 1] = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * kPowersOf10[decimals];
    std::string digits;
    // Below 2^52 the scaled value fits exactly in the uint64 conversion. Values near an exact
    // half, or too large, fall through to the slower exact expansion.
    if (scaled < 0x1p52) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        // The product may be off by an ulp or two: only clear cases take this quick road.
        if (std::fabs(fraction - 0.5) > scaled * 0x1p-48)
            digits = std::to_string(static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0));
    }
    if (digits.empty()) digits = ExactRoundedDigits(magnitude, decimals);
    // Pads so that there is at least one integer digit. Example: 0.05 at 2 places gives digits
    // "5", padded to "005", which shows as "0.05".
    if (digits.size() < static_cast<size_t>(decimals) + 1) digits.insert(0, decimals + 1 - digits.size(), '0');

    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    // The sign is dropped when every digit is zero, so -0.001 at 2 places shows "0.00" rather than
    // "-0.00".
    std::string out = std::signbit(value) && !zero ? "-" : "";
    out.append(digits, 0, digits.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        out += DecimalSeparator();
        out.append(digits, digits.size() - static_cast<size_t>(decimals), std::string::npos);
    }
    return out;
}

void AppendPadded(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

// The first character of a UTF-8 text.
std::string_view FirstCharacter(std::string_view text) {
    size_t end = text.empty() ? 0 : 1;
    while (end < text.size() && IsContinuationByte(text[end])) ++end;
    return text.substr(0, end);
}

std::string_view LocaleText(nl_item item) {
    const char* text = nl_langinfo(item);
    return text ? std::string_view(text) : std::string_view();
}

// A run of 1 or 2 letters gives a zero-padded number. For d and M, a run of 3 gives the
// abbreviated name and a longer run gives the full name. For y, a run of 3 or more gives the
// four-digit year. An out-of-range month or weekday appends nothing, but the run still counts as
// an element and is not copied literally.
bool AppendDateElement(char letter, size_t run, const CalendarTime& t, std::string& out) {
    const bool validMonth = t.month >= 1 && t.month <= 12;
    const bool validWeekDay = t.weekDay >= 0 && t.weekDay <= 6;
    switch (letter) {
        case 'd':
            if (run <= 2) {
                AppendPadded(out, t.day, static_cast<int>(run));
            } else if (validWeekDay) {
                out += LocaleText(static_cast<nl_item>((run == 3 ? ABDAY_1 : DAY_1) + t.weekDay));
            }
            return true;
        case 'M':
            if (run <= 2) {
                AppendPadded(out, t.month, static_cast<int>(run));
            } else if (validMonth) {
                out += LocaleText(static_cast<nl_item>((run == 3 ? ABMON_1 : MON_1) + t.month - 1));
            }
            return true;
        case 'y':
            if (run <= 2) {
                // Two-digit year, for example 2024 becomes "24".
                AppendPadded(out, t.year % 100, static_cast<int>(run));
            } else {
                AppendPadded(out, t.year, 4);
            }
            return true;
        default:
            return false;
    }
}

bool AppendTimeElement(char letter, size_t run, const CalendarTime& t, std::string& out) {
    // Any run of two or more letters pads to width 2 once; for example, "HHH" at 9 o'clock gives
    // "09", not three fields.
    const int width = run >= 2 ? 2 : 1;
    switch (letter) {
        case 'h':
            // The 12-hour clock shows midnight and noon as 12 and 13:00 as 1.
            AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, width);
            return true;
        case 'H':
            AppendPadded(out, t.hour, width);
            return true;
        case 'm':
            AppendPadded(out, t.minute, width);
            return true;
        case 's':
            AppendPadded(out, t.second, width);
            return true;
        case 't': {
            const std::string_view marker = LocaleText(t.hour < 12 ? AM_STR : PM_STR);
            // A single 't' gives only the first UTF-8 character of the AM/PM marker.
            out += run == 1 ? FirstCharacter(marker) : marker;
            return true;
        }
        default:
            return false;
    }
}

enum class PictureKind { Date, Time };

std::string FormatPicture(const CalendarTime& time, std::string_view picture, PictureKind kind) {
    std::string out;
    size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted literal text; a doubled quote stands for one quote, inside or outside.
            ++i;
            if (i < picture.size() && picture[i] == '\'') {
                out += '\'';
                ++i;
                continue;
            }
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const bool element = kind == PictureKind::Date ? AppendDateElement(c, run, time, out)
                                                       : AppendTimeElement(c, run, time, out);
        if (!element) out.append(picture.substr(i, run));
        i += run;
    }
    return out;
}

std::string FormatSize(std::int64_t value, bool appendUnit) {
    static constexpr const char* kUnits[] = {"", "K", "MB", "GB", "TB"};
    // Example: 5,000,000 is 4882.8 K at the second step, then 4.768 MB at the third, whose rounded
    // value 5 is below 10, so it shows with 2 decimals as "4.77 MB".
    if (value == 0) return "0";
    int unit = 0;
    std::int64_t x = value;
    double f = static_cast<double>(value);
    std::string text;
    while (unit < 5) {
        if (x >= 1000) {
            // A value from 1000 to 1023 moves up a unit at once rather than showing four digits;
            // 1010 becomes "1.0 K".
            if (x < 1024 && unit < 4) {
                text = FormatNumber(static_cast<double>(x) / 1024.0, unit == 0 ? 1 : 2, false);
                ++unit;
            }
        } else if (x >= 100) {
            text = std::to_string(x);
        } else if (unit == 0) {
            text = FormatNumber(f, 0, true);
        } else if (unit == 1) {
            text = FormatNumber(f, 1, false);
        } else {
            text = FormatNumber(f, x >= 10 ? 1 : 2, false);
        }
        if (!text.empty()) break;
        ++unit;
        f = static_cast<double>(value) / std::pow(1024.0, unit);
        x = RoundHalfAway(f);
    }
    // Reached when even the TB step stays at 1000 or more; the value is then shown as whole TB.
    if (text.empty()) {
        unit = 4;
        text = std::to_string(RoundHalfAway(static_cast<double>(value) / std::pow(1024.0, 4)));
    }
    if (appendUnit && unit > 0) {
        text += ' ';
        text += kUnits[unit];
    }
    return text;
}

std::string AgeText(std::uint64_t count, const char* key, const char* builtIn) {
    return std::to_string(count) + " " + LangText("globals", key, builtIn);
}

std::string FormatAge(std::int64_t value) {
    // Negating through unsigned keeps the most negative int64 from overflowing.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::uint64_t s = magnitude / static_cast<std::uint64_t>(kFileTimeTicksPerSecond);
    if (s == 0) return {};
    if (s < 60) return AgeText(s, "time.gone.s", "s");
    if (s < 3600) return AgeText(s / 60, "time.gone.m", "m");
    if (s < 86400) return AgeText(s / 3600, "time.gone.h", "h");
    // Up to 31 days are shown in days. Up to 365 days, months count as 30.5 days each, so 45 days
    // show as "1 mo".
    if (s < 2678400) return AgeText(s / 86400, "time.gone.d", "d");
    if (s < 31536000) {
        const double months = static_cast<double>(s / 86400) / 30.5;
        return AgeText(static_cast<std::uint64_t>(RoundHalfAway(months)), "time.gone.mo", "mo");
    }
    // Years here count 365.5 days each and keep one decimal. 2147483647 seconds or more gives
    // empty text, as does any age under one second.
    if (s < 2147483647) {
        const double years = static_cast<double>(s) / 31579200.0;
        const std::string unit = years < 2 ? LangText("globals", "time.gone.yr", "yr")
                                           : LangText("globals", "time.gone.yrs", "yrs");
        return FormatNumber(years, 1, false) + " " + unit;
    }
    return {};
}

bool MonthFirst() {
    DProps& settings = GlobalSettings();
    // The settings object is locked while its "format.date" picture is read.
    DAutoLock guard(settings.LockObject());
    const char* picture = settings.Get("format.date");
    return picture && picture[0] == 'M';
}

std::string FormatDateKind(int kind, FileTime time) {
    // Zero or negative times show as "-". Sortable and time-only kinds ignore the month-first
    // setting.
    if (time <= 0) return "-";
    if (kind == valuekind::kSortableDateTime) return FormatFileTime(time, "yyyy-MM-dd", "HH:mm:ss");
    if (kind == valuekind::kTime) return FormatFileTime(time, nullptr, "HH:mm:ss");
    const bool monthFirst = MonthFirst();
    const char* date = monthFirst ? "MM/dd/yyyy" : "yyyy/MM/dd";
    const char* shortDate = monthFirst ? "MM/dd/yy" : "yy/MM/dd";
    switch (kind) {
        case valuekind::kDate: return FormatFileTime(time, date, nullptr);
        case valuekind::kShortDate: return FormatFileTime(time, shortDate, nullptr);
        case valuekind::kDateTime: return FormatFileTime(time, date, "HH:mm:ss");
        default: return FormatFileTime(time, shortDate, "HH:mm");
    }
}

}  // namespace

// NaN gives 0. The clamps are needed because 2^63 is just past the int64 maximum, while -2^63
// itself still converts exactly.
std::int64_t RoundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);  // halves go away from zero
    if (rounded >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    if (rounded < -0x1p63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

double SafeDivide(double a, double b) {
    // A divisor with magnitude under 1e-12 gives 0 instead of a huge or infinite quotient.
    return std::fabs(b) < kDivisionEpsilon ? 0.0 : a / b;
}

std::string FormatValue(int kind, std::int64_t value, bool appendUnit) {
    switch (kind) {
        case valuekind::kSize: return FormatSize(value, appendUnit);
        case valuekind::kInteger: return std::to_string(value);
        case valuekind::kDate:
        case valuekind::kShortDate:
        case valuekind::kDateTime:
        case valuekind::kShortDateTime:
        case valuekind::kSortableDateTime:
        case valuekind::kTime: return FormatDateKind(kind, value);
        case valuekind::kAge: return FormatAge(value);
        default: return FormatNumber(static_cast<double>(value), 3, true);
    }
}

std::string FormatNumber(double value, int decimals, bool trim, double* reread) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text = FixedHalfAway(value, decimals);
    const std::string_view separator = DecimalSeparator();
    const size_t separatorAt = text.find(separator);
    // Trimming drops trailing fraction zeros and then a bare separator, so "1.500" becomes "1.5"
    // and "2.000" becomes "2".
    if (trim && text.size() > 1 && separatorAt != std::string::npos) {
        size_t end = text.size();
        while (end > separatorAt + separator.size() && text[end - 1] == '0') --end;
        if (end == separatorAt + separator.size()) end = separatorAt;
        text.resize(end);
    }
    if (reread) *reread = std::atof(text.c_str());
    return text;
}

std::string FormatDatePicture(const CalendarTime& time, std::string_view picture) {
    return FormatPicture(time, picture, PictureKind::Date);
}

std::string FormatTimePicture(const CalendarTime& time, std::string_view picture) {
    return FormatPicture(time, picture, PictureKind::Time);
}

namespace {

// Shared by FormatFileTime and FormatFileTimeEx: the calendar fields of the time to show.
bool CalendarOf(std::optional<FileTime> time, bool convertToLocal, CalendarTime& out) {
    // A missing time means now, already local, so only supplied times are converted.
    FileTime t = time ? *time : CurrentLocalFileTime();
    if (time && convertToLocal) t = LocalFromUtcFileTime(t);
    return SplitFileTime(t, out);
}

std::string JoinDateAndTime(const CalendarTime& c, const char* datePicture, const char* timePicture,
                            std::string_view separator, const char* defaultTimePicture) {
    std::string out;
    // A null picture leaves its part out, while an empty picture uses the default one.
    if (datePicture) out = FormatDatePicture(c, *datePicture ? datePicture : "yyyy.MM.dd");
    if (timePicture) {
        if (datePicture) out += separator;
        out += FormatTimePicture(c, *timePicture ? timePicture : defaultTimePicture);
    }
    return out;
}

}  // namespace

std::string FormatFileTime(std::optional<FileTime> time, const char* datePicture, const char* timePicture,
                           bool convertToLocal) {
    CalendarTime c;
    if (!CalendarOf(time, convertToLocal, c)) return {};
    return CutToBytes(JoinDateAndTime(c, datePicture, timePicture, " ", "HH:mm:ss"), kMaxTimeTextBytes);
}

std::string FormatFileTimeEx(std::optional<FileTime> time, const char* datePicture, const char* timePicture,
                             std::string_view separator, bool convertToLocal) {
    CalendarTime c;
    if (!CalendarOf(time, convertToLocal, c)) return {};
    std::string date = datePicture ? JoinDateAndTime(c, datePicture, nullptr, "", "") : std::string();
    std::string clock = timePicture ? FormatTimePicture(c, *timePicture ? timePicture : "HH:mm:ss.ff") : std::string();

    // FormatTimePicture leaves 'f' as literal text, so the first run of f's is replaced here: one
    // f gives tenths and two give hundredths. A longer run has only its first three f's replaced,
    // with milliseconds. Example: 450 ms with ".ff" gives ".45".
    const size_t fAt = clock.find('f');
    if (fAt != std::string::npos) {
        size_t run = 1;
        while (fAt + run < clock.size() && clock[fAt + run] == 'f') ++run;
        char fraction[16];
        if (run == 1) {
            std::snprintf(fraction, sizeof fraction, "%01d", c.milliseconds / 100);
        } else if (run == 2) {
            std::snprintf(fraction, sizeof fraction, "%02d", c.milliseconds / 10);
        } else {
            run = 3;
            std::snprintf(fraction, sizeof fraction, "%03d", c.milliseconds);
        }
        clock.replace(fAt, run, fraction);
    }
    std::string out = date;
    if (datePicture && timePicture) out += separator;
    out += clock;
    return CutToBytes(std::move(out), kMaxTimeTextBytes);
}

std::string FormatStamp(int kind, std::optional<FileTime> time) {
    CalendarTime c;
    if (!SplitFileTime(time ? *time : CurrentLocalFileTime(), c)) return {};
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    std::string out(buffer, static_cast<size_t>(n));
    // Kind 0 stops at minutes and kind 1 at seconds. Kind 10 adds tenths, kind 1000 adds
    // milliseconds, and any other kind adds hundredths.
    if (kind == 0) return out;
    n = std::snprintf(buffer, sizeof buffer, ":%02d", c.second);
    out.append(buffer, static_cast<size_t>(n));
    if (kind == 1) return out;
    if (kind == 10) {
        n = std::snprintf(buffer, sizeof buffer, ":%01d", c.milliseconds / 100);
    } else if (kind == 1000) {
        n = std::snprintf(buffer, sizeof buffer, ":%03d", c.milliseconds);
    } else {
        n = std::snprintf(buffer, sizeof buffer, ":%02d", c.milliseconds / 10);
    }
    out.append(buffer, static_cast<size_t>(n));
    return out;
}

bool SplitTime(std::optional<FileTime> time, DProps* target, CalendarTime* out) {
    CalendarTime c;
    if (!SplitFileTime(time ? *time : CurrentLocalFileTime(), c)) return false;
    if (target) {
        target->PutLong("year", c.year);
        target->PutLong("month", c.month);
        target->PutLong("day", c.day);
        target->PutLong("week", c.weekDay);
        target->PutLong("hour", c.hour);
        target->PutLong("min", c.minute);
        target->PutLong("sec", c.second);
        target->PutLong("cs", c.milliseconds);
    }
    if (out) *out = c;
    return true;
}

bool FitText(const ITextMeasure& measure, int width, std::string& text) {
    if (measure.TextWidth(text) <= width) return false;
    size_t characters = CharacterCount(text);
    // Texts of nine characters or fewer are left as they are, even when too wide. Longer texts
    // lose characters from the end until, with "..." added, they fit or ten characters remain.
    // True means the text was shortened.
    if (characters <= 9) return false;
    const int available = width - measure.TextWidth("...");
    std::string cut = text;
    while (characters > 10 && measure.TextWidth(cut) > available) {
        RemoveLastCharacter(cut);
        --characters;
    }
    text = cut + "...";
    return true;
}

std::string FormatPercent(double part, double whole, std::string_view section) {
    const double share = SafeDivide(100.0 * part, whole);
    // Any share strictly between 0 and 1 percent, such as 0.5, shows as the "< 1%" text instead of
    // rounding to 0 or 1.
    if (share > 0 && share < 1) return LangText(section, "status.perc.val.0", "< 1% of all files");
    static constexpr std::string_view kBuiltIn = "%ld%% of all files";
    return FormatLang(LangText(section, "status.perc.val", kBuiltIn), kBuiltIn, {RoundHalfAway(share)});
}

const std::string& FormatText(std::string& target, const char* picture, ...) {
    if (!picture) return target;
    va_list args;
    va_start(args, picture);
    va_list copy;
    // The first vsnprintf consumes its va_list, so the measuring pass uses a copy and the real
    // pass uses the original.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, picture, copy);
    va_end(copy);
    if (size >= 0) {
        // One extra byte holds vsnprintf's terminator, which is cut off afterwards. A formatting
        // error leaves target unchanged.
        std::string text(static_cast<size_t>(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), picture, args);
        text.resize(static_cast<size_t>(size));
        target = std::move(text);
    }
    va_end(args);
    return target;
}
