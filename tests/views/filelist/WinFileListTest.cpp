// The file list on the offscreen platform, over a report of a fixture folder: the files of
// the current folder, every column ordered on the worker with the selection kept, the files
// filter, opening, the context menu, moving files to a trash in a temporary home, and saving.
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/NotifyCodes.h"
#include "folders/FolderViewFixtures.h"
#include "stats/KVRStats.h"
#include "ui/lists/DCMenu.h"
#include "views/filelist/WinFileList.h"

using namespace folderviews;
namespace fs = std::filesystem;

namespace {

// Modification times are whole hours apart, and only c.txt and D.bin share one (3000 hours), so
// the time column has exactly one tie for the ordering rules to settle.
constexpr std::int64_t kHour = 3600;

// The trash refuses every file of one folder, as it does for a person who may not write
// there (the tests may run privileged, where the real refusal never comes).
class ReadOnlyFolderShell : public FakeDesktopShell {
public:
    // An empty folder refuses nothing; the prefix check adds a "/" so that a sibling such as "f2"
    // is not caught by "f".
    std::string refusedFolder;
    // A refused path is recorded in trashRequests and fails with the error text the real trash
    // gives; any other path goes on to the base fake, which the deletion test below shows leaving
    // the file in the test trash.
    bool MoveToTrash(const std::string& path, std::string* error) override {
        // rfind with position 0 only matches at the start, so this is a starts-with test.
        if (!refusedFolder.empty() && path.rfind(refusedFolder + "/", 0) == 0) {
            trashRequests.push_back(path);
            // Callers may pass no error slot.
            if (error) *error = "Permission denied";
            return false;
        }
        return FakeDesktopShell::MoveToTrash(path, error);
    }
};

// The view asks the host for its shell, so opening and trashing from the list go to readOnlyShell,
// where the tests read them back.
class ShellHost : public FakeViewHost {
public:
    IDesktopShell& Shell() override { return readOnlyShell; }
    ReadOnlyFolderShell readOnlyShell;
};

class WinFileListTest : public ::testing::Test {
protected:
    // The six files of f have sizes and times chosen to tie in pairs, and f/sub holds a file that
    // must not show in f's list. The report must be set on the host before the view is built, and
    // the receiver before ShowFolder, so that the folder notification reaches the view.
    void SetUp() override {
        tree.Folder("f");
        tree.File("f/b.txt", 300, 2000 * kHour);
        tree.File("f/a.jpg", 100, 1000 * kHour);
        tree.File("f/c.txt", 100, 3000 * kHour);
        tree.File("f/D.bin", 50, 3000 * kHour);
        tree.File("f/e", 300, 500 * kHour);
        tree.File("f/x&<y>.txt", 5, 4000 * kHour);
        tree.Folder("f/sub");
        tree.File("f/sub/not-listed", 1);
        report = BuildReport(tree.Path("f"), tree.Path("history"));
        host.report = report.get();
        parent.resize(640, 480);
        view = std::make_unique<WinFileList>(host, &parent);
        view->Widget()->resize(640, 480);
        host.receiver = view.get();
        parent.show();
        ShowFolder(tree.Path("f"));
    }
    // Clears the host's pointer to the view, which is destroyed first among the members, and drops
    // a menu runner a test may have installed, such as the saving test's, so later tests get none
    // of it.
    void TearDown() override {
        host.receiver = nullptr;
        SetMenuRunner({});
    }

