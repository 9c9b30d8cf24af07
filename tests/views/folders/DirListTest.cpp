// The folder list's rows and orders, without a window: which folders are rows, how every
// column orders them, and how names that collate equal are ordered.
#include <gtest/gtest.h>

#include "FolderViewFixtures.h"
#include "stats/KVRStats.h"
#include "views/folders/DirList.h"
#include "views/folders/NameOrder.h"

using namespace folderviews;

namespace {

class DirListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // r/ a.txt; mixed/ (m1.txt, m2.jpg, sub/ s.txt); only-subs/ deep/ x.jpg; empty/
        tree.Folder("r");
        tree.File("r/a.txt", 100);
        tree.Folder("r/mixed");
        tree.File("r/mixed/m1.txt", 5);
        tree.File("r/mixed/m2.jpg", 7);
        tree.Folder("r/mixed/sub");
        tree.File("r/mixed/sub/s.txt", 3);
        tree.Folder("r/only-subs");
        tree.Folder("r/only-subs/deep");
        tree.File("r/only-subs/deep/x.jpg", 10);
        tree.Folder("r/empty");
        report = BuildReport(tree.Path("r"), tree.Path("history"));
    }

    std::shared_ptr<DirRowSet> Rows(const std::string& filterKey = {}) {
        DirRowsRequest request;
        request.root = report->Root();
        request.rootName = "r";
        request.filterKey = filterKey;
        request.stats = &report->Statistics();
        std::atomic<bool> stop{false};
        return CollectDirRows(request, stop);
    }

    static std::vector<std::string> Names(const DirRowSet& set, const std::vector<std::uint32_t>& order) {
        std::vector<std::string> names;
        for (std::uint32_t row : order) names.push_back(std::string(set.rows[row].name));
        return names;
    }

    TempTree tree;
    std::unique_ptr<KVRProject> report;
};

TEST_F(DirListTest, RowsAreTheFoldersThatHoldFilesThemselves) {
    std::shared_ptr<DirRowSet> set = Rows();
    ASSERT_TRUE(set);
    struct Expected {
        std::string name, base;
        std::int64_t size, files;
    };
    // In the tree's walk order: mixed's own files (its pseudo item), its subfolder, the deep
    // folder, and the report folder's own files. Neither "mixed" itself (its record counts
    // its subfolder's file), "only-subs" (files only below it) nor "empty" is a row.
    const std::vector<Expected> expected = {
        {"mixed", "", 12, 2}, {"sub", "mixed", 3, 1}, {"deep", "only-subs", 10, 1}, {"r", "", 100, 1}};
    ASSERT_EQ(set->rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(set->rows[i].name, expected[i].name);
        EXPECT_EQ(set->BaseOf(set->rows[i]), expected[i].base);
        EXPECT_EQ(set->rows[i].size, expected[i].size);
        EXPECT_EQ(set->rows[i].files, expected[i].files);
    }
    EXPECT_TRUE(IsFilesItem(*set->rows[0].item));
    EXPECT_EQ(set->rows[0].item->Parent(), Child(report->Root(), "mixed"));
}

TEST_F(DirListTest, AFolderWithoutSubfoldersIsItsOwnRow) {
    TempTree flat;
    flat.Folder("f");
    flat.File("f/one", 1);
    flat.File("f/two", 2);
    auto flatReport = BuildReport(flat.Path("f"), flat.Path("history"));
    DirRowsRequest request;
    request.root = flatReport->Root();
    request.rootName = "f";
    std::atomic<bool> stop{false};
    std::shared_ptr<DirRowSet> set = CollectDirRows(request, stop);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->rows.size(), 1u);
    EXPECT_EQ(set->rows[0].item, flatReport->Root());
    EXPECT_EQ(set->rows[0].name, "f");
    EXPECT_EQ(set->rows[0].files, 2);
}

