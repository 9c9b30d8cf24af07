// The folder tree on the offscreen platform, over real reports of fixture folders: rows and
// children on demand, cells and colours, sorting, finding a folder, the folder filter,
// export and the context menu.
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include "FakeViewHost.h"
#include "FolderViewFixtures.h"
#include "core/Format.h"
#include "core/NotifyCodes.h"
#include "stats/KVRStats.h"
#include "views/folders/WinDirTree.h"

using namespace folderviews;

namespace {

// One hour in seconds. Each file gets a different multiple of it, so the date column has a strict
// order: err is given the oldest time of all and nearly the newest.
constexpr std::int64_t kHour = 3600;

class WinDirTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tab setting is reset to 0 both here and in TearDown. The search test writes 1 and
        // then checks that the view puts it back to 0, so that value must not leak into other
        // tests.
        GlobalSettings().PutLong("panel.left.tab", 0);
        // t/ big/ (1000 B); err/ (empty, made unreadable below); mix/ (own.txt, deep/d1/d2/d3/
        // leaf.txt); nearly/ (131 B); other/inner/ (a file); tenth/ (132 B: a tenth of the
        // report's 1323 B, rounded down).
        tree.Folder("t");
        // The list names each parent before its children. The deep chain under mix is there to
        // give the search test a path five rows long.
        for (const char* folder : {"t/big", "t/err", "t/mix", "t/mix/deep", "t/mix/deep/d1", "t/mix/deep/d1/d2",
                                   "t/mix/deep/d1/d2/d3", "t/nearly", "t/other", "t/other/inner", "t/tenth"})
            tree.Folder(folder);
        tree.File("t/big/b.bin", 1000, 500000 * kHour);
        tree.File("t/tenth/t.bin", 132, 600000 * kHour);
        tree.File("t/nearly/n.bin", 131, 700000 * kHour);
        tree.File("t/other/inner/i.bin", 5, 200000 * kHour);
        tree.File("t/mix/own.txt", 50, 300000 * kHour);
        tree.File("t/mix/deep/d1/d2/d3/leaf.txt", 5, 400000 * kHour);
        // err holds no file, so Touch is what gives it a time. At 100000 hours it is the oldest
        // folder, which puts it last when dates sort newest first and first when they sort oldest
        // first.
        tree.Touch("t/err", 100000 * kHour);
        report = BuildReport(tree.Path("t"), tree.Path("history"));
        // A folder that could not be read (injected: the run may be privileged).
        DItem* err = Child(report->Root(), "err");
        // The error is written into the built report's item rather than made on disk, so the test
        // does not depend on the run's permissions. The view shows "error.text" in the size cell.
        err->props.Put("error", "13");
        err->props.Put("error.text", "Permission denied");

        // The view reaches the report through the host. Tests that need another report point
        // host.report at it and send kReportListChanged to load it.
        host.report = report.get();
        parent.resize(640, 480);
        // The view is created with the fixture's QWidget as its parent, and its widget is given
        // the parent's size.
        view = std::make_unique<WinDirTree>(host, &parent);
        view->Widget()->resize(640, 480);
        parent.show();
    }
    void TearDown() override { GlobalSettings().PutLong("panel.left.tab", 0); }

    // Returns null once the tree has no rows, as after the report closes.
    DCTreeItem RootRow() { return view->Tree().FirstRootItem(); }
    // Each row's item data is the DItem it shows, so a row maps back to the report's item.
    DItem* ItemOf(DCTreeItem row) { return static_cast<DItem*>(view->Tree().ItemData(row)); }

    // Lists only child rows that already exist. A row that has not been opened gives an empty
    // list, because children are made on demand.
    std::vector<std::string> ChildLabels(DCTreeItem row) {
        std::vector<std::string> labels;
        for (DCTreeItem child : view->Tree().ChildItems(row)) labels.push_back(view->Tree().ItemLabel(child));
        return labels;
    }

    // Asks for the colour through the same "item.colors" command the control sends. An empty
    // answer means the view sets no text colour of its own.
    std::string TextColour(DItem* item, bool selected = false) {
        DProps props;
        props.PutPointer("data", item);
        props.PutLong("selected", selected ? 1 : 0);
        view->OnCommand("item.colors", &props);
        return props.GetString("color.text");
    }

    // "item.data" fills the cells keyed by column number as text: "1" is the size (or the error
    // text) and "2" is the date. Other keys such as "1+" may come along with them.
    DProps Cells(DItem* item) {
        DProps props;
        props.PutPointer("data", item);
        view->OnCommand("item.data", &props);
        return props;
    }

    // A click on a header item, as the control sends it and re-sorts.
    void ClickHeader(int column) {
        DProps props;
        props.PutLong("column", column);
        view->OnCommand("sort.by", &props);
        // A null start makes SortTree reorder every row already made, so the new sort state is
        // visible in ChildLabels.
        view->Tree().SortTree(nullptr, true);
    }

    TempTree tree;
    std::unique_ptr<KVRProject> report;
    FakeViewHost host;
    QWidget parent;
    // Members are destroyed in reverse order. The view goes first, before the parent widget, the
    // host and the report it refers to.
    std::unique_ptr<WinDirTree> view;
};

