// The report object: builds, rebuilds, stops, its notifications, automatic saving to the
// history, change tracking after a build, and the throttled progress.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "engine/ReportFixtures.h"
#include "engine/TempTree.h"
#include "engine/Unprivileged.h"
#include "core/Language.h"
#include "engine/KVRFiles.h"
#include "report/KVRFolderTrack.h"
#include "report/KVRProject.h"
#include "report/ProgressThrottle.h"
#include "report/ReportGuid.h"
#include "history/HistoryFiles.h"
#include "history/KVRHistory.h"

using namespace reporttest;

namespace {

// A report whose scan tasks can be held after each folder they list, so a test can act
// while the build is known to be running.
class HeldReport : public KVRProject {
public:
    using KVRProject::KVRProject;
    // Stopping and waiting in the destructor keeps scan tasks from calling AddProgress on an
    // object that is being destroyed.
    ~HeldReport() override { StopAndWait(); }

    // Each task waits after a folder until this holds, the build is stopped, or the
    // deadline passes.
    std::function<bool()> releaseWhen = [] { return true; };
    // Incremented after each listed folder. Tests wait on it to know a build is really under way.
    std::atomic<int> foldersListed{0};

    // Passes the counts on first so progress records are still produced, then blocks the scan
    // task. The IsStopping check lets a break end the wait instead of running into the deadline.
    void AddProgress(std::int64_t folders, std::int64_t files, std::int64_t bytes) override {
        KVRProject::AddProgress(folders, files, bytes);
        ++foldersListed;
        WaitUntil([&] { return IsStopping() || releaseWhen(); });
    }
};

// The snapshot containers in the report's history folder.
std::vector<std::string> SavedSnapshots(const std::string& historyRoot, KVRProject& report) {
    // An empty folder name means there is no history folder for this report, so no snapshots
    // exist.
    const std::string folder = KVRHistory::HistoryFolderOf(historyRoot, report.Props());
    return folder.empty() ? std::vector<std::string>{} : ListFiles(folder, ".bin");
}

// The first progress record that counted the files.
std::optional<DisplayEvent> CountedRecord(const RecordingDisplay& display, int files) {
    // Matches the start of status2, for example "Processed 960 files," when files is 960. The
    // trailing comma keeps a count of 96 from matching a record for 960.
    const std::string prefix = "Processed " + std::to_string(files) + " files,";
    for (const DisplayEvent& e : display.ProgressRecords())
        if (e.record.GetString("status2").rfind(prefix, 0) == 0) return e;
    return std::nullopt;
}

// Returns an empty string when nothing was heard, so callers can compare without checking the size
// first.
std::string LastNotification(const RecordingReceiver& app) {
    const std::vector<std::string> all = app.Notifications();
    return all.empty() ? "" : all.back();
}

class ReportTest : public ::testing::Test {
protected:
    // Every test starts from history.type 0 and level 2. TearDown resets all global settings, so a
    // test that changes history.type does not affect the next one.
    void SetUp() override {
        GlobalSettings().PutLong("history.type", 0);
        GlobalSettings().PutLong("history.level", 2);
    }
    void TearDown() override { ResetGlobalSettings(); }

