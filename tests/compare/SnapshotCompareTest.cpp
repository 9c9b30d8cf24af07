// Comparisons with a saved snapshot: the snapshot is written with KVRSnapshot, loaded for
// comparison, and compared with a fresh scan of the folder after it changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CompareFixtures.h"
#include "compare/KVRCompareScan.h"
#include "compare/KVRDataCompare.h"
#include "engine/TempTree.h"
#include "history/KVRSnapshot.h"

using namespace comparetest;

namespace {

//   top/root.txt  grow/g.txt  mixed/m.txt mixed/sub1/a.txt mixed/sub2/b.txt  onlysub/deep/d.txt
void BuildBefore(const TempTree& tree) {
    tree.Folder("top");
    tree.File("top/root.txt", 100);
    tree.Folder("top/grow");
    tree.File("top/grow/g.txt", 1000);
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

// Changes at the first level (grow's files, mixed's subfolders) and below it.
void Change(const TempTree& tree) {
    tree.File("top/grow/g.txt", 1500);
    tree.File("top/mixed/sub1/a.txt", 11);
    std::remove(tree.Path("top/mixed/sub2/b.txt").c_str());
    std::remove(tree.Path("top/mixed/sub2").c_str());
    tree.Folder("top/onlysub/deep/new");
}

std::unique_ptr<DItem> Scan(const std::string& folder) {
    KVRCompareScan scan;
    return scan.ScanNow(folder);
}

// A report of the scanned tree saved as a snapshot at level; answers the container's path.
std::string SaveSnapshot(const TempTree& tree, const DItem& root, int level) {
    DProps props;
    props.Put("path", root.props.GetString("path"));
    props.Put("desc", "report");
    props.PutInt64("time", 132'000'000'000'000'000);
    props.PutLong("status", 1);
    const std::string dataFile = tree.Path("snapshot" + std::to_string(level) + ".dat");
    KVRSnapshot saver;
    EXPECT_TRUE(saver.SaveSnapshot(dataFile, {&root, &props}, level, true));
    return dataFile + ".bin";
}

}  // namespace

// The snapshot keeps everything the comparison reads: comparing with it gives what comparing
// with the report it was saved from gives.
TEST(SnapshotCompareTest, SavedStateAgainstAFreshScan) {
    TempTree tree;
    BuildBefore(tree);
    const auto before = Scan(tree.Path("top"));
    const std::string container = SaveSnapshot(tree, *before, 0);
    Change(tree);
    const auto now = Scan(tree.Path("top"));

    KVRSnapshot snapshot;
    snapshot.Describe(container);
    ASSERT_TRUE(snapshot.LoadForComparison(container));
    KVRDataCompare comparison;
    const DItem* root = comparison.CompareWithSnapshot(snapshot, now.get());
    EXPECT_EQ(DescribeResult(root),
              ". subfolders changed sumsize=508 sumfile=-1\n"
              "./grow changed sumsize=500 fldsize=500\n"
              "./mixed changed +below sumsize=8 sumfile=-1 sumfold=-1 fldfold=-1\n"
              "./mixed/sub1 changed sumsize=10 fldsize=10\n"
              "./mixed/sub2 deleted sumsize=-2 sumfile=-1 fldsize=-2 fldfile=-1\n"
              "./onlysub subfolders changed\n"
              "./onlysub/deep changed +below sumfold=1 fldfold=1\n"
              "./onlysub/deep/new created\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->props.GetString("path.base"), tree.Path("top"));
    EXPECT_EQ(Find(root, "mixed/sub2")->props.GetString("path.base"), tree.Path("top/mixed/sub2"));

    KVRDataCompare direct;
    EXPECT_EQ(DescribeResult(direct.CompareTrees(before.get(), now.get())), DescribeResult(root));
}

// A snapshot cut at the first level knows the first-level folders' own values only: what
// changed below them shows in their totals, never as folders of its own.
TEST(SnapshotCompareTest, FirstLevelSnapshotReportsNothingDeeper) {
    TempTree tree;
    BuildBefore(tree);
    const auto before = Scan(tree.Path("top"));
    const std::string container = SaveSnapshot(tree, *before, 1);
    Change(tree);
    const auto now = Scan(tree.Path("top"));

    KVRSnapshot snapshot;
    snapshot.Describe(container);
    ASSERT_TRUE(snapshot.LoadForComparison(container));
    KVRDataCompare comparison;
    EXPECT_EQ(DescribeResult(comparison.CompareWithSnapshot(snapshot, now.get())),
              ". subfolders changed sumsize=508 sumfile=-1\n"
              "./grow changed sumsize=500 fldsize=500\n"
              "./mixed changed sumsize=8 sumfile=-1 sumfold=-1 fldfold=-1\n");

    // Nor can a folder below the cut be compared with it.
    EXPECT_EQ(comparison.CompareWithSnapshot(snapshot, Find(now.get(), "mixed/sub1")), nullptr);
}

TEST(SnapshotCompareTest, AFolderOfTheReportAgainstTheSameFolderInTheSnapshot) {
    TempTree tree;
    BuildBefore(tree);
    const auto before = Scan(tree.Path("top"));
    const std::string container = SaveSnapshot(tree, *before, 0);
    Change(tree);
    const auto now = Scan(tree.Path("top"));

    KVRSnapshot snapshot;
    snapshot.Describe(container);
    ASSERT_TRUE(snapshot.LoadForComparison(container));
    KVRDataCompare comparison;
    const DItem* root = comparison.CompareWithSnapshot(snapshot, Find(now.get(), "mixed"));
    EXPECT_EQ(comparison.Props().GetString("root"), "mixed");
    EXPECT_EQ(DescribeResult(root),
              ". changed +below sumsize=8 sumfile=-1 sumfold=-1 fldfold=-1\n"
              "./sub1 changed sumsize=10 fldsize=10\n"
              "./sub2 deleted sumsize=-2 sumfile=-1 fldsize=-2 fldfile=-1\n");
}

TEST(SnapshotCompareTest, ASnapshotNotLoadedForComparisonIsNotUsed) {
    TempTree tree;
    BuildBefore(tree);
    const auto before = Scan(tree.Path("top"));
    const std::string container = SaveSnapshot(tree, *before, 0);

    KVRSnapshot snapshot;
    snapshot.Describe(container);
    KVRDataCompare comparison;
    EXPECT_EQ(comparison.CompareWithSnapshot(snapshot, before.get()), nullptr);
    EXPECT_FALSE(snapshot.IsTreeReady());  // not even opened
    ASSERT_TRUE(snapshot.LoadForComparison(container));
    EXPECT_EQ(comparison.CompareWithSnapshot(snapshot, nullptr), nullptr);
    EXPECT_EQ(DescribeResult(comparison.CompareWithSnapshot(snapshot, before.get())), ". no changes\n");
}
