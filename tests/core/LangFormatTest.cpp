/*
 * Tests FormatLang, which fills a translated printf-like text from a list of arguments, and
 * LangTextFits, which decides whether that text may be used. When the text's directives do not
 * match the arguments, FormatLang fills the default text instead. When the default does not match
 * either, FormatLang returns it unfilled.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LangFormat.h"

namespace {

TEST(LangFormat, FillsTheDirectivesInOrder) {
    const std::string path = "/home/user";
    EXPECT_EQ(FormatLang("%ld%% of folder", "", {42}), "42% of folder");
    EXPECT_EQ(FormatLang("Processed %ld files, %ld folders", "", {12, 3}), "Processed 12 files, 3 folders");
    EXPECT_EQ(FormatLang("Folder %s, %d items", "", {path, 7}), "Folder /home/user, 7 items");
    // The size prefixes I64, ll and l all take 64-bit integers.
    EXPECT_EQ(FormatLang("%I64d|%lld|%u|%lu|%i", "", {-1LL << 40, 5, 7u, 8ul, -2}), "-1099511627776|5|7|8|-2");
    // %u shows -1 as the unsigned 64-bit value, 2^64 - 1.
    EXPECT_EQ(FormatLang("%u", "", {-1}), "18446744073709551615");
    EXPECT_EQ(FormatLang("%x %X %o", "", {255, 255, 8}), "ff FF 10");
    EXPECT_EQ(FormatLang("[%5s][%-5s][%.3s]", "", {"ab", "ab", "abcdef"}), "[   ab][ab   ][abc]");
    EXPECT_EQ(FormatLang("[%05d][%+d][%-4d]", "", {42, 3, 7}), "[00042][+3][7   ]");
    EXPECT_EQ(FormatLang("no directives", "", {}), "no directives");
    EXPECT_EQ(FormatLang("", "default", {}), "");
}

TEST(LangFormat, FixedDecimalsRoundHalfAwayFromZero) {
    EXPECT_EQ(FormatLang("%.1f", "", {1.25}), "1.3");
    EXPECT_EQ(FormatLang("%.1f", "", {-1.25}), "-1.3");
    EXPECT_EQ(FormatLang("%5.2f %%", "", {1.005}), " 1.00 %");  // 1.005 is stored below the tie
    EXPECT_EQ(FormatLang("%5.2f %%", "", {2.125}), " 2.13 %");   // 2.125 is an exact tie
    // Flags act as in printf: 0 pads after the sign, + forces a sign, a space stands in for a plus
    // and - pads on the right.
    EXPECT_EQ(FormatLang("%07.2f|%+.0f|% .1f|%-6.1fx", "", {-3.14159, 2.5, 1.0, 1.0}), "-003.14|+3| 1.0|1.0   x");
    EXPECT_EQ(FormatLang("%f", "", {1}), "1.000000");  // an integer fits a fraction
    EXPECT_EQ(FormatLang("%.2e", "", {12345.0}), "1.23e+04");
}

TEST(LangFormat, PrecisionOfATextNeverSplitsACharacter) {
    // Precision counts bytes and stops at the last whole character. Each Cyrillic letter is two
    // bytes in UTF-8, so 3 bytes allow one letter and 4 allow two.
    EXPECT_EQ(FormatLang("%.3s", "", {"Привет"}), "П");
    EXPECT_EQ(FormatLang("%.4s", "", {"Привет"}), "Пр");
}

TEST(LangFormat, TextsThatDoNotFitFallBackToTheDefault) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"%s%s%s%n", "hostile directives"},
        {"%n", "writes memory"},
        {"%s %s", "more directives than arguments"},
        {"%d files", "a number directive for a text"},
        {"%*s", "width from the arguments"},
        {"%99999s", "absurd width"},
        {"%.99999f", "absurd precision"},
        {"%p", "pointer"},
        {"%c", "unsupported"},
        {"100%", "lone percent at the end"},
        {"50% done %s", "'% d' reads as a directive"},
    };
    for (const Case& c : cases) {
        // Each of these texts is refused for the single text argument, and the default File %s is
        // filled in its place.
        EXPECT_FALSE(LangTextFits(c.text, {"x"})) << c.why;
        EXPECT_EQ(FormatLang(c.text, "File %s", {"x"}), "File x") << c.why;
    }
    // A number given for %s, a fraction for %d.
    EXPECT_EQ(FormatLang("%s", "%ld files", {5}), "5 files");
    EXPECT_EQ(FormatLang("%ld", "%.1f GB", {2.5}), "2.5 GB");
    // A translation may leave an argument out.
    EXPECT_EQ(FormatLang("Files found", "%ld files found", {5}), "Files found");
    // A default that does not fit either (a programming error) is answered as it is.
    EXPECT_EQ(FormatLang("%s%s", "%s and %s", {"x"}), "%s and %s");
}

}  // namespace
