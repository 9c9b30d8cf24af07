/*
 * Checks the ID3v1 reader in several ways: genre numbers to names, trimming and code-page decoding
 * of the text fields, and the rule that only inputs longer than the tag and ending in one are
 * read. It also checks that DFileProps relabels the song entries and drops the previous file's
 * entries when it reads a new file.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "preview/readers/CodePage.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/Id3v1.h"

namespace {

// The 0xFF filler stands for audio and makes the file longer than the tag, which the reader
// requires.
Bytes Song(const Id3Fields& fields, std::size_t audioBytes = 400) {
    Bytes file(audioBytes, 0xFF);
    Bytes tag = BuildId3v1(fields);
    file.insert(file.end(), tag.begin(), tag.end());
    return file;
}

TEST(SongTag, GenreNumbersGiveTheirNamesOrNothing) {
    struct Case {
        int genre;
        const char* name;  // null: no genre entry
    };
    // A named genre adds a second entry next to the title. Genres 126 to 128 read as "unknown",
    // while 129 and 255 add no entry at all.
    for (Case c : {Case{17, "Rock"}, {127, "unknown"}, {255, nullptr}, {0, "Blues"}, {125, "Dance Hall"},
                   {104, "Chamber Musi"}, {107, "Booty Brass"}, {117, "Poweer Ballad"}, {118, "Rhytmic Soul"},
                   {123, "A Capela"}, {126, "unknown"}, {128, "unknown"}, {129, nullptr}}) {
        SCOPED_TRACE(c.genre);
        DProps out;
        Bytes file = Song({.title = "Song", .genre = static_cast<std::uint8_t>(c.genre)});
        int count = ReadId3v1(file, codepage::kWindowsWestern, out);
        if (c.name) {
            EXPECT_STREQ(out.Get("genre"), c.name);
            EXPECT_EQ(count, 2);
        } else {
            EXPECT_FALSE(out.Has("genre"));
            EXPECT_EQ(count, 1);
        }
    }
}

TEST(SongTag, FieldsAreTrimmedCutAtZeroAndDecoded) {
    DProps out;
    // The fields are, in order, title, artist, album, year, comment and genre. The all-space
    // artist yields no entry, so five entries remain.
    Bytes file = Song({std::string("  Song\xA0 "), "   ", "Caf\xE9", "2004", std::string("Nice\0junk", 9), 17});
    EXPECT_EQ(ReadId3v1(file, codepage::kWindowsWestern, out), 5);
    EXPECT_STREQ(out.Get("title"), "Song");
    EXPECT_FALSE(out.Has("artist"));
    EXPECT_STREQ(out.Get("album"), "Caf\xC3\xA9");
    EXPECT_STREQ(out.Get("year"), "2004");
    // The bytes after the zero are ignored.
    EXPECT_STREQ(out.Get("comment"), "Nice");
    EXPECT_STREQ(out.Get("genre"), "Rock");

    DProps cyrillic;
    // Single-byte text is decoded with whichever code page is passed, here a Cyrillic one instead
    // of Western.
    ReadId3v1(Song({.title = "\xCF\xE5\xF1\xED\xFF"}), codepage::kWindowsCyrillic, cyrillic);
    EXPECT_STREQ(cyrillic.Get("title"), "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F");  // "Песня"
}

TEST(SongTag, OnlyFilesLongerThanTheTagThatEndInATagAreRead) {
    DProps out;
    EXPECT_EQ(ReadId3v1(BuildId3v1({.title = "Song"}), codepage::kWindowsWestern, out), 0) << "a file of exactly 128 bytes";
    Bytes noTag = Song({.title = "Song"});
    // Overwrites the first byte of the last 128, where the tag marker begins, so no tag is found.
    noTag[noTag.size() - 128] = 'X';
    EXPECT_EQ(ReadId3v1(noTag, codepage::kWindowsWestern, out), 0);
    EXPECT_EQ(out.Count(), 0);
}

TEST(SongTag, ReaderGivesTheSongLabelsFromAFile) {
    TempFolder folder;
    std::string path = folder.File("song.mp3");
    WriteFile(path, Song({.title = "Song", .artist = "Band", .year = "1999", .genre = 17}));
    DFileProps reader;
    reader.Labels(FilePropsKind::SongTag) = EnglishPreviewLabels("mpeg.");
    // Four entries: title, artist, year and genre, under the names from the labels set just above.
    EXPECT_EQ(reader.ReadKinds(path, static_cast<int>(FilePropsKind::SongTag)), 4);
    const DProps& tag = reader.Result(FilePropsKind::SongTag);
    EXPECT_EQ(tag.Count(), 4);
    EXPECT_STREQ(tag.Get("Title"), "Song");
    EXPECT_STREQ(tag.Get("Artist"), "Band");
    EXPECT_STREQ(tag.Get("Genre"), "Rock");

    WriteFile(path, BuildId3v1({.title = "Short"}));
    // A file that is only a tag reads nothing and empties the earlier result.
    EXPECT_EQ(reader.ReadKinds(path, static_cast<int>(FilePropsKind::SongTag)), 0);
    EXPECT_EQ(reader.Result(FilePropsKind::SongTag).Count(), 0) << "the previous file's tag is gone";
}

}  // namespace
