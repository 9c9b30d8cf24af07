// The duplicates dialog on the offscreen platform, over a fixture tree with three copies of
// one file, two of another and a near miss (the first one's size, other content): the
// search and its views, checksums, deleting to the trash with its checks, cancelling, and
// what the dialog keeps between openings.
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "dups/DupsFixtures.h"
#include "report/KVRProject.h"
#include "ui/ICButton.h"
#include "ui/ICTab.h"
#include "ui/dialogs/DlgProgress.h"
#include "ui/lists/DCMenu.h"
#include "ui/lists/DCTreeView.h"
#include "views/dups/DlgDuplicates.h"
#include "views/dups/DupsResultModel.h"
#include "views/common/HostExportUi.h"
#include "views/dups/DuplicatesDialog.h"
#include "views/dups/WinDUPAreas.h"
#include "views/dups/WinDUPCA.h"
#include "views/dups/WinDUPIA.h"
#include "views/dups/WinDUPListDups.h"
#include "views/dups/WinDUPTreeDirs.h"

namespace {

namespace fs = std::filesystem;

// Every file this fixture writes gets this one modification time, so only size and content can
// tell the copies apart.
constexpr std::int64_t kTime = 1600000000;

// A file counts as trashed only when both halves of the trash layout exist: the moved file under
// the files folder and its .trashinfo record under Trash/info, which together make it restorable.
bool InTrash(const std::string& name) {
    return fs::exists(ViewTestEnvironment::TrashFiles() + "/" + name) &&
           fs::exists(ViewTestEnvironment::DataHome() + "/Trash/info/" + name + ".trashinfo");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets a fresh temporary tree and a FakeViewHost that records messages, queued answers,
// busy and modal depth, and the shell calls made by the dialog.
class DupsDialog : public ::testing::Test {
protected:
    // The tree holds three 70000-byte copies of one pattern in x, y and y/z, two 3000-byte copies
    // of another in x and y, and near.dat, which has the first pattern's size but one flipped
    // byte.
    void SetUp() override {
        // The checks below match English message text, so the language must be set before the
        // dialog is made.
        ASSERT_TRUE(SetLanguage("en_US"));
        tree.Folder("x");
        tree.Folder("y");
        tree.Folder("y/z");
        for (const char* name : {"x/a1.dat", "y/a2.dat", "y/z/a3.dat"}) WriteFile(tree.Path(name), Pattern(70000, 'a'), kTime);
        for (const char* name : {"x/b1.txt", "y/b2.txt"}) WriteFile(tree.Path(name), Pattern(3000, 'b'), kTime);
        std::string nearMiss = Pattern(70000, 'a');
        // XOR with 1 flips only the lowest bit, so the size stays 70000 and only a content
        // comparison can separate it from the copies.
        nearMiss[69000] ^= 1;  // differs in its second chunk
        WriteFile(tree.Path("x/near.dat"), nearMiss, kTime);
        // The dialog's three stored keys are emptied so a tab, recent folders or position saved by
        // an earlier test cannot leak into this one.
        for (const char* key : {dupsstore::kSettings, dupsstore::kHistory, dupsstore::kPosition})
            AppSettingsStore().WriteSetting(key, "");
    }
    // Undoes SearchOptions::Apply and the option changes the tests make, which go to the global
    // settings.
    void TearDown() override { ResetGlobalSettings(); }

    // The path is the dialog's starting folder; an empty path opens it with no folder listed. The
    // dialog is shown without running modally, so each test drives its methods directly and owns
    // it through the unique_ptr.
    std::unique_ptr<DlgDuplicates> Open(const std::string& path) {
        DProps inputs;
        inputs.Put("path", path);
        auto dialog = std::make_unique<DlgDuplicates>(host, nullptr, inputs);
        dialog->Engine().SetSystemFolders(DProps());
        dialog->show();
        return dialog;
    }
    // Searches with the options (content compared unless asked otherwise).
    std::unique_ptr<DlgDuplicates> Searched(int content = 1) {
        // Apply runs before Open so the new dialog starts with these options; content 0 drops the
        // byte comparison.
        SearchOptions options;
        options.content = content;
        options.Apply();
        auto dialog = Open(tree.Root());
        // A failed search is only recorded as a test failure; the dialog is still returned.
        EXPECT_TRUE(dialog->Search());
        return dialog;
    }
    // Linear scan by full path; -1 means the file is in no group, as with near.dat under the
    // content criterion.
    int FileIndex(const DlgDuplicates& dialog, const std::string& relative) const {
        const DupsResultModel& model = *dialog.Results();
        for (int i = 0; i < model.FileCount(); ++i)
            if (model.File(i).path == tree.Path(relative)) return i;
        return -1;
    }
    // The file must be in the results: FileIndex returning -1 is not checked here.
    int GroupOf(const DlgDuplicates& dialog, const std::string& relative) const {
        return dialog.Results()->File(FileIndex(dialog, relative)).group;
    }
    // Up to 2000 rounds of at most about 5 ms of event processing plus a 2 ms sleep, so roughly 14
    // s at worst; on timeout it just returns and the next expectation fails.
    static void WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    TempTree tree;
    FakeViewHost host;
};

TEST_F(DupsDialog, ASearchShowsItsGroupsFoldersAndReport) {
    auto dialog = Searched();
    const DupsResultModel& model = *dialog->Results();
    // Three copies plus two copies give the five files counted in the completion message below.
    ASSERT_EQ(model.GroupCount(), 2);  // the near miss is in none
    EXPECT_EQ(FileIndex(*dialog, "x/near.dat"), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Contains(host.messages[0], "5 similar files found")) << host.messages[0];

    // The group list: number, name, files, size, type; sortable by files.
    WinDUPListDups& groups = *dialog->Groups();
    // Sorting the group list finishes asynchronously, so rows are read only once IsSorting turns
    // false.
    WaitFor([&] { return !groups.IsSorting(); });
    ASSERT_EQ(groups.List().RowCount(), 2);
    // The initial order is not fixed, so the file counts are compared sorted.
    std::vector<std::string> files = {groups.List().CellText(0, 2), groups.List().CellText(1, 2)};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"2", "3"}));
    DProps click;
    // Column 3 is the group size: 2 × 3000 = 6000 for the b pair and 3 × 70000 = 210000 for the a
    // triple, so ascending puts the pair first and a second click puts the triple first.
    click.PutLong("column", 3);
    groups.OnCommand("sort.by", &click);
    WaitFor([&] { return !groups.IsSorting(); });
    EXPECT_EQ(groups.List().CellText(0, 2), "2");
    groups.OnCommand("sort.by", &click);  // again: descending
    WaitFor([&] { return !groups.IsSorting(); });
    EXPECT_EQ(groups.List().CellText(0, 2), "3");
    EXPECT_EQ(groups.List().CellText(0, 3), FormatValue(valuekind::kSize, 3 * 70000));

    // The folder tree: each file row counts the other copies of its group.
    WinDUPTreeDirs& folders = *dialog->Folders();
    std::map<std::string, std::string> counts;
    // Each folder is expanded first so its file rows exist; the map is keyed by file name, and
    // "+2" means two other copies in the group.
    for (int folder = 0; folder < model.FolderCount(); ++folder) {
        DCTreeItem item = folders.FolderItem(folder);
        folders.Tree().ExpandItem(item, DCExpand::Expand);
        for (DCTreeItem child : folders.Tree().ChildItems(item))
            counts[folders.Tree().ItemLabel(child)] = folders.CountText(child);
    }
    EXPECT_EQ(counts, (std::map<std::string, std::string>{
                          {"a1.dat", "+2"}, {"a2.dat", "+2"}, {"a3.dat", "+2"}, {"b1.txt", "+1"}, {"b2.txt", "+1"}}));

    // A file row of the tree shows its group with the file marked.
    const int a2 = FileIndex(*dialog, "y/a2.dat");
    // Calling the slot directly stands in for clicking the tree row.
    folders.onFileSelected(a2);
    EXPECT_EQ(dialog->Files()->Group(), GroupOf(*dialog, "y/a2.dat"));
    EXPECT_EQ(dialog->Files()->Highlighted(), a2);
    EXPECT_EQ(dialog->Files()->List().RowCount(), 3);
}

