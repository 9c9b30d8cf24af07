// The compare dialog's rows without a window: cells, changes texts, which folders the list
// shows, its sort order and the column widths.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "compare/CompareResult.h"
#include "model/DItem.h"
#include "ui/FakeMeasure.h"
#include "views/compare/CompareRows.h"

namespace {

// A result item as the comparison makes it: a record, "name", "base", "flags" and the
// differences whose bits are set.
struct Diff {
    const char* key;
    int bit;
    std::int64_t value;
};

DItem* AddResult(DItem* parent, const std::string& name, int flags, std::initializer_list<Diff> diffs) {
    DItem* item = parent ? DItem::Create(parent, name) : new DItem(name);
    item->EnsureRecord();
    item->props.Put("name", name);
    if (parent && parent->Parent()) {
        const std::string base = parent->props.GetString("base");
        item->props.Put("base", base.empty() ? parent->name : base + "/" + parent->name);
    }
    for (const Diff& diff : diffs) {
        item->props.PutInt64(diff.key, diff.value);
        flags |= diff.bit;
    }
    item->props.PutLong("flags", flags);
    return item;
}

using namespace compare_flag;

CompareTexts EnglishTexts() {
    CompareTexts texts;
    texts.statusNames = {"no changes", "changed", "subfolders changed", "created", "deleted"};
    texts.changesFiles = "number of files";
    texts.changesFolders = "number of folders";
    return texts;
}

// root "."
//   docs (subfolders changed)
//     old (deleted, 2 files of 3000 bytes)
//     new (created, 1 file of 100 bytes)
//   src (changed: 2 more files of 1.5 MB together, one folder fewer; 2 MB more in all)
//     deep (subfolders changed)
//       leaf (changed: own files grew by 10 bytes, no new file)
struct Sample {
    std::unique_ptr<DItem> root{AddResult(nullptr, ".", kBelowChanged, {})};
    DItem* docs = AddResult(root.get(), "docs", kBelowChanged, {{"sumsize", kSumSize, -2900}});
    DItem* old = AddResult(docs, "old", kDeleted,
                           {{"sumsize", kSumSize, -3000}, {"fldsize", kFldSize, -3000}, {"fldfile", kFldFile, -2}});
    DItem* made = AddResult(docs, "new", kCreated,
                            {{"sumsize", kSumSize, 100}, {"fldsize", kFldSize, 100}, {"fldfile", kFldFile, 1}});
    DItem* src = AddResult(root.get(), "src", kBelowChanged,
                           {{"sumsize", kSumSize, 2097152},
                            {"fldsize", kFldSize, 1572864},
                            {"fldfile", kFldFile, 2},
                            {"fldfold", kFldFold, -1}});
    DItem* deep = AddResult(src, "deep", kBelowChanged, {{"sumsize", kSumSize, 10}});
    DItem* leaf = AddResult(deep, "leaf", 0, {{"sumsize", kSumSize, 10}, {"fldsize", kFldSize, 10}, {"fldfile", kFldFile, 0}});
};

}  // namespace

