// The history dialog on snapshots really made by folvane-cli (as a cron job makes them), in
// the same store the program uses: listing, saving, changing the type, deleting with a
// question, comparing, and the report going away while the dialog is open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "cli/CliRunner.h"
#include "compare/CompareFixture.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "history/KVRHistory.h"
#include "report/ReportGuid.h"
#include "ui/ICButton.h"
#include "ui/lists/DCTree.h"
#include "views/compare/DlgCompare.h"
#include "views/compare/WinFCList.h"
#include "views/compare/WinFCPanes.h"
#include "views/history/DlgHistory.h"
#include "views/history/HistoryDialogs.h"

namespace {

namespace fs = std::filesystem;

void Click(ICButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->Text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

std::vector<std::string> Containers(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bin") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The list rows of a compare dialog: "path status size files".
std::vector<std::string> CompareRows(DlgCompare& dialog) {
    std::vector<std::string> rows;
    DCList& list = dialog.Inner().Views().List().List();
    for (int row = 0; row < list.RowCount(); ++row)
        rows.push_back(list.CellText(row, 0) + " " + list.CellText(row, 1) + " " + list.CellText(row, 2) + " " +
                       list.CellText(row, 3));
    return rows;
}

class DlgHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalSettings();
        SetLanguage("EN_US");
        tree.Folder("root");
        tree.File("root/r.txt", 5);
        tree.Folder("root/docs");
        tree.File("root/docs/a.txt", 1000);
        tree.Folder("root/docs/old");
        tree.File("root/docs/old/o.txt", 300);
        root = tree.Path("root");
    }

    // Three temporary snapshots and one permanent one, each a separate cron-like run.
    void MakeSnapshots() {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--save", "--level=0"}, {"--save=permanent", "--level=1"},
              {"--save", "--level=2"}, {"--save", "--level=0"}}) {
            std::vector<std::string> command = {"scan", root, "--quiet"};
            command.insert(command.end(), args.begin(), args.end());
            const CliResult result = cli.Run(command);
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
    }

    std::string HistoryRoot() const { return cli.DataFolder() + "/HISTORY"; }
    std::string HistoryFolder(TestReport& report) const {
        return KVRHistory::HistoryFolderOf(HistoryRoot(), report.report->Props());
    }

    static std::string Cell(DlgHistory& dialog, int row, int column) {
        DProps cells;
        cells.PutPointer("data", dialog.Rows()[static_cast<std::size_t>(row)].get());
        dialog.OnCommand("item.data", &cells);
        return cells.GetString(std::to_string(column));
    }

    TempTree tree;
    CliRunner cli;
    std::string root;
    FakeViewHost host;
};

}  // namespace

TEST_F(DlgHistoryTest, SnapshotsMadeByTheCommandLineAreListedNewestFirst) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    DlgHistory dialog(host, nullptr, *report.report);
    ASSERT_EQ(dialog.Rows().size(), 4u);
    for (std::size_t i = 1; i < dialog.Rows().size(); ++i) EXPECT_GT(dialog.Rows()[i - 1]->time, dialog.Rows()[i]->time);
    const std::vector<std::string> levels = {"all folders", "up to second level", "root level only", "all folders"};
    const std::vector<std::string> types = {"temporary", "temporary", "permanent", "temporary"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Cell(dialog, row, 1), levels[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(Cell(dialog, row, 2), "1.3 K") << row;
        EXPECT_EQ(Cell(dialog, row, 3), types[static_cast<std::size_t>(row)]) << row;
        // The report was made after every snapshot: each shows its age, none is "current".
        EXPECT_EQ(dialog.Rows()[static_cast<std::size_t>(row)]->label.find("current"), std::string::npos);
    }
    // Five columns, five titles; the heading names the folder.
    EXPECT_EQ(dialog.Tree().ColumnCount(), 5);
    EXPECT_NE(dialog.Heading()->text().toStdString().find("for '" + root + "'"), std::string::npos);
    // The newest row is chosen: its type shows in the choice and it can be compared.
    ASSERT_EQ(dialog.Selected(), dialog.Rows()[0].get());
    EXPECT_EQ(dialog.TypeChoice()->currentIndex(), 0);
    EXPECT_TRUE(dialog.CompareButton()->isEnabled());
    EXPECT_FALSE(dialog.ChangeButton()->isEnabled());
}

