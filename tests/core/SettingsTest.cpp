/*
 * Checks the text layer for settings and language files. TrimSettingText strips blanks without
 * cutting a UTF-8 character. DSettings splits INI-like text into sections of DProps, each entry
 * with a comment taken after the last ';'. DParser expands ${name} from a DProps and can hand text
 * on to a next expander. ParseList, GetField and JoinList cover lists. DSettings is filled by
 * ParseText or ReadFromFile, queried with GetSection, and written back by SectionsToText or
 * SaveFile, which reuses the path remembered by ReadFromFile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "core/FileUtil.h"
#include "core/Settings.h"

namespace {

TEST(SettingsTrim, DropsBlanksAndNoBreakSpacesButNeverHalfACharacter) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {" \t value \r", "value"},
        {"\xC2\xA0value\xC2\xA0", "value"},     // UTF-8 no-break spaces
        {"value\xA0", "value"},                 // a lone byte 160
        {"\xA0value", "value"},
        {"\xD0\xA0", "\xD0\xA0"},               // Cyrillic "Р" ends in A0
        {"x \xD0\xA0 \xC2\xA0", "x \xD0\xA0"},  // ... also before trailing blanks
        {"\xE2\x80\xA0", "\xE2\x80\xA0"},       // the dagger sign ends in A0
        {"\x80\xA0", "\x80"},                   // continuation bytes without a lead
        {" \xC2\xA0 ", ""},
    };
    // A0 is dropped at either end only when it stands alone or follows C2. Where it ends a longer
    // sequence, as in the D0 A0 and E2 80 A0 cases, it stays. In the 80 A0 case no lead byte
    // precedes A0, so A0 counts as alone and goes.
    for (const Case& c : cases) EXPECT_EQ(TrimSettingText(c.text), c.trimmed) << c.text;
}

// A language file in small: a header entry before any section, tab-padded keys, empty values and
// comments, a ';' inside a quoted list, several '=' in one value, a key without '=', comment
// lines, a key repeated in other case, an empty section and LF-only line ends.
constexpr const char* kTricky =
    "name=English    ; Language name\r\n"
    "[window.header]\r\n"
    "scan\t\t=New Report...    ; Create new report\r\n"
    "recent=    ; Choose from recent reports list\r\n"
    "time.old=Two years and older    ;\r\n"
    "diag.types={ \"Subfolders\", \"a;b\" }    ; Types of diagrams\r\n"
    "formula = a=b=c\r\n"
    "no.equals ; hint only\r\n"
    "; comment one\r\n"
    "; comment two\r\n"
    "dup=1\r\n"
    "DUP=2\r\n"
    "\r\n"
    "[empty]\r\n"
    "[Second]\n"
    "x=1\n";

TEST(DSettings, ParsesTheTrickyLinesOfLanguageFiles) {
    DSettings settings;
    ASSERT_TRUE(settings.ParseText(kTricky));
    ASSERT_EQ(settings.SectionCount(), 3);  // header entries, window.header, Second
    DProps header;
    // Entries before the first [section] line land in the section named by the empty string.
    ASSERT_TRUE(settings.GetSection("", header));
    EXPECT_EQ(header.GetString("name"), "English");
    // Value and comment are both trimmed, so the blanks before ';' are gone.
    EXPECT_EQ(header.GetComment("name"), std::string("Language name"));

    DProps section;
    ASSERT_TRUE(settings.GetSection("window.header", section));
    EXPECT_EQ(section.GetString("scan"), "New Report...");
    EXPECT_STREQ(section.GetComment("scan"), "Create new report");
    ASSERT_TRUE(section.Has("recent"));
    // recent exists with an empty value, so the default "missing" is not returned.
    EXPECT_EQ(section.GetString("recent", "missing"), "");
    EXPECT_STREQ(section.GetComment("recent"), "Choose from recent reports list");
    EXPECT_EQ(section.GetString("time.old"), "Two years and older");
    // A ';' with nothing after it gives an empty comment, not a missing one.
    EXPECT_STREQ(section.GetComment("time.old"), "");
    // The comment starts at the last ";", so a list may hold one.
    EXPECT_EQ(section.GetString("diag.types"), "{ \"Subfolders\", \"a;b\" }");
    // Only the first '=' separates key from value.
    EXPECT_EQ(section.GetString("formula"), "a=b=c");
    // A line without '=' still makes an entry, with an empty value and its trailing comment.
    EXPECT_EQ(section.GetString("no.equals", "missing"), "");
    EXPECT_STREQ(section.GetComment("no.equals"), "hint only");
    // A later duplicate replaces the value in the earlier position.
    EXPECT_EQ(section.GetString("dup"), "2");
    // The entry keeps the spelling dup from its first line, while DUP supplied the value.
    EXPECT_STREQ(section.NameAt(section.Find("dup")), "dup");

    // Section names match without case; a section without entries is dropped.
    EXPECT_TRUE(settings.GetSection("WINDOW.HEADER", section));
    EXPECT_TRUE(settings.GetSection("second", section));
    EXPECT_EQ(section.GetString("x"), "1");
    EXPECT_FALSE(settings.GetSection("empty", section));
}

TEST(DSettings, WritesEverySectionBackIncludingEachCommentLine) {
    const std::string text =
        "version=1    ; header entry\r\n"
        "; a header comment\r\n"
        "\r\n"
        "[globals]\r\n"
        "; Ages\r\n"
        "time.gone.s=sec\r\n"
        "; Titles\r\n"
        "report.created=Created    ; hint\r\n"
        "empty=\r\n"
        "\r\n"
        "[second]\r\n"
        "list={ \"a\", \"b\" }    ; Items\r\n";
    DSettings settings;
    settings.ParseText(text);
    // Writing reproduces each line exactly: four blanks before '; ' for entry comments, comment
    // lines where they stood, a blank line before each section header, and CRLF line ends.
    EXPECT_EQ(settings.SectionsToText(), text);

    DSettings again;
    // Parsing the output again and writing it must give the same text.
    again.ParseText(settings.SectionsToText());
    EXPECT_EQ(again.SectionsToText(), text);
}

TEST(DSettings, AValueWithTheCommentMarkerReadsBackWhole) {
    DSettings settings;
    // Put returns the section, so calls chain. Parsing cuts at the last ';', so this value, which
    // itself ends in ';', reads back whole only if SectionsToText writes it so that its own ';' is
    // not taken as a comment.
    settings.GetOrAddSection("colours").Put("list", "{ \"a;b\" };").Put("plain", "x");
    DSettings again;
    again.ParseText(settings.SectionsToText());
    DProps section;
    ASSERT_TRUE(again.GetSection("colours", section));
    EXPECT_EQ(section.GetString("list"), "{ \"a;b\" };");
    EXPECT_EQ(section.GetString("plain"), "x");
}

TEST(DSettings, ReadsAndSavesFiles) {
    TempFolder folder;
    const std::string path = folder.File("gui.properties");
    DSettings settings;
    settings.ParseText("[a]\r\nx=1\r\n");
    EXPECT_FALSE(settings.ReadFromFile(folder.File("missing.ini")));
    EXPECT_EQ(settings.SectionCount(), 1);  // unchanged
    EXPECT_FALSE(settings.SaveFile());      // no remembered path yet

    ASSERT_TRUE(settings.SaveFile(path));
    DSettings loaded;
    ASSERT_TRUE(loaded.ReadFromFile(path));
    // ReadFromFile remembers the path, and the plain SaveFile below reuses it.
    EXPECT_EQ(loaded.FilePath(), path);
    loaded.GetOrAddSection("b").Put("y", "2");
    ASSERT_TRUE(loaded.SaveFile());
    std::string written;
    ASSERT_TRUE(ReadWholeFile(path, written));
    // The added section b follows a after one blank line.
    EXPECT_EQ(written, "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");

    // A file that cannot be replaced (a folder is in the way) stays as it was.
    std::filesystem::create_directory(folder.File("blocked"));
    EXPECT_FALSE(settings.SaveFile(folder.File("blocked")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("blocked")));
    // Missing parent folders are not created, so the save fails.
    EXPECT_FALSE(settings.SaveFile(folder.File("no/such/folder/x.ini")));
}

TEST(DSettings, SkipsAByteOrderMark) {
    DSettings settings;
    // If the byte order mark were not skipped, the first key would carry it and name would not be
    // found.
    settings.ParseText("\xEF\xBB\xBFname=English\r\n[s]\r\nk=v\r\n");
    DProps header;
    ASSERT_TRUE(settings.GetSection("", header));
    EXPECT_EQ(header.GetString("name"), "English");
}

TEST(DParser, ExpandsVariablesFromItsList) {
    DProps variables;
    variables.Put("path", "/home/user").Put("inner", "${path}/docs").Put("empty", "");
    DParser parser(variables);
    // Each ${name} is replaced by that entry's value from the DProps given to the constructor.
    EXPECT_EQ(parser.ExpandVariables("Report for ${path} closed"), "Report for /home/user closed");
    EXPECT_EQ(parser.ExpandVariables("${inner}!"), "/home/user/docs!");  // references inside values
    // Undefined and empty variables both expand to nothing by default.
    EXPECT_EQ(parser.ExpandVariables("[${missing}] [${empty}]"), "[] []");
    // A ${ without its closing brace is copied as written.
    EXPECT_EQ(parser.ExpandVariables("${path} ${unclosed"), "/home/user ${unclosed");

    parser.SetKeepUndefined(true);
    // An unknown reference is now left as written, while known ones are still expanded.
    EXPECT_EQ(parser.ExpandVariables("Report for ${folder} at ${path}"), "Report for ${folder} at /home/user");

    std::string value;
    // FindVariable tells a defined but empty variable apart from an undefined one.
    EXPECT_TRUE(parser.FindVariable("empty", value));
    EXPECT_FALSE(parser.FindVariable("missing", value));
}

TEST(DParser, PassesTheTextToTheNextExpanderWhenAsked) {
    DProps second;
    second.Put("type", "duplicate");
    DParser next(second);
    DProps first;
    first.Put("count", "5");
    DParser parser(first, true, &next);
    // The second argument decides whether the text is handed on to next. With false, ${type} stays
    // as written.
    EXPECT_EQ(parser.ExpandVariables("${count} ${type} files", true), "5 duplicate files");
    EXPECT_EQ(parser.ExpandVariables("${count} ${type} files", false), "5 ${type} files");
}

TEST(DParser, SelfReferencingVariablesStop) {
    DProps variables;
    variables.Put("self", "x${self}").Put("ping", "${pong}").Put("pong", "${ping}").Put("same", "${same}");
    variables.Put("double", "${double}${double}");
    DParser parser(variables);
    // Expanding x${self} keeps producing x's, as the xxxx prefix shows, until it stops within a
    // few bytes of kMaxGrowth.
    const std::string self = parser.ExpandVariables("${self}");
    EXPECT_LE(self.size(), DParser::kMaxGrowth + 8);
    EXPECT_EQ(self.rfind("xxxx", 0), 0u);
    // The ping-pong cycle ends early, at most the 7 characters of one reference.
    EXPECT_LE(parser.ExpandVariables("${ping}").size(), 7u);
    // A variable that expands only to itself is returned unchanged.
    EXPECT_EQ(parser.ExpandVariables("${same}"), "${same}");
    EXPECT_LE(parser.ExpandVariables("${double}").size(), DParser::kMaxGrowth + 9);

    // Fast growth stops at the length bound.
    variables.Put("big", std::string(100 * 1024, 'y') + "${big}");
    DParser growing(variables);
    const std::string big = growing.ExpandVariables("${big}");
    EXPECT_GT(big.size(), 200u * 1024);
    EXPECT_LE(big.size(), DParser::kMaxGrowth + 6);
}

TEST(Lists, ParseListTakesTheQuotedItems) {
    using Items = std::vector<std::string>;
    // Items are taken only from double-quoted strings; braces and separating commas are skipped.
    EXPECT_EQ(ParseList("{ \"Subfolders\", \"File Types\", \"File Associations\", \"Modification Time\" }"),
              (Items{"Subfolders", "File Types", "File Associations", "Modification Time"}));
    // The unquoted item plain is dropped, and text after the closing brace is ignored.
    EXPECT_EQ(ParseList("  { \"a, b\", plain, \"c\" };"), (Items{"a, b", "c"}));
    // Escaped quotes and backslashes are decoded, and passing true keeps them raw.
    EXPECT_EQ(ParseList("{ \"say \\\"hi\\\"\", \"back\\\\slash\" }"), (Items{"say \"hi\"", "back\\slash"}));
    EXPECT_EQ(ParseList("{ \"say \\\"hi\\\"\" }", true), (Items{"say \\\"hi\\\""}));
    EXPECT_EQ(ParseList("\"no braces\""), (Items{"no braces"}));
    // An unterminated quote yields the rest of the text as the last item.
    EXPECT_EQ(ParseList("{ \"unterminated"), (Items{"unterminated"}));
    EXPECT_TRUE(ParseList("").empty());
    EXPECT_TRUE(ParseList("{ }").empty());
}

TEST(Lists, FieldsAndJoining) {
    // Fields count from 0 and are trimmed unless the fourth argument is false. An index past the
    // end or below 0 gives an empty string.
    EXPECT_EQ(GetField("in folder, in folders", 0), "in folder");
    EXPECT_EQ(GetField("in folder, in folders", 1), "in folders");
    EXPECT_EQ(GetField("in folder, in folders", 1, ',', false), " in folders");
    EXPECT_EQ(GetField("in folder, in folders", 2), "");
    EXPECT_EQ(GetField("1,2", -1), "");
    // With the fifth argument true, a comma inside double quotes does not split and the quotes
    // stay in the field. With false, the quoted text splits like any other.
    EXPECT_EQ(GetField("\"a,b\",c", 0, ',', true, true), "\"a,b\"");
    EXPECT_EQ(GetField("\"a,b\",c", 1, ',', true, true), "c");
    EXPECT_EQ(GetField("\"a,b\",c", 1, ',', true, false), "b\"");
    EXPECT_EQ(GetField("a|b|c", 2, '|'), "c");
    // Items are joined with ';' unless another separator is given, and an empty list gives an
    // empty string.
    EXPECT_EQ(JoinList({"a", "b", "c"}), "a;b;c");
    EXPECT_EQ(JoinList({"/x", "/y"}, "|"), "/x|/y");
    EXPECT_EQ(JoinList({}), "");
}

}  // namespace
