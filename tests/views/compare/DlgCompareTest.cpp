// The compare dialog on comparisons of real folders: a folder after files were added,
// deleted and grown, and two different folders. Headless (offscreen platform).
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CompareFixture.h"
#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "compare/KVRDataCompare.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "engine/TempTree.h"
#include "ui/DCIcon.h"
#include "ui/ICTab.h"
#include "ui/lists/DCList.h"
#include "ui/lists/DCMenu.h"
#include "ui/lists/DCTree.h"
#include "views/compare/DlgCompare.h"
#include "views/compare/DlgCompareProcessor.h"
#include "views/compare/WinFCList.h"
#include "views/compare/WinFCPanes.h"
#include "views/compare/WinFCTree.h"
#include "views/history/HistoryDialogs.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Records what a progress display is told.
class RecordingDisplay : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        commands.emplace_back(command);
        if (props) last.Assign(*props);
        return 1;
    }
    std::vector<std::string> commands;
    DProps last;
};

// The texts of the context menu a view would show for a row.
std::vector<std::string> MenuEntries(const std::function<void()>& open, int choose = 0) {
    std::vector<std::string> entries;
    SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            entries.push_back(action->text().toStdString());
            if (MenuCommandOf(action) == choose) chosen = action;
        }
        return chosen;
    });
    open();
    SetMenuRunner({});
    return entries;
}

class DlgCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalSettings();
        SetLanguage("EN_US");
        tree.Folder("root");
        tree.DataFile("root/r.txt", 5);
        tree.Folder("root/keep");
        tree.DataFile("root/keep/k.txt", 100);
        tree.Folder("root/grow");
        tree.DataFile("root/grow/g.txt", 1000);
        tree.Folder("root/gone");
        tree.DataFile("root/gone/x.txt", 20);
        tree.Folder("root/sub");
        tree.Folder("root/sub/inner");
        tree.DataFile("root/sub/inner/i.txt", 10);
        root = tree.Path("root");
    }

    // Adds, deletes and grows files after the report was built.
    void ChangeFolder() {
        tree.DataFile("root/grow/g2.txt", 500);
        fs::remove_all(tree.Path("root/gone"));
        tree.DataFile("root/sub/inner/j.txt", 30);
        tree.Folder("root/new");
        tree.DataFile("root/new/n.txt", 7);
    }

    DProps Inputs(KVRDataCompare& comparison, KVRProject& report) {
        DProps inputs;
        inputs.PutPointer("data.provider", &comparison);
        inputs.PutPointer("project", &report);
        inputs.Put("time", "");
        inputs.Put("text1", "Base report " + root + " \t@ 03/14/2009 09:26:53");
        inputs.Put("hint1", "Base report " + root);
        inputs.Put("text2", "Compare \t@ 03/15/2009 10:00:00");
        inputs.Put("hint2", "Compare");
        return inputs;
    }

    static std::vector<std::string> ListColumn(WinFCList& list, int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < list.List().RowCount(); ++row) cells.push_back(list.List().CellText(row, column));
        return cells;
    }

    TempTree tree;
    std::string root;
    FakeViewHost host;
};

}  // namespace