TEST_F(DlgHistoryTest, SavingMakesTheReportPermanentOnceAndMarksItAsCurrent) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    const std::string folder = HistoryFolder(report);
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();

    dialog.LevelChoice()->setCurrentIndex(0);
    Click(dialog.SaveButton());
    ASSERT_EQ(dialog.Rows().size(), 5u);
    ASSERT_NE(dialog.Selected(), nullptr);
    EXPECT_EQ(dialog.Selected(), dialog.Rows()[0].get());
    EXPECT_NE(dialog.Selected()->label.find("(current report)"), std::string::npos) << dialog.Selected()->label;
    EXPECT_EQ(dialog.Selected()->type, 1);
    EXPECT_NE(dialog.Selected()->container.find(".type1.level0.dat.bin"), std::string::npos);
    EXPECT_FALSE(dialog.CompareButton()->isEnabled());  // a report is not compared with itself
    ASSERT_EQ(host.notifications.size(), 1u);
    EXPECT_EQ(host.notifications[0].code, notify::kReportSaved);
    EXPECT_TRUE(host.notifications[0].posted);
    EXPECT_EQ(host.notifications[0].param1, ReportGuidValue(report.report->Props().GetString("guid")));

    // Again at the same level: nothing new. At another level: the snapshot is replaced.
    const std::vector<std::string> before = Containers(folder);
    const std::string levelZero = dialog.Selected()->container;
    Click(dialog.SaveButton());
    EXPECT_EQ(Containers(folder), before);
    dialog.LevelChoice()->setCurrentIndex(2);
    Click(dialog.SaveButton());
    EXPECT_EQ(dialog.Rows().size(), 5u);
    EXPECT_EQ(Containers(folder).size(), 5u);
    EXPECT_NE(dialog.Selected()->container.find(".type1.level2.dat.bin"), std::string::npos);
    EXPECT_FALSE(fs::exists(levelZero));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(DlgHistoryTest, ChangingTheTypeRenamesTheChosenSnapshotAndKeepsItChosen) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    ASSERT_TRUE(dialog.SelectRow(3));  // the oldest, temporary
    const std::string old = dialog.Selected()->container;
    EXPECT_EQ(dialog.TypeChoice()->currentIndex(), 0);
    EXPECT_FALSE(dialog.ChangeButton()->isEnabled());
    dialog.TypeChoice()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.ChangeButton()->isEnabled());
    Click(dialog.ChangeButton());

    ASSERT_NE(dialog.Selected(), nullptr);
    EXPECT_EQ(dialog.Selected(), dialog.Rows()[3].get());
    EXPECT_EQ(dialog.Selected()->type, 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(dialog.Selected()->container));
    EXPECT_NE(dialog.Selected()->container.find(".type1."), std::string::npos);
    EXPECT_EQ(Cell(dialog, 3, 3), "permanent");
    EXPECT_FALSE(dialog.ChangeButton()->isEnabled());
}

TEST_F(DlgHistoryTest, DeletingAsksAndDeletesTheChosenSnapshotEvenWhenTheListMoved) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    ASSERT_TRUE(dialog.SelectRow(1));
    const std::string chosen = dialog.Selected()->container;
    const std::string permanent = dialog.Rows()[2]->container;

    host.answers = {0};  // Cancel
    Click(dialog.DeleteButton());
    EXPECT_TRUE(fs::exists(chosen));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(dialog.Rows()[1]->label), std::string::npos);

    // Meanwhile the newest snapshot goes (another program, a purge): the chosen snapshot is
    // now at index 0 of the store, and index 1 holds the permanent one.
    ASSERT_EQ(report.report->History().DeleteSnapshot(0, false), 0);
    host.answers = {1};  // Delete
    Click(dialog.DeleteButton());
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_TRUE(fs::exists(permanent));
    ASSERT_EQ(dialog.Rows().size(), 2u);
    // The row that took the deleted one's place is chosen.
    EXPECT_EQ(dialog.Selected(), dialog.Rows()[1].get());

    // The last row: its predecessor is chosen; the only row: nothing is.
    host.answers = {1, 1};
    Click(dialog.DeleteButton());
    EXPECT_EQ(dialog.Selected(), dialog.Rows()[0].get());
    Click(dialog.DeleteButton());
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(dialog.Selected(), nullptr);
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    EXPECT_FALSE(dialog.CompareButton()->isEnabled());
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
}

