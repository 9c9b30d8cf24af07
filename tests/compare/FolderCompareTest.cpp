// Comparisons of real folders: a folder scanned before and after changes, two different
// folders, and the fresh scan's own behaviour (progress, a missing folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CompareFixtures.h"
#include "compare/KVRCompareScan.h"
#include "compare/KVRDataCompare.h"
#include "engine/TempTree.h"

using namespace comparetest;

namespace {

//   top/root.txt  keep/  grow/  shrink/  gone/inner/  mixed/sub1/ mixed/sub2/  onlysub/deep/
void BuildBefore(const TempTree& tree) {
    tree.Folder("top");
    tree.File("top/root.txt", 100);
    tree.Folder("top/keep");
    tree.File("top/keep/k.txt", 10);
    tree.Folder("top/grow");
    tree.File("top/grow/g.txt", 1000);
    tree.Folder("top/shrink");
    tree.File("top/shrink/s.txt", 5000);
    tree.Folder("top/gone");
    tree.File("top/gone/g1.txt", 7);
    tree.Folder("top/gone/inner");
    tree.File("top/gone/inner/i.txt", 3);
    tree.Folder("top/mixed");
    tree.File("top/mixed/m.txt", 20);
    tree.Folder("top/mixed/sub1");
    tree.File("top/mixed/sub1/a.txt", 1);
    tree.Folder("top/mixed/sub2");
    tree.File("top/mixed/sub2/b.txt", 2);
    tree.Folder("top/onlysub");
    tree.Folder("top/onlysub/deep");
    tree.File("top/onlysub/deep/d.txt", 50);
}

// Files grow and shrink, a folder with a subfolder goes, a subfolder beside files goes, a
// folder with an empty subfolder comes, files appear beside a subfolder and in the top.
void ChangeEverything(const TempTree& tree) {
    tree.File("top/grow/g.txt", 1500);
    tree.File("top/shrink/s.txt", 2000);
    std::remove(tree.Path("top/gone/inner/i.txt").c_str());
    std::remove(tree.Path("top/gone/inner").c_str());
    std::remove(tree.Path("top/gone/g1.txt").c_str());
    std::remove(tree.Path("top/gone").c_str());
    std::remove(tree.Path("top/mixed/sub2/b.txt").c_str());
    std::remove(tree.Path("top/mixed/sub2").c_str());
    tree.Folder("top/fresh");
    tree.File("top/fresh/f.txt", 60);
    tree.Folder("top/fresh/nested");
    tree.File("top/onlysub/o.txt", 4);
    tree.File("top/root2.txt", 1);
}

constexpr const char* kAllChanges =
    ". changed +below sumsize=-2447 fldsize=1 fldfile=1\n"
    "./fresh created sumsize=60 sumfile=1 sumfold=1 fldsize=60 fldfile=1 fldfold=1\n"
    "./fresh/nested created\n"
    "./gone deleted sumsize=-10 sumfile=-2 sumfold=-1 fldsize=-7 fldfile=-1 fldfold=-1\n"
    "./gone/inner deleted sumsize=-3 sumfile=-1 fldsize=-3 fldfile=-1\n"
    "./grow changed sumsize=500 fldsize=500\n"
    "./mixed changed +below sumsize=-2 sumfile=-1 sumfold=-1 fldfold=-1\n"
    "./mixed/sub2 deleted sumsize=-2 sumfile=-1 fldsize=-2 fldfile=-1\n"
    "./onlysub changed sumsize=4 sumfile=1 fldsize=4 fldfile=1 fldfold=0\n"
    "./shrink changed sumsize=-3000 fldsize=-3000\n";

std::unique_ptr<DItem> Scan(const std::string& folder, int prior = 0) {
    KVRCompareScan scan;
    scan.SetProcessingMode(prior);
    return scan.ScanNow(folder);
}

// A progress display that keeps every record it is sent.
class RecordingDisplay : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command == cmd::kUpdate && props) records.push_back(*props);
        return 1;
    }
    std::vector<DProps> records;
};

}  // namespace

TEST(FolderCompareTest, UnchangedFolderGivesTheRootAlone) {
    TempTree tree;
    BuildBefore(tree);
    const auto before = Scan(tree.Path("top"));
    const auto after = Scan(tree.Path("top"));
    KVRDataCompare comparison;
    EXPECT_EQ(DescribeResult(comparison.CompareTrees(before.get(), after.get())), ". no changes\n");
}