TEST_F(DupsDialog, TheChecksumButtonReadsEveryFileOfTheGroupOnAWorker) {
    // Without the content criterion the near miss joins the copies of "a".
    auto dialog = Searched(0);
    // With content off, near.dat matches the a copies on size, so its group has four files.
    const int group = GroupOf(*dialog, "x/near.dat");
    dialog->ShowGroup(group);
    WinDUPIA& files = *dialog->Files();
    ASSERT_EQ(files.List().RowCount(), 4);
    // "-" is shown until a checksum has been computed.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(files.List().CellText(row, 3), "-");

    // The call returns while the worker still reads: the host is busy once and the button is
    // disabled until it ends.
    dialog->ComputeChecksums(group);
    EXPECT_TRUE(dialog->ChecksumsRunning());  // the call came back before the reading ended
    EXPECT_EQ(host.busyDepth, 1);
    EXPECT_FALSE(files.ChecksumButton()->isEnabled());
    WaitFor([&] { return !dialog->ChecksumsRunning(); });
    EXPECT_EQ(host.busyDepth, 0);

    std::set<std::string> checksums;
    for (int row = 0; row < 4; ++row) {
        const std::string shown = files.List().CellText(row, 3);
        const DupsFile& file = dialog->Results()->File(files.FileAt(row));
        // The expected value is computed independently over the whole file and printed as eight
        // uppercase hex digits, the same form the list shows.
        const ContentHash hash = *HashWholeFiles({{file.path, file.size}}).front();
        std::string expected;
        FormatText(expected, "%08X", hash.Shown());
        EXPECT_EQ(shown, expected) << file.path;
        checksums.insert(shown);
    }
    EXPECT_EQ(checksums.size(), 2u);  // the copies agree, the near miss does not
}

