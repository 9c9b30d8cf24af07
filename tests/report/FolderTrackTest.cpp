// Folder change tracking on inotify: which changes are reported, how the watch follows the
// tree while it changes, the watch limit, and that stopping leaves nothing open.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/ReportFixtures.h"
#include "engine/TempTree.h"
#include "report/KVRFolderTrack.h"

using namespace reporttest;

namespace {

// One stored report: the "event" integer and the "event.path" string of a single "track.event"
// command.
struct TrackEvent {
    int kind;
    std::string path;
};

// The tracker's receiver: keeps every "track.event".
class EventLog : public DPropsCommand {
public:
    // Other commands and a null props are ignored, and the result is 0 either way. The mutex is
    // needed because the tracker calls this from its own thread while the test reads Events().
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command != "track.event" || !props) return 0;
        std::lock_guard guard(mutex_);
        events_.push_back({props->GetInt("event"), props->GetString("event.path")});
        return 0;
    }
    // Hands back a copy taken under the lock, so a caller can iterate it while new events keep
    // arriving.
    std::vector<TrackEvent> Events() const {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // Polls Events() through WaitUntil until at least count events are stored, and returns
    // WaitUntil's result.
    bool WaitForEvents(size_t count) const {
        return WaitUntil([&] { return Events().size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<TrackEvent> events_;
};

// Writes path, flags and subfolders into the tracker's props before Start reads them. It then
// waits until the tracker either watches or has stopped running. The second condition is what
// keeps tests with no flags, no receiver or a missing path from hanging here.
void StartTracker(KVRFolderTrack& tracker, const std::string& path, std::uint32_t flags, bool subfolders) {
    tracker.Props().Put("path", path);
    tracker.Props().PutLong("flags", static_cast<std::int32_t>(flags));
    tracker.Props().PutLong("subfolders", subfolders ? 1 : 0);
    ASSERT_TRUE(tracker.Start());
    ASSERT_TRUE(WaitUntil([&] { return tracker.IsWatching() || !tracker.IsRunning(); }));
}

// Append mode keeps the old content, so the file grows and the change counts as a size change, not
// a new file.
void Append(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::app);
    out << text;
}

// For each inotify mask this checks both directions: the mask maps to the listed change kinds, and
// every kind it yields is watched through an event set that contains that mask.
TEST(FolderTrackTest, EventsMapOntoTheChangeKinds) {
    using namespace changekind;
    struct Case {
        std::uint32_t mask;
        std::uint32_t kinds;
    };
    const Case cases[] = {
        {IN_CREATE, kFileName | kCreation},
        {IN_CREATE | IN_ISDIR, kFolderName | kCreation},
        {IN_DELETE, kFileName},
        {IN_MOVED_FROM | IN_ISDIR, kFolderName},
        {IN_MOVED_TO, kFileName},
        {IN_DELETE_SELF, kFolderName},
        {IN_MODIFY, kSize | kLastWrite},
        {IN_ATTRIB, kAttributes | kLastWrite | kSecurity},
        {IN_ACCESS, kLastAccess},
        {IN_Q_OVERFLOW, kAll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeKindsOf(c.mask), c.kinds) << std::hex << c.mask;
        // Whatever a kind stands for is among the events watched for it.
        for (std::uint32_t kind = 1; kind <= 256; kind <<= 1) {
            if ((c.kinds & kind) && c.mask != IN_Q_OVERFLOW) {
                EXPECT_NE(InotifyEventsFor(kind) & c.mask & ~IN_ISDIR, 0u) << std::hex << c.mask << " " << kind;
            }
        }
    }
}

TEST(FolderTrackTest, FlagsChooseTheKindsAndNoneEndsAtOnce) {
    TempTree tree;
    EventLog log;
    KVRFolderTrack tracker(&log);
    // kReport with subfolders on a real folder must lead to an active watch.
    StartTracker(tracker, tree.Root(), changekind::kReport, true);
    EXPECT_TRUE(tracker.IsWatching());
    EXPECT_EQ(tracker.WatchedKinds(), 11u);  // file names, folder names, sizes
    tracker.StopTracking();

    // With flags 0 there is nothing to watch, so the tracker thread must end by itself instead of
    // waiting for events.
    KVRFolderTrack idle(&log);
    StartTracker(idle, tree.Root(), 0, true);
    EXPECT_TRUE(WaitUntil([&] { return !idle.IsRunning(); }));
    EXPECT_FALSE(idle.IsWatching());

    // No receiver, or a path that is no folder: nothing is watched either.
    KVRFolderTrack deaf;
    StartTracker(deaf, tree.Root(), changekind::kReport, true);
    EXPECT_TRUE(WaitUntil([&] { return !deaf.IsRunning(); }));
    KVRFolderTrack lost(&log);
    StartTracker(lost, tree.Path("missing"), changekind::kReport, true);
    EXPECT_TRUE(WaitUntil([&] { return !lost.IsRunning(); }));
    // None of the trackers delivered an event. The first one was stopped before anything in the
    // tree changed.
    EXPECT_TRUE(log.Events().empty());
}

// Each case builds a fresh tree (w, w/a, w/a/b and a 4-byte w/a/f.txt), so the watched folder
// count and the first event's kind and path are fixed per case.
TEST(FolderTrackTest, ReportsTheFirstChangeWithItsKind) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::function<void(const TempTree&)> change;
        int kind;
        const char* path;  // relative to the tree
    };
    const Case cases[] = {
        {"new file deep down", changekind::kReport, [](const TempTree& t) { t.File("w/a/b/new.txt"); }, 1,
         "w/a/b/new.txt"},
        {"deleted folder", changekind::kReport, [](const TempTree& t) { ::rmdir(t.Path("w/a/b").c_str()); }, 2,
         "w/a/b"},
        {"renamed file", changekind::kReport,
         [](const TempTree& t) { ::rename(t.Path("w/a/f.txt").c_str(), t.Path("w/a/g.txt").c_str()); }, 1,
         "w/a/f.txt"},
        {"written file", changekind::kSize, [](const TempTree& t) { Append(t.Path("w/a/f.txt"), "more"); }, 8,
         "w/a/f.txt"},
        {"the folder itself renamed", changekind::kFolderName,
         [](const TempTree& t) { ::rename(t.Path("w").c_str(), t.Path("w2").c_str()); }, 2, ""},
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.Folder("w");
        tree.Folder("w/a");
        tree.Folder("w/a/b");
        tree.File("w/a/f.txt", 4);
        EventLog log;
        KVRFolderTrack tracker(&log);
        StartTracker(tracker, tree.Path("w"), c.flags, true);
        ASSERT_TRUE(tracker.IsWatching()) << c.what;
        // Three watches: w, w/a and w/a/b, because subfolders is true.
        EXPECT_EQ(tracker.WatchedFolders(), 3) << c.what;

        c.change(tree);
        ASSERT_TRUE(log.WaitForEvents(1)) << c.what;
        const TrackEvent first = log.Events().front();
        EXPECT_EQ(first.kind, c.kind) << c.what;
        // The root is reported as itself; deeper ones by their own path.
        EXPECT_EQ(first.path, *c.path ? tree.Path(c.path) : tree.Path("w")) << c.what;
        tracker.StopTracking();
    }
}

