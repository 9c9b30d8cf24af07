/*
 * Checks that FilterFile and MarkMatches agree on whether a file belongs to a category key. The
 * cases cover leaves, groups, md, sz, extension and application categories, plus branches and
 * unknown keys. ScannedStats builds an extended tree and scans five files first, so the extension
 * and application categories named by the cases already exist. MarkMatches can also collect every
 * category a file falls in, and must run on several threads without writing to the shared tree.
 */
#include <gtest/gtest.h>

#include <thread>

#include "StatsFixture.h"

using namespace statstest;

namespace {

// An extended object that has seen a few extensions, as after a scan.
struct ScannedStats {
    // desktop is declared before stats, so it is constructed first and destroyed after stats.
    FakeAssociations desktop;
    KVRStats stats;
    ScannedStats() {
        desktop.applications = {{"txt", "Editor"}, {"md", "Editor"}, {"jpg", "Viewer"}};
        Build(stats, true, &desktop);
        // The folder and its counters are discarded. Only the categories the scan created stay in
        // the tree.
        DItem folder("f");
        for (const char* name : {"a.txt", "b.md", "c.jpg", "README", "d.zzz"}) stats.ScanItem(&folder, File(name), "/");
    }
};

struct FilterCase {
    const char* key;
    EntryRecord file;
    bool matches;
};

// Application keys are hash-derived, so they are read from the scanned tree rather than written
// out. With the fixture's now at 2024-05-15, Day(2024, 5, 14) is yesterday and misses md.cuda.
std::vector<FilterCase> FilterCases(const KVRStats& stats) {
    const std::string editor = stats.AssociationCategory("Editor")->key;
    const std::string undefined = stats.AssociationCategory("Undefined association")->key;
    return {
        {"md.cuda", File("a.txt", 1, Now()), true},
        {"md.cuda", File("a.txt", 1, Day(2024, 5, 14)), false},
        {"md.lamo", File("a.txt", 1, Now()), true},  // a leaf with children matches by its own range
        {"md.cuda", File("a.txt", 1, 0), false},
        {"md.nope", File("a.txt", 1, Now()), false},
        {"sz.large", File("a", 60'000'000), true},
        {"sz.extra", File("a", 524'288'000), true},
        {"sz.null", File("a", 1), false},
        {"img.lossy", File("PHOTO.JPG"), true},
        {"img.lossy", File("photo.png"), false},
        {"img.ras", File("photo.png"), true},   // a group matches through its children
        {"images", File("plan.svg"), true},     // vector images sit beside the raster ones
        {"docs", File("code.cpp"), false},      // source codes are not documents
        {"doc.src", File("code.cpp"), true},
        {"tmp.temp", File("~report.doc"), true},
        {"tmp", File("~report.doc"), true},
        {"doc.docs", File("~report.doc"), true},
        {"tmp.temp", File("report.doc"), false},
        {"sys", File("setup.exe"), true},
        {"ext.txt", File("notes.TXT"), true},
        {"ext.txt", File("notes.md"), false},
        {"exten", File("a.n"), false},          // branches are not categories of files
        {"extended", File("a.nded"), false},
        {editor.c_str(), File("b.md"), true},   // an application holds its extensions' files
        {editor.c_str(), File("c.jpg"), false},
        {undefined.c_str(), File("README"), true},
        {undefined.c_str(), File("d.zzz"), true},
        {"section.types", File("a.txt"), false},
        {"no.such.key", File("a.txt"), false},
    };
}

// A file can match through the exact leaf, a group above it, or an application that holds its
// extension.
TEST(FilterTest, FilterFileAnswersForEveryKindOfCategory) {
    ScannedStats scanned;
    for (const FilterCase& c : FilterCases(scanned.stats))
        EXPECT_EQ(scanned.stats.FilterFile(c.key, c.file), c.matches) << c.key << " " << c.file.name;
}

TEST(FilterTest, MarkMatchesAgreesWithTheFilterAndCollectsTheFilesCategories) {
    ScannedStats scanned;
    const KVRStats& stats = scanned.stats;
    for (const FilterCase& c : FilterCases(stats)) {
        // Only FilterFile is checked against the exten and extended keys.
        if (std::string_view(c.key) == "exten" || std::string_view(c.key) == "extended") continue;
        EXPECT_EQ(stats.MarkMatches(c.file, c.key), c.matches) << c.key << " " << c.file.name;
    }

    std::vector<const DItem*> marks;
    // An unknown key never matches, so the call collects every category of ~x.txt modified now.
    // That gives six md keys, sz.small, doc.docs, tmp.temp, ext.txt and the Editor application, in
    // the order the test expects.
    EXPECT_FALSE(stats.MarkMatches(File("~x.txt", 10, Now()), "no.such.key", &marks));
    std::string keys;
    for (const DItem* node : marks) keys += node->key + " ";
    EXPECT_EQ(keys, "md.lamo md.lawe md.cuwe md.cuda md.year md.2years sz.small doc.docs tmp.temp ext.txt " +
                        stats.AssociationCategory("Editor")->key + " ");
    // Answering early stops collecting.
    EXPECT_TRUE(stats.MarkMatches(File("~x.txt", 10, Now()), "md.cuwe", &marks));
    EXPECT_EQ(marks.size(), 2u);
}

// Two threads run MarkMatches 1000 times each against the group docs. Every call must match, for
// 2000 in total, and the doc.docs props must stay byte-for-byte the same with no rule property
// added.
TEST(FilterTest, MarkMatchesLeavesTheSharedTreeUntouched) {
    ScannedStats scanned;
    const KVRStats& stats = scanned.stats;
    const std::string before = ToText(stats.FindCategory("doc.docs")->props);
    std::vector<std::thread> workers;
    std::atomic<int> matched{0};
    for (int t = 0; t < 2; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) matched += stats.MarkMatches(File("a.txt"), "docs") ? 1 : 0;
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(matched.load(), 2000);
    EXPECT_EQ(ToText(stats.FindCategory("doc.docs")->props), before);
    EXPECT_FALSE(stats.FindCategory("doc.docs")->props.Has("rule"));
}

// At the basic level there is no exten branch, so ext keys never match. Type categories still
// work, and README, having no extension, is in no document category.
TEST(FilterTest, BasicStatisticsKnowNoExtensionsOrApplications) {
    KVRStats stats;
    Build(stats, false);
    EXPECT_EQ(stats.FindCategory("exten"), nullptr);
    EXPECT_FALSE(stats.FilterFile("ext.txt", File("a.txt")));
    EXPECT_TRUE(stats.MarkMatches(File("a.txt"), "doc.docs"));
    EXPECT_FALSE(stats.MarkMatches(File("README"), "doc.docs"));
}

}  // namespace
