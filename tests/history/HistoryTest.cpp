// The history of one folder: naming, saving with the purge, types, display windows,
// refresh and deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "core/Language.h"
#include "history/HistoryFiles.h"
#include "history/KVRHistory.h"
#include "history/SnapshotName.h"

using namespace histtest;

namespace {

// One day in file-time ticks: 86 400 seconds times the ticks in a second.
constexpr FileTime kDay = 86'400LL * kFileTimeTicksPerSecond;

// Turns a calendar date, at noon unless another hour is given, into a file time; the window tests
// compare snapshot times against these exact instants.
FileTime At(int year, int month, int day, int hour = 12) {
    CalendarTime calendar;
    calendar.year = year;
    calendar.month = month;
    calendar.day = day;
    calendar.hour = hour;
    FileTime time = 0;
    JoinFileTime(calendar, time);
    return time;
}

class HistoryTest : public ::testing::Test {
protected:
    // Global settings are reset before and after each test so a policy one test sets cannot reach
    // the next.
    void SetUp() override { ResetGlobalSettings(); }
    void TearDown() override { ResetGlobalSettings(); }

    // A sample report of folder made at time.
    std::unique_ptr<HandReport> Report(FileTime time, const std::string& folder = "/data") {
        // BuildSample gives the root a size of 900, which is why every expected container name
        // below uses 900 as its size field.
        auto report = std::make_unique<HandReport>(folder, time);
        BuildSample(*report);
        return report;
    }
    // Tests compare this list with ordered vectors of expected names, so more or fewer containers,
    // or other names, show up directly.
    std::vector<std::string> Containers(const KVRHistory& history) const {
        return ListFiles(history.Folder(), ".bin");
    }
    // The container name is the data file name plus ".bin"; type 0 is temporary and type 1
    // permanent in these tests.
    static std::string ContainerName(FileTime time, int type, int level) {
        return SnapshotDataFileName(time, 900, type, level) + ".bin";
    }
    // A policy with only the display window set, for tests that check which snapshots are shown
    // and loaded.
    static HistoryPolicy Display(int display) {
        HistoryPolicy policy;
        policy.display = display;
        return policy;
    }
    // Gives 0 when the file cannot be found; an unchanged inode tells a rename apart from a
    // rewrite.
    static ino_t Inode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    TempTree tree_;
    std::string root_ = tree_.Folder("HISTORY");
    // A fixed "now", handed to histories through SetClock, keeps windows and purges independent of
    // the real clock.
    const FileTime now_ = At(2024, 6, 15);
};

TEST_F(HistoryTest, TheFolderIsNamedByTheReportsDescriptor) {
    HandReport report("/home/u/photos");
    // The folder comes from the descriptor; the checks below remove the descriptor, then the
    // signature, then set a descriptor that climbs out with "..".
    EXPECT_EQ(KVRHistory::HistoryFolderOf(root_, report.Props()),
              root_ + "/" + SignatureDescriptor("/home/u/photos"));
    // Without a descriptor the signature gives it; without either there is no history.
    report.Props().RemovePrefixed("descriptor");
    EXPECT_EQ(KVRHistory::HistoryFolderOf(root_, report.Props()),
              root_ + "/" + SignatureDescriptor("/home/u/photos"));
    report.Props().RemovePrefixed("signature");
    EXPECT_EQ(KVRHistory::HistoryFolderOf(root_, report.Props()), "");
    report.Props().Put("descriptor", "../../etc");
    EXPECT_EQ(KVRHistory::HistoryFolderOf(root_, report.Props()), "");

    KVRHistory history(root_);
    // With no history folder, both loading and saving fail.
    EXPECT_FALSE(history.LoadHistory(report.Source(), false));
    EXPECT_FALSE(history.SaveReport(report.Source(), 0, 2, false));
}

TEST_F(HistoryTest, FourAutomaticSavesKeepTheThreeNewestTemporaries) {
    KVRHistory history(root_);
    history.SetClock([this] { return now_; });
    std::vector<std::unique_ptr<HandReport>> reports;
    for (int i = 0; i < 4; ++i) {
        // Report i is 10 − i days old, giving ages of 10, 9, 8 and 7 days; the purge is expected
        // to drop the 10-day-old one and keep 9, 8 and 7.
        reports.push_back(Report(now_ - (10 - i) * kDay));
        if (i == 0) {
            // The history is loaded once, from the first report; the later saves add to it.
            ASSERT_TRUE(history.LoadHistory(reports[0]->Source(), false));
        }
        ASSERT_TRUE(history.SaveReport(reports.back()->Source(), kSnapshotTemporary, 2, false));
    }
    EXPECT_EQ(history.Count(), 3);
    std::vector<std::string> expected;
    for (int i = 1; i < 4; ++i) expected.push_back(ContainerName(now_ - (10 - i) * kDay, 0, 2));
    EXPECT_EQ(Containers(history), expected);
    // Newest first.
    EXPECT_EQ(history.At(0)->Props().GetInt64("time"), reports[3]->Props().GetInt64("time"));
    std::int64_t bytes = 0;
    for (const std::string& name : Containers(history)) bytes += FileSizeOf(JoinPath(history.Folder(), name));
    // "file.size" sums the containers' bytes on disk, while "size" sums the reports' sizes, 3 ×
    // 900, and "size.max" is the largest single one, 900.
    EXPECT_EQ(history.Props().GetInt64("file.size"), bytes);
    EXPECT_EQ(history.Props().GetInt64("size"), 3 * 900);
    EXPECT_EQ(history.Props().GetInt64("size.max"), 900);

    // A permanent snapshot among them is never purged.
    auto kept = Report(now_ - 5 * kDay);
    // A permanent snapshot five days old, then temporaries four, three and two days old; the count
    // of 4 means the permanent stays and the temporaries 9, 8 and 7 days old are pushed out.
    ASSERT_TRUE(history.SaveReport(kept->Source(), kSnapshotPermanent, 2, false));
    for (int i = 0; i < 3; ++i) {
        reports.push_back(Report(now_ - (4 - i) * kDay));
        ASSERT_TRUE(history.SaveReport(reports.back()->Source(), kSnapshotTemporary, 2, false));
    }
    EXPECT_EQ(history.Count(), 4);
    // The permanent container's name carries type 1, so it was written as permanent and never
    // renamed.
    EXPECT_TRUE(FileExists(JoinPath(history.Folder(), ContainerName(now_ - 5 * kDay, 1, 2))));
    int temporaries = 0;
    for (int i = 0; i < history.Count(); ++i) temporaries += history.At(i)->Props().GetInt("type") == 0;
    EXPECT_EQ(temporaries, 3);

    // A fresh history object of the same folder lists what is on disk.
    KVRHistory again(root_);
    // A second object over the same folder finds all four containers on disk, and its
    // "summary.files" agrees.
    ASSERT_TRUE(again.LoadHistory(kept->Source(), false));
    EXPECT_EQ(again.Count(), 4);
    EXPECT_EQ(again.Props().GetInt("summary.files"), 4);
}

TEST_F(HistoryTest, AutomaticSavingFollowsTheSettingsAndTheReport) {
    KVRHistory history(root_);
    auto report = Report(now_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    const struct {
        int type;           // "history.type"
        int temp;           // the report's "temp"
        int status;         // the report's "status"
        bool saved;
    } cases[] = {
        {1, 0, 1, false},   // automatic saving off
        {0, 1, 1, false},   // a temporary report (a comparison scan)
        {0, 0, 0, false},   // a stopped build
        {0, 0, 1, true},
    };
    for (const auto& c : cases) {
        DProps settings;
        settings.PutLong("history.type", c.type);
        // The policy is rebuilt from settings each round; only the last case, automatic saving on,
        // a report that is not temporary and status 1, saves, and it is the only one that adds a
        // snapshot.
        history.SetPolicy(HistoryPolicy::FromSettings(settings));
        report->Props().PutLong("temp", c.temp);
        report->Props().PutLong("status", c.status);
        EXPECT_EQ(history.SaveAutomatically(report->Source()), c.saved);
        EXPECT_EQ(history.Count(), c.saved ? 1 : 0);
    }
    // The level comes from "history.level", clamped; the type is temporary.
    DProps settings;
    // A level of 9 is clamped to 2, the highest level the tests use.
    settings.PutLong("history.level", 9);
    history.SetPolicy(HistoryPolicy::FromSettings(settings));
    // A day later, so this is a new snapshot and not the same report saved again.
    auto later = Report(now_ + kDay);
    ASSERT_TRUE(history.SaveAutomatically(later->Source()));
    EXPECT_EQ(history.At(0)->Props().GetInt("level"), 2);
    EXPECT_EQ(history.At(0)->Props().GetInt("type"), 0);
}

TEST_F(HistoryTest, SavingTheSameReportAgainOnlyChangesItsType) {
    KVRHistory history(root_);
    // A report time finer than the milliseconds a file name keeps.
    auto report = Report(now_ + 1234);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotTemporary, 2, false));
    const std::string temporary = JoinPath(history.Folder(), ContainerName(now_, 0, 2));
    const ino_t inode = Inode(temporary);
    ASSERT_NE(inode, 0u);