    TempTree tree;
    // historyRoot is made inside tree, so it must stay declared after tree: members are
    // initialised in declaration order.
    std::string historyRoot = tree.Folder("HISTORY");
    RecordingReceiver app;
    RecordingDisplay display;
};

TEST_F(ReportTest, FolderOfFilesBuildsSavesAndNotifiesInOrder) {
    tree.Folder("r");
    tree.File("r/a.txt", 100);
    tree.File("r/b.txt", 5000);
    tree.File("r/c.jpg", 1);

    KVRProject report(&app, historyRoot);
    report.SetProgressDisplay(&display);
    // The constructor already posts one notification, before any build.
    EXPECT_EQ(app.Notifications(), (std::vector<std::string>{"post 30:0"}));
    report.Props().Put("path", tree.Path("r"));
    report.Props().PutLong("stats", 1);
    // Build(false) is followed by direct checks, so the build has finished when it returns.
    // Build(true) in later tests returns at once and is waited on.
    ASSERT_TRUE(report.Build(false));

    // A folder without subfolders: the root holds the files itself, no pseudo item.
    ASSERT_NE(report.Root(), nullptr);
    EXPECT_EQ(report.Root()->FirstChild(), nullptr);
    EXPECT_EQ(report.Root()->Record()->Files(), 3);
    // 100 + 5000 + 1 = 5101 bytes across the three files.
    EXPECT_EQ(report.Root()->Record()->size, 5101u);
    EXPECT_EQ(report.ScannedFiles(), 3);
    EXPECT_EQ(report.Props().GetString("status"), "1");
    EXPECT_EQ(report.Props().GetInt("gui"), 1);
    EXPECT_EQ(report.Caption().rfind(tree.Path("r") + " @ ", 0), 0u) << report.Caption();
    const std::string guid = report.Props().GetString("guid");
    // The guid text must parse to a nonzero value. ReportGuidValue gives 0 for text it cannot
    // read, as ReportGuidTest shows.
    EXPECT_NE(ReportGuidValue(guid), 0u) << guid;

    // Saved to history automatically, and told in this order.
    EXPECT_EQ(SavedSnapshots(historyRoot, report).size(), 1u);
    const std::string saved = "post 16:" + std::to_string(ReportGuidValue(guid));
    // The exact sequence: the constructor's notification, then the build's, with the save carrying
    // the guid's value. "post 12:1" ends a completed build here, while a broken build in
    // BreakEndsTheBuildUnsavedAndUntracked ends with "post 12:0".
    EXPECT_EQ(app.Notifications(), (std::vector<std::string>{"post 30:0", "notify 9", saved, "post 12:1"}));
    // The status line is emptied before the final notification.
    const std::vector<AppEvent> events = app.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].command, "job.status");
    EXPECT_EQ(events[events.size() - 2].args.GetString("text"), "");

    // The display was shown first and told the end of the scan.
    const std::vector<DisplayEvent> shown = display.Events();
    ASSERT_FALSE(shown.empty());
    bool sawShow = false, sawFinal = false;
    for (const DisplayEvent& e : shown) {
        if (e.command == "show") sawShow = true;
        // The update with dpos "1.0" is the final one. The display must have been shown before it,
        // and it carries "enabled" set to "0".
        if (e.command == "update" && e.record.GetString("dpos") == "1.0") {
            EXPECT_TRUE(sawShow);
            EXPECT_EQ(e.record.GetString("enabled"), "0");
            sawFinal = true;
        }
    }
    EXPECT_TRUE(sawFinal);
    EXPECT_FALSE(report.Tracker().IsRunning()) << "not tracked without \"track\"";

    // Reset forgets the report and says so.
    report.Reset();
    EXPECT_EQ(report.Root(), nullptr);
    // Reset empties every prop, not only the tree.
    EXPECT_EQ(report.Props().Count(), 0);
    EXPECT_EQ(LastNotification(app), "post 30:0");
}

TEST_F(ReportTest, RebuildReplacesTheTreeAndAVanishedFolderKeepsIt) {
    tree.Folder("r");
    tree.Folder("r/sub");
    tree.File("r/sub/a.txt", 10);

    KVRProject report(&app, historyRoot);
    report.Props().Put("path", tree.Path("r"));
    // temp = 1 marks the report temporary, so none of its builds is saved.
    report.Props().PutLong("temp", 1);
    ASSERT_TRUE(report.Build(false));
    const std::string firstGuid = report.Props().GetString("guid");
    EXPECT_EQ(report.Root()->Record()->Files(), 1);
    EXPECT_TRUE(SavedSnapshots(historyRoot, report).empty()) << "a temporary report is never saved";

    tree.Folder("r/new");
    tree.File("r/new/b.txt", 20);
    ASSERT_TRUE(report.Build(false));
    // Every build gets a new guid.
    EXPECT_NE(report.Props().GetString("guid"), firstGuid);
    EXPECT_EQ(report.Root()->Record()->Files(), 2);
    // Two children: sub and new.
    EXPECT_EQ(report.Root()->CountChildren(), 2);
    EXPECT_EQ(report.Props().GetString("changed"), "0");

    // The folder goes: the next build is refused and the report stays as it was.
    const DItem* root = report.Root();
    const std::string guid = report.Props().GetString("guid");
    std::system(("rm -rf '" + tree.Path("r") + "'").c_str());
    // The failed build leaves the old root pointer, file count, status and guid untouched.
    EXPECT_FALSE(report.Build(false));
    EXPECT_EQ(report.Root(), root);
    EXPECT_EQ(report.Root()->Record()->Files(), 2);
    EXPECT_EQ(report.Props().GetString("status"), "1");
    EXPECT_EQ(report.Props().GetString("guid"), guid);
}

