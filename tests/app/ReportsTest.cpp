// The report list of the running program: building, choosing, rebuilding and closing reports,
// the recent folders, the notices of finished reports, drops, and the progress displays.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "AppFixture.h"
#include "app/CommandIds.h"
#include "app/FolderRecords.h"
#include "app/InfoLines.h"
#include "app/PaneControlArea.h"
#include "app/PaneInfoArea.h"
#include "app/PlainLine.h"
#include "app/QELMenus.h"
#include "app/QELWindow.h"
#include "app/ReportProgressDisplay.h"
#include "app/WinControls.h"
#include "app/WinLPane.h"
#include "app/WinStatus.h"
#include "app/WinWorkspace.h"
#include "core/Format.h"
#include "core/NotifyCodes.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/DCPool.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"

namespace {

// QString::toStdString gives UTF-8, compared against the expected std::string values.
std::string Utf8(const QString& text) { return text.toStdString(); }

// Whole file, binary; empty when the file cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Texts in selector order.
std::vector<std::string> SelectorEntries(const QComboBox& selector) {
    std::vector<std::string> entries;
    for (int i = 0; i < selector.count(); ++i) entries.push_back(Utf8(selector.itemText(i)));
    return entries;
}

// Joins the laid-out item texts, so markup is gone and only what was shown as text remains.
std::string NoticeText(const DCMess& notice) {
    std::string text;
    for (const MarkupItem& item : notice.Text()->Layout().items) text += item.text;
    return text;
}

// Counts only "break" commands; every command is answered with 0.
class BreakCounter : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps*) override {
        breaks += command == "break" ? 1 : 0;
        return 0;
    }
    int breaks = 0;
};

}  // namespace

class ReportList : public AppFixture {
protected:
    QELWindow& W() { return *App().MainWindow(); }
    QELMenus& Menus() { return W().Menus(); }
    // Reads the menu action's enabled state, which the tests take as the command's availability.
    bool Enabled(int command) { return Menus().Action(command)->isEnabled(); }
};

TEST_F(ReportList, ABuiltReportReachesTheSelectorTheInfoLinesAndTheFolderTable) {
    Start();
    // File sizes 5 + 10 + 20 make the 35 checked below; only own.jpg sits in the root itself.
    const std::string folder = MakeFolder("photos", {{"own.jpg", 5}, {"2020/a.jpg", 10}, {"2020/raw/b.raw", 20}});
    EXPECT_FALSE(Enabled(command::kCloseReport));
    EXPECT_FALSE(W().Header()->Selector()->isEnabled());

    ASSERT_TRUE(BuildReport(folder));
    KVRProject& report = *Reports().Current();
    EXPECT_EQ(Reports().CurrentIndex(), 0);
    EXPECT_EQ(SelectorEntries(*W().Header()->Selector()), std::vector<std::string>{report.Caption()});
    // The caption starts with the folder path followed by " @ ".
    EXPECT_EQ(report.Caption().substr(0, folder.size() + 3), folder + " @ ");
    EXPECT_EQ(W().Status()->ShownText(WinStatus::kMessageSlot), "Report for " + folder + " added to the list");
    for (int id : {command::kCloseReport, command::kHistory, command::kFolderFilter, command::kBrowseFolder})
        EXPECT_TRUE(Enabled(id)) << id;
    // Unchanged, built with the statistics the settings ask for: nothing to rebuild.
    EXPECT_FALSE(W().Header()->Button(headercontrol::kRescan)->isEnabled());
    EXPECT_TRUE(W().Header()->Button(headercontrol::kHistory)->isEnabled());

    // The root on the tree tab: own files and all files.
    PaneInfoArea& info = *W().Workspace()->LeftPane()->InfoArea();
    EXPECT_EQ(Utf8(info.Label(0)->Text()), "Size:");
    EXPECT_EQ(Utf8(info.Value(0)->Text()), FormatValue(valuekind::kSize, 35));
    // "1 (3)": one file in the root itself and three in all.
    EXPECT_EQ(Utf8(info.Value(2)->Text()), "1 (3)");

    // The folder's record, on disk at once; the recent list in the store.
    DProps record;
    // The record is found by the report's signature and is already written to folders.options.
    ASSERT_TRUE(LookupFolder(App().FolderOptions(), report.Signature(), record));
    EXPECT_EQ(record.GetString("files"), "3");
    EXPECT_EQ(record.GetString("size"), "35");
    EXPECT_EQ(record.GetString("path"), folder);
    EXPECT_NE(ReadAll(AppData("folders.options")).find(folder), std::string::npos);
    EXPECT_EQ(App().Store().ReadSetting("history"), folder);
    // The folder is open, so it is not offered as an available recent folder, and with no other
    // recent entry the recent button and menu are disabled.
    EXPECT_FALSE(Reports().Recent().IsAvailable(folder));
    EXPECT_FALSE(W().Header()->Button(headercontrol::kRecent)->isEnabled()) << "the only recent folder is open";
    EXPECT_FALSE(Menus().Action(command::kRecentFolders)->isEnabled());

    // A second scan of the folder expects as many files as the first found.
    ASSERT_TRUE(Reports().NewReport(folder));
    EXPECT_EQ(Reports().Building()->Props().GetString("range"), "3");
    EXPECT_FALSE(Enabled(command::kNewReport)) << "one build at a time";
    // Refused while the first build runs.
    EXPECT_FALSE(Reports().NewReport(MakeFolder("other", {{"x", 1}})));
    // WaitUntil lets the event loop run until the second report joins the list; the same folder
    // then appears twice.
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 2; }));
    // Later builds add only what the record lacks.
    ASSERT_TRUE(LookupFolder(App().FolderOptions(), report.Signature(), record));
    // report is the first build, so its "time" is the one the record is expected to keep.
    EXPECT_EQ(record.GetString("time"), report.Props().GetString("time"));
}