TEST_F(DlgCompareTest, ChangesOfAFolderShowWithTheirStatusesAndDifferences) {
    TestReport base(root, tree.Path("history"));
    ChangeFolder();
    std::unique_ptr<DItem> now = ScanFolder(root);
    KVRDataCompare comparison;
    ASSERT_NE(comparison.CompareTrees(base.report->Root(), now.get()), nullptr);

    RecordingDisplay progress;
    DProps inputs = Inputs(comparison, *base.report);
    inputs.PutPointer("progress", static_cast<DPropsCommand*>(&progress));
    DlgCompare dialog(host, nullptr, inputs);
    dialog.show();
    WinFCWin& inner = dialog.Inner();

    // The progress display heard that the list is being built, with Break off, then went.
    ASSERT_EQ(progress.commands.size(), 2u);
    EXPECT_EQ(progress.commands[0], "update");
    EXPECT_EQ(progress.last.GetString("dpos"), "0.98000");
    EXPECT_EQ(progress.last.GetString("status2"), "Building List...");
    EXPECT_EQ(progress.last.GetInt("enabled", 1), 0);
    EXPECT_EQ(progress.commands[1], "hide");

    // The list: exactly the folders that changed, newest path first at the start.
    WinFCList& list = inner.Views().List();
    EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{"./sub/inner", "./new", "./grow", "./gone"}));
    EXPECT_EQ(ListColumn(list, 1), (std::vector<std::string>{"changed", "created", "changed", "deleted"}));
    EXPECT_EQ(ListColumn(list, 2), (std::vector<std::string>{"+ 30", "+ 7", "+ 500", "- 20"}));
    EXPECT_EQ(ListColumn(list, 3), (std::vector<std::string>{"+ 1", "+ 1", "+ 1", "- 1"}));

    // The tree: the root alone at the top, opened one level; "keep" did not change.
    DCTree& treeControl = inner.Views().Tree().Tree();
    const std::vector<DCTreeItem> top = treeControl.ChildItems(nullptr);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(treeControl.ItemLabel(top[0]), ".");
    std::vector<std::string> children;
    for (DCTreeItem item : treeControl.ChildItems(top[0])) children.push_back(treeControl.ItemLabel(item));
    // Created folders come first, then the base folder's subfolders in their order.
    EXPECT_EQ(children, (std::vector<std::string>{"new", "gone", "grow", "sub"}));
    EXPECT_TRUE(inner.Views().TreeShown());

    // The strip shows the tree's selection: the root's exact size and its size on disk.
    // The base report's five files, each smaller than one block of the file system.
    const std::int64_t allocated = 5 * tree.Allocated("root/r.txt");
    EXPECT_EQ(inner.Strip().Value(0), "1135");
    EXPECT_EQ(inner.Strip().Value(1).toStdString(), FormatValue(valuekind::kSize, allocated, true));
    EXPECT_EQ(inner.Strip().Value(2), "subfolders changed");

    // The list tab moves the strip to the list's row; back on the tree it follows the tree.
    QTest::mouseClick(inner.Header().Tabs(), Qt::LeftButton, {},
                      QPoint(inner.Header().Tabs()->Geometry().tabs[1].pos + 4, 8));
    EXPECT_FALSE(inner.Views().TreeShown());
    EXPECT_EQ(dialog.Processor().Shared().GetInt("panel.tab"), 1);
    EXPECT_EQ(inner.Strip().Value(2), "size (+30), number of files (+1)");
    list.List().SelectRow(3, true, true);
    EXPECT_EQ(inner.Strip().Value(2), "size (-20), number of files (-1)");
    inner.Header().Tabs()->Select(0, true);
    EXPECT_TRUE(inner.Views().TreeShown());
    EXPECT_EQ(inner.Strip().Value(2), "subfolders changed");

    // A deleted folder no longer on disk offers nothing to open; a grown one its folder.
    EXPECT_TRUE(MenuEntries([&] { list.List().ShowContextMenu(3, QPoint()); }).empty());
    EXPECT_EQ(MenuEntries([&] { list.List().ShowContextMenu(2, QPoint()); }, 1),
              (std::vector<std::string>{"Open " + root + "/grow"}));
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{root + "/grow"}));

    // The help icon opens the dialog's part of the window's help page.
    host.shell.opened.clear();
    QTest::mouseClick(inner.Header().HelpIcon(), Qt::LeftButton);
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{host.DataFolder() + "/HELP/gui.html#dlg.changes"}));

    dialog.reject();
    EXPECT_EQ(GlobalSettings().GetString("compare.settings"), "0,0");
}