TEST_F(ReportTest, BreakEndsTheBuildUnsavedAndUntracked) {
    tree.Folder("r");
    for (const char* name : {"a", "b", "c"}) {
        tree.Folder(std::string("r/") + name);
        tree.File(std::string("r/") + name + "/f.txt", 10);
    }
    HeldReport report(&app, historyRoot);
    // Every scan task is held after its first folder for good, so the build can only end through
    // the break.
    report.releaseWhen = [] { return false; };
    report.SetProgressDisplay(&display);
    report.Props().Put("path", tree.Path("r"));
    report.Props().PutLong("stats", 1);
    report.Props().PutLong("track", 1);
    // Build(true) returns while the build is still running.
    ASSERT_TRUE(report.Build(true));
    ASSERT_TRUE(WaitUntil([&] { return report.foldersListed > 0; }));

    EXPECT_EQ(report.OnCommand("break", nullptr), 0);
    ASSERT_TRUE(WaitUntil([&] { return !report.IsRunning(); }));

    // A broken build has status "0", against "1" for a completed one.
    EXPECT_EQ(report.Props().GetString("status"), "0");
    EXPECT_EQ(LastNotification(app), "post 12:0");
    EXPECT_FALSE(app.Heard("post 16:" + std::to_string(ReportGuidValue(report.Props().GetString("guid")))));
    EXPECT_TRUE(SavedSnapshots(historyRoot, report).empty());
    EXPECT_FALSE(report.Tracker().IsRunning());
    // While stopping, the display must show a "Terminating..." record at progress 0.97.
    bool sawTerminating = false;
    for (const DisplayEvent& e : display.Events())
        if (e.record.GetString("progress") == "0.97" && e.record.GetString("status1") == "Terminating...")
            sawTerminating = true;
    EXPECT_TRUE(sawTerminating);

    // A stopped report can be built again.
    report.releaseWhen = [] { return true; };
    // The hold was lifted just above, so this build on the same object runs to the end.
    ASSERT_TRUE(report.Build(false));
    EXPECT_EQ(report.Props().GetString("status"), "1");
    EXPECT_EQ(report.Root()->Record()->Files(), 3);
}

// A build writes a tree of its own: while it runs the report hands out no tree and does not
// hold its lock; the finished tree appears when the build ends.
TEST_F(ReportTest, TheTreeIsHandedOverWhenTheBuildEnds) {
    tree.Folder("r");
    tree.Folder("r/a");
    tree.File("r/a/f.txt", 10);
    HeldReport report(&app, historyRoot);
    report.Props().Put("path", tree.Path("r"));
    report.Props().PutLong("temp", 1);
    ASSERT_TRUE(report.Build(false));
    ASSERT_NE(report.Root(), nullptr);

    std::atomic<bool> release{false};
    report.releaseWhen = [&] { return release.load(); };
    // releaseWhen now waits for release, so this build stays held until the test sets it.
    ASSERT_TRUE(report.Build(true));
    ASSERT_TRUE(WaitUntil([&] { return report.foldersListed > 1; }));
    EXPECT_EQ(report.Root(), nullptr) << "the old tree went, the new one is not finished";
    // Lock(1000) can only succeed within its timeout if the running build is not holding the lock.
    ASSERT_TRUE(report.ReportLock().Lock(1000)) << "the lock is never held across a build";
    report.ReportLock().Unlock();

    release = true;
    // Blocks until the released build has completed and handed over its tree.
    report.WaitUntilFinished();
    ASSERT_NE(report.Root(), nullptr);
    EXPECT_EQ(report.Root()->Record()->Files(), 1);
    EXPECT_EQ(report.Root()->FirstChild()->props.GetString("path"), tree.Path("r/a"));
    EXPECT_EQ(LastNotification(app), "post 12:1");
}