TEST_F(DirListTest, EveryColumnHasItsOrder) {
    std::shared_ptr<DirRowSet> set = Rows();
    ASSERT_TRUE(set);
    struct Case {
        int column;
        std::vector<std::string> ascending;
    };
    const std::vector<Case> cases = {
        {0, {"deep", "mixed", "r", "sub"}},
        // Locations by bytes; "mixed" and "r" share the empty location and keep walk order.
        {1, {"mixed", "r", "sub", "deep"}},
        {2, {"sub", "deep", "mixed", "r"}},
        // Equal counts: location descending, so read backwards they come by location
        // ascending ("", "mixed", "only-subs").
        {3, {"deep", "sub", "r", "mixed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Names(*set, OrderDirRows(*set, c.column, nullptr)), c.ascending);
    }

    // The list reads a descending state backwards.
    DirList list;
    list.Reset(set);
    ASSERT_TRUE(list.Orders().Set(3, OrderDirRows(*set, 3, nullptr)));
    std::vector<std::string> descending;
    for (int i = 0; i < list.Count(); ++i) descending.push_back(std::string(list.RowAt(i, -4)->name));
    EXPECT_EQ(descending, (std::vector<std::string>{"mixed", "r", "sub", "deep"}));
    EXPECT_EQ(list.IndexOf(set->rows[3].item, -4), 1);
    EXPECT_EQ(list.RowAt(0, 1), nullptr);  // the name column is not ordered yet
}

TEST(DirListOrder, EqualSizesComeByLocationThenNameAscendingWhenBiggestFirst) {
    // Four folders of one size: two in "a", two in "b".
    TempTree tree;
    tree.Folder("s");
    for (const char* folder : {"s/a", "s/a/q", "s/a/p", "s/b", "s/b/y", "s/b/x"}) tree.Folder(folder);
    for (const char* file : {"s/a/q/f", "s/a/p/f", "s/b/y/f", "s/b/x/f"}) tree.File(file, 4);
    auto report = BuildReport(tree.Path("s"), tree.Path("history"));
    DirRowsRequest request;
    request.root = report->Root();
    std::atomic<bool> stop{false};
    std::shared_ptr<DirRowSet> set = CollectDirRows(request, stop);
    ASSERT_TRUE(set);
    DirList list;
    list.Reset(set);
    ASSERT_TRUE(list.Orders().Set(2, OrderDirRows(*set, 2, nullptr)));
    std::vector<std::string> biggestFirst;
    for (int i = 0; i < list.Count(); ++i) {
        const DirRow* row = list.RowAt(i, -3);
        biggestFirst.push_back(DirRowSet::BaseOf(*row) + "/" + std::string(row->name));
    }
    EXPECT_EQ(biggestFirst, (std::vector<std::string>{"a/p", "a/q", "b/x", "b/y"}));
}

TEST_F(DirListTest, UnderAFilterRowsAreFoldersWhoseOwnFilesMatch) {
    std::shared_ptr<DirRowSet> set = Rows("doc.docs");  // the text files
    ASSERT_TRUE(set);
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    for (const DirRow& row : set->rows) {
        names.push_back(std::string(row.name));
        sizes.push_back(row.size);
        EXPECT_FALSE(IsFilesItem(*row.item)) << row.name;  // a folder stands for its own files
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "mixed", "r"}));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{3, 5, 100}));
}

TEST_F(DirListTest, AStopLeavesNoRows) {
    DirRowsRequest request;
    request.root = report->Root();
    std::atomic<bool> stop{true};
    EXPECT_EQ(CollectDirRows(request, stop), nullptr);
}

TEST(NameOrder, NamesTheCollationRanksEqualAreOrderedByTheirBytes) {
    const std::vector<std::string_view> names = {"b", "A", "a", "B", "a"};
    // Case-blind, "A" and "a" collate equal: the bytes put "A" first. Equal names share a rank.
    EXPECT_EQ(NameRanks(names, CaseBlindKey), (std::vector<std::uint32_t>{3, 0, 1, 2, 1}));
    // Without a collation the bytes alone decide.
    EXPECT_EQ(NameRanks(names, {}), (std::vector<std::uint32_t>{3, 0, 2, 1, 2}));
    // A key that is a prefix of another sorts first.
    EXPECT_LT(NameSortKey("ab", CaseBlindKey), NameSortKey("abc", CaseBlindKey));
}

}  // namespace
