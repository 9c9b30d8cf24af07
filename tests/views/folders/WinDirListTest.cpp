// The folder list on the offscreen platform, over real reports of fixture folders: rows
// built and every column ordered on the worker, the current row, finding a folder, the
// folder filter, closing while the worker runs, and saving.
#include <QFileDialog>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "FakeViewHost.h"
#include "FolderViewFixtures.h"
#include "ViewTestEnvironment.h"
#include "core/Format.h"
#include "core/NotifyCodes.h"
#include "stats/KVRStats.h"
#include "views/folders/WinDirList.h"

using namespace folderviews;

namespace {

// Each test gets a fresh copy of the same fixture tree, a report built from it, a host that hands
// that report to the view, and a shown 640×480 parent that holds the view. SetUp and TearDown both
// write the process-wide "panel.left.tab" setting, so every test starts from the same value and
// leaves it as it found it.
class WinDirListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1 makes the list tab the active one, which lets the view move the report's current
        // folder; tests that need the tree tab set 0 themselves.
        GlobalSettings().PutLong("panel.left.tab", 1);
        // r/ a.txt (100 B); mixed/ (m1.txt, m2.jpg, sub/ s.txt); only-subs/ deep/ x.jpg; empty/
        tree.Folder("r");
        tree.File("r/a.txt", 100);
        tree.Folder("r/mixed");
        tree.File("r/mixed/m1.txt", 5);
        tree.File("r/mixed/m2.jpg", 7);
        tree.Folder("r/mixed/sub");
        tree.File("r/mixed/sub/s.txt", 3);
        tree.Folder("r/only-subs");
        tree.Folder("r/only-subs/deep");
        tree.File("r/only-subs/deep/x.jpg", 10);
        tree.Folder("r/empty");
        report = BuildReport(tree.Path("r"), tree.Path("history"));
        // The host carries the report the view lists; it is set before the view is made.
        host.report = report.get();
        parent.resize(640, 480);
        view = std::make_unique<WinDirList>(host, &parent);
        view->Widget()->resize(640, 480);
        parent.show();
    }
    void TearDown() override { GlobalSettings().PutLong("panel.left.tab", 0); }

    // Delivers a notification and then processes Qt events until the view's worker is done. The
    // ASSERT inside this helper ends only the helper, not the calling test.
    void Notify(int code, std::int64_t param1 = 0) {
        view->OnNotify(code, param1, 0);
        ASSERT_TRUE(PumpUntil([&] { return !view->IsWorking(); }));
    }
    // Stands in for a click on a column header: the "sort.by" command with the header's column. It
    // waits for the worker too, since ordering runs there.
    void ClickHeader(int column) {
        DProps props;
        props.PutLong("column", column);
        view->OnCommand("sort.by", &props);
        ASSERT_TRUE(PumpUntil([&] { return !view->IsWorking(); }));
    }
    // Walks the slash-separated path from the report root, one child name per segment. For
    // "only-subs/deep", the first slash is at 9, giving "only-subs", and start moves to 10. find
    // then returns npos, which min clamps to 14, giving "deep". A missing segment yields null, and
    // an empty path yields the root.
    DItem* Item(const std::string& path) {
        DItem* item = report->Root();
        std::size_t start = 0;
        while (item && start < path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            item = Child(item, path.substr(start, slash - start));
            start = slash + 1;
        }
        return item;
    }

    TempTree tree;
    std::unique_ptr<KVRProject> report;
    FakeViewHost host;
    QWidget parent;
    std::unique_ptr<WinDirList> view;
};

TEST_F(WinDirListTest, ANewReportIsListedOnTheWorkerFromTheFirstRow) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !view->IsWorking(); }));
    DCList& list = view->List();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"deep", "mixed", "r", "sub"}));
    // The location column is empty for the report folder's own rows ("mixed" and "r").
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"only-subs", "", "", "mixed"}));
    EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(list.FocusedRow(), 0);
    // The list tab is active: its current row is the report's folder, and the panes follow.
    EXPECT_EQ(view->CurrentItem(), Item("only-subs/deep"));
    EXPECT_EQ(report->CurrentItem(), Item("only-subs/deep"));
    // Because the list tab is active, the last notification asks the panes to follow the new
    // current folder.
    EXPECT_EQ(host.Codes().back(), notify::kFollowFolder);
    ASSERT_FALSE(host.jobTexts.empty());
    EXPECT_EQ(host.jobTexts.front(), "Building list of folders...");
    // The job text shown while building is cleared with an empty text once the worker is done.
    EXPECT_EQ(host.jobTexts.back(), "");

    DProps bar;
    bar.PutLong("index", 1);
    // The command answers through the same props: row 1 in name order is "mixed".
    view->OnCommand("ctrl.item.data", &bar);
    EXPECT_EQ(bar.GetString("text"), "mixed");
    DProps state;
    state.PutLong("index", 1);
    view->OnCommand("item.state", &state);
    EXPECT_EQ(state.GetString("color.back"), "#FEFEFE");
}

