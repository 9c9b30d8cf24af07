// The data file's bytes, node keys, the saving levels' cut and the reading of trees, all in
// memory.
#include <gtest/gtest.h>

#include <string>

#include "HistoryFixtures.h"
#include "history/SnapshotReader.h"
#include "history/SnapshotWriter.h"

using namespace histtest;

namespace {

// Bytes from a text of hexadecimal pairs; blanks, line breaks and "//" comments are ignored.
std::string Hex(std::string_view text) {
    // Two hex digits make one byte, high digit first, and anything that is not a hex digit is
    // skipped without breaking a pair. So "4 B" gives one byte just as "4B" does, and a lone digit
    // left at the end is dropped.
    std::string bytes;
    int high = -1;
    bool comment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') comment = false;
        // Comment text has to be skipped because words such as "desc" or "a" contain hex letters
        // that would otherwise turn into bytes. The flag is cleared at each line break.
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') comment = true;
        if (comment) continue;
        // Maps a hex digit of either case to 0..15 and anything else to -1.
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            // Example: a high digit of 11 ("B") followed by 12 ("C") pushes 11*16+12 = 188, which
            // is 0xBC.
            bytes.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

// If the write fails, EXPECT_EQ reports it, but whatever bytes reached the sink are still
// returned.
std::string Write(const SnapshotSource& source, int level) {
    StringSink sink;
    SnapshotWriter writer(sink);
    EXPECT_EQ(writer.Write(source, level), SnapshotWriter::Outcome::Written);
    return sink.data;
}

// The header is read first because ReadTree takes the root path and level from it. The outcome is
// checked against the caller's expectation, and root is returned even when it is null.
std::unique_ptr<DItem> ReadTree(const std::string& data, SnapshotReader::Outcome expected = SnapshotReader::Outcome::Complete) {
    SnapshotReader reader(data);
    SnapshotHeader header;
    EXPECT_TRUE(reader.ReadHeader(header));
    std::unique_ptr<DItem> root;
    EXPECT_EQ(reader.ReadTree(header.path, header.level, PseudoItemName(), root), expected);
    return root;
}

// Searches the children by exact name. A null item or an unknown name gives nullptr, so lookups
// can be chained, for example Child(Child(t, "y"), "y1").
const DItem* Child(const DItem* item, const std::string& name) {
    for (const DItem* c = item ? item->FirstChild() : nullptr; c; c = c->Next())
        if (c->name == name) return c;
    return nullptr;
}

TEST(SnapshotFormatTest, BytesOfASmallSnapshotFollowTheLayout) {
    // The time is chosen so that its byte order shows: it is stored little-endian as 08 07 06 …
    // 01.
    HandReport report("/r", 0x0102030405060708);
    report.Props().Put("desc", "d");
    // The order of the tuple can be read off the expected bytes: size 5, files 1, subfolders 1,
    // modified 0x10, created 0.
    report.SetRootValues({5, 1, 1, 0x10, 0});
    report.Folder(report.Root(), "a", {5, 1, 0, 0x10, 0x20});
    report.Finish();

    // Counts, keys and status are 4-byte little-endian, and values are 8-byte little-endian. Each
    // node is its key, its child count, its name ending in a zero byte, then its record, and a
    // child follows the node that counts it.
    const std::string expected = Hex(R"(
        4B 56 52 53 00            // "KVRS"
        31 2E 30 00               // "1.0"
        75 74 66 2D 38 00         // "utf-8"
        2F 72 00                  // path "/r"
        64 00                     // desc "d"
        08 07 06 05 04 03 02 01   // time
        01 00 00 00               // status
        00 00 00 00               // level
        00 00 00 00               // reserved

        FF FF FF FF               // root: key of the empty path
        01 00 00 00               // one child
        2F 2E 00                  // "/."
        01 00 00 00 00 00 00 00   // kind flag
        05 00 00 00 00 00 00 00   // size
        00 10 00 00 00 00 00 00   // size on disk
        10 00 00 00 00 00 00 00   // modified
        00 00 00 00 00 00 00 00   // created
        01 00 00 00 00 00 00 00   // files
        01 00 00 00 00 00 00 00   // subfolders
        00 00 00 00               // statistics

        BC 41 48 17               // a: key of "a"
        00 00 00 00               // no children
        61 00                     // "a"
        01 00 00 00 00 00 00 00   // kind flag
        05 00 00 00 00 00 00 00   // size
        00 10 00 00 00 00 00 00   // size on disk
        10 00 00 00 00 00 00 00   // modified
        20 00 00 00 00 00 00 00   // created
        01 00 00 00 00 00 00 00   // files
        00 00 00 00 00 00 00 00   // subfolders
        00 00 00 00               // statistics
    )");
    EXPECT_EQ(Write(report.Source(), 0), expected);
}

TEST(SnapshotFormatTest, KeysHashTheRelativePathWithBackslashes) {
    HandReport report;
    BuildSample(report);
    const DItem* root = report.Root();
    const DItem* y = Child(root, "y");
    const DItem* y1 = Child(y, "y1");
    const struct {
        const DItem* item;
        std::uint32_t key;
    } cases[] = {
        {root, 0xFFFFFFFF},                                 // ""
        {Child(root, "x"), NameHash("x")},
        {y1, 0x0209DAA4},                                   // "y\y1"
        {Child(y1, "y1a"), NameHash("y\\y1\\y1a")},
        {y->FirstChild(), 0x9B60E669},                      // the pseudo item of y: "y*"
        {y1->FirstChild(), NameHash("y\\y1*")},
        {root->LastChild(), 0xF646D9A4},                    // the root's own files: "*"
    };
    // The streamed name shows which case failed.
    for (const auto& c : cases) EXPECT_EQ(SnapshotPathKey(*c.item), c.key) << c.item->name;

    // A tree whose items never got "name" and "base" keys its folders the same way.
    HandReport bare;
    DItem* a = bare.Folder(bare.Root(), "a");
    DItem* b = bare.Folder(a, "b");
    // Files with an empty tuple gives a a pseudo item. That item becomes a's first child ahead of
    // b, as the key check below shows.
    bare.Files(a, {});
    EXPECT_EQ(SnapshotPathKey(*b), NameHash("a\\b"));
    EXPECT_EQ(SnapshotPathKey(*a->FirstChild()), NameHash("a*"));
}

TEST(SnapshotFormatTest, EachLevelCutsTheTreeAtItsDepth) {
    HandReport report;
    BuildSample(report);

    // Level 0 keeps everything and marks nothing.
    auto all = ReadTree(Write(report.Source(), 0));
    // Describe renders the whole tree as text, so equal text means level 0 brings back every item
    // and value.
    EXPECT_EQ(Describe(all.get()), Describe(report.Root()));

    // Level 1: every top-level folder ends in one pseudo item (its own or a made-up one)
    // that counts the folders left out.
    auto top = ReadTree(Write(report.Source(), 1));
    ASSERT_TRUE(top);
    // At level 1 the root keeps only its direct children, here four.
    EXPECT_EQ(top->CountChildren(), 4);
    const DItem* x = Child(top.get(), "x");
    // x has no subfolders to drop, so it gets no pseudo item and no truncated mark.
    EXPECT_EQ(x->CountChildren(), 0);
    EXPECT_FALSE(x->props.Has("truncated"));

    const DItem* y = Child(top.get(), "y");
    ASSERT_EQ(y->CountChildren(), 1);
    // y's own pseudo item survives and reports folders=2, which counts the dropped y1 and y2.
    EXPECT_EQ(y->props.GetInt("truncated"), 1);
    EXPECT_EQ(Describe(y->FirstChild()),
              "    [** files **] path=/data/y base= type=3 size=100 disk=4096 mod=3500 cre=0 files=5 folders=2\n");
    EXPECT_EQ(y->Record()->size, 500u);  // the cut folder keeps its own values

    const DItem* z = Child(top.get(), "z");
    ASSERT_EQ(z->CountChildren(), 1);
    EXPECT_EQ(z->props.GetInt("truncated"), 1);
    // z has no files of its own, so the writer makes up a pseudo item with zero values that only
    // counts z's two dropped folders.
    EXPECT_EQ(Describe(z->FirstChild()),
              "    [** files **] path=/data/z base= type=3 size=0 disk=0 mod=0 cre=0 files=0 folders=2\n");

    // Level 2 keeps y1 and z2 with their pseudo items, cut below.
    auto second = ReadTree(Write(report.Source(), 2));
    const DItem* y1 = Child(Child(second.get(), "y"), "y1");
    ASSERT_TRUE(y1);
    EXPECT_EQ(y1->props.GetInt("truncated"), 1);
    // y1's pseudo item counts the one folder cut below it, y1a.
    EXPECT_EQ(y1->FirstChild()->Record()->Folders(), 1);
    const DItem* z2 = Child(Child(second.get(), "z"), "z2");
    EXPECT_EQ(z2->props.GetInt("truncated"), 1);
    EXPECT_EQ(z2->FirstChild()->Record()->Folders(), 1);
    // y2 has nothing below it to cut, so it stays unmarked.
    EXPECT_FALSE(Child(Child(second.get(), "y"), "y2")->props.Has("truncated"));

    // The made-up pseudo item is keyed 0.
    SnapshotNodeMap map;
    const std::string data = Write(report.Source(), 1);
    SnapshotReader reader(data);
    SnapshotHeader header;
    ASSERT_TRUE(reader.ReadHeader(header));
    EXPECT_EQ(header.level, 1);
    ASSERT_EQ(reader.ReadNodeMap(map), SnapshotReader::Outcome::Complete);
    // Find is only used after Seal.
    map.Seal();
    ASSERT_TRUE(map.Find(0));
    // The only made-up item at level 1 is z's, so key 0 has subfolders 2 and kind flag 0. y's
    // written pseudo item keeps kind flag 1.
    EXPECT_EQ(map.Find(0)->subfolders, 2);
    EXPECT_EQ(map.Find(0)->kindFlag, 0u);
    EXPECT_EQ(map.Find(NameHash("y*"))->kindFlag, 1u);
    // y1 lies below the cut, so no node carries its key.
    EXPECT_FALSE(map.Find(NameHash("y\\y1")));
}

TEST(SnapshotFormatTest, LevelsOutsideTheRangeAreClamped) {
    HandReport report;
    BuildSample(report);
    // Levels are clamped to 0..2: -3 writes the same bytes as 0, and 9 the same as 2.
    EXPECT_EQ(Write(report.Source(), -3), Write(report.Source(), 0));
    EXPECT_EQ(Write(report.Source(), 9), Write(report.Source(), 2));
}

TEST(SnapshotFormatTest, AFolderNamedWithAStarStaysAFolder) {
    HandReport report;
    DItem* root = report.Root();
    DItem* a = report.Folder(root, "a*", {30, 3, 1, 100, 0});
    report.Folder(a, "inner", {30, 3, 0, 100, 0});
    DItem* b = report.Folder(root, "b", {40, 4, 1, 200, 0});
    report.Folder(b, "b*", {30, 3, 0, 200, 0});  // named like b's pseudo item
    report.Files(b, {10, 1, 1, 150, 0});
    report.Folder(root, "** files **", {5, 1, 0, 50, 0});  // named like any pseudo item
    report.Finish();

    auto read = ReadTree(Write(report.Source(), 0));
    EXPECT_EQ(Describe(read.get()), Describe(report.Root()));
    const DItem* readB = Child(read.get(), "b");
    ASSERT_TRUE(readB);
    // A star in a folder's name does not make it a pseudo item. Read back, b's first child is
    // pseudo, while the folders named "b*" and "a*" are not.
    EXPECT_TRUE(IsPseudoItem(*readB->FirstChild()));
    EXPECT_FALSE(IsPseudoItem(*Child(readB, "b*")));
    EXPECT_FALSE(IsPseudoItem(*Child(read.get(), "a*")));
}

TEST(SnapshotFormatTest, PseudoItemsOfOtherWritersStillRead) {
    // A file whose pseudo item's key was made some other way still names it "folder*":
    // that alone marks it, as it always did.
    HandReport report("/r", 1);
    report.SetRootValues({1, 1, 1, 1, 0});
    std::string data = Write(report.Source(), 0);
    // Rewrite the root as having two children: a pseudo item with an unexpected key and a
    // folder.
    const size_t count = data.find("/.") - 4;
    // Writing 2 into the low byte makes the root claim two children, which the two nodes appended
    // below supply.
    data[count] = 2;
    // Builds a node in the layout of the bytes test: a little-endian key, a zero child count, the
    // name ending in a zero byte, kind flag 1, a little-endian size, then five zero 8-byte values
    // and the zero 4-byte statistics.
    auto node = [](std::uint32_t key, const std::string& name, std::int64_t size) {
        std::string bytes;
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(key >> (8 * i)));
        bytes += std::string(4, '\0') + name + '\0';
        bytes += Hex("01 00 00 00 00 00 00 00");
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(size >> (8 * i)));
        bytes += std::string(8 * 5 + 4, '\0');
        return bytes;
    };
    // Key 12345 matches no path hash, so only the name "/.*" can mark this node as a pseudo item.
    data += node(12345, "/.*", 7) + node(NameHash("sub"), "sub", 9);
    auto read = ReadTree(data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->CountChildren(), 2);
    EXPECT_TRUE(IsPseudoItem(*read->FirstChild()));
    // Read back, the pseudo item is named PseudoItemName() rather than its stored name. sub's path
    // is the header path joined with its name.
    EXPECT_EQ(read->FirstChild()->name, PseudoItemName());
    EXPECT_EQ(read->FirstChild()->Record()->size, 7u);
    EXPECT_EQ(read->LastChild()->props.GetString("path"), "/r/sub");
}

