/*
 * Runs the KVRFiles listing task in two modes: listing one folder through a filter and event
 * receiver, and listing the files of one category below a scanned report tree. Each run is started
 * and polled until it stops, then its files, folders, totals and posted notifications are
 * compared. Props set on the task persist into later runs, so each step changes only what it
 * needs.
 */
#include <gtest/gtest.h>

#include <set>

#include "ScanFixtures.h"
#include "core/NotifyCodes.h"
#include "engine/KVRFiles.h"
#include "engine/ReportScan.h"

using namespace scantest;

namespace {

// Refuses entries whose names start with "x" and records the events it hears.
class Listener : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        const auto* entry = static_cast<const EntryRecord*>(props->GetPointer("kvrx"));
        // An answer of 1 to filter.item refuses the entry; every other command is logged, with the
        // entry name when one is attached.
        if (command == "filter.item") return entry && entry->name.rfind('x', 0) == 0 ? 1 : 0;
        events += std::string(command) + (entry ? ":" + entry->name : "") + " ";
        return 1;
    }
    std::string events;
};

std::vector<int> Drain(NotifyQueue& queue) {
    std::vector<int> codes;
    queue.Drain([&](const Notification& n) { codes.push_back(n.code); });
    return codes;
}

std::multiset<std::string> Names(const std::vector<EntryRecord>& records) {
    std::multiset<std::string> names;
    for (const EntryRecord& r : records) names.insert(r.name);
    return names;
}

void RunOnce(KVRFiles& task) {
    // Start must succeed; the loop then polls until the worker finishes, so results are read only
    // after it has stopped.
    ASSERT_TRUE(task.Start());
    while (task.IsRunning()) DThread::Wait(5, 1);
}

TEST(FileListTest, FolderListingFiltersAndReports) {
    TempTree tree;
    tree.Folder("f");
    tree.File("f/a.txt", 10);
    tree.DataFile("f/b.jpg", 4097);
    tree.File("f/xrefused.txt", 1);
    tree.Folder("f/sub");
    tree.Folder("f/xsub");
    tree.Link("nowhere", "f/link");

    Listener listener;
    NotifyQueue queue;
    KVRFiles task;
    task.Props().Put("path", tree.Path("f"));
    task.SetFilterReceiver(&listener);
    task.SetEventReceiver(&listener);
    task.SetNotifyChannel(&queue);
    RunOnce(task);
    // The dangling link is listed as a file; xrefused.txt and xsub are refused by the filter.
    EXPECT_EQ(Names(task.Files()), (std::multiset<std::string>{"a.txt", "b.jpg", "link"}));
    EXPECT_EQ(Names(task.Folders()), (std::multiset<std::string>{"sub"}));
    EXPECT_EQ(task.Totals().files, 3);
    // The link counts 7 bytes, the length of its target text "nowhere".
    EXPECT_EQ(task.Totals().bytes, 10 + 4097 + 7);
    // Only b.jpg and the link enter the expected blocks; a.txt, created without data, is left out
    // of the sum.
    EXPECT_EQ(task.Totals().bytesOnDisk, tree.Allocated("f/b.jpg") + tree.Allocated("f/link"));
    // Refused entries raise no events; only the listed files get stats.item, between folder.enter
    // and folder.leave.
    EXPECT_EQ(listener.events, "folder.enter stats.item:a.txt stats.item:b.jpg stats.item:link folder.leave ");
    EXPECT_EQ(Drain(queue), (std::vector<int>{notify::kFolderListed}));

    task.Props().Put("mask", "*.txt");
    // With "files" set to 1 and a mask, only matching files are listed and folders are left out.
    task.Props().PutLong("files", 1);
    RunOnce(task);
    EXPECT_EQ(Names(task.Files()), (std::multiset<std::string>{"a.txt"}));
    EXPECT_TRUE(task.Folders().empty());
}

TEST(FileListTest, CategoryListingFindsEachFileOnceAndStopsAtTheCountedNumber) {
    TempTree tree;
    tree.Folder("r");
    tree.Folder("r/a");
    tree.File("r/a/one.txt", 5);
    tree.File("r/a/two.txt", 5);
    tree.File("r/a/photo.jpg", 5);
    tree.Folder("r/a/b");
    tree.File("r/a/b/three.txt", 5);
    tree.Folder("r/c");
    tree.File("r/c/four.txt", 5);
    tree.File("r/top.txt", 5);

    KVRStats stats;
    stats.BuildCategories(false);
    stats.PrepareRanges();
    auto root = ScanReportTree({tree.Path("r"), "", 1, kFullLoad}, nullptr, &stats);
    ASSERT_TRUE(root);

    NotifyQueue queue;
    KVRFiles task;
    task.SetNotifyChannel(&queue);
    task.Props().Put("rule", "doc.docs");
    task.SetCategorySource(root.get(), &stats);
    RunOnce(task);
    // photo.jpg is outside doc.docs, and each text file below r appears exactly once.
    EXPECT_EQ(Names(task.Files()),
              (std::multiset<std::string>{"one.txt", "two.txt", "three.txt", "four.txt", "top.txt"}));
    // Four is the number of folders in the tree, r itself included.
    EXPECT_EQ(task.Totals().folders, 4);
    EXPECT_EQ(Drain(queue), (std::vector<int>{notify::kCategoryListed}));

    // Files added after the scan are not listed beyond what the report counted.
    tree.File("r/c/five.txt", 5);
    tree.File("r/c/a-first.txt", 5);
    // The report counted one file in c, so listing c now yields one file although three are
    // present.
    task.SetCategorySource(Child(root.get(), "c"), &stats);
    RunOnce(task);
    EXPECT_EQ(task.Files().size(), 1u);

    // A category the folder has nothing of lists nothing.
    task.Props().Put("rule", "img.raw");
    task.SetCategorySource(root.get(), &stats);
    RunOnce(task);
    EXPECT_TRUE(task.Files().empty());
}

}  // namespace
