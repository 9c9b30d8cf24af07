#pragma once
// Shared helpers of the statistics tests: files made up on the spot, a fixed "now", and an
// association source that does not depend on the machine's MIME database.
#include <map>
#include <string>
#include <string_view>

#include "core/FileTime.h"
#include "core/Format.h"
#include "stats/KVRStats.h"

namespace statstest {

// Local midnight of a date; the tests never read the real clock.
inline FileTime Day(int year, int month, int day) {
    CalendarTime calendar;
    calendar.year = year;
    calendar.month = month;
    calendar.day = day;
    FileTime time = 0;
    JoinFileTime(calendar, time);
    return time;
}

// A time as the descriptions show dates.
inline std::string DateText(FileTime time) {
    return FormatValue(valuekind::kDate, time);
}

inline constexpr FileTime kHour = 36'000'000'000LL;

// Wednesday 2024-05-15, 10:00.
inline FileTime Now() {
    return Day(2024, 5, 15) + 10 * kHour;
}

inline EntryRecord File(std::string name, std::uint64_t size = 1000, FileTime modified = Day(2020, 1, 1)) {
    EntryRecord file;
    file.extension = MakeExtension(name);
    file.name = std::move(name);
    file.type = kEntryFile;
    file.size = size;
    file.modified = modified;
    return file;
}

// Application names by extension; anything else is unknown.
class FakeAssociations : public IAssociationSource {
public:
    std::map<std::string, std::string, std::less<>> applications;
    std::map<std::string, std::string, std::less<>> documents;
    int applicationLookups = 0;

    std::string ApplicationName(std::string_view filePath, std::string_view extension) override {
        ++applicationLookups;
        lastPath = std::string(filePath);
        auto it = applications.find(extension);
        return it == applications.end() ? std::string() : it->second;
    }
    std::string DocumentTypeName(std::string_view extension) override {
        auto it = documents.find(extension);
        return it == documents.end() ? std::string() : it->second;
    }
    std::string lastPath;
};

// A statistics object built at a level, with ranges prepared for Now() (Monday first).
inline void Build(KVRStats& stats, bool extended, IAssociationSource* associations = nullptr) {
    stats.SetAssociationSource(associations);
    stats.BuildCategories(extended);
    stats.PrepareRanges(Now(), 1);
}

// The folder's counters of a category key (zeros when missing).
inline CategoryCounter Counted(const DItem& folder, std::string_view key) {
    const DStatsRec* record = DStatsRec::Of(&folder);
    const auto id = CategoryKeys::Find(key);
    return record && id ? record->Get(*id) : CategoryCounter{};
}

// The keys a folder has counters for, in key order, joined by blanks.
inline std::string CountedKeys(const DItem& folder) {
    std::string keys;
    if (const DStatsRec* record = DStatsRec::Of(&folder)) {
        for (const auto& [key, counter] : record->InKeyOrder()) {
            if (counter.files == 0) continue;
            if (!keys.empty()) keys += ' ';
            keys += key;
        }
    }
    return keys;
}

}  // namespace statstest