    // Pumps events until the view's worker is idle; the ASSERT only leaves this helper, so a
    // timeout shows as a failure without stopping the caller.
    void Wait() { ASSERT_TRUE(PumpUntil([&] { return !view->IsWorking(); })); }
    // Selecting in the report and then notifying is what the host does when a folder is chosen.
    void ShowFolder(const std::string& path) {
        report->SelectFolder(path, false);
        view->OnNotify(notify::kFolderSelected, 0, 0);
        Wait();
    }
    void Notify(int code, std::int64_t param1 = 0) {
        view->OnNotify(code, param1, 0);
        Wait();
    }
    // A header click arrives as the "sort.by" command; repeated clicks on one column switch
    // between the two directions.
    void ClickHeader(int column) {
        DProps props;
        props.PutLong("column", column);
        view->OnCommand("sort.by", &props);
        Wait();
    }
    // -1 when no row shows the name, which is how the deletion tests see that a file left the
    // list.
    int IndexOf(const std::string& name) {
        const std::vector<std::string> names = Column(view->List(), 0);
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }
    // Sorted, so the comparison holds however the rows are ordered.
    std::vector<std::string> SelectedNames() {
        std::vector<std::string> names;
        for (int row : view->List().SelectedRows()) names.push_back(view->List().CellText(row, 0));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Clears first, so only the named rows end up selected.
    void SelectOnly(const std::vector<std::string>& names) {
        view->List().ClearSelection();
        for (const std::string& name : names) view->List().SelectRow(IndexOf(name), false, true);
    }
    // Opens the context menu over a row and answers the texts of its entries.
    std::vector<std::string> OpenMenu(int index, DProps& props, QMenu& menu) {
        // The menu is filled into the QMenu passed by pointer; an index of -1 stands for a click
        // away from every row.
        props.PutPointer("hmenu", &menu);
        props.PutLong("lastID", 0);
        props.PutLong("index", index);
        view->OnCommand("context.menu.get", &props);
        std::vector<std::string> entries;
        // Separators are turned into "-" so whole menus compare as string lists.
        for (QAction* action : menu.actions()) entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return entries;
    }
    // Runs the menu entry whose text starts with prefix.
    void Choose(DProps& props, QMenu& menu, const std::string& prefix) {
        for (QAction* action : menu.actions()) {
            if (action->text().toStdString().rfind(prefix, 0) != 0) continue;
            // The entry's command id is what "context.menu.process" acts on; the props from
            // OpenMenu are reused so the command sees the same index.
            props.PutLong("menuID", MenuCommandOf(action));
            view->OnCommand("context.menu.process", &props);
            return;
        }
        // ADD_FAILURE lets the test run on, so later checks still report.
        ADD_FAILURE() << "no entry " << prefix;
    }

    TempTree tree;
    std::unique_ptr<KVRProject> report;
    ShellHost host;
    QWidget parent;
    std::unique_ptr<WinFileList> view;
};

// Names order byte-wise, so "D.bin" comes before "a.jpg"; a name with no dot has an empty
// extension. The focused row drives host.selectedFile, and the job text is cleared once the worker
// is done.
TEST_F(WinFileListTest, TheCurrentFoldersFilesAreListedFromTheFirstRow) {
    DCList& list = view->List();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"D.bin", "a.jpg", "b.txt", "c.txt", "e", "x&<y>.txt"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"bin", "jpg", "txt", "txt", "", "txt"}));
    EXPECT_EQ(list.FocusedRow(), 0);
    EXPECT_EQ(host.selectedFile, tree.Path("f/D.bin"));
    EXPECT_EQ(host.jobTexts.front(), "Building list of files...");
    EXPECT_EQ(host.jobTexts.back(), "");

    // Another folder starts from its first row again.
    list.SelectRow(3, true, true);
    // Selecting row 3 first shows that the focus does not carry over to the next folder.
    ShowFolder(tree.Path("f/sub"));
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"not-listed"}));
    EXPECT_EQ(list.FocusedRow(), 0);
    EXPECT_EQ(host.selectedFile, tree.Path("f/sub/not-listed"));
}

