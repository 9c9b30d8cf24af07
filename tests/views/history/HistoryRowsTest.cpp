// The history dialog's rows without a window: labels, cells and size bars, the buttons'
// states, the row chosen after a deletion and the column widths.
#include <gtest/gtest.h>

#include "core/Language.h"
#include "ui/FakeMeasure.h"
#include "views/history/HistoryRows.h"

namespace {

// One second in FileTime ticks.
constexpr FileTime kSecond = kFileTimeTicksPerSecond;

// The lists are indexed by value: level 0 is all folders, 1 root level only and 2 up to second
// level; type 0 is temporary and 1 permanent.
HistoryTexts Texts() {
    HistoryTexts texts;
    texts.levelNames = {"all folders", "root level only", "up to second level"};
    texts.typeNames = {"temporary", "permanent"};
    texts.current = "(current report)";
    return texts;
}

SnapshotRow Row(int level, int type, std::int64_t size) {
    SnapshotRow row;
    row.level = level;
    row.type = type;
    row.size = size;
    // The fixed file size makes column 4 read "4.0 K" in every case.
    row.fileSize = 4096;
    return row;
}

}  // namespace

TEST(HistoryRows, LabelsMarkTheReportsOwnSnapshotAndShowTheAgeOfOthers) {
    ResetGlobalSettings();
    const FileTime report = 130000000000000000 + 123 * kFileTimeTicksPerMs + 4567;  // finer than a file name keeps
    const HistoryTexts texts = Texts();
    // The report time minus its 4567 sub-millisecond ticks still counts as the report's own
    // snapshot, so it is labelled as current.
    const std::string own = SnapshotLabel(report - 4567, report, texts);
    EXPECT_EQ(own, FormatValue(valuekind::kDateTime, report - 4567) + " (current report)");
    // Any other snapshot shows its age, here three days.
    const std::string older = SnapshotLabel(report - 3 * 86400 * kSecond, report, texts);
    EXPECT_EQ(older, FormatValue(valuekind::kDateTime, report - 3 * 86400 * kSecond) + " (" +
                         FormatValue(valuekind::kAge, 3 * 86400 * kSecond) + ")");
    EXPECT_TRUE(SameSnapshotTime(report, report - 4567));
    // A difference finer than a millisecond counts as the same time; a whole millisecond does not.
    EXPECT_FALSE(SameSnapshotTime(report, report - kFileTimeTicksPerMs));
}

TEST(HistoryRows, CellsClampLevelsAndTypesAndScaleTheSizeBar) {
    const HistoryTexts texts = Texts();
    // Levels and types outside their lists clamp to the ends: -3 gives the first level, and 7 or 9
    // give the last. The fill is size × 100 / largest, so 500 of 1000 gives 50. A nonzero size
    // never shows less than 1, even with largest 0. A size of 0 gives no bar.
    const struct {
        SnapshotRow row;
        std::int64_t largest;
        std::string level, type, fill;
    } cases[] = {
        {Row(1, 0, 500), 1000, "root level only", "temporary", "50"},
        {Row(-3, 1, 1000), 1000, "all folders", "permanent", "100"},  // a name without ".level"
        {Row(7, 9, 1), 1000000, "up to second level", "permanent", "1"},  // out of range: the last
        {Row(0, 0, 5), 0, "all folders", "temporary", "1"},
        {Row(0, 0, 0), 1000, "all folders", "temporary", ""},  // an empty folder: no bar
    };
    for (const auto& c : cases) {
        DProps cells;
        // The stale fill checks that SnapshotCells overwrites or clears any earlier value.
        cells.Put("rbar.fill", "stale");
        SnapshotCells(&c.row, c.largest, texts, cells);
        EXPECT_EQ(cells.GetString("1"), c.level);
        EXPECT_EQ(cells.GetString("3"), c.type);
        EXPECT_EQ(cells.GetString("4"), "4.0 K");
        EXPECT_EQ(cells.GetString("rbar.fill"), c.fill) << c.row.size << " of " << c.largest;
    }
    DProps dark;
    const SnapshotRow big = Row(0, 0, 5368709120);
    SnapshotCells(&big, 5368709120, texts, dark);
    EXPECT_EQ(dark.GetString("rbar.dark"), "0.500000");

    DProps none;
    // With no row, each of the four cells shows "-".
    SnapshotCells(nullptr, 0, texts, none);
    for (const char* cell : {"1", "2", "3", "4"}) EXPECT_EQ(none.GetString(cell), "-");
}

TEST(HistoryRows, ButtonsFollowTheChosenSnapshot) {
    const FileTime report = 130000000000000000;
    SnapshotRow own = Row(0, 0, 1);
    own.time = report;
    SnapshotRow older = Row(0, 1, 1);
    older.time = report - kSecond;

    const HistoryButtons none = HistoryButtonStates(nullptr, 0, report);
    EXPECT_FALSE(none.remove || none.change || none.compare);
    // The report's own snapshot can be removed, but it can be neither compared with itself nor
    // changed.
    const HistoryButtons self = HistoryButtonStates(&own, 0, report);
    EXPECT_TRUE(self.remove);
    EXPECT_FALSE(self.change);
    EXPECT_FALSE(self.compare);
    const HistoryButtons other = HistoryButtonStates(&older, 0, report);
    EXPECT_TRUE(other.change);
    EXPECT_TRUE(other.compare);
}

TEST(HistoryRows, AfterADeletionTheNextRowOrTheOneBeforeIsChosen) {
    // The index stays put when a row still sits there, and otherwise steps back one. With nothing
    // left, the result is -1.
    EXPECT_EQ(RowAfterDelete(1, 3), 1);
    EXPECT_EQ(RowAfterDelete(3, 3), 2);
    EXPECT_EQ(RowAfterDelete(0, 0), -1);
}

TEST(HistoryRows, FiveColumnsWithWidthsFromNamesAndTitles) {
    // Titles come from the first string with spaces trimmed. The missing fifth one is taken from
    // the second string.
    EXPECT_EQ(HistoryColumnTexts("Created,Report Size,Type,File", "a,b,c,d,e"),
              (std::vector<std::string>{"Created", "Report Size", "Type", "File", "e"}));
    EXPECT_EQ(HistoryColumnTexts(" Date , Level ,Size,Type,File", "a,b,c,d,e").front(), "Date");

    const HistoryTexts texts = Texts();
    const FixedWidthMeasure list(7), titles(8);
    // level: "up to second level" 18 x 7 = 126 vs "Detalization" 96: 126 + 12 + 24 = 162;
    // sizes: "Size" and "File" 32 + 12, at least 80; type: 126 + 12 = 138.
    EXPECT_EQ(HistoryColumnWidths({"Date and Time", "Detalization", "Size", "Type", "File"}, texts, list, titles),
              "100,162px,80px,138px,80px");
}
