// What the text view makes of a file's first bytes: text or hex, the cut at the limit, and
// the byte-order marks (big-endian 16-bit text among them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/TextPreview.h"
#include "preview/readers/CodePage.h"

namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector BytesOf(std::string_view text) { return ByteVector(text.begin(), text.end()); }

// 4096 bytes of text with count control bytes placed after the first five.
ByteVector TextWithControls(int count) {
    ByteVector bytes(4096, 'a');
    for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(10 + i * 50)] = 1;
    return bytes;
}

ByteVector Utf16(std::u16string_view text, bool bigEndian) {
    ByteVector bytes = bigEndian ? ByteVector{0xFE, 0xFF} : ByteVector{0xFF, 0xFE};
    for (char16_t c : text) {
        const std::uint8_t high = static_cast<std::uint8_t>(c >> 8), low = static_cast<std::uint8_t>(c);
        if (bigEndian) bytes.insert(bytes.end(), {high, low});
        else bytes.insert(bytes.end(), {low, high});
    }
    return bytes;
}

std::string Decode(const ByteVector& bytes, bool truncated = false, bool cleanup = true) {
    return DecodePreviewText(bytes, truncated, cleanup, codepage::kWindowsWestern);
}

}  // namespace

TEST(TextPreview, OneControlByteInAHundredMakesBinary) {
    EXPECT_FALSE(LooksBinary(TextWithControls(40), false));  // 40 * 100 / 4096 = 0
    EXPECT_TRUE(LooksBinary(TextWithControls(41), false));   // 41 * 100 / 4096 = 1
    // The first five bytes are never looked at (the marks of file formats live there).
    ByteVector marked = BytesOf("\x01\x02\x03\x04\x05 plain text after a mark");
    EXPECT_FALSE(LooksBinary(marked, false));
    EXPECT_TRUE(LooksBinary(BytesOf("plain text"), true)) << "a .raw file is always binary";
    // Tabs, line ends and form feeds... only 11 and 12 count among the low ones.
    EXPECT_FALSE(LooksBinary(BytesOf("col1\tcol2\r\nline two\n\n"), false));
    // Bytes 255 count once they are half the bytes.
    EXPECT_TRUE(LooksBinary(ByteVector(600, 0xFF), false));
    EXPECT_FALSE(LooksBinary(BytesOf("caf\xE9 au lait, cr\xE8me br\xFBl\xE9"), false));
}

TEST(TextPreview, HexDumpNumbersItsLinesOfEightBytes) {
    EXPECT_EQ(HexDump(ByteVector{0x4D, 0x5A, 0x90}, false), "4D 5A 90 ");
    EXPECT_EQ(HexDump(ByteVector{0, 1, 2, 3, 4, 5, 6, 7}, false), "00 01 02 03 04 05 06 07 ");
    EXPECT_EQ(HexDump(ByteVector{0, 1, 2, 3, 4, 5, 6, 7, 0xAB}, false), "#0001: 00 01 02 03 04 05 06 07 \n#0002: AB ");
    EXPECT_EQ(HexDump(ByteVector(16, 0xFF), true),
              "#0001: FF FF FF FF FF FF FF FF \n#0002: FF FF FF FF FF FF FF FF \xE2\x80\xA6");
}

TEST(TextPreview, TextCutAtTheLimitEndsWithAMark) {
    std::string log;
    while (log.size() < kTextPreviewLimit) log += "2024-01-01 12:00:00 INFO something happened\r\n";
    log.resize(kTextPreviewLimit);
    const std::string text = Decode(BytesOf(log), true);
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(text.size() - 6), "\n[...]");
    EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends are plain";
    // Seven characters give way to the mark.
    EXPECT_EQ(text.size(), log.size() - 7 - std::count(log.begin(), log.end(), '\r') + 6);

    // A UTF-8 character cut by the limit does not turn the whole text into the 8-bit page.
    std::string russian;
    while (russian.size() < 100) russian += "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB ";  // "файл "
    russian.resize(99);  // inside a character
    const std::string cut = Decode(BytesOf(russian), true);
    EXPECT_EQ(cut.rfind("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB ", 0), 0u) << cut;
    EXPECT_EQ(cut.find("\xC3"), std::string::npos) << "no 8-bit decoding: " << cut;
}

TEST(TextPreview, ByteOrderMarksChooseTheDecoding) {
    struct Case {
        const char* what;
        ByteVector bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"UTF-8 mark", BytesOf("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8"), "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"UTF-16 little-endian", Utf16(u"Hi \u0416", false), "Hi \xD0\x96"},
        {"UTF-16 big-endian", Utf16(u"Hi \u0416", true), "Hi \xD0\x96"},
        {"UTF-32 big-endian", ByteVector{0, 0, 0xFE, 0xFF, 0, 0, 0, 'O', 0, 0, 0, 'k'}, "Ok"},
        {"UTF-8 without mark", BytesOf("na\xC3\xAFve\r\nline"), "na\xC3\xAFve\nline"},
        {"8-bit page", BytesOf("na\xEFve"), "na\xC3\xAFve"},
        {"zero bytes cleaned", BytesOf(std::string_view("a\0b", 3)), "a\xC2\xB7" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LooksBinary(c.bytes, false));
        EXPECT_EQ(Decode(c.bytes), c.text);
    }
    // An odd last byte of 16-bit text is dropped, whichever the byte order.
    ByteVector odd = Utf16(u"AB", true);
    odd.push_back('C');
    EXPECT_EQ(Decode(odd), "AB");
    odd = Utf16(u"AB", false);
    odd.push_back('C');
    EXPECT_EQ(Decode(odd), "AB");
}

TEST(TextPreview, BigEndianTextIsTextNotHex) {
    std::u16string long16;
    while (long16.size() < 3000) long16 += u"Big-endian text\r\n";
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const TextPreview preview = MakeTextPreview(Utf16(long16, bigEndian), false, false, true, codepage::kWindowsWestern);
        EXPECT_FALSE(preview.binary);
        EXPECT_EQ(preview.text.rfind("Big-endian text\nBig-endian text\n", 0), 0u);
    }
}