// The sort state is the column number, negative when descending, and the first click on size or
// time gives descending. For size -3, b.txt and e tie at 300 and go by name; the ascending click
// then reverses the whole order, ties included, giving e before b.txt. By the same rule, in time
// -4 the tie at 3000 hours puts D.bin before c.txt.
TEST_F(WinFileListTest, EveryColumnSortsBothWaysAndTheSelectionStays) {
    SelectOnly({"e", "b.txt"});
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"b.txt", "e"}));
    struct Step {
        int column;
        int state;
        std::vector<std::string> names;
    };
    // Sizes and times start with the biggest and newest; equal values then by name.
    const std::vector<Step> steps = {
        {3, -3, {"b.txt", "e", "a.jpg", "c.txt", "D.bin", "x&<y>.txt"}},
        {3, 3, {"x&<y>.txt", "D.bin", "c.txt", "a.jpg", "e", "b.txt"}},
        {4, -4, {"x&<y>.txt", "D.bin", "c.txt", "b.txt", "a.jpg", "e"}},
        {4, 4, {"e", "a.jpg", "b.txt", "c.txt", "D.bin", "x&<y>.txt"}},
        {2, 2, {"e", "D.bin", "a.jpg", "b.txt", "c.txt", "x&<y>.txt"}},
        {2, -2, {"x&<y>.txt", "c.txt", "b.txt", "a.jpg", "D.bin", "e"}},
        {1, 1, {"D.bin", "a.jpg", "b.txt", "c.txt", "e", "x&<y>.txt"}},
        {1, -1, {"x&<y>.txt", "e", "c.txt", "b.txt", "a.jpg", "D.bin"}},
    };
    for (const Step& step : steps) {
        // Each step is labelled with its state so a failure names the click.
        SCOPED_TRACE(step.state);
        ClickHeader(step.column);
        EXPECT_EQ(view->SortState(), step.state);
        EXPECT_EQ(Column(view->List(), 0), step.names);
        EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"b.txt", "e"}));
        EXPECT_EQ(view->List().CellText(view->List().FocusedRow(), 0), "b.txt");
        // Every ordering must close the busy state it opens.
        EXPECT_EQ(host.busyDepth, 0);
    }
}

// doc.docs covers the three .txt files. With only the folder filter set, all six rows stay; the
// files filter narrows them only while the folder filter is set, and clearing the folder filter
// brings all six back even though filesFilter is still true.
TEST_F(WinFileListTest, TheFilesFilterAppliesOnlyWithTheFolderFilter) {
    DItem* node = report->Statistics().FindCategory("doc.docs");  // the text files
    ASSERT_NE(node, nullptr);
    host.folderFilter = node;
    // The notification carries the category node as a pointer-sized integer.
    Notify(notify::kFolderFilter, reinterpret_cast<std::intptr_t>(node));
    EXPECT_EQ(view->List().RowCount(), 6);
    host.filesFilter = true;
    Notify(notify::kFilesFilter, 1);
    EXPECT_EQ(Column(view->List(), 0), (std::vector<std::string>{"b.txt", "c.txt", "x&<y>.txt"}));
    EXPECT_EQ(view->Filter().text, node->name);
    host.folderFilter = nullptr;
    Notify(notify::kFolderFilter, 0);
    EXPECT_EQ(view->List().RowCount(), 6);
}

TEST_F(WinFileListTest, OpeningManyFilesAsksFirst) {
    // The "action" command on one row opens that file without a question.
    DProps action;
    action.PutLong("index", 1);
    view->OnCommand("action", &action);
    EXPECT_EQ(host.readOnlyShell.opened, (std::vector<std::string>{tree.Path("f/a.jpg")}));

    view->List().SelectAll();
    // host.answers feeds the question's button index: 0 cancels and nothing opens, 1 opens all six
    // selected files.
    for (int answer : {0, 1}) {
        host.readOnlyShell.opened.clear();
        host.answers = {answer};  // Cancel, then Open
        QMenu menu;
        DProps props;
        OpenMenu(0, props, menu);
        Choose(props, menu, "Open selected files (6)");
        EXPECT_EQ(host.readOnlyShell.opened.size(), answer == 0 ? 0u : 6u);
    }
    host.readOnlyShell.opened.clear();
    QMenu menu;
    DProps props;
    OpenMenu(0, props, menu);
    // The containing folder is f itself, opened once.
    Choose(props, menu, "Open containing folder");
    EXPECT_EQ(host.readOnlyShell.opened, (std::vector<std::string>{tree.Path("f")}));
}

