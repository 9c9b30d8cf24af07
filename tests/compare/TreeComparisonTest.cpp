// The comparison of two trees built in the tests: matching, statuses and differences of
// every kind of change, the one-sided subtrees, pruning, and the failure cases.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>

#include "CompareFixtures.h"
#include "compare/KVRDataCompare.h"
#include "compare/TreeComparison.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "engine/TempTree.h"

using namespace comparetest;

namespace {

// /data with own files, a leaf, a folder with only a subfolder, a folder with files and
// subfolders, and a folder with only subfolders whose subfolder has files and a subfolder.
TreeLayout BaseLayout() {
    // Each entry is {path, own size, own file count}. Totals: m sums to 100 bytes and 3 files,
    // only to 45 and 3, the root to 555 and 12. Parents come before children, because BuildTree
    // looks the parent up with at(), which throws when it is absent.
    return {
        {"", 10, 1},
        {"Photos", 300, 3},
        {"a", 0, 0},
        {"a/b", 100, 2},
        {"m", 50, 1},
        {"m/s1", 20, 1},
        {"m/s2", 30, 1},
        {"only", 0, 0},
        {"only/x", 40, 2},
        {"only/x/y", 5, 1},
    };
}

// Only the entry whose path equals from is renamed; children keep the old prefix and would then
// have no parent in BuildTree, so this suits folders without subfolders, such as Photos.
TreeLayout Renamed(TreeLayout layout, const std::string& from, const std::string& to) {
    for (FolderLayout& f : layout)
        if (f.path == from) f.path = to;
    return layout;
}

// A named comparison: both layouts go through BuildTree and the result is matched line for line
// against the DescribeResult text.
struct Case {
    const char* name;
    TreeLayout base;
    TreeLayout compared;
    const char* expected;
};

// Totals climb while own values stay put. In "a new file", a/b goes from 100 bytes and 2 files to
// 150 and 3, so b shows +50 and +1 as own and summed values, while a and the root show them as
// totals only.
const Case kCases[] = {
    {"identical trees give the root alone", BaseLayout(), BaseLayout(), ". no changes\n"},
    {"matching is case-sensitive: a renamed folder is deleted and created", BaseLayout(),
     Renamed(BaseLayout(), "Photos", "photos"),
     ". subfolders changed\n"
     "./photos created sumsize=300 sumfile=3 fldsize=300 fldfile=3\n"
     "./Photos deleted sumsize=-300 sumfile=-3 fldsize=-300 fldfile=-3\n"},
    {"a new file changes its folder and the totals above it", BaseLayout(), With(BaseLayout(), {"a/b", 150, 3}),
     ". subfolders changed sumsize=50 sumfile=1\n"
     "./a subfolders changed sumsize=50 sumfile=1\n"
     "./a/b changed sumsize=50 sumfile=1 fldsize=50 fldfile=1\n"},
    {"a folder that lost its subfolders but kept its files", BaseLayout(), Without(Without(BaseLayout(), "m/s1"), "m/s2"),
     ". subfolders changed sumsize=-50 sumfile=-2\n"
     "./m changed +below sumsize=-50 sumfile=-2 sumfold=-2 fldfold=-2\n"
     "./m/s1 deleted sumsize=-20 sumfile=-1 fldsize=-20 fldfile=-1\n"
     "./m/s2 deleted sumsize=-30 sumfile=-1 fldsize=-30 fldfile=-1\n"},
    {"own files appear beside subfolders: all three own values, zeros included", BaseLayout(),
     With(BaseLayout(), {"only", 25, 1}),
     ". subfolders changed sumsize=25 sumfile=1\n"
     "./only changed sumsize=25 sumfile=1 fldsize=25 fldfile=1 fldfold=0\n"},
    {"own files beside subfolders go", BaseLayout(), With(BaseLayout(), {"m", 0, 0}),
     ". subfolders changed sumsize=-50 sumfile=-1\n"
     "./m changed sumsize=-50 sumfile=-1 fldsize=-50 fldfile=-1 fldfold=0\n"},
    {"the report folder's own files go", BaseLayout(), With(BaseLayout(), {"", 0, 0}),
     ". changed sumsize=-10 sumfile=-1 fldsize=-10 fldfile=-1 fldfold=0\n"},
    {"a created subtree", BaseLayout(),
     With(With(With(BaseLayout(), {"new", 0, 0}), {"new/deep", 7, 1}), {"new/deep/er", 3, 1}),
     ". changed +below sumsize=10 sumfile=2 sumfold=1 fldfold=1\n"
     "./new created sumsize=10 sumfile=2 sumfold=1 fldfold=1\n"
     "./new/deep created sumsize=10 sumfile=2 sumfold=1 fldsize=7 fldfile=1 fldfold=1\n"
     "./new/deep/er created sumsize=3 sumfile=1 fldsize=3 fldfile=1\n"},
    // A folder holding only subfolders has no own files: its totals are not its files'.
    {"a deleted subtree", BaseLayout(), Without(BaseLayout(), "only"),
     ". changed +below sumsize=-45 sumfile=-3 sumfold=-1 fldfold=-1\n"
     "./only deleted sumsize=-45 sumfile=-3 sumfold=-1 fldfold=-1\n"
     "./only/x deleted sumsize=-45 sumfile=-3 sumfold=-1 fldsize=-40 fldfile=-2 fldfold=-1\n"
     "./only/x/y deleted sumsize=-5 sumfile=-1 fldsize=-5 fldfile=-1\n"},
    {"an empty folder created beside files", BaseLayout(), With(BaseLayout(), {"m/s3", 0, 0}),
     ". subfolders changed\n"
     "./m changed +below sumfold=1 fldfold=1\n"
     "./m/s3 created\n"},
    {"changes deep down keep only the path to them", BaseLayout(), With(BaseLayout(), {"only/x/y", 6, 2}),
     ". subfolders changed sumsize=1 sumfile=1\n"
     "./only subfolders changed sumsize=1 sumfile=1\n"
     "./only/x subfolders changed sumsize=1 sumfile=1\n"
     "./only/x/y changed sumsize=1 sumfile=1 fldsize=1 fldfile=1\n"},
    {"a real folder titled like a pseudo item is compared as a folder", With(BaseLayout(), {"** files **", 7, 1}),
     With(BaseLayout(), {"** files **", 9, 1}),
     ". subfolders changed sumsize=2\n"
     "./** files ** changed sumsize=2 fldsize=2\n"},
};

}  // namespace

