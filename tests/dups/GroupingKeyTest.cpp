/*
 * Checks the grouping key of the duplicate search: an additive checksum that must match zlib's
 * adler32 for ASCII text, a CRC-32 continued from a seed, the key text built from size and the
 * chosen criteria, and the 64-bit key made from both checksums. The last test shows that equal
 * keys alone never join files into a group, so the key can only order candidates and the criteria
 * still have to be compared.
 */
#include <zlib.h>

#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "DupsFixtures.h"
#include "dups/GroupingKey.h"

TEST(AdditiveChecksum, TakesBytesAsSignedValuesWithTheSeedAsStart) {
    // For "abc" from seed 1: a = 1 + 97 + 98 + 99 = 295 (0x127) and b = 98 + 196 + 295 = 589
    // (0x24D), giving b << 16 | a.
    EXPECT_EQ(AdditiveChecksum(1, "abc", 3), 0x024D0127u) << "ASCII text sums as Adler-32 does";
    EXPECT_EQ(AdditiveChecksum(1, "\xff", 1), 0u) << "0xFF counts as -1: a = 1 - 1, b = 0";
    EXPECT_EQ(AdditiveChecksum(0x12345678, "", 0), 0x12345678u) << "empty data keeps the seed";
    // A null pointer ignores both the seed and the length and yields 1.
    EXPECT_EQ(AdditiveChecksum(7, nullptr, 5), 1u);

    // Long data is reduced block by block exactly like Adler-32.
    std::string ascii(20000, 'x');
    // Letters only, so every byte is positive and the signed reading agrees with zlib; 20,000
    // bytes are long enough to need more than one modulo reduction.
    for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>('A' + i % 26);
    const auto expected = static_cast<std::uint32_t>(
        adler32(0x00050003u, reinterpret_cast<const Bytef*>(ascii.data()), static_cast<uInt>(ascii.size())));
    EXPECT_EQ(AdditiveChecksum(0x00050003u, ascii.data(), ascii.size()), expected);
}

TEST(Crc32, IsTheIeeeCrcContinuedFromTheSeed) {
    EXPECT_EQ(Crc32(0, "123456789", 9), 0xCBF43926u);
    // Passing the CRC of the first part as the seed for the rest gives the same result as one pass
    // over all nine bytes.
    EXPECT_EQ(Crc32(Crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
    // A null pointer yields 0 whatever the seed.
    EXPECT_EQ(Crc32(5, nullptr, 3), 0u);
}

TEST(GroupingKey, TextHoldsTheChosenCriteriaInOrder) {
    EntryRecord file;
    file.name = "Photo.JPG";
    file.extension = "jpg";
    file.size = 1234;
    file.modified = 132000000000000000;
    struct Case {
        bool ext, time, name;
        const char* text;
    };
    // Size always comes first, then extension, time and name in that order, each joined by '#'.
    const Case cases[] = {
        {false, false, false, "1234"},
        {true, false, false, "1234#jpg"},
        {true, true, false, "1234#jpg#132000000000000000"},
        {true, true, true, "1234#jpg#132000000000000000#Photo.JPG"},
        {false, false, true, "1234#Photo.JPG"},
    };
    for (const Case& c : cases) {
        DupsOptions options;
        options.extension = c.ext;
        options.time = c.time;
        options.name = c.name;
        EXPECT_EQ(GroupingKeyText(file, options), c.text);
    }
}

TEST(GroupingKey, CombinesBothChecksumsSeededWithTheSize) {
    const std::string text = "100#txt";
    const std::uint32_t a = AdditiveChecksum(100, text.data(), text.size());
    const auto c = static_cast<std::uint32_t>(crc32(100, reinterpret_cast<const Bytef*>(text.data()), 7));
    // The high half is the sign of the low 32 bits: ~c has bit 31 set when c's is clear, and OR
    // keeps a's bit 31, so the key is the OR result sign-extended to 64 bits.
    const std::uint64_t high = ((c >> 31) == 0 || (a >> 31) == 1) ? 0xFFFFFFFFull : 0;
    const std::uint64_t expected = (high << 32) | (~c | a);
    EXPECT_EQ(static_cast<std::uint64_t>(GroupingKeyOfText(text, 100)), expected);
}

// The key only orders files: its two checksums, joined by OR, collide for different texts.
// Files whose criteria differ must never be grouped because their keys happen to match.
TEST(GroupingKey, FilesWithEqualKeysButDifferentNamesAreNotGrouped) {
    DupsOptions options;
    options.name = true;
    EntryRecord file;
    file.size = 10;
    file.extension = "txt";
    file.modified = 0;
    std::unordered_map<std::int64_t, std::string> seen;
    std::string first, second;
    // Tries up to two million names for two whose keys collide; the loop stops at the first
    // repeat.
    for (int i = 0; i < 2000000 && first.empty(); ++i) {
        file.name = "n" + std::to_string(i) + ".txt";
        auto [at, inserted] = seen.emplace(GroupingKey(file, options), file.name);
        if (!inserted) {
            first = at->second;
            second = file.name;
        }
    }
    ASSERT_FALSE(first.empty()) << "no two names with one key found";

    TempTree tree;
    tree.Folder("a");
    WriteFile(tree.Path("a/" + first), "0123456789");
    WriteFile(tree.Path("a/" + second), "0123456789");
    KVRDuplicates engine;
    SearchOptions search;
    // Comparing names, the two 10-byte files with equal content must stay apart even though their
    // keys match.
    search.name = 1;
    ASSERT_TRUE(RunSearch(engine, search, {tree.Path("a")}));
    EXPECT_EQ(engine.GroupCount(), 0) << first << " and " << second << " share a key only";

    // Without the name criterion the same pair forms one group, so the empty result above came
    // from the name check alone.
    search.name = 0;
    ASSERT_TRUE(RunSearch(engine, search, {tree.Path("a")}));
    EXPECT_EQ(engine.GroupCount(), 1);
}