TEST_F(WinFileListTest, SelectedFilesEntriesComeOnlyWithSeveralRowsSelected) {
    SelectOnly({"x&<y>.txt"});
    QMenu one;
    DProps props;
    // A "&" in a name is no menu mnemonic.
    EXPECT_EQ(OpenMenu(IndexOf("x&<y>.txt"), props, one),
              (std::vector<std::string>{"Open \"x&&<y>.txt\"", "Open containing folder", "-", "Delete \"x&&<y>.txt\""}));
    SelectOnly({"a.jpg", "e"});
    QMenu two;
    DProps more;
    EXPECT_EQ(OpenMenu(IndexOf("e"), more, two),
              (std::vector<std::string>{"Open \"e\"", "Open selected files (2)", "Open containing folder", "-",
                                        "Delete \"e\"", "Delete selected files (2)"}));
    QMenu none;
    DProps empty;
    // With no row under the click the menu stays empty.
    EXPECT_TRUE(OpenMenu(-1, empty, none).empty());
}

// The trash is under the temporary home the test environment sets up; answer 1 confirms the move,
// and Wait lets the list reload on the worker.
TEST_F(WinFileListTest, DeletingMovesTheFileToTheTrashAndKeepsThePlace) {
    const int index = IndexOf("b.txt");
    QMenu menu;
    DProps props;
    OpenMenu(index, props, menu);
    host.answers = {1};  // Move to Trash
    Choose(props, menu, "Delete \"b.txt\"");
    Wait();

    EXPECT_FALSE(fs::exists(tree.Path("f/b.txt")));
    // Restorable: the trash keeps the file and where it came from.
    EXPECT_TRUE(fs::exists(ViewTestEnvironment::TrashFiles() + "/b.txt"));
    // The .trashinfo file beside the trashed file records its original Path=, which is what lets
    // the trash restore it.
    std::ifstream info(ViewTestEnvironment::DataHome() + "/Trash/info/b.txt.trashinfo");
    std::stringstream text;
    text << info.rdbuf();
    EXPECT_NE(text.str().find("Path="), std::string::npos);
    EXPECT_NE(text.str().find("/f/b.txt"), std::string::npos) << text.str();

    EXPECT_EQ(IndexOf("b.txt"), -1);
    // The focus keeps its row number, which now holds the file that followed b.txt.
    EXPECT_EQ(view->List().FocusedRow(), index);
    EXPECT_EQ(host.statusMessages.back(), "File moved to the Trash");
    const std::vector<int> codes = host.Codes();
    // The folder changed: the views and the report's listing follow.
    EXPECT_NE(std::find(codes.begin(), codes.end(), notify::kFolderSelected), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), notify::kFollowFolder), codes.end());
}

TEST_F(WinFileListTest, AFileChangedSinceItWasListedStays) {
    // One file changes between the listing and the menu, the other while the menu is open.
    SelectOnly({"c.txt", "D.bin"});
    // Appending grows the file, so its size no longer matches the listing.
    std::ofstream(tree.Path("f/c.txt"), std::ios::app) << "grown";
    QMenu menu;
    DProps props;
    OpenMenu(IndexOf("D.bin"), props, menu);
    std::ofstream(tree.Path("f/D.bin"), std::ios::app) << "grown";
    // 1 confirms the deletion, 0 dismisses the report that follows.
    host.answers = {1, 0};
    Choose(props, menu, "Delete selected files (2)");
    EXPECT_TRUE(fs::exists(tree.Path("f/c.txt")));
    EXPECT_TRUE(fs::exists(tree.Path("f/D.bin")));
    // Both files are checked at deletion time, whether they changed before the menu opened or
    // while it was open.
    ASSERT_EQ(host.messages.size(), 2u);  // the question, then what was left alone
    EXPECT_NE(host.messages[1].find("2 file(s) changed since the list was made"), std::string::npos) << host.messages[1];
    EXPECT_NE(host.messages[1].find("c.txt"), std::string::npos);
    EXPECT_NE(host.messages[1].find("D.bin"), std::string::npos);
    // Nothing was moved, so no success message is shown.
    EXPECT_TRUE(host.statusMessages.empty());
}

