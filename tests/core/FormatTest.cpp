/*
 * Tests the text formatting of sizes, integers, ages, dates, plain numbers, time stamps, file-time
 * pictures, fitted texts, percentages and printf-like fills. The Formatting fixture resets the
 * language and global settings both before and after each test. A date picture put into settings,
 * or the English texts loaded by UseEnglish, therefore never reach the next test. Most date cases
 * use Sample, a fixed Saturday morning in 2009 joined from calendar fields, so the expected texts
 * can be written out in full.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Format.h"
#include "core/Language.h"
#include "core/Resource.h"

namespace {

constexpr std::int64_t kSecond = kFileTimeTicksPerSecond;
constexpr std::int64_t kDay = 86400 * kSecond;

FileTime Sample() {  // Saturday 2009-03-14 09:26:53.589
    CalendarTime c;
    c.year = 2009, c.month = 3, c.day = 14, c.hour = 9, c.minute = 26, c.second = 53, c.milliseconds = 589;
    FileTime t = 0;
    JoinFileTime(c, t);
    return t;
}

// Every test starts from the built-in texts and the default settings.
class Formatting : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLanguage();
        ResetGlobalSettings();
    }
    void TearDown() override {
        ResetLanguage();
        ResetGlobalSettings();
    }
    // Loads the built-in English language text from the resources; a failed ASSERT ends only this
    // helper, and the calling test goes on.
    static void UseEnglish() {
        auto text = FindResource("LOCALE", "LANG.EN_US");
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(SetLanguageText("en_US", *text));
    }
};

TEST_F(Formatting, SizesTakeTheUnitAndDecimalsOfTheirMagnitude) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Values up to 999 stay plain digits; from 1000 on they are shown in units of 1024, so 1000 /
    // 1024 = 0.977 shows as 1.0 K. The decimals shrink as the value grows, as in 10.0 K, 512 K,
    // 2.50 MB and 88.8 MB (93113139 / 1048576 = 88.7996).
    const Case cases[] = {
        {0, "0"},
        {57, "57"},
        {999, "999"},
        {1000, "1.0 K"},
        {1023, "1.0 K"},
        {1280, "1.3 K"},  // 1.25 K: a tie, rounded away from zero
        {1536, "1.5 K"},
        {10240, "10.0 K"},
        {524288, "512 K"},
        {1047552, "1.00 MB"},
        {1048575, "1.00 MB"},  // 1023.999 K rounds to 1024, so the next unit is taken
        {2621440, "2.50 MB"},
        {93113139, "88.8 MB"},
        {1342177280, "1.25 GB"},
        {3LL << 40, "3.00 TB"},
        {1LL << 41, "2.00 TB"},
        {1000LL << 40, "1000 TB"},  // beyond the units: whole terabytes
        {INT64_MAX, "8388608 TB"},
        {-5000, "-5000"},  // negative sizes stay plain digits
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(valuekind::kSize, c.value, true), c.text) << c.value;
    // Without the unit flag only the number is produced, and its decimals are kept.
    EXPECT_EQ(FormatValue(valuekind::kSize, 1536, false), "1.5");
    EXPECT_EQ(FormatValue(valuekind::kSize, 0, false), "0");
}

TEST_F(Formatting, IntegersAndOtherKinds) {
    EXPECT_EQ(FormatValue(valuekind::kInteger, -1234), "-1234");
    EXPECT_EQ(FormatValue(valuekind::kInteger, INT64_MIN), "-9223372036854775808");
    // A kind number other than the named kinds prints the plain integer.
    EXPECT_EQ(FormatValue(42, 1500), "1500");
    EXPECT_EQ(FormatValue(-1, -7), "-7");
}

TEST_F(Formatting, AgesWithTheEnglishUnitWords) {
    UseEnglish();
    struct Case {
        std::int64_t age;
        const char* text;
    };
    // Ages under a second give empty text. Hours are cut down, so 3 h 59 min gives 3 hrs. Months
    // are rounded with a month of 30.5 days: 45 / 30.5 = 1.475 gives 1 and 46 / 30.5 = 1.508 gives
    // 2. The year texts agree with 365.25 days: 2147483646 s / 31557600 = 68.05 gives 68.0 yrs.
    // 2147483647 seconds and INT64_MIN give empty text.
    const Case cases[] = {
        {0, ""},
        {kSecond / 2, ""},
        {59 * kSecond, "59 sec"},
        {-59 * kSecond, "59 sec"},  // the magnitude counts
        {60 * kSecond, "1 min"},
        {(3 * 3600 + 59 * 60) * kSecond, "3 hrs"},
        {30 * kDay, "30 days"},
        {31 * kDay, "1 mo"},
        {45 * kDay, "1 mo"},  // 1.475 months
        {46 * kDay, "2 mo"},  // 1.508 months
        {400 * kDay, "1.1 yr"},
        {1095 * kDay, "3.0 yrs"},
        {2147483646LL * kSecond, "68.0 yrs"},
        {2147483647LL * kSecond, ""},
        {INT64_MIN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(valuekind::kAge, c.age), c.text) << c.age;
}

TEST_F(Formatting, AgesWithoutALanguageUseTheBuiltInWords) {
    // With no language loaded the seconds unit is the built-in "s", while the year words are the
    // same as the English ones.
    EXPECT_EQ(FormatValue(valuekind::kAge, 59 * kSecond), "59 s");
    EXPECT_EQ(FormatValue(valuekind::kAge, 400 * kDay), "1.1 yr");
    EXPECT_EQ(FormatValue(valuekind::kAge, 800 * kDay), "2.2 yrs");
}

TEST_F(Formatting, DateKindsFollowTheFirstLetterOfTheDatePicture) {
    struct Case {
        int kind;
        const char* monthFirst;
        const char* yearFirst;
    };
    // A month-first order gives MM/dd and a year-first order gives yy/MM/dd. The sortable form and
    // the time alone do not depend on the picture, and the short date-time drops the seconds.
    const Case cases[] = {
        {valuekind::kDate, "03/14/2009", "2009/03/14"},
        {valuekind::kShortDate, "03/14/09", "09/03/14"},
        {valuekind::kDateTime, "03/14/2009 09:26:53", "2009/03/14 09:26:53"},
        {valuekind::kShortDateTime, "03/14/09 09:26", "09/03/14 09:26"},
        {valuekind::kSortableDateTime, "2009-03-14 09:26:53", "2009-03-14 09:26:53"},
        {valuekind::kTime, "09:26:53", "09:26:53"},
    };
    for (const char* picture : {"M/d/yyyy", "MM/dd/yy"}) {
        GlobalSettings().Put("format.date", picture);
        for (const Case& c : cases) EXPECT_EQ(FormatValue(c.kind, Sample()), c.monthFirst) << picture;
    }
    // Only an initial "M" means month first: a day-first picture gives the year-first order.
    for (const char* picture : {"dd.MM.yyyy", "d/M/yy", "yyyy-MM-dd", ""}) {
        GlobalSettings().Put("format.date", picture);
        for (const Case& c : cases) EXPECT_EQ(FormatValue(c.kind, Sample()), c.yearFirst) << picture;
    }
    // Covers every kind number from kDate to kTime; zero and negative file times all give a dash.
    for (int kind = valuekind::kDate; kind <= valuekind::kTime; ++kind) {
        EXPECT_EQ(FormatValue(kind, 0), "-");
        EXPECT_EQ(FormatValue(kind, -5), "-");
    }
}

TEST_F(Formatting, NumbersRoundHalfAwayFromZeroAndTrimZeros) {
    struct Case {
        double value;
        int decimals;
        bool trim;
        const char* text;
    };
    // With trim, trailing zeros go, and then the separator if nothing follows it, so 3.00 becomes
    // 3. Without trim, every requested decimal stays.
    const Case cases[] = {
        {2.50, 2, true, "2.5"},
        {3.00, 2, true, "3"},
        {0.0, 2, true, "0"},
        {57, 0, true, "57"},
        {100, 0, true, "100"},  // no separator: nothing is trimmed
        {2.50, 2, false, "2.50"},
        {0.125, 2, false, "0.13"},  // an exact tie goes away from zero
        {-0.125, 2, false, "-0.13"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {2.675, 2, false, "2.67"},  // 2.675 is stored as 2.67499999...
        {1.005, 2, false, "1.00"},
        {-0.004, 2, false, "0.00"},  // no negative zero
        {0.9999, 3, false, "1.000"},
        {1e20, 1, false, "100000000000000000000.0"},
        {123456789.125, 2, false, "123456789.13"},
        {1.5, -3, false, "2"},  // negative decimals mean none
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals, c.trim), c.text) << c.value << " " << c.decimals;
    // The optional last argument receives the value the text stands for: the rounded 2.38, not the
    // 2.375 passed in.
    double reread = 0;
    EXPECT_EQ(FormatNumber(2.375, 2, true, &reread), "2.38");
    EXPECT_DOUBLE_EQ(reread, 2.38);
}

TEST_F(Formatting, StampsOfEveryKind) {
    struct Case {
        int kind;
        const char* text;
    };
    // The kind selects what follows the seconds. 0 stops at minutes, 1 at seconds, 10 adds tenths,
    // 100 hundredths and 1000 milliseconds. Kind 7 matches none of these and gives hundredths, as
    // 100 does.
    const Case cases[] = {
        {0, "2009.03.14 09:26"},
        {1, "2009.03.14 09:26:53"},
        {10, "2009.03.14 09:26:53:5"},
        {1000, "2009.03.14 09:26:53:589"},
        {100, "2009.03.14 09:26:53:58"},
        {7, "2009.03.14 09:26:53:58"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatStamp(c.kind, Sample()), c.text) << c.kind;
    // Without a time the current moment is stamped; yyyy.MM.dd HH:mm:ss is 19 characters.
    EXPECT_EQ(FormatStamp(1).size(), 19u);  // now
}

TEST_F(Formatting, FileTimesThroughPictures) {
    const FileTime t = Sample();
    // An empty picture selects the default date or time form and a null one leaves that part out,
    // so two nulls give empty text.
    EXPECT_EQ(FormatFileTime(t, "", ""), "2009.03.14 09:26:53");
    EXPECT_EQ(FormatFileTime(t, nullptr, "H:m:s"), "9:26:53");
    EXPECT_EQ(FormatFileTime(t, "yyyy.MM.dd", nullptr), "2009.03.14");
    EXPECT_EQ(FormatFileTime(t, nullptr, nullptr), "");
    // Names come from the time locale ("C" in tests).
    EXPECT_EQ(FormatFileTime(t, "dddd, MMMM d, yyyy", nullptr), "Saturday, March 14, 2009");
    EXPECT_EQ(FormatFileTime(t, "ddd d MMM yy", "h:mm tt"), "Sat 14 Mar 09 9:26 AM");
    // 12 hours later is 21:26, shown as 09 with the one-letter P. 9 hours earlier is 00:26, shown
    // as 12 AM.
    EXPECT_EQ(FormatFileTime(t + 12 * 3600 * kSecond, nullptr, "hh t"), "09 P");
    EXPECT_EQ(FormatFileTime(t - 9 * 3600 * kSecond, nullptr, "h tt"), "12 AM");
    // Quoted text is copied, a doubled quote is a quote, time letters in a date stay.
    EXPECT_EQ(FormatFileTime(t, "'Day' d 'of' M", nullptr), "Day 14 of 3");
    EXPECT_EQ(FormatFileTime(t, "d''M", "H'h'mm"), "14'3 9h26");
    // In a date picture hh is copied as text, and so is d in a time picture.
    EXPECT_EQ(FormatFileTime(t, "d hh", "HH d"), "14 hh 09 d");
    EXPECT_TRUE(FormatFileTime(-1, "", "").empty());
    // A picture longer than the limit yields at most 255 characters.
    EXPECT_EQ(FormatFileTime(t, std::string(300, 'x').c_str(), nullptr).size(), 255u);
}

TEST_F(Formatting, FileTimesWithFractionsOfTheSecond) {
    const FileTime t = Sample();
    // The extended form joins date and time with the given separator. Empty pictures give two
    // fraction digits; in a time picture, f gives one digit and fff gives three.
    EXPECT_EQ(FormatFileTimeEx(t, "", "", " "), "2009.03.14 09:26:53.58");
    EXPECT_EQ(FormatFileTimeEx(t, "yyyy-MM-dd", "HH:mm:ss.f", "T"), "2009-03-14T09:26:53.5");
    EXPECT_EQ(FormatFileTimeEx(t, nullptr, "ss.fff", " "), "53.589");
    EXPECT_EQ(FormatFileTimeEx(t, nullptr, "ss.ffff", " "), "53.589f");  // three are replaced
    // Pictures without f print no fraction.
    EXPECT_EQ(FormatFileTimeEx(t, "yyyy MMM dd", "HH:mm", " "), "2009 Mar 14 09:26");
}

TEST_F(Formatting, SplitTimeWritesTheNamedFields) {
    DProps fields;
    CalendarTime c;
    // week holds the same weekday count as weekDay, 6 for Saturday, and cs receives 589, the
    // milliseconds.
    ASSERT_TRUE(SplitTime(Sample(), &fields, &c));
    EXPECT_EQ(fields.GetInt("year"), 2009);
    EXPECT_EQ(fields.GetInt("month"), 3);
    EXPECT_EQ(fields.GetInt("day"), 14);
    EXPECT_EQ(fields.GetInt("week"), 6);
    EXPECT_EQ(fields.GetInt("hour"), 9);
    EXPECT_EQ(fields.GetInt("min"), 26);
    EXPECT_EQ(fields.GetInt("sec"), 53);
    EXPECT_EQ(fields.GetInt("cs"), 589);
    EXPECT_EQ(c.weekDay, 6);
    // With no time and no targets the call succeeds; a negative time fails.
    EXPECT_TRUE(SplitTime(std::nullopt, nullptr));
    EXPECT_FALSE(SplitTime(-10, &fields));
}

// Ten pixels per character, whatever its bytes.
class FixedWidthMeasure : public ITextMeasure {
public:
    int TextWidth(std::string_view text) const override {
        int characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting every other byte counts
        // each character once, and a two-byte Cyrillic letter is 10 pixels.
        for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return characters * 10;
    }
};

TEST_F(Formatting, FitTextCutsCharactersUntilTheTextAndDotsFit) {
    const FixedWidthMeasure measure;
    struct Case {
        const char* text;
        int width;
        const char* fitted;
        bool changed;
    };
    // The dots take 30 pixels and the rest is left for the text, so at 150 px, 120 px keeps 12
    // characters. The text is never cut below 10 characters, so at 40 px, or at 100 px for
    // Cyrillic (70 px, 7 characters), 10 characters remain before the dots.
    const Case cases[] = {
        {"short text", 100, "short text", false},            // fits
        {"nine char", 50, "nine char", false},               // 9 characters are never cut
        {"abcdefghijklmnopqrstuvwxyz0123", 150, "abcdefghijkl...", true},  // 120 px for the text
        {"abcdefghijklmno", 40, "abcdefghij...", true},      // never below 10 characters
        {"ten chars!", 50, "ten chars!...", true},           // 10 characters: only dots added
        {"Пример длинного текста", 160, "Пример длинно...", true},  // whole Cyrillic characters
        {"Пример длинного текста", 100, "Пример дли...", true},
        {"/home/user/Документы/отчёт", 150, "/home/user/Д...", true},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(FitText(measure, c.width, text), c.changed) << c.text;
        EXPECT_EQ(text, c.fitted);
    }
}

TEST_F(Formatting, PercentTextsWithTheLessThanOnePercentText) {
    // A share above 0 and below 1 percent gets its own text; other shares are rounded half away
    // from zero, so 2.5 gives 3.
    EXPECT_EQ(FormatPercent(0.3, 100), "< 1% of all files");
    EXPECT_EQ(FormatPercent(0, 100), "0% of all files");
    EXPECT_EQ(FormatPercent(1, 100), "1% of all files");
    EXPECT_EQ(FormatPercent(2.5, 100), "3% of all files");
    EXPECT_EQ(FormatPercent(100, 100), "100% of all files");
    EXPECT_EQ(FormatPercent(5, 0), "0% of all files");  // safe division
    UseEnglish();
    // With English loaded, the context key panel.left selects the folder wording.
    EXPECT_EQ(FormatPercent(0.3, 100, "panel.left"), "< 1% of folder");
    EXPECT_EQ(FormatPercent(42, 100, "panel.left"), "42% of folder");
}

TEST_F(Formatting, FormatTextFillsTheTargetUnlessThePictureIsNull) {
    std::string target = "kept";
    FormatText(target, nullptr);
    EXPECT_EQ(target, "kept");
    FormatText(target, "%s=%d", "size", 42);
    EXPECT_EQ(target, "size=42");
    // Long output is not cut: all 20000 characters arrive.
    FormatText(target, "%s", std::string(20000, 'a').c_str());
    EXPECT_EQ(target.size(), 20000u);
}

}  // namespace
