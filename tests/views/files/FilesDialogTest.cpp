// The file list dialog on a category file list collected from a folder the test builds: the
// two lists, their orders, the menu, deleting to the trash, the preview, and what the
// dialog keeps between openings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/SettingsStore.h"
#include "engine/ReportFixtures.h"
#include "engine/ReportScan.h"
#include "engine/ScanFixtures.h"
#include "report/KVRDataFiles.h"
#include "ui/DCIcon.h"
#include "ui/ICTab.h"
#include "ui/dialogs/DlgProgress.h"
#include "ui/lists/DCMenu.h"
#include "views/files/DlgFiles.h"
#include "views/files/FilesDialog.h"
#include "views/files/WinFDAreas.h"

namespace {

namespace fs = std::filesystem;
using namespace reporttest;
using namespace scantest;

// File times are a few seconds apart from this moment, so time order is photo.jpg, one, two,
// three, four, five.
constexpr std::int64_t kJanuary2020 = 1577880000;

class FilesDialog : public ::testing::Test {
protected:
    // The language fixes menu texts and size formats, and the reset drops what an earlier test
    // saved, since the dialog keeps its tab and preview in the settings store. photo.jpg is of
    // another category, so the provider must find the five .txt files plus top.txt: six. two.txt
    // is 4097 bytes so that it shows as "4.0 K", and top.txt holds 17 characters.
    void SetUp() override {
        SetLanguage("en_US");
        AppSettingsStore().Reset();
        tree_.Folder("r");
        for (const char* folder : {"r/a", "r/b", "r/c"}) tree_.Folder(folder);
        tree_.File("r/a/one.txt", 5, kJanuary2020 + 10);
        tree_.File("r/a/two.txt", 4097, kJanuary2020 + 20);
        tree_.File("r/a/photo.jpg", 5, kJanuary2020);  // another category
        tree_.File("r/b/three.txt", 5, kJanuary2020 + 30);
        tree_.File("r/c/four.txt", 100, kJanuary2020 + 40);
        tree_.File("r/c/five.txt", 100, kJanuary2020 + 50);
        std::ofstream(tree_.Path("r/top.txt")) << "top of the folder";
        // The categories and ranges are built before the scan reads into them.
        stats_.BuildCategories(false);
        stats_.PrepareRanges();
        root_ = ScanReportTree({tree_.Path("r"), "", 1, kBackground}, nullptr, &stats_);
        ASSERT_TRUE(root_);
        // The rule selects the text documents category; the provider then runs on its own and the
        // test waits for it to finish.
        provider_.Props().Put("rule", "doc.docs");
        provider_.Props().Put("basepath", tree_.Path("r"));
        provider_.SetSource(root_.get(), &stats_);
        ASSERT_TRUE(provider_.Start());
        ASSERT_TRUE(WaitUntil([&] { return !provider_.IsRunning(); }));
        ASSERT_EQ(provider_.Count(), 6);

        // These are the dialog's inputs: the provider it lists, a creation time the control tab
        // turns into its "Created" comment, the title and lines of the control area, and the base
        // path.
        inputs_.PutPointer("data.provider", &provider_);
        inputs_.PutInt64("time", 132593367000000000);
        inputs_.Put("title", "List of Filter Files");
        inputs_.Put("text1", "Folder: " + tree_.Path("r"));
        inputs_.Put("hint1", tree_.Path("r"));
        inputs_.Put("text2", "File type: Text documents");
        inputs_.Put("basepath", tree_.Path("r"));
        inputs_.Put("suffix", "_statfiles");
    }

    // The dialog is shown without a modal loop, so tests drive it directly and it is destroyed
    // when the returned pointer goes.
    std::unique_ptr<DlgFiles> Open() {
        auto dialog = std::make_unique<DlgFiles>(host_, nullptr, inputs_);
        dialog->show();
        return dialog;
    }

    // Column 0 of every row, as shown.
    static std::vector<std::string> Column(WinFDList& list, int column) {
        std::vector<std::string> cells;
        for (int i = 0; i < list.List().RowCount(); ++i) cells.push_back(list.List().CellText(i, column));
        return cells;
    }