TEST_F(ReportList, FolderBrowserAndMissingFolders) {
    Start();
    const std::string folder = MakeFolder("docs", {{"a.txt", 3}});
    // An empty answer from the browser stands for cancel.
    browser_->answers = {""};
    EXPECT_FALSE(Reports().NewReport(""));  // cancelled
    ASSERT_EQ(browser_->asked.size(), 1u);
    EXPECT_EQ(browser_->asked[0].caption, "Choose folder");
    EXPECT_EQ(browser_->asked[0].prompt, "Choose folder for the report");
    // A missing path and a file path are both refused without a build.
    EXPECT_FALSE(Reports().NewReport(fixtures_.File("nowhere")));
    EXPECT_FALSE(Reports().NewReport(folder + "/a.txt"));
    EXPECT_EQ(Reports().Building(), nullptr);

    // The trailing slash is dropped from the path the report keeps.
    browser_->answers = {folder + "/"};
    App().RunCommand(command::kNewReport);
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 1; }));
    EXPECT_EQ(Reports().Current()->Props().GetString("path"), folder) << "the trailing slash goes";
}

TEST_F(ReportList, LaterReportsWaitBehindANoticeThatActivatesThem) {
    Start();
    const std::string first = MakeFolder("first", {{"a", 1}});
    const std::string second = MakeFolder("x<y&z", {{"b", 2}});
    ASSERT_TRUE(BuildReport(first));
    // With no report shown yet, the first one becomes current without a notice.
    ASSERT_EQ(App().MessagePool()->NoticeCount(), 0) << "the first report is shown at once";
    ASSERT_TRUE(BuildReport(second));
    EXPECT_EQ(Reports().CurrentIndex(), 0);
    ASSERT_EQ(App().MessagePool()->NoticeCount(), 1);
    DCMess& notice = *App().MessagePool()->Notice(0);
    // The folder name has markup characters; found in the joined texts, it was shown as text.
    EXPECT_NE(NoticeText(notice).find("x<y&z"), std::string::npos) << "the name is text, not markup";
    // The notice is tied to the second report by its guid, and clicking it makes that report
    // current.
    EXPECT_EQ(notice.Guid(), Reports().At(1)->Props().GetString("guid"));

    App().MessagePool()->OnNoticeClicked(&notice);
    EXPECT_EQ(Reports().CurrentIndex(), 1);
    EXPECT_EQ(W().Header()->Selector()->currentIndex(), 1);
    // An empty guid and one no report has are both refused.
    EXPECT_FALSE(Reports().ActivateReport(""));
    EXPECT_FALSE(Reports().ActivateReport("FFFFFFFF"));
}

