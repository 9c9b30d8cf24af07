/*
 * Checks version strings read from programs. Only the string tables named in the translation list
 * are read, and a later table overrides an earlier value of the same name. Empty values and names
 * outside the reader's set are left out, and files without a usable resource give nothing. The
 * last test damages block lengths and checks that the parser drops those blocks.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "preview/readers/ByteSource.h"
#include "preview/readers/DFileProps.h"
#include "preview/readers/VersionResource.h"

namespace {

const VersionTable kEnglish = {u"040904b0",
                               {{u"ProductName", u"Folvane"},
                                {u"FileVersion", u"1.4.20"},
                                {u"CompanyName", u"Marlith"},
                                {u"Comments", u""},
                                {u"PrivateNote", u"not one of the twelve"}}};
// The key uses upper-case hex, yet the translation 0x0419, 0x04E3 still selects it, so the match
// does not depend on letter case.
const VersionTable kRussian = {u"041904E3", {{u"ProductName", u"\u0424\u043E\u043B\u0432\u0435\u0439\u043D"},
                                             {u"LegalCopyright", u"(c) Marlith"}}};

class VersionStrings : public ::testing::Test {
protected:
    // Writes the bytes to one file in the fixture's folder, reads only the version strings, and
    // hands back the count through count when it is given.
    DProps Read(const Bytes& file, int* count = nullptr) {
        std::string path = folder_.File("program.exe");
        WriteFile(path, file);
        DFileProps reader;
        int read = reader.ReadKinds(path, static_cast<int>(FilePropsKind::VersionStrings));
        if (count) *count = read;
        return reader.Result(FilePropsKind::VersionStrings);
    }
    TempFolder folder_;
};

TEST_F(VersionStrings, OneTranslationIsReadForThatOneOnly) {
    int count = 0;
    DProps strings = Read(BuildPeWithVersion(BuildVersionInfo({kEnglish, kRussian}, {{0x0409, 0x04B0}})), &count);
    // ProductName, FileVersion and CompanyName count; Comments is empty, and PrivateNote is not
    // one of the names read.
    EXPECT_EQ(count, 3);
    ASSERT_EQ(strings.Count(), 3);
    EXPECT_STREQ(strings.NameAt(0), "ProductName");
    EXPECT_STREQ(strings.Get("ProductName"), "Folvane");
    EXPECT_STREQ(strings.Get("FileVersion"), "1.4.20");
    EXPECT_STREQ(strings.Get("CompanyName"), "Marlith");
    EXPECT_FALSE(strings.Has("Comments")) << "empty strings are left out";
    EXPECT_FALSE(strings.Has("LegalCopyright")) << "the Russian table is not listed";
}

TEST_F(VersionStrings, TwoTranslationsShowEachStringOnceWithTheLaterValue) {
    DProps strings = Read(BuildPeWithVersion(BuildVersionInfo({kEnglish, kRussian}, {{0x0409, 0x04B0}, {0x0419, 0x04E3}})));
    // The Russian ProductName replaces the English one, and LegalCopyright joins the three English
    // strings.
    EXPECT_EQ(strings.Count(), 4);
    EXPECT_STREQ(strings.Get("ProductName"), "\xD0\xA4\xD0\xBE\xD0\xBB\xD0\xB2\xD0\xB5\xD0\xB9\xD0\xBD");
    EXPECT_STREQ(strings.Get("FileVersion"), "1.4.20");
    EXPECT_STREQ(strings.Get("LegalCopyright"), "(c) Marlith");
}

TEST_F(VersionStrings, ProgramsWithoutAVersionResourceGiveNothing) {
    // The table exists, but no translation names it.
    Bytes noTranslation = BuildPeWithVersion(BuildVersionInfo({kEnglish}, {}));
    Bytes notPe = Bytes(1024, 'M');
    Bytes peWithoutResources = BuildPeWithVersion(BuildVersionInfo({kEnglish}, {{0x0409, 0x04B0}}));
    peWithoutResources[0x40 + 24 + 96 + 16] = 0;  // resource directory address 0
    peWithoutResources[0x40 + 24 + 96 + 17] = 0;
    for (const Bytes* file : {&noTranslation, &notPe, &peWithoutResources}) {
        // Starting at -1 shows that Read really stored a count.
        int count = -1;
        EXPECT_EQ(Read(*file, &count).Count(), 0);
        EXPECT_EQ(count, 0);
    }
}

TEST(VersionResourceDamage, BlocksThatOverrunTheirParentAreDropped) {
    Bytes info = BuildVersionInfo({kEnglish}, {{0x0409, 0x04B0}});
    VersionInfo parsed;
    ASSERT_TRUE(ParseVersionInfo(info, parsed));
    ASSERT_EQ(parsed.tables.size(), 1u);

    // The root claims more bytes than there are: not a version resource.
    Bytes longRoot = info;
    // The first two bytes are the root's little-endian 16-bit length, and 0xFFFF exceeds the
    // buffer.
    longRoot[0] = 0xFF;
    longRoot[1] = 0xFF;
    EXPECT_FALSE(ParseVersionInfo(longRoot, parsed));

    // A block of length 0 would never advance: the walk stops there.
    Bytes zeroChild = info;
    // The 6-byte header plus the 32-byte name with its terminator make 38, padded to 40. The fixed
    // info adds 52 bytes, so the first child starts at 92.
    std::size_t stringFileInfo = 40 + 52;  // header and "VS_VERSION_INFO" padded to 4, then the fixed info
    zeroChild[stringFileInfo] = 0;
    zeroChild[stringFileInfo + 1] = 0;
    ASSERT_TRUE(ParseVersionInfo(zeroChild, parsed));
    // The root still parses, but the walk ends at the zero-length child before it reaches any
    // table.
    EXPECT_TRUE(parsed.tables.empty());
}

}  // namespace