TEST_F(DlgCompareTest, ListSortsByColumnsAndKeepsTheSelectedFolder) {
    TestReport base(root, tree.Path("history"));
    ChangeFolder();
    std::unique_ptr<DItem> now = ScanFolder(root);
    KVRDataCompare comparison;
    comparison.CompareTrees(base.report->Root(), now.get());
    GlobalSettings().Put("compare.settings", "0,1");  // opens on the list
    DProps inputs = Inputs(comparison, *base.report);
    DlgCompare dialog(host, nullptr, inputs);
    dialog.show();
    WinFCList& list = dialog.Inner().Views().List();
    EXPECT_FALSE(dialog.Inner().Views().TreeShown());
    EXPECT_EQ(dialog.Inner().Strip().Value(2), "size (+30), number of files (+1)");

    list.List().SelectRow(2, true, true);  // ./grow
    DProps by;
    by.PutLong("column", 3);
    list.OnCommand("sort.by", &by);  // the size column: largest growth first
    EXPECT_EQ(list.SortKey(), -3);
    EXPECT_EQ(ListColumn(list, 0), (std::vector<std::string>{"./grow", "./sub/inner", "./new", "./gone"}));
    EXPECT_EQ(list.List().FocusedRow(), 0);
    EXPECT_EQ(dialog.Inner().Strip().Value(2), "size (+500), number of files (+1)");
    list.OnCommand("sort.by", &by);
    EXPECT_EQ(ListColumn(list, 0).front(), "./gone");
    by.PutLong("column", 2);
    list.OnCommand("sort.by", &by);
    EXPECT_EQ(ListColumn(list, 1), (std::vector<std::string>{"changed", "changed", "created", "deleted"}));
    dialog.reject();
    EXPECT_EQ(GlobalSettings().GetString("compare.settings"), "0,1");
}

TEST_F(DlgCompareTest, ComparingWithAnotherFolderOffersBothFolders) {
    tree.Folder("other");
    tree.File("other/r.txt", 5);
    tree.Folder("other/grow");
    tree.File("other/grow/g.txt", 4000);
    tree.Folder("other/extra");
    TestReport base(root, tree.Path("history"));
    std::unique_ptr<DItem> other = ScanFolder(tree.Path("other"));
    KVRDataCompare comparison;
    ASSERT_NE(comparison.CompareTrees(base.report->Root(), other.get()), nullptr);
    const std::string otherRoot = tree.Path("other");

    DlgCompare dialog(host, nullptr, Inputs(comparison, *base.report));
    WinFCList& list = dialog.Inner().Views().List();
    EXPECT_EQ(ListColumn(list, 0),
              (std::vector<std::string>{"./sub/inner", "./sub", "./keep", "./grow", "./gone", "./extra"}));
    EXPECT_EQ(ListColumn(list, 1),
              (std::vector<std::string>{"deleted", "deleted", "deleted", "changed", "deleted", "created"}));
    EXPECT_EQ(ListColumn(list, 2)[3], "+ 2.9 K");

    // A changed folder: open either side or both; a deleted one: only its base; a created
    // one: only the other folder's.
    const std::vector<std::string> both = MenuEntries([&] { list.List().ShowContextMenu(3, QPoint()); }, 3);
    EXPECT_EQ(both, (std::vector<std::string>{"Open " + root + "/grow", "Open " + otherRoot + "/grow", "Open both folders"}));
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{root + "/grow", otherRoot + "/grow"}));
    EXPECT_EQ(MenuEntries([&] { list.List().ShowContextMenu(4, QPoint()); }),
              (std::vector<std::string>{"Open " + root + "/gone"}));
    EXPECT_EQ(MenuEntries([&] { list.List().ShowContextMenu(5, QPoint()); }),
              (std::vector<std::string>{"Open " + otherRoot + "/extra"}));

    // The header names both states; the time part stands apart.
    EXPECT_EQ(dialog.Inner().Header().LineText(0).toStdString(), "Base report " + root + " @ 03/14/2009 09:26:53");
}

TEST_F(DlgCompareTest, IdenticalTreesShowTheRootAloneAndAnEmptyList) {
    TestReport base(root, tree.Path("history"));
    std::unique_ptr<DItem> same = ScanFolder(root);
    KVRDataCompare comparison;
    comparison.CompareTrees(base.report->Root(), same.get());
    DlgCompare dialog(host, nullptr, Inputs(comparison, *base.report));
    DCTree& treeControl = dialog.Inner().Views().Tree().Tree();
    ASSERT_EQ(treeControl.ChildItems(nullptr).size(), 1u);
    EXPECT_TRUE(treeControl.ChildItems(treeControl.ChildItems(nullptr)[0]).empty());
    EXPECT_EQ(dialog.Inner().Views().List().List().RowCount(), 0);
    EXPECT_EQ(dialog.Inner().Strip().Value(2), "no changes");

    // Without a comparison the views stay empty and the strip shows nothing.
    DProps none;
    DlgCompare empty(host, nullptr, none);
    EXPECT_TRUE(empty.Inner().Views().Tree().Tree().ChildItems(nullptr).empty());
    EXPECT_EQ(empty.Inner().Strip().Value(0), "");
}