TEST_F(WinDirTreeTest, ANewReportShowsItsRootOpenOneLevelAndMakesItCurrent) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DCTreeItem root = RootRow();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(view->Tree().ItemLabel(root), "/.");
    EXPECT_TRUE(view->Tree().IsExpanded(root));
    // With no header clicked yet, the children come in name order.
    EXPECT_EQ(ChildLabels(root), (std::vector<std::string>{"big", "err", "mix", "nearly", "other", "tenth"}));
    // Children exist only once their row opens.
    DCTreeItem mix = view->Tree().FindChild(root, Child(report->Root(), "mix"));
    ASSERT_NE(mix, nullptr);
    EXPECT_TRUE(view->Tree().ChildItems(mix).empty());
    view->Tree().ExpandItem(mix, DCExpand::Expand);
    // "** files **" is the row for mix's own files (own.txt). It comes before the subfolders, and
    // mix->FirstChild() is the item behind it.
    EXPECT_EQ(ChildLabels(mix), (std::vector<std::string>{"** files **", "deep"}));

    EXPECT_EQ(view->CurrentItem(), report->Root());
    EXPECT_EQ(report->CurrentItem(), report->Root());
    EXPECT_EQ(host.Codes().back(), notify::kFollowFolder);
    // The threshold is a tenth of the report's total, rounded down: 1323 / 10 gives 132.
    EXPECT_EQ(view->SizeThreshold(), 132);
    // Busy calls must be balanced, and the job text is left empty once loading ends.
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_TRUE(host.jobTexts.empty() || host.jobTexts.back().empty());
}

TEST_F(WinDirTreeTest, CellsAndColoursMarkBigFoldersErrorsAndOwnFiles) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DItem* root = report->Root();
    DItem* big = Child(root, "big");
    DItem* mix = Child(root, "mix");

    DProps bigCells = Cells(big);
    EXPECT_EQ(bigCells.GetString("1"), FormatValue(valuekind::kSize, 1000));
    EXPECT_EQ(bigCells.GetString("2"), FormatValue(valuekind::kDate, big->Record()->modified));
    DProps errCells = Cells(Child(root, "err"));
    EXPECT_EQ(errCells.GetString("1"), "Permission denied");
    // The error text takes the place of the size in column 1.
    EXPECT_EQ(errCells.GetInt("1+"), 2);

    struct Case {
        DItem* item;
        bool selected;
        std::string colour;
    };
    // With a threshold of 132, tenth (132 B) turns blue and nearly (131 B) does not, so the test
    // is "at or above". The root is left out even though it holds 1323 B.
    const std::vector<Case> cases = {
        {big, false, "#0000C0"},                 // well over a tenth
        {Child(root, "tenth"), false, "#0000C0"},  // exactly a tenth
        {Child(root, "nearly"), false, ""},       // a byte short
        {big, true, ""},                          // selected rows keep the selection colours
        {root, false, ""},                        // the root is the whole report
        {Child(root, "err"), false, "#C00000"},
        {mix->FirstChild(), false, "#404080"},    // the folder's own files
    };
    for (const Case& c : cases) {
        // Names the failing case, since big appears twice in the list.
        SCOPED_TRACE(c.item->name + (c.selected ? " selected" : ""));
        EXPECT_EQ(TextColour(c.item, c.selected), c.colour);
    }
}

