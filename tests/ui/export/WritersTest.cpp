// The HTML and text writers over memory lists and trees: exact output for small fixtures,
// then the edge cases one by one.
#include <gtest/gtest.h>

#include "ExportFixtures.h"
#include "ui/export/ExportWriters.h"

namespace {

// Four no-break spaces: the indentation added for each tree level in HTML output.
const std::string kNbsp4 = "\u00A0\u00A0\u00A0\u00A0";

// What the save procedure passes for an HTML page with row classes.
DProps PageSettings() {
    DProps s;
    s.Put("title", "/home/a&b");
    s.Put("subtitle", "Created: 2024-01-02 03:04:05");
    s.Put("html.head.meta", "<meta charset=\"utf-8\"/>");
    s.Put("html.head.style", "\r\n    td { }\r\n");
    s.Put("html.class.table", "border");
    s.Put("html.class.title", "title");
    s.Put("html.class.subtitle", "subtitle");
    s.Put("html.class.header", "header");
    s.Put("html.class.row-0", "row-0");
    s.Put("html.class.row-1", "row-1");
    // Widths are replaced by position. An empty entry keeps the column's own width, so ",70"
    // changes only the second column (60 becomes 70).
    s.Put("html.columns", ",70");
    // Written right after </table>. Later appends insert their fragments at this marker.
    s.Put("html.insert.signature", "<!-- eof -->");
    s.Put("copyright", "Marlith Folvane 1.4.20 <c>");
    return s;
}

TEST(ListWriters, WholePageEscapesEveryTextAndKeepsCyrillic) {
    MemoryExportList list;
    FillSmallList(list);
    DProps print;
    DProps settings = PageSettings();
    EXPECT_EQ(ListHtml(list, print, &settings, false),
              "<!DOCTYPE html>\r\n<html><head><title>/home/a&amp;b</title>\r\n"
              "\r\n<style>\r\n    td { }\r\n</style>\r\n"
              "<meta charset=\"utf-8\"/></head>\r\n<body>\r\n"
              "<div class=\"title\">/home/a&amp;b</div>\r\n"
              "<div class=\"subtitle\">Created: 2024-01-02 03:04:05</div>\r\n"
              "<table class=\"border\">"
              "\r\n<tr class=\"header\"><td width=120>Name</td><td width=70>Size</td></tr>\r\n"
              "<tr class=\"row-0\"><td>a&amp;b&lt;c&gt;.txt</td><td>1 KB</td></tr>\r\n"
              "<tr class=\"row-1\"><td>Отчёт &quot;1&quot;.txt</td><td>2 KB</td></tr>\r\n"
              "</table><!-- eof -->"
              "\r\n<br/><br/><div class=\"copyright\"><hr/>Marlith Folvane 1.4.20 &lt;c&gt;</div>"
              "\r\n</body></html>\r\n");
}

TEST(ListWriters, PlainPageWithoutSettings) {
    MemoryExportList list;
    FillSmallList(list);
    DProps print;
    // Without settings the page gets a default utf-8 meta and keeps the columns' own widths. It
    // has no title, classes, marker or footer.
    EXPECT_EQ(ListHtml(list, print, nullptr, false),
              "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\" /></head>\r\n<body>\r\n"
              "<table>\r\n<tr><td width=120>Name</td><td width=60>Size</td></tr>\r\n"
              "<tr><td>a&amp;b&lt;c&gt;.txt</td><td>1 KB</td></tr>\r\n"
              "<tr><td>Отчёт &quot;1&quot;.txt</td><td>2 KB</td></tr>\r\n"
              "</table>\r\n</body></html>\r\n");
}

TEST(ListWriters, FragmentHasNoHeadAndNoFooter) {
    MemoryExportList list;
    FillSmallList(list);
    list.SetHeader(false);
    DProps print;
    DProps settings;
    settings.Put("title", "T");
    settings.Put("html.insert.signature", "<!-- eof -->");
    settings.Put("copyright", "ignored in fragments");
    EXPECT_EQ(ListHtml(list, print, &settings, true),
              "\r\n<br/><h3>T</h3>\r\n<table>"
              "<tr><td>a&amp;b&lt;c&gt;.txt</td><td>1 KB</td></tr>\r\n"
              "<tr><td>Отчёт &quot;1&quot;.txt</td><td>2 KB</td></tr>\r\n"
              "</table><!-- eof -->\r\n\r\n");
}

TEST(ListWriters, TextIsNotEscaped) {
    MemoryExportList list;
    FillSmallList(list);
    DProps print;
    DProps settings;
    settings.Put("title", "/home/a&b");
    // Text defaults are a "#" comment prefix, a "|" separator and CRLF line ends. Each can be
    // changed through the text.* settings, and nothing is escaped.
    EXPECT_EQ(ListText(list, print, &settings),
              "#/home/a&b\r\n#Name|Size\r\na&b<c>.txt|1 KB\r\nОтчёт \"1\".txt|2 KB\r\n");

    settings.Put("text.comment", "// ");
    settings.Put("text.separator", ";");
    settings.Put("text.endln", "\n");
    EXPECT_EQ(ListText(list, print, &settings),
              "// /home/a&b\n// Name;Size\na&b<c>.txt;1 KB\nОтчёт \"1\".txt;2 KB\n");
}

TEST(ListWriters, EmptyListGivesHeadingsHeaderMarkerAndFooter) {
    MemoryExportList list;
    list.SetColumns({{"Name", 50}});
    DProps print;
    DProps settings = PageSettings();
    // An empty list still writes the headings, the header row, the marker and the footer; its text
    // output is just the title line and the header line.
    std::string html = ListHtml(list, print, &settings, false);
    EXPECT_NE(html.find("<div class=\"title\">"), std::string::npos);
    EXPECT_NE(html.find("<table class=\"border\">\r\n<tr class=\"header\"><td width=50>Name</td></tr>\r\n"
                        "</table><!-- eof -->\r\n<br/><br/><div class=\"copyright\">"),
              std::string::npos);
    EXPECT_EQ(ListText(list, print, &settings), "#/home/a&b\r\n#Name\r\n");
}

TEST(ListWriters, SelectedRowsOnly) {
    MemoryExportList list;
    FillSmallList(list);
    list.AddRow({"third", "3 KB"});
    DProps print;
    DProps settings;
    settings.Put("selected", "1");
    settings.Put("html.class.row-0", "even");

    // Nothing selected: an empty table.
    EXPECT_NE(ListHtml(list, print, &settings, true).find("<td width=60>Size</td></tr>\r\n</table>"), std::string::npos);
    EXPECT_EQ(ListText(list, print, &settings), "#Name|Size\r\n");

    // The ordinal counts the written rows, so the first one written is even.
    list.SetSelected(2, true);
    // Row classes count the rows actually written. Row 2 is the first one written, so it gets the
    // row-0 class, here "even".
    EXPECT_NE(ListHtml(list, print, &settings, true).find("<tr class=\"even\"><td>third</td>"), std::string::npos);
    EXPECT_EQ(ListText(list, print, &settings), "#Name|Size\r\nthird|3 KB\r\n");

    // Any other value, or none, writes every row.
    settings.Put("selected", "0");
    EXPECT_EQ(ListText(list, print, &settings), "#Name|Size\r\na&b<c>.txt|1 KB\r\nОтчёт \"1\".txt|2 KB\r\nthird|3 KB\r\n");
    EXPECT_EQ(ListText(list, print, nullptr), "#Name|Size\r\na&b<c>.txt|1 KB\r\nОтчёт \"1\".txt|2 KB\r\nthird|3 KB\r\n");
}

TEST(ListWriters, LongCellsAreWrittenWhole) {
    MemoryExportList list;
    list.SetColumns({{"Path", 10}});
    std::string longName(1000, 'x');
    list.AddRow({longName});
    DProps print;
    EXPECT_NE(ListHtml(list, print, nullptr, false).find("<td>" + longName + "</td>"), std::string::npos);
    EXPECT_EQ(ListText(list, print, nullptr), "#Path\r\n" + longName + "\r\n");
}

TEST(ListWriters, OwnerDataRowsComeFromTheOwner) {
    MemoryExportList list;
    FillSmallList(list);
    FakeOwner owner;
    // Answers are keyed by the row's "index". Row 0 gets both cells, while row 1's answer holds
    // only cell "1".
    owner.answers["0"] = Cells({"from owner", "1\u00A0KB"});
    DProps partial;
    partial.Put("1", "only size");
    owner.answers["1"] = partial;
    list.SetOwner(&owner);
    list.SetOwnerData(true);
    DProps print;

    // Row 0 from the owner; row 1 holds an answer without "0", so that cell is empty.
    EXPECT_EQ(ListText(list, print, nullptr), "#Name|Size\r\nfrom owner|1\u00A0KB\r\n|only size\r\n");
    // Each request carries the row "index" and the list name as "from"; text requests carry no
    // "format".
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_EQ(owner.requests[1].GetString("index"), "1");
    EXPECT_EQ(owner.requests[1].GetString("from"), "files");
    EXPECT_FALSE(owner.requests[1].Has("format"));

    // An owner that answers nothing leaves the list's own texts.
    owner.answers.erase("1");
    owner.requests.clear();
    // Row 1 now gets no answer (OnCommand returns 0), so the list's own cells are written.
    // Whole-list HTML requests carry "format" set to "html".
    std::string html = ListHtml(list, print, nullptr, false);
    EXPECT_NE(html.find("<tr><td>Отчёт &quot;1&quot;.txt</td><td>2 KB</td></tr>"), std::string::npos);
    EXPECT_EQ(owner.requests.at(0).GetString("format"), "html");

    // Selected rows as HTML are asked without "format".
    DProps selected;
    selected.Put("selected", "1");
    list.SetSelected(0, true);
    owner.requests.clear();
    ListHtml(list, print, &selected, false);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_FALSE(owner.requests[0].Has("format"));

    // Outside owner-data mode the owner is not asked.
    list.SetOwnerData(false);
    owner.requests.clear();
    ListText(list, print, nullptr);
    EXPECT_TRUE(owner.requests.empty());
}

TEST(ListWriters, PrintSettingsKeepEarlierEntries) {
    MemoryExportList list;
    FillSmallList(list);
    DProps print;
    DProps first;
    first.Put("title", "kept");
    first.Put("text.separator", ";");
    ListText(list, print, &first);
    // The print settings keep what earlier calls put into them: a later call without settings
    // reuses the title and the separator.
    EXPECT_EQ(ListText(list, print, nullptr), "#kept\r\n#Name;Size\r\na&b<c>.txt;1 KB\r\nОтчёт \"1\".txt;2 KB\r\n");

    DProps second;
    second.Put("title", "");
    // An explicit empty title removes the title line, while the remembered separator stays.
    EXPECT_EQ(ListText(list, print, &second), "#Name;Size\r\na&b<c>.txt;1 KB\r\nОтчёт \"1\".txt;2 KB\r\n");
}

TEST(TreeWriters, WholePageWalksExpandedBranches) {
    SmallTree t;
    FakeOwner owner;
    // Answers are keyed by the item's label. The /home row still shows its label although the
    // owner answered an empty first cell.
    owner.answers["/home"] = Cells({"", "3 MB"});
    owner.answers["Фото & видео"] = Cells({"Фото & видео", "2 MB"});
    owner.answers["hidden.txt"] = Cells({"never asked", "0"});
    t.tree.SetOwner(&owner);
    DProps print;
    DProps settings = PageSettings();
    // ",," keeps both column widths, and an empty subtitle drops the subtitle div.
    settings.Put("html.columns", ",,");
    settings.Put("subtitle", "");
    // The prefix is [-] for an expanded item, [+] for a collapsed one with children and [·] for a
    // leaf, and each level adds four no-break spaces. The children of the collapsed docs are
    // skipped, and row classes alternate over the rows written.
    EXPECT_EQ(TreeHtml(t.tree, print, &settings, false),
              "<!DOCTYPE html>\r\n<html><head><title>/home/a&amp;b</title>\r\n"
              "\r\n<style>\r\n    td { }\r\n</style>\r\n"
              "<meta charset=\"utf-8\"/></head>\r\n<body>\r\n"
              "<div class=\"title\">/home/a&amp;b</div>\r\n"
              "<table class=\"border\">"
              "\r\n<tr class=\"header\"><td width=200>Folder</td><td width=80>Size</td></tr>\r\n"
              "<tr class=\"row-0\"><td>[-] /home</td><td>3 MB</td></tr>\r\n"
              "<tr class=\"row-1\"><td>" + kNbsp4 + "[+] docs</td><td></td></tr>\r\n"
              "<tr class=\"row-0\"><td>" + kNbsp4 + "[-] Фото &amp; видео</td><td>2 MB</td></tr>\r\n"
              "<tr class=\"row-1\"><td>" + kNbsp4 + kNbsp4 + "[\u00B7] &lt;raw&gt;.jpg</td><td></td></tr>\r\n"
              "<tr class=\"row-0\"><td>" + kNbsp4 + "[\u00B7] empty</td><td></td></tr>\r\n"
              "</table><!-- eof -->"
              "\r\n<br/><br/><div class=\"copyright\"><hr/>Marlith Folvane 1.4.20 &lt;c&gt;</div>"
              "\r\n</body></html>\r\n");

    // Every written row was asked once, with the item's data, and collapsed branches never.
    ASSERT_EQ(owner.requests.size(), 5u);
    EXPECT_EQ(owner.requests[0].GetString("from"), "folders");
    EXPECT_EQ(owner.requests[0].GetString("format"), "html");
    for (const DProps& request : owner.requests)
        EXPECT_NE(*static_cast<const std::string*>(request.GetPointer("data")), "hidden.txt");
}

TEST(TreeWriters, TextHasNoIndentationOrMarkersAndEndsWithAnEmptyLine) {
    SmallTree t;
    FakeOwner owner;
    owner.answers["docs"] = Cells({"", "1 MB"});
    t.tree.SetOwner(&owner);
    DProps print;
    DProps settings;
    settings.Put("title", "T&");
    // Text has no prefixes or indentation, and the collapsed branch is still skipped. docs takes
    // its size from the owner, and an empty line ends the output.
    EXPECT_EQ(TreeText(t.tree, print, &settings),
              "#T&\r\n#Folder|Size\r\n/home|\r\ndocs|1 MB\r\nФото & видео|\r\n<raw>.jpg|\r\nempty|\r\n\r\n");
    // Trees ask with "format" = "html" in both formats.
    EXPECT_EQ(owner.requests.at(0).GetString("format"), "html");
}

TEST(TreeWriters, FragmentStartsWithTwoBreaks) {
    SmallTree t;
    t.tree.SetHeader(false);
    DProps print;
    std::string html = TreeHtml(t.tree, print, nullptr, true);
    // A tree fragment opens with a line end and two breaks. With no settings and no header, the
    // first row follows <table> directly, and the output ends with the table and two line ends,
    // without any marker.
    EXPECT_EQ(html.rfind("\r\n<br/><br/><table><tr><td>[-] /home</td>", 0), 0u) << html;
    EXPECT_EQ(html.substr(html.size() - 12), "</table>\r\n\r\n");
}

TEST(TreeWriters, CollapsedTreeExportsRootItemsOnly) {
    MemoryExportTree tree;
    tree.SetColumns({{"Name", 10}});
    ExportItem a = tree.AddItem(0, "a");
    tree.AddItem(a, "a1");
    tree.AddItem(0, "b");
    ExportItem onDemand = tree.AddItem(0, "c");
    // Nothing is expanded, so only the root items are written. "c" shows [+] because it is flagged
    // as having children, although none were added.
    tree.SetHasChildren(onDemand, true);  // children not inserted yet
    DProps print;
    std::string html = TreeHtml(tree, print, nullptr, false);
    EXPECT_NE(html.find("<tr><td>[+] a</td></tr>\r\n<tr><td>[\u00B7] b</td></tr>\r\n<tr><td>[+] c</td></tr>\r\n</table>"),
              std::string::npos)
        << html;
    EXPECT_EQ(TreeText(tree, print, nullptr), "#Name\r\na\r\nb\r\nc\r\n\r\n");
}

TEST(TreeWriters, FlatTreeHasNoPrefix) {
    SmallTree t;
    t.tree.SetFlat(true);
    DProps print;
    std::string html = TreeHtml(t.tree, print, nullptr, false);
    EXPECT_NE(html.find("<tr><td>&lt;raw&gt;.jpg</td><td></td></tr>"), std::string::npos) << html;
    EXPECT_EQ(html.find("[-]"), std::string::npos);
}

TEST(TreeWriters, WithoutColumnsOneColumnIsWritten) {
    MemoryExportTree tree;
    tree.AddItem(0, "only");
    DProps print;
    // With no columns the header row has one empty cell of width 0, and the text output has no
    // header line at all.
    EXPECT_NE(TreeHtml(tree, print, nullptr, false).find("<table>\r\n<tr><td width=0></td></tr>\r\n<tr><td>[\u00B7] only</td></tr>"),
              std::string::npos);
    EXPECT_EQ(TreeText(tree, print, nullptr), "only\r\n\r\n");
}

TEST(TreeWriters, VeryDeepTreeDoesNotExhaustTheStack) {
    MemoryExportTree tree;
    ExportItem item = 0;
    // 200000 nested items, all expanded. Each gives "x\n" (2 bytes) and the closing empty line
    // adds 1, so 400001 bytes. The check is on that length, reached at this depth without
    // exhausting the stack.
    for (int depth = 0; depth < 200000; ++depth) item = tree.AddItem(item, "x");
    tree.SetAllExpanded(true);
    DProps print;
    DProps settings;
    settings.Put("text.endln", "\n");
    EXPECT_EQ(TreeText(tree, print, &settings).size(), 200000u * 2 + 1);
}

TEST(Writers, MissingWindowWritesNothing) {
    MemoryExportList list;
    FillSmallList(list);
    // When the control's window is gone, every writer returns an empty string, whatever settings
    // or append flag it gets.
    list.SetWindowExists(false);
    SmallTree t;
    t.tree.SetWindowExists(false);
    DProps print;
    DProps settings = PageSettings();
    EXPECT_EQ(ListHtml(list, print, &settings, false), "");
    EXPECT_EQ(ListText(list, print, &settings), "");
    EXPECT_EQ(TreeHtml(t.tree, print, &settings, true), "");
    EXPECT_EQ(TreeText(t.tree, print, &settings), "");
}

TEST(Writers, HtmlEscapeCoversTheFiveSpecials) {
    // The five specials are &, <, >, the double quote and the apostrophe, the last written as a
    // numeric reference; non-ASCII letters pass through unchanged.
    EXPECT_EQ(HtmlEscape("a&b<c>\"d\"'e' ж"), "a&amp;b&lt;c&gt;&quot;d&quot;&#39;e&#39; ж");
}

}  // namespace
