// File rules of saving: default names, extensions, appending on bytes, file URLs.
#include <gtest/gtest.h>

#include "core/FileTime.h"
#include "ui/export/ExportFile.h"

namespace {

// Each case gives a base path, a suffix and a fallback name. Separators become underscores and a
// trailing separator is dropped. A colon is removed, so "a:b" gives "ab", and non-ASCII letters
// stay. The root alone leaves only the suffix. An empty base always gives the fallback, even when
// a suffix is also given.
TEST(ExportFile, DefaultNames) {
    struct Case {
        const char* base;
        const char* suffix;
        const char* without;
        const char* expected;
    } cases[] = {
        {"/home/ann/Data", "_folders", "", "_home_ann_Data_folders"},
        {"/home/ann/Data/", "_tree", "", "_home_ann_Data_tree"},
        {"/", "_tree", "", "_tree"},
        {"C:\\Data\\Projects", "_folders", "", "C_Data_Projects_folders"},
        {"/mnt/a:b", "_files", "", "_mnt_ab_files"},
        {"/home/Фото", "_stats", "", "_home_Фото_stats"},
        {"", "", "dup_files", "dup_files"},
        {"", "_compare", "compare", "compare"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultExportFileName(c.base, c.suffix, c.without), c.expected) << c.base;
}

// A .txt, .htm or .html extension is recognized in any letter case and kept even when it disagrees
// with the chosen format. Any other extension, such as .csv, gets the format's extension appended.
// A bare file name that merely reads "txt" is not taken as an extension.
TEST(ExportFile, ExtensionsAreAddedOnlyWhenUnknown) {
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* expected;
    } cases[] = {
        {"/t/report", ExportFormat::Text, "/t/report.txt"},
        {"/t/report", ExportFormat::Html, "/t/report.htm"},
        {"/t/report.TXT", ExportFormat::Html, "/t/report.TXT"},  // a known extension stays
        {"/t/report.Html", ExportFormat::Text, "/t/report.Html"},
        {"/t/report.htm", ExportFormat::Html, "/t/report.htm"},
        {"/t/report.csv", ExportFormat::Text, "/t/report.csv.txt"},
        {"/t/txt", ExportFormat::Text, "/t/txt.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(FixExportExtension(c.typed, c.format), c.expected) << c.typed;
}

// The last field holds hundredths of a second: 79 milliseconds give 07, so the extra digit is cut
// off, not rounded.
TEST(ExportFile, AnchorIdCarriesHundredths) {
    CalendarTime c;
    c.year = 2016, c.month = 5, c.day = 1, c.hour = 12, c.minute = 30, c.second = 45, c.milliseconds = 79;
    FileTime t = 0;
    ASSERT_TRUE(JoinFileTime(c, t));
    EXPECT_EQ(ExportAnchorId(t), "2016.05.01 12:30:45:07");
}

// A text file can always be appended to, whatever it holds. An HTML file can be appended to only
// when it contains the end marker, which may also be its whole content.
TEST(ExportFile, AppendingNeedsTheMarkerOnlyForPages) {
    EXPECT_TRUE(CanAppendExport(ExportFormat::Text, ""));
    EXPECT_TRUE(CanAppendExport(ExportFormat::Text, "anything"));
    EXPECT_FALSE(CanAppendExport(ExportFormat::Html, "<html></html>"));
    EXPECT_TRUE(CanAppendExport(ExportFormat::Html, "<table></table><!-- eof -->"));
    EXPECT_TRUE(CanAppendExport(ExportFormat::Html, "<!-- eof -->"));
}

// The arguments are the format, the new text, whether to append, the existing bytes and the anchor
// id. Without append the existing bytes are ignored, and the result is the byte order mark
// followed by the new text.
TEST(ExportFile, ComposeWorksOnBytesAndStripsOnlyARealByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(ComposeExportFile(ExportFormat::Text, "new", false, "ignored", ""), bom + "new");
    // Text: old content, a line end, the new text.
    EXPECT_EQ(ComposeExportFile(ExportFormat::Text, "new\r\n", true, bom + "old\r\n", ""), bom + "old\r\n\r\nnew\r\n");
    // A file written by another program keeps its first byte, and bytes that are not UTF-8.
    EXPECT_EQ(ComposeExportFile(ExportFormat::Text, "new", true, "\xE9t\xE9", ""), bom + "\xE9t\xE9\r\nnew");
    // HTML: every marker gives way to the anchored fragment, which brings its own marker.
    EXPECT_EQ(ComposeExportFile(ExportFormat::Html, "<t2><!-- eof -->", true, bom + "<t1><!-- eof --></body>", "ID"),
              bom + "<t1>\r\n<a id=\"ID\"/><t2><!-- eof --></body>");
    // Each of the two markers is replaced by a line end, the anchor tag and the new fragment, so
    // the fragment appears twice. The old bytes had no byte order mark, yet the result still
    // starts with one.
    EXPECT_EQ(ComposeExportFile(ExportFormat::Html, "<n>", true, "a<!-- eof -->b<!-- eof -->", "X"),
              bom + "a\r\n<a id=\"X\"/><n>b\r\n<a id=\"X\"/><n>");
}

// Spaces, '#', '?', '&', quotes, '%' and every non-ASCII or raw byte are percent-encoded, while
// '/', ':' and '.' stay as they are. The optional second argument becomes the part after '#',
// encoded in the same way.
TEST(ExportFile, FileUrlsPercentEncodeRawBytes) {
    EXPECT_EQ(FileUrl("/tmp/report.htm"), "file:///tmp/report.htm");
    EXPECT_EQ(FileUrl("/tmp/a b/Ж#1?&.htm", "2016.05.01 12:30:45:07"),
              "file:///tmp/a%20b/%D0%96%231%3F%26.htm#2016.05.01%2012:30:45:07");
    EXPECT_EQ(FileUrl("/x/\xFF\"'%"), "file:///x/%FF%22%27%25");
}

}  // namespace