// A report folder named through a link is the folder the link leads to.
TEST_F(ReportTest, AFolderNamedThroughALinkIsItsTarget) {
    tree.Folder("r");
    tree.File("r/f.txt", 10);
    const std::string link = tree.Link(tree.Path("r"), "link");
    KVRProject report(&app, historyRoot);
    report.Props().Put("path", link);
    report.Props().PutLong("temp", 1);
    ASSERT_TRUE(report.Build(false));
    // path is replaced by the link's target, path.given keeps what was passed in, and the
    // signature uses the target.
    EXPECT_EQ(report.Props().GetString("path"), tree.Path("r"));
    EXPECT_EQ(report.Props().GetString("path.given"), link);
    EXPECT_EQ(report.Props().GetString("signature"), tree.Path("r"));
    EXPECT_EQ(report.Root()->Record()->Files(), 1);
}

// The history follows the policy its owner gives; without one, the global settings.
TEST_F(ReportTest, HistoryPolicyComesFromTheOwner) {
    tree.Folder("r");
    tree.File("r/f.txt", 10);
    KVRProject report(&app, historyRoot);
    report.Props().Put("path", tree.Path("r"));
    // No policy has been set yet, so the effective one comes from the global settings. SetUp wrote
    // history.type 0, which saves automatically, as SavesUnderTheApplicationDataFolder shows.
    EXPECT_TRUE(report.EffectiveHistoryPolicy().automaticSaving);  // the settings say so
    HistoryPolicy off;
    off.automaticSaving = false;
    report.SetHistoryPolicy(off);
    ASSERT_TRUE(report.Build(false));
    EXPECT_TRUE(SavedSnapshots(historyRoot, report).empty());

    HistoryPolicy levelOne;
    levelOne.level = 1;
    report.SetHistoryPolicy(levelOne);
    // The policy given by the owner wins, so changing the global setting now must not matter.
    GlobalSettings().PutLong("history.type", 1);  // no longer asked
    ASSERT_TRUE(report.Build(false));
    const std::vector<std::string> saved = SavedSnapshots(historyRoot, report);
    ASSERT_EQ(saved.size(), 1u);
    // The saved snapshot's file name carries the policy level as ".level1.".
    EXPECT_NE(saved[0].find(".level1."), std::string::npos) << saved[0];
}

// 960 files are counted against an expected range of 1000 or 2000. 960 / 1000 is 96 %, beyond 95
// %, so the bar turns to marquee with no dpos. 960 / 2000 = 0.48 gives dpos "0.48000" and no
// marquee.
TEST_F(ReportTest, ProgressRunsAgainstTheExpectedCount) {
    tree.Folder("r");
    tree.Folder("r/a");
    for (int i = 0; i < 960; ++i) tree.File("r/a/f" + std::to_string(i), 0);

    struct Case {
        const char* range;
        const char* marquee;
        const char* dpos;
    };
    // Beyond 95% of the expectation the bar stops pretending to know the end.
    for (const Case& c : {Case{"1000", "1", ""}, Case{"2000", "", "0.48000"}}) {
        RecordingDisplay seen;
        HeldReport report(nullptr, historyRoot);
        report.SetProgressDisplay(&seen);
        report.Props().Put("path", tree.Path("r"));
        report.Props().PutLong("temp", 1);
        report.Props().Put("range", c.range);
        // Each task waits after a folder until a record counting all 960 files has appeared. This
        // keeps the throttle from dropping that count before the build ends.
        report.releaseWhen = [&] { return CountedRecord(seen, 960).has_value(); };
        ASSERT_TRUE(report.Build(false));
        const std::optional<DisplayEvent> counted = CountedRecord(seen, 960);
        ASSERT_TRUE(counted) << c.range;
        EXPECT_EQ(counted->record.GetString("marquee"), c.marquee) << c.range;
        EXPECT_EQ(counted->record.GetString("dpos"), c.dpos) << c.range;
    }
}

