#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "ScanFixtures.h"
#include "Unprivileged.h"
#include "core/FileTime.h"
#include "engine/FolderTotals.h"
#include "engine/ReportScan.h"
#include "engine/ScanPool.h"

using namespace scantest;

namespace {

std::string ChildNames(const DItem* item) {
    std::string names;
    for (const DItem* c = item->FirstChild(); c; c = c->Next()) names += c->name + "|";
    return names;
}

class ScannerTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Modes, ScannerTest, ::testing::Values(kBackground, kFullLoad),
                         [](const auto& param) { return param.param == kBackground ? "Background" : "FullLoad"; });

TEST_P(ScannerTest, OneFileAndAnEmptySubfolder) {
    TempTree tree;
    tree.Folder("f");
    tree.DataFile("f/file.txt", 10);
    tree.Touch("f/file.txt", 1500000000);
    tree.Folder("f/empty");
    tree.Touch("f/empty", 1600000000);
    auto item = ScanFolder(tree.Path("f"), GetParam(), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(ChildNames(item.get()), "** files **|empty|");
    const EntryRecord& record = *item->Record();
    EXPECT_EQ(record.type, kEntryFolder);
    EXPECT_EQ(record.Files(), 1);
    EXPECT_EQ(record.Folders(), 1);
    EXPECT_EQ(record.size, 10u);
    EXPECT_EQ(record.sizeOnDisk, tree.Allocated("f/file.txt"));
    // The empty folder's own time is the latest time in the subtree.
    EXPECT_EQ(record.modified, LocalFileTimeFromUnix(1600000000));
    EXPECT_EQ(item->props.GetString("path"), tree.Path("f"));

    const DItem* pseudo = item->FirstChild();
    EXPECT_EQ(pseudo->Record()->type, kEntryFilesOf);
    EXPECT_EQ(pseudo->Record()->Files(), 1);
    EXPECT_EQ(pseudo->Record()->Folders(), 1);  // the subfolder entries its folder listed
    EXPECT_EQ(pseudo->Record()->modified, LocalFileTimeFromUnix(1500000000));
    EXPECT_EQ(pseudo->props.GetString("path"), tree.Path("f"));
    // The folder's file counters moved to the pseudo item.
    ASSERT_NE(DStatsRec::Of(pseudo), nullptr);
    EXPECT_GT(DStatsRec::Of(pseudo)->Count(), 0);

    const EntryRecord& empty = *Child(item.get(), "empty")->Record();
    EXPECT_EQ(empty.type, kEntryFolder);
    EXPECT_EQ(empty.name, "empty");
    EXPECT_EQ(empty.present, 1u);
    EXPECT_EQ(empty.modified, LocalFileTimeFromUnix(1600000000));
    EXPECT_NE(empty.created, 0);
    EXPECT_EQ(empty.Files(), 0);
    EXPECT_EQ(empty.Folders(), 0);
}

TEST_P(ScannerTest, OnlyFilesGiveNoChildren) {
    TempTree tree;
    tree.Folder("f");
    tree.DataFile("f/a", 1);
    tree.Touch("f/a", 1500000000);
    tree.DataFile("f/b", 4097);
    tree.Touch("f/b", 1500000100);
    tree.File("f/c", 0, 1400000000);
    auto item = ScanFolder(tree.Path("f"), GetParam(), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->FirstChild(), nullptr);
    const EntryRecord& record = *item->Record();
    EXPECT_EQ(record.type, kEntryFolder);
    EXPECT_EQ(record.Files(), 3);
    EXPECT_EQ(record.Folders(), 0);
    EXPECT_EQ(record.size, 4098u);
    EXPECT_EQ(record.sizeOnDisk, tree.Allocated("f/a") + tree.Allocated("f/b"));
    EXPECT_EQ(record.modified, LocalFileTimeFromUnix(1500000100));
    EXPECT_EQ(record.name, "");  // a folder with files keeps no entry of its own
    ASSERT_NE(DStatsRec::Of(item.get()), nullptr);
}

TEST_P(ScannerTest, LinksAreFilesAndAreNotFollowed) {
    TempTree tree;
    tree.Folder("f");
    tree.Folder("f/dir");
    tree.File("f/dir/inside", 100);
    tree.Link(tree.Path("f/dir"), "f/link");
    tree.Link("/nonexistent/target", "f/dangling");
    tree.Link(tree.Path("f"), "f/dir/loop");  // a cycle that must not be walked
    auto item = ScanFolder(tree.Path("f"), GetParam());
    ASSERT_TRUE(item);
    EXPECT_EQ(ChildNames(item.get()), "** files **|dir|");
    const std::uint64_t linkSizes = tree.Path("f/dir").size() + std::string("/nonexistent/target").size();
    EXPECT_EQ(item->FirstChild()->Record()->Files(), 2);
    EXPECT_EQ(item->FirstChild()->Record()->size, linkSizes);
    EXPECT_EQ(Child(item.get(), "dir")->Record()->Files(), 2);  // "inside" and "loop"
    EXPECT_EQ(item->Record()->Files(), 4);
}

TEST_P(ScannerTest, AwkwardNamesStayRawBytes) {
    TempTree tree;
    tree.Folder("f");
    const std::vector<std::string> names = {"with blank", "new\nline", "bad\xFF\xFE", "a*", "&<>"};
    for (const std::string& name : names) {
        tree.Folder("f/" + name);
        tree.File("f/" + name + "/" + name + ".txt", 3);
    }
    auto item = ScanFolder(tree.Path("f"), GetParam());
    ASSERT_TRUE(item);
    EXPECT_EQ(ChildNames(item.get()), "&<>|a*|bad\xFF\xFE|new\nline|with blank|");
    for (const std::string& name : names) {
        const DItem* child = Child(item.get(), name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->props.GetString("path"), tree.Path("f/" + name));
        EXPECT_EQ(child->Record()->Files(), 1);
        EXPECT_FALSE(child->props.Has("error"));
    }
    EXPECT_EQ(item->Record()->Files(), 5);
}

TEST_P(ScannerTest, AFolderVanishingDuringTheScanIsMarkedAndTheRestCompletes) {
    TempTree tree;
    tree.Folder("f");
    tree.Folder("f/a");
    tree.File("f/a/x", 5);
    tree.Folder("f/b");
    tree.Folder("f/c");
    tree.File("f/c/y", 7);
    // Once the top folder is listed, "b" goes away before its own listing.
    ProgressHook hook([&](int folders) {
        if (folders == 1) ::rmdir(tree.Path("f/b").c_str());
    });
    auto item = ScanFolder(tree.Path("f"), GetParam(), 1, &hook);
    ASSERT_TRUE(item);
    EXPECT_EQ(ChildNames(item.get()), "a|b|c|");
    const DItem* gone = Child(item.get(), "b");
    EXPECT_EQ(gone->props.GetString("error"), "3");
    EXPECT_EQ(gone->props.GetString("error.text"), "The system cannot find the path specified");
    EXPECT_EQ(gone->Record()->Files(), 0);
    EXPECT_EQ(item->Record()->Files(), 2);
    EXPECT_EQ(item->Record()->size, 12u);
}

TEST_P(ScannerTest, StoppingEndsTheScan) {
    TempTree tree;
    GenerateTree(tree, "f", 40, 200, 3);
    std::unique_ptr<KVRFolder> task = std::make_unique<KVRFolder>();
    ProgressHook hook([&](int folders) {
        if (folders == 2) task->Break();
    });
    task = std::make_unique<KVRFolder>(&hook);
    task->Props().Put("path", tree.Path("f"));
    task->Props().PutLong("prior", GetParam());
    task->Props().PutLong("stats", 1);
    ASSERT_TRUE(task->Setup(nullptr, false, true));
    if (GetParam() == kFullLoad) {
        EXPECT_EQ(task->Status().GetString("status"), "0");
        EXPECT_EQ(task->ResultItem(), nullptr);  // a stopped full load scan delivers nothing
    } else {
        ASSERT_NE(task->ResultItem(), nullptr);  // what the background scan had built
        EXPECT_LT(task->ResultItem()->CountChildren(true), 40);
    }
    // A new run after the stop scans everything again.
    ASSERT_TRUE(task->Setup(nullptr, false, true));
    ASSERT_NE(task->ResultItem(), nullptr);
    EXPECT_EQ(task->ResultItem()->Record()->Files(), 202);  // 200 files and two links
}

TEST_P(ScannerTest, SetupRefusesWhatIsNotAFolder) {
    TempTree tree;
    tree.File("file");
    tree.Link(tree.Root(), "link");
    EXPECT_EQ(ScanFolder(tree.Path("missing"), GetParam()), nullptr);
    EXPECT_EQ(ScanFolder(tree.Path("file"), GetParam()), nullptr);
    EXPECT_EQ(ScanFolder(tree.Path("link"), GetParam()), nullptr);
}

// Background and full load scans build the same tree: items, order, records, properties,
// statistics counters and the categories created on the way.
TEST(ScanModesTest, BothModesBuildIdenticalTrees) {
    TempTree tree;
    GenerateTree(tree, "top", 150, 1500, 11);
    ScanPool pool(3);  // more workers than the machine may have, to mix the completion order
    for (int level : {0, 1, 2}) {
        ScanCounters backgroundCounts, fullCounts;
        std::unique_ptr<KVRFolder> backgroundTask, fullTask;
        auto background = ScanFolder(tree.Path("top"), kBackground, level, &backgroundCounts, nullptr, &backgroundTask);
        auto full = ScanFolder(tree.Path("top"), kFullLoad, level, &fullCounts, &pool, &fullTask);
        ASSERT_TRUE(background && full);
        // Background scans leave the subfolder merge of counters to the report.
        if (level != 0) backgroundTask->Statistics()->MergeSubfolders(background.get(), true);
        EXPECT_EQ(Describe(background.get()), Describe(full.get())) << "level " << level;
        EXPECT_EQ(DynamicCategories(backgroundTask->Statistics()), DynamicCategories(fullTask->Statistics()));
        EXPECT_EQ(backgroundCounts.Folders(), 151);
        EXPECT_EQ(fullCounts.Folders(), 151);
        EXPECT_EQ(backgroundCounts.Files(), 1502);
        EXPECT_EQ(fullCounts.Files(), 1502);
        EXPECT_EQ(backgroundCounts.Bytes(), fullCounts.Bytes());
    }
    // Whole reports too, with the top level spread over a pool of tasks.
    for (int level : {1, 2}) {
        KVRStats backgroundStats, fullStats;
        for (KVRStats* stats : {&backgroundStats, &fullStats}) {
            stats->BuildCategories(level == 2);
            stats->PrepareRanges();
        }
        auto background = ScanReportTree({tree.Path("top"), "", level, kBackground}, nullptr, &backgroundStats);
        auto full = ScanReportTree({tree.Path("top"), "", level, kFullLoad}, nullptr, &fullStats);
        ASSERT_TRUE(background && full);
        EXPECT_EQ(Describe(background.get()), Describe(full.get())) << "report level " << level;
        EXPECT_EQ(DynamicCategories(&backgroundStats), DynamicCategories(&fullStats));
    }
}

// An unreadable subfolder is marked with "5" and the scan goes on with its siblings. Tests
// run as root, to whom nothing is unreadable, so the scans run in a child process that has
// become "nobody".
TEST(UnreadableFolderTest, IsMarkedAccessDeniedAndSiblingsAreScanned) {
    TempTree tree;
    tree.Folder("f");
    tree.File("f/a.txt", 10);
    tree.Folder("f/locked");
    tree.File("f/locked/secret", 1000);
    tree.Folder("f/z");
    tree.File("f/z/b.txt", 20);
    tree.Folder("top");
    ::chmod(tree.Path("f/locked").c_str(), 0);
    ::chmod(tree.Path("top").c_str(), 0);

    auto checks = [&] {
        for (int prior : {kBackground, kFullLoad}) {
            ScanPool pool(2);  // this process's own workers (a forked child has none)
            auto item = ScanFolder(tree.Path("f"), prior, 1, nullptr, &pool);
            ASSERT_TRUE(item);
            EXPECT_EQ(ChildNames(item.get()), "** files **|locked|z|");
            const DItem* locked = Child(item.get(), "locked");
            EXPECT_EQ(locked->props.GetString("error"), "5");
            EXPECT_EQ(locked->props.GetString("error.text"), "Access is denied");
            EXPECT_EQ(locked->Record()->Files(), 0);
            EXPECT_EQ(locked->Record()->size, 0u);
            EXPECT_EQ(locked->Record()->name, "locked");  // its own entry stands for it
            EXPECT_EQ(item->Record()->Files(), 2);
            EXPECT_EQ(item->Record()->size, 30u);
        }
        // A report whose top level cannot be listed has an empty tree and an error.
        DItem root("/.");
        root.EnsureRecord();
        ReportScan scan(nullptr);
        EXPECT_FALSE(scan.Start(root, {tree.Path("top"), "", 1, kBackground}));
        EXPECT_EQ(root.props.GetString("error"), "5");
        EXPECT_EQ(scan.TaskCount(), 0);
    };

    RunUnprivileged(checks, "the unprivileged scan");
}

}  // namespace