TEST(SnapshotFormatTest, ReadTreeGivesItemsTheirPathsNamesAndBases) {
    HandReport report("/");
    BuildSample(report);
    auto read = ReadTree(Write(report.Source(), 0));
    const DItem* y1a = Child(Child(Child(read.get(), "y"), "y1"), "y1a");
    ASSERT_TRUE(y1a);
    // path is the full path under the header path "/". base is the parent's path relative to the
    // root with forward slashes, unlike the backslashes hashed into keys. name is the item's own
    // name.
    EXPECT_EQ(y1a->props.GetString("path"), "/y/y1/y1a");
    EXPECT_EQ(y1a->props.GetString("base"), "y/y1");
    EXPECT_EQ(y1a->props.GetString("name"), "y1a");
    const DItem* pseudo = Child(read.get(), "y")->FirstChild();
    // A pseudo item takes its folder's path but gets an empty base and an empty name.
    EXPECT_EQ(pseudo->props.GetString("path"), "/y");
    EXPECT_EQ(pseudo->props.GetString("base"), "");
    EXPECT_EQ(pseudo->props.GetString("name"), "");
    EXPECT_EQ(read->props.GetString("name"), "");
    EXPECT_EQ(read->props.GetString("path"), "/");
    // Keys of the read tree are those of the report.
    EXPECT_EQ(SnapshotPathKey(*y1a), NameHash("y\\y1\\y1a"));
}

