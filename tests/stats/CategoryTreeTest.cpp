/*
 * Tests the statistics category tree of KVRStats: its shape for basic and extended builds, the
 * mapping of every built-in extension to a single type category, palette colours and shades,
 * clones that share nothing with their source, desktop association labels, and titles and
 * descriptions taken from a language text with fallback to the built-in ones. Outline flattens a
 * tree into one nested string, so a whole shape is compared in a single assertion. LanguageGuard
 * resets the language when a test ends, so texts set by one test do not reach the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "StatsFixture.h"
#include "core/Language.h"
#include "stats/CategoryPalette.h"

using namespace statstest;

namespace {

// Writes each child's key, or its name when the key is empty, puts subtrees in parentheses and
// separates siblings with spaces. Children x (with child y) and z give "x(y) z".
std::string Outline(const DItem* node) {
    std::string out;
    for (const DItem* child = node->FirstChild(); child; child = child->Next()) {
        out += child->key.empty() ? child->name : child->key;
        if (child->FirstChild()) out += "(" + Outline(child) + ")";
        if (child->Next()) out += " ";
    }
    return out;
}

TEST(CategoryTreeTest, BasicAndExtendedShapes) {
    KVRStats stats;
    ASSERT_TRUE(stats.BuildCategories(false));
    EXPECT_EQ(stats.Root()->name, "Embedded Stats");
    EXPECT_EQ(Outline(stats.Root()),
              "Modification Time(md.lamo(md.lawe md.cuwe md.cuda) md.year md.2years md.old) "
              "section.types(images(img.ras(img.uncom img.lossy img.lless img.raw img.other) img.vec) "
              "archives(arc.zip arc.jar arc.unix arc.other) docs(doc.docs doc.inet doc.book doc.dbs) doc.src "
              "doc.media tmp(tmp.temp tmp.inter) sys) "
              "size(sz.null sz.small sz.medium sz.large sz.extra)");
    // A basic build has no system label; the extended build below sets one.
    EXPECT_EQ(stats.SystemLabel(), "");

    ASSERT_TRUE(stats.BuildCategories(true));
    // The extended build only adds one section at the end, after size.
    EXPECT_TRUE(Outline(stats.Root()).ends_with(" extended(assoc exten)"));
    EXPECT_EQ(stats.SystemLabel(), "System files");
    EXPECT_EQ(stats.UndefinedLabel(), "Undefined association");

    const DItem* section = stats.FindCategory("size");
    EXPECT_EQ(section->kind, kCategorySection);
    // Section props hold the type as text, with "section" as the comment attached to that prop.
    EXPECT_EQ(section->props.GetString("type"), "4");
    EXPECT_EQ(section->props.GetComment("type"), std::string("section"));
    EXPECT_EQ(stats.FindCategory("exten")->props.GetString("type"), "3");
    EXPECT_EQ(stats.FindCategory("docs")->props.GetString("type"), "1");
    // Leaf categories carry no type, and sections no colour.
    EXPECT_FALSE(stats.FindCategory("doc.docs")->props.Has("type"));
    EXPECT_FALSE(section->props.Has("color"));
    EXPECT_FALSE(stats.FindCategory("sz.null")->props.Has("desc"));
    EXPECT_EQ(stats.FindCategory("img.vec")->props.GetString("desc"),
              "*.dwg, *.wmf, *.emf, *.svg, *.cgm, *.cdr, *.eps, *.ai, *.odg, *.dxf");
}

TEST(CategoryTreeTest, EveryListedExtensionHasExactlyOneType) {
    KVRStats stats;
    stats.BuildCategories(false);
    std::set<std::string> seen;
    for (const BuiltInCategory& category : BuiltInCategories()) {
        for (const std::string& extension : SplitExtensionList(category.extensions)) {
            // Every extension must be free of blanks and must map back to the category that lists
            // it. "log" is exempt from the duplicate check, so it may appear in more than one
            // list.
            EXPECT_EQ(extension.find_first_of(" \t"), std::string::npos);
            const DItem* type = stats.TypeCategory(extension);
            ASSERT_NE(type, nullptr) << extension;
            EXPECT_EQ(type->key, category.key) << extension;
            if (extension != "log") {
                EXPECT_TRUE(seen.insert(extension).second) << extension << " listed twice";
            }
        }
    }
    // Splitting drops empty pieces and trims spaces and tabs around each name.
    EXPECT_EQ(SplitExtensionList(" odg  | | perl \t|"), (std::vector<std::string>{"odg", "perl"}));
}

TEST(CategoryTreeTest, PaletteColoursAndShades) {
    const struct {
        int hue;
        int shade;
        std::uint32_t colour;  // 0x00BBGGRR
    } cases[] = {
        {5, 1, 0x4D8800},   // #00884D, a table entry
        {4, 4, 0xDDDC9A},   // #9ADCDD, 60 % of the row-3 colour
        {4, 8, 0xF4F3DD},   // #DDF3F4
        {8, 6, 0xCBE8FD},   // #FDE8CB
        {17, 1, 0x4D8800},  // hues wrap around
        {-7, 1, 0x4D8800},
        {0, -1, 0xAB72B8},  // a negative shade goes beyond the colour, away from white
        {4, -20, 0x545100},  // ... clamped to a byte
    };
    for (const auto& c : cases) EXPECT_EQ(CategoryColour(c.hue, c.shade), c.colour) << c.hue << "," << c.shade;

    KVRStats stats;
    stats.BuildCategories(false);
    // Categories store their palette colour: md.lamo gets hue 4, shade 4, and tmp.inter gets hue
    // 8, shade 6, from the table above.
    EXPECT_EQ(stats.FindCategory("md.lamo")->props.GetInt64("color"), 0xDDDC9A);
    EXPECT_EQ(stats.FindCategory("tmp.inter")->props.GetInt64("color"), 0xCBE8FD);
    EXPECT_EQ(AssociationColour(0), 0x3A6BFCu);
    EXPECT_EQ(AssociationColour(13), 0x3A9BFCu);
}

TEST(CategoryTreeTest, ClonesAreIndependentCopies) {
    FakeAssociations desktop;
    desktop.applications = {{"txt", "Editor"}};
    KVRStats source;
    Build(source, true, &desktop);
    DItem folder("f");
    source.ScanItem(&folder, File("a.txt", 10, Now()), "/");
    source.SetSelectedCategory(source.FindCategory("sys"));

    KVRStats copy;
    ASSERT_TRUE(copy.CloneStatistics(&source));
    // The selection is not copied.
    EXPECT_EQ(copy.SelectedCategory(), nullptr);
    EXPECT_EQ(Outline(copy.Root()), Outline(source.Root()));
    // Same shape, but separate category objects.
    EXPECT_NE(copy.FindCategory("ext.txt"), source.FindCategory("ext.txt"));
    EXPECT_EQ(copy.FindCategory("md.cuda")->props.GetString("desc"), source.FindCategory("md.cuda")->props.GetString("desc"));
    // The time ranges were copied: a file dated now falls in md.cuda, and one from an older day
    // does not.
    EXPECT_TRUE(copy.FilterFile("md.cuda", File("b", 1, Now())));  // ranges came along
    EXPECT_FALSE(copy.FilterFile("md.cuda", File("b", 1, Day(2024, 5, 14))));
    EXPECT_TRUE(copy.FilterFile(copy.AssociationCategory("Editor")->key, File("b.txt")));

    // Values filled in the copy stay there; categories created in the source stay there.
    copy.FillValues(&folder);
    // FillValues counted a.txt under doc.docs in the copy only.
    EXPECT_EQ(copy.FindCategory("doc.docs")->props.GetInt64("numb"), 1);
    EXPECT_FALSE(source.FindCategory("doc.docs")->props.Has("numb"));
    source.ScanItem(&folder, File("b.new"), "/");
    EXPECT_NE(source.ExtensionCategory("new"), nullptr);
    EXPECT_EQ(copy.ExtensionCategory("new"), nullptr);

    // Counting through the copy reuses its own categories.
    DItem other("o");
    EXPECT_TRUE(copy.ScanItem(&other, File("c.txt"), "/"));
    // The copy's c.txt caused no lookup because the cloned txt category was found.
    EXPECT_EQ(desktop.applicationLookups, 2);  // txt once in the source, new once
    EXPECT_EQ(copy.ExtensionCategory("txt")->Parent(), copy.FindCategory("exten"));

    // No source: a fresh basic tree with prepared ranges.
    KVRStats fresh;
    // A null source gives a fresh basic tree whose time ranges are already prepared.
    ASSERT_TRUE(fresh.CloneStatistics(nullptr));
    EXPECT_FALSE(fresh.Extended());
    EXPECT_FALSE(fresh.FilterFile("md.cuda", File("b", 1, Day(2000, 1, 1))));
}

// On the real desktop, every name must get some text, and an unknown extension gets the undefined
// label.
TEST(CategoryTreeTest, RealDesktopNamesAreTextOrTheUndefinedLabel) {
    KVRStats stats;
    stats.BuildCategories(true);  // the desktop's own associations, whatever this machine has
    for (const char* name : {"notes.txt", "photo.jpg", "thing.qqqzzzunknown"}) {
        const EntryRecord file = File(name);
        EXPECT_FALSE(stats.ExtensionDescription(file).empty()) << name;
        EXPECT_FALSE(stats.FileAssociation("/tmp", file).empty()) << name;
    }
    EXPECT_EQ(stats.ExtensionDescription(File("thing.qqqzzzunknown")), "Undefined association");
    EXPECT_EQ(stats.FileAssociation("/tmp", File("thing.qqqzzzunknown")), "Undefined association");
    // An EXE name counts as a system file, and a name without an extension gets an empty text.
    EXPECT_EQ(stats.FileAssociation("/tmp", File("SETUP.EXE")), "System files");
    EXPECT_EQ(stats.FileAssociation("/tmp", File("README")), "");
    EXPECT_EQ(stats.ExtensionDescription(File("README")), "");
}

}  // namespace

namespace {

// Restores the built-in texts when a test leaves.
struct LanguageGuard {
    // Resets the language in the destructor, so the reset happens even when an assertion ends the
    // test early.
    ~LanguageGuard() { ResetLanguage(); }
};

TEST(CategoryLanguageTest, TitlesAndDescriptionsComeFromTheLanguage) {
    LanguageGuard guard;
    ASSERT_TRUE(SetLanguage("en_US"));
    KVRStats stats;
    Build(stats, true);
    const struct {
        const char* key;
        const char* title;
    } titles[] = {
        {"md.lamo", "Last month"},        {"md.old", "Two years and older"},  // a line with a comment
        {"section.types", "File type"},   {"img.vec", "Vector graphics"},
        {"doc.media", "Video and Audio"}, {"sz.extra", "Files larger 500 MB"},
        {"assoc", "Application files"},   {"exten", "File extension"},
    };
    for (const auto& t : titles) EXPECT_EQ(stats.FindCategory(t.key)->name, t.title) << t.key;
    // Descriptions are built from the language's format with a date computed from the fixture's
    // current day.
    EXPECT_EQ(stats.FindCategory("md.lamo")->props.GetString("desc"),
              "changed for the last month, since " + DateText(Day(2024, 4, 15)));
    EXPECT_EQ(stats.FindCategory("md.old")->props.GetString("desc"),
              "old files, changed before " + DateText(Day(2022, 5, 15)));
    EXPECT_EQ(stats.UndefinedLabel(), "Unassociated files");

    DItem folder("f");
    stats.ScanItem(&folder, File("README"), "/");
    EXPECT_NE(stats.AssociationCategory("Unassociated files"), nullptr);
}

// Language texts whose format does not fit the built-in arguments fall back. "%n%s%s" and "seit
// %d" are replaced by the built-in descriptions, while "ab %s" is used, and a missing title keeps
// the built-in one.
TEST(CategoryLanguageTest, TextsThatDoNotFitFallBackToTheBuiltInOnes) {
    LanguageGuard guard;
    ASSERT_TRUE(SetLanguageText("xx_XX", "[stats]\r\n"
                                         "time.mo.cuda=Heute\r\n"
                                         "desc.time.mo.cuda=%n%s%s\r\n"
                                         "desc.time.year=seit %d\r\n"
                                         "desc.time.2years=ab %s\r\n"
                                         "exten.item=Endung\r\n"));
    KVRStats stats;
    FakeAssociations desktop;
    Build(stats, true, &desktop);
    EXPECT_EQ(stats.FindCategory("md.cuda")->name, "Heute");
    EXPECT_EQ(stats.FindCategory("md.lawe")->name, "Last Week");  // missing: the built-in title
    EXPECT_EQ(stats.FindCategory("md.cuda")->props.GetString("desc"), "Modified today (" + DateText(Day(2024, 5, 15)) + ")");
    EXPECT_EQ(stats.FindCategory("md.year")->props.GetString("desc"), "Modified after " + DateText(Day(2023, 5, 15)));
    EXPECT_EQ(stats.FindCategory("md.2years")->props.GetString("desc"), "ab " + DateText(Day(2022, 5, 15)));
    DItem folder("f");
    // Format sequences inside a file name must appear literally in the display text, not be
    // expanded.
    stats.ScanItem(&folder, File("a.%s%n"), "/");
    EXPECT_EQ(stats.ExtensionCategory("%s%n")->props.GetString("display"), "Endung '%s%n'");
}

}  // namespace
