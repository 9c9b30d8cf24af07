// The duplicates dialog's rules without windows: what it keeps between openings, and the
// checks a file passes before it goes to the trash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dups/DupsFixtures.h"
#include "views/dups/DupsDeletion.h"
#include "views/dups/DupsDialogState.h"

namespace {

constexpr std::int64_t kTime = 1600000000;

TEST(DupsDialogState, LayoutAndPlacementReadWhatTheyWroteAndKeepDefaultsForTheRest) {
    struct Case {
        const char* text;
        bool preview;
        int tab;
        bool expanded;
    };
    for (const Case& c : {Case{"0,1,0", false, 1, false}, Case{"1,0,1", true, 0, true}, Case{"", true, 0, true},
                          Case{"x,7,", true, 0, true}, Case{" 0 , 1", false, 1, true}}) {
        const DupsDialogLayout layout = DupsDialogLayout::Parse(c.text);
        EXPECT_EQ(layout.previewVisible, c.preview) << c.text;
        EXPECT_EQ(layout.tab, c.tab) << c.text;
        EXPECT_EQ(layout.optionsExpanded, c.expanded) << c.text;
        EXPECT_EQ(DupsDialogLayout::Parse(layout.Text()).Text(), layout.Text());
    }

    const auto placement = DupsWindowPlacement::Parse("10,20,910,720,2");
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->Text(), "10,20,910,720,2");
    for (const char* bad : {"", "10,20,910,720", "10,20,10,720,0", "a,20,910,720,0", "10,20,910,10,0"})
        EXPECT_FALSE(DupsWindowPlacement::Parse(bad)) << bad;
}

TEST(DupsDialogState, RecentFoldersKeepTwentyNewestFirstAndLeaveListedOnesOutOfTheOffer) {
    DupsRecentList recent;
    recent.Load("/a| |/b|| /with blanks |/c");
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/a", "/b", " /with blanks ", "/c"}));

    recent.Add("/c");  // moves up
    recent.Add("/new");
    EXPECT_EQ(recent.Text(), "/new|/c|/a|/b| /with blanks ");
    for (int i = 0; i < 30; ++i) recent.Add("/f" + std::to_string(i));
    EXPECT_EQ(recent.Entries().size(), DupsRecentList::kCapacity);
    EXPECT_EQ(recent.Entries().front(), "/f29");

    recent.MarkOpen("/f29", true);
    recent.MarkOpen("/not an entry", true);
    EXPECT_EQ(recent.Available().size(), DupsRecentList::kCapacity - 1);
    EXPECT_EQ(recent.Available().front(), "/f28");
    recent.MarkOpen("/f29", false);
    EXPECT_EQ(recent.Available().front(), "/f29");
}

// Three copies of one content, two of another, found by a content search.
class DupsDeletionRules : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Folder("x");
        tree.Folder("y");
        for (const char* name : {"x/a1.dat", "y/a2.dat", "y/a3.dat"}) WriteFile(tree.Path(name), Pattern(5000, 'a'), kTime);
        for (const char* name : {"x/b1.txt", "y/b2.txt"}) WriteFile(tree.Path(name), Pattern(3000, 'b'), kTime);
        SearchOptions options;
        options.content = 1;
        ASSERT_TRUE(RunSearch(engine, options, {tree.Root()}));
        model = DupsResultModel::FromEngine(engine);
        ASSERT_EQ(model->GroupCount(), 2);
    }
    void TearDown() override { ResetGlobalSettings(); }

    int FileIndex(const std::string& relative) const {
        for (int i = 0; i < model->FileCount(); ++i)
            if (model->File(i).path == tree.Path(relative)) return i;
        return -1;
    }
    std::string Check(const std::vector<std::string>& chosen, const std::string& relative, bool everyCopy = false) {
        std::vector<int> files;
        for (const std::string& name : chosen) files.push_back(FileIndex(name));
        const DupsDeletionPlan plan = PlanDeletion(*model, files);
        DupsDeletionCheck check(*model, plan, everyCopy, [this](const DupsHashInput& input) {
            ++hashed;
            return HashWholeFiles({input}).front();
        });
        return check.Check(tree.Path(relative));
    }

    TempTree tree;
    KVRDuplicates engine;
    std::unique_ptr<DupsResultModel> model;
    int hashed = 0;
};