// Runs once without and once with subfolders. Only the run with subfolders may report
// sub/inner.txt first. Without them, the marker in the root is the first event seen.
TEST(FolderTrackTest, SubfoldersAreWatchedOnlyWhenAsked) {
    for (bool subfolders : {false, true}) {
        TempTree tree;
        tree.Folder("sub");
        EventLog log;
        KVRFolderTrack tracker(&log);
        StartTracker(tracker, tree.Root(), changekind::kFileName, subfolders);
        tree.File("sub/inner.txt");
        // Events keep their order: a change of the folder itself after the one below it
        // shows whether the one below was seen.
        tree.File("marker.txt");
        ASSERT_TRUE(log.WaitForEvents(1));
        EXPECT_EQ(log.Events().front().path, tree.Path(subfolders ? "sub/inner.txt" : "marker.txt"));
    }
}

// Watched-folder count through the test: 2 (w, w/gone), 3 after w/made is created, 4 after
// outside/m moves in, 3 after w/gone is removed, and 2 after w/m moves out again.
TEST(FolderTrackTest, FollowsFoldersMadeMovedAndRemovedWhileWatching) {
    TempTree tree;
    tree.Folder("w");
    tree.Folder("w/gone");
    tree.Folder("outside");
    tree.Folder("outside/m");
    EventLog log;
    KVRFolderTrack tracker(&log);
    // File names only: the folder changes below are seen by the watch, not reported.
    StartTracker(tracker, tree.Path("w"), changekind::kFileName, true);
    ASSERT_EQ(tracker.WatchedFolders(), 2);

    tree.Folder("w/made");
    ASSERT_TRUE(WaitUntil([&] { return tracker.WatchedFolders() == 3; }));
    ::rename(tree.Path("outside/m").c_str(), tree.Path("w/m").c_str());
    ASSERT_TRUE(WaitUntil([&] { return tracker.WatchedFolders() == 4; }));
    ::rmdir(tree.Path("w/gone").c_str());
    ASSERT_TRUE(WaitUntil([&] { return tracker.WatchedFolders() == 3; }));
    // The creation, move and removal changed only folder names, which kFileName excludes. So
    // nothing was reported even though the watch count changed each time.
    EXPECT_TRUE(log.Events().empty());

    tree.File("w/made/a.txt");
    tree.File("w/m/b.txt");
    ASSERT_TRUE(log.WaitForEvents(1));
    EXPECT_EQ(log.Events().front().path, tree.Path("w/made/a.txt"));
    // One report per kind and batch: the second file may come in the same batch.
    if (log.Events().size() == 1) {
        tree.File("w/m/c.txt");
        ASSERT_TRUE(log.WaitForEvents(2));
    }
    // rfind(prefix, 0) == 0 is a starts-with test. The second report is b.txt or c.txt, both under
    // w/m, which proves the moved-in folder is watched.
    EXPECT_EQ(log.Events()[1].path.rfind(tree.Path("w/m/"), 0), 0u);

    // A folder moved out is no longer watched.
    ::rename(tree.Path("w/m").c_str(), tree.Path("outside/back").c_str());
    ASSERT_TRUE(WaitUntil([&] { return tracker.WatchedFolders() == 2; }));
}