// Two reports of four folders each are held until their displays together hold five records. This
// makes both reports compete for progress records at the same time.
TEST_F(ReportTest, ProgressRecordsOfAllReportsShareOneThrottle) {
    for (const char* top : {"r1", "r2"}) {
        tree.Folder(top);
        for (int i = 0; i < 4; ++i) {
            tree.Folder(std::string(top) + "/d" + std::to_string(i));
            tree.File(std::string(top) + "/d" + std::to_string(i) + "/f", 1);
        }
    }
    RecordingDisplay first, second;
    HeldReport one(nullptr, historyRoot), two(nullptr, historyRoot);
    // The same condition releases both reports, so neither finishes ahead on its own.
    auto enough = [&] { return first.ProgressRecords().size() + second.ProgressRecords().size() >= 5; };
    for (auto [report, seen, top] : {std::tuple{&one, &first, "r1"}, std::tuple{&two, &second, "r2"}}) {
        report->releaseWhen = enough;
        report->SetProgressDisplay(seen);
        report->Props().Put("path", tree.Path(top));
        report->Props().PutLong("temp", 1);
        ASSERT_TRUE(report->Build(true));
    }
    ASSERT_TRUE(WaitUntil([&] { return !one.IsRunning() && !two.IsRunning(); }));

    std::vector<std::int64_t> ticks;
    for (RecordingDisplay* seen : {&first, &second}) {
        for (const DisplayEvent& e : seen->ProgressRecords()) ticks.push_back(e.tickMs);
        // Each report's counts only grow.
        std::int64_t lastFiles = -1;
        for (const DisplayEvent& e : seen->ProgressRecords()) {
            long files = -1, folders = -1;
            // Both counts are parsed from status2. A record in any other form fails the test.
            ASSERT_EQ(std::sscanf(e.record.GetString("status2").c_str(), "Processed %ld files, %ld folders", &files,
                                  &folders),
                      2);
            EXPECT_GE(files, lastFiles);
            lastFiles = files;
        }
    }
    // The ticks of both displays are merged and sorted. Spacing across reports only holds if they
    // share one throttle.
    std::sort(ticks.begin(), ticks.end());
    ASSERT_GE(ticks.size(), 5u);
    // Spaced by the throttle's 300 ms, with room for a busy machine.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 200) << "record " << i;
}