TEST_F(ReportList, ClosingChoosesTheNextReportAndFreesTheFolder) {
    Start();
    std::vector<std::string> folders;
    for (const char* name : {"one", "two", "three"}) {
        folders.push_back(MakeFolder(name, {{"f", 1}}));
        ASSERT_TRUE(BuildReport(folders.back()));
    }
    // Recent entries are newest first; all three folders are open, so none is available.
    EXPECT_EQ(Reports().Recent().Entries(), (std::vector<std::string>{folders[2], folders[1], folders[0]}));
    EXPECT_EQ(Reports().Recent().AvailableCount(), 0);

    ASSERT_TRUE(Reports().SetCurrentReport(1));
    // -1 stands for the current report, index 1 here: the report after it, folders[2], becomes
    // current.
    ASSERT_TRUE(Reports().CloseReport(-1));  // the middle one: the following takes its place
    EXPECT_EQ(Reports().Count(), 2);
    EXPECT_EQ(Reports().Current()->Props().GetString("path"), folders[2]);
    EXPECT_EQ(SelectorEntries(*W().Header()->Selector()).size(), 2u);
    // The closed folder becomes available and is the only entry in the recent menu.
    EXPECT_TRUE(Reports().Recent().IsAvailable(folders[1]));
    ASSERT_EQ(Menus().RecentMenu()->actions().size(), 1);
    EXPECT_EQ(Utf8(Menus().RecentMenu()->actions()[0]->text()), folders[1]);
    EXPECT_EQ(W().Status()->ShownText(WinStatus::kMessageSlot), "Report for " + folders[1] + " closed");

    // With the last report current, closing chooses the one before it.
    ASSERT_TRUE(Reports().CloseReport(-1));  // the last one: the previous one
    EXPECT_EQ(Reports().Current()->Props().GetString("path"), folders[0]);
    ASSERT_TRUE(Reports().CloseReport(-1));
    // The list is empty: no current report, index -1, and a further close fails.
    EXPECT_EQ(Reports().Current(), nullptr);
    EXPECT_EQ(Reports().CurrentIndex(), -1);
    EXPECT_FALSE(Reports().CloseReport(-1));
    for (int id : {command::kHistory, command::kCloseReport, command::kRescan, command::kCompareCurrent,
                   command::kCompareFolder, command::kFolderFilter, command::kBrowseFolder})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(W().Header()->Button(headercontrol::kRecent)->isEnabled());

    // A recent entry starts its folder's report again.
    App().RunCommand(command::kFirstRecent + 2);
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 1; }));
    EXPECT_EQ(Reports().Current()->Props().GetString("path"), folders[0]);
}

TEST_F(ReportList, AStoppedFirstBuildLeavesTheListAlone) {
    Start();
    const std::string folder = MakeFolder("stopped", {{"f", 1}});
    ASSERT_TRUE(Reports().NewReport(folder));
    // The building report says it was stopped.
    App().OnNotify(notify::kReportFinal, 0, 0);
    EXPECT_EQ(Reports().Building(), nullptr);
    EXPECT_EQ(Reports().Count(), 0);
    EXPECT_TRUE(Reports().Recent().IsAvailable(folder));
    EXPECT_TRUE(Enabled(command::kNewReport));
    // The report thread's own end, arriving later, finds nothing to finish.
    QTest::qWait(200);
    EXPECT_EQ(Reports().Count(), 0);
}

TEST_F(ReportList, SelectorIsRebuiltFromTheListAndNeverRepeatsAnEntry) {
    Start();
    ASSERT_TRUE(BuildReport(MakeFolder("once", {{"f", 1}})));
    // Repeated notices for one report must not add entries: the selector keeps the list's single
    // report.
    for (int i = 0; i < 3; ++i) App().OnNotify(notify::kReportFinal, 1, 0);
    App().OnNotify(notify::kReportRebuilt, 0, 0);
    EXPECT_EQ(W().Header()->Selector()->count(), 1);
}

