// The main window of the running program: its tree of panes and their sizes, the menus in
// both languages, the header, the status panel, the window's place and the notifications
// that travel through it.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cmath>
#include <thread>

#include "AppFixture.h"
#include "app/CommandIds.h"
#include "app/PaneControlArea.h"
#include "app/PaneInfoArea.h"
#include "app/PaneLayout.h"
#include "app/PaneSplitter.h"
#include "app/PlainLine.h"
#include "app/QELMenus.h"
#include "app/QELWindow.h"
#include "app/ViewArea.h"
#include "app/WinControls.h"
#include "app/WinLPane.h"
#include "app/WinRPane.h"
#include "app/WinStatus.h"
#include "app/WinWorkspace.h"
#include "core/NotifyCodes.h"
#include "core/SettingsStore.h"
#include "ui/DCIcon.h"
#include "ui/ICButton.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// toStdString yields UTF-8, so captions compare directly with the UTF-8 literals, the Russian ones
// included.
std::string Utf8(const QString& text) { return text.toStdString(); }

// Keeps each notification's code, first parameter and the id of the thread that delivered it, so
// tests can check where a notification was handled.
class Recorder : public INotifyReceiver {
public:
    void OnNotify(int code, std::int64_t param1, std::int64_t) override {
        seen.push_back({code, param1, std::this_thread::get_id()});
    }
    struct Seen {
        int code;
        std::int64_t param1;
        std::thread::id thread;
    };
    std::vector<Seen> seen;
};

// The status panel reads time from FakeClock once a test installs it, so expiry follows fakeNow
// alone.
std::int64_t fakeNow = 0;
std::int64_t FakeClock() { return fakeNow; }

}  // namespace

class Window : public AppFixture {
protected:
    // The fixture's running application owns the window; each test calls Start before using it.
    QELWindow& W() { return *App().MainWindow(); }
};