// SCOPED_TRACE adds the case name to any failure; each case gets fresh trees and a fresh
// KVRDataCompare.
TEST(TreeComparisonTest, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto base = BuildTree(c.base);
        const auto compared = BuildTree(c.compared);
        KVRDataCompare comparison;
        EXPECT_EQ(DescribeResult(comparison.CompareTrees(base.get(), compared.get())), c.expected);
    }
}

// The two trees get different root paths, so each side's path can be told apart. The compared tree
// loses only/x/y (5 bytes) and gains only/x/z (1 byte).
TEST(TreeComparisonTest, ResultItemsCarryRecordsPathsAndNames) {
    const auto base = BuildTree(BaseLayout(), "/old");
    const auto compared =
        BuildTree(With(Without(BaseLayout(), "only/x/y"), {"only/x/z", 1, 1}), "/new");
    KVRDataCompare comparison;
    const DItem* root = comparison.CompareTrees(base.get(), compared.get());
    ASSERT_NE(root, nullptr);
    // The result root is titled "." and carries the base tree's record: size 555, not the compared
    // 551 (555 - 5 + 1).
    EXPECT_EQ(root->name, ".");
    EXPECT_EQ(root->Record()->size, base->Record()->size);
    EXPECT_EQ(root->props.GetString("path.base"), "/old");
    EXPECT_EQ(root->props.GetString("path.comp"), "/new");
    // With the report folders themselves as roots, "root" is empty; item.base and item.comp point
    // at the two input trees.
    EXPECT_EQ(comparison.Props().GetString("root"), "");
    EXPECT_EQ(comparison.Props().GetPointer("item.base"), base.get());
    EXPECT_EQ(comparison.Props().GetPointer("item.comp"), compared.get());

    // A deleted item has a path only on the base side and carries the base record, y's 5 bytes.
    const DItem* deleted = Find(root, "only/x/y");
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->props.GetString("path.base"), "/old/only/x/y");
    EXPECT_FALSE(deleted->props.Has("path.comp"));
    EXPECT_EQ(deleted->Record()->size, 5u);

    // A created item has only the compared path and record. Its "base" and "name" props come from
    // the compared tree, and RelativePath joins them to "only/x/z".
    const DItem* created = Find(root, "only/x/z");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->props.GetString("path.comp"), "/new/only/x/z");
    EXPECT_FALSE(created->props.Has("path.base"));
    EXPECT_EQ(created->Record()->size, 1u);
    EXPECT_EQ(created->props.GetString("base"), "only/x");
    EXPECT_EQ(created->props.GetString("name"), "z");
    EXPECT_EQ(KVRDataCompare::RelativePath(created, false), "only/x/z");
}

