// The category file list: which files a run collects, the early end of a folder's listing,
// runs that add to one list, removing records, progress, and the size of the records.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/ReportFixtures.h"
#include "engine/ScanFixtures.h"
#include "report/KVRDataFiles.h"
#include "engine/ReportScan.h"

using namespace reporttest;
using namespace scantest;

namespace {

constexpr const char* kTextDocuments = "doc.docs";  // the category of ".txt" files

// A scanned report tree with its statistics.
struct ScannedReport {
    KVRStats stats;
    std::unique_ptr<DItem> root;

    explicit ScannedReport(const std::string& path) {
        stats.BuildCategories(false);
        stats.PrepareRanges();
        root = ScanReportTree({path, "", 1, kBackground}, nullptr, &stats);
    }
};

void RunOnce(KVRDataFiles& list) {
    ASSERT_TRUE(list.Start());
    ASSERT_TRUE(WaitUntil([&] { return !list.IsRunning(); }));
}

// "folder/name" of every record, in list order.
std::vector<std::string> Listed(const KVRDataFiles& list) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < list.Count(); ++i) {
        const DataFileRecord* r = list.RecordAt(i);
        out.push_back(list.FullPathOf(*r) + "/" + std::string(r->Name()));
    }
    return out;
}

std::vector<std::uint32_t> Numbers(const KVRDataFiles& list) {
    std::vector<std::uint32_t> out;
    for (std::int64_t i = 0; i < list.Count(); ++i) out.push_back(list.RecordAt(i)->number);
    return out;
}