TEST_F(WinDirTreeTest, AReportUnderTenBytesColoursNothing) {
    TempTree small;
    small.Folder("s");
    small.Folder("s/a");
    small.File("s/a/x", 9);
    small.Folder("s/e");
    auto tiny = BuildReport(small.Path("s"), small.Path("history"));
    Child(tiny->Root(), "e")->props.Put("error", "13");
    host.report = tiny.get();
    view->OnNotify(notify::kReportListChanged, 0, 0);
    // 9 B / 10 rounds down to 0. A zero threshold turns off every colour, even the red of a folder
    // with an error.
    EXPECT_EQ(view->SizeThreshold(), 0);
    EXPECT_EQ(TextColour(Child(tiny->Root(), "a")), "");
    EXPECT_EQ(TextColour(Child(tiny->Root(), "e")), "");
}

// The sort state is the column number, positive for ascending and negative for descending. By
// size, descending gives big 1000, tenth 132, nearly 131, mix 55, other 5, err 0.
TEST_F(WinDirTreeTest, EveryColumnSortsBothWays) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    struct Step {
        int column;
        int state;
        std::vector<std::string> children;
    };
    // A new column sorts descending first; a second click turns it round.
    const std::vector<Step> steps = {
        {1, -1, {"tenth", "other", "nearly", "mix", "err", "big"}},
        {1, 1, {"big", "err", "mix", "nearly", "other", "tenth"}},
        {2, -2, {"big", "tenth", "nearly", "mix", "other", "err"}},
        {2, 2, {"err", "other", "mix", "nearly", "tenth", "big"}},
        {3, -3, {"nearly", "tenth", "big", "mix", "other", "err"}},
        {3, 3, {"err", "other", "mix", "big", "tenth", "nearly"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        ClickHeader(step.column);
        EXPECT_EQ(view->SortState(), step.state);
        DProps query;
        // "sort.by" without a "column" key changes nothing and returns the current state.
        EXPECT_EQ(view->OnCommand("sort.by", &query), step.state);
        EXPECT_EQ(ChildLabels(RootRow()), step.children);
    }
}

TEST_F(WinDirTreeTest, AFolderWithoutRecordSortsAsMissingEveryTime) {
    // With its record dropped, nearly has neither size nor date, and both cells show "-".
    Child(report->Root(), "nearly")->DropRecord();
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DProps cells = Cells(Child(report->Root(), "nearly"));
    EXPECT_EQ(cells.GetString("1"), "-");
    EXPECT_EQ(cells.GetString("2"), "-");
    // The missing value is below every size: last from the biggest, first from the smallest,
    // and the same answer whichever side it is compared from.
    ClickHeader(2);
    // Descending by size puts nearly after err. err's 0 B is smaller than every other folder, so
    // the missing value ranks below even zero.
    EXPECT_EQ(ChildLabels(RootRow()), (std::vector<std::string>{"big", "tenth", "mix", "other", "err", "nearly"}));
    ClickHeader(2);
    EXPECT_EQ(ChildLabels(RootRow()), (std::vector<std::string>{"nearly", "err", "other", "mix", "tenth", "big"}));
    DProps compare;
    compare.PutPointer("data1", Child(report->Root(), "nearly"));
    compare.PutPointer("data2", Child(report->Root(), "err"));
    // "sort" compares data1 with data2 in the current ascending state, and a negative result puts
    // data1 first. Swapping the pair must flip the sign, or the sort order would depend on which
    // side the missing value is on.
    const std::intptr_t forwards = view->OnCommand("sort", &compare);
    compare.PutPointer("data1", Child(report->Root(), "err"));
    compare.PutPointer("data2", Child(report->Root(), "nearly"));
    EXPECT_LT(forwards, 0);
    EXPECT_GT(view->OnCommand("sort", &compare), 0);
}

TEST_F(WinDirTreeTest, FindingADeepFolderOpensExactlyItsPath) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DItem* root = report->Root();
    // Another branch is open before the search.
    DCTreeItem other = view->Tree().FindChild(RootRow(), Child(root, "other"));
    view->Tree().ExpandItem(other, DCExpand::Expand);
    ASSERT_FALSE(view->Tree().ChildItems(other).empty());

    DItem* mix = Child(root, "mix");
    DItem* d3 = Child(Child(Child(Child(mix, "deep"), "d1"), "d2"), "d3");
    ASSERT_NE(d3, nullptr);
    GlobalSettings().PutLong("panel.left.tab", 1);  // the search comes from the list
    // The folder to find travels as the first notify parameter.
    view->OnNotify(notify::kSelectInTree, reinterpret_cast<std::intptr_t>(d3), 0);

    // Open: the rows on the path; every other row is closed and holds no children.
    std::vector<std::string> open;
    // Walks every created row depth first, starting at the top level (null), and collects the
    // labels of the expanded rows.
    std::function<void(DCTreeItem)> walk = [&](DCTreeItem row) {
        for (DCTreeItem child : view->Tree().ChildItems(row)) {
            if (view->Tree().IsExpanded(child)) open.push_back(view->Tree().ItemLabel(child));
            walk(child);
        }
    };
    walk(nullptr);
    // Every ancestor of d3 is open, but d3 itself is only selected, not opened.
    EXPECT_EQ(open, (std::vector<std::string>{"/.", "mix", "deep", "d1", "d2"}));
    EXPECT_TRUE(view->Tree().ChildItems(view->Tree().FindChild(RootRow(), Child(root, "other"))).empty());
    EXPECT_EQ(ItemOf(view->Tree().SelectedItem()), d3);
    EXPECT_EQ(view->CurrentItem(), d3);
    // Found: the tree tab becomes the active one.
    EXPECT_EQ(GlobalSettings().GetInt("panel.left.tab"), 0);
    EXPECT_EQ(host.Codes().back(), notify::kTreeTabActive);

    // A folder's own files are found as the folder.
    EXPECT_TRUE(view->SelectInTree(mix->FirstChild()));
    EXPECT_EQ(ItemOf(view->Tree().SelectedItem()), mix);
}