// Removing the watched root itself must be reported once with the root's path, and must then end
// the tracker thread.
TEST(FolderTrackTest, RemovedFolderIsReportedAndEndsTheTracking) {
    TempTree tree;
    tree.Folder("w");
    EventLog log;
    KVRFolderTrack tracker(&log);
    StartTracker(tracker, tree.Path("w"), changekind::kReport, true);
    ::rmdir(tree.Path("w").c_str());
    ASSERT_TRUE(log.WaitForEvents(1));
    EXPECT_EQ(log.Events().front().kind, 2);
    EXPECT_EQ(log.Events().front().path, tree.Path("w"));
    // Nothing is left to watch.
    EXPECT_TRUE(WaitUntil([&] { return !tracker.IsRunning(); }));
    // Exactly one event: nothing more is reported after the root is gone.
    EXPECT_EQ(log.Events().size(), 1u);
}

// Descriptor and thread counts are taken before the start, so stopping can be checked against this
// baseline.
TEST(FolderTrackTest, StopClosesEveryWatchAndAStartMakesThemAgain) {
    TempTree tree;
    tree.Folder("a");
    tree.Folder("a/b");
    EventLog log;
    KVRFolderTrack tracker(&log);
    const int descriptors = InotifyDescriptors();
    const int threads = ThreadCount();

    StartTracker(tracker, tree.Root(), changekind::kReport, true);
    // One inotify descriptor carries all three watches: the root, a and a/b.
    EXPECT_EQ(InotifyDescriptors(), descriptors + 1);
    EXPECT_EQ(tracker.WatchedFolders(), 3);
    tracker.StopTracking();
    EXPECT_FALSE(tracker.IsRunning());
    EXPECT_FALSE(tracker.IsWatching());
    EXPECT_EQ(tracker.WatchedFolders(), 0);
    EXPECT_EQ(InotifyDescriptors(), descriptors);
    // StopTracking leaves no extra thread behind.
    EXPECT_EQ(ThreadCount(), threads);

    // Starting the same object again must recreate all three watches and deliver events again.
    StartTracker(tracker, tree.Root(), changekind::kReport, true);
    EXPECT_EQ(tracker.WatchedFolders(), 3);
    tree.File("a/b/x");
    EXPECT_TRUE(log.WaitForEvents(1));
    tracker.StopTracking();
    EXPECT_EQ(InotifyDescriptors(), descriptors);
}

// Four folders exist (w and three children) but the limit is 2. Two are watched, and a warning
// naming w is written to the log read back through captured.Text().
TEST(FolderTrackTest, WatchLimitKeepsWhatCanBeWatchedAndWarns) {
    TempTree tree;
    tree.Folder("w");
    for (const char* name : {"w/a", "w/b", "w/c"}) tree.Folder(name);
    CapturedLog captured(tree.Path("test.log"));
    EventLog log;
    KVRFolderTrack tracker(&log);
    tracker.SetWatchLimit(2);
    StartTracker(tracker, tree.Path("w"), changekind::kReport, true);
    ASSERT_TRUE(tracker.IsWatching());
    EXPECT_EQ(tracker.WatchedFolders(), 2);
    const std::string text = captured.Text();
    EXPECT_NE(text.find("WRN >> Changes are not tracked in every folder of " + tree.Path("w")), std::string::npos)
        << text;

    // What is watched still reports.
    tree.File("w/new.txt");
    ASSERT_TRUE(log.WaitForEvents(1));
    // The root w is among the two watched folders, so a file made directly in it still reports.
    EXPECT_EQ(log.Events().front().path, tree.Path("w/new.txt"));
}

}  // namespace