    // Same type, same level: nothing to do, and the snapshot is still there.
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotTemporary, 2, false));
    // Saving with the same type and level again leaves the very same file, same inode and one
    // snapshot.
    EXPECT_EQ(Inode(temporary), inode);
    EXPECT_EQ(history.Count(), 1);

    // Kept permanent: renamed, not rewritten; twice is harmless.
    const std::string permanent = JoinPath(history.Folder(), ContainerName(now_, 1, 2));
    for (int i = 0; i < 2; ++i) {
        // Run twice: the second permanent save must find the snapshot already permanent and change
        // nothing.
        ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotPermanent, 2, false));
        EXPECT_EQ(Inode(permanent), inode);
        EXPECT_FALSE(FileExists(temporary));
        EXPECT_EQ(history.Count(), 1);
        EXPECT_EQ(history.At(0)->Props().GetInt("type"), 1);
        EXPECT_EQ(history.At(0)->Props().GetString("file.bin"), permanent);
    }
    // Changing to the type the snapshot already has succeeds and leaves the file untouched.
    EXPECT_TRUE(history.ChangeType(history.At(0), kSnapshotPermanent));
    EXPECT_EQ(Inode(permanent), inode);

    // Another level replaces it.
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotPermanent, 0, false));
    // Saving at level 0 leaves only the level-0 container; the level-2 one is gone.
    EXPECT_EQ(Containers(history), std::vector<std::string>{ContainerName(now_, 1, 0)});
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.At(0)->Props().GetInt("level"), 0);
}

