/*
 * Checks the readers' text helpers: how tick counts print as durations or dates, and how code-page
 * bytes become UTF-8. It also covers how a label list renames and filters entries, and how
 * DFileProps::ReadKinds reads the kinds chosen by a bit mask and adds up their counts.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "preview/readers/CodePage.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/FileTimeText.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t k1900 = 94'354'848'000'000'000;  // 1 January 1900 00:00

TEST(PropertyFileTime, ZeroDurationsAndDates) {
    struct Case {
        std::uint64_t ticks;
        const char* text;
    };
    // 0 prints "-". Ticks below k1900 print as a duration, with a day count only past 24 hours.
    // From k1900 up they print as year, month name, day and minutes, and any value with the top
    // bit set prints empty.
    for (Case c : {Case{0, "-"}, {kTicksPerSecond, "00:00:01"}, {90 * 60 * kTicksPerSecond, "01:30:00"},
                   {26 * 3600 * kTicksPerSecond, "1.02:00:00"}, {k1900 - 1, "109206.23:59:59"},
                   {k1900, "1900 Jan 01 00:00"}, {132593367000000000, "2021 Mar 04 13:05"},
                   {125962560000000000, "2000 Feb 29 00:00"}, {125962559999999999, "2000 Feb 28 23:59"},
                   {0x7FFFFFFFFFFFFFFF, "30828 Sep 14 02:48"}, {0x8000000000000000, ""}})
        EXPECT_EQ(PropertyFileTimeText(c.ticks), c.text) << c.ticks;
}

TEST(CodePages, EightBitAndUnicodeTextBecomesUtf8) {
    struct Case {
        std::string bytes;
        int codePage;
        const char* utf8;
    };
    // Unmapped or malformed bytes become U+FFFD: 0x81 under 1252, a bare 0xFF or each byte of C0
    // AF under 65001, and a trailing lead byte under 932. Under 1200 a surrogate pair joins into
    // one four-byte character.
    for (const Case& c : {Case{"\x80", 1252, "\xE2\x82\xAC"}, {"\x81", 1252, "\xEF\xBF\xBD"}, {"\xC0\xFF", 1251, "\xD0\x90\xD1\x8F"},
                          {"\x81\xE1", 437, "\xC3\xBC\xC3\x9F"}, {"\x80\xEF", 866, "\xD0\x90\xD1\x8F"}, {"\xE9", 28591, "\xC3\xA9"},
                          {"a\xFF", 65001, "a\xEF\xBF\xBD"}, {"\xC0\xAF", 65001, "\xEF\xBF\xBD\xEF\xBF\xBD"},
                          {"a\x82", 932, "a\xEF\xBF\xBD"}, {std::string("A\0=\xD8\x00\xDE", 6), 1200, "A\xF0\x9F\x98\x80"},
                          {std::string("\x00\xD8x", 3), 1200, "\xEF\xBF\xBD"}})
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.utf8) << c.codePage;

    // Input that is already valid UTF-8 comes back unchanged; anything else is decoded with the
    // given code page.
    EXPECT_EQ(DecodeLegacyText("Gr\xC3\xBC\xC3\x9F" "e", 1251), "Gr\xC3\xBC\xC3\x9F" "e") << "valid UTF-8 stays";
    EXPECT_EQ(DecodeLegacyText("\xC0", 1251), "\xD0\x90");
    EXPECT_EQ(AnsiCodePageOf("RU_RU"), 1251);
    EXPECT_EQ(AnsiCodePageOf("EN_US"), 1252);
    EXPECT_EQ(OemCodePageOf("ru_RU"), 866);
    EXPECT_EQ(OemCodePageOf("EN_US"), 437);
}

TEST(Labels, OnlyLabelledEntriesRemainAndTheLaterValueWins) {
    DProps list;
    // Put returns the list, so the calls chain; note the upper-case X in "0X0101".
    list.Put("0x0100", "64").Put("0x9999", "dropped").Put("0X0101", "48").Put("alias", "later");
    DProps labels;
    ApplyLabelList(labels, list);
    EXPECT_EQ(list.Count(), 4) << "no labels, no change";

    // Keys match whatever the case of the hex prefix, and an empty label drops its entry. The two
    // keys labelled Width merge into one entry, kept at the first one's place and holding the
    // later value.
    labels.Put("0x0100", "Width").Put("0x0101", "Height").Put("alias", "Width").Put("0x9999", "");
    ApplyLabelList(labels, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list.NameAt(0), "Width");
    EXPECT_STREQ(list.Get("Width"), "later");
    EXPECT_STREQ(list.Get("Height"), "48");
}

TEST(ReadKinds, ReadsTheChosenKindsAndAddsTheirCounts) {
    TempFolder folder;
    std::string path = folder.File("tagged.jpg");
    Bytes file = BuildJpeg(BuildTiff({AsciiTag(0x0131, "Folvane")}), 4, 2);
    Bytes song = BuildId3v1({.title = "Song", .artist = "Band", .genre = 17});
    file.insert(file.end(), song.begin(), song.end());
    WriteFile(path, file);

    // The constructor's path is kept under "file" until ReadKinds stores the new path.
    DFileProps reader("/earlier/path");
    EXPECT_EQ(reader.Settings().GetString("file"), "/earlier/path");
    reader.Result(FilePropsKind::Clear).Put("stale", "1");
    // The mask picks kinds by bit. Afterwards the Clear result is emptied, the image and song tags
    // are read, and the version strings stay empty.
    int count = reader.ReadKinds(path, 1 | 8 | 16);
    EXPECT_EQ(reader.Settings().GetString("file"), path);
    EXPECT_EQ(reader.Result(FilePropsKind::Clear).Count(), 0);
    EXPECT_STREQ(reader.Result(FilePropsKind::ImageTags).Get("0x0131"), "Folvane");
    EXPECT_STREQ(reader.Result(FilePropsKind::SongTag).Get("genre"), "Rock");
    EXPECT_EQ(count, 1 + 3) << "one picture tag Put, three song entries";
    EXPECT_EQ(reader.Result(FilePropsKind::VersionStrings).Count(), 0);
}

}  // namespace