TEST(SnapshotFormatTest, TextsAreKeptByteForByteWhateverTheEncoding) {
    // The path and description contain bytes above 0x7F. They must come back unchanged, whatever
    // the encoding field says.
    SnapshotHeader header{"KVRS", "1.0", "windows-1251", "C:\\\xcf\xe0\xef\xea\xe0", "\xff", 5, 1, 0, 0};
    StringSink sink;
    SnapshotWriter writer(sink);
    ASSERT_TRUE(writer.WriteHeader(header));
    SnapshotReader reader(sink.data);
    SnapshotHeader read;
    ASSERT_TRUE(reader.ReadHeader(read));
    EXPECT_EQ(read.encoding, "windows-1251");
    EXPECT_EQ(read.path, header.path);
    EXPECT_EQ(read.desc, header.desc);
    // A text is cut at a zero byte, which the format cannot hold.
    header.desc = std::string("ab\0cd", 5);
    StringSink cut;
    // The writer's return value is ignored here. Only the bytes kept up to the zero matter.
    SnapshotWriter(cut).WriteHeader(header);
    SnapshotReader again(cut.data);
    ASSERT_TRUE(again.ReadHeader(read));
    EXPECT_EQ(read.desc, "ab");
}

TEST(SnapshotFormatTest, CountsBeyondWhatTheDataCanHoldAreCorruption) {
    HandReport report;
    report.Folder(report.Root(), "a");
    report.Finish();
    const std::string good = Write(report.Source(), 0);
    // Same offset as in the other-writers test: the 4 bytes before the root's name "/." hold its
    // child count.
    const size_t count = good.find("/.") - 4;
    const struct {
        std::string count;
        const char* what;
    } cases[] = {
        {Hex("FF FF FF FF"), "negative"},
        {Hex("FF FF FF 7F"), "huge"},
        {Hex("02 00 00 00"), "one node more than there is"},
    };
    // Each bad count must be rejected as Corrupted by both ReadTree and ReadNodeMap. With one real
    // child, a count of 2 claims a node the data does not have.
    for (const auto& c : cases) {
        std::string data = good;
        data.replace(count, 4, c.count);
        ReadTree(data, SnapshotReader::Outcome::Corrupted);
        SnapshotReader reader(data);
        SnapshotHeader header;
        SnapshotNodeMap map;
        ASSERT_TRUE(reader.ReadHeader(header));
        EXPECT_EQ(reader.ReadNodeMap(map), SnapshotReader::Outcome::Corrupted) << c.what;
    }
}