TEST_F(DupsDialog, DeletingOneCopyMovesItToTheTrashAndMarksIt) {
    auto dialog = Searched();
    const int a1 = FileIndex(*dialog, "x/a1.dat");
    dialog->ShowGroup(GroupOf(*dialog, "x/a1.dat"));
    host.messages.clear();

    // host.answers is consumed one answer per question; 0 at the confirmation leaves the file on
    // disk.
    host.answers = {0};  // Cancel
    dialog->Files()->DeleteFiles({a1});
    EXPECT_TRUE(fs::exists(tree.Path("x/a1.dat")));

    host.answers = {1};
    dialog->Files()->DeleteFiles({a1});
    EXPECT_FALSE(fs::exists(tree.Path("x/a1.dat")));
    EXPECT_TRUE(InTrash("a1.dat"));  // restorable
    EXPECT_TRUE(dialog->Results()->File(a1).trashed);
    // One question per attempt, since messages were cleared before both; a failure would have
    // added a third.
    EXPECT_EQ(host.messages.size(), 2u);  // the two questions, no failure report
    EXPECT_EQ(host.statusMessages.size(), 1u);
    // The shell fake records the path that was handed to the trash.
    EXPECT_EQ(host.shell.trashRequests, std::vector<std::string>{tree.Path("x/a1.dat")});
}

TEST_F(DupsDialog, DeletingEveryCopyOfAGroupWarnsAndAsksAgain) {
    auto dialog = Searched();
    // Both members of the b group, so nothing of it would survive the deletion.
    const std::vector<int> both = {FileIndex(*dialog, "x/b1.txt"), FileIndex(*dialog, "y/b2.txt")};
    host.messages.clear();

    host.answers = {0};  // declined at the first question: nothing else is asked
    dialog->Files()->DeleteFiles(both);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Contains(host.messages[0], "No copy of these files will be left")) << host.messages[0];
    EXPECT_TRUE(fs::exists(tree.Path("x/b1.txt")));

    host.messages.clear();
    // Two answers are queued because agreeing to the first question leads to a second one that
    // repeats the warning.
    host.answers = {1, 0};  // agreed, then declined at the confirmation that repeats the warning
    dialog->Files()->DeleteFiles(both);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(Contains(host.messages[1], "No copy of these files will be left"));
    EXPECT_TRUE(fs::exists(tree.Path("y/b2.txt")));

    host.answers = {1, 1};
    dialog->Files()->DeleteFiles(both);
    EXPECT_TRUE(InTrash("b1.txt"));
    EXPECT_TRUE(InTrash("b2.txt"));
}

