/*
 * Builds compound files with property-set streams in memory, writes each to a temporary folder and
 * reads it back through DFileProps, checking which properties come out, under which names, and how
 * each value type is rendered as text. The fixture's Read helper is the shared path: write the
 * bytes, read only the property-set kind, and return that kind's result. A separate group opens
 * damaged copies of a good file directly through CompoundFile over a MemorySource. It checks that
 * chain loops and out-of-range offsets either make the open fail or make the stream read fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Fixtures.h"
#include "preview/readers/ByteSource.h"
#include "preview/readers/CodePage.h"
#include "preview/readers/CompoundFile.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/PropertySet.h"

namespace {

// Format identifiers of the three property sets in text form; BuildPropertySetStream converts them
// to their stored bytes, and which set is read decides how property numbers are named.
constexpr const char* kSummary = "F29F85E0-4FF9-1068-AB91-08002B27B3D9";
constexpr const char* kDocSummary = "D5CDD502-2E9C-101B-9397-08002B2CF9AE";
constexpr const char* kUserDefined = "D5CDD505-2E9C-101B-9397-08002B2CF9AE";
// File times count 100-ns ticks, so a minute is 60 * 10,000,000 ticks; the edit-time property is
// stored in these units as a duration rather than as a point in time.
constexpr std::uint64_t kTicksPerMinute = 600'000'000;
// 4 March 2021 13:05 in 100-ns units since 1601.
constexpr std::uint64_t kMarch2021 = 132593367000000000;

// A compound file with a 600-byte filler stream and a summary set of code page, author (4), title
// (2), edit time (10) and creation time (12); both streams are under 4096 bytes, so both land in
// the mini stream.
Bytes WordFile(std::uint64_t editTicks) {
    Bytes summary = BuildPropertySetStream(
        {{kSummary,
          {PropCodePage(1252), PropString(4, "Ann Author"), PropString(2, "Report"), PropFileTime(10, editTicks),
           PropFileTime(12, kMarch2021)}}});
    return BuildCompoundFile({{u"WordDocument", Bytes(600, 0x11)}, {u"\x05SummaryInformation", summary}});
}

class CompoundDocument : public ::testing::Test {
protected:
    // With labels set, the reader gets the English preview labels with the prefix cut off, which
    // renames properties and drops those without a label; count receives what ReadKinds returns.
    DProps Read(const Bytes& file, bool labels = false, int* count = nullptr) {
        std::string path = folder_.File("document.doc");
        WriteFile(path, file);
        DFileProps reader;
        if (labels) reader.Labels(FilePropsKind::PropertySets) = EnglishPreviewLabels("propid.");
        int read = reader.ReadKinds(path, static_cast<int>(FilePropsKind::PropertySets));
        if (count) *count = read;
        return reader.Result(FilePropsKind::PropertySets);
    }
    TempFolder folder_;
};

TEST_F(CompoundDocument, SummaryShowsAuthorTitleAndEditTimeAsDuration) {
    int count = 0;
    // Five properties are stored but four are expected: author, title, edit time and creation
    // time, without the code-page entry.
    DProps plain = Read(WordFile(90 * kTicksPerMinute), false, &count);
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(plain.Get("Author"), "Ann Author");
    EXPECT_STREQ(plain.Get("Title"), "Report");
    // 90 minutes of ticks is shown as hours:minutes:seconds, 01:30:00.
    EXPECT_STREQ(plain.Get("Edit Time"), "01:30:00");
    EXPECT_STREQ(plain.Get("Created"), "2021 Mar 04 13:05");

    // 26 hours is one day and two hours, so the days come first, before a dot: 1.02:00:00.
    EXPECT_STREQ(Read(WordFile(26 * 60 * kTicksPerMinute)).Get("Edit Time"), "1.02:00:00");

    // With labels only labelled properties remain, three here, because edit time has no label.
    DProps labelled = Read(WordFile(90 * kTicksPerMinute), true);
    EXPECT_EQ(labelled.Count(), 3);
    EXPECT_STREQ(labelled.Get("Author"), "Ann Author");
    EXPECT_STREQ(labelled.Get("Title"), "Report");
    EXPECT_STREQ(labelled.Get("Created"), "2021 Mar 04 13:05");
    EXPECT_FALSE(labelled.Has("Edit Time")) << "the edit time has no label";
}

TEST_F(CompoundDocument, ValuesAreWrittenByTheirType) {
    // Takes the low bytes of v, lowest first; le(0xFFFB, 2) gives FB FF, which a 2-byte signed
    // reading turns into -5.
    auto le = [](std::uint64_t v, int bytes) {
        Bytes out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return out;
    };
    struct Case {
        PropertyValue value;
        const char* text;  // null: skipped
    };
    // Currency 0xFFFFFFFF00000005 is shown as its low word 5 and its high word -1, unscaled; a
    // zero file time shows as a dash; an empty string, the vector and the class identifier produce
    // no entry.
    const Case cases[] = {
        {PropRaw(100, 2, le(0xFFFB, 2)), "-5"},                       // 2-byte signed
        {PropI4(101, -70000), "-70000"},                              // 4-byte signed
        {PropRaw(102, 16, le(0x80, 1)), "-128"},                      // 1-byte signed
        {PropRaw(103, 17, le(0x80, 1)), "128"},                       // 1-byte unsigned
        {PropRaw(104, 19, le(4000000000u, 4)), "4000000000"},         // 4-byte unsigned
        {PropRaw(105, 20, le(static_cast<std::uint64_t>(-9000000000LL), 8)), "-9000000000"},
        {PropRaw(106, 21, le(18000000000000000000ull, 8)), "18000000000000000000"},
        {PropRaw(107, 4, le(0x3FC00000, 4)), "1.500000"},             // 4-byte real
        {PropRaw(108, 5, le(0xC002000000000000ull, 8)), "-2.250000"},  // 8-byte real
        {PropRaw(109, 6, le(0xFFFFFFFF00000005ull, 8)), "5;-1"},      // currency: low, high
        {PropRaw(110, 11, le(0xFFFF, 2)), "True"},
        {PropRaw(111, 11, le(0, 2)), "False"},
        {PropRaw(112, 10, le(0x80004005u, 4)), "-2147467259"},        // error code
        {PropString(113, "Caf\xE9"), "Caf\xC3\xA9"},
        {PropWString(114, u"\u0416\u0443\u043A"), "\xD0\x96\xD1\x83\xD0\xBA"},
        {PropString(115, "Bstr", 8), "Bstr"},
        {PropFileTime(116, 0), "-"},
        {PropString(117, ""), nullptr},
        {PropRaw(118, 0x101E, le(0, 4)), nullptr},                    // vector of strings
        {PropRaw(119, 72, Bytes(16, 1)), nullptr},                    // class identifier
    };
    // The code page goes first so that the 8-bit string of property 113 is converted from code
    // page 1252 to UTF-8.
    std::vector<PropertyValue> values = {PropCodePage(1252)};
    for (const Case& c : cases) values.push_back(c.value);
    DProps props = Read(BuildCompoundFile({{u"\x05SummaryInformation", BuildPropertySetStream({{kSummary, values}})}}));
    for (const Case& c : cases) {
        // Without labels, properties the reader has no name for are named by their decimal id, so
        // the expected names are the ids as text.
        std::string name = std::to_string(c.value.id);
        SCOPED_TRACE(name);
        if (c.text)
            EXPECT_STREQ(props.Get(name), c.text);
        else
            EXPECT_FALSE(props.Has(name));
    }
}

TEST_F(CompoundDocument, OtherSetsUseTheirOwnNamesAndDictionaries) {
    // No summary stream: the document summary set is the first that opens, and its
    // property 2 is a category, not a title.
    Bytes docSummary = BuildPropertySetStream(
        {{kDocSummary, {PropCodePage(1251), PropString(2, "\xCE\xF2\xF7\xB8\xF2"), PropString(15, "Marlith")}},
         {kUserDefined, {PropCodePage(1252), PropDictionary({{2, "Project"}}), PropString(2, "Folvane")}}});
    // The stream name is split into two literals because D is a hex digit, and \x05D would
    // otherwise be read as one escape.
    DProps props = Read(BuildCompoundFile({{u"\x05" u"DocumentSummaryInformation", docSummary}}));
    // This set's own code page 1251 converts its 8-bit strings, while the second set declares
    // 1252.
    EXPECT_STREQ(props.Get("Category"), "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82");  // "Отчёт"
    EXPECT_STREQ(props.Get("Company"), "Marlith");
    EXPECT_FALSE(props.Has("Title"));
    EXPECT_FALSE(props.Has("Project")) << "only the first set that opens is read";

    // A user-defined set alone names its properties from its dictionary; others by number.
    Bytes userOnly = BuildPropertySetStream(
        {{kUserDefined, {PropCodePage(1252), PropDictionary({{2, "Project"}}), PropString(2, "Folvane"), PropI4(7, 42)}}});
    // Property 2 takes its name from the dictionary; property 7 has no entry there and falls back
    // to its number.
    DProps user = Read(BuildCompoundFile({{u"\x05" u"DocumentSummaryInformation", userOnly}}));
    EXPECT_STREQ(user.Get("Project"), "Folvane");
    EXPECT_STREQ(user.Get("7"), "42");
}

// A 5000-character title pushes the summary stream past 4096 bytes, so the builder puts it in
// regular 512-byte sectors chained through the main table; the ASSERT_GE makes sure the case
// really takes that path.
TEST_F(CompoundDocument, LargeStreamsLiveInRegularSectors) {
    Bytes summary = BuildPropertySetStream({{kSummary, {PropCodePage(1252), PropString(2, std::string(5000, 'x'))}}});
    ASSERT_GE(summary.size(), 4096u);
    EXPECT_EQ(Read(BuildCompoundFile({{u"\x05SummaryInformation", summary}})).GetString("Title"), std::string(5000, 'x'));
}

// Offsets count the 512-byte header, so sector n starts at 512 * (n + 1). kFat + 4 is the table
// entry of sector 1, the directory. Offset 44 is the header's count of table sectors. kMiniFat is
// the first mini-table entry. kDirectory + 128 is the second directory entry, whose start sector
// is at +116 and whose size is at +120.
TEST(CompoundFileDamage, LoopsAndBadOffsetsEndTheReading) {
    Bytes summary = BuildPropertySetStream({{kSummary, {PropString(2, std::string(200, 'x'))}}});
    const Bytes good = BuildCompoundFile({{u"\x05SummaryInformation", summary}});
    // Sector 0 holds the allocation table, 1 the directory, 2 the mini allocation table.
    constexpr std::size_t kFat = 512, kDirectory = 1024, kMiniFat = 1536;
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool opens;
    };
    for (Damage d : {Damage{"directory sector points to itself", kFat + 4, 1, false},
                     {"directory chain leaves the file", kFat + 4, 5000, false},
                     {"allocation sector count beyond the file", 44, 100000, false},
                     {"mini chain points to itself", kMiniFat, 0, true},
                     {"stream starts beyond the mini stream", kDirectory + 128 + 116, 9999, true},
                     {"stream size beyond the file", kDirectory + 128 + 120, 0x7FFFFFFF, true}}) {
        SCOPED_TRACE(d.what);
        Bytes bad = good;
        SetLe32(bad, d.at, d.value);
        CompoundFile file;
        // Damage to the directory chain or to the table count must make the open fail; the other
        // damages still open. Error() is printed only to explain an unexpected result.
        ASSERT_EQ(file.Open(std::make_unique<MemorySource>(bad)), d.opens) << file.Error();
        std::vector<std::uint8_t> stream;
        if (d.opens) {
            // When the damaged file still opens, reading the stream must fail within the 1 MiB
            // limit.
            EXPECT_FALSE(file.ReadRootStream(u"\x05summaryinformation", 1u << 20, stream));
        }
    }
    CompoundFile file;
    ASSERT_TRUE(file.Open(std::make_unique<MemorySource>(good)));
    std::vector<std::uint8_t> stream;
    // The stored name is capitalised while the lookup is all lower case.
    EXPECT_TRUE(file.ReadRootStream(u"\x05summaryinformation", 1u << 20, stream)) << "names match without case";
    EXPECT_EQ(stream, summary);
}

// Bytes without the compound signature and a path that does not exist both give zero properties;
// count starts at -1, so the check also shows that Read wrote to it.
TEST_F(CompoundDocument, FilesThatAreNoCompoundFilesGiveNothing) {
    int count = -1;
    EXPECT_EQ(Read(Bytes(4096, 0x20), false, &count).Count(), 0);
    EXPECT_EQ(count, 0);
    DFileProps reader;
    EXPECT_EQ(reader.ReadKinds(folder_.File("missing.doc"), static_cast<int>(FilePropsKind::PropertySets)), 0);
}

}  // namespace
