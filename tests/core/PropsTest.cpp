/*
 * Tests the property lists and what is built on them. DProps is an ordered list of name, value and
 * comment that matches names without regard to case; SProps is its base and accepts an empty name.
 * OBJProps frees pointers according to a release rule stored in each comment. The text form writes
 * and reads a list as braces of quoted pairs in several styles. PropsTable saves and loads
 * numbered lists with one hex key per line. UMap keeps its keys in order and releases values
 * through an overridable hook.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Props.h"

namespace {

TEST(Props, SetMatchesNamesWithoutCaseAndKeepsFirstSpellingAndPosition) {
    DProps p;
    EXPECT_TRUE(p.Set("first", "x"));
    EXPECT_TRUE(p.Set("Size", "1"));
    // A second spelling of the same name replaces the value and comment, but keeps the first
    // spelling "Size" and its position 1.
    EXPECT_TRUE(p.Set("SIZE", "2", "c"));
    ASSERT_EQ(p.Count(), 2);
    EXPECT_STREQ(p.NameAt(1), "Size");
    EXPECT_STREQ(p.Get("size"), "2");
    EXPECT_STREQ(p.GetComment("SiZe"), "c");

    // With false as the fourth argument an existing entry is left alone: the call answers false,
    // and both value and comment stay.
    EXPECT_FALSE(p.Set("size", "3", "other", false));
    EXPECT_STREQ(p.Get("Size"), "2");
    EXPECT_STREQ(p.GetComment("Size"), "c");

    // An empty name is refused by DProps, and Get on it gives the default.
    EXPECT_FALSE(p.Set("", "v"));
    EXPECT_EQ(p.Count(), 2);
    EXPECT_STREQ(p.Get("", "dflt"), "dflt");
    EXPECT_EQ(p.Get("missing"), nullptr);
}

TEST(Props, IndexAccessorsRejectOutOfRange) {
    DProps p;
    p.Put("a", "1");
    EXPECT_EQ(p.NameAt(1), nullptr);
    EXPECT_EQ(p.ValueAt(-1), nullptr);
    EXPECT_FALSE(p.SetValueAt(5, "x"));
    EXPECT_FALSE(p.RemoveAt(1));
    EXPECT_TRUE(p.RemoveAt(0));
    EXPECT_EQ(p.Count(), 0);
}

TEST(Props, FindPrefixCountsOccurrencesInListOrder) {
    DProps p;
    // An empty list answers -1 even for the empty prefix.
    EXPECT_EQ(p.FindPrefix(""), -1);
    p.Put("scan.a", "1").Put("other", "2").Put("SCAN.b", "3").Put("scan.c", "4");
    EXPECT_EQ(p.FindPrefix(""), 0);
    EXPECT_EQ(p.FindPrefix("scan.", 0), 0);
    // The second argument picks an occurrence: 1 finds the second match, "SCAN.b" at position 2,
    // because prefixes match without regard to case.
    EXPECT_EQ(p.FindPrefix("scan.", 1), 2);
    EXPECT_EQ(p.FindPrefix("scan.", 2), 3);
    EXPECT_EQ(p.FindPrefix("scan.", 3), -1);
}

TEST(Props, CopyFromStopsAtEmptyNameAndIgnoresSelf) {
    SProps source;  // the unlocked base accepts an empty name
    source.Set("a", "1");
    source.Set("", "gap");
    source.Set("b", "2");
    DProps target;
    // Copying stops at the entry with the empty name, so only "a" arrives and "b" is never
    // reached.
    EXPECT_EQ(target.CopyFrom(&source), 1);
    EXPECT_EQ(target.Find("b"), -1);
    EXPECT_EQ(target.CopyFrom(&target), 0);
    EXPECT_EQ(target.CopyFrom(nullptr), 0);
}

TEST(Props, RenameAndRemoveByPrefix) {
    DProps p;
    p.Put("a.x", "1").Put("b.x", "old").Put("a.y", "2").Put("c", "3");
    // a.x and a.y become b.x and b.y in place; the old b.x at position 1 is kept as a second entry
    // with the same name.
    EXPECT_EQ(p.RenamePrefix("a.", "b."), 2);
    EXPECT_EQ(p.Count(), 4);  // b.x is not merged with the renamed a.x
    EXPECT_STREQ(p.NameAt(0), "b.x");
    EXPECT_STREQ(p.Get("b.x"), "1");  // the earlier entry wins
    EXPECT_EQ(p.RenamePrefix("B.", "b."), 0);
    // The empty prefix matches all four names, giving z.b.x, z.b.x, z.b.y and z.c.
    EXPECT_EQ(p.RenamePrefix("", "z."), 4);
    EXPECT_STREQ(p.NameAt(3), "z.c");

    // The second argument caps the removals at one; the later call without a cap removes the
    // remaining two z.b. entries.
    EXPECT_EQ(p.RemovePrefixed("z.b.", 1), 1);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.RemovePrefixed("z.b."), 2);
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(p.RemovePrefixed("nothing", 0), 0);
}

TEST(Props, CopyPrefixedAndCopyKeys) {
    DProps source;
    source.Put("dups.opt.size", "1").Put("x", "2").Put("dups.opt.ext", "0", "c");
    DProps target;
    // CopyPrefixed carries comments along, and unlike RenamePrefix an empty prefix copies nothing
    // here.
    EXPECT_EQ(target.CopyPrefixed(&source, "dups.opt."), 2);
    EXPECT_STREQ(target.GetComment("dups.opt.ext"), "c");
    EXPECT_EQ(target.CopyPrefixed(&source, ""), 0);

    DProps keys;
    std::vector<std::string> names{"x", "missing"};
    // With a list of names, only those found are copied; without one, all three entries are.
    EXPECT_EQ(keys.CopyKeys(&source, &names), 1);
    EXPECT_EQ(keys.CopyKeys(&source), 3);
    EXPECT_EQ(keys.Count(), 3);
}

TEST(Props, TypedGettersParseLeadingNumbers) {
    DProps p;
    p.Put("n", "  -42abc").Put("empty", "").Put("big", "9000000000").Put("d", "2.5e1x").Put("text", "abc");
    EXPECT_EQ(p.GetInt("n"), -42);
    EXPECT_EQ(p.GetInt("empty"), 0);
    EXPECT_EQ(p.GetInt("missing"), 0);
    EXPECT_EQ(p.GetInt("missing", 7), 7);
    // Text that does not start with a number gives 0 and not the default, which is used only when
    // the key is missing.
    EXPECT_EQ(p.GetInt("text", 7), 0);
    // 9000000000 does not fit in 32 bits, so it needs GetInt64.
    EXPECT_EQ(p.GetInt64("big"), 9000000000LL);
    EXPECT_DOUBLE_EQ(p.GetDouble("d"), 25.0);
    EXPECT_DOUBLE_EQ(p.GetDouble("missing", 1.5), 1.5);

    int object = 0;
    p.PutPointer("ptr", &object);
    EXPECT_EQ(p.GetPointer("ptr"), &object);
    EXPECT_EQ(p.GetPointer("empty"), nullptr);
    // The format argument controls the stored text, so "%.2f" turns one third into "0.33".
    p.PutInt64("i64", -5000000000LL).PutDouble("dbl", 1.0 / 3, "%.2f");
    EXPECT_STREQ(p.Get("i64"), "-5000000000");
    EXPECT_STREQ(p.Get("dbl"), "0.33");
}

TEST(Props, EqualsIgnoresCommentsAndNameCaseButNotValueCase) {
    DProps a, b;
    a.Put("Name", "Value", "one");
    b.Put("NAME", "Value", "two");
    EXPECT_TRUE(a.Equals(b));
    // Put matches "name" to the existing "NAME" and replaces its value; only the letter case of
    // the value now differs, and that is enough for Equals to fail.
    b.Put("name", "value");
    EXPECT_FALSE(a.Equals(b));
    b.Put("extra", "1");
    EXPECT_FALSE(a.Equals(b));
}

TEST(Props, AssignCopiesEntriesNameAndLabelButNotParent) {
    DProps parent;
    parent.Put("inherited", "yes");
    DProps source;
    source.Name("section");
    source.Label("label");
    source.Put("a", "1", "c");
    source.SetParent(&parent);
    EXPECT_STREQ(source.GetInherited("inherited"), "yes");
    EXPECT_STREQ(source.GetInherited("none", "d"), "d");

    DProps copy(source);
    EXPECT_EQ(copy.Name(), "section");
    EXPECT_EQ(copy.Label(), "label");
    EXPECT_STREQ(copy.GetComment("a"), "c");
    // The copy takes entries, name and label but no parent, so inherited lookups in the copy do
    // not reach parent.
    EXPECT_EQ(copy.Parent(), nullptr);
}

// Counts destructions through the shared counter, so the test can see how many objects were
// deleted.
struct Counted : UBaseObject {
    explicit Counted(int& c) : count(c) {}
    ~Counted() override { ++count; }
    int& count;
};

TEST(Props, ReleaseObjectsReleasesOwnedObjectsOnce) {
    int destroyed = 0;
    Counted* kept = new Counted(destroyed);
    {
        OBJProps objects;
        // Each comment carries a ${release:rule}: delete.UBaseObject deletes the object, free
        // hands it to free, and an unknown rule leaves it alone.
        objects.PutPointer("1", new Counted(destroyed), "${release:delete.UBaseObject}");
        objects.PutPointer("2", kept, "${release:unknown}");
        objects.PutPointer("3", std::malloc(16), "${release:free}");
        // Two pointers are released and the released value becomes ""; the second call finds
        // nothing, so no object is freed twice.
        EXPECT_EQ(objects.ReleaseObjects(), 2);
        EXPECT_EQ(destroyed, 1);
        EXPECT_STREQ(objects.Get("1"), "");
        EXPECT_EQ(objects.ReleaseObjects(), 0);
        EXPECT_EQ(objects.GetPointer("2"), kept);
    }
    EXPECT_EQ(destroyed, 1);  // the unknown rule leaves the object to its owner
    delete kept;
}

TEST(Props, ParseAttributes) {
    DProps target;
    // Blanks around name and value are trimmed, ${a:b:c} keeps only "b", an empty name is skipped
    // and an unclosed "${open" is ignored, which leaves two attributes.
    EXPECT_EQ(ParseAttributes("x ${release : delete.UBaseObject } ${a:b:c} ${:skip} ${open", target), 2);
    EXPECT_STREQ(target.Get("release"), "delete.UBaseObject");
    EXPECT_STREQ(target.Get("a"), "b");
}

TEST(TextForm, WritesStylesAndReadsThemBack) {
    DProps empty;
    EXPECT_EQ(ToText(empty), "");

    DProps p;
    p.Put("a", "1").Put("b", "2");
    EXPECT_EQ(ToText(p, 0), "{ \"a\": \"1\", \"b\": \"2\" }");

    DProps typed;
    typed.Put("n", "42x", "long").Put("d", "1.5", "double").Put("f", "1", "bool").Put("s", "t", "other");
    // In style 2 the comment picks the type: long writes the leading number unquoted, double
    // prints six decimals, bool prints true, and any other comment writes a quoted string.
    EXPECT_EQ(ToText(typed, 2), "{ \"n\": 42, \"d\": 1.500000, \"f\": true, \"s\": \"t\" }");
    EXPECT_EQ(ToText(typed, 1),
              "{ \"n\": \"42x#long\", \"d\": \"1.5#double\", \"f\": \"1#bool\", \"s\": \"t#other\" }");

    DProps back;
    // Reading style 2 rebuilds the comments: a bare number gets "long", and true or false get
    // "bool", with true read as "1".
    ASSERT_TRUE(FromText("{ \"n\": 42, \"f\": true, \"g\": false, \"s\": \"t\" }", back, 2));
    EXPECT_STREQ(back.Get("n"), "42");
    EXPECT_STREQ(back.GetComment("n"), "long");
    EXPECT_STREQ(back.Get("f"), "1");
    EXPECT_STREQ(back.GetComment("g"), "bool");
    EXPECT_STREQ(back.Get("s"), "t");

    DProps commented;
    ASSERT_TRUE(FromText(ToText(typed, 1), commented, 1));
    EXPECT_STREQ(commented.Get("d"), "1.5");
    EXPECT_STREQ(commented.GetComment("d"), "double");
}

TEST(TextForm, EscapingRoundTripsQuotesCommasAndBackslashes) {
    DProps p;
    p.Put("path", "C:\\dir\\").Put("q", "say \"hi\", then: go").Put("e", "");
    DProps back;
    FromText(ToText(p, 0, true), back, 0, true);
    EXPECT_TRUE(back.Equals(p));

    // Without escaping, a quote inside a value ends it.
    DProps raw;
    raw.Put("v", "a\"b");
    DProps cut;
    // Without escaping, the inner quote ends the value, so only "a" survives.
    FromText(ToText(raw, 0, false), cut, 0, false);
    EXPECT_STREQ(cut.Get("v"), "a");
}

class TableFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name keep the folders of concurrent runs apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("folvane-table-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "folders.options").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(TableFile, SavesKeysAsEightHexDigitsAndLoadsThemBack) {
    PropsTable table;
    table[26].Put("stats", "1").Put("note", "a=b, \"c\"");
    table[0xABCDEF12].Put("x", "y");
    table[3];  // an entry without properties
    ASSERT_TRUE(SaveTable(path_, table));

    std::string text;
    ASSERT_TRUE(ReadWholeFile(path_, text));
    // Keys are written as eight uppercase hex digits in ascending order, so key 3 comes first and
    // 26 follows as 0000001A after a CR LF.
    EXPECT_EQ(text.substr(0, 9), "00000003=");
    EXPECT_NE(text.find("\r\n0000001A={ \"stats\": \"1\""), std::string::npos);
    EXPECT_NE(text.find("ABCDEF12="), std::string::npos);

    PropsTable loaded;
    ASSERT_TRUE(LoadTable(path_, loaded));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_STREQ(loaded[26].Get("note"), "a=b, \"c\"");
    EXPECT_EQ(loaded[3].Count(), 0);
}

TEST_F(TableFile, LoadsHexKeysLeniently) {
    // A "0x" prefix is accepted, a key that does not parse ("zz") reads as 0, and blank lines are
    // skipped.
    std::ofstream(path_, std::ios::binary) << "0x1f={ \"a\": \"x=y\" }\r\nzz={ \"b\": \"1\" }\r\n\r\n";
    PropsTable table;
    ASSERT_TRUE(LoadTable(path_, table));
    EXPECT_STREQ(table[0x1f].Get("a"), "x=y");
    EXPECT_STREQ(table[0].Get("b"), "1");
    EXPECT_FALSE(LoadTable("", table));

    PropsTable none;
    // A missing file is not an error: loading succeeds with an empty table.
    EXPECT_TRUE(LoadTable((dir_ / "missing").string(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(TableFile, SavingAnEmptyTableTruncatesAndAnswersFalse) {
    PropsTable table;
    table[1].Put("a", "1");
    ASSERT_TRUE(SaveTable(path_, table));
    // Saving an empty table still cuts the file to 0 bytes, but answers false.
    EXPECT_FALSE(SaveTable(path_, PropsTable{}));
    EXPECT_EQ(std::filesystem::file_size(path_), 0u);
}

TEST_F(TableFile, FailedSaveLeavesTheEarlierFile) {
    PropsTable table;
    table[1].Put("a", "1");
    ASSERT_TRUE(SaveTable(path_, table));
    std::string before;
    ReadWholeFile(path_, before);
    // The failing save targets a folder that does not exist, and the file saved earlier must read
    // back byte for byte the same.
    EXPECT_FALSE(SaveTable((dir_ / "no-such-folder" / "t").string(), table));
    std::string after;
    ReadWholeFile(path_, after);
    EXPECT_EQ(before, after);
}

// Clear runs in this destructor because, once the base destructor runs, virtual calls no longer
// reach this ReleaseValue, and the remaining values would not be deleted and counted.
class CountingMap : public UMap<int, int*> {
public:
    ~CountingMap() override { Clear(); }
    void ReleaseValue(int* value) override { delete value; ++released; }
    int released = 0;
};

TEST(UMapTest, KeepsKeyOrderAndReleasesValuesThatLeave) {
    CountingMap map;
    int fallback = 0;
    map.SetDefault(&fallback);
    EXPECT_TRUE(map.Insert(3, new int(30)));
    EXPECT_TRUE(map.Insert(1, new int(10)));
    int* kept = new int(31);
    // With false an existing key is not replaced, so the caller still owns kept and must delete
    // it.
    EXPECT_FALSE(map.Insert(3, kept, false));
    delete kept;
    EXPECT_TRUE(map.Insert(3, new int(32)));  // replacing releases the old value
    EXPECT_EQ(map.released, 1);
    EXPECT_EQ(*map.Lookup(3), 32);
    // A missing key, and below an index past the end, both give the default value.
    EXPECT_EQ(map.Lookup(2), &fallback);
    int key = 0;
    ASSERT_TRUE(map.KeyAt(0, key));
    // Entries are ordered by key, so position 0 holds key 1 even though key 3 was inserted first.
    EXPECT_EQ(key, 1);
    EXPECT_EQ(map.PositionOfKey(3), 1);
    EXPECT_EQ(map.PositionOfValue(map.ValueAt(1)), 1);
    EXPECT_EQ(map.ValueAt(2), &fallback);
    EXPECT_TRUE(map.Remove(1));
    EXPECT_FALSE(map.Remove(1));
    EXPECT_TRUE(map.RemoveAt(0));
    // Three releases: the replaced 30, the removed 10 and the removed 32.
    EXPECT_EQ(map.released, 3);
}

}  // namespace