TEST(CompareRows, CellsShowStatusAndSignedDifferencesForEachView) {
    Sample s;
    const CompareTexts texts = EnglishTexts();
    struct Case {
        const DItem* item;
        std::vector<std::string> tree;  // cells 1..4
        std::vector<std::string> list;  // cells 0..3
    };
    const std::string dash = kEmDash;
    const Case cases[] = {
        {s.old, {"deleted", "- 2.9 K", "- 2.9 K", "- 2"}, {"./docs/old", "deleted", "- 2.9 K", "- 2"}},
        {s.made, {"created", "+ 100", "+ 100", "+ 1"}, {"./docs/new", "created", "+ 100", "+ 1"}},
        // The list's size is the total, subfolders included.
        {s.src, {"changed", "+ 2.00 MB", "+ 1.50 MB", "+ 2"}, {"./src", "changed", "+ 2.00 MB", "+ 2"}},
        // Subfolders only: nothing of its own, the tree's zero is an em dash, the list's "-".
        {s.docs, {"subfolders changed", "- 2.8 K", dash, dash}, {"./docs", "subfolders changed", "- 2.8 K", "-"}},
        // A difference present but 0.
        {s.leaf, {"changed", "+ 10", "+ 10", dash}, {"./src/deep/leaf", "changed", "+ 10", "-"}},
    };
    for (const Case& c : cases) {
        DProps tree, list;
        CompareTreeCells(c.item, texts, false, tree);
        CompareListCells(c.item, texts, false, list);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tree.GetString(std::to_string(i + 1)), c.tree[i]) << c.item->name << " tree " << i + 1;
            EXPECT_EQ(list.GetString(std::to_string(i)), c.list[i]) << c.item->name << " list " << i;
        }
        EXPECT_FALSE(tree.Has("0"));  // the tree shows its own label
    }

    // HTML: the blank between sign and amount never breaks; the zero texts stay as they are.
    DProps html;
    CompareTreeCells(s.docs, texts, true, html);
    EXPECT_EQ(html.GetString("2"), std::string("-") + kNoBreakSpace + "2.8" + kNoBreakSpace + "K");
    EXPECT_EQ(html.GetString("3"), dash);
    EXPECT_EQ(std::string(kEmDash), "\xE2\x80\x94");  // UTF-8, not a code-page byte
}

TEST(CompareRows, ErrorsAndMissingRecordsShowNoDifferences) {
    Sample s;
    const CompareTexts texts = EnglishTexts();
    s.src->props.Put("error", "13");
    s.src->props.Put("error.text", "Permission denied");
    DProps tree, list;
    CompareTreeCells(s.src, texts, false, tree);
    CompareListCells(s.src, texts, false, list);
    EXPECT_EQ(tree.GetString("1"), "Permission denied");
    EXPECT_EQ(tree.GetString("1+"), "2");
    EXPECT_FALSE(tree.Has("3"));
    EXPECT_EQ(list.GetString("1"), "Permission denied");
    EXPECT_EQ(CompareStatusColour(s.src), MakeColour(0xC0, 0, 0));

    s.made->DropRecord();
    DProps bare;
    CompareTreeCells(s.made, texts, false, bare);
    for (const char* cell : {"1", "2", "3", "4"}) EXPECT_EQ(bare.GetString(cell), "-") << cell;
}