// After a complete, tracked build, each kind of change must set "changed" to "1", send "notify 14"
// directly followed by "notify 7", and end the tracking.
TEST_F(ReportTest, ChangeAfterACompleteBuildMarksTheReport) {
    struct Case {
        const char* what;
        std::function<void(const TempTree&)> change;
    };
    const std::vector<Case> cases = {
        {"a new file in a subfolder", [](const TempTree& t) { t.File("r/sub/deeper/new.txt", 1); }},
        {"a deleted folder", [](const TempTree& t) { ::rmdir(t.Path("r/empty").c_str()); }},
        {"a renamed file",
         [](const TempTree& t) { ::rename(t.Path("r/sub/a.txt").c_str(), t.Path("r/sub/b.txt").c_str()); }},
    };
    for (const Case& c : cases) {
        TempTree local;
        local.Folder("r");
        local.Folder("r/empty");
        local.Folder("r/sub");
        local.Folder("r/sub/deeper");
        local.File("r/sub/a.txt", 3);
        RecordingReceiver heard;
        KVRProject report(&heard, historyRoot);
        report.Props().Put("path", local.Path("r"));
        report.Props().PutLong("track", 1);
        report.Props().PutLong("temp", 1);
        ASSERT_TRUE(report.Build(false));
        // The change is made only after the tracker is watching. A change made earlier could go
        // unseen.
        ASSERT_TRUE(WaitUntil([&] { return report.Tracker().IsWatching(); })) << c.what;

        c.change(local);
        ASSERT_TRUE(WaitUntil([&] { return report.Props().GetString("changed") == "1"; })) << c.what;
        ASSERT_TRUE(WaitUntil([&] { return heard.Heard("notify 7"); })) << c.what;
        const std::vector<std::string> n = heard.Notifications();
        const std::string changed = "notify 14";
        // The notification named by changed must exist and must be directly followed by "notify
        // 7".
        auto at = std::find(n.begin(), n.end(), changed);
        ASSERT_NE(at, n.end()) << c.what;
        ASSERT_NE(at + 1, n.end());
        EXPECT_EQ(*(at + 1), "notify 7");
        // 14 names the report by its guid.
        for (const AppEvent& e : heard.Events()) {
            if (e.command == "notify" && e.code == 14) {
                EXPECT_EQ(static_cast<std::uint32_t>(e.param1), ReportGuidValue(report.Props().GetString("guid")));
            }
            // A job.status with log set to 1 must name the report folder in its text.
            if (e.command == "job.status" && e.args.GetInt("log") == 1) {
                EXPECT_NE(e.args.GetString("text").find(local.Path("r")), std::string::npos);
            }
        }
        // One change is all the report needs: tracking ends.
        EXPECT_TRUE(WaitUntil([&] { return !report.Tracker().IsRunning(); })) << c.what;
    }
}

// The XDG variables point into the temporary tree, so DefaultHistoryRoot is a fixed path under
// dataHome and nothing is written outside the test tree.
TEST_F(ReportTest, SavesUnderTheApplicationDataFolderUnlessSavingIsOff) {
    const std::string dataHome = tree.Folder("data");
    ScopedEnv data("XDG_DATA_HOME", dataHome);
    ScopedEnv runtime("XDG_RUNTIME_DIR", tree.Folder("run"));
    EXPECT_EQ(KVRProject::DefaultHistoryRoot(), dataHome + "/Marlith/Folvane/HISTORY");
    tree.Folder("r");
    tree.File("r/a.txt", 7);

    struct Case {
        int historyType;
        int temp;
        size_t saved;
    };
    // history.type 1 saves nothing, temp 1 saves nothing, and only with both 0 is one snapshot
    // saved. The post.notify 16 event goes out exactly in that case.
    for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        GlobalSettings().PutLong("history.type", c.historyType);
        RecordingReceiver heard;
        // No history root is passed, so the report saves under the default root.
        KVRProject report(&heard);
        report.Props().Put("path", tree.Path("r"));
        report.Props().PutLong("temp", c.temp);
        ASSERT_TRUE(report.Build(false));
        EXPECT_EQ(SavedSnapshots(KVRProject::DefaultHistoryRoot(), report).size(), c.saved)
            << c.historyType << "/" << c.temp;
        bool told = false;
        for (const AppEvent& e : heard.Events())
            if (e.command == "post.notify" && e.code == 16) told = true;
        EXPECT_EQ(told, c.saved == 1);
    }
}

TEST_F(ReportTest, SelectionTellsTheViewsAndTheFileListingPostsThroughTheReport) {
    tree.Folder("r");
    tree.Folder("r/sub");
    tree.File("r/sub/a.txt", 1);
    tree.File("r/b.txt", 1);
    KVRProject report(&app, historyRoot);
    report.Props().Put("path", tree.Path("r"));
    report.Props().PutLong("temp", 1);
    ASSERT_TRUE(report.Build(false));
    // Clear drops the build's notifications, so only the selection's are compared.
    app.Clear();

    DItem* sub = report.Root()->FindChild("sub");
    ASSERT_NE(sub, nullptr);
    report.SelectItem(sub, true);
    report.SelectItem(sub, true);  // the same folder again says nothing
    EXPECT_EQ(report.CurrentFolder(), tree.Path("r/sub"));
    EXPECT_EQ(app.Notifications(), (std::vector<std::string>{"post 20:0"}));

    // The listing covers the selected folder r/sub, which holds only a.txt. Its completion is
    // posted through the report's receiver.
    ASSERT_TRUE(report.FileListing().Start());
    ASSERT_TRUE(WaitUntil([&] { return !report.FileListing().IsRunning(); }));
    EXPECT_EQ(report.FileListing().Files().size(), 1u);
    EXPECT_EQ(LastNotification(app), "post 22:0");
}

