/*
 * Runs KVRDuplicates searches over temporary trees and checks the groups, counts, report and
 * progress they produce. RunSearch writes the chosen SearchOptions into the global settings,
 * clears the system folders, sets the search folders and optionally lends a counting file system
 * and a recording display before calling the blocking Search. The fixture gives every test a fresh
 * tree and engine, and resets the global settings after it. Tests cover the grouping criteria,
 * empty and system-folder exclusions, the content check, folders reached twice through nesting or
 * links, hard links, cancellation, progress stages, group naming and order, folder totals, the
 * statistics filter and group checksums.
 */
#include <xxhash.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "DupsFixtures.h"
#include "stats/KVRStats.h"

namespace {

class DupsSearch : public ::testing::Test {
protected:
    // SearchOptions::Apply writes into the global settings, so they are reset to keep one test's
    // options out of the next.
    void TearDown() override { ResetGlobalSettings(); }

    TempTree tree;
    KVRDuplicates engine;
};

// Every file gets this modification time unless a test shifts it, so the time criterion matches by
// default.
constexpr std::int64_t kTime = 1600000000;

}  // namespace

// Equal sizes always; extension, time and name as chosen.
TEST_F(DupsSearch, EqualSizeFilesGroupOnlyWhenTheChosenCriteriaAgree) {
    tree.Folder("f");
    WriteFile(tree.Path("f/a.txt"), "0123456789", kTime);
    WriteFile(tree.Path("f/b.txt"), "abcdefghij", kTime);      // same extension and time
    WriteFile(tree.Path("f/c.log"), "0123456789", kTime);      // other extension
    WriteFile(tree.Path("f/d.txt"), "0123456789", kTime + 60);  // other time
    WriteFile(tree.Path("f/e.txt"), "01234", kTime);           // other size

    struct Case {
        SearchOptions options;
        std::vector<PathGroup> groups;
    };
    // sizeOnly turns off extension and time. extOnly turns extension back on. The defaults use
    // size, extension and time, and withContent adds content.
    SearchOptions sizeOnly;
    sizeOnly.ext = sizeOnly.time = 0;
    SearchOptions extOnly = sizeOnly;
    extOnly.ext = 1;
    SearchOptions defaults;
    SearchOptions withContent;
    withContent.content = 1;
    // Size alone groups all four 10-byte files. Adding extension drops c.log, and adding time
    // drops d.txt as well. Content then parts a.txt from b.txt, which leaves no pair at all.
    const Case cases[] = {
        {sizeOnly, {{"f/a.txt", "f/b.txt", "f/c.log", "f/d.txt"}}},
        {extOnly, {{"f/a.txt", "f/b.txt", "f/d.txt"}}},
        {defaults, {{"f/a.txt", "f/b.txt"}}},
        {withContent, {}},
    };
    // One engine serves every case, and each Search replaces the groups of the previous one.
    for (const Case& c : cases) {
        ASSERT_TRUE(RunSearch(engine, c.options, {tree.Path("f")}));
        EXPECT_EQ(GroupsOf(engine, tree), c.groups);
    }
    // All five files count as processed, including e.txt, which groups with none.
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 5);
}

// By default empty files are excluded before they are counted, so nothing is processed. With the
// exclusion off, three empty files have equal (empty) content and form one group even with the
// content check on.
TEST_F(DupsSearch, EmptyFilesGroupOnlyWithoutTheirExclusion) {
    tree.Folder("e");
    for (const char* name : {"e/x.dat", "e/y.dat", "e/z.dat"}) WriteFile(tree.Path(name), "", kTime);
    SearchOptions options;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("e")}));
    EXPECT_EQ(engine.GroupCount(), 0);
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 0);

    options.excEmpty = 0;
    options.content = 1;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("e")}));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"e/x.dat", "e/y.dat", "e/z.dat"}}));
}