TEST(CompareRows, ColoursFollowTheStatus) {
    Sample s;
    EXPECT_EQ(CompareStatusColour(s.root.get()), MakeColour(0x40, 0x40, 0x40));
    EXPECT_EQ(CompareStatusColour(s.src), MakeColour(0, 0, 0x80));
    EXPECT_EQ(CompareStatusColour(s.made), MakeColour(0, 0x80, 0));
    EXPECT_EQ(CompareStatusColour(s.old), MakeColour(0x80, 0, 0));
    EXPECT_EQ(CompareListRowBack(0), MakeColour(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(CompareListRowBack(1), MakeColour(0xFE, 0xFE, 0xFE));
    EXPECT_EQ(CompareListColumnColours(), "0,4210752,2105376");
}

TEST(CompareRows, ChangesTextNamesWhatChangedInTheFolderItself) {
    Sample s;
    const CompareTexts texts = EnglishTexts();
    EXPECT_EQ(CompareChangesText(s.src, texts), "size (+1.50 MB), number of files (+2), number of folders (-1)");
    EXPECT_EQ(CompareChangesText(s.leaf, texts), std::string("size (+10), number of files (") + kEmDash + ")");
    EXPECT_EQ(CompareChangesText(s.docs, texts), "subfolders changed");
    DItem* createdEmpty = AddResult(s.docs, "empty", kCreated, {});
    EXPECT_EQ(CompareChangesText(createdEmpty, texts), "created");
    EXPECT_EQ(CompareChangesText(s.old, texts), "size (-2.9 K), number of files (-2)");
}

TEST(CompareRows, ListShowsFoldersWithOwnChangesEachBeforeItsSubfolders) {
    Sample s;
    // The root is never listed, even with changes of its own; "docs" and "deep" changed only
    // below them.
    s.root->props.PutLong("flags", kBelowChanged | kFldFile);
    std::vector<std::string> names;
    for (const DItem* item : ChangedFolderRows(s.root.get())) names.push_back(item->name);
    EXPECT_EQ(names, (std::vector<std::string>{"old", "new", "src", "leaf"}));

    // An unchanged folder's subtree is not walked.
    std::unique_ptr<DItem> quiet(AddResult(nullptr, ".", 0, {}));
    DItem* still = AddResult(quiet.get(), "still", 0, {});
    AddResult(still, "hidden", kCreated, {});
    EXPECT_TRUE(ChangedFolderRows(quiet.get()).empty());
    EXPECT_TRUE(ChangedFolderRows(nullptr).empty());
}

TEST(CompareRows, SortKeysFlipOnTheSameColumnAndStartDescendingForDifferences) {
    const struct {
        int current, column, next;
    } cases[] = {{-1, 1, 1}, {1, 1, -1}, {-1, 2, 2}, {2, 2, -2}, {1, 3, -3}, {-3, 3, 3}, {3, 4, -4}};
    for (const auto& c : cases) EXPECT_EQ(NextCompareSortKey(c.current, c.column), c.next) << c.current << "," << c.column;
}

TEST(CompareRows, ListSortsByEachColumnWithThePathBreakingTies) {
    std::setlocale(LC_COLLATE, "C");
    Sample s;
    std::vector<const DItem*> rows = ChangedFolderRows(s.root.get());
    auto names = [&] {
        std::vector<std::string> out;
        for (const DItem* item : rows) out.push_back(item->name);
        return out;
    };
    SortCompareRows(rows, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"new", "old", "src", "leaf"}));  // ./docs/new < ./docs/old < ./src < ./src/deep/leaf
    SortCompareRows(rows, -1);
    EXPECT_EQ(names(), (std::vector<std::string>{"leaf", "src", "old", "new"}));
    SortCompareRows(rows, 2);  // changed (1) before created (3) before deleted (4); equal status by path
    EXPECT_EQ(names(), (std::vector<std::string>{"src", "leaf", "new", "old"}));
    SortCompareRows(rows, -3);  // the largest growth first
    EXPECT_EQ(names(), (std::vector<std::string>{"src", "new", "leaf", "old"}));
    SortCompareRows(rows, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"old", "leaf", "new", "src"}));
}

TEST(CompareRows, ColumnWidthsFitSamplesTitlesAndStatusNames) {
    const CompareTexts texts = EnglishTexts();
    const FixedWidthMeasure list(7), titles(8);
    // status: "subfolders changed" 18 x 7 = 126 + 12; size: "+ 88.8 MB" 63 vs "Summary size" 96,
    // + 12 = 108, + 40; own size: "Size of files" 104 + 12 = 116 + 40; files: "+9999999" 56,
    // + 12 = 68 + 40.
    EXPECT_EQ(CompareTreeWidths({"Folders", "Changes", "Summary size", "Size of files", "Files"}, texts, list, titles),
              "100,138px,148px,156px,108px");
    // A long title takes its own tenth once it passes 400 pixels.
    const std::string longTitle(60, 'x');
    EXPECT_EQ(CompareListWidths({"Name", "Changes", longTitle, "Files"}, texts, list, titles),
              "1,138px,541px,108px");
}

TEST(CompareRows, ColumnTextsAreTrimmedAndPadded) {
    EXPECT_EQ(CompareColumnTexts("Folders,Changes, Files", "a,b,c,d"),
              (std::vector<std::string>{"Folders", "Changes", "Files", "d"}));
    EXPECT_EQ(CompareColumnTexts("", "a,b"), (std::vector<std::string>{"a", "b"}));
}