// A report folder whose top level cannot be listed completes with an empty tree and the
// error on its root. Tests run as root, who can list anything, so the build runs in a
// child process that has become "nobody".
TEST_F(ReportTest, UnlistableFolderCompletesWithTheErrorOnTheRoot) {
    tree.Folder("locked");
    tree.Folder("locked/sub");
    ::chmod(tree.Path("locked").c_str(), 0311);  // enterable, not listable

    // Captures by reference and runs in the child process through RunUnprivileged. The failed
    // assertions there are what the test reports.
    auto checks = [&] {
        RecordingReceiver heard;
        KVRProject report(&heard, historyRoot);
        report.Props().Put("path", tree.Path("locked"));
        report.Props().PutLong("temp", 1);
        ASSERT_TRUE(report.Build(false));
        EXPECT_EQ(report.Props().GetString("status"), "1");
        // The root carries the listing failure in its "error" prop instead of failing the build.
        EXPECT_EQ(report.Root()->props.GetString("error"), "5");
        EXPECT_EQ(report.Root()->FirstChild(), nullptr);
        EXPECT_EQ(LastNotification(heard), "post 12:1");
    };
    RunUnprivileged(checks, "the unprivileged build");
}

TEST(ReportGuidTest, FollowsThePermutationAndIsTheSameInEveryRun) {
    // The n-th build of any run.
    EXPECT_EQ(ReportGuidText(0), "01F1AEA9");
    EXPECT_EQ(ReportGuidText(1), "4A11423B");
    EXPECT_EQ(ReportGuidText(2), "226FFD02");
    // Values from the prime up stay; below it no two values meet.
    for (std::uint32_t x = 4294967291u; x != 0; ++x) EXPECT_EQ(PermuteIdentifier(x), x);
    std::set<std::uint32_t> images;
    for (std::uint32_t x = 0; x < 20000; ++x) {
        images.insert(PermuteIdentifier(x));
        // The second range of 20000 starts 10000 below 2147483645 and cannot overlap 0 … 19999. So
        // 40000 distinct images means no two inputs met.
        images.insert(PermuteIdentifier(2147483645u - 10000 + x));
    }
    EXPECT_EQ(images.size(), 40000u);
    EXPECT_EQ(ReportGuidValue("01F1AEA9"), 0x01F1AEA9u);
    // Text that is not hexadecimal reads as 0.
    EXPECT_EQ(ReportGuidValue("xyz"), 0u);
}

TEST(ProgressThrottleTest, ClaimsAreSpacedByTheInterval) {
    ProgressThrottle throttle;
    // The first claim at 5 makes the next allowed tick 305: 6 and 304 fail and 305 succeeds. 500
    // is only 195 after 305 and fails; 10000 succeeds.
    EXPECT_TRUE(throttle.TryClaim(5));
    EXPECT_FALSE(throttle.TryClaim(6));
    EXPECT_FALSE(throttle.TryClaim(304));
    EXPECT_TRUE(throttle.TryClaim(305));
    EXPECT_FALSE(throttle.TryClaim(500));
    EXPECT_TRUE(throttle.TryClaim(10000));

    // Of many threads claiming at once, one wins.
    ProgressThrottle shared;
    // Eight threads claim the same tick of 1000 on one fresh throttle. Exactly one may win, so the
    // check and the claim must happen together.
    std::atomic<int> wins{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (shared.TryClaim(1000)) ++wins;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wins.load(), 1);
}

}  // namespace