// Same as the content-check test, but through a whole search: 4.bin is read once, and the three
// equal files form the only group.
TEST_F(DupsSearch, ContentSearchReadsADifferingFileForOneChunk) {
    tree.Folder("c");
    const std::string same = Pattern(200 * 1024, 'k');
    std::string other = same;
    other[0] = 'Z';
    for (const char* name : {"c/1.bin", "c/2.bin", "c/3.bin"}) WriteFile(tree.Path(name), same, kTime);
    WriteFile(tree.Path("c/4.bin"), other, kTime);

    SearchOptions options;
    options.content = 1;
    options.name = 0;
    CountingFileSystem counting;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("c")}, &counting));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"c/1.bin", "c/2.bin", "c/3.bin"}}));
    EXPECT_EQ(counting.reads[tree.Path("c/4.bin")], 1);
    // The name criterion is off, so the result type is "similar"; with all five criteria on, as
    // the next test shows, it is "duplicate".
    EXPECT_EQ(engine.State().GetString("type"), "similar");
    // files.found counts the files in groups (3), while files.processed counts every file listed
    // (4).
    EXPECT_EQ(engine.State().GetInt64("files.found"), 3);
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 4);
    EXPECT_GT(engine.State().GetInt64("time"), 0);
}

TEST_F(DupsSearch, AllFiveCriteriaMakeTheResultDuplicates) {
    tree.Folder("a");
    tree.Folder("b");
    WriteFile(tree.Path("a/same.txt"), "content", kTime);
    WriteFile(tree.Path("b/same.txt"), "content", kTime);
    SearchOptions options;
    options.name = options.content = 1;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("a"), tree.Path("b")}));
    EXPECT_EQ(engine.State().GetString("type"), "duplicate");
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"a/same.txt", "b/same.txt"}}));
}

// Searches without the content criterion never open a file.
TEST_F(DupsSearch, SearchesWithoutContentTouchNoFileContent) {
    // The two same.doc files share size, name, extension and time but not content. Options listed
    // as {size, ext, time, name} are size with name, size with time, and size with extension, with
    // content left at 0. Each groups the pair without one open.
    tree.Folder("n");
    tree.Folder("n/x");
    WriteFile(tree.Path("n/same.doc"), "1234", kTime);
    WriteFile(tree.Path("n/x/same.doc"), "5678", kTime);
    for (SearchOptions options : {SearchOptions{1, 0, 0, 1}, SearchOptions{1, 0, 1, 0}, SearchOptions{1, 1, 0, 0}}) {
        CountingFileSystem counting;
        ASSERT_TRUE(RunSearch(engine, options, {tree.Path("n")}, &counting));
        EXPECT_EQ(engine.GroupCount(), 1);
        EXPECT_EQ(counting.TotalOpens(), 0);
    }
}

TEST_F(DupsSearch, AFileDeletedBeforeTheContentCheckJoinsNoGroup) {
    tree.Folder("d");
    const std::string same = Pattern(1000, 'd');
    for (const char* name : {"d/a", "d/b", "d/c"}) WriteFile(tree.Path(name), same, kTime);
    CountingFileSystem counting;
    const std::string victim = tree.Path("d/b");
    // The victim is deleted at its first open during the content check. It is dropped, while a and
    // c still group.
    counting.beforeOpen = [victim](const std::string& path) {
        if (path == victim) ::unlink(victim.c_str());
    };
    SearchOptions options;
    options.content = 1;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("d")}, &counting));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"d/a", "d/c"}}));
}