// Background and full load scans build the same trees, so both must compare alike.
TEST(FolderCompareTest, FolderChangedBetweenTwoScans) {
    for (int prior : {0, 2}) {
        SCOPED_TRACE(prior);
        TempTree tree;
        BuildBefore(tree);
        const auto before = Scan(tree.Path("top"), prior);
        ChangeEverything(tree);
        const auto after = Scan(tree.Path("top"), prior);
        KVRDataCompare comparison;
        const DItem* root = comparison.CompareTrees(before.get(), after.get());
        EXPECT_EQ(DescribeResult(root), kAllChanges);

        // Folders to open: only those still on disk.
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "gone"), false), "");
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "gone"), true), "");
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "fresh"), false), "");
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "fresh/nested"), true), tree.Path("top/fresh/nested"));
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "grow"), false), tree.Path("top/grow"));
        EXPECT_EQ(KVRDataCompare::FolderToOpen(Find(root, "grow"), true), tree.Path("top/grow"));
    }
}

TEST(FolderCompareTest, AnotherFolder) {
    TempTree tree;
    tree.Folder("left");
    tree.Folder("left/docs");
    tree.File("left/docs/a.txt", 10);
    tree.Folder("left/Music");
    tree.File("left/Music/m.mp3", 300);
    tree.Folder("right");
    tree.Folder("right/docs");
    tree.File("right/docs/a.txt", 10);
    tree.File("right/docs/b.txt", 5);
    tree.Folder("right/music");
    tree.File("right/music/m.mp3", 300);

    const auto left = Scan(tree.Path("left") + "/");  // a trailing "/" is dropped
    const auto right = Scan(tree.Path("right"));
    ASSERT_NE(left, nullptr);
    KVRDataCompare comparison;
    const DItem* root = comparison.CompareTrees(left.get(), right.get());
    EXPECT_EQ(DescribeResult(root),
              ". subfolders changed sumsize=5 sumfile=1\n"
              "./music created sumsize=300 sumfile=1 fldsize=300 fldfile=1\n"
              "./Music deleted sumsize=-300 sumfile=-1 fldsize=-300 fldfile=-1\n"
              "./docs changed sumsize=5 sumfile=1 fldsize=5 fldfile=1\n");
    EXPECT_EQ(root->props.GetString("path.base"), tree.Path("left"));
    EXPECT_EQ(root->props.GetString("path.comp"), tree.Path("right"));
    const DItem* docs = Find(root, "docs");
    EXPECT_EQ(docs->props.GetString("path.base"), tree.Path("left/docs"));
    EXPECT_EQ(docs->props.GetString("path.comp"), tree.Path("right/docs"));
}

TEST(FolderCompareTest, FreshScanReportsProgressAgainstTheExpectedFiles) {
    TempTree tree;
    BuildBefore(tree);
    RecordingDisplay display;
    KVRCompareScan scan;
    ASSERT_TRUE(scan.Setup(tree.Path("top"), 20, &display));
    ASSERT_TRUE(scan.Start());
    while (scan.IsRunning()) DThread::Wait(5, 1);
    EXPECT_NE(scan.TakeTree(), nullptr);
    EXPECT_EQ(scan.Props().GetInt("status"), 1);
    EXPECT_NE(scan.Props().GetInt64("time"), 0);
    EXPECT_EQ(scan.Props().GetString("range"), "21.00000");

    ASSERT_FALSE(display.records.empty());
    const DProps& last = display.records.back();
    // 10 files of 11 folders (the top one included) against 20 expected files times 1.05.
    EXPECT_EQ(last.GetString("status2"), "Processed 10 files, 11 folders");
    EXPECT_EQ(last.GetString("dpos"), "0.47619");
    EXPECT_FALSE(last.Has("marquee"));

    // Without an expectation, or past 95 % of it, the bar only shows that work goes on.
    for (std::int64_t expected : {0, 10}) {
        display.records.clear();
        ASSERT_NE(scan.ScanNow(tree.Path("top"), expected, &display), nullptr);
        ASSERT_FALSE(display.records.empty());
        EXPECT_EQ(display.records.back().GetString("marquee"), "1") << expected;
        EXPECT_FALSE(display.records.back().Has("dpos")) << expected;
    }
}

TEST(FolderCompareTest, FreshScanOfAMissingFolderOrAStoppedOneGivesNoTree) {
    TempTree tree;
    BuildBefore(tree);
    KVRCompareScan scan;
    EXPECT_EQ(scan.ScanNow(tree.Path("nothing here")), nullptr);
    EXPECT_EQ(scan.Props().GetInt("status"), -1);
    EXPECT_EQ(scan.ScanNow(tree.Path("top/root.txt")), nullptr);
    EXPECT_EQ(scan.Props().GetInt("status"), -1);

    // A stop that comes before the scan runs ends it at once, without a tree: a partial
    // tree would make everything the scan did not reach look deleted.
    ASSERT_TRUE(scan.Setup(tree.Path("top"), 0, nullptr));
    EXPECT_EQ(scan.OnCommand(cmd::kBreak, nullptr), 1);
    ASSERT_TRUE(scan.Start());
    while (scan.IsRunning()) DThread::Wait(5, 1);
    EXPECT_EQ(scan.Props().GetInt("status"), 0);
    EXPECT_EQ(scan.TakeTree(), nullptr);
}
