// JSON strings of names that are raw bytes, and the strict reader the other tests trust.
#include <gtest/gtest.h>

#include "cli/Json.h"
#include "StrictJson.h"

namespace {

// One case: the raw bytes given to JsonString and the exact JSON literal, quotes included, that
// must come back.
struct EscapeCase {
    std::string bytes;
    std::string literal;
};

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsValidUtf8) {
    const EscapeCase cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\tnl\ncr\r", "\"tab\\tnl\\ncr\\r\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Bytes outside valid UTF-8 become surrogate escapes, one per byte.
        {"x\xFFy", "\"x\\udcffy\""},
        {"\xC3", "\"\\udcc3\""},                         // a sequence cut short
        {"\xC0\xAF", "\"\\udcc0\\udcaf\""},              // overlong "/"
        {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},   // an encoded surrogate
        {"\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // past U+10FFFF
        {"\x80" "abc", "\"\\udc80abc\""},               // a stray continuation byte
    };
    // Each failing case is reported with its expected literal, so the broken case can be told
    // apart.
    for (const EscapeCase& c : cases) EXPECT_EQ(JsonString(c.bytes), c.literal) << c.literal;
}

TEST(JsonString, EveryByteRoundTripsThroughAStrictReader) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string document = "{\"name\":" + JsonString(all) + "}";
    std::string error;
    const auto parsed = ParseStrictJson(document, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["name"].text, all);
}

TEST(StrictJson, RejectsWhatIsNotJson) {
    // In order: a trailing comma in an object and in an array, text after the value, a raw tab in
    // a string, a byte that is not UTF-8, a name without quotes, a leading zero, a lone high
    // surrogate, a missing comma, and empty text.
    const char* bad[] = {
        "{\"a\":1,}", "[1,]", "{\"a\":1} x", "\"raw\ttab\"", "\"\xFF\"", "{a:1}", "01", "\"\\ud800\"", "[1 2]", "",
    };
    for (const char* text : bad) EXPECT_FALSE(ParseStrictJson(text)) << text;
    EXPECT_TRUE(ParseStrictJson(" {\"a\": [1, -2.5e3, true, null, \"\\u00e9\"]} "));
}

}  // namespace

TEST(JsonTime, IsoLocalTimeFromFileTimes) {
    // Builds a FileTime from calendar fields with JoinFileTime and checks that the join succeeds.
    auto at = [](int year, int month, int day, int hour, int minute, int second) {
        CalendarTime calendar;
        calendar.year = year;
        calendar.month = month;
        calendar.day = day;
        calendar.hour = hour;
        calendar.minute = minute;
        calendar.second = second;
        calendar.milliseconds = 999;  // below the second: not written
        FileTime time = 0;
        EXPECT_TRUE(JoinFileTime(calendar, time));
        return time;
    };
    // The fields must come back unchanged in a YYYY-MM-DDThh:mm:ss form, with fields padded to two
    // digits (09:05:07). A year past 9999 is written with all its digits.
    EXPECT_EQ(IsoLocalTime(at(2024, 5, 1, 12, 30, 45)), "2024-05-01T12:30:45");
    EXPECT_EQ(IsoLocalTime(at(1601, 1, 1, 0, 0, 1)), "1601-01-01T00:00:01");
    EXPECT_EQ(IsoLocalTime(at(2000, 2, 29, 23, 59, 59)), "2000-02-29T23:59:59");
    EXPECT_EQ(IsoLocalTime(at(12345, 12, 31, 9, 5, 7)), "12345-12-31T09:05:07");
    // Zero and negative times give an empty string, not a date.
    EXPECT_EQ(IsoLocalTime(0), "");
    EXPECT_EQ(IsoLocalTime(-5), "");
}