// StatusOf reads the "flags" prop. The table shows that totals alone mean no changes;
// below-changed with only totals means subfolders changed; any own value makes it changed; deleted
// outranks below-changed and own values; created outranks deleted.
TEST(TreeComparisonTest, StatusFollowsTheFirstMatchingRule) {
    using namespace compare_flag;
    const struct {
        int flags;
        int status;
    } cases[] = {
        {0, kStatusNoChanges},
        {kSumSize | kSumFile | kSumFold, kStatusNoChanges},  // totals alone
        {kBelowChanged | kSumSize, kStatusSubfoldersChanged},
        {kBelowChanged | kFldSize, kStatusChanged},
        {kFldFold, kStatusChanged},
        {kFldFile, kStatusChanged},
        {kCreated | kDeleted, kStatusCreated},
        {kDeleted | kBelowChanged | kFldFile, kStatusDeleted},
    };
    for (const auto& c : cases) {
        DItem item("x");
        item.props.PutLong("flags", c.flags);
        EXPECT_EQ(KVRDataCompare::StatusOf(&item), c.status) << "flags " << c.flags;
    }
    // A null item answers no changes rather than failing.
    EXPECT_EQ(KVRDataCompare::StatusOf(nullptr), kStatusNoChanges);
}

// Long form: base and name joined with "/", or the name alone when base is empty. The short form
// starts with "./", except that a name of "." gives "./." whatever the base is. Empty base and
// name give "" and "./".
TEST(TreeComparisonTest, RelativePaths) {
    const struct {
        const char* base;
        const char* name;
        const char* longForm;
        const char* shortForm;
    } cases[] = {
        {"", "a", "a", "./a"},
        {"a/b", "c", "a/b/c", "./a/b/c"},
        {"a", ".", "a/.", "./."},
        {"", "", "", "./"},
    };
    // Only the "base" and "name" props matter here; the item's own title "x" appears in neither
    // form.
    for (const auto& c : cases) {
        DItem item("x");
        item.props.Put("base", c.base);
        item.props.Put("name", c.name);
        EXPECT_EQ(KVRDataCompare::RelativePath(&item, false), c.longForm);
        EXPECT_EQ(KVRDataCompare::RelativePath(&item, true), c.shortForm);
    }
}

// With false FolderToOpen checks path.base, with true path.comp. It answers the path only when it
// is an existing folder; a missing path, a regular file or a null item give "".
TEST(TreeComparisonTest, FolderToOpenOnlyForExistingFolders) {
    TempTree tree;
    tree.Folder("there");
    tree.File("file.txt");
    DItem item("x");
    item.props.Put("path.base", tree.Path("there"));
    item.props.Put("path.comp", tree.Path("gone"));
    EXPECT_EQ(KVRDataCompare::FolderToOpen(&item, false), tree.Path("there"));
    // path.comp names a folder that was never created, so nothing can be opened.
    EXPECT_EQ(KVRDataCompare::FolderToOpen(&item, true), "");
    item.props.Put("path.base", tree.Path("file.txt"));
    EXPECT_EQ(KVRDataCompare::FolderToOpen(&item, false), "");
    EXPECT_EQ(KVRDataCompare::FolderToOpen(nullptr, false), "");
}

// A subfolder of a report compared with a subfolder of another: paths are relative to them.
TEST(TreeComparisonTest, SubfolderRootsGiveRelativePathsBelowThem) {
    // Passing the two "only" folders makes them the result root, so "root" names it and lines
    // below read relative to it.
    const auto base = BuildTree(BaseLayout());
    const auto compared = BuildTree(With(BaseLayout(), {"only/x/new", 0, 0}));
    KVRDataCompare comparison;
    const DItem* root = comparison.CompareTrees(Find(base.get(), "only"), Find(compared.get(), "only"));
    EXPECT_EQ(comparison.Props().GetString("root"), "only");
    EXPECT_EQ(DescribeResult(root),
              ". subfolders changed\n"
              "./x changed +below sumfold=1 fldfold=1\n"
              "./x/new created\n");
    // The result root keeps the real folder's name and full base path, even though DescribeResult
    // shows it as ".".
    EXPECT_EQ(root->props.GetString("name"), "only");
    EXPECT_EQ(root->props.GetString("path.base"), "/data/only");
}