    // The row of the list that shows the file name.
    static int RowOf(WinFDList& list, const std::string& name) {
        for (int i = 0; i < list.List().RowCount(); ++i)
            if (list.RowAt(i)->Name() == name) return i;
        return -1;
    }

    static std::vector<std::string> MenuTexts(WinFDList& list, int index, QMenu& menu) {
        DProps props;
        props.PutPointer("hmenu", &menu);
        props.PutLong("lastID", 0);
        props.PutLong("index", index);
        list.OnCommand("context.menu.get", &props);
        std::vector<std::string> texts;
        for (QAction* action : menu.actions()) texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    }

    // A fresh menu is built each time, and the row index goes with the command; FAIL() only leaves
    // this helper.
    static void RunMenu(WinFDList& list, int index, const std::string& startsWith) {
        QMenu menu;
        MenuTexts(list, index, menu);
        for (QAction* action : menu.actions()) {
            if (!action->text().startsWith(QString::fromStdString(startsWith))) continue;
            DProps props;
            props.PutLong("menuID", MenuCommandOf(action));
            props.PutLong("index", index);
            list.OnCommand("context.menu.process", &props);
            return;
        }
        FAIL() << "no menu entry " << startsWith;
    }

    static void Select(WinFDList& list, std::initializer_list<int> rows) {
        list.List().ClearSelection();
        for (int row : rows) list.List().SelectRow(row, false, true);
    }

    // The provider is declared after root_ and stats_ and so is destroyed before the tree and
    // statistics it reads.
    TempTree tree_;
    KVRStats stats_;
    std::unique_ptr<DItem> root_;
    KVRDataFiles provider_;
    DProps inputs_;
    FakeViewHost host_;
};

}  // namespace

// The files list orders by folder and then name, so top.txt in r comes first and five.txt before
// four.txt within c; the names list orders by name alone, with the folder in its second column.
TEST_F(FilesDialog, TwoListsOfTheSameFilesInAscendingOrder) {
    auto dialog = Open();
    WinFDList& files = dialog->FilesList();
    WinFDList& names = dialog->NamesList();
    const std::string r = tree_.Path("r");
    EXPECT_EQ(Column(files, 0), (std::vector<std::string>{r + "/top.txt", r + "/a/one.txt", r + "/a/two.txt",
                                                           r + "/b/three.txt", r + "/c/five.txt", r + "/c/four.txt"}));
    EXPECT_EQ(Column(names, 0), (std::vector<std::string>{"five.txt", "four.txt", "one.txt", "three.txt", "top.txt", "two.txt"}));
    const int two = RowOf(files, "two.txt");
    EXPECT_EQ(files.List().CellText(two, 1), "txt");
    EXPECT_EQ(files.List().CellText(two, 2), "4.0 K");
    EXPECT_EQ(names.List().CellText(RowOf(names, "two.txt"), 1), r + "/a");

    // Pages get no-break spaces inside sizes and times.
    DProps cells;
    // For a page the cells are asked for as "html", and sizes then carry a UTF-8 no-break space
    // instead of the plain space.
    cells.PutLong("index", two);
    cells.Put("format", "html");
    files.OnCommand("item.data", &cells);
    EXPECT_EQ(cells.GetString("2"), "4.0\xC2\xA0K");

    // The control area shows the inputs.
    EXPECT_EQ(dialog->windowTitle(), "List of Filter Files");
    EXPECT_EQ(dialog->Controls()->Line(0)->Text().toStdString(), "Folder: " + r);
    EXPECT_EQ(dialog->Controls()->Tabs()->Props().GetString("comment"), "Created 2021-03-04 13:05:00");
}