TEST_F(DupsDialog, AFileChangedSinceTheSearchStaysAndIsReported) {
    auto dialog = Searched();
    const int a2 = FileIndex(*dialog, "y/a2.dat");
    const int a3 = FileIndex(*dialog, "y/z/a3.dat");
    // 70001 bytes no longer matches the size recorded by the search, so this file must be refused
    // while a3 still goes.
    WriteFile(tree.Path("y/a2.dat"), Pattern(70001, 'a'), kTime);
    host.messages.clear();

    // a1 is not among the files deleted, so the group keeps a copy and no "no copy left" warning
    // appears; the second message is the report.
    host.answers = {1, 0};
    dialog->Files()->DeleteFiles({a2, a3});
    EXPECT_TRUE(fs::exists(tree.Path("y/a2.dat")));
    EXPECT_TRUE(InTrash("a3.dat"));  // a1 stays as its copy
    EXPECT_FALSE(dialog->Results()->File(a2).trashed);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(Contains(host.messages[1], "1 file(s)")) << host.messages[1];
    EXPECT_TRUE(Contains(host.messages[1], "a2.dat"));
    EXPECT_TRUE(Contains(host.messages[1], "changed since the search"));
}

TEST_F(DupsDialog, TheContextMenuActsOnTheFilesItWasOpenedFor) {
    auto dialog = Searched();
    WinDUPIA& files = *dialog->Files();
    dialog->ShowGroup(GroupOf(*dialog, "x/a1.dat"));
    // All three rows of the a group are selected, which is what the "(3)" entries count.
    files.List().SelectAll();

    // The menu is filled through props: hmenu carries the QMenu pointer, and lastID and index
    // start at 0.
    QMenu menu;
    DProps props;
    props.PutPointer("hmenu", &menu);
    props.PutLong("lastID", 0);
    props.PutLong("index", 0);
    files.OnCommand("context.menu.get", &props);
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text();
    ASSERT_EQ(texts.size(), 6) << texts.join("|").toStdString();
    EXPECT_TRUE(texts[1].endsWith("(3)"));
    EXPECT_TRUE(texts[5].endsWith("(3)"));

    // The rows change before the choice: the command still opens what the menu showed.
    const std::vector<int> shown = files.SelectedFiles();
    dialog->ShowGroup(GroupOf(*dialog, "x/b1.txt"));
    DProps choice;
    // MenuCommandOf turns the chosen action back into the id that context.menu.process expects.
    choice.PutLong("menuID", MenuCommandOf(menu.actions()[1]));
    files.OnCommand("context.menu.process", &choice);
    ASSERT_EQ(host.shell.opened.size(), 3u);
    for (int file : shown)
        EXPECT_NE(std::find(host.shell.opened.begin(), host.shell.opened.end(), dialog->Results()->File(file).path),
                  host.shell.opened.end());
}