TEST_F(ReportList, RescanReplacesTheReportInPlaceOnlyWhenItCompletes) {
    Start();
    const std::string folder = MakeFolder("changing", {{"a", 4}});
    ASSERT_TRUE(BuildReport(folder));
    ASSERT_TRUE(BuildReport(MakeFolder("second", {{"b", 1}})));
    // Rescan becomes enabled only once the report is marked "changed" and a refresh notice
    // arrives.
    ASSERT_EQ(Reports().CurrentIndex(), 0) << "the second waits behind its notice";
    ICButton& rescan = *W().Header()->Button(headercontrol::kRescan);
    EXPECT_FALSE(rescan.isEnabled());
    Reports().Current()->Props().PutLong("changed", 1);
    App().OnNotify(notify::kRefresh, 0, 0);
    EXPECT_TRUE(rescan.isEnabled());

    // The new 8-byte file plus the 4-byte "a" give the rebuilt root's 12 bytes.
    std::ofstream(folder + "/new", std::ios::binary) << "12345678";
    const std::string oldGuid = Reports().Current()->Props().GetString("guid");
    // The rebuilt report takes index 0 in place, with a new guid, and the list still holds two
    // reports.
    ASSERT_TRUE(Reports().RescanReport());
    EXPECT_EQ(Reports().Count(), 2);
    EXPECT_EQ(Reports().CurrentIndex(), 0);
    KVRProject& rebuilt = *Reports().Current();
    EXPECT_NE(rebuilt.Props().GetString("guid"), oldGuid);
    EXPECT_EQ(rebuilt.Root()->Record()->size, 12u);
    EXPECT_EQ(SelectorEntries(*W().Header()->Selector()).size(), 2u);
    EXPECT_EQ(rebuilt.Application(), &App()) << "attached again once it replaced the old one";

    // A rebuild whose display is broken off keeps the old report as it was.
    std::ofstream(folder + "/more", std::ios::binary) << "1";
    const std::string kept = rebuilt.Props().GetString("guid");
    // Enough folders that the scan is still running when the display is first closed, also
    // on a busy machine (closing is ignored once the build is finalising).
    for (int i = 0; i < 2000; ++i) MakeFolder("changing/many/" + std::to_string(i), {{"f1", 1}, {"f2", 1}, {"f3", 1}});
    QTimer breaker;
    // A timer with interval 0 fires on each pass of the event loop, so it keeps closing any
    // visible build display until the rescan returns.
    QObject::connect(&breaker, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* display = qobject_cast<BuildProgressDialog*>(widget); display && display->isVisible())
                display->close();  // the modal form: closing it breaks
    });
    breaker.start(0);
    // The broken-off rescan answers false; the old report stays with its guid and its 12 bytes,
    // without the 1-byte "more" file.
    EXPECT_FALSE(Reports().RescanReport());
    EXPECT_EQ(Reports().Current()->Props().GetString("guid"), kept);
    EXPECT_EQ(Reports().Current()->Root()->Record()->size, 12u);
}