// The menu holds on to the files it was opened over, not their row numbers.
TEST_F(WinFileListTest, TheMenuActsOnTheFilesItOpenedOnEvenWhenTheListChanged) {
    SelectOnly({"a.jpg", "e"});
    QMenu menu;
    DProps props;
    OpenMenu(IndexOf("e"), props, menu);
    // The list is ordered anew while the menu is open: the rows move, the files do not.
    ClickHeader(3);
    host.answers = {1};
    Choose(props, menu, "Delete selected files (2)");
    Wait();
    EXPECT_FALSE(fs::exists(tree.Path("f/a.jpg")));
    EXPECT_FALSE(fs::exists(tree.Path("f/e")));
    // Four of the six rows are left.
    EXPECT_EQ(Column(view->List(), 0).size(), 4u);
    EXPECT_EQ(host.statusMessages.back(), "Files moved to the Trash");
}

// The fake shell refuses f by path so the test holds under a privileged account; the chmod makes
// the real filesystem refuse as well for an ordinary account, and f is made writable again before
// the checks so the files can be read and the tree removed.
TEST_F(WinFileListTest, AFolderTheTrashRefusesReportsItsFilesAndKeepsThem) {
    host.readOnlyShell.refusedFolder = tree.Path("f");
    ::chmod(tree.Path("f").c_str(), 0555);
    view->List().SelectAll();
    QMenu menu;
    DProps props;
    OpenMenu(0, props, menu);
    host.answers = {1, 0};
    Choose(props, menu, "Delete selected files (6)");
    ::chmod(tree.Path("f").c_str(), 0755);
    for (const char* name : {"a.jpg", "b.txt", "c.txt", "D.bin", "e", "x&<y>.txt"}) EXPECT_TRUE(fs::exists(tree.Path("f") + "/" + name));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find("6 file(s) could not be moved to the Trash"), std::string::npos) << host.messages[1];
    EXPECT_NE(host.messages[1].find("Permission denied"), std::string::npos);
    EXPECT_TRUE(host.statusMessages.empty());  // nothing claims success
    // All six rows stay listed.
    EXPECT_EQ(view->List().RowCount(), 6);
}

TEST_F(WinFileListTest, SavingOffersTheSelectedRowsAndEscapesNames) {
    SelectOnly({"x&<y>.txt", "a.jpg"});
    // The first entry of the save menu stands for the selected rows.
    SetMenuRunner([](QMenu& menu, const QPoint&) { return menu.actions().at(0); });  // the selected files
    const std::string folder = tree.Folder("saved");
    // Only the file dialog is answered; any other dialog is rejected. The name "files" comes back
    // as files.htm.
    host.runner.act = [&](QDialog& dialog) {
        auto* files = dynamic_cast<QFileDialog*>(&dialog);
        if (!files) return int(QDialog::Rejected);
        files->setDirectory(QString::fromStdString(folder));
        files->selectFile("files");
        return int(QDialog::Accepted);
    };
    DProps save;
    view->OnCommand("ctrl.save", &save);

    std::ifstream in(folder + "/files.htm", std::ios::binary);
    ASSERT_TRUE(in) << "nothing saved";
    std::stringstream content;
    content << in.rdbuf();
    const std::string page = content.str();
    // The &, < and > of the name come out as entities in the page's cell.
    EXPECT_NE(page.find("<td>x&amp;&lt;y&gt;.txt</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>a.jpg</td>"), std::string::npos);
    // b.txt was not selected, so it must not be saved.
    EXPECT_EQ(page.find("<td>b.txt</td>"), std::string::npos);
    EXPECT_NE(page.find(tree.Path("f")), std::string::npos);  // the title
}

// Closing the report leaves neither rows nor a selected file behind.
TEST_F(WinFileListTest, ClosingTheReportEmptiesTheListAndTheSelectedFile) {
    Notify(notify::kReportClosing);
    EXPECT_EQ(view->List().RowCount(), 0);
    EXPECT_EQ(host.selectedFile, "");
}

}  // namespace