TEST_F(DupsDialog, ACancelledSearchLeavesThePreviousResults) {
    auto dialog = Searched();
    // The model pointer is kept to prove the cancelled search does not replace it.
    const DupsResultModel* before = dialog->Results();
    host.messages.clear();

    // The content check waits inside its first read until the search is cancelled.
    CountingFileSystem slow;
    std::atomic<bool> reading{false};
    std::atomic<bool> release{false};
    // The hook blocks the worker's first read, holding the search open until the break button has
    // been clicked.
    slow.beforeRead = [&](const std::string&) {
        reading = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The engine reads files through the fs pointer in its state; it is cleared after the search
    // because slow lives only in this test.
    dialog->Engine().State().PutPointer("fs", &slow);
    QTimer poll;
    dialog->onSearchStarted = [&](DlgProgress& progress) {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!reading) return;
            poll.stop();
            // The break click comes before release, so the cancel is registered before the blocked
            // read can finish.
            QTest::mouseClick(progress.BreakButton(), Qt::LeftButton);
            release = true;
        });
        poll.start(2);
    };
    // Search reports false when cancelled.
    EXPECT_FALSE(dialog->Search());
    dialog->Engine().State().PutPointer("fs", nullptr);
    EXPECT_TRUE(host.messages.empty());  // no completion report
    EXPECT_EQ(dialog->Results(), before);
    EXPECT_EQ(dialog->Groups()->List().RowCount(), 2);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(DupsDialog, RecentFoldersComeBackToTheOfferWhenRemovedFromTheList) {
    auto dialog = Open("");
    WinDUPCA& controls = *dialog->Controls();
    // The browser fake selects x, so AddFolder with an empty path goes through the file dialog
    // while the second call adds y directly.
    host.runner.act = [&](QDialog& browser) {
        static_cast<QFileDialog&>(browser).selectFile(QString::fromStdString(tree.Path("x")));
        return static_cast<int>(QDialog::Accepted);
    };
    controls.AddFolder({});
    controls.AddFolder(tree.Path("y"));
    EXPECT_EQ(controls.Folders(), (std::vector<std::string>{tree.Path("x"), tree.Path("y")}));
    // A folder is offered as recent only when it is not in the list.
    EXPECT_TRUE(dialog->Recent().Available().empty());
    EXPECT_TRUE(controls.SearchButton()->isEnabled());

    controls.FolderList().SelectRow(0, true, false);
    controls.RemoveSelectedFolder();
    EXPECT_EQ(controls.Folders(), std::vector<std::string>{tree.Path("y")});
    EXPECT_EQ(dialog->Recent().Available(), std::vector<std::string>{tree.Path("x")});

    // The pop-up offers it; choosing it lists it again.
    SetMenuRunner([](QMenu& menu, const QPoint&) { return menu.actions().value(0); });
    controls.ShowRecentPopup();
    SetMenuRunner({});
    EXPECT_EQ(controls.Folders().size(), 2u);
    EXPECT_TRUE(dialog->Recent().Available().empty());

    // A folder that is gone is refused with a message.
    controls.AddFolder(tree.Path("gone"));
    EXPECT_EQ(controls.Folders().size(), 2u);
    EXPECT_TRUE(Contains(host.messages.back(), "does not exist"));
}

TEST_F(DupsDialog, ReopeningRestoresTabPreviewOptionsAndRecentFolders) {
    {
        auto dialog = Open(tree.Path("x"));
        dialog->Controls()->AddFolder(tree.Path("y"));
        dialog->Views()->ShowTab(1);
        dialog->SetPreviewVisible(false);
        dialog->Controls()->SetOptionsExpanded(false);
        // Checking the box writes the option to the global settings immediately, without waiting
        // for the dialog to close.
        dialog->Controls()->OptionBox(4)->setChecked(true);  // content, written at once
        EXPECT_EQ(GlobalSettings().GetInt("dups.opt.content"), 1);
        dialog->setGeometry(40, 50, 1100, 760);  // written at once, too
        // The stored position is left, top, right and bottom: 40 + 1100 = 1140 and 50 + 760 = 810,
        // followed by 0.
        EXPECT_EQ(AppSettingsStore().ReadSetting(dupsstore::kPosition), "40,50,1140,810,0");
        dialog->reject();
    }
    EXPECT_EQ(AppSettingsStore().ReadSetting(dupsstore::kSettings), "0,1,0");
    EXPECT_EQ(AppSettingsStore().ReadSetting(dupsstore::kHistory), tree.Path("y"));

    auto dialog = Open("");
    EXPECT_EQ(dialog->Views()->Tab(), 1);
    EXPECT_FALSE(dialog->PreviewVisible());
    EXPECT_FALSE(dialog->Details()->isVisible());
    EXPECT_FALSE(dialog->Controls()->OptionsExpanded());
    EXPECT_TRUE(dialog->Controls()->OptionBox(4)->isChecked());
    // Reopened with an empty path, the list starts empty and earlier folders are only offered as
    // recent.
    EXPECT_TRUE(dialog->Controls()->Folders().empty());
    EXPECT_EQ(dialog->Recent().Available(), std::vector<std::string>{tree.Path("y")});
    EXPECT_EQ(dialog->geometry(), QRect(40, 50, 1100, 760));
}