// Saving the report again at another level writes the new snapshot before the earlier one
// goes: when the write fails, the earlier snapshot is still there.
TEST_F(HistoryTest, AnotherLevelReplacesTheSnapshotOnlyOnceTheNewOneIsSaved) {
    KVRHistory history(root_);
    auto report = Report(now_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotTemporary, 2, false));
    const std::string earlier = ContainerName(now_, 0, 2);
    // A folder where the new container would go makes its write fail.
    const std::string blocker = JoinPath(history.Folder(), ContainerName(now_, 0, 0));
    ASSERT_TRUE(MakeFolders(blocker));
    // The failed save returns false and leaves the level-2 snapshot as the only one, on disk and
    // in the list.
    EXPECT_FALSE(history.SaveReport(report->Source(), kSnapshotTemporary, 0, false));
    EXPECT_EQ(Containers(history), std::vector<std::string>{earlier});
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.At(0)->Props().GetInt("level"), 2);

    // With the blocking folder gone, the same save succeeds and the level-2 container disappears.
    ASSERT_TRUE(RemoveTree(blocker));
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotTemporary, 0, false));
    EXPECT_EQ(Containers(history), std::vector<std::string>{ContainerName(now_, 0, 0)});
    EXPECT_EQ(history.Count(), 1);
}

