/*
 * Checks how KVRStats sorts one scanned file into categories: by extension and tilde rules, into
 * one size class, into overlapping md time ranges, and, at the extended level, into per-extension
 * and per-application categories built from FakeAssociations answers. Each test builds the
 * category tree with Build, scans EntryRecord files into a fresh DItem folder through ScanItem,
 * and reads the counters back with CountedKeys and Counted. The last tests drive the same scan
 * through OnCommand strings, and check that reset keeps the tree while Detach frees it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "StatsFixture.h"
#include "core/NameHash.h"

using namespace statstest;

namespace {

// Each case gives a file name and the exact string CountedKeys must return for it.
struct TypeCase {
    const char* name;
    const char* keys;  // the non-time categories the file is counted in, in key order
};

// Every file has size 1000 and time 0, so sz.small is always present and no md key appears, and
// the rest of the list shows which type rules fired. A new folder per case keeps counts from
// earlier cases out.
TEST(ClassifyTest, FileTypesBySizeExtensionAndTilde) {
    KVRStats stats;
    Build(stats, false);
    const TypeCase cases[] = {
        {"~report.doc", "doc.docs sz.small tmp.temp"},  // counted as a document and as temporary
        {"archive.tar.gz", "arc.unix sz.small"},        // the extension is the last one
        {"PHOTO.JPG", "img.lossy sz.small"},            // extensions are lower case
        {"README", "sz.small"},                         // no extension, no type
        {"notes.txt~", "sz.small tmp.temp"},            // "~" at the end of the extension
        {"page.~htm", "sz.small tmp.temp"},             // "~" at its start
        {"~lock.tmp", "sz.small tmp.temp"},             // both rules: counted once
        {"shell.exe", "sys sz.small"},
        {"model.odg", "img.vec sz.small"},              // list entries are trimmed
        {"script.perl", "doc.src sz.small"},
        {"debug.log", "sz.small tmp.temp"},             // listed twice, counted once
    };
    for (const TypeCase& c : cases) {
        DItem folder("f");
        EntryRecord file = File(c.name, 1000, 0);  // time 0: in no time category
        // The third argument is the folder path; the extended test shows it joined with the file
        // name for association lookups.
        ASSERT_TRUE(stats.ScanItem(&folder, file, "/data"));
        EXPECT_EQ(CountedKeys(folder), c.keys) << c.name;
        // Files that match two temporary rules, such as ~lock.tmp, or an extension listed twice,
        // such as debug.log, must still add one file to tmp.temp, not two.
        if (std::string(c.keys).find("tmp.temp") != std::string::npos) {
            EXPECT_EQ(Counted(folder, "tmp.temp").files, 1) << c.name;
        }
    }
}

}  // namespace

namespace {

// Zero bytes goes to sz.null, and each boundary value belongs to the larger class: 5'242'879 is
// small but 5'242'880 is medium. Time 0 keeps md keys out, so the size class is the only key
// expected.
TEST(ClassifyTest, EveryNonEmptyFileFallsInExactlyOneSizeClass) {
    KVRStats stats;
    Build(stats, false);
    const struct {
        std::uint64_t size;
        const char* sizeClass;
    } cases[] = {
        {0, "sz.null"},           {1, "sz.small"},          {5'242'879, "sz.small"},
        {5'242'880, "sz.medium"}, {52'428'800, "sz.large"}, {524'287'999, "sz.large"},
        {524'288'000, "sz.extra"},  // 500 MiB exactly belongs to the extra large class
        {524'288'001, "sz.extra"},
    };
    for (const auto& c : cases) {
        DItem folder("f");
        stats.ScanItem(&folder, File("data", c.size, 0), "/");
        EXPECT_EQ(CountedKeys(folder), c.sizeClass) << c.size;
    }
}

// The md ranges nest. A file modified now is in six keys at once, and each earlier date drops the
// narrowest remaining key. Day(2024, 4, 15) is still in md.lamo, but one unit earlier is not.
// Anything before Day(2022, 5, 15) goes only to md.old.
TEST(ClassifyTest, TimeCategoriesOverlapForRecentFiles) {
    KVRStats stats;
    Build(stats, false);  // now: Wednesday 2024-05-15, weeks start on Monday
    const struct {
        FileTime modified;
        const char* keys;
    } cases[] = {
        {Now(), "md.2years md.cuda md.cuwe md.lamo md.lawe md.year"},
        {Day(2024, 5, 13), "md.2years md.cuwe md.lamo md.lawe md.year"},  // Monday of this week
        {Day(2024, 5, 8), "md.2years md.lamo md.lawe md.year"},
        {Day(2024, 4, 15), "md.2years md.lamo md.year"},
        {Day(2024, 4, 15) - 1, "md.2years md.year"},
        {Day(2023, 5, 15), "md.2years md.year"},
        {Day(2022, 5, 15), "md.2years"},
        {Day(2022, 5, 15) - 1, "md.old"},
        {Day(2024, 5, 16), ""},  // tomorrow: a file from the future is in no range
        {0, ""},                 // no time
    };
    for (const auto& c : cases) {
        DItem folder("f");
        // Size 0 puts every file in sz.null, which sorts after the md keys.
        stats.ScanItem(&folder, File("x", 0, c.modified), "/");
        std::string keys = CountedKeys(folder);
        // When no md key precedes it, find misses the leading space and substr keeps the whole
        // string, so the next line empties it.
        keys = keys.substr(0, keys.find(" sz.null"));
        if (keys == "sz.null") keys.clear();
        EXPECT_EQ(keys, c.keys) << c.modified;
    }
}

// Counters add file counts and sizes but keep only the latest time. The three texts give 3 files
// and 100 + 250 + 50 = 400 bytes, dated 2023-06-01. The 2019 and 2020 files both fall in md.old,
// and the 2023 file falls in md.2years.
TEST(ClassifyTest, CountersAddSizesAndKeepTheLatestTime) {
    KVRStats stats;
    Build(stats, false);
    DItem folder("f");
    stats.ScanItem(&folder, File("a.txt", 100, Day(2019, 1, 1)), "/");
    stats.ScanItem(&folder, File("b.txt", 250, Day(2023, 6, 1)), "/");
    stats.ScanItem(&folder, File("c.txt", 50, Day(2020, 3, 1)), "/");
    EXPECT_EQ(Counted(folder, "doc.docs"), (CategoryCounter{3, 400, Day(2023, 6, 1)}));
    EXPECT_EQ(Counted(folder, "md.old").files, 2);
    EXPECT_EQ(Counted(folder, "md.2years"), (CategoryCounter{1, 250, Day(2023, 6, 1)}));
}

// FakeAssociations maps extensions to application and document names and counts lookups. The
// padded "  Viewer \t" checks that application names are trimmed before use.
TEST(ClassifyTest, ExtendedLevelCountsExtensionsAndApplications) {
    FakeAssociations desktop;
    desktop.applications = {{"a", "Editor"}, {"b", "Editor"}, {"jpg", "  Viewer \t"}};
    desktop.documents = {{"jpg", "JPEG image"}};
    KVRStats stats;
    Build(stats, true, &desktop);
    DItem folder("f");
    for (const char* name : {"one.a", "two.b", "three.a", "PHOTO.JPG", "README", "tool.exe", "blob.zzz"})
        ASSERT_TRUE(stats.ScanItem(&folder, File(name), "/data/in"));

    // One application reached from two extensions is one category listing both.
    DItem* editor = stats.AssociationCategory("Editor");
    // Editor counts one.a, three.a and two.b, hence 3 files.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->props.GetString("desc"), "*.a, *.b");
    EXPECT_EQ(editor->props.GetString("list"), "a | b");
    EXPECT_EQ(Counted(folder, editor->key).files, 3);
    // The application key is derived from NameHash of its name, cast to a signed 32-bit value,
    // with any minus sign dropped by llabs.
    EXPECT_EQ(editor->key, "ass." + std::to_string(std::llabs(static_cast<std::int32_t>(NameHash("Editor")))));

    DItem* jpg = stats.ExtensionCategory("jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->key, "ext.jpg");
    EXPECT_EQ(jpg->name, "jpg");
    EXPECT_EQ(jpg->props.GetString("display"), "extension 'jpg'");
    EXPECT_EQ(jpg->props.GetString("desc"), "JPEG image");
    EXPECT_EQ(jpg->props.GetString("assoc"), "Viewer");  // trimmed
    EXPECT_EQ(Counted(folder, "img.lossy").files, 1);

    // No extension: no extension category, but the "undefined" application.
    EXPECT_EQ(stats.ExtensionCategory(""), nullptr);
    // README has no extension, and zzz has no application in the fake, so both files are counted
    // under the undefined application. Only zzz enters its list.
    DItem* undefined = stats.AssociationCategory("Undefined association");
    ASSERT_NE(undefined, nullptr);
    EXPECT_EQ(undefined->props.GetString("list"), "zzz");  // README added no extension
    EXPECT_EQ(Counted(folder, undefined->key).files, 2);   // README and blob.zzz
    EXPECT_EQ(stats.ExtensionCategory("zzz")->props.GetString("desc"), "Undefined association");

    // System extensions never ask the desktop.
    EXPECT_EQ(stats.ExtensionCategory("exe")->props.GetString("assoc"), "System files");
    // The desktop was asked once per new extension, with the file's full path.
    EXPECT_EQ(desktop.applicationLookups, 4);  // a, b, jpg, zzz
    EXPECT_EQ(desktop.lastPath, "/data/in/blob.zzz");

    // Scanning more files of known extensions adds no categories and asks nobody.
    const int categories = stats.Root()->CountChildren(true);
    stats.ScanItem(&folder, File("four.b"), "/data");
    EXPECT_EQ(stats.Root()->CountChildren(true), categories);
    EXPECT_EQ(desktop.applicationLookups, 4);
    // two.b and four.b give the 2 files.
    EXPECT_EQ(Counted(folder, "ext.b").files, 2);
}

// Thirty extensions map to one application. The desc string grows with each new extension until a
// length limit, then ends with a single "...". The list property keeps every extension.
TEST(ClassifyTest, AssociationDescriptionStopsGrowingWithAnEllipsis) {
    FakeAssociations desktop;
    KVRStats stats;
    Build(stats, true, &desktop);
    DItem folder("f");
    for (int i = 0; i < 30; ++i) {
        const std::string extension = "extension" + std::to_string(i);
        desktop.applications[extension] = "Archiver";
        stats.ScanItem(&folder, File("f." + extension), "/");
    }
    const std::string description = stats.AssociationCategory("Archiver")->props.GetString("desc");
    EXPECT_TRUE(description.starts_with("*.extension0, *.extension1, "));
    EXPECT_TRUE(description.ends_with("...")) << description;
    EXPECT_EQ(description.find("...."), std::string::npos);  // appended once
    EXPECT_LT(description.size(), 77u + 16u + 3u);
    EXPECT_TRUE(stats.AssociationCategory("Archiver")->props.GetString("list").ends_with(" | extension29"));
}

// Before Build there is no tree, so every command returns 0. Once built, scan.enter, scan.item and
// scan.leave return 1 and scan.item counts the file.
TEST(ClassifyTest, CommandFormAndMissingArguments) {
    KVRStats stats;
    DItem folder("f");
    EntryRecord file = File("a.txt");
    DProps args;
    args.PutPointer("item", &folder).PutPointer("kvrx", &file).Put("path", "/x");
    EXPECT_EQ(stats.OnCommand("scan.item", &args), 0);  // no tree: nothing counted
    EXPECT_EQ(stats.OnCommand("scan.enter", &args), 0);

    Build(stats, false);
    EXPECT_EQ(stats.OnCommand("scan.enter", &args), 1);
    EXPECT_EQ(stats.OnCommand("scan.item", &args), 1);
    EXPECT_EQ(stats.OnCommand("scan.leave", &args), 1);
    EXPECT_EQ(Counted(folder, "doc.docs").files, 1);

    // scan.item needs both the item and kvrx pointers. Each failing call, and scan.done, returns 0
    // and leaves the count at 1.
    DProps noFile;
    noFile.PutPointer("item", &folder);
    EXPECT_EQ(stats.OnCommand("scan.item", &noFile), 0);
    DProps noItem;
    noItem.PutPointer("kvrx", &file);
    EXPECT_EQ(stats.OnCommand("scan.item", &noItem), 0);
    EXPECT_EQ(stats.OnCommand("scan.item", nullptr), 0);
    EXPECT_EQ(stats.OnCommand("scan.done", &args), 0);
    EXPECT_EQ(Counted(folder, "doc.docs").files, 1);

    // filter.file answers whether the kvrx file falls in the category named by filter.id: a.txt is
    // in doc.docs but not in img.lossy.
    DProps filter;
    filter.Put("filter.id", "doc.docs").PutPointer("kvrx", &file);
    EXPECT_EQ(stats.OnCommand("filter.file", &filter), 1);
    filter.Put("filter.id", "img.lossy");
    EXPECT_EQ(stats.OnCommand("filter.file", &filter), 0);
}

// reset clears the selected category and SystemLabel but keeps the state name and the tree. Only
// Detach removes the tree, after which FindCategory finds nothing.
TEST(ClassifyTest, ResetForgetsTheSelectionAndTheLabels) {
    KVRStats stats;
    Build(stats, true);
    stats.SetSelectedCategory(stats.FindCategory("sys"));
    EXPECT_EQ(stats.SystemLabel(), "System files");
    EXPECT_EQ(stats.OnCommand("reset", nullptr), 1);
    EXPECT_EQ(stats.SelectedCategory(), nullptr);
    EXPECT_EQ(stats.SystemLabel(), "");
    EXPECT_TRUE(stats.State().Has("name"));
    EXPECT_TRUE(stats.HasTree());  // reset keeps the categories; detach frees them
    stats.Detach();
    EXPECT_FALSE(stats.HasTree());
    EXPECT_EQ(stats.FindCategory("sys"), nullptr);
}

}  // namespace