TEST_F(DupsDeletionRules, APlanNamesTheGroupsThatWouldLoseEveryCopy) {
    const DupsDeletionPlan some = PlanDeletion(*model, {FileIndex("x/a1.dat"), FileIndex("x/a1.dat"), FileIndex("y/b2.txt")});
    EXPECT_EQ(some.files.size(), 2u);
    EXPECT_TRUE(some.groupsLosingEveryCopy.empty());

    // A copy already in the trash counts as gone.
    model->MarkTrashed(FileIndex("x/b1.txt"));
    const DupsDeletionPlan last = PlanDeletion(*model, {FileIndex("y/b2.txt"), FileIndex("x/b1.txt")});
    EXPECT_EQ(last.files, std::vector<int>{FileIndex("y/b2.txt")});
    ASSERT_EQ(last.groupsLosingEveryCopy.size(), 1u);
    EXPECT_EQ(last.groupsLosingEveryCopy[0], model->File(FileIndex("y/b2.txt")).group);
}

TEST_F(DupsDeletionRules, AFileStillAsFoundWithACopyLeftMayGo) {
    EXPECT_EQ(Check({"x/a1.dat"}, "x/a1.dat"), "");
    EXPECT_EQ(hashed, 2);  // the file and the copy that stays
}

TEST_F(DupsDeletionRules, StaleResultsKeepTheFile) {
    // Grown since the search.
    WriteFile(tree.Path("x/a1.dat"), Pattern(5001, 'a'), kTime);
    EXPECT_NE(Check({"x/a1.dat"}, "x/a1.dat"), "");
    // Same size and time, other content: only reading it tells.
    std::string other = Pattern(3000, 'b');
    other[1234] ^= 1;
    WriteFile(tree.Path("x/b1.txt"), other, kTime);
    EXPECT_NE(Check({"x/b1.txt"}, "x/b1.txt"), "");
}

TEST_F(DupsDeletionRules, TheLastCopyStaysUnlessEveryCopyWasConfirmed) {
    // The only other copy changed: this one is the last.
    WriteFile(tree.Path("y/b2.txt"), Pattern(3000, 'c'), kTime);
    EXPECT_NE(Check({"x/b1.txt"}, "x/b1.txt"), "");
    // One other copy gone, one left.
    ::unlink(tree.Path("y/a2.dat").c_str());
    EXPECT_EQ(Check({"x/a1.dat"}, "x/a1.dat"), "");
    EXPECT_NE(Check({"x/a1.dat", "y/a3.dat"}, "x/a1.dat"), "");
    // Every copy chosen, and confirmed: the person asked for it.
    EXPECT_NE(Check({"x/a1.dat", "y/a2.dat", "y/a3.dat"}, "x/a1.dat"), "");
    EXPECT_EQ(Check({"x/a1.dat", "y/a2.dat", "y/a3.dat"}, "x/a1.dat", true), "");
}

TEST_F(DupsDeletionRules, ACopySeenThroughAnotherPathIsNoCopy) {
    // "z" is "y" under another name: y/a2.dat and z/a2.dat are one file.
    ASSERT_EQ(::symlink(tree.Path("y").c_str(), tree.Path("z").c_str()), 0);
    EXPECT_TRUE(SameDirectoryEntry(tree.Path("y/a2.dat"), tree.Path("z/a2.dat")));
    EXPECT_FALSE(SameDirectoryEntry(tree.Path("y/a2.dat"), tree.Path("y/a3.dat")));
    // A hard link elsewhere is a second entry: the content stays when one goes.
    ASSERT_EQ(::link(tree.Path("y/a2.dat").c_str(), tree.Path("x/a2.dat").c_str()), 0);
    EXPECT_FALSE(SameDirectoryEntry(tree.Path("y/a2.dat"), tree.Path("x/a2.dat")));

    // Results that list one file under both names never let either go as a duplicate.
    T4REC y, z;
    y.name = tree.Path("y");
    z.name = tree.Path("z");
    T4REC viaY, viaZ;
    for (T4REC* file : {&viaY, &viaZ}) {
        file->parent = file == &viaY ? &y : &z;
        file->name = "a2.dat";
        file->entry = std::make_unique<EntryRecord>();
        file->entry->size = 5000;
        file->entry->modified = LocalFileTimeFromUnix(kTime);
    }
    T4GROUP group;
    group.id = 1;
    group.files = {&viaY, &viaZ};
    model = DupsResultModel::FromLists({&group}, {});
    EXPECT_NE(Check({"y/a2.dat"}, "y/a2.dat"), "");
    EXPECT_NE(Check({"z/a2.dat"}, "z/a2.dat"), "");
}

}  // namespace