// top/sub lies inside top, so only top is searched. Its two files are counted once each, and the
// report names the one folder with the built-in texts.
TEST_F(DupsSearch, AFolderListedWithItsSubfolderIsSearchedOnce) {
    tree.Folder("top");
    tree.Folder("top/sub");
    WriteFile(tree.Path("top/a.txt"), "xyz", kTime);
    WriteFile(tree.Path("top/sub/a.txt"), "xyz", kTime);
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("top/sub"), tree.Path("top")}));
    EXPECT_EQ(engine.SearchedFolders(), std::vector<std::string>{tree.Path("top")});
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"top/a.txt", "top/sub/a.txt"}}));
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 2);
    const DupsCompletionReport report = engine.CompletionReport();
    EXPECT_EQ(report.text, "2 files has been processed  in folder " + tree.Path("top") +
                               ".<br/><b>2 similar files found.</b>");
}

// A folder and a link to it (or to a folder inside it) are one folder: walked twice, every
// file would be offered as its own duplicate, and trashing "the copy" would lose the file.
TEST_F(DupsSearch, AFolderAndALinkToItAreSearchedOnce) {
    // Each case reaches data twice: through a link to it (in either order), through a link to its
    // subfolder, or with a trailing slash. Every case must come down to one searched folder, three
    // processed files and the a/b pair.
    for (const char* folder : {"data", "data/sub"}) tree.Folder(folder);
    WriteFile(tree.Path("data/a"), "abc", kTime);
    WriteFile(tree.Path("data/b"), "abc", kTime);
    WriteFile(tree.Path("data/sub/c"), "unique", kTime);
    const std::string toData = tree.Link(tree.Path("data"), "to-data");
    const std::string toSub = tree.Link(tree.Path("data/sub"), "to-sub");
    const std::vector<std::vector<std::string>> cases = {
        {tree.Path("data"), toData},
        {toData, tree.Path("data")},
        {toSub, tree.Path("data")},
        {tree.Path("data"), toSub, tree.Path("data/")},
    };
    for (const auto& folders : cases) {
        SCOPED_TRACE(folders.front());
        ASSERT_TRUE(RunSearch(engine, SearchOptions{}, folders));
        ASSERT_EQ(engine.SearchedFolders().size(), 1u);
        EXPECT_EQ(engine.State().GetInt64("files.processed"), 3);
        ASSERT_EQ(engine.GroupCount(), 1);
        EXPECT_EQ(engine.GroupAt(0)->count, 2);
    }
}

// Names of one file are never duplicates of each other: a group of links alone is no group,
// and beside a real copy the file is one entry that lists its other names.
TEST_F(DupsSearch, HardLinksOfOneFileAreOneEntry) {
    // only.bin has three names and no copy, so it forms no group. orig.txt has two names and one
    // real copy, copy.txt. All six names count as processed, yet the only group holds two entries.
    for (const char* folder : {"h", "h/sub"}) tree.Folder(folder);
    WriteFile(tree.Path("h/only.bin"), "linked only", kTime);
    tree.HardLink("h/only.bin", "h/only-again.bin");
    tree.HardLink("h/only.bin", "h/sub/only.bin");
    WriteFile(tree.Path("h/orig.txt"), "has a copy", kTime);
    tree.HardLink("h/orig.txt", "h/sub/orig.txt");
    WriteFile(tree.Path("h/copy.txt"), "has a copy", kTime);

    SearchOptions withContent;
    withContent.content = 1;
    for (const SearchOptions& options : {SearchOptions{}, withContent}) {
        ASSERT_TRUE(RunSearch(engine, options, {tree.Path("h")}));
        EXPECT_EQ(engine.State().GetInt64("files.processed"), 6);
        ASSERT_EQ(engine.GroupCount(), 1);
        const T4GROUP& group = *engine.GroupAt(0);
        ASSERT_EQ(group.files.size(), 2u);
        const T4REC* linked = nullptr;
        const T4REC* copy = nullptr;
        // Sorts the two entries by HasOtherNames; the ASSERT after it requires exactly one of each
        // kind.
        for (const T4REC* file : group.files) (file->HasOtherNames() ? linked : copy) = file;
        ASSERT_TRUE(linked && copy);
        EXPECT_EQ(Relative(tree, RecordPath(*copy)), "h/copy.txt");
        EXPECT_EQ(linked->links, 2u);
        ASSERT_EQ(linked->otherNames.size(), 1u);
        // Which of the two names is the entry's own and which is the other name depends on the
        // walk, so they are compared as a set.
        const std::set<std::string> names = {Relative(tree, RecordPath(*linked)),
                                             Relative(tree, linked->otherNames.front())};
        EXPECT_EQ(names, (std::set<std::string>{"h/orig.txt", "h/sub/orig.txt"}));
    }
}