TEST_F(DupsDialog, AFileTheTrashRefusesStaysAndIsNotMarked) {
    // A RAM file system has no trash: nothing may be deleted instead.
    std::string folder = "/dev/shm/folvane-dups-trash-XXXXXX";
    if (!::mkdtemp(folder.data())) GTEST_SKIP() << "no /dev/shm";
    WriteFile(folder + "/one.dat", Pattern(4000, 'q'), kTime);
    WriteFile(folder + "/two.dat", Pattern(4000, 'q'), kTime);
    SearchOptions options;
    options.Apply();
    auto dialog = Open(folder);
    ASSERT_TRUE(dialog->Search());
    ASSERT_EQ(dialog->Results()->GroupCount(), 1);
    const int file = dialog->Results()->Group(0).files.front();
    host.messages.clear();
    host.answers = {1, 0};
    dialog->Files()->DeleteFiles({file});
    // Both outcomes are read before the folder is removed, since remove_all would take the file
    // away.
    const bool stayed = fs::exists(dialog->Results()->File(file).path);
    const bool marked = dialog->Results()->File(file).trashed;
    fs::remove_all(folder);
    // The check only means something where the move really failed.
    if (!stayed) GTEST_SKIP() << "this machine has a trash on /dev/shm";
    EXPECT_FALSE(marked);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(Contains(host.messages[1], "could not be moved to the Trash")) << host.messages[1];
}

TEST_F(DupsDialog, TheMenuCommandListsTheReportsFolderOrNothing) {
    std::vector<std::string> listed = {"not run"};
    // The runner records what the dialog lists and confirms it runs modally, one level deep.
    host.runner.act = [&](QDialog& dialog) {
        listed = static_cast<DlgDuplicates&>(dialog).Controls()->Folders();
        EXPECT_EQ(host.modalDepth, 1);
        return static_cast<int>(QDialog::Rejected);
    };
    // Without a report the dialog opens with no folder.
    RunDuplicatesDialog(host, nullptr, nullptr);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(host.modalDepth, 0);

    // A built report with statistics, whose selected folder y/z becomes the single folder listed.
    KVRProject report(nullptr, tree.Path("history"));
    report.Props().Put("path", tree.Path("y"));
    report.Props().PutLong("stats", 1);
    ASSERT_TRUE(report.Build(false));
    report.SelectFolder(tree.Path("y/z"), false);
    RunDuplicatesDialog(host, nullptr, &report);
    EXPECT_EQ(listed, std::vector<std::string>{tree.Path("y/z")});
}

TEST_F(DupsDialog, TheGroupListSavesAsText) {
    auto dialog = Searched();
    const std::string target = tree.Path("groups.txt");
    // The save runner picks the text filter and the target path in place of the user.
    dialog->SaveUi().Choices().SetDialogRunner([&](QFileDialog& save) {
        save.selectNameFilter(QtExportChoices::kTextFilter);
        save.selectFile(QString::fromStdString(target));
        return static_cast<int>(QDialog::Accepted);
    });
    // 0 declines opening the saved file afterwards.
    host.answers = {0};  // do not open it
    DProps click;
    dialog->Groups()->OnCommand("ctrl.save", &click);
    std::ifstream in(target, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(text, "Index|Group name|Files|Size|Type")) << text;
    // "|3|" is the files column of the group of three copies.
    EXPECT_TRUE(Contains(text, "|3|")) << text;
    EXPECT_TRUE(Contains(host.messages.back(), "groups.txt"));
}

}  // namespace