// Header columns count from 1, and SortState is the column, negative when descending. Clicking the
// same column again flips the direction.
TEST_F(WinDirListTest, EveryColumnSortsBothWaysAndKeepsTheCurrentRow) {
    Notify(notify::kReportListChanged);
    DItem* current = Item("only-subs/deep");
    struct Step {
        int column;
        int state;
        std::vector<std::string> names;
    };
    // A new text column sorts ascending, a new number column descending; equal counts then
    // come by location and name ascending.
    const std::vector<Step> steps = {
        {2, 2, {"mixed", "r", "sub", "deep"}}, {2, -2, {"deep", "sub", "r", "mixed"}},
        {3, -3, {"r", "mixed", "deep", "sub"}}, {3, 3, {"sub", "deep", "mixed", "r"}},
        {4, -4, {"mixed", "r", "sub", "deep"}}, {4, 4, {"deep", "sub", "r", "mixed"}},
        {1, 1, {"deep", "mixed", "r", "sub"}}, {1, -1, {"sub", "r", "mixed", "deep"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        ClickHeader(step.column);
        EXPECT_EQ(view->SortState(), step.state);
        EXPECT_EQ(Column(view->List(), 0), step.names);
        EXPECT_EQ(view->CurrentItem(), current);
        // "deep" is the current row, so the focus must follow it to wherever it lands in each
        // order.
        const auto at = std::find(step.names.begin(), step.names.end(), "deep") - step.names.begin();
        EXPECT_EQ(view->List().FocusedRow(), at);
        // Every busy state the view opened for sorting must be closed again.
        EXPECT_EQ(host.busyDepth, 0);
    }
}

TEST_F(WinDirListTest, ASortAskedForDuringARebuildIsShownWhenItEnds) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DProps click;
    click.PutLong("column", 3);
    // The click arrives while the rebuild is still running. The rows shown at the end are in
    // size-descending order, not name order.
    view->OnCommand("sort.by", &click);
    ASSERT_TRUE(PumpUntil([&] { return !view->IsWorking(); }));
    EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"r", "mixed", "deep", "sub"}));
    EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(WinDirListTest, FindingAFolderUsesTheRowOfItsOwnFiles) {
    // With the tree tab active (0), selecting in the list must leave the report's current folder
    // alone.
    GlobalSettings().PutLong("panel.left.tab", 0);
    Notify(notify::kReportListChanged);
    DItem* mixed = Item("mixed");
    EXPECT_TRUE(view->SelectInList(mixed));
    // A folder with both files and subfolders is found through its own-files item, its first
    // child, which is row 1 in name order.
    EXPECT_EQ(view->CurrentItem(), mixed->FirstChild());
    EXPECT_EQ(view->List().FocusedRow(), 1);
    // The tree tab is active: the report's folder is not touched.
    EXPECT_EQ(report->CurrentItem(), nullptr);

    // A folder whose files all lie in its subfolders has no row; the tab stays.
    const std::size_t sent = host.notifications.size();
    // "only-subs" has no row: no notification is sent, the tab does not switch, and the current
    // row is kept.
    view->OnNotify(notify::kSelectInList, reinterpret_cast<std::intptr_t>(Item("only-subs")), 0);
    EXPECT_EQ(GlobalSettings().GetInt("panel.left.tab"), 0);
    EXPECT_EQ(host.notifications.size(), sent);
    EXPECT_EQ(view->CurrentItem(), mixed->FirstChild());

    view->OnNotify(notify::kSelectInList, reinterpret_cast<std::intptr_t>(Item("mixed/sub")), 0);
    // A folder that does have a row switches the tab to the list and announces it. The test then
    // delivers that announcement itself, and only after that does the report's current folder
    // change.
    EXPECT_EQ(GlobalSettings().GetInt("panel.left.tab"), 1);
    EXPECT_EQ(host.Codes().back(), notify::kListTabActive);
    view->OnNotify(notify::kListTabActive, 0, 0);
    EXPECT_EQ(report->CurrentItem(), Item("mixed/sub"));
}