// One file found is still a file processed: the report says so, not "No files found".
TEST_F(DupsSearch, ASingleFileCountsAsProcessed) {
    tree.Folder("one");
    WriteFile(tree.Path("one/only.txt"), "abc", kTime);
    // With one file there can be no group, yet processed is 1 and the report is informational text
    // about processed files.
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("one")}));
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 1);
    const DupsCompletionReport report = engine.CompletionReport();
    EXPECT_TRUE(report.information);
    EXPECT_EQ(report.text.rfind("1 files has been processed", 0), 0u) << report.text;
}

// beforeRead calls Break on every read, so cancellation is asked for during the first read of the
// content check. The search runs in the background through Start and is polled until it stops.
TEST_F(DupsSearch, CancelDuringTheContentCheckEndsWithoutResults) {
    tree.Folder("k");
    const std::string same = Pattern(300000, 'k');
    for (const char* name : {"k/a", "k/b", "k/c"}) WriteFile(tree.Path(name), same, kTime);
    CountingFileSystem counting;
    RecordingDisplay display;
    counting.beforeRead = [this](const std::string&) { engine.Break(); };

    SearchOptions options;
    options.content = 1;
    // Set up by hand instead of with RunSearch, because RunSearch calls the blocking Search and
    // this test needs Start.
    options.Apply();
    DProps noSystemFolders;
    engine.SetSystemFolders(noSystemFolders);
    engine.SetSearchFolders({tree.Path("k")});
    engine.State().PutPointer("fs", &counting);
    engine.State().PutPointer("progress", &display);
    ASSERT_TRUE(engine.Start());
    while (engine.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    EXPECT_EQ(engine.Result(), 0) << "a cancelled search shows no completion report";
    EXPECT_EQ(engine.GroupCount(), 0);
    EXPECT_EQ(engine.State().GetInt64("files.found"), 0);
    // Fewer bytes than the file size show that reading stopped before a was finished.
    EXPECT_LT(counting.bytes[tree.Path("k/a")], same.size());
    const std::vector<std::string> stages = display.Stages();
    ASSERT_FALSE(stages.empty());
    // The last stage line announces the cancel, and the last line's count slot shows the wait
    // text.
    EXPECT_EQ(stages.back(), "Cancelling processing...");
    EXPECT_EQ(display.lines.back().status2, "Please wait...");
}

TEST_F(DupsSearch, ProgressAnnouncesEveryStageInOrder) {
    tree.Folder("p");
    WriteFile(tree.Path("p/a"), "same", kTime);
    WriteFile(tree.Path("p/b"), "same", kTime);
    RecordingDisplay display;
    SearchOptions options;
    options.content = 1;
    // No file system is lent, so the content check reads through the engine's own file system.
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("p")}, nullptr, &display));
    // Stages are the status1 lines in the order received: scan, parameters, content, lists.
    EXPECT_EQ(display.Stages(), (std::vector<std::string>{"Scanning disk...", "Analyzing files parameters...",
                                                          "Checking content of the files...", "Building lists..."}));
    EXPECT_TRUE(display.lines.back().hasStatus2);
    EXPECT_EQ(display.lines.back().status2, "") << "the lists stage empties the count line";
    const auto countLine = std::find_if(display.lines.begin(), display.lines.end(), [](const auto& line) {
        return line.hasStatus2 && line.status2 == "Processed 2 files...";
    });
    // The count line must appear at some point, since later lines replace it.
    EXPECT_NE(countLine, display.lines.end()) << "the last count of the content check";
}