// A folder whose top level could not be listed reads as empty: it is not saved
// automatically, so its real temporary snapshots are not pushed out.
TEST_F(HistoryTest, AutomaticSavingSkipsAFolderThatCouldNotBeListed) {
    KVRHistory history(root_);
    auto report = Report(now_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    // The test's own comment calls this a top level that could not be listed; the automatic save
    // must refuse it and write no container.
    report->Root()->SetErrorCode(5);
    EXPECT_FALSE(history.SaveAutomatically(report->Source()));
    EXPECT_TRUE(Containers(history).empty());
}

// With −1 meaning the setting is missing: defaults are newest five, automatic and level 2; display
// 7 falls back to newest five; type 1 turns automatic saving off; level 9 clamps to 2 and −4 to 0.
TEST(HistoryPolicyTest, TheSettingsDescribeThePolicy) {
    const struct {
        int display, type, level;  // -1: the setting is missing
        HistoryPolicy expected;
    } cases[] = {
        {-1, -1, -1, {HistoryPolicy::kNewestFive, true, 2}},
        {3, 1, 0, {HistoryPolicy::kAll, false, 0}},
        {7, 0, 9, {HistoryPolicy::kNewestFive, true, 2}},
        {1, 0, -4, {HistoryPolicy::kLastMonth, true, 0}},
    };
    for (const auto& c : cases) {
        DProps settings;
        if (c.display >= 0) settings.PutLong("history.display", c.display);
        if (c.type >= 0) settings.PutLong("history.type", c.type);
        // The level test is != −1, not >= 0, so a negative level like −4 reaches the settings and
        // its clamping is checked.
        if (c.level != -1) settings.PutLong("history.level", c.level);
        EXPECT_EQ(HistoryPolicy::FromSettings(settings), c.expected) << c.display << " " << c.type << " " << c.level;
    }
}

TEST_F(HistoryTest, ChangingTheTypeRenamesTheFiles) {
    KVRHistory history(root_);
    auto report = Report(now_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    ASSERT_TRUE(history.SaveReport(report->Source(), kSnapshotTemporary, 1, false));
    KVRSnapshot* snapshot = history.At(0);
    const std::string folder = history.Folder();
    // A data file beside the container goes along.
    const std::string data0 = JoinPath(folder, SnapshotDataFileName(now_, 900, 0, 1));
    ASSERT_TRUE(WriteFileAtomically(data0, "x"));

    ASSERT_TRUE(history.ChangeType(snapshot, kSnapshotPermanent));
    const std::string data1 = JoinPath(folder, SnapshotDataFileName(now_, 900, 1, 1));
    EXPECT_EQ(snapshot->Props().GetString("file.dat"), data1);
    EXPECT_EQ(snapshot->Props().GetString("file.bin"), data1 + ".bin");
    EXPECT_TRUE(FileExists(data1));
    EXPECT_FALSE(FileExists(data0));
    // Changing back to temporary renames to type 0 and leaves exactly one container.
    ASSERT_TRUE(history.ChangeType(snapshot, kSnapshotTemporary));
    EXPECT_EQ(Containers(history), std::vector<std::string>{ContainerName(now_, 0, 1)});

    // A file already at the new name is never overwritten.
    ASSERT_TRUE(WriteFileAtomically(data1 + ".bin", "someone else's"));
    EXPECT_FALSE(history.ChangeType(snapshot, kSnapshotPermanent));
    EXPECT_EQ(snapshot->Props().GetInt("type"), 0);
    std::string other;
    ReadWholeFile(data1 + ".bin", other);
    EXPECT_EQ(other, "someone else's");
    // Type 7 is refused, and so is a null snapshot.
    EXPECT_FALSE(history.ChangeType(snapshot, 7));
    EXPECT_FALSE(history.ChangeType(nullptr, 1));

    // A name without ".type" cannot change.
    ASSERT_TRUE(WriteFileAtomically(JoinPath(folder, "odd.dat.bin"), "x"));
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    KVRSnapshot* odd = nullptr;
    for (int i = 0; i < history.Count(); ++i)
        if (history.At(i)->Props().GetString("name") == "odd") odd = history.At(i);
    ASSERT_TRUE(odd);
    // Without a type in its name a snapshot counts as permanent, and its type cannot be changed.
    EXPECT_EQ(odd->Props().GetInt("type"), 1);  // a name without a type counts as permanent
    EXPECT_FALSE(history.ChangeType(odd, kSnapshotTemporary));
    EXPECT_TRUE(FileExists(JoinPath(folder, "odd.dat.bin")));
}

// Seven permanent snapshots, zero to six days old; the default window shows the newest five, so
// "display.time" is that of the fifth, four days old, and only those five are loaded.
TEST_F(HistoryTest, DisplayWindowsChooseWhatIsShownAndLoaded) {
    auto report = Report(now_);
    {
        // Seven permanent snapshots, one a day.
        KVRHistory maker(root_);
        ASSERT_TRUE(maker.LoadHistory(report->Source(), false));
        // The maker goes out of scope before the checked history opens the folder.
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(maker.SaveReport(Report(now_ - i * kDay)->Source(), 1, 2, false));
    }
    KVRHistory history(root_);
    history.SetClock([this] { return now_; });
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    EXPECT_EQ(history.Count(), 7);
    EXPECT_EQ(history.Props().GetInt("display.size"), 5);
    EXPECT_EQ(history.Props().GetInt64("display.time"), now_ - 4 * kDay);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(history.At(i)->IsReady(), i < 5) << i;

    // Display 3 is "all" in the policy table; after refresh and waiting, all seven are loaded.
    history.SetPolicy(Display(3));
    history.RefreshHistory();
    history.WaitUntilIdle();
    EXPECT_EQ(history.Props().GetInt("display.size"), 7);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(history.At(i)->IsReady()) << i;
}

// Display 2 is the last year: 10 and 400 days give 1, but 365 days still counts. Display 1 is the
// last month: 40 days is out and 30 is in. Display 3 shows all three, and display 0 shows both of
// two.
TEST_F(HistoryTest, DisplayWindowsByAge) {
    const struct {
        int display;
        std::vector<int> ageDays;
        int shown;
    } cases[] = {
        {2, {10, 400}, 1},
        {2, {10, 300, 365}, 3},
        {1, {10, 40}, 1},
        {1, {0, 30}, 2},
        {3, {10, 400, 4000}, 3},
        {0, {1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        // Each case gets its own tree, so snapshots of one case never count in the next.
        TempTree scratch;
        const std::string root = scratch.Folder("HISTORY");
        auto report = Report(now_);
        {
            KVRHistory maker(root);
            ASSERT_TRUE(maker.LoadHistory(report->Source(), false));
            for (int age : c.ageDays) ASSERT_TRUE(maker.SaveReport(Report(now_ - age * kDay)->Source(), 1, 2, false));
        }
        KVRHistory history(root);
        history.SetClock([this] { return now_; });
        history.SetPolicy(Display(c.display));
        ASSERT_TRUE(history.LoadHistory(report->Source(), false));
        EXPECT_EQ(history.Props().GetInt("display.size"), c.shown);
        history.RefreshHistory();
        // A refresh must give the same count as the load.
        EXPECT_EQ(history.Props().GetInt("display.size"), c.shown);
    }
}

TEST_F(HistoryTest, LoadingCountsMonthsAndYearsOnTheCalendar) {
    // On 31 March the month window starts at the last day of February, midnight.
    const FileTime now = At(2023, 3, 31, 15);
    auto report = Report(now);
    {
        KVRHistory maker(root_);
        ASSERT_TRUE(maker.LoadHistory(report->Source(), false));
        // 1 March and 28 February at midnight fall inside the window that starts at midnight on 28
        // February, and 27 February at 23:00 falls outside, so two are shown.
        for (FileTime t : {At(2023, 3, 1), At(2023, 2, 28, 0), At(2023, 2, 27, 23)})
            ASSERT_TRUE(maker.SaveReport(Report(t)->Source(), 1, 2, false));
    }
    KVRHistory history(root_);
    history.SetClock([now] { return now; });
    history.SetPolicy(Display(1));
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    EXPECT_EQ(history.Props().GetInt("display.size"), 2);

    // A year back from 29 February is 28 February.
    history.SetPolicy(Display(2));
    // A year back from 29 February 2024 is 28 February 2023, so the same three snapshots again
    // show two.
    const FileTime leap = At(2024, 2, 29, 10);
    history.SetClock([leap] { return leap; });
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    EXPECT_EQ(history.Props().GetInt("display.size"), 2);
}

TEST_F(HistoryTest, RefreshForgetsVanishedFilesAndDeleteRemovesOne) {
    KVRHistory history(root_);
    auto report = Report(now_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), false));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.SaveReport(Report(now_ - i * kDay)->Source(), 1, 2, false));
    ASSERT_EQ(history.Count(), 3);

    // A container removed behind the history's back; the refresh drops it, so three become two.
    ASSERT_TRUE(RemoveFile(history.At(1)->Props().GetString("file.bin")));
    history.RefreshHistory();
    EXPECT_EQ(history.Count(), 2);

    // Indexes −1 and 2 are outside the two snapshots and return −1; deleting index 0 returns 0 and
    // removes its container from disk.
    EXPECT_EQ(history.DeleteSnapshot(-1, true), -1);
    EXPECT_EQ(history.DeleteSnapshot(2, true), -1);
    const std::string newest = history.At(0)->Props().GetString("file.bin");
    EXPECT_EQ(history.DeleteSnapshot(0, true), 0);
    EXPECT_FALSE(FileExists(newest));
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(Containers(history).size(), 1u);
}

TEST_F(HistoryTest, AMovableMediumKeepsItsHistoryWhereverItIsMounted) {
    // Builds a report whose signature and descriptor differ from its path, as for a medium mounted
    // at different places.
    auto at = [this](const std::string& path, const std::string& signature, FileTime time) {
        auto report = Report(time, path);
        report->Props().Put("signature", signature);
        report->Props().Put("descriptor", SignatureDescriptor(signature));
        return report;
    };
    auto first = at("/media/u/STICK/photos", "UUID=1234-ABCD/photos", now_ - kDay);
    KVRHistory one(root_);
    ASSERT_TRUE(one.LoadHistory(first->Source(), false));
    ASSERT_TRUE(one.SaveReport(first->Source(), 0, 2, false));

    auto second = at("/run/media/u/1234-ABCD/photos", "UUID=1234-ABCD/photos", now_);
    KVRHistory two(root_);
    ASSERT_TRUE(two.LoadHistory(second->Source(), false));
    // The same signature at another mount path opens the same folder and sees the first snapshot
    // ready.
    EXPECT_EQ(two.Folder(), one.Folder());
    EXPECT_EQ(two.Count(), 1);
    EXPECT_TRUE(two.At(0)->IsReady());
    SnapshotNodeValues values;
    // Snapshot 0 is searched for the report's first child, folder "x" of the sample tree.
    EXPECT_EQ(two.FindFolder(0, second->Root()->FirstChild(), &values), KVRSnapshot::kFolderFound);

    // Signatures that differ in letter case are different folders.
    auto other = at("/media/u/x/photos", "UUID=1234-abcd/photos", now_);
    KVRHistory three(root_);
    ASSERT_TRUE(three.LoadHistory(other->Source(), false));
    // A signature that differs only in letter case gets a folder of its own, with no snapshots in
    // it.
    EXPECT_NE(three.Folder(), one.Folder());
    EXPECT_EQ(three.Count(), 0);
}

TEST_F(HistoryTest, SavingWhileTheHistoryStillLoads) {
    auto report = Report(now_);
    {
        KVRHistory maker(root_);
        ASSERT_TRUE(maker.LoadHistory(report->Source(), false));
        // Five permanent level-0 snapshots, one to five days old, so the loading below has work to
        // do while the save runs.
        for (int i = 1; i <= 5; ++i) ASSERT_TRUE(maker.SaveReport(Report(now_ - i * kDay)->Source(), 1, 0, false));
    }
    KVRHistory history(root_);
    ASSERT_TRUE(history.LoadHistory(report->Source(), true));
    // A temporary save during the load; after waiting there are six snapshots, the new one first
    // at now_.
    ASSERT_TRUE(history.SaveReport(report->Source(), 0, 2, false));
    history.WaitUntilIdle();
    EXPECT_EQ(history.Count(), 6);
    EXPECT_EQ(history.At(0)->Props().GetInt64("time"), now_);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(history.At(i)->IsReady()) << i;

    // A history dropped while it loads stops its threads.
    auto dropped = std::make_unique<KVRHistory>(root_);
    // The history is destroyed while its load may still run; reset must return without hanging.
    ASSERT_TRUE(dropped->LoadHistory(report->Source(), true));
    dropped.reset();
}

TEST_F(HistoryTest, ASaveThatCannotBeWrittenFails) {
    CapturedLog log(tree_);
    // The history folder cannot be made: a file stands where the HISTORY folder should be.
    const std::string blocked = tree_.Path("blocked");
    ASSERT_TRUE(WriteFileAtomically(blocked, "x"));
    // A file stands at the HISTORY path, so no history folder can be made; the save fails, the
    // list stays empty and the log gets an error line.
    KVRHistory history(blocked);
    auto report = Report(now_);
    EXPECT_FALSE(history.SaveReport(report->Source(), 0, 2, false));
    EXPECT_EQ(history.Count(), 0);
    EXPECT_NE(log.Text().find("ERR >> Cannot create snapshot file"), std::string::npos);

    // A report without a tree is not saved.
    KVRHistory fine(root_);
    HandReport empty;
    // A source with properties but no tree must not be saved.
    SnapshotSource noTree{nullptr, &empty.Props()};
    EXPECT_FALSE(fine.SaveReport(noTree, 0, 2, false));
}

}  // namespace