TEST(DataFilesTest, CollectsTheCategoryAcrossFoldersOnceEach) {
    TempTree tree;
    tree.Folder("r");
    tree.Folder("r/a");
    tree.File("r/a/one.txt", 5);
    tree.DataFile("r/a/two.txt", 4097);
    tree.File("r/a/photo.jpg", 5);
    tree.Folder("r/a/b");
    tree.File("r/a/b/three.txt", 5);
    tree.Folder("r/c");
    tree.File("r/c/four.txt", 5, 1500000000);
    tree.File("r/top.txt", 5);
    tree.Link("top.txt", "r/link.txt");  // counted by the report, never collected
    ScannedReport report(tree.Path("r"));
    ASSERT_TRUE(report.root);

    RecordingReceiver owner;
    RecordingDisplay display;
    display.range = "10";
    KVRDataFiles list(&owner);
    list.SetProgressDisplay(&display);
    list.Props().Put("rule", kTextDocuments);
    list.Props().Put("basepath", tree.Path("r"));
    list.SetSource(report.root.get(), &report.stats);
    RunOnce(list);
    EXPECT_EQ(list.Result(), 1);
    EXPECT_EQ(list.Owner(), &owner);

    // Every file once: the pseudo items' files come from their folders' own listings.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{tree.Path("r/top.txt"), tree.Path("r/a/one.txt"),
                                                      tree.Path("r/a/two.txt"), tree.Path("r/a/b/three.txt"),
                                                      tree.Path("r/c/four.txt")}));
    EXPECT_EQ(Numbers(list), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    const DataFileRecord* two = list.RecordAt(2);
    EXPECT_EQ(list.FolderPathOf(*two), tree.Path("r/a"));
    EXPECT_EQ(list.BasePathOf(*two), tree.Path("r"));
    EXPECT_EQ(two->size, 4097u);
    EXPECT_EQ(two->sizeOnDisk, tree.Allocated("r/a/two.txt"));
    EXPECT_EQ(two->Extension(), "txt");
    EXPECT_EQ(list.RecordAt(5), nullptr);
    EXPECT_EQ(list.RecordAt(-1), nullptr);
    EXPECT_EQ(list.Totals().files, 5);
    EXPECT_EQ(list.Totals().bytes, 5 + 4097 + 5 + 5 + 5);
    EXPECT_EQ(list.Totals().folders, 4);

    // Progress per folder against the display's range, then the end of the run.
    const std::vector<DisplayEvent> updates = display.Events();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.front().record.GetString("dpos"), "0.10000");
    EXPECT_EQ(updates.front().record.GetString("status2"), "Processed 1 files, 1 folders");
    EXPECT_EQ(updates.back().record.GetString("dpos"), "1.0");
    EXPECT_EQ(updates.back().record.GetString("status1"), "Finalizing list of files...");

    // A second run adds to the list under its own base path; numbers go on.
    list.Props().Put("basepath", "elsewhere");
    list.SetSource(Child(report.root.get(), "c"), &report.stats);
    RunOnce(list);
    EXPECT_EQ(list.Count(), 6);
    const DataFileRecord* added = list.RecordAt(5);
    EXPECT_EQ(added->number, 6u);
    EXPECT_EQ(list.BasePathOf(*added), "elsewhere");
    EXPECT_EQ(list.Props().GetInt("base.index"), 1);
    // Report folders are absolute: the base path does not go in front of them.
    EXPECT_EQ(list.FullPathOf(*added), tree.Path("r/c"));

    // Removing a record leaves the others and their numbers.
    EXPECT_TRUE(list.RemoveRecord(3));
    EXPECT_FALSE(list.RemoveRecord(3));
    EXPECT_EQ(Numbers(list), (std::vector<std::uint32_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(list.RecordAt(1)->Name(), "one.txt");

    // "mode" set: a run collects nothing. Clear starts over.
    list.Props().PutLong("mode", 1);
    RunOnce(list);
    EXPECT_EQ(list.Count(), 5);
    list.Clear();
    list.Props().PutLong("mode", 0);
    list.SetSource(report.root.get(), &report.stats);
    RunOnce(list);
    EXPECT_EQ(Numbers(list), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST(DataFilesTest, FolderListingEndsAtTheCountedNumber) {
    TempTree tree;
    tree.Folder("r");
    for (const char* name : {"m1.txt", "m2.txt", "m3.txt"}) tree.File(std::string("r/") + name, 1);
    ScannedReport report(tree.Path("r"));
    // 997 more files of the category arrive after the scan, all listed before the others.
    for (int i = 0; i < 997; ++i) tree.File("r/a" + std::to_string(1000 + i) + ".txt", 1);

    KVRDataFiles list;
    list.Props().Put("rule", kTextDocuments);
    list.SetSource(report.root.get(), &report.stats);
    RunOnce(list);
    EXPECT_EQ(Listed(list), (std::vector<std::string>{tree.Path("r/a1000.txt"), tree.Path("r/a1001.txt"),
                                                      tree.Path("r/a1002.txt")}));

    // A category the folder has nothing of lists nothing, and its folder is not read.
    KVRDataFiles none;
    none.Props().Put("rule", "img.raw");
    none.SetSource(report.root.get(), &report.stats);
    RunOnce(none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Totals().folders, 0);
}

TEST(DataFilesTest, BreakKeepsWhatWasCollectedAndHidesTheDisplay) {
    TempTree tree;
    tree.Folder("r");
    for (const char* folder : {"r/a", "r/b", "r/c"}) {
        tree.Folder(folder);
        tree.File(std::string(folder) + "/f.txt", 1);
    }
    ScannedReport report(tree.Path("r"));
    KVRDataFiles list;
    RecordingDisplay display;
    // The user breaks as soon as the first file is counted.
    display.onEvent = [&](const DisplayEvent& e) {
        if (e.command == "update" && e.record.GetInt("pos") > 0) list.OnCommand("break", nullptr);
    };
    list.SetProgressDisplay(&display);
    list.Props().Put("rule", kTextDocuments);
    list.SetSource(report.root.get(), &report.stats);
    RunOnce(list);
    EXPECT_EQ(list.Result(), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(display.Events().back().command, "hide");
}

TEST(DataFilesTest, RecordMemoryGrowsWithTheNamesOnly) {
    // A record is a fixed block of numbers; its name lives in the list's name pool.
    static_assert(sizeof(DataFileRecord) <= 64);

    TempTree tree;
    tree.Folder("short");
    tree.Folder("long");
    std::size_t shortBytes = 0, longBytes = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string number = std::to_string(1000 + i);
        const std::string shortName = "s" + number + ".txt";                    // 9 bytes
        const std::string longName = std::string(150, 'x') + number + ".txt";  // 158 bytes
        tree.File("short/" + shortName, 1);
        tree.File("long/" + longName, 1);
        shortBytes += shortName.size();
        longBytes += longName.size();
    }
    std::map<std::string, std::size_t> nameBytes;
    for (const char* folder : {"short", "long"}) {
        ScannedReport report(tree.Path(folder));
        KVRDataFiles list;
        list.Props().Put("rule", kTextDocuments);
        list.SetSource(report.root.get(), &report.stats);
        RunOnce(list);
        ASSERT_EQ(list.Count(), 200);
        nameBytes[folder] = list.NameBytes();
        EXPECT_EQ(list.RecordAt(199)->ToEntryRecord().name.size(), folder == std::string("short") ? 9u : 158u);
    }
    EXPECT_EQ(nameBytes["short"], shortBytes);
    EXPECT_EQ(nameBytes["long"], longBytes);
}

TEST(DataFilesTest, NamePoolKeepsNamesInPlace) {
    NamePool pool;
    std::vector<std::string_view> views;
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) names.push_back(std::string(static_cast<size_t>(i % 255 + 1), 'a' + i % 26));
    names.push_back(std::string(NamePool::kBlockBytes + 10, 'z'));  // longer than a block
    for (const std::string& name : names) views.push_back(pool.Add(name));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(views[i], names[i]) << i;
    EXPECT_TRUE(pool.Add("").empty());
}

}  // namespace