// Groups are numbered in key order; a group takes the shortest name longer than its
// extension plus two; its files run by folder, then name, both descending.
TEST_F(DupsSearch, GroupsAreNumberedNamedAndOrdered) {
    // Four 5-byte .txt files (two in g/a, two in g/b) and two 7-byte .dat files. Under the default
    // options they make two groups.
    for (const char* folder : {"g", "g/a", "g/b"}) tree.Folder(folder);
    WriteFile(tree.Path("g/a/longer-name.txt"), "12345", kTime);
    WriteFile(tree.Path("g/b/short.txt"), "12345", kTime);
    WriteFile(tree.Path("g/b/x.txt"), "12345", kTime);
    WriteFile(tree.Path("g/a/zzzzzzzz.txt"), "12345", kTime);
    WriteFile(tree.Path("g/a/p.dat"), "1234567", kTime);
    WriteFile(tree.Path("g/b/q.dat"), "1234567", kTime);
    SearchOptions options;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("g")}));

    ASSERT_EQ(engine.GroupCount(), 2);
    const T4GROUP* first = engine.GroupAt(0);
    const T4GROUP* second = engine.GroupAt(1);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(second->id, 2);
    // Group ids count from 1 in ascending key order, and indexes outside 0..count-1 give nullptr.
    EXPECT_LT(first->files[0]->key, second->files[0]->key);
    EXPECT_EQ(engine.GroupAt(2), nullptr);
    EXPECT_EQ(engine.GroupAt(-1), nullptr);

    // The four-file group is the .txt one, whichever index it has.
    const T4GROUP* text = first->count == 4 ? first : second;
    // "txt" is 3 long, so a name must be longer than 5. x.txt is exactly 5 and is skipped. Of
    // short.txt (9), zzzzzzzz.txt (12) and longer-name.txt (15), the shortest wins.
    EXPECT_EQ(text->name, "short.txt") << "x.txt is too short; each later name shorter than the name so far replaces it";
    EXPECT_EQ(text->secondText, "txt");
    // Size is the total of the group: 4 files of 5 bytes make 20.
    EXPECT_EQ(text->size, 20);
    std::vector<std::string> order;
    for (const T4REC* file : text->files) order.push_back(Relative(tree, RecordPath(*file)));
    // Folder descending puts g/b before g/a. Name descending then puts x.txt before short.txt and
    // zzzzzzzz.txt before longer-name.txt.
    EXPECT_EQ(order, (std::vector<std::string>{"g/b/x.txt", "g/b/short.txt", "g/a/zzzzzzzz.txt", "g/a/longer-name.txt"}));
    for (const T4REC* file : text->files) {
        EXPECT_EQ(file->group, text);
        EXPECT_EQ(file->entry->tail[1], file->key) << "the entry carries its grouping key";
    }
}

