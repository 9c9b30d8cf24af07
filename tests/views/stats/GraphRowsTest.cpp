// The rows of the graphs panel's charts, from reports of fixture folders and their history.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "core/Format.h"
#include "history/KVRHistory.h"
#include "views/stats/GraphRows.h"

namespace {

using namespace graphs;

TEST(GraphRows, RelativeRowsCompareSizeDiskAndFiles) {
    ReportFixture f;
    f.Folder("a");
    f.File("a/x", 1000);
    f.File("a/y", 1000);
    f.File("z", 6000);
    f.Build();
    const GraphFolder a = CurrentFolder(f.Item("a"), false);
    EXPECT_EQ(a.size, 2000);
    EXPECT_EQ(a.files, 2);

    const std::vector<GraphRow> wide = RelativeRows(a, f.Item(""), false);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_DOUBLE_EQ(wide[0].value, 0.25);
    EXPECT_EQ(wide[0].center, "25.00 %");
    EXPECT_DOUBLE_EQ(wide[2].value, 2.0 / 3.0);
    EXPECT_EQ(wide[2].left, "2");
    EXPECT_EQ(wide[2].right, "3");
    EXPECT_EQ(RelativeRows(a, f.Item(""), true)[0].center, "");  // narrow
    // Without a folder to compare with: three empty rows.
    const std::vector<GraphRow> none = RelativeRows(CurrentFolder(f.Item(""), false), nullptr, false);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0].left, "");
    EXPECT_EQ(none[0].value, 0);

    // A folder's files item stands for its folder while the folder list is shown.
    const DItem* files = f.Item("")->LastChild();
    ASSERT_TRUE(ReportFixture::IsFilesItem(*files));
    EXPECT_EQ(CurrentFolder(files, true).item, f.Item(""));
    EXPECT_EQ(CurrentFolder(files, false).size, 6000);
}

TEST(GraphRows, TenSubfoldersAreShownAndMoreAreSummed) {
    for (int count : {10, 11}) {
        ReportFixture f;
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + (i * 7) % count)) + "dir";
            f.Folder(name);
            f.File(name + "/f", static_cast<std::uint64_t>(100 * (i + 1)));
        }
        f.Build();
        const std::vector<GraphRow> rows = SubfolderRows(CurrentFolder(f.Item(""), false), "Other folders");
        if (count == 10) {
            ASSERT_EQ(rows.size(), 10u);
            for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].left, rows[i].left);
            continue;
        }
        // The nine largest by name, then the two smallest (100 and 200 bytes) together.
        ASSERT_EQ(rows.size(), 10u);
        for (size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_LT(rows[i - 1].left, rows[i].left);
        EXPECT_EQ(rows.back().left, "Other folders (2)");
        EXPECT_EQ(rows.back().right, FormatValue(valuekind::kSize, 300, true));
        EXPECT_NEAR(rows.back().value, 300.0 / 6600.0, 1e-12);
    }
}

TEST(GraphRows, HistoryScaleSteps) {
    EXPECT_EQ(HistoryScale(0), 1);
    EXPECT_EQ(HistoryScale(1), 1);
    EXPECT_EQ(HistoryScale(2), 10);
    EXPECT_EQ(HistoryScale(500), 500);
    EXPECT_EQ(HistoryScale(1025), 10240);
    EXPECT_EQ(HistoryScale(2'000'000'000), 1073741824);
    EXPECT_EQ(SnapshotBarColour(1), MixColour(kReportBar, kOldestBar, 0.85));
    EXPECT_EQ(SnapshotBarColour(9), MixColour(kReportBar, kOldestBar, 0.05));
}

TEST(GraphRows, SnapshotRowsCompareTheFolderWithItsPast) {
    ReportFixture f;
    GlobalSettings().PutLong("history.type", 0);  // every build saves a snapshot
    GlobalSettings().PutLong("history.level", 0);
    f.Folder("a");
    f.File("a/x", 1000);
    f.File("big.bin", 40u << 20);  // the report is 40 MiB; folder a stays small
    f.Build();
    f.report->History().WaitUntilIdle();
    const std::int64_t firstTime = f.report->Props().GetInt64("time");
    // Its own automatic save is not a row of its own.
    HistoryRows rows = SnapshotRows(f.report->History(), firstTime, CurrentFolder(f.Item("a"), false), 300, {});
    EXPECT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].colour, kReportBar);

    f.File("a/y", 500);
    f.Folder("new");
    f.File("new/z", 10);
    f.Build();
    f.report->History().WaitUntilIdle();
    const std::int64_t time = f.report->Props().GetInt64("time");
    ASSERT_NE(time, firstTime);
    HistoryTexts texts;
    rows = SnapshotRows(f.report->History(), time, CurrentFolder(f.Item("a"), false), 300, texts);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_FALSE(rows.waitingForLoads);
    EXPECT_EQ(rows.rows[1].right, "(- " + FormatValue(valuekind::kSize, 500, true) + ") " +
                                      FormatValue(valuekind::kSize, 1000, true));
    EXPECT_NE(rows.rows[1].left.find(" ("), std::string::npos);  // with its age
    EXPECT_EQ(rows.rows[1].colour, SnapshotBarColour(1));
    // The scale is one mebibyte: folder a is small now and was then, however large the
    // report around it (its scale would be 100 mebibytes).
    EXPECT_NEAR(rows.rows[1].value, 1000.0 / 1048576.0, 1e-12);
    EXPECT_NEAR(rows.rows[0].value, 1500.0 / 1048576.0, 1e-12);

    // Narrow: the snapshot's size alone, and no age in a window of 250 pixels or less.
    rows = SnapshotRows(f.report->History(), time, CurrentFolder(f.Item("a"), false), 219, texts);
    EXPECT_EQ(rows.rows[1].right, FormatValue(valuekind::kSize, 1000, true));
    EXPECT_EQ(rows.rows[1].left.find(" ("), std::string::npos);

    // A folder the snapshot does not know.
    rows = SnapshotRows(f.report->History(), time, CurrentFolder(f.Item("new"), false), 300, texts);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[1].right, "does not exist");
    EXPECT_EQ(rows.rows[1].value, 0);
}

}  // namespace