TEST(SnapshotFormatTest, DeepTreesAreWrittenAndReadWithoutRecursion) {
    // Items without paths, so the chain costs memory in proportion to its length.
    auto chain = [](int depth) {
        // A root named "/." with an empty folder record, followed by a chain of depth folders each
        // named "d" and each with its own record.
        auto root = std::make_unique<DItem>("/.");
        root->SetRecord(Record({}, kEntryFolder));
        DItem* folder = root.get();
        for (int i = 0; i < depth; ++i) {
            folder = DItem::Create(folder, "d");
            folder->SetRecord(Record({1, 1, 0, 1, 0}, kEntryFolder));
        }
        return root;
    };
    constexpr int kDeep = 10000;
    auto deep = chain(kDeep);
    DProps props;
    // The source is just the bare root and an empty property set.
    const std::string data = Write({deep.get(), &props}, 0);
    SnapshotReader reader(data);
    SnapshotHeader header;
    SnapshotNodeMap map;
    ASSERT_TRUE(reader.ReadHeader(header));
    ASSERT_EQ(reader.ReadNodeMap(map), SnapshotReader::Outcome::Complete);
    // The count is the chain plus its root: 10000 + 1 = 10001 nodes.
    EXPECT_EQ(map.Count(), kDeep + 1);

    // Read back as a tree every item carries its whole path, so a shallower chain does.
    constexpr int kViewed = 3000;
    auto viewed = chain(kViewed);
    auto read = ReadTree(Write({viewed.get(), &props}, 0));
    ASSERT_TRUE(read);
    int depth = 0;
    const DItem* item = read.get();
    // Walks down first children, counting one level for each step.
    for (; item->FirstChild(); item = item->FirstChild()) ++depth;
    EXPECT_EQ(depth, kViewed);
    // The deepest item's key equals the key built from its parent's folder path and "d", so keys
    // stay consistent at depth.
    EXPECT_EQ(SnapshotPathKey(*item), FolderPathKey(FolderKeyPath(*item->Parent()), "d"));
}

TEST(SnapshotFormatTest, ACancelledWriteStopsAtTheNextNode) {
    HandReport report;
    BuildSample(report);
    StringSink sink;
    int asked = 0;
    // The callback asks for cancelling from its fourth call on, so the write stops at the node
    // where that call is made and reports Cancelled.
    SnapshotWriter writer(sink, [&asked] { return ++asked > 3; });
    EXPECT_EQ(writer.Write(report.Source(), 0), SnapshotWriter::Outcome::Cancelled);
    int readAsked = 0;
    // The read side starts from a complete write, not from the cancelled sink's bytes.
    const std::string data = Write(report.Source(), 0);
    // The reader's callback follows the same rule and also cancels from its fourth call on.
    SnapshotReader reader(data, [&readAsked] { return ++readAsked > 3; });
    SnapshotHeader header;
    SnapshotNodeMap map;
    ASSERT_TRUE(reader.ReadHeader(header));
    EXPECT_EQ(reader.ReadNodeMap(map), SnapshotReader::Outcome::Cancelled);
}

}  // namespace