TEST_F(WinDirListTest, TheFolderFilterListsFoldersWhoseOwnFilesMatch) {
    Notify(notify::kReportListChanged);
    DItem* node = report->Statistics().FindCategory("doc.docs");  // the text files
    ASSERT_NE(node, nullptr);
    // The host is given the filter before the notification, so the view can read it back while
    // rebuilding.
    host.folderFilter = node;
    Notify(notify::kFolderFilter, reinterpret_cast<std::intptr_t>(node));
    EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"mixed", "r", "sub"}));
    // Sizes count only the matching files: 5 for mixed (just m1.txt), 100 for r and 3 for sub.
    EXPECT_EQ(Column(view->List(), 2), (std::vector<std::string>{FormatValue(valuekind::kSize, 5),
                                                                 FormatValue(valuekind::kSize, 100),
                                                                 FormatValue(valuekind::kSize, 3)}));
    // A folder's own files are found as the folder under a filter.
    EXPECT_TRUE(view->SelectInList(Item("mixed")->FirstChild()));
    EXPECT_EQ(view->CurrentItem(), Item("mixed"));
    // Selecting under the filter leaves no "nobj.files" property on the folder item.
    EXPECT_FALSE(Item("mixed")->props.Has("nobj.files"));

    host.folderFilter = nullptr;
    Notify(notify::kFolderFilter, 0);
    // Clearing the filter brings back all four unfiltered rows.
    EXPECT_EQ(view->List().RowCount(), 4);
}

TEST_F(WinDirListTest, ClosingTheReportWhileTheWorkerRunsLeavesNothingBehind) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    // Closing stops the worker at once, so the event processing below must deliver no late result.
    view->OnNotify(notify::kReportClosing, 0, 0);
    EXPECT_FALSE(view->IsWorking());
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(view->List().RowCount(), 0);
    EXPECT_EQ(view->CurrentItem(), nullptr);
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_EQ(host.jobTexts.back(), "");
}

TEST_F(WinDirListTest, SavingWritesAPageWithNamesEscapedAndSizesOnOneLine) {
    TempTree other;
    other.Folder("o");
    other.Folder("o/a&<b>");
    other.File("o/a&<b>/f", 2000);
    other.Folder("o/c");
    other.File("o/c/g", 1);
    // One folder name holds characters that HTML escapes, so the saved page can be checked for
    // escaping.
    auto named = BuildReport(other.Path("o"), other.Path("history"));
    host.report = named.get();
    Notify(notify::kReportListChanged);

    const std::string folder = other.Folder("saved");
    // Stands in for the user: any dialog other than a file dialog is rejected. The file dialog is
    // pointed at the target folder with "folders" chosen, and the ".htm" suffix is expected to be
    // added by the view.
    host.runner.act = [&](QDialog& dialog) {
        auto* files = dynamic_cast<QFileDialog*>(&dialog);
        if (!files) return int(QDialog::Rejected);
        files->setDirectory(QString::fromStdString(folder));
        files->selectFile("folders");
        return int(QDialog::Accepted);
    };
    DProps save;
    view->OnCommand("ctrl.save", &save);

    std::ifstream in(folder + "/folders.htm", std::ios::binary);
    ASSERT_TRUE(in) << "nothing saved";
    std::stringstream content;
    content << in.rdbuf();
    const std::string page = content.str();
    EXPECT_NE(page.find("<td>a&amp;&lt;b&gt;</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("a&<b>"), std::string::npos);
    const std::string size = FormatValue(valuekind::kSize, 2000);
    // The formatted size has to contain a space, or the no-break check below would test nothing.
    ASSERT_NE(size.find(' '), std::string::npos);
    std::string unbroken = size;
    // The page writes that space as U+00A0, which keeps a size on one line.
    unbroken.replace(size.find(' '), 1, "\u00a0");
    EXPECT_NE(page.find("<td>" + unbroken + "</td>"), std::string::npos);
    EXPECT_NE(page.find("<!-- eof -->"), std::string::npos);
    ASSERT_FALSE(host.statusMessages.empty());
    // The status message names the saved file, and no modal dialog is left open.
    EXPECT_NE(host.statusMessages.back().find(folder + "/folders.htm"), std::string::npos);
    EXPECT_EQ(host.modalDepth, 0);
}

}  // namespace