TEST_F(DlgHistoryTest, ActionsOnASnapshotThatIsGoneAreReported) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    ASSERT_TRUE(dialog.SelectRow(0));
    ASSERT_EQ(report.report->History().DeleteSnapshot(0, false), 0);
    dialog.TypeChoice()->setCurrentIndex(1);
    Click(dialog.ChangeButton());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("no longer"), std::string::npos) << host.messages[0];
    EXPECT_EQ(dialog.Rows().size(), 3u);  // rebuilt from the store
}

TEST_F(DlgHistoryTest, ComparingWithASnapshotShowsWhatChangedSinceIt) {
    MakeSnapshots();
    tree.File("root/docs/b.txt", 200);
    fs::remove_all(tree.Path("root/docs/old"));
    tree.Folder("root/new");
    TestReport report(root, HistoryRoot());

    std::vector<std::string> rows;
    std::string header;
    host.runner.act = [&](QDialog& shown) {
        auto& compare = static_cast<DlgCompare&>(shown);
        rows = CompareRows(compare);
        header = compare.Inner().Header().LineText(0).toStdString();
        return static_cast<int>(QDialog::Rejected);
    };
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    ASSERT_TRUE(dialog.SelectRow(3));  // the oldest, all folders
    const std::string chosen = dialog.Selected()->container;
    Click(dialog.CompareButton());
    EXPECT_EQ(rows, (std::vector<std::string>{"./new created - -", "./docs/old deleted - 300 - 1", "./docs changed - 100 + 1"}));
    EXPECT_EQ(header.rfind("Base report " + root + " @ ", 0), 0u) << header;
    EXPECT_EQ(dialog.Selected()->container, chosen);  // rows rebuilt, the choice kept

    // A snapshot cut at the root level compares the top folders by their own values only.
    ASSERT_TRUE(dialog.SelectRow(2));
    Click(dialog.CompareButton());
    EXPECT_EQ(rows, (std::vector<std::string>{"./new created - -", "./docs changed - 100 + 1"}));
    EXPECT_NE(header.find("(root level only)"), std::string::npos) << header;
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DlgHistoryTest, ClosingTheReportClosesTheDialogWithoutReadingIt) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    bool visibleAfter = true;
    host.runner.act = [&](QDialog& shown) {
        shown.show();
        report.Close();  // the program shuts down while the dialog is open
        QCoreApplication::processEvents();
        visibleAfter = shown.isVisible();
        // Its buttons do nothing now.
        auto& history = static_cast<DlgHistory&>(shown);
        history.Save();
        history.Delete();
        history.Compare();
        shown.grab();  // painting reads only the dialog's own copies
        return shown.result();
    };
    EXPECT_EQ(RunHistoryDialog(host, nullptr, *report.report), static_cast<int>(QDialog::Rejected));
    EXPECT_FALSE(visibleAfter);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DlgHistoryTest, ClosingTheReportDuringAComparisonAbandonsIt) {
    MakeSnapshots();
    TestReport report(root, HistoryRoot());
    InterfacePumpForTests pump;
    int compareDialogs = 0;
    host.runner.act = [&](QDialog& shown) {
        ++compareDialogs;
        shown.show();
        // The report may only go now, if the snapshot was read before any wait.
        for (int i = 0; i < 5 && shown.isVisible(); ++i) QCoreApplication::processEvents();
        EXPECT_FALSE(shown.isVisible());
        return shown.result();
    };
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    ASSERT_TRUE(dialog.SelectRow(3));
    QTimer::singleShot(0, [&] { report.Close(); });
    dialog.Compare();
    QCoreApplication::processEvents();
    EXPECT_EQ(report.report, nullptr);
    EXPECT_LE(compareDialogs, 1);
    EXPECT_FALSE(dialog.SaveButton()->isEnabled());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DlgHistoryTest, AFolderWithoutSnapshotsShowsAnEmptyListAndAFailedSaveIsReported) {
    TestReport report(root, HistoryRoot());
    DlgHistory dialog(host, nullptr, *report.report);
    dialog.show();
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(dialog.Selected(), nullptr);
    EXPECT_FALSE(dialog.CompareButton()->isEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());

    // A file where the folder's history folder belongs: nothing can be saved there.
    const std::string folder = HistoryFolder(report);
    fs::create_directories(HistoryRoot());
    CliRunner::WriteFile(folder, "in the way");
    Click(dialog.SaveButton());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("could not be saved"), std::string::npos) << host.messages[0];
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_TRUE(host.notifications.empty());
}
