/*
 * Builds snapshot data file names that carry the report time, total size, type and level, and
 * reads those values back, so a snapshot can be described from its path alone.
 * SnapshotDataFileName formats the name. ParseSnapshotFileName reads the time from fixed digit
 * positions and each number from the text after its marker. DescribeSnapshotFile turns those
 * values and the container path into descriptor properties, and WithSnapshotType rewrites the
 * single type character in place.
 */
#include "SnapshotName.h"

#include <cstdio>

#include "history/HistoryFiles.h"

std::string SnapshotDataFileName(FileTime reportTime, std::int64_t totalSize, int type, int level) {
    CalendarTime t;
    SplitFileTime(reportTime, t);
    char text[160];
    // Every field after the year is zero-padded to a fixed width, which is what lets TimeFromName
    // read it back by position: year at 0–3, month 4–5, day 6–7, the dash at 8, then hour, minute,
    // second and milliseconds from 9. The year is written with %d, so these positions hold only
    // for four-digit years.
    std::snprintf(text, sizeof text, "%d%02d%02d-%02d%02d%02d%03d.size%lld.type%d.level%d.dat", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.milliseconds, static_cast<long long>(totalSize), type, level);
    return text;
}

namespace {

// The decimal number in text at position, or -1 when the characters there are not all digits.
int DigitsAt(std::string_view text, size_t position, size_t count) {
    // A name too short for the field yields -1 instead of reading past its end.
    if (position + count > text.size()) return -1;
    int value = 0;
    for (size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

FileTime TimeFromName(std::string_view name) {
    CalendarTime calendar;
    calendar.year = DigitsAt(name, 0, 4);
    calendar.month = DigitsAt(name, 4, 2);
    calendar.day = DigitsAt(name, 6, 2);
    calendar.hour = DigitsAt(name, 9, 2);
    calendar.minute = DigitsAt(name, 11, 2);
    calendar.second = DigitsAt(name, 13, 2);
    calendar.milliseconds = DigitsAt(name, 15, 3);
    FileTime time = 0;
    // When JoinFileTime refuses the fields, for example because one of them came back as -1, the
    // time is 0.
    return JoinFileTime(calendar, time) ? time : 0;
}

// The number after marker in the file name, or fallback when the marker is missing.
std::int64_t NumberAfter(std::string_view fileName, std::string_view marker, std::int64_t fallback) {
    const size_t at = fileName.find(marker);
    if (at == std::string_view::npos) return fallback;
    // Only the first occurrence of the marker counts, and the rest of the name after it goes to
    // LeadingInt64.
    return LeadingInt64(fileName.substr(at + marker.size()));
}

}  // namespace

SnapshotNameValues ParseSnapshotFileName(std::string_view fileName) {
    SnapshotNameValues values;
    // With no '.' at all, find returns npos and substr keeps the whole file name.
    values.name = std::string(fileName.substr(0, fileName.find('.')));
    values.time = TimeFromName(values.name);
    values.size = NumberAfter(fileName, ".size", 0);
    // Names without a type read as permanent, matching the struct's default.
    values.type = static_cast<int>(NumberAfter(fileName, ".type", kSnapshotPermanent));
    values.level = static_cast<int>(NumberAfter(fileName, ".level", 0));
    return values;
}

void DescribeSnapshotFile(const std::string& containerPath, DProps& out) {
    const std::string_view fileName = FileNameOf(containerPath);
    const SnapshotNameValues values = ParseSnapshotFileName(fileName);
    out.Put("file.bin", containerPath);
    // The last kContainerSuffix.size() characters are dropped without checking that they are that
    // suffix; a path shorter than the suffix gives an empty "file.dat".
    out.Put("file.dat", containerPath.size() >= kContainerSuffix.size()
                            ? std::string_view(containerPath).substr(0, containerPath.size() - kContainerSuffix.size())
                            : std::string_view{});
    out.Put("path", FolderOf(containerPath));
    out.Put("name", values.name);
    out.PutInt64("time", values.time);
    out.PutInt64("size", values.size);
    out.PutLong("type", values.type);
    out.PutLong("level", values.level);
    out.PutLong("ready", 0);
    out.PutInt64("file.size", FileSizeOf(containerPath));
}

std::string WithSnapshotType(std::string_view dataFileName, int type) {
    constexpr std::string_view kMarker = ".type";
    const size_t at = dataFileName.find(kMarker);
    // The marker must be followed by at least one character, the one that is replaced.
    if (at == std::string_view::npos || at + kMarker.size() >= dataFileName.size()) return {};
    std::string renamed(dataFileName);
    // Only one character changes, so any type other than permanent is written as '0'; for example
    // ".type1.level2" with kSnapshotTemporary becomes ".type0.level2", and the rest of the name
    // stays as it was.
    renamed[at + kMarker.size()] = type == kSnapshotPermanent ? '1' : '0';
    return renamed;
}
