/*
 * Turns a report's history into display rows and derives what the history dialog shows from them.
 * ReadSnapshotRows copies each snapshot's props under the history's list lock, SnapshotLabel and
 * SnapshotCells make a row's text, cells and bar, and FindSnapshotIndex finds a snapshot again by
 * its container file. HistoryButtonStates, RowAfterDelete and the column helpers depend only on
 * their arguments, and SameSnapshotTime compares times to the millisecond throughout.
 */
#include "views/history/HistoryRows.h"

#include <algorithm>

#include "core/Language.h"
#include "core/Settings.h"
#include "history/KVRHistory.h"

namespace {

// The index into each list is the snapshot's level or type value.
constexpr const char* kDefaultLevels = "{\"all data\",\"upper\",\"secondary\"}";
constexpr const char* kDefaultTypes = "{\"temporary\",\"permanent\"}";
// A history whose largest snapshot reaches about a third of this shows fully dark bars.
constexpr double kDarkBarSize = 10737418240.0;

// A language list that parses to nothing falls back to the built-in list.
std::vector<std::string> ListOrDefault(const char* key, const char* builtIn) {
    std::vector<std::string> names = ParseList(LangText("messages", key, builtIn));
    return names.empty() ? ParseList(builtIn) : names;
}

// Blank text gives no parts; otherwise every comma adds one trimmed part, so "a, ,b" gives "a", ""
// and "b".
std::vector<std::string> SplitTrimmed(const std::string& text) {
    std::vector<std::string> parts;
    if (TrimSettingText(text).empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(TrimSettingText(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

int WidestName(const std::vector<std::string>& names, const ITextMeasure& measure) {
    int widest = 0;
    for (const std::string& name : names) widest = std::max(widest, measure.TextWidth(name));
    return widest;
}

// Out of range gives an empty string, so a short title list measures as zero width.
const std::string& At(const std::vector<std::string>& list, std::size_t index) {
    static const std::string empty;
    return index < list.size() ? list[index] : empty;
}

}  // namespace

HistoryTexts HistoryTexts::FromLanguage() {
    HistoryTexts texts;
    texts.levelNames = ListOrDefault("history.levels", kDefaultLevels);
    texts.typeNames = ListOrDefault("history.types", kDefaultTypes);
    // The current text serves as its own default.
    texts.current = LangText("messages", "comp.comp.current", texts.current);
    return texts;
}

const std::string& HistoryTexts::Clamped(const std::vector<std::string>& names, std::int64_t index) {
    static const std::string empty;
    if (names.empty()) return empty;
    // The index is clamped into the list: level 7 with three names gives the third, -1 gives the
    // first.
    return names[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(names.size()) - 1))];
}

// Integer division drops the ticks below a millisecond, so two times within the same millisecond
// count as the same.
bool SameSnapshotTime(FileTime a, FileTime b) { return a / kFileTimeTicksPerMs == b / kFileTimeTicksPerMs; }

std::string SnapshotLabel(FileTime time, FileTime reportTime, const HistoryTexts& texts) {
    const std::string when = FormatValue(valuekind::kDateTime, time);
    // The snapshot of the report's own time is labelled as the current one, without an age.
    if (SameSnapshotTime(time, reportTime)) return when + " " + texts.current;
    // An empty age leaves only the date and time.
    const std::string age = FormatValue(valuekind::kAge, reportTime - time);
    return age.empty() ? when : when + " (" + age + ")";
}

std::vector<SnapshotRow> ReadSnapshotRows(KVRHistory& history, FileTime reportTime, const HistoryTexts& texts) {
    std::vector<SnapshotRow> rows;
    DAutoLock guard(history.ListLock());
    const int count = history.Count();
    rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const KVRSnapshot* snapshot = history.At(i);
        // Null entries are skipped, so the rows can be fewer than Count().
        if (!snapshot) continue;
        const DProps& props = snapshot->Props();
        SnapshotRow row;
        row.container = props.GetString("file.bin");
        row.time = props.GetInt64("time", 0);
        row.level = props.GetInt("level", 0);
        row.type = props.GetInt("type", 0);
        row.size = props.GetInt64("size", 0);
        row.fileSize = props.GetInt64("file.size", 0);
        row.label = SnapshotLabel(row.time, reportTime, texts);
        rows.push_back(std::move(row));
    }
    return rows;
}

void SnapshotCells(const SnapshotRow* row, std::int64_t largestSize, const HistoryTexts& texts, DProps& out) {
    // The bar keys are removed first, so a row without size, or no row at all, shows no bar left
    // from an earlier call.
    out.RemoveAt(out.Find("rbar.fill"));
    out.RemoveAt(out.Find("rbar.dark"));
    if (!row) {
        for (const char* cell : {"1", "2", "3", "4"}) out.Put(cell, "-");
        return;
    }
    out.Put("1", HistoryTexts::Clamped(texts.levelNames, row->level));
    out.Put("2", FormatValue(valuekind::kSize, row->size, true));
    out.Put("3", HistoryTexts::Clamped(texts.typeNames, row->type));
    out.Put("4", FormatValue(valuekind::kSize, row->fileSize, true));
    // A snapshot of size zero gets no bar.
    if (row->size == 0) return;
    const std::int64_t fill =
        largestSize > 0 ? RoundHalfAway(100.0 * static_cast<double>(row->size) / static_cast<double>(largestSize)) : 0;
    out.PutLong("rbar.fill", static_cast<std::int32_t>(std::clamp<std::int64_t>(fill, 1, 100)));
    out.PutDouble("rbar.dark", static_cast<double>(largestSize) / kDarkBarSize, "%f");
}

int FindSnapshotIndex(KVRHistory& history, const std::string& container) {
    // An empty container never matches, not even an entry whose container is empty.
    if (container.empty()) return -1;
    DAutoLock guard(history.ListLock());
    const int count = history.Count();
    for (int i = 0; i < count; ++i) {
        const KVRSnapshot* snapshot = history.At(i);
        if (snapshot && snapshot->Props().GetString("file.bin") == container) return i;
    }
    return -1;
}

HistoryButtons HistoryButtonStates(const SnapshotRow* selected, int typeChoice, FileTime reportTime) {
    HistoryButtons buttons;
    if (!selected) return buttons;
    buttons.remove = true;
    // Change is allowed only when the chosen type differs from the row's.
    buttons.change = typeChoice != selected->type;
    buttons.compare = !SameSnapshotTime(selected->time, reportTime);
    return buttons;
}

// Deleting row 4 of 5 leaves 4 rows and selects row 3; an empty history selects nothing.
int RowAfterDelete(int deletedIndex, int rowCount) {
    if (rowCount <= 0 || deletedIndex < 0) return -1;
    return std::min(deletedIndex, rowCount - 1);
}

std::string HistoryColumnWidths(const std::vector<std::string>& titles, const HistoryTexts& texts,
                                const ITextMeasure& listFont, const ITextMeasure& titleFont) {
    // The widest level name or the title, plus 36: names 50 wide under a title 40 wide give 86
    // pixels.
    const int level = std::max(WidestName(texts.levelNames, listFont), titleFont.TextWidth(At(titles, 1))) + 12 + 24;
    // One width shared by both size columns, at least 80 pixels.
    const int size =
        std::max(80, std::max(titleFont.TextWidth(At(titles, 2)), titleFont.TextWidth(At(titles, 4))) + 12);
    // The type column is measured over the level names as well as the type names.
    const int names = std::max(WidestName(texts.levelNames, listFont), WidestName(texts.typeNames, listFont));
    const int type = std::max(60, std::max(names, titleFont.TextWidth(At(titles, 3))) + 12);
    return "100," + std::to_string(level) + "px," + std::to_string(size) + "px," + std::to_string(type) + "px," +
           std::to_string(size) + "px";
}

std::vector<std::string> HistoryColumnTexts(const std::string& text, const std::string& builtIn) {
    std::vector<std::string> texts = SplitTrimmed(text);
    const std::vector<std::string> defaults = SplitTrimmed(builtIn);
    // Missing entries are filled by position from the defaults; extra entries from the language
    // text are kept.
    for (std::size_t i = texts.size(); i < defaults.size(); ++i) texts.push_back(defaults[i]);
    return texts;
}
