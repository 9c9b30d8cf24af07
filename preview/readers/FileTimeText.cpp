#include "preview/readers/FileTimeText.h"

#include <cstdint>
#include <cstdio>

#include "core/Format.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kSecondsPerDay = 86'400;
// Days from 1 January 1601 to 1 January 1900: 299 years, 72 of them leap years.
constexpr std::uint64_t kDaysTo1900 = 299 * 365 + 72;
constexpr std::uint64_t kTicksTo1900 = kDaysTo1900 * kSecondsPerDay * kTicksPerSecond;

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

}  // namespace

std::string PropertyFileTimeText(std::uint64_t fileTime) {
    if (fileTime == 0) return "-";
    if (fileTime < kTicksTo1900) return DurationText(fileTime);
    // The stored time is shown as it is, without conversion to local time. A value past the
    // signed range is no time at all and gives no text.
    if (fileTime > static_cast<std::uint64_t>(INT64_MAX)) return {};
    return FormatFileTimeEx(static_cast<FileTime>(fileTime), "yyyy MMM dd", "HH:mm", " ", false);
}