TEST_F(ReportList, ModalDisplayBreaksOnCloseAndEscapeWhileOthersHide) {
    // Uses only the bare application; no window of the fixture is started.
    TestApplication();
    QWidget owner;
    owner.show();
    BuildProgressDialog modal;
    BreakCounter receiver;
    modal.SetValue("modal", "1");
    // Starting disables the owner.
    modal.StartProgress(&owner, &receiver);
    EXPECT_FALSE(owner.isEnabled());
    // Closing the modal form sends one break, and the form stays open while the job stops.
    modal.close();
    EXPECT_EQ(receiver.breaks, 1);
    EXPECT_TRUE(modal.isVisible()) << "the job is still stopping";
    QTest::keyClick(&modal, Qt::Key_Escape);
    EXPECT_EQ(receiver.breaks, 1) << "a second break is not sent while stopping";
    // Hiding by hand enables the owner again.
    modal.HideProgress();
    EXPECT_TRUE(owner.isEnabled());

    // Finalising (Break disabled): closing does nothing at all.
    BuildProgressDialog finalising;
    BreakCounter quiet;
    finalising.SetValue("modal", "1");
    finalising.StartProgress(&owner, &quiet);
    DProps record;
    // "enabled" 0 disables Break; Refresh is called before close so the form is finalising when
    // the close arrives.
    record.PutLong("enabled", 0);
    finalising.OnCommand("update", &record);
    finalising.Refresh();
    finalising.close();
    EXPECT_EQ(quiet.breaks, 0);
    EXPECT_TRUE(finalising.isVisible());
    finalising.HideProgress();

    // A report's own display: hiding it by hand clears its "gui".
    ReportProgressDisplay display(&owner);
    KVRProject report;
    display.SetReport(&report);
    display.OnCommand("show", nullptr);
    // "gui" is set by hand so the test can see closing clear it.
    report.Props().PutLong("gui", 1);
    display.Dialog().close();
    EXPECT_FALSE(display.Dialog().isVisible());
    EXPECT_EQ(report.Props().GetInt("gui"), 0);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(ReportList, ProgressHiddenWhileInactiveComesBackWhenActiveAgain) {
    Start();
    ASSERT_TRUE(Reports().NewReport(MakeFolder("active", {{"f", 1}})));
    // The build's end is posted: until it is handled, the report is still the building one.
    KVRProject& building = *Reports().Building();
    ReportProgressDisplay& display = *static_cast<ReportProgressDisplay*>(building.ProgressDisplay());
    ASSERT_TRUE(display.Dialog().isVisible());
    ASSERT_EQ(building.Props().GetInt("gui"), 1);
    // kActivated with 0 hides the display together with the program; "gui" stays 1, and activation
    // with 1 shows it again.
    App().OnNotify(notify::kActivated, 0, 0);
    EXPECT_FALSE(display.Dialog().isVisible());
    EXPECT_EQ(building.Props().GetInt("gui"), 1) << "hidden with the program, not by the person";
    App().OnNotify(notify::kActivated, 1, 0);
    EXPECT_TRUE(display.Dialog().isVisible());

    // Hidden by the person: it stays hidden.
    display.Dialog().close();
    App().OnNotify(notify::kActivated, 0, 0);
    App().OnNotify(notify::kActivated, 1, 0);
    EXPECT_FALSE(display.Dialog().isVisible());
    // Lets the build finish before the test ends.
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 1; }));
}

TEST_F(ReportList, DropsStartAReportOnlyWhenAllowed) {
    Start();
    const std::string folder = MakeFolder("dropped", {{"inner/file.txt", 3}});
    // During a modal section the drop starts nothing, and the menu bar and central widget are
    // disabled.
    App().BeginModal();
    App().DropPaths({folder});
    EXPECT_EQ(Reports().Building(), nullptr) << "a modal dialog is open";
    EXPECT_FALSE(W().menuBar()->isEnabled());
    EXPECT_FALSE(W().centralWidget()->isEnabled());
    App().EndModal();
    EXPECT_TRUE(W().centralWidget()->isEnabled());

    // A file path stands for its folder, folder/inner here; the test expects a build for that path
    // and no other.
    App().DropPaths({folder + "/inner/file.txt", "/elsewhere"});  // a file stands for its folder
    ASSERT_NE(Reports().Building(), nullptr);
    EXPECT_EQ(Reports().Building()->Props().GetString("path"), folder + "/inner");
    // Ignored while a build runs.
    App().DropPaths({folder});
    EXPECT_EQ(Reports().Building()->Props().GetString("path"), folder + "/inner") << "a build runs";
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 1 && !Reports().IsBusy(); }));
    // A missing path starts nothing.
    App().DropPaths({fixtures_.File("missing")});
    EXPECT_EQ(Reports().Building(), nullptr);
}

TEST_F(ReportList, CommandLineFolderOpensAReport) {
    const std::string folder = MakeFolder("argument", {{"f", 1}});
    // The folder is passed as a start argument; the report is built without any command.
    Start({folder});
    ASSERT_TRUE(WaitUntil([&] { return Reports().Count() == 1; }));
    EXPECT_EQ(Reports().Current()->Props().GetString("path"), folder);
}

