/*
 * Checks the per-folder counter record DStatsRec and the KVRStats operations built on it: copying
 * counters between items, merging subfolder totals upward, reading per-folder values with and
 * without the folder's own files, folder filtering, group sums and the relative size bar.
 * CountedTree counts a small tree the way the scanner does. It scans files into folders, moves
 * each folder's own counters into a pseudo item, then merges the whole tree, so folders hold
 * subtree totals and pseudo items hold the own-file share. The last tests add one file to several
 * ids at once and sum whole records, and check that ids stay sorted.
 */
#include <gtest/gtest.h>

#include "StatsFixture.h"

using namespace statstest;

namespace {

// With a parent the item is created as its child. Without one it is a free root the caller must
// own. The record type marks it as a folder or as a pseudo item.
DItem* Folder(DItem* parent, const std::string& name, std::uint32_t type = kEntryFolder) {
    DItem* item = parent ? DItem::Create(parent, name) : new DItem(name);
    item->EnsureRecord().type = type;
    return item;
}

// A report tree counted the way the scanner counts it:
//   docs/                 a.txt (2023-01-01), b.jpg (2023-02-01)
//     ** files **         (pseudo item: docs' own files)
//     sub/                c.txt, d.txt (2024-01-01)
//     pics/               e.jpg (2024-03-01)
//   mixed/                x.txt
//     ** files **
//     only-pics/          y.jpg
//   top/                  (no files of its own)
//     inner/              z.txt
struct CountedTree {
    KVRStats stats;
    // root owns the whole tree, and the raw pointers below point into it.
    std::unique_ptr<DItem> root;
    DItem* docs;
    DItem* docsFiles;
    DItem* sub;
    DItem* pics;
    DItem* mixed;
    DItem* mixedFiles;
    DItem* top;

    // Order matters. A folder's own files are scanned before PseudoItem moves them out, and
    // subfolders are added after that, so the pseudo item stays the first child.
    CountedTree() {
        Build(stats, false);
        root.reset(Folder(nullptr, "/."));
        docs = Folder(root.get(), "docs");
        Scan(docs, File("a.txt", 10, Day(2023, 1, 1)));
        Scan(docs, File("b.jpg", 20, Day(2023, 2, 1)));
        docsFiles = PseudoItem(docs);
        sub = Folder(docs, "sub");
        Scan(sub, File("c.txt", 30, Day(2022, 1, 1)));
        Scan(sub, File("d.txt", 40, Day(2024, 1, 1)));
        pics = Folder(docs, "pics");
        Scan(pics, File("e.jpg", 50, Day(2024, 3, 1)));

        mixed = Folder(root.get(), "mixed");
        Scan(mixed, File("x.txt", 60, Day(2021, 1, 1)));
        mixedFiles = PseudoItem(mixed);
        Scan(Folder(mixed, "only-pics"), File("y.jpg", 70, Day(2021, 1, 1)));

        top = Folder(root.get(), "top");
        Scan(Folder(top, "inner"), File("z.txt", 80, Day(2021, 1, 1)));

        // The recursive merge adds each subfolder's totals to its parent. docs ends with a.txt,
        // b.jpg, c.txt, d.txt and e.jpg, but its pseudo item keeps only a.txt and b.jpg.
        stats.MergeSubfolders(root.get(), true);
    }

    void Scan(DItem* folder, const EntryRecord& file) { stats.ScanItem(folder, file, "/r"); }