// Selecting fills the dialog's settings and info values; the preview loads on its own, so the
// checks wait up to five seconds for its text.
TEST_F(FilesDialog, SelectingShowsTheFileItsValuesAndItsPreview) {
    auto dialog = Open();
    WinFDList& files = dialog->FilesList();
    const int top = RowOf(files, "top.txt");
    files.List().SelectRow(top, true, true);
    EXPECT_EQ(dialog->Settings().GetString("file.name"), "top.txt");
    EXPECT_EQ(dialog->Settings().GetString("file.path"), tree_.Path("r"));
    EXPECT_EQ(dialog->Info()->Value(0).toStdString(), "17");
    EXPECT_EQ(dialog->Info()->Value(1).toStdString(), "4.0 K");

    auto* text = dialog->Details()->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText() == "top of the folder"; }, 5000));

    // Switched off, the preview forgets the file; switched on, it shows the selected file at once.
    dialog->OnIcon(fdicon::kPreview);
    EXPECT_EQ(dialog->Settings().GetInt("preview.visible"), 0);
    EXPECT_FALSE(dialog->Details()->isVisible());
    EXPECT_EQ(dialog->Controls()->Icon(fdicon::kPreview)->Props().GetString("hint"), "Show preview");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText().isEmpty(); }, 5000));
    dialog->OnIcon(fdicon::kPreview);
    EXPECT_TRUE(dialog->Details()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText() == "top of the folder"; }, 5000));

    // The browse icon opens the file's folder.
    dialog->OnIcon(fdicon::kBrowse);
    // The browse icon opens the selected file's folder, r.
    ASSERT_FALSE(host_.shell.opened.empty());
    EXPECT_EQ(host_.shell.opened.back(), tree_.Path("r"));
}

// Size is column 3 and starts descending: two.txt at 4097 bytes, five and four at 100 (ordered by
// name within c), top.txt at 17, then one and three at 5 (folders a before b).
TEST_F(FilesDialog, HeaderClicksSortAndKeepTheSelection) {
    auto dialog = Open();
    WinFDList& files = dialog->FilesList();
    files.List().SelectRow(RowOf(files, "four.txt"), true, true);

    DProps click;
    click.PutLong("column", 3);  // size
    files.OnCommand("sort.by", &click);
    EXPECT_EQ(files.SortState(), -3);
    // Largest first; equal sizes by folder and name ascending.
    EXPECT_EQ(Column(files, 0).front(), tree_.Path("r/a/two.txt"));
    std::vector<std::string> order;
    for (int i = 0; i < files.List().RowCount(); ++i) order.push_back(files.RowAt(i)->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"two.txt", "five.txt", "four.txt", "top.txt", "one.txt", "three.txt"}));
    EXPECT_EQ(files.List().SelectedRows(), std::vector<int>{RowOf(files, "four.txt")});
    EXPECT_EQ(files.List().FocusedRow(), RowOf(files, "four.txt"));

    // The ascending order is the full reverse, so three.txt, the last of the 5-byte tie, now comes
    // first.
    files.OnCommand("sort.by", &click);  // the same column again: smallest first
    EXPECT_EQ(files.SortState(), 3);
    EXPECT_EQ(files.RowAt(0)->Name(), "three.txt");

    // The list by name, by folder: descending, names descending within a folder.
    WinFDList& names = dialog->NamesList();
    click.PutLong("column", 2);
    names.OnCommand("sort.by", &click);
    EXPECT_EQ(names.SortState(), 2);
    order.clear();
    for (int i = 0; i < names.List().RowCount(); ++i) order.push_back(names.RowAt(i)->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"four.txt", "five.txt", "three.txt", "two.txt", "one.txt", "top.txt"}));
}