TEST_F(ReportList, FolderFilterShowsInTheMenusAndPanesAndIsRemovedWithoutTheDialog) {
    Start();
    ASSERT_TRUE(BuildReport(MakeFolder("filtered", {{"a.txt", 100}, {"sub/b.txt", 300}})));
    KVRProject& report = *Reports().Current();
    // The filter dialog opens; closing it without a choice sets no filter.
    App().RunCommand(command::kFolderFilter);
    ASSERT_EQ(runner_->dialogs.size(), 1u);
    EXPECT_TRUE(runner_->messages.empty());
    EXPECT_EQ(App().FolderFilter(), nullptr);
    EXPECT_TRUE(W().centralWidget()->isEnabled()) << "the modal section ended";

    DItem* category = report.Statistics().FindCategory(report.Statistics().TypeCategory("txt")->key);
    ASSERT_NE(category, nullptr);
    // The category pointer travels as the notification's integer value.
    App().SendNotify(notify::kFolderFilter, reinterpret_cast<std::intptr_t>(category));
    EXPECT_EQ(App().FolderFilter(), category);
    EXPECT_TRUE(W().Menus().Action(command::kFolderFilter)->isChecked());
    WinLPane& left = *W().Workspace()->LeftPane();
    EXPECT_EQ(Utf8(left.ControlArea()->Comment()->Text()), "Filter: " + category->name);
    EXPECT_EQ(Utf8(left.InfoArea()->Label(1)->Text()), "Occupy");
    // Both text files together make up all 400 bytes of the folder, so the filter occupies 100%.
    EXPECT_EQ(Utf8(left.InfoArea()->Value(1)->Text()), "100% of folder");

    // With a filter set, the same command removes it and opens no dialog.
    App().RunCommand(command::kFolderFilter);
    EXPECT_EQ(runner_->dialogs.size(), 1u) << "removing the filter opens no dialog";
    EXPECT_EQ(App().FolderFilter(), nullptr);
    EXPECT_FALSE(W().Menus().Action(command::kFolderFilter)->isChecked());
}

TEST_F(ReportList, OccupyOfAnEmptyFolderIsZeroPercent) {
    Start();
    ASSERT_TRUE(BuildReport(MakeFolder("empty-files", {{"zero.txt", 0}})));
    KVRProject& report = *Reports().Current();
    DItem* category = report.Statistics().TypeCategory("txt");
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(report.Root()->Record()->size, 0u);
    // The root's total size is 0, where a share would divide by zero: the lines show "-" for size,
    // "0% of folder" and the count 1 for the one file.
    const std::vector<InfoLine> lines = FilterInfoLines(report.Root(), report.Statistics(), *category);
    EXPECT_EQ(lines[0].value, "-");
    EXPECT_EQ(lines[1].value, "0% of folder");
    EXPECT_EQ(lines[2].value, "1");
}

TEST_F(ReportList, DialogCommandsOpenTheirDialogsAndLeaveTheWindowUsable) {
    Start();
    ASSERT_TRUE(BuildReport(MakeFolder("dialogs", {{"f", 1}})));
    // Each command is expected to open exactly one dialog, of this class name, and to leave no
    // modal section behind.
    const std::pair<int, std::string> commands[] = {
        {command::kHistory, "DlgHistory"}, {command::kDuplicates, "DlgDuplicates"}, {command::kCompareCurrent, "DlgCompare"}};
    for (const auto& [id, dialog] : commands) {
        const size_t before = runner_->dialogs.size();
        App().RunCommand(id);
        ASSERT_EQ(runner_->dialogs.size(), before + 1) << id;
        EXPECT_EQ(runner_->dialogs.back(), dialog) << id;
        EXPECT_TRUE(W().centralWidget()->isEnabled()) << id;
        EXPECT_FALSE(App().IsModal()) << id;
    }
    // Comparing with another folder asks for it first, starting at the report's folder.
    browser_->answers = {MakeFolder("other", {{"g", 2}})};
    // Called with 2 here, the comparison asks the browser for a folder, and the browser opens at
    // the current report's path.
    EXPECT_TRUE(Reports().CompareReport(2));
    ASSERT_FALSE(browser_->asked.empty());
    EXPECT_EQ(browser_->asked.back().initial, Reports().Current()->Props().GetString("path"));
    // The comparison scan is not added to the report list.
    EXPECT_EQ(Reports().Count(), 1) << "a comparison scan never joins the list";
}