    // The scanner moves a folder's own counters into its pseudo item (first child).
    static DItem* PseudoItem(DItem* folder) {
        DItem* pseudo = Folder(nullptr, "** files **", kEntryFilesOf);
        pseudo->Link(folder, DItem::kAsChild);
        // Moving (true) empties the folder's own record so the merge does not count those files
        // twice. At least one category must move.
        EXPECT_GT(CopyCounters(folder, pseudo, true), 0);
        return pseudo;
    }
};

// Of gives null until a file is counted. Get on a never-counted id returns a zero counter.
// InKeyOrder compares bytes, so ext.Z sorts before ext.a, and time -5 leaves ext.a at time 0.
TEST(StatsRecTest, MissingCategoriesReadZeroAndKeysIterateInByteOrder) {
    DItem folder("f");
    EXPECT_EQ(DStatsRec::Of(&folder), nullptr);
    CountFile(&folder, "sz.small", File("a", 5, Day(2020, 1, 1)));
    CountFile(&folder, "ext.Z", File("b", 7, Day(2019, 1, 1)));
    CountFile(&folder, "ext.a", File("c", 1, -5));  // a negative time never wins over none
    const DStatsRec* record = DStatsRec::Of(&folder);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Get(CategoryKeys::Intern("never.counted")), CategoryCounter{});
    EXPECT_EQ(record->Get(CategoryKeys::Intern("ext.a")), (CategoryCounter{1, 1, 0}));
    std::string keys;
    for (const auto& [key, counter] : record->InKeyOrder()) keys += std::string(key) + " ";
    EXPECT_EQ(keys, "ext.Z ext.a sz.small ");
}

// Twenty categories, after ShrinkToFit releases spare capacity, must fit within 700 bytes.
TEST(StatsRecTest, TwentyCategoriesCostAFewHundredBytes) {
    DItem folder("f");
    for (int i = 0; i < 20; ++i) CountFile(&folder, "bench.key." + std::to_string(i), File("a"));
    DStatsRec* record = DStatsRec::Of(&folder);
    record->ShrinkToFit();
    EXPECT_LE(record->MemoryBytes(), 700u);
}

// CopyCounters returns how many categories it wrote and returns 0 when either item is null or the
// source has no counters. A copied counter replaces the destination's value; categories absent
// from the source stay as they were.
TEST(StatsRecTest, CopyCountersSetsAndCanEmptyTheSource) {
    DItem source("s");
    DItem destination("d");
    EXPECT_EQ(CopyCounters(&source, &destination, false), 0);  // the source has no counters
    EXPECT_EQ(CopyCounters(nullptr, &destination, false), 0);
    EXPECT_EQ(CopyCounters(&source, nullptr, false), 0);
    CountFile(&source, "doc.docs", File("a", 10, 100));
    CountFile(&source, "doc.docs", File("b", 20, 300));
    CountFile(&source, "sys", File("c", 5, 200));
    CountFile(&destination, "doc.docs", File("x", 999, 999));
    CountFile(&destination, "img.raw", File("y", 1, 1));

    EXPECT_EQ(CopyCounters(&source, &destination, false), 2);
    EXPECT_EQ(Counted(destination, "doc.docs"), (CategoryCounter{2, 30, 300}));  // replaced, not added
    EXPECT_EQ(Counted(destination, "img.raw").files, 1);                         // untouched
    EXPECT_EQ(Counted(source, "sys").files, 1);

    // With true the source is emptied, so a second copy finds nothing. Into a fresh item all 3
    // categories (doc.docs, img.raw, sys) move whole.
    EXPECT_EQ(CopyCounters(&source, &destination, true), 2);
    EXPECT_EQ(DStatsRec::Of(&source)->Count(), 0);
    EXPECT_EQ(CopyCounters(&source, &destination, false), 0);

    // Into an item without counters everything moves over whole.
    DItem fresh("f");
    EXPECT_EQ(CopyCounters(&destination, &fresh, true), 3);
    EXPECT_EQ(Counted(fresh, "doc.docs"), (CategoryCounter{2, 30, 300}));
    EXPECT_EQ(Counted(fresh, "sys").files, 1);
    EXPECT_EQ(Counted(fresh, "img.raw").files, 1);
    EXPECT_EQ(DStatsRec::Of(&destination)->Count(), 0);
}