// The two 3-byte 1.txt files make one group, and the three 5-byte files make another. h/a holds 3
// + 5 = 8 bytes in 2 duplicates, and h/b holds 3 + 5 + 5 = 13 bytes in 3.
TEST_F(DupsSearch, FolderListCountsTheDuplicatesOfEachFolder) {
    for (const char* folder : {"h", "h/a", "h/b"}) tree.Folder(folder);
    WriteFile(tree.Path("h/a/1.txt"), "111", kTime);
    WriteFile(tree.Path("h/a/2.txt"), "22222", kTime);
    WriteFile(tree.Path("h/b/1.txt"), "111", kTime);
    WriteFile(tree.Path("h/b/2.txt"), "22222", kTime);
    WriteFile(tree.Path("h/b/3.txt"), "22222", kTime);
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("h")}));

    ASSERT_EQ(engine.FolderCount(), 2);
    EXPECT_EQ(engine.FolderAt(2), nullptr);
    std::map<std::string, const T4GROUP*> folders;
    // Folders are keyed by relative name, so the checks do not depend on their order in the list.
    for (int i = 0; i < engine.FolderCount(); ++i) folders[Relative(tree, engine.FolderAt(i)->name)] = engine.FolderAt(i);
    ASSERT_TRUE(folders.count("h/a") && folders.count("h/b"));
    EXPECT_EQ(folders["h/a"]->count, 2);
    EXPECT_EQ(folders["h/a"]->size, 8);
    EXPECT_EQ(folders["h/b"]->count, 3);
    EXPECT_EQ(folders["h/b"]->size, 13);
    EXPECT_EQ(RecordPath(*folders["h/b"]->folder), tree.Path("h/b"));
    // The flat duplicates list holds all five files from both groups.
    EXPECT_EQ(engine.Duplicates().size(), 5u);
    EXPECT_EQ(engine.FolderAt(0)->secondText, engine.Duplicates()[0]->name) << "first file met in it";
}

TEST_F(DupsSearch, TheStatisticsFilterNarrowsTheFiles) {
    tree.Folder("s");
    for (const char* name : {"s/a.jpg", "s/b.jpg", "s/c.txt", "s/d.txt"}) WriteFile(tree.Path(name), "pixels", kTime);
    KVRStats stats;
    ASSERT_TRUE(stats.BuildCategories(false));
    ASSERT_TRUE(stats.PrepareRanges());
    engine.State().PutPointer("filter", &stats);
    engine.State().Put("filter.id", "img.lossy");
    SearchOptions sizeOnly;
    sizeOnly.ext = 0;
    ASSERT_TRUE(RunSearch(engine, sizeOnly, {tree.Path("s")}));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"s/a.jpg", "s/b.jpg"}}));
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 2);
}

TEST_F(DupsSearch, SystemFoldersAreLeftOutWhenAsked) {
    for (const char* folder : {"r", "r/sys", "r/home"}) tree.Folder(folder);
    WriteFile(tree.Path("r/sys/a"), "abc", kTime);
    WriteFile(tree.Path("r/home/a"), "abc", kTime);
    WriteFile(tree.Path("r/home/b"), "abc", kTime);
    DProps system;
    system.Put("1", tree.Path("r/sys"));

    SearchOptions options;
    options.excSystem = 1;
    options.Apply();
    // The system folders are set once and stay in effect for both searches below.
    engine.SetSystemFolders(system);
    // Whether r/sys is reached from r or named directly, it is left out, and only the pair in
    // r/home groups.
    for (const std::vector<std::string>& folders : {std::vector<std::string>{tree.Path("r")},
                                                    std::vector<std::string>{tree.Path("r/sys"), tree.Path("r/home")}}) {
        engine.SetSearchFolders(folders);
        ASSERT_TRUE(engine.Search());
        EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"r/home/a", "r/home/b"}}));
    }
    // Changes only this one setting in the global settings; the other options stay as Apply wrote
    // them.
    GlobalSettings().PutLong("dups.exc.system", 0);
    engine.SetSearchFolders({tree.Path("r")});
    ASSERT_TRUE(engine.Search());
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"r/home/a", "r/home/b", "r/sys/a"}}));
}

// A link and its target are one file; deleting the target as a "copy" would lose it.
TEST_F(DupsSearch, LinksAreNotFiles) {
    // link.txt links to target.txt, and folder-link links to l/real. The search uses size and
    // content only. Neither link is listed as a file of its own, so the group holds target.txt and
    // real/copy.txt alone.
    tree.Folder("l");
    WriteFile(tree.Path("l/target.txt"), "0123456789", kTime);
    tree.Link(tree.Path("l/target.txt"), "l/link.txt");
    tree.Folder("l/real");
    tree.Link(tree.Path("l/real"), "l/folder-link");
    WriteFile(tree.Path("l/real/copy.txt"), "0123456789", kTime);
    SearchOptions options;
    options.ext = options.time = 0;
    options.content = 1;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("l")}));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"l/real/copy.txt", "l/target.txt"}}));
}