// The folder entry names one folder when the selected files share it, and turns into "Open
// selected folders (n)" when they don't.
TEST_F(FilesDialog, TheMenuOffersTheFoldersOfTheSelectedFiles) {
    auto dialog = Open();
    WinFDList& files = dialog->FilesList();
    const int one = RowOf(files, "one.txt"), two = RowOf(files, "two.txt"), three = RowOf(files, "three.txt");
    const int four = RowOf(files, "four.txt");

    Select(files, {one});
    QMenu single;
    EXPECT_EQ(MenuTexts(files, one, single),
              (std::vector<std::string>{"Open file \"one.txt\"", "-", "Open folder " + tree_.Path("r/a"), "-",
                                        "Delete file \"one.txt\""}));
    Select(files, {one, two});
    QMenu sameFolder;
    EXPECT_EQ(MenuTexts(files, two, sameFolder),
              (std::vector<std::string>{"Open file \"two.txt\"", "Open selected files (2)", "-",
                                        "Open folder " + tree_.Path("r/a"), "-", "Delete file \"two.txt\"",
                                        "Delete selected files (2)"}));
    Select(files, {one, three, four});
    QMenu threeFolders;
    // Entry 3 follows the two open entries and a separator.
    EXPECT_EQ(MenuTexts(files, four, threeFolders)[3], "Open selected folders (3)");
    RunMenu(files, four, "Open selected folders");
    // Each folder of a, b and c is opened once, in folder order.
    EXPECT_EQ(host_.shell.opened, (std::vector<std::string>{tree_.Path("r/a"), tree_.Path("r/b"), tree_.Path("r/c")}));

    // Nothing is offered away from the rows.
    QMenu none;
    // Away from the rows the menu stays empty.
    EXPECT_TRUE(MenuTexts(files, -1, none).empty());
}

// Cancelling leaves the file and all six rows. Confirming moves it to the trash and reloads the
// provider and both lists to five rows, with the focus on the row number the deleted file had.
TEST_F(FilesDialog, DeletingMovesToTheTrashAndReloadsBothLists) {
    auto dialog = Open();
    WinFDList& files = dialog->FilesList();
    const int two = RowOf(files, "two.txt");
    Select(files, {two});

    host_.answers = {0};  // Cancel
    RunMenu(files, two, "Delete file");
    EXPECT_TRUE(fs::exists(tree_.Path("r/a/two.txt")));
    EXPECT_EQ(files.List().RowCount(), 6);

    host_.answers = {1};  // Move to Trash
    RunMenu(files, two, "Delete file");
    EXPECT_FALSE(fs::exists(tree_.Path("r/a/two.txt")));
    EXPECT_TRUE(fs::exists(ViewTestEnvironment::TrashFiles() + "/two.txt"));
    EXPECT_EQ(provider_.Count(), 5);
    EXPECT_EQ(files.List().RowCount(), 5);
    EXPECT_EQ(dialog->NamesList().List().RowCount(), 5);
    EXPECT_EQ(RowOf(dialog->NamesList(), "two.txt"), -1);
    // The row at the deleted file's index is selected now.
    EXPECT_EQ(files.List().FocusedRow(), two);
    EXPECT_EQ(dialog->Settings().GetString("file.name"), files.RowAt(two)->Name());
    ASSERT_FALSE(host_.statusMessages.empty());
    EXPECT_EQ(host_.statusMessages.back(), "File moved to the Trash");

    // A file that vanished since the list was made is left to the report, not counted deleted.
    fs::remove(tree_.Path("r/c/five.txt"));
    const int five = RowOf(files, "five.txt");
    Select(files, {five});
    host_.answers = {1, 0};
    RunMenu(files, five, "Delete file");
    EXPECT_EQ(provider_.Count(), 5);
    EXPECT_NE(host_.messages.back().find("five.txt"), std::string::npos) << host_.messages.back();
}

// The queued call must not run while the lists are rebuilt; if the rebuild pumped events, ran
// would already be true. sendPostedEvents then shows the call was only waiting.
TEST_F(FilesDialog, ListsAreMadeWithoutOtherEventsRunningMeanwhile) {
    auto dialog = Open();
    bool ran = false;
    QMetaObject::invokeMethod(dialog.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    dialog->OnNotify(notify::kDialogListBuilt, -1, -1);
    EXPECT_FALSE(ran) << "the reload let queued events run";
    EXPECT_EQ(dialog->FilesList().List().RowCount(), 6);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ran);
}