// docs sums a.txt 10, c.txt 30 and d.txt 40, giving 3 files and 80 bytes, dated 2024-01-01. The
// root adds x.txt 60 and z.txt 80, giving 5 files and 220 bytes.
TEST(MergeSubfoldersTest, FoldersEndWithSubtreeTotals) {
    CountedTree tree;
    EXPECT_EQ(Counted(*tree.docs, "doc.docs"), (CategoryCounter{3, 80, Day(2024, 1, 1)}));
    EXPECT_EQ(Counted(*tree.docs, "img.lossy"), (CategoryCounter{2, 70, Day(2024, 3, 1)}));
    EXPECT_EQ(Counted(*tree.root, "doc.docs"), (CategoryCounter{5, 220, Day(2024, 1, 1)}));
    EXPECT_EQ(Counted(*tree.docsFiles, "doc.docs"), (CategoryCounter{1, 10, Day(2023, 1, 1)}));
    EXPECT_EQ(Counted(*tree.sub, "doc.docs").files, 2);
}

// Without recursion only direct children are added. Because the parent is added to, not reset,
// merging the same folder twice counts its children twice: 1 becomes 2.
TEST(MergeSubfoldersTest, MergesOnlyTheGivenFolderUnlessRecursive) {
    KVRStats stats;
    Build(stats, false);
    std::unique_ptr<DItem> root(Folder(nullptr, "/."));
    DItem* child = Folder(root.get(), "child");
    DItem* grandChild = Folder(child, "grand");
    stats.ScanItem(grandChild, File("a.txt"), "/");
    stats.MergeSubfolders(root.get(), false);
    EXPECT_EQ(Counted(*root, "doc.docs").files, 0);  // child was not merged yet
    stats.MergeSubfolders(child, false);
    stats.MergeSubfolders(root.get(), false);
    EXPECT_EQ(Counted(*root, "doc.docs").files, 1);
    // A second merge of the same folder adds its children again: each folder is merged once.
    stats.MergeSubfolders(root.get(), false);
    EXPECT_EQ(Counted(*root, "doc.docs").files, 2);
}

// CategoryValues returns the subtree file count and writes six props: subtree totals (nobj, size,
// time) and the own-file share (the .files keys). A group such as images sums its leaves. A null
// folder, an uncounted category or an unknown key gives all zeros.
TEST(ValuesTest, PerKeyValuesSeparateTheFoldersOwnFiles) {
    CountedTree tree;
    const struct {
        const DItem* folder;
        const char* key;
        CategoryFolderValues values;
    } cases[] = {
        {tree.docs, "doc.docs", {3, 80, Day(2024, 1, 1), 1, 10, Day(2023, 1, 1)}},
        {tree.docs, "images", {2, 70, Day(2024, 3, 1), 1, 20, Day(2023, 2, 1)}},  // a group
        {tree.docsFiles, "doc.docs", {1, 10, Day(2023, 1, 1), 1, 10, Day(2023, 1, 1)}},
        {tree.sub, "doc.docs", {2, 70, Day(2024, 1, 1), 2, 70, Day(2024, 1, 1)}},  // no children
        {tree.top, "doc.docs", {1, 80, Day(2021, 1, 1), 0, 0, 0}},  // files only in subfolders
        {tree.docs, "sys", {}},
        {tree.docs, "no.such.key", {}},
        {nullptr, "doc.docs", {}},
    };
    for (const auto& c : cases) {
        DProps out;
        // top has 0 own files because z.txt sits in inner; sub has no pseudo item, so its own
        // share equals its total.
        EXPECT_EQ(tree.stats.CategoryValues(c.folder, c.key, out), c.values.files) << c.key;
        const CategoryFolderValues& v = c.values;
        EXPECT_EQ(out.GetInt64("nobj"), v.files);
        EXPECT_EQ(out.GetInt64("size"), v.size);
        EXPECT_EQ(out.GetInt64("time"), v.time);
        EXPECT_EQ(out.GetInt64("nobj.files"), v.ownFiles);
        EXPECT_EQ(out.GetInt64("size.files"), v.ownSize);
        EXPECT_EQ(out.GetInt64("time.files"), v.ownTime);
    }
}