// Photos is also emptied (0 bytes, 0 files) so that it differs and appears in the result; its
// "error" and "error.text" props must be copied over unchanged.
TEST(TreeComparisonTest, FolderErrorsAreCarriedIntoTheResult) {
    const auto base = BuildTree(BaseLayout());
    auto compared = BuildTree(With(BaseLayout(), {"Photos", 0, 0}));
    DItem* unreadable = const_cast<DItem*>(Find(compared.get(), "Photos"));
    unreadable->props.Put("error", "13");
    unreadable->props.Put("error.text", "Permission denied");
    KVRDataCompare comparison;
    const DItem* photos = Find(comparison.CompareTrees(base.get(), compared.get()), "Photos");
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->props.GetString("error"), "13");
    EXPECT_EQ(photos->props.GetString("error.text"), "Permission denied");
}

// Dropping b's record removes b from the result. The totals above still differ by 899 bytes and 7
// files (999 - 100, 9 - 2); with no changed item below, a keeps the status no changes.
TEST(TreeComparisonTest, ComparedFolderWithoutRecordIsDropped) {
    const auto base = BuildTree(BaseLayout());
    auto compared = BuildTree(With(BaseLayout(), {"a/b", 999, 9}));
    const_cast<DItem*>(Find(compared.get(), "a/b"))->DropRecord();
    KVRDataCompare comparison;
    // b would have changed; without its record it is left out, and its folder shows only
    // the changed totals.
    EXPECT_EQ(DescribeResult(comparison.CompareTrees(base.get(), compared.get())),
              ". subfolders changed sumsize=899 sumfile=7\n"
              "./a no changes sumsize=899 sumfile=7\n");
}

// The log goes to a temporary file so the error lines written by the failing calls can be counted.
TEST(TreeComparisonTest, MissingRootsGiveNoResultAndALogLine) {
    TempTree tree;
    const std::string logPath = tree.Path("test.log");
    AppLog().Open(logPath, true);
    const auto base = BuildTree(BaseLayout());
    auto withoutRecord = BuildTree(BaseLayout());
    withoutRecord->DropRecord();

    KVRDataCompare comparison;
    // A tree compared with itself succeeds, leaving a result that the next, failing, call must
    // discard.
    ASSERT_NE(comparison.CompareTrees(base.get(), base.get()), nullptr);
    EXPECT_EQ(comparison.CompareTrees(nullptr, base.get()), nullptr);
    EXPECT_EQ(comparison.ResultRoot(), nullptr);  // the earlier result went with the new start
    EXPECT_EQ(comparison.CompareTrees(base.get(), nullptr), nullptr);
    // A root without a record counts as missing, like a null one.
    EXPECT_EQ(comparison.CompareTrees(base.get(), withoutRecord.get()), nullptr);
    AppLog().Close();

    std::string log;
    ASSERT_TRUE(ReadWholeFile(logPath, log));
    std::size_t lines = 0;
    // Counts every occurrence of the error text; searching again from at + 1 moves past each hit.
    for (std::size_t at = log.find("ERR >> Cannot process compare"); at != std::string::npos;
         at = log.find("ERR >> Cannot process compare", at + 1))
        ++lines;
    // Three failing calls give three lines; the successful first call logs none.
    EXPECT_EQ(lines, 3u);
}

// Folders with many subfolders are matched through a table; the outcome must not change.
TEST(TreeComparisonTest, WideFoldersMatchLikeNarrowOnes) {
    // Forty subfolders d0..d39 of 10 bytes and 1 file each, enough to go through the table. Net
    // change: -10 for d5, +1 for d20, so -9 bytes and -1 file; the empty e1 adds no totals.
    TreeLayout base{{"w", 0, 0}};
    for (int i = 0; i < 40; ++i) base.push_back({"w/d" + std::to_string(i), 10, 1});
    // With replaces d20 in place rather than appending it; e1 is pushed at the end.
    TreeLayout compared = With(Without(base, "w/d5"), {"w/d20", 11, 1});
    compared.push_back({"w/e1", 0, 0});
    const auto baseTree = BuildTree(base);
    const auto comparedTree = BuildTree(compared);
    KVRDataCompare comparison;
    EXPECT_EQ(DescribeResult(comparison.CompareTrees(baseTree.get(), comparedTree.get())),
              ". subfolders changed sumsize=-9 sumfile=-1\n"
              "./w subfolders changed sumsize=-9 sumfile=-1\n"
              "./w/e1 created\n"
              "./w/d5 deleted sumsize=-10 sumfile=-1 fldsize=-10 fldfile=-1\n"
              "./w/d20 changed sumsize=1 fldsize=1\n");
}