TEST_F(FilesDialog, TheTabAndThePreviewStateOutliveTheDialog) {
    {
        auto dialog = Open();
        WinFDList& files = dialog->FilesList();
        files.List().SelectRow(RowOf(files, "three.txt"), true, true);
        // The sync icon finds the file in the other list and shows it.
        dialog->OnIcon(fdicon::kSync);
        EXPECT_EQ(dialog->Settings().GetInt("panel.tab"), 1);
        EXPECT_TRUE(dialog->NamesList().Widget()->isVisible());
        EXPECT_FALSE(files.Widget()->isVisible());
        WinFDList& names = dialog->NamesList();
        EXPECT_EQ(names.List().FocusedRow(), RowOf(names, "three.txt"));
        EXPECT_EQ(dialog->Controls()->Icon(fdicon::kSync)->Props().GetString("hint"), "Find file in the list of files");
        // The preview is turned off before rejecting, so "files.settings" reads "0,1": preview
        // off, tab 1.
        dialog->OnIcon(fdicon::kPreview);
        dialog->reject();
    }
    EXPECT_EQ(AppSettingsStore().ReadSetting("files.settings"), "0,1");
    EXPECT_FALSE(AppSettingsStore().ReadSetting("files.position").empty());

    auto again = Open();
    // A new dialog starts on the tab and preview state the closed one saved.
    EXPECT_EQ(again->Settings().GetInt("panel.tab"), 1);
    EXPECT_EQ(again->Settings().GetInt("preview.visible"), 0);
    EXPECT_EQ(again->Controls()->Tabs()->Selected(), 1);
    EXPECT_FALSE(again->Details()->isVisible());
}

TEST_F(FilesDialog, SavingWritesTheListAsAPage) {
    auto dialog = Open();
    const std::string page = tree_.Path("files-list.html");
    // The save dialog is pointed at the tree's root, and answer 0 declines opening the page
    // afterwards.
    host_.runner.act = [&](QDialog& shown) {
        auto* save = qobject_cast<QFileDialog*>(&shown);
        if (!save) return static_cast<int>(QDialog::Rejected);
        save->setDirectory(QString::fromStdString(tree_.Path("")));
        save->selectFile(QStringLiteral("files-list.html"));
        return static_cast<int>(QDialog::Accepted);
    };
    host_.answers = {0};  // do not open it afterwards
    DProps save;
    dialog->FilesList().OnCommand("ctrl.save", &save);
    ASSERT_TRUE(fs::exists(page));
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("List of Filter Files"), std::string::npos);
    EXPECT_NE(html.find(tree_.Path("r/c/four.txt")), std::string::npos);
    // The page ends with an end-of-file comment as a marker that it was written completely.
    EXPECT_NE(html.find("<!-- eof -->"), std::string::npos);
}

TEST_F(FilesDialog, RunningTheDialogHidesTheProgressAndNeedsAProvider) {
    // Without a provider, RunFilesDialog returns 0 and never enters a modal loop.
    DProps nothing;
    EXPECT_EQ(RunFilesDialog(host_, nullptr, nothing), 0);
    EXPECT_EQ(host_.modalDepth, 0);

    DlgProgress progress;
    progress.SetValue("title", "Building file list...");
    QWidget owner;
    owner.show();
    progress.StartProgress(&owner, nullptr);
    inputs_.PutPointer("progress", &progress);
    int rows = -1;
    // The runner stands in for the modal loop: the lists are already built when it runs, and the
    // host counts one modal level.
    host_.runner.act = [&](QDialog& shown) {
        auto* files = qobject_cast<DlgFiles*>(&shown);
        if (files) rows = files->FilesList().List().RowCount();
        EXPECT_EQ(host_.modalDepth, 1);
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_EQ(RunFilesDialog(host_, nullptr, inputs_), static_cast<int>(QDialog::Rejected));
    EXPECT_EQ(rows, 6);
    // After the run the progress window is hidden, its owner is enabled again and no modal level
    // is left open.
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(host_.modalDepth, 0);
}
