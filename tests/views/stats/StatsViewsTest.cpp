// The statistics tab, the category file list it starts, the statistics filter dialog and the
// graphs panel, on reports of fixture folders.
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "ReportFixture.h"
#include "ViewTestEnvironment.h"
#include "core/NotifyCodes.h"
#include "stats/CategoryTable.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"
#include "ui/charts/DCCBar.h"
#include "ui/lists/DCMenu.h"
#include "core/Format.h"
#include "views/stats/CategoryFiles.h"
#include "views/stats/DlgFilters.h"
#include "views/stats/FiltersDialog.h"
#include "views/common/HostExportUi.h"
#include "views/stats/WinFileStat.h"
#include "views/stats/WinFilterStat.h"
#include "views/stats/WinMoreStat.h"

namespace {

// The cells a row of the tree shows.
DProps Cells(DPropsCommand& view, const DItem* node) {
    // The tree's own route to a row's cells: the node goes in as the "data" pointer, "item.data"
    // fills the same props, and keys such as "1" and "2" hold the column texts.
    DProps cells;
    cells.PutPointer("data", node);
    view.OnCommand("item.data", &cells);
    return cells;
}

// Five files make the report: two jpg files of 3000 bytes together, an empty text file, and a
// 4000-byte zip in "sub", 7000 bytes in all. The view is made only after Build, so the host
// already holds the report. The kReportListChanged notice is then sent as it would be after a
// report opens, and the tests below read the rows that follow from it.
struct StatsView : ReportFixture {
    QWidget parent;
    std::unique_ptr<WinFileStat> view;
    StatsView() {
        parent.resize(500, 400);
        File("a.jpg", 1000);
        File("b.jpg", 2000);
        File("empty.txt", 0);
        Folder("sub");
        File("sub/c.zip", 4000);
        Build();
        view = std::make_unique<WinFileStat>(host, &parent);
        view->setGeometry(0, 0, 500, 400);
        view->OnNotify(notify::kReportListChanged, 0, 0);
    }
    // The lookup goes through the report's own statistics, so the pointers it returns are the ones
    // FindRow and the rows' item data hold.
    const DItem* Node(std::string_view key) { return report->Statistics().FindCategory(key); }
};

TEST(WinFileStat, RowsShowTheCategoriesOfTheReport) {
    StatsView v;
    // The sections are the top rows; "Embedded Stats" itself is not shown.
    const std::vector<DCTreeItem> sections = v.view->Tree().ChildItems(nullptr);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_TRUE(v.view->Tree().IsExpanded(sections[0]));

    // Every category row shows the report's own count for the folder.
    const KVRStats& stats = v.report->Statistics();
    // The tree is walked depth first with an explicit stack. Children are pushed before the row is
    // checked, so rows at every depth are checked, sections' children included.
    int checked = 0;
    std::vector<DCTreeItem> pending = sections;
    while (!pending.empty()) {
        DCTreeItem row = pending.back();
        pending.pop_back();
        for (DCTreeItem child : v.view->Tree().ChildItems(row)) pending.push_back(child);
        const auto* node = static_cast<const DItem*>(v.view->Tree().ItemData(row));
        const DProps cells = Cells(*v.view, node);
        // Section rows have no count column, and the view answers "item.type" for them with 2.
        if (node->kind == kCategorySection) {
            EXPECT_FALSE(cells.Has("1")) << node->name;
            DProps type;
            type.PutPointer("data", node);
            EXPECT_EQ(v.view->OnCommand("item.type", &type), 2);
            continue;
        }
        // The expected text comes from the report's values for the root. A category with no files
        // there shows "-", as doc.book does below.
        const std::int64_t files = stats.ValuesOf(v.report->Root(), node->key).files;
        EXPECT_EQ(cells.GetString("1"), files > 0 ? std::to_string(files) : "-") << node->key;
        ++checked;
    }
    // More than twenty checked rows shows the walk went past the sections into the categories, not
    // just that the loop ran.
    EXPECT_GT(checked, 20);

    const DProps jpg = Cells(*v.view, v.Node("img.lossy"));
    EXPECT_EQ(jpg.GetString("1"), "2");
    EXPECT_EQ(jpg.GetString("2"), FormatValue(valuekind::kSize, 3000, true));
    // 3000 of 7000 is 42.86 percent, which the bar shows rounded to 43.
    EXPECT_EQ(jpg.GetInt("rbar.fill"), 43);  // 3000 of 7000 bytes
    // Files of no size: their count, the size "0", no bar.
    const DProps empty = Cells(*v.view, v.Node("doc.docs"));
    EXPECT_EQ(empty.GetString("1"), "1");
    EXPECT_EQ(empty.GetString("2"), "0");
    EXPECT_FALSE(empty.Has("rbar.fill"));
    const DProps none = Cells(*v.view, v.Node("doc.book"));
    EXPECT_EQ(none.GetString("1"), "-");
    EXPECT_EQ(none.GetString("2"), "-");

    // The values follow the current folder.
    v.report->SelectItem(v.Item("sub"), false);
    v.view->OnNotify(notify::kFollowFolder, 0, 0);
    EXPECT_EQ(Cells(*v.view, v.Node("img.lossy")).GetString("1"), "-");
    EXPECT_EQ(Cells(*v.view, v.Node("arc.zip")).GetString("1"), "1");

    // The hint is the category's description.
    DProps hint;
    hint.PutPointer("data", v.Node("img.lossy"));
    // "hint.info" answers 1 when it fills a text.
    EXPECT_EQ(v.view->OnCommand("hint.info", &hint), 1);
    EXPECT_EQ(hint.GetString("text"), "*.jpg, *.jpeg");

    // Closing the report removes every row, sections included.
    v.view->OnNotify(notify::kReportClosing, 0, 0);
    EXPECT_TRUE(v.view->Tree().ChildItems(nullptr).empty());
}

TEST(WinFileStat, ALanguageChangeRetitlesTheColumns) {
    StatsView v;
    EXPECT_EQ(v.view->Tree().ColumnTitle(1), "Files");
    ASSERT_TRUE(SetLanguage("ru_RU"));
    // The columns are titled again and the three sections come back, so the rows survive the
    // language change.
    v.view->UpdateLanguage();
    EXPECT_EQ(v.view->Tree().ColumnTitle(1), "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xBE\xD0\xB2");  // "Файлов"
    EXPECT_EQ(v.view->Tree().ChildItems(nullptr).size(), 3u);
    SetLanguage("en_US");
}

TEST(WinFileStat, SelectionAndTheFolderFilter) {
    StatsView v;
    // The first row is selected when the report is shown; a selection is the report's.
    const DItem* lossy = v.Node("img.lossy");
    // Selecting a row passes the category on to the report's statistics and tells the host, with
    // the node pointer as the notice's first parameter.
    ASSERT_TRUE(v.view->Tree().SelectItem(v.view->FindRow(lossy), true, false));
    EXPECT_EQ(v.view->Selected(), lossy);
    EXPECT_EQ(v.report->Statistics().SelectedCategory(), lossy);
    ASSERT_FALSE(v.host.notifications.empty());
    EXPECT_EQ(v.host.notifications.back().code, notify::kCategorySelected);
    EXPECT_EQ(v.host.notifications.back().param1, reinterpret_cast<std::int64_t>(lossy));

    // The filter category's row is green and selected; clearing the filter restores it.
    DItem* zip = const_cast<DItem*>(v.Node("arc.zip"));
    // The host's folderFilter and the notice's first parameter both carry the zip category, as the
    // host would set them.
    v.host.folderFilter = zip;
    v.view->OnNotify(notify::kFolderFilter, reinterpret_cast<std::int64_t>(zip), 0);
    EXPECT_EQ(v.view->Selected(), zip);
    DProps colours;
    colours.PutPointer("data", zip);
    // "item.colors" answers 1 and fills color.text only for the filter's row; any other row
    // answers 0.
    EXPECT_EQ(v.view->OnCommand("item.colors", &colours), 1);
    EXPECT_EQ(colours.GetString("color.text"), "#40A440");
    DProps other;
    other.PutPointer("data", lossy);
    EXPECT_EQ(v.view->OnCommand("item.colors", &other), 0);
    // The filter's row is selected again when the rows are made again.
    v.view->OnNotify(notify::kReportListChanged, 0, 0);
    EXPECT_EQ(v.view->Selected(), zip);
    v.host.folderFilter = nullptr;
    v.view->OnNotify(notify::kFolderFilter, 0, 0);
    // The same props are reused; only the answer of 0 is checked, showing the filter row lost its
    // colour.
    EXPECT_EQ(v.view->OnCommand("item.colors", &colours), 0);
}

TEST(WinFileStat, TheMenuBuildsTheListOfACategory) {
    StatsView v;
    v.view->Tree().SelectItem(v.view->FindRow(v.Node("img.lossy")), true, false);
    QMenu menu;
    DProps get;
    get.PutPointer("hmenu", &menu);
    // lastID is the last menu id taken. The view adds one action and raises it to 101, which
    // "context.menu.process" then uses to pick that action.
    get.PutLong("lastID", 100);
    get.PutPointer("data", v.Node("img.lossy"));
    v.view->OnCommand("context.menu.get", &get);
    ASSERT_EQ(get.GetInt("lastID"), 101);
    EXPECT_EQ(menu.actions().back()->text(), "Build list of files");

    DProps process;
    process.PutLong("menuID", 101);
    v.host.messages.clear();
    std::vector<std::string> dialogs;
    // Every modal dialog goes through the runner, which records its object name and rejects it at
    // once, so no window waits for input.
    v.host.runner.act = [&](QDialog& dialog) {
        dialogs.push_back(dialog.objectName().toStdString());
        return static_cast<int>(QDialog::Rejected);
    };
    v.view->OnCommand("context.menu.process", &process);
    // The report is unchanged, so no question comes before the list dialog. A modalDepth of 0
    // shows each modal that opened was closed.
    EXPECT_TRUE(v.host.messages.empty());
    EXPECT_EQ(dialogs, std::vector<std::string>{"DlgFiles"});  // the file list dialog
    EXPECT_EQ(v.host.modalDepth, 0);

    // A report whose folder changed asks first; only "Continue" goes on.
    v.report->Props().PutLong("changed", 1);
    v.host.messages.clear();
    // answers are the replies the host gives to its messages in turn. 0 declines, so "list.files"
    // shows the question and opens no dialog.
    v.host.answers = {0};
    v.view->OnCommand("list.files", nullptr);
    ASSERT_EQ(v.host.messages.size(), 1u);
    EXPECT_NE(v.host.messages[0].find("List may be incorrect"), std::string::npos);
    v.host.answers = {1};
    // The notice reaches the same run as the command. The reply 1 lets it go on, giving a second
    // message and a second dialog.
    v.view->OnNotify(notify::kBuildCategoryFiles, 0, 0);
    EXPECT_EQ(v.host.messages.size(), 2u);
    EXPECT_EQ(dialogs.size(), 2u) << "the list opens after Continue";
    // The flag is reset so the steps below are not asked first.
    v.report->Props().PutLong("changed", 0);

    // 25000 files or more: no entry, while the command itself still works.
    const_cast<DItem*>(v.Node("img.lossy"))->props.PutInt64("numb", 25000);
    QMenu big;
    DProps none;
    none.PutPointer("hmenu", &big);
    none.PutLong("lastID", 100);
    v.view->OnCommand("context.menu.get", &none);
    EXPECT_EQ(none.GetInt("lastID"), 100);
}

// A host whose report goes away while the "changed" question is on the screen.
class ClosingHost : public FakeViewHost {
public:
    // Runs after the base host has recorded the message and chosen its answer, as though it
    // happened while the question is shown; the answer is passed back unchanged.
    std::function<void()> whileAsking;
    int ShowMessage(QWidget* owner, const DProps& request) override {
        const int answer = FakeViewHost::ShowMessage(owner, request);
        if (whileAsking) whileAsking();
        return answer;
    }
};

TEST(CategoryFilesJob, AReportClosedDuringTheRunIsNotTouchedAgain) {
    ReportFixture f;
    f.File("a.txt", 10);
    f.Build();
    f.report->Props().PutLong("changed", 1);
    ClosingHost host;
    host.report = f.report.get();
    host.answers = {1};
    // The job has no owner widget. whileAsking cancels it from inside the question, so Run must
    // stop before the file list.
    CategoryFilesJob job(host, nullptr);
    host.whileAsking = [&] { job.Cancel(); };
    CategoryFilesRequest request;
    request.report = f.report.get();
    request.folder = f.report->Root();
    request.key = "doc.docs";
    request.files = 1;
    // Run answers false and leaves nothing open: one message, modalDepth back at 0, and the job no
    // longer running.
    EXPECT_FALSE(job.Run(request));
    EXPECT_EQ(host.messages.size(), 1u);  // the question only: no file list
    EXPECT_EQ(host.modalDepth, 0);
    EXPECT_FALSE(job.Running());
}

TEST(WinFileStat, SaveWritesTheCategories) {
    StatsView v;
    TempFolder out;
    const std::string path = out.File("stats.htm");
    // The save dialog's proposed name ends in "_stats". The runner points it at a temporary file
    // and accepts, so the export writes there with no window.
    v.view->ExportUi().Choices().SetDialogRunner([&](QFileDialog& dialog) {
        EXPECT_TRUE(dialog.selectedFiles().value(0).endsWith("_stats"));
        dialog.selectFile(QString::fromStdString(path));
        return int(QDialog::Accepted);
    });
    DProps save;
    v.view->OnCommand("ctrl.save", &save);
    // The whole exported page is read into one string.
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    const std::string page = content.str();
    // The page title names the report folder, and "row-1" marks the rows written.
    EXPECT_NE(page.find("Statistics for " + v.folder), std::string::npos);
    EXPECT_NE(page.find("Images"), std::string::npos);  // the rows shown: sections open one level
    EXPECT_NE(page.find("row-1"), std::string::npos);
    EXPECT_EQ(v.host.modalDepth, 0);
}

// --- The filter dialog

TEST(DlgFilters, ThePickedCategoryIsTheAnswer) {
    ReportFixture f;
    f.File("a.jpg", 1000);
    f.Folder("sub");
    f.File("sub/b.txt", 100);
    f.Build();
    KVRStats& stats = f.report->Statistics();
    // Filling values for "sub" leaves the report at 0 lossy images and 1 document. The checks at
    // the end show the dialog's copy, which counts from the root, did not overwrite them.
    stats.FillValues(f.Item("sub"));  // values the dialog must not disturb

    // Passes the statistics and the root item, and sets mode.select.any when sections and empty
    // categories may be picked. The runner selects the row by key in the dialog's own copy, checks
    // the Select button's state, and clicks it. The answer is the picked key, or "" when nothing
    // is picked.
    auto pick = [&](const std::string& key, bool any, bool expectEnabled) {
        DProps inputs;
        inputs.PutPointer("project.stats", &stats);
        inputs.PutPointer("project.item", f.report->Root());
        if (any) inputs.PutLong("mode.select.any", 1);
        f.host.runner.act = [&](QDialog& dialog) {
            dialog.show();
            auto& filters = static_cast<DlgFilters&>(dialog);
            EXPECT_NE(filters.Stats(), &stats);  // its own copy
            EXPECT_FALSE(filters.SelectButton()->isEnabled());
            WinFilterStat* tree = filters.TreeView();
            tree->Tree().SelectItem(tree->FindRow(filters.Stats()->FindCategory(key)), true, false);
            EXPECT_EQ(filters.SelectButton()->isEnabled(), expectEnabled) << key;
            QTest::mouseClick(filters.SelectButton(), Qt::LeftButton);
            return dialog.result();
        };
        return RunFiltersDialog(f.host, nullptr, inputs);
    };
    EXPECT_EQ(pick("img.lossy", false, true), "img.lossy");
    // At the root there is no zip file, so without "any" the zip category cannot be picked.
    EXPECT_EQ(pick("arc.zip", false, false), "");          // no files: not a filter
    EXPECT_EQ(pick("section.types", false, false), "");    // a section
    EXPECT_EQ(pick("section.types", true, true), "section.types");
    EXPECT_EQ(pick("arc.zip", true, true), "arc.zip");
    EXPECT_EQ(f.host.modalDepth, 0);
    // The report's own values are those it had.
    EXPECT_EQ(stats.FindCategory("img.lossy")->props.GetInt64("numb"), 0);
    EXPECT_EQ(stats.FindCategory("doc.docs")->props.GetInt64("numb"), 1);

    // Closing the dialog picks nothing.
    DProps inputs;
    inputs.PutPointer("stats", &stats);
    // The runner rejects without showing the dialog, and the result is the empty key.
    f.host.runner.act = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_EQ(RunFiltersDialog(f.host, nullptr, inputs), "");
}

// --- The graphs panel

TEST(WinMoreStat, ChartsFollowTheReport) {
    ReportFixture f;
    f.Folder("a");
    f.File("a/x.bin", 3000);
    f.Folder("b");
    f.File("b/y.bin", 1000);
    // "a" holds 3000 of the 4000 bytes, so its first row is 0.75, shown as "0.75000" and "75.00
    // %".
    f.Build();
    QWidget parent;
    parent.resize(360, 500);
    WinMoreStat view(f.host, &parent);
    view.setGeometry(0, 0, 360, 500);
    parent.show();
    // No report notice has arrived yet, so the charts are hidden.
    EXPECT_FALSE(view.Chart(0).isVisible());

    f.report->SelectItem(f.Item("a"), false);
    view.OnNotify(notify::kReportListChanged, 0, 0);
    EXPECT_TRUE(view.HasReport());
    EXPECT_TRUE(view.Chart(0).isVisible());
    EXPECT_EQ(view.Chart(0).RowCount(), 3);
    EXPECT_EQ(view.Chart(0).Row(0).GetString("value"), "0.75000");
    EXPECT_EQ(view.Chart(0).Row(0).GetString("text.center"), "75.00 %");
    // Chart 3 has one row, the report's own, since the fixture saves no snapshots.
    EXPECT_EQ(view.Chart(2).RowCount(), 0);  // a has no subfolders
    EXPECT_EQ(view.Chart(3).RowCount(), 1);  // the report itself; no snapshots
    // Blocks are stacked: heading, chart, heading ...
    EXPECT_LT(view.Heading(0).geometry().bottom(), view.Chart(0).geometry().top());
    EXPECT_LT(view.Chart(0).geometry().bottom(), view.Heading(1).geometry().top());
    // Blocks never grow wider than kMaxBlockWidth, however wide the panel.
    EXPECT_LE(view.Chart(0).width(), WinMoreStat::kMaxBlockWidth);

    f.report->SelectItem(f.Item(""), false);
    view.OnNotify(notify::kFollowFolder, 0, 0);
    // At the root the subfolder chart lists "a" and "b", with "a" first.
    EXPECT_EQ(view.Chart(2).RowCount(), 2);
    EXPECT_EQ(view.Chart(2).Row(0).GetString("text.left"), "a");

    // Closing the report hides charts and headings alike.
    view.OnNotify(notify::kReportClosing, 0, 0);
    EXPECT_FALSE(view.Chart(0).isVisible());
    EXPECT_FALSE(view.Heading(3).isVisible());
}

}  // namespace
