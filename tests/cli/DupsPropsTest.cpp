// `folvane-cli dups` and `folvane-cli props`.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <set>

#include "CliRunner.h"
#include "StrictJson.h"

namespace {

// Creates the file in the tree, writes its content, and sets both its access and its modification
// time to the given second.
void WriteContent(const TempTree& tree, const std::string& relative, const std::string& content, std::int64_t seconds) {
    tree.File(relative);
    CliRunner::WriteFile(tree.Path(relative), content);
    struct timespec times[2] {};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    ::utimensat(AT_FDCWD, tree.Path(relative).c_str(), times, 0);
}

// The group's files are gathered into a set, so their order in the output does not matter.
std::set<std::string> FilesOf(const JsonValue& group) {
    std::set<std::string> files;
    for (const JsonValue& file : group["files"].items) files.insert(file.text);
    return files;
}

class DupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Folder("one");
        tree.Folder("two");
        tree.Folder("two/deeper");
        // Three files share 5000 bytes of 'x'; d.dat is as long but its last byte differs, and the
        // two empty files have no content.
        const std::string same(5000, 'x');
        // Three copies under different names and times; one file of the same size that differs.
        WriteContent(tree, "one/a.dat", same, 1'600'000'000);
        WriteContent(tree, "two/b.bin", same, 1'600'000'100);
        WriteContent(tree, "two/deeper/c.txt", same, 1'600'000'200);
        WriteContent(tree, "one/d.dat", std::string(4999, 'x') + "y", 1'600'000'000);
        tree.File("one/empty1");
        tree.File("two/empty2");
    }

    // Runs dups over both folders with JSON output and the extra arguments last; RunJson fails the
    // test if the exit code is not 0 or the output is not strict JSON.
    JsonValue Search(std::vector<std::string> extra) {
        std::vector<std::string> args = {"dups", tree.Path("one"), tree.Path("two"), "--format=json"};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli.RunJson(args);
    }

    TempTree tree;
    CliRunner cli;
};

TEST_F(DupsTest, ContentGroupsTheCopiesOnly) {
    const JsonValue json = Search({"--by=content"});
    ASSERT_EQ(json["groups"].items.size(), 1u);
    const JsonValue& group = json["groups"][0];
    EXPECT_EQ(group["count"].Int(), 3);
    EXPECT_EQ(group["size"].Int(), 5000);
    // The checksum is written as exactly 8 characters.
    EXPECT_EQ(group["checksum"].text.size(), 8u);
    EXPECT_EQ(FilesOf(group), (std::set<std::string>{tree.Path("one/a.dat"), tree.Path("two/b.bin"),
                                                     tree.Path("two/deeper/c.txt")}));
    EXPECT_EQ(json["files_found"].Int(), 3);
    // Three copies are found among four processed files; the two empty files count as neither.
    EXPECT_EQ(json["files_processed"].Int(), 4);  // empty files are left out

    // With --keep-empty the two empty files form a second group.
    const JsonValue withEmpty = Search({"--by=content", "--keep-empty"});
    EXPECT_EQ(withEmpty["groups"].items.size(), 2u);
}

// A name of a file that has other names is marked: deleting it frees nothing.
TEST_F(DupsTest, HardLinksAreMarkedWithTheirOtherNames) {
    // a.dat gets a second name in the other folder.
    ASSERT_EQ(::link(tree.Path("one/a.dat").c_str(), tree.Path("two/a-link.dat").c_str()), 0);
    const JsonValue json = Search({"--by=content"});
    ASSERT_EQ(json["groups"].items.size(), 1u);
    const JsonValue& group = json["groups"][0];
    // The group still counts 3 because both names of a.dat make one entry, reported under "linked"
    // with a link count of 2.
    EXPECT_EQ(group["count"].Int(), 3);  // the two names of a.dat are one entry
    ASSERT_EQ(group["linked"].items.size(), 1u);
    const JsonValue& linked = group["linked"][0];
    EXPECT_EQ(linked["links"].Int(), 2);
    // Which name appears as "file" and which under "other_names" is not fixed, so both are
    // compared as a set.
    EXPECT_EQ((std::set<std::string>{linked["file"].text, linked["other_names"][0].text}),
              (std::set<std::string>{tree.Path("one/a.dat"), tree.Path("two/a-link.dat")}));

    // Without --format the text output states that the two names are one file.
    const CliResult text = cli.Run({"dups", tree.Path("one"), tree.Path("two"), "--by=content"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("2 names of one file, deleting one frees nothing"), std::string::npos) << text.out;
}

TEST_F(DupsTest, WithoutCriteriaTheProgramsDefaultsApply) {
    // Extension and time by default: d.dat has a.dat's size, extension and time, so the two
    // are similar files whatever their content; the copies differ in name and time.
    const JsonValue json = Search({});
    // By default the type is "similar": only a.dat and d.dat share size, extension and time, while
    // b.bin and c.txt differ in extension and time.
    EXPECT_EQ(json["type"].text, "similar");
    ASSERT_EQ(json["groups"].items.size(), 1u);
    EXPECT_EQ(FilesOf(json["groups"][0]), (std::set<std::string>{tree.Path("one/a.dat"), tree.Path("one/d.dat")}));
    // Similar groups carry no checksum, since content is not compared.
    EXPECT_FALSE(json["groups"][0].Has("checksum"));

    // A single folder is accepted, and the text output lists d.dat.
    const CliResult text = cli.Run({"dups", tree.Path("one")});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find(tree.Path("one/d.dat")), std::string::npos) << text.out;
}

TEST_F(DupsTest, BadCriteriaAndMissingFolders) {
    // An unknown criterion exits with 2; a missing folder exits with 1 and names it on standard
    // error.
    EXPECT_EQ(cli.Run({"dups", tree.Path("one"), "--by=colour"}).exitCode, 2);
    const CliResult missing = cli.Run({"dups", tree.Path("one"), tree.Path("missing")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("missing"), std::string::npos);
}

// A zip archive with stored (uncompressed) entries, written by hand.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Numbers are written little-endian, low byte first, and u32 writes two u16 halves.
    auto u16 = [](std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
    auto u32 = [&](std::string& out, unsigned long v) { u16(out, v & 0xFFFF); u16(out, (v >> 16) & 0xFFFF); };
    std::string body, directory;
    for (const auto& [name, content] : entries) {
        // zlib's crc32 of the content, and the offset where this entry's local header begins.
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
        const unsigned long offset = body.size();
        std::string header;
        // Local header in standard layout with method 0, stored, so the compressed and
        // uncompressed sizes are both the content's size.
        u32(header, 0x04034b50); u16(header, 20); u16(header, 0); u16(header, 0); u16(header, 0); u16(header, 0x21);
        u32(header, crc); u32(header, content.size()); u32(header, content.size());
        u16(header, static_cast<unsigned>(name.size())); u16(header, 0);
        body += header + name + content;
        // The central directory entry repeats the checksum and sizes and ends with the offset that
        // points back to the local header.
        u32(directory, 0x02014b50); u16(directory, 20); u16(directory, 20); u16(directory, 0); u16(directory, 0);
        u16(directory, 0); u16(directory, 0x21); u32(directory, crc); u32(directory, content.size());
        u32(directory, content.size()); u16(directory, static_cast<unsigned>(name.size())); u16(directory, 0);
        u16(directory, 0); u16(directory, 0); u16(directory, 0); u32(directory, 0); u32(directory, offset);
        directory += name;
    }
    std::string end;
    // End record: entry counts for this disk and in total, the directory's size, and its offset,
    // which is the body's size because the directory follows the body.
    u32(end, 0x06054b50); u16(end, 0); u16(end, 0); u16(end, static_cast<unsigned>(entries.size()));
    u16(end, static_cast<unsigned>(entries.size())); u32(end, directory.size()); u32(end, body.size()); u16(end, 0);
    return body + directory + end;
}

// The last 128 bytes of an MP3 file: an ID3v1 tag.
std::string SongTag(const std::string& title, const std::string& artist) {
    std::string tag = "TAG";
    // Cuts the text to the field's size and pads it with zero bytes to exactly that size, so 3 +
    // 30 + 30 + 30 + 4 + 30 + 1 makes the 128 bytes.
    auto field = [&](const std::string& text, std::size_t size) { tag += text.substr(0, size) + std::string(size - std::min(size, text.size()), '\0'); };
    field(title, 30);
    field(artist, 30);
    field("Album", 30);
    field("1999", 4);
    field("", 30);
    tag += static_cast<char>(17);  // Rock
    return tag;
}

TEST(PropsCommand, ReadsArchivesAndSongTags) {
    TempTree tree;
    CliRunner cli;
    // Two stored entries, the second with a folder and an '&' in its name.
    CliRunner::WriteFile(tree.Path("pack.zip"), StoredZip({{"readme.txt", "hello"}, {"docs/a&b.txt", "12345678"}}));
    std::string error;
    const CliResult zip = cli.Run({"props", tree.Path("pack.zip"), "--format=json"});
    ASSERT_EQ(zip.exitCode, 0) << zip.err;
    auto json = ParseStrictJson(zip.out, &error);
    ASSERT_TRUE(json) << error;
    // The reported size equals the number of bytes in the written file.
    EXPECT_EQ((*json)["size"].Int(), static_cast<std::int64_t>(CliRunner::ReadFile(tree.Path("pack.zip")).size()));
    ASSERT_EQ((*json)["archive"].items.size(), 2u);
    // The second entry keeps its name and its 8-byte size as written.
    EXPECT_EQ((*json)["archive"][1]["name"].text, "docs/a&b.txt");
    EXPECT_EQ((*json)["archive"][1]["size"].Int(), 8);

    // 1000 zero bytes come before the tag, so the tag is the file's last 128 bytes.
    CliRunner::WriteFile(tree.Path("song.mp3"), std::string(1000, '\0') + SongTag("My Song", "Someone"));
    const CliResult song = cli.Run({"props", tree.Path("song.mp3"), "--format=json"});
    ASSERT_EQ(song.exitCode, 0) << song.err;
    json = ParseStrictJson(song.out, &error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ((*json)["song"]["title"].text, "My Song");
    EXPECT_EQ((*json)["song"]["artist"].text, "Someone");
    // A file that is not an archive reports "archive" as null.
    EXPECT_TRUE((*json)["archive"].IsNull());

    const CliResult text = cli.Run({"props", tree.Path("song.mp3")});
    EXPECT_NE(text.out.find("Artist"), std::string::npos) << text.out;  // the program's label
    EXPECT_NE(text.out.find("Someone"), std::string::npos);

    // A missing file and a folder both exit with 1.
    EXPECT_EQ(cli.Run({"props", tree.Path("none.mp3")}).exitCode, 1);
    EXPECT_EQ(cli.Run({"props", tree.Root()}).exitCode, 1);

    // A file that cannot be read fails with the reason, like a missing one.
    ::chmod(tree.Path("song.mp3").c_str(), 0);
    // Run as the unprivileged user, since root would read the mode-0 file: exit 1, nothing on
    // standard output, and the system's reason on standard error.
    const CliResult locked = cli.RunAsNobody({"props", tree.Path("song.mp3")});
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_TRUE(locked.out.empty());
    EXPECT_NE(locked.err.find("Permission denied"), std::string::npos) << locked.err;
}

}  // namespace