TEST_F(DlgCompareTest, TheTreeExportsItsRowsAsUtf8WithDashesAndNoBreakSpaces) {
    TestReport base(root, tree.Path("history"));
    ChangeFolder();
    std::unique_ptr<DItem> now = ScanFolder(root);
    KVRDataCompare comparison;
    comparison.CompareTrees(base.report->Root(), now.get());
    DProps inputs = Inputs(comparison, *base.report);
    inputs.Put("basepath", root);

    const std::string text = tree.Path("tree.txt");
    const std::string html = tree.Path("tree.htm");
    std::string target;
    bool textFormat = true;
    std::string suggested;
    host.runner.act = [&](QDialog& shown) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            suggested = files->selectedFiles().value(0).toStdString();
            files->selectNameFilter(textFormat ? "Text (*.txt)" : "HTML (*.htm *.html)");
            files->selectFile(QString::fromStdString(target));
            return static_cast<int>(QDialog::Accepted);
        }
        return static_cast<int>(QDialog::Rejected);
    };
    host.answers = {0, 0};  // "Open the file?" No, twice

    DlgCompare dialog(host, nullptr, inputs);
    WinFCTree& view = dialog.Inner().Views().Tree();
    DProps save;
    target = text;
    view.OnCommand("ctrl.save", &save);
    target = html;
    textFormat = false;
    view.OnCommand("ctrl.save", &save);
    EXPECT_NE(suggested.find("_compare"), std::string::npos) << suggested;

    const std::string written = ReadAll(text);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(written.find("#Compare \t@ 03/15/2009 10:00:00"), std::string::npos) << written;
    // The tree's writer asks for its cells as for a page: sign and amount never part.
    const std::string nbsp = "\xC2\xA0";
    // "grow": 500 more bytes in one more file; "gone": its own values went with it.
    EXPECT_NE(written.find("grow|changed|+" + nbsp + "500|+" + nbsp + "500|+" + nbsp + "1"), std::string::npos);
    EXPECT_NE(written.find("gone|deleted|-" + nbsp + "20|-" + nbsp + "20|-" + nbsp + "1"), std::string::npos);
    // "sub" changed only below: no own differences, written as em dashes in UTF-8.
    EXPECT_NE(written.find("sub|subfolders changed|+" + nbsp + "30|\xE2\x80\x94|\xE2\x80\x94"), std::string::npos)
        << written;

    const std::string page = ReadAll(html);
    EXPECT_NE(page.find("+\xC2\xA0" "500"), std::string::npos);
    EXPECT_EQ(page.find("\x97"), std::string::npos);  // no code-page dash byte anywhere
    EXPECT_EQ(host.messages.size(), 2u);  // the two open-the-file questions
}

TEST_F(DlgCompareTest, RunCompareDialogRunsTheDialogOnTheGivenInputs) {
    TestReport base(root, tree.Path("history"));
    ChangeFolder();
    std::unique_ptr<DItem> now = ScanFolder(root);
    KVRDataCompare comparison;
    comparison.CompareTrees(base.report->Root(), now.get());
    DProps inputs = Inputs(comparison, *base.report);
    inputs.Put("title", "Compared");
    std::string title;
    int rows = -1;
    QSize size;
    host.runner.act = [&](QDialog& shown) {
        title = shown.windowTitle().toStdString();
        auto& compare = static_cast<DlgCompare&>(shown);
        rows = compare.Inner().Views().List().List().RowCount();
        shown.resize(100, 100);
        size = shown.size();
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_EQ(RunCompareDialog(host, nullptr, inputs), static_cast<int>(QDialog::Accepted));
    EXPECT_EQ(title, "Compared");
    EXPECT_EQ(rows, 4);
    EXPECT_GE(size.width(), DlgCompare::kMinimumSide);
    EXPECT_GE(size.height(), DlgCompare::kMinimumSide);
}