TEST_F(Window, PanesAndTheirSizesAtSeveralWindowSizes) {
    Start();
    QELWindow& window = W();
    EXPECT_GE(window.minimumWidth(), QELWindow::kMinimumWidth);
    EXPECT_EQ(window.minimumHeight(), QELWindow::kMinimumHeight);
    // Each named pane, area and splitter must be found among the window's descendants.
    for (const char* name : {"WinControls", "WinWorkspace", "WinStatus", "WinLPane", "WinLPCA", "WinLPVA", "WinLPIA",
                             "WinRPane", "WinRPCA", "WinRPWA", "WinRPVA", "WinRPDA", "WinRPIA", "WorkspaceSplitter"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;

    for (const QSize size : {QSize(940, 640), QSize(1280, 800), QSize(1920, 1080)}) {
        window.resize(size);
        // processEvents lets the resize reach the layout before any geometry is read.
        QCoreApplication::processEvents();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        WinWorkspace& workspace = *window.Workspace();
        const int width = workspace.width();
        // The left pane follows the same rounded-minus-one rule as LeftPaneWidth, e.g. a workspace
        // 1000 wide gives 379.
        EXPECT_EQ(workspace.LeftPane()->width(), std::lround(width * 0.38) - 1) << at;
        EXPECT_EQ(workspace.Splitter()->width(), 3) << at;
        // The right pane starts right after the 3-pixel splitter and runs to the workspace's last
        // column.
        EXPECT_EQ(workspace.RightPane()->x(), workspace.LeftPane()->width() + 3) << at;
        EXPECT_EQ(workspace.RightPane()->geometry().right(), width - 1) << at;
        // Header over workspace over status panel, each as wide as the window.
        EXPECT_EQ(window.Header()->height(), WinControls::kHeight);
        EXPECT_EQ(window.Status()->height(), WinStatus::kHeight);
        EXPECT_EQ(window.Header()->geometry().bottom() + 1, workspace.y()) << at;
        EXPECT_EQ(workspace.geometry().bottom() + 1, window.Status()->y()) << at;
        EXPECT_EQ(window.Status()->width(), window.centralWidget()->width());
        // The right pane's work area: view 0.62, splitter, details.
        WinRPane& right = *workspace.RightPane();
        QWidget* work = right.findChild<QWidget*>("WinRPWA");
        // Inside the right pane the views take the rounded 0.62 share of the work area minus one,
        // and the details run to its last column.
        EXPECT_EQ(right.Views()->width(), std::lround(work->width() * 0.62) - 1) << at;
        EXPECT_EQ(right.Details()->geometry().right(), work->width() - 1) << at;
        // The work area starts right under the control area, and the info area starts right under
        // the work area.
        EXPECT_EQ(work->y(), right.ControlArea()->height());
        EXPECT_EQ(work->geometry().bottom() + 1, right.InfoArea()->y());
        // The header's controls stay apart and inside the panel.
        WinControls& header = *window.Header();
        // The selector ends before the scan button, and the help button ends within the header's
        // width.
        EXPECT_LT(header.Selector()->geometry().right(), header.Button(headercontrol::kScan)->x()) << at;
        EXPECT_LE(header.Button(headercontrol::kHelp)->geometry().right(), header.width()) << at;
    }
    // The left area holds the folder tree and the folder list.
    EXPECT_EQ(W().Workspace()->LeftPane()->Views()->ViewCount(), 2);
}

TEST_F(Window, MenuCaptionsFollowTheLanguage) {
    Start();
    QELMenus& menus = W().Menus();
    struct Case {
        const char* code;
        const char* file;
        const char* create;
        const char* rescan;
        const char* scanButton;
    } cases[] = {
        {"en_US", "File", "Create New Report", "Update", "New Report..."},
        {"ru_RU", "Файл", "Создать новый отчёт", "Обновить", "Новый отчёт..."},
        // A language without these sections: the built-in captions.
        {"xx_XX", "File", "Create New", "Re-scan", "Scan"},
    };
    for (const Case& c : cases) {
        // The xx_XX text holds only a globals section, so the menus fall back to built-in captions
        // that differ from the en_US ones.
        if (std::string(c.code) == "xx_XX") ASSERT_TRUE(SetLanguageText("xx_XX", "[globals]\r\nwait=...\r\n"));
        else ASSERT_TRUE(SetLanguage(c.code));
        // Captions change only when ApplyLanguage runs after the language is set.
        App().ApplyLanguage();
        EXPECT_EQ(Utf8(menus.FileMenu()->title()), c.file) << c.code;
        EXPECT_EQ(Utf8(menus.Action(command::kNewReport)->text()), c.create) << c.code;
        EXPECT_EQ(Utf8(menus.Action(command::kRescan)->text()), c.rescan) << c.code;
        EXPECT_EQ(Utf8(W().Header()->Button(headercontrol::kScan)->Text()), c.scanButton) << c.code;
    }
    // The Ctrl+N shortcut is still bound after the caption changes.
    EXPECT_EQ(menus.Action(command::kNewReport)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST_F(Window, StatusMessagesExpireAndComeFromAnyThread) {
    Start();
    WinStatus& status = *W().Status();
    fakeNow = 100000;
    // From here the panel's time is fakeNow, starting at 100000 ms.
    status.SetClock(&FakeClock);
    // A 3-second message is still shown 2999 ms later and is gone after one more millisecond.
    App().ShowStatusMessage("Report closed", 3, false);
    EXPECT_EQ(status.ShownText(WinStatus::kMessageSlot), "Report closed");
    fakeNow += 2999;
    status.Tick();
    EXPECT_EQ(Utf8(status.Slot(WinStatus::kMessageSlot)->Text()), "Report closed");
    fakeNow += 1;
    status.Tick();
    EXPECT_EQ(Utf8(status.Slot(WinStatus::kMessageSlot)->Text()), "");

    // Both texts are sent from a second thread.
    std::thread worker([this] {
        App().SetJobStatus("Finalizing scan...", 0, 2);
        App().ShowStatusMessage("from a worker", 7, false);
    });
    worker.join();
    // Right after the join the job slot is still empty, because the texts are queued to the
    // panel's thread; once the message arrives the job text is there as well.
    EXPECT_EQ(status.ShownText(WinStatus::kJobSlot), "") << "texts reach the panel on its own thread";
    ASSERT_TRUE(WaitUntil([&] { return status.ShownText(WinStatus::kMessageSlot) == "from a worker"; }));
    EXPECT_EQ(status.ShownText(WinStatus::kJobSlot), "Finalizing scan...");
}

TEST_F(Window, BuildEndFromTheReportThreadArrivesQueuedOnTheInterfaceThread) {
    Start();
    Recorder recorder;
    W().AddNotifyReceiver(&recorder);
    DCIcon& indicator = *W().Status()->RunIndicator();
    const std::string folder = "/srv/data";
    // Sent on the interface thread with a pointer to the folder name, the running notification
    // starts the indicator's animation.
    App().SendNotify(notify::kBuildRunning, reinterpret_cast<std::intptr_t>(&folder));
    EXPECT_TRUE(indicator.IsAnimating());

    // From the worker the notification is sent without a parameter; it is not handled there, so
    // the recorder still holds one entry until the queued one arrives.
    std::thread worker([this] { SendNotify(&App(), notify::kBuildRunning); });
    worker.join();
    ASSERT_EQ(recorder.seen.size(), 1u) << "nothing is handled on the worker";
    ASSERT_TRUE(WaitUntil([&] { return recorder.seen.size() == 2; }));
    // The second delivery runs on the test's own thread, carries param1 0, and stops the indicator
    // back at state 0.
    EXPECT_EQ(recorder.seen[1].thread, std::this_thread::get_id());
    EXPECT_EQ(recorder.seen[1].param1, 0);
    EXPECT_FALSE(indicator.IsAnimating());
    EXPECT_EQ(indicator.State(), 0);
    W().RemoveNotifyReceiver(&recorder);
}

TEST_F(Window, SplitterDragRealignsTheHeaderAndIgnoresTheEdges) {
    Start();
    W().resize(1600, 800);
    QCoreApplication::processEvents();
    WinWorkspace& workspace = *W().Workspace();
    WinControls& header = *W().Header();
    const double before = workspace.Ratio();
    // 5 % of the width is outside the accepted range, so the ratio stays as it was.
    workspace.DragSplitterTo(workspace.width() * 5 / 100, false);
    EXPECT_DOUBLE_EQ(workspace.Ratio(), before) << "5 % of the width keeps the ratio";

    workspace.DragSplitterTo(workspace.width() / 2, false);
    EXPECT_NEAR(workspace.Ratio(), 0.5, 0.01);
    // Still dragging: the header follows already.
    EXPECT_EQ(header.Alignment(), workspace.x() + workspace.SplitterMiddle());
    EXPECT_LT(header.Selector()->geometry().right(), header.Alignment());
    EXPECT_GT(header.Button(headercontrol::kScan)->x(), header.Alignment());

    Recorder recorder;
    W().AddNotifyReceiver(&recorder);
    // Releasing the drag at 30 % sends kSplitterReleased with param1 1 and leaves the header
    // aligned to the new splitter position.
    workspace.DragSplitterTo(workspace.width() * 3 / 10, true);
    ASSERT_TRUE(WaitUntil([&] { return !recorder.seen.empty(); }));
    EXPECT_EQ(recorder.seen[0].code, notify::kSplitterReleased);
    EXPECT_EQ(recorder.seen[0].param1, 1);
    EXPECT_EQ(header.Alignment(), workspace.x() + workspace.SplitterMiddle());
    W().RemoveNotifyReceiver(&recorder);
}

TEST_F(Window, DetailsToggleGoesThroughItsCommand) {
    Start();
    WinRPane& right = *W().Workspace()->RightPane();
    QAction& item = *W().Menus().Action(command::kDetailsWindow);
    ASSERT_TRUE(item.isChecked());
    ASSERT_TRUE(right.Details()->isVisibleTo(&right));

    // A click on the details icon changes the stored "preview.visible", the menu item's check, the
    // details' visibility, the icon's state, and lets the views take the whole work area.
    QTest::mouseClick(right.ControlArea()->Icon(WinRPane::kDetails), Qt::LeftButton);
    EXPECT_EQ(App().Settings().GetInt("preview.visible"), 0);
    EXPECT_FALSE(item.isChecked());
    EXPECT_FALSE(right.Details()->isVisibleTo(&right));
    EXPECT_EQ(right.Views()->width(), right.findChild<QWidget*>("WinRPWA")->width());
    EXPECT_EQ(right.ControlArea()->Icon(WinRPane::kDetails)->State(), 0);

    // Triggering the menu item undoes every one of these changes again.
    item.trigger();
    EXPECT_EQ(App().Settings().GetInt("preview.visible"), 1);
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(right.Details()->isVisibleTo(&right));
    EXPECT_EQ(right.ControlArea()->Icon(WinRPane::kDetails)->State(), 1);
}

TEST_F(Window, PlaceIsWrittenToDiskAndAppliedOnlyWhenItFitsAScreen) {
    Start();
    W().move(40, 30);
    const std::string place = std::to_string(W().geometry().x()) + "," + std::to_string(W().geometry().y()) + ",";
    // The stored position starts with the window's x and y, separated by commas.
    ASSERT_EQ(App().Store().ReadSetting("position").substr(0, place.size()), place);
    // Debounced, but on disk without an orderly exit.
    ASSERT_TRUE(WaitUntil([&] { return ReadText(AppData("Folvane.properties")).find("position=" + place) != std::string::npos; },
                          5000));
    // Exiting and dropping the application lets the next Start read the properties file afresh.
    App().Exit(0, true);
    app_.reset();

    // A place on a monitor that is gone: the default placement.
    std::ofstream(AppData("Folvane.properties"), std::ios::app) << "position=-5000,-4000,-4300,-3500,0\r\n";
    // The appended position lies on no screen, so it is ignored and the window stays far right of
    // it.
    Start();
    EXPECT_GT(W().x(), -1000);
    App().Exit(0, true);
    app_.reset();

    // The offscreen screen is 800 x 600: a window of 700 x 500 fits it (and grows to the
    // window's minimum size in its place).
    std::ofstream(AppData("Folvane.properties"), std::ios::app) << "position=20,10,720,510,0\r\n";
    // The appended position fits the 800 by 600 screen, so its top-left corner is used.
    Start();
    EXPECT_EQ(W().geometry().topLeft(), QPoint(20, 10));
}

TEST_F(Window, TabsAndTogglesReachTheStoreWhileRunning) {
    Start();
    WinLPane& left = *W().Workspace()->LeftPane();
    // The signal is emitted directly, as the control area would on a tab click, and the pane and
    // the setting follow it.
    emit left.ControlArea()->tabChosen(1);
    EXPECT_EQ(left.Tab(), 1);
    EXPECT_EQ(App().Settings().GetInt("panel.left.tab"), 1);
    // The test waits until the file holds both the tab and a gui.settings line with the expected
    // leading fields, printing the file on failure.
    App().RunCommand(command::kExtendedStats);
    ASSERT_TRUE(WaitUntil([&] {
        const std::string store = ReadText(AppData("Folvane.properties"));
        return store.find("panel.left.tab=1") != std::string::npos && store.find("gui.settings=1,0,1,") != std::string::npos;
    }, 5000)) << ReadText(AppData("Folvane.properties"));
    App().Exit(0, true);
    app_.reset();
    Start();
    // After a restart the left pane opens on the stored tab.
    EXPECT_EQ(W().Workspace()->LeftPane()->Tab(), 1);
}

TEST_F(Window, LogIsCleanedOutOnlyAfterYes) {
    Start();
    const std::string log = AppData("Folvane.log");
    ASSERT_NE(ReadText(log).find(">> Data: "), std::string::npos);
    // The scripted runner answers the one question with 0; the question text is checked and the
    // log keeps its data lines.
    runner_->answers = {0};  // No
    App().RunCommand(command::kCleanLog);
    ASSERT_EQ(runner_->messages.size(), 1u);
    EXPECT_EQ(runner_->messages[0], "Are you sure you want to delete the Log?");
    EXPECT_NE(ReadText(log).find(">> Data: "), std::string::npos);

    // Answered with 1, the data lines are removed and only the single ">> Build=" line remains.
    runner_->answers = {1};  // Yes
    App().RunCommand(command::kCleanLog);
    const std::string cleaned = ReadText(log);
    EXPECT_EQ(cleaned.find(">> Data: "), std::string::npos);
    EXPECT_NE(cleaned.find(">> Build="), std::string::npos) << cleaned;
    EXPECT_EQ(std::count(cleaned.begin(), cleaned.end(), '\n'), 1) << cleaned;
}