TEST_F(DupsSearch, GroupChecksumsAreTheLowBitsOfTheContentHash) {
    tree.Folder("h");
    const std::string a = Pattern(100000, 'a');
    WriteFile(tree.Path("h/1"), a, kTime);
    WriteFile(tree.Path("h/2"), a, kTime);
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("h")}));
    ASSERT_EQ(engine.GroupCount(), 1);
    // Without the content check no hash exists, so the shown checksum is 0.
    EXPECT_EQ(engine.GroupAt(0)->files[0]->ShownChecksum(), 0u) << "no content check ran";

    // Index 0 is the only group, so index 1 fails. The filled checksums are the low 32 bits of the
    // low half of the 128-bit hash.
    ASSERT_TRUE(engine.ComputeGroupChecksums(0));
    EXPECT_FALSE(engine.ComputeGroupChecksums(1));
    const auto expected = static_cast<std::uint32_t>(XXH3_128bits(a.data(), a.size()).low64);
    for (const T4REC* file : engine.GroupAt(0)->files) EXPECT_EQ(file->ShownChecksum(), expected);
}

// A missing folder stays in the searched list but adds no files, and the search still succeeds.
TEST_F(DupsSearch, AMissingFolderContributesNothing) {
    tree.Folder("m");
    WriteFile(tree.Path("m/a"), "x", kTime);
    WriteFile(tree.Path("m/b"), "x", kTime);
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("missing"), tree.Path("m")}));
    EXPECT_EQ(engine.GroupCount(), 1);
    EXPECT_EQ(engine.SearchedFolders().size(), 2u);
}

// A folder the user names may be a link; it is followed, and it is a system folder when it
// leads into one.
TEST_F(DupsSearch, AFolderNamedThroughALinkIsSearched) {
    // Found files are shown through the link name, as t/data-link/a.
    for (const char* folder : {"t", "t/data", "t/sys"}) tree.Folder(folder);
    for (const char* name : {"t/data/a", "t/data/b", "t/sys/a", "t/sys/b"}) WriteFile(tree.Path(name), "abc", kTime);
    tree.Link(tree.Path("t/data"), "t/data-link");
    tree.Link(tree.Path("t/sys"), "t/sys-link");
    SearchOptions options;
    ASSERT_TRUE(RunSearch(engine, options, {tree.Path("t/data-link")}));
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"t/data-link/a", "t/data-link/b"}}));

    // With system folders excluded, a link into t/sys counts as the system folder itself, so
    // nothing is processed.
    options.excSystem = 1;
    options.Apply();
    DProps system;
    system.Put("1", tree.Path("t/sys"));
    engine.SetSystemFolders(system);
    engine.SetSearchFolders({tree.Path("t/sys-link")});
    ASSERT_TRUE(engine.Search());
    EXPECT_EQ(engine.GroupCount(), 0);
    EXPECT_EQ(engine.State().GetInt64("files.processed"), 0);
}

// Folder names may hold the "|" that joins the folders in "path".
TEST_F(DupsSearch, FoldersGivenByNameMayHoldTheListSeparator) {
    // The "|" in the name must not split it into two folders.
    tree.Folder("a|b");
    WriteFile(tree.Path("a|b/1"), "same", kTime);
    WriteFile(tree.Path("a|b/2"), "same", kTime);
    ASSERT_TRUE(RunSearch(engine, SearchOptions{}, {tree.Path("a|b")}));
    EXPECT_EQ(engine.SearchedFolders(), std::vector<std::string>{tree.Path("a|b")});
    EXPECT_EQ(GroupsOf(engine, tree), (std::vector<PathGroup>{{"a|b/1", "a|b/2"}}));
}