TEST_F(WinDirTreeTest, TheFolderFilterShowsFoldersOfTheCategoryWithItsValues) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DItem* node = report->Statistics().FindCategory("doc.docs");  // the text files
    ASSERT_NE(node, nullptr);
    host.folderFilter = node;
    // The view takes the filter from the notify parameter. host.folderFilter is set to the same
    // node.
    view->OnNotify(notify::kFolderFilter, reinterpret_cast<std::intptr_t>(node), 0);
    EXPECT_EQ(view->Filter().key, "doc.docs");

    DItem* mix = Child(report->Root(), "mix");
    // Only mix holds text files. Its size cell shows 55 = own.txt 50 + leaf.txt 5.
    EXPECT_EQ(ChildLabels(RootRow()), (std::vector<std::string>{"mix"}));
    EXPECT_EQ(Cells(mix).GetString("1"), FormatValue(valuekind::kSize, 55));
    // Black marks a folder with matching files of its own, and grey marks one whose matches lie
    // only in its subfolders.
    EXPECT_EQ(TextColour(mix), "#000000");
    // "deep" holds text files only in its subfolders: grey.
    DCTreeItem mixRow = view->Tree().FindChild(RootRow(), mix);
    view->Tree().ExpandItem(mixRow, DCExpand::Expand);
    EXPECT_EQ(ChildLabels(mixRow), (std::vector<std::string>{"** files **", "deep"}));
    EXPECT_EQ(TextColour(Child(mix, "deep")), "#C0C0C0");
    // The values are the view's own: the report's items are not written to.
    EXPECT_FALSE(mix->props.Has("nobj.files"));
    EXPECT_FALSE(mix->props.Has("size"));

    host.folderFilter = nullptr;
    view->OnNotify(notify::kFolderFilter, 0, 0);
    EXPECT_FALSE(view->Filter().IsSet());
    // Clearing the filter brings all six top folders back.
    EXPECT_EQ(ChildLabels(RootRow()).size(), 6u);
}