// FolderHasCategory decides whether a folder row is shown for a key. With filesOnly, a folder
// whose files of that category all lie in subfolders is hidden. A pseudo item is hidden when its
// parent's row shows the same counts, and children stays at the -1 default for hidden rows.
TEST(ValuesTest, FolderFilterHidesFoldersWithoutTheCategory) {
    CountedTree tree;
    const struct {
        const DItem* folder;
        const char* key;
        bool filesOnly;
        bool shown;
        std::int64_t children;
    } cases[] = {
        {tree.docs, "doc.docs", false, true, 3},
        {tree.docs, "sys", false, false, -1},
        {tree.docs, "no.such.key", false, false, -1},
        {tree.top, "doc.docs", false, true, 1},
        {tree.top, "doc.docs", true, false, -1},       // no own files of the category
        {tree.mixed, "doc.docs", false, true, 0},      // its pseudo item holds them all
        {tree.mixedFiles, "doc.docs", false, false, -1},  // the parent row shows the same
        {tree.docsFiles, "doc.docs", false, true, 0},  // 1 of the parent's 3
        {tree.docsFiles, "doc.docs", true, false, -1},  // only folders' own files: the parent shows them
    };
    for (const auto& c : cases) {
        DProps out;
        EXPECT_EQ(tree.stats.FolderHasCategory(c.folder, c.key, out, c.filesOnly), c.shown)
            << c.folder->name << " " << c.key << " " << c.filesOnly;
        EXPECT_EQ(out.GetInt64("children", -1), c.children) << c.folder->name << " " << c.key;
    }
}

// FillValues writes numb, size and time into each category node for one folder. The listed node is
// a kCategoryList that names categories by title and ignores an unknown title. It sums 2 images
// (70 bytes) and 3 texts (80 bytes) into 5 files and 150 bytes, with the later time of 2024-03-01.
TEST(ValuesTest, FillValuesSumsGroupsAndTakesTheirLatestTime) {
    CountedTree tree;
    KVRStats& stats = tree.stats;
    DItem* listed = DItem::Create(stats.Root(), "Pictures and texts", DItem::kAppendChild, kCategoryList);
    listed->props.Put("type", "2").Put("list", "JPG images | Text Documents | No such title");
    stats.FillValues(tree.docs);

    const struct {
        const DItem* node;
        std::int64_t files;
        std::int64_t size;
        FileTime time;
    } cases[] = {
        {stats.FindCategory("img.lossy"), 2, 70, Day(2024, 3, 1)},
        {stats.FindCategory("img.ras"), 2, 70, Day(2024, 3, 1)},
        {stats.FindCategory("docs"), 3, 80, Day(2024, 1, 1)},
        {stats.FindCategory("md.old"), 1, 30, Day(2022, 1, 1)},
        {listed, 5, 150, Day(2024, 3, 1)},
        {stats.FindCategory("section.types"), 0, 0, 0},
        {stats.FindCategory("sys"), 0, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->props.GetInt64("numb"), c.files) << c.node->name;
        EXPECT_EQ(c.node->props.GetInt64("size"), c.size) << c.node->name;
        EXPECT_EQ(c.node->props.GetInt64("time"), c.time) << c.node->name;
    }

    // A folder without counters reads zero everywhere.
    DItem bare("bare");
    // A folder without counters overwrites the previous values with zero rather than leaving them.
    stats.FillValues(&bare);
    EXPECT_EQ(stats.FindCategory("docs")->props.GetInt64("numb", -1), 0);
}