// A chain of folders "d/d/d..." depth levels deep whose last folder holds files.
std::unique_ptr<DItem> Chain(int depth, std::int64_t files) {
    // Gives depth + 1 records: a level-0 root and depth levels titled "d". Every level records the
    // same size and file count, and one subfolder except the last. Chain(0, 0) is a lone empty
    // root.
    auto root = std::make_unique<DItem>("/.");
    DItem* item = root.get();
    for (int i = 0; i <= depth; ++i) {
        EntryRecord record;
        record.type = kEntryFolder;
        record.size = static_cast<std::uint64_t>(files);
        record.SetFiles(files);
        record.SetFolders(i < depth ? 1 : 0);
        item->SetRecord(record);
        if (i < depth) item = DItem::Create(item, "d");
    }
    return root;
}

// Runs work on a thread with a small stack, where walking a deep tree by recursion fails.
void RunOnSmallStack(const std::function<void()>& work) {
    // 512 KiB is small enough that recursion 5000 levels deep would overflow it.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    // A captureless lambda converts to the void* (*)(void*) that pthread_create needs; the
    // std::function travels through the void* argument, which is why const is cast away.
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The thread is joined before returning, so work and everything it captures outlive the
    // thread. A failed ASSERT returns from this helper without joining.
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Report trees can be thousands of levels deep; neither the comparison nor the one-sided
// subtrees may recurse through them.
TEST(TreeComparisonTest, DeepTreesAreWalkedWithoutRecursion) {
    // 5000 levels, far deeper than the small stack allows by recursion.
    constexpr int kDepth = 5000;
    const auto base = Chain(kDepth, 1);
    const auto compared = Chain(kDepth, 2);
    // Against an empty root every level below the base root is deleted, so the one-sided subtree
    // must also reach the bottom.
    const auto empty = Chain(0, 0);
    int changedDepth = 0, deletedDepth = 0;
    int changedStatus = -1, deletedStatus = -1;
    RunOnSmallStack([&] {
        KVRDataCompare comparison;
        const DItem* item = comparison.CompareTrees(base.get(), compared.get());
        // Walks the first-child chain and counts the steps; a full result is 5000 levels deep, and
        // its deepest item changed because its files went from 1 to 2.
        for (; item && item->FirstChild(); ++changedDepth) item = item->FirstChild();
        changedStatus = KVRDataCompare::StatusOf(item);
        // The same object is reused; the second start replaces the first result.
        item = comparison.CompareTrees(base.get(), empty.get());
        for (; item && item->FirstChild(); ++deletedDepth) item = item->FirstChild();
        deletedStatus = KVRDataCompare::StatusOf(item);
    });
    EXPECT_EQ(changedDepth, kDepth);
    EXPECT_EQ(changedStatus, kStatusChanged);
    EXPECT_EQ(deletedDepth, kDepth);
    EXPECT_EQ(deletedStatus, kStatusDeleted);
}

// TreeComparison asks the predicate whether to stop, and it says yes once it has been asked more
// than allowed times. Stops after 0, 1, 3 and 6 answers must all give no result rather than a
// partial one.
TEST(TreeComparisonTest, AStopEndsTheComparisonWithoutResult) {
    const auto base = BuildTree(BaseLayout());
    const auto compared = BuildTree(Without(BaseLayout(), "only"));
    for (int allowed : {0, 1, 3, 6}) {
        int asked = 0;
        TreeComparison comparison([&] { return ++asked > allowed; });
        EXPECT_EQ(comparison.Compare(base.get(), compared.get()), nullptr) << allowed;
    }
    // A predicate that never stops lets the same comparison finish with a result.
    TreeComparison unstopped([] { return false; });
    EXPECT_NE(unstopped.Compare(base.get(), compared.get()), nullptr);
}

// StartCompareTrees runs the comparison on the object's own thread. The test polls IsRunning,
// expects Result() to be 1, and expects the same description as a direct call.
TEST(TreeComparisonTest, RunsOnTheObjectsOwnThread) {
    const auto base = BuildTree(BaseLayout());
    const auto compared = BuildTree(Without(BaseLayout(), "only"));
    KVRDataCompare direct;
    const std::string expected = DescribeResult(direct.CompareTrees(base.get(), compared.get()));

    KVRDataCompare threaded;
    ASSERT_TRUE(threaded.StartCompareTrees(base.get(), compared.get()));
    while (threaded.IsRunning()) DThread::Wait(5, 1);
    EXPECT_EQ(threaded.Result(), 1);
    EXPECT_EQ(DescribeResult(threaded.ResultRoot()), expected);
}