TEST_F(WinDirTreeTest, ExportWritesTheRowsAsShownWithNamesEscaped) {
    TempTree small;
    small.Folder("x");
    // The name holds &, < and >, to check that the HTML export escapes them.
    small.Folder("x/a&b<c>");
    small.File("x/a&b<c>/f", 1, 100000 * kHour);
    small.Folder("x/z");
    small.File("x/z/g", 2, 200000 * kHour);
    auto tiny = BuildReport(small.Path("x"), small.Path("history"));
    host.report = tiny.get();
    view->OnNotify(notify::kReportListChanged, 0, 0);

    DProps settings;
    settings.Put("title", "T");
    const std::string html = view->Tree().GetHtml(&settings, true);

    // The header is built from ExportColumns, so the expected text follows the view's widths and
    // titles.
    std::string header = "\r\n<tr>";
    for (const ExportColumn& column : view->Tree().ExportColumns())
        header += "<td width=" + std::to_string(column.width) + ">" + column.title + "</td>";
    header += "</tr>\r\n";
    // Each depth level is indented by four no-break spaces.
    const std::string indent = "\u00a0\u00a0\u00a0\u00a0";
    auto row = [](const std::string& first, const DItem* item) {
        return "<tr><td>" + first + "</td><td>" + FormatValue(valuekind::kSize, static_cast<std::int64_t>(item->Record()->size)) +
               "</td><td>" + FormatValue(valuekind::kDate, item->Record()->modified) + "</td></tr>\r\n";
    };
    DItem* root = tiny->Root();
    // The open root is marked "[-]" and its unopened children "[·]". Every row ends in CRLF, and
    // the name is escaped as &amp;, &lt; and &gt;.
    const std::string expected = "\r\n<br/><br/><h3>T</h3>\r\n<table>" + header + row("[-] /.", root) +
                                 row(indent + "[\u00b7] a&amp;b&lt;c&gt;", Child(root, "a&b<c>")) +
                                 row(indent + "[\u00b7] z", Child(root, "z")) + "</table>\r\n\r\n";
    EXPECT_EQ(html, expected);

    const std::string text = view->Tree().GetText(nullptr);
    // The text export separates cells with '|' and keeps names unescaped.
    EXPECT_NE(text.find("a&b<c>|" + FormatValue(valuekind::kSize, 1) + "|"), std::string::npos) << text;
}

TEST_F(WinDirTreeTest, TheContextMenuOpensTheCurrentFolder) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    DCTreeItem big = view->Tree().FindChild(RootRow(), Child(report->Root(), "big"));
    view->Tree().SelectItem(big, true, true);
    QMenu menu;
    DProps props;
    props.PutPointer("hmenu", &menu);
    // The view numbers its menu entries after lastID. Going from 100 to 101 means it added one
    // entry, and that id is what is then processed.
    props.PutLong("lastID", 100);
    view->OnCommand("context.menu.get", &props);
    ASSERT_EQ(props.GetInt("lastID"), 101);
    props.PutLong("menuID", 101);
    view->OnCommand("context.menu.process", &props);
    // Processing the entry opens the selected folder through the host's shell and makes it the
    // report's current folder.
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{tree.Path("t/big")}));
    EXPECT_EQ(report->CurrentFolder(), tree.Path("t/big"));
}

TEST_F(WinDirTreeTest, ClosingTheReportEmptiesTheTree) {
    view->OnNotify(notify::kReportListChanged, 0, 0);
    view->OnNotify(notify::kReportClosing, 0, 0);
    EXPECT_EQ(RootRow(), nullptr);
    EXPECT_EQ(view->CurrentItem(), nullptr);
}

}  // namespace
