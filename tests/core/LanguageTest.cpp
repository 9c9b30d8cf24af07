/*
 * Tests the language layer and the global settings. SetLanguage loads a locale either from an
 * embedded resource or from an override ini file found in the listed folders. LoadSection and
 * LangText read sections and keys, falling back to the caller's default, and LangVariables hold
 * the application variables that DParser expands. The fixture clears the process-wide language
 * around each test. The last tests check the defaults of a fresh settings object and how strftime
 * formats turn into date and time pictures that format the same way.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "TempFolder.h"
#include "core/FileUtil.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Product.h"
#include "core/Resource.h"
#include "core/Settings.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // The language is shared by the whole process, so it is reset both before and after each test;
    // a test that leaves a language loaded cannot change the outcome of the next one.
    void SetUp() override { ResetLanguage(); }
    void TearDown() override { ResetLanguage(); }
};

// The lines of the real English file that the settings parser must get right.
TEST_F(LanguageTest, TheEnglishFileReadsAsItsLinesMean) {
    // The embedded resource must exist first, so that a failure of SetLanguage below points at
    // parsing and not at a missing locale.
    ASSERT_TRUE(FindResource("LOCALE", "LANG.EN_US").has_value());
    ASSERT_TRUE(SetLanguage("en_US"));
    EXPECT_EQ(LanguageCode(), "en_US");

    DProps header;
    ASSERT_TRUE(LoadSection("window.header", header));
    EXPECT_EQ(header.GetString("scan"), "New Report...");
    EXPECT_STREQ(header.GetComment("scan"), "Create new report");
    ASSERT_TRUE(header.Has("recent"));
    // A key written with an empty value is present: Has answers true while GetString gives "",
    // which differs from a missing key.
    EXPECT_EQ(header.GetString("recent"), "");
    EXPECT_STREQ(header.GetComment("recent"), "Choose from recent reports list");

    DProps stats;
    ASSERT_TRUE(LoadSection("stats", stats));
    EXPECT_EQ(stats.GetString("time.old"), "Two years and older");
    // A line without a comment reads back as an empty, non-null comment.
    EXPECT_STREQ(stats.GetComment("time.old"), "");

    DProps diagrams;
    ASSERT_TRUE(LoadSection("window.diagrams", diagrams));
    // A list value keeps its braces in the raw string, and ParseList splits it into the five
    // entries.
    const std::string types = diagrams.GetString("diag.types");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), '{');
    EXPECT_EQ(types.back(), '}');
    EXPECT_EQ(ParseList(types).size(), 5u);

    DProps dups;
    // The section is found even though it is asked for in capitals, and Name() then reports
    // "dialog.dups", not the spelling that was asked for.
    EXPECT_TRUE(LoadSection("DIALOG.DUPS", dups));
    EXPECT_GT(dups.Count(), 0);
    EXPECT_EQ(dups.Name(), "dialog.dups");
}

TEST_F(LanguageTest, TheApplicationListsAndTheirVariables) {
    ASSERT_TRUE(SetLanguage("en_US"));
    // LangText takes a section, a key and the default to answer with when either is missing.
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "sec");
    EXPECT_EQ(LangVariables().GetString("app.name"), product::kFullName);
    EXPECT_EQ(LangVariables().GetString("app.title"), product::kTitle);
    // The trailing blank is part of the expected version text.
    EXPECT_EQ(LangVariables().GetString("app.version"), "1.4.20 ");

    // "proj.exit" expanded with the folder, as the application does.
    DProps scratch;
    scratch.Put("path", "/srv/data");
    // The parser takes its variables from scratch, so ${path} becomes "/srv/data".
    DParser parser(scratch);
    EXPECT_EQ(parser.ExpandVariables(LangText("messages", "proj.exit", "Report for ${path} closed")),
              "Report for /srv/data closed");
    // With true and no variables at all, an unknown ${path} is left exactly as written.
    DParser keeping(DProps{}, true);
    EXPECT_EQ(keeping.ExpandVariables(LangText("messages", "proj.exit", "")), "Report for ${path} closed");
}

TEST_F(LanguageTest, MissingSectionsAndKeysGiveTheDefaults) {
    // Before any SetLanguage call, every lookup gives the caller's default.
    EXPECT_EQ(LangText("stats", "time.old", "built in"), "built in");  // no language yet
    ASSERT_TRUE(SetLanguage("en_US"));
    EXPECT_EQ(LangText("no.such.section", "key", "built in"), "built in");
    EXPECT_EQ(LangText("stats", "no.such.key", "built in"), "built in");
    DProps target;
    target.Put("stale", "1");
    // A failed LoadSection still empties the target, so the stale entry is gone and a caller never
    // sees leftovers.
    EXPECT_FALSE(LoadSection("no.such.section", target));
    EXPECT_EQ(target.Count(), 0);
}

TEST_F(LanguageTest, RussianReplacesEnglish) {
    ASSERT_TRUE(SetLanguage("en_US"));
    const std::string english = LangText("globals", "time.gone.s", "s");
    ASSERT_TRUE(SetLanguage("ru_RU"));
    EXPECT_EQ(LanguageCode(), "ru_RU");
    EXPECT_NE(LangText("globals", "time.gone.s", "s"), english);
    // The version variable reads the same under both languages.
    EXPECT_EQ(LangVariables().GetString("app.version"), "1.4.20 ");
}

TEST_F(LanguageTest, AnOverrideFileReplacesTheEmbeddedText) {
    TempFolder programFolder;
    TempFolder dataFolder;
    // An override file is named after the language code and uses CR LF line ends.
    ASSERT_TRUE(WriteFileAtomically(dataFolder.File("Folvane.en_US.ini"),
                                    "[globals]\r\ntime.gone.s=seconds\r\n[stats]\r\ntime.old=Ancient\r\n"));
    ASSERT_TRUE(SetLanguage("en_US", {programFolder.Path(), dataFolder.Path()}));
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "seconds");
    // FormatValue picks up the overridden unit: 59 seconds of file-time ticks format as "59
    // seconds".
    EXPECT_EQ(FormatValue(valuekind::kAge, 59 * kFileTimeTicksPerSecond), "59 seconds");
    EXPECT_EQ(LangText("stats", "time.old", ""), "Ancient");
    // The override replaces the embedded file as a whole, so a key it lacks falls back to the
    // caller's default, not to the embedded text.
    EXPECT_EQ(LangText("window.header", "scan", "New Report..."), "New Report...");  // whole file replaced

    // The program folder comes first.
    ASSERT_TRUE(WriteFileAtomically(programFolder.File("Folvane.en_US.ini"), "[globals]\r\ntime.gone.s=s.\r\n"));
    // Both folders now hold a file, and the earlier one in the list wins.
    ASSERT_TRUE(SetLanguage("en_US", {programFolder.Path(), dataFolder.Path()}));
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "s.");

    // A language the program does not embed needs an override file.
    EXPECT_FALSE(SetLanguage("de_DE", {programFolder.Path()}));
    // A failed switch keeps the language that was loaded before.
    EXPECT_EQ(LanguageCode(), "en_US");
    ASSERT_TRUE(WriteFileAtomically(programFolder.File("Folvane.de_DE.ini"), "[globals]\r\ntime.gone.s=Sek.\r\n"));
    EXPECT_TRUE(SetLanguage("de_DE", {programFolder.Path()}));
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "Sek.");
}

TEST_F(LanguageTest, CodesThatCouldNameAnotherFolderAreRefused) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("sub/x.ini"), "[globals]\r\ntime.gone.s=bad\r\n"));
    // sub/x.ini really exists, so each refusal comes from checking the code itself and not from a
    // missing file.
    for (const char* code : {"../sub/x", "sub/x", "", "..", "en US"}) EXPECT_FALSE(SetLanguage(code, {folder.Path()})) << code;
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "s");
}

TEST_F(LanguageTest, ResetForgetsTheLanguage) {
    ASSERT_TRUE(SetLanguage("en_US"));
    ResetLanguage();
    EXPECT_EQ(LanguageCode(), "");
    EXPECT_EQ(LangText("globals", "time.gone.s", "s"), "s");
    EXPECT_EQ(LangVariables().Count(), 0);
    // Text holding only blanks and line ends is refused, and the language stays unset.
    EXPECT_FALSE(SetLanguageText("xx", "\r\n  \r\n"));
    EXPECT_EQ(LanguageCode(), "");
}

TEST(GlobalSettings, DefaultsOfAFreshStart) {
    // GlobalSettings is shared, and an earlier test may have changed it, so it is reset before the
    // defaults are read.
    ResetGlobalSettings();
    DProps& settings = GlobalSettings();
    struct Case {
        const char* name;
        int value;
    };
    const Case cases[] = {
        {"preview.visible", 1}, {"preview.hide.pdf", 1}, {"preview.hide.htm", 2}, {"exec.prior", 0},
        {"dups.opt.size", 1},   {"dups.opt.ext", 1},     {"dups.opt.time", 1},    {"dups.opt.name", 0},
        {"dups.opt.content", 0}, {"dups.exc.empty", 1},  {"dups.exc.system", 1},  {"panel.left.tab", 0},
        {"panel.right.tab", 0}, {"stats.extended", 0},   {"history.type", 0},     {"history.level", 2},
        {"history.display", 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(settings.Has(c.name)) << c.name;
        EXPECT_EQ(settings.GetInt(c.name), c.value) << c.name;
    }
    EXPECT_FALSE(settings.Has("diag.types"));
    // The "C" locale of the tests: "%m/%d/%y" and "%H:%M:%S".
    EXPECT_EQ(settings.GetString("format.date"), "MM/dd/yy");
    EXPECT_EQ(settings.GetString("format.time"), "HH:mm:ss");
    // 0 stands for Sunday, as in the "C" locale.
    EXPECT_EQ(FirstDayOfWeek(), 0);  // Sunday
}

TEST(GlobalSettings, StrftimeFormatsBecomePictures) {
    struct Case {
        const char* format;
        const char* picture;
    };
    // Each conversion shows one rule: %-m drops padding, literal runs holding letters go in single
    // quotes with an apostrophe doubled, %E and %O modifiers are ignored, %Z yields nothing, %r
    // and %D expand to their parts, non-ASCII text passes unquoted, and %% becomes %.
    const Case cases[] = {
        {"%m/%d/%y", "MM/dd/yy"},
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%-m/%-d/%Y", "M/d/yyyy"},
        {"%e de %B de %Y", "d' de 'MMMM' de 'yyyy"},
        {"%a %d %b %Y", "ddd dd MMM yyyy"},
        {"%Y年%m月%d日", "yyyy年MM月dd日"},
        {"%H:%M:%S", "HH:mm:ss"},
        {"%I:%M:%S %p", "hh:mm:ss tt"},
        {"%r", "hh:mm:ss tt"},
        {"%T %Z", "HH:mm:ss "},
        {"%D", "MM/dd/yy"},
        {"%Ey/%Om", "yy/MM"},
        {"it's %H", "'it''s 'HH"},
        {"100%%", "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureFromStrftime(c.format), c.picture) << c.format;
}

// A picture made from a strftime format shows what strftime shows.
TEST(GlobalSettings, PicturesShowWhatTheirStrftimeFormatsShow) {
    std::tm tm{};
    // std::tm counts months from 0 and years from 1900, so tm_mon 2 and CalendarTime month 3 both
    // mean March; weekday 3 is Wednesday in both.
    tm.tm_year = 2009 - 1900, tm.tm_mon = 2, tm.tm_mday = 4, tm.tm_hour = 21, tm.tm_min = 6, tm.tm_sec = 5;
    tm.tm_wday = 3;
    CalendarTime c;
    c.year = 2009, c.month = 3, c.day = 4, c.hour = 21, c.minute = 6, c.second = 5, c.weekDay = 3;
    for (const char* format : {"%m/%d/%y", "%d.%m.%Y", "%A, %B %d, %Y", "%a %b %Y", "%D", "%F"}) {
        char expected[128];
        // strftime supplies the expected text, so the picture must reproduce exactly what the C
        // library prints for the same moment.
        std::strftime(expected, sizeof expected, format, &tm);
        EXPECT_EQ(FormatDatePicture(c, PictureFromStrftime(format)), expected) << format;
    }
    // Hour 21 checks the 12-hour forms, for example "%I:%M %p" gives "09:06 PM".
    for (const char* format : {"%H:%M:%S", "%I:%M %p", "%T", "%R", "%r"}) {
        char expected[128];
        std::strftime(expected, sizeof expected, format, &tm);
        EXPECT_EQ(FormatTimePicture(c, PictureFromStrftime(format)), expected) << format;
    }
}

}  // namespace