// The bar fill is the category size as a percent of the folder size, rounded half away from zero
// and kept between 1 and 100. A folder size of 0 gives 1, and a category size of 0 removes both
// bar props. The stale values check that each call overwrites or removes them.
TEST(ValuesTest, RelativeBarIsAtLeastOnePercent) {
    KVRStats stats;
    Build(stats, false);
    DItem* node = stats.FindCategory("sys");
    const struct {
        std::int64_t categorySize;
        std::uint64_t folderSize;
        const char* fill;
    } cases[] = {
        {4, 1000, "1"},     // 0.4 %
        {5, 1000, "1"},     // 0.5 % rounds to 1
        {15, 1000, "2"},    // 1.5 % rounds half away from zero
        {500, 1000, "50"},
        {1000, 1000, "100"},
        {2000, 1000, "100"},
        {7, 0, "1"},        // an empty folder record
        {0, 1000, nullptr},  // no bar at all
    };
    for (const auto& c : cases) {
        node->props.PutInt64("size", c.categorySize);
        EntryRecord folder;
        folder.size = c.folderSize;
        DProps target;
        target.Put("rbar.fill", "stale").Put("rbar.dark", "stale");
        stats.RelativeBar(node, folder, target);
        if (!c.fill) {
            EXPECT_FALSE(target.Has("rbar.fill"));
            EXPECT_FALSE(target.Has("rbar.dark"));
            continue;
        }
        EXPECT_EQ(target.GetString("rbar.fill"), c.fill) << c.categorySize << "/" << c.folderSize;
        EXPECT_EQ(target.GetString("rbar.dark"), "1.000000");
    }
}

}  // namespace

namespace {

// AddFile with a list of ids adds the file once per entry, so c, listed twice, gets 2 files and 20
// bytes. b adds onto its earlier 1 file and takes the later time 5. Ids stay sorted afterwards.
TEST(StatsRecTest, OneFileIntoSeveralCategoriesAtOnce) {
    DItem folder("f");
    DStatsRec& record = DStatsRec::Ensure(&folder);
    const CategoryId a = CategoryKeys::Intern("batch.a");
    const CategoryId b = CategoryKeys::Intern("batch.b");
    const CategoryId c = CategoryKeys::Intern("batch.c");
    record.AddFile(b, 1, 1);
    std::vector<CategoryId> ids = {c, a, b, c};  // unsorted, one id twice
    record.AddFile(ids, 10, 5);
    EXPECT_EQ(record.Count(), 3);
    EXPECT_EQ(record.Get(a), (CategoryCounter{1, 10, 5}));
    EXPECT_EQ(record.Get(b), (CategoryCounter{2, 11, 5}));
    EXPECT_EQ(record.Get(c), (CategoryCounter{2, 20, 5}));
    for (int i = 1; i < record.Count(); ++i) EXPECT_LT(record.IdAt(i - 1), record.IdAt(i));
}

}  // namespace

// AddAll sums counters for shared ids and keeps the later time, so a keeps 100 over 50 and c takes
// 900 over 300. New ids such as d are inserted in sorted order, and adding an empty record changes
// nothing.
TEST(StatsRecTest, AddAllSumsSharedCategoriesAndTakesNewOnes) {
    const CategoryId a = CategoryKeys::Intern("test.add.a"), b = CategoryKeys::Intern("test.add.b"),
                     c = CategoryKeys::Intern("test.add.c"), d = CategoryKeys::Intern("test.add.d");
    DStatsRec mine;
    mine.Set(a, {1, 10, 100});
    mine.Set(b, {2, 20, 200});
    mine.Set(c, {3, 30, 300});

    DStatsRec sharedOnly;  // every category already present: summed in place
    sharedOnly.Set(c, {1, 5, 900});
    sharedOnly.Set(a, {1, 1, 50});
    mine.AddAll(sharedOnly);
    DStatsRec withNew;  // one new category among shared ones
    withNew.Set(d, {4, 40, 400});
    withNew.Set(b, {1, 1, 1});
    mine.AddAll(withNew);
    mine.AddAll(DStatsRec{});

    ASSERT_EQ(mine.Count(), 4);
    EXPECT_EQ(mine.Get(a), (CategoryCounter{2, 11, 100}));
    EXPECT_EQ(mine.Get(b), (CategoryCounter{3, 21, 200}));
    EXPECT_EQ(mine.Get(c), (CategoryCounter{4, 35, 900}));
    EXPECT_EQ(mine.Get(d), (CategoryCounter{4, 40, 400}));
    for (int i = 1; i < mine.Count(); ++i) EXPECT_LT(mine.IdAt(i - 1), mine.IdAt(i));
}
