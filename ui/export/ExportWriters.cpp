/*
 * Renders list and tree controls as HTML pages, HTML fragments or delimited text. Each writer
 * first copies the passed settings into the control's lasting print settings and reads titles,
 * classes and marks from there. Lists cover the selected or all row indexes and ask the owner for
 * cells only in owner-data mode. Trees are walked depth first through their expanded branches, and
 * the owner is asked for every item when there is one. HTML is built from AppendOpening, an
 * optional header row, one row per item with alternating classes, and AppendClosing.
 */
#include "ExportWriters.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/Command.h"
#include "core/Settings.h"
#include "core/TextEscape.h"

namespace {

// This is the line end of HTML output and the default line end of text exports.
constexpr std::string_view kCrLf = "\r\n";
// Four no-break spaces per tree level, and the markers of tree rows (UTF-8).
constexpr std::string_view kIndentUnit = "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0";
constexpr std::string_view kMarkerExpanded = "[-] ";
constexpr std::string_view kMarkerCollapsed = "[+] ";
constexpr std::string_view kMarkerLeaf = "[\xC2\xB7] ";

// An empty value counts as missing, so a setting stored as "" still gets the fallback.
std::string TextOr(const DProps& props, std::string_view name, std::string_view fallback) {
    std::string value = props.GetString(name);
    return value.empty() ? std::string(fallback) : value;
}

// "<tr>", or "<tr class=\"...\">" with the class named by classKey.
std::string RowOpen(const DProps& settings, std::string_view classKey) {
    std::string cls = settings.GetString(classKey);
    return cls.empty() ? std::string("<tr>") : "<tr class=\"" + HtmlEscape(cls) + "\">";
}

std::string RowOpenForOrdinal(const DProps& settings, long long ordinal) {
    // Ordinals count written rows, not list indexes: selected rows 3, 7 and 8 get row-0, row-1 and
    // row-0.
    return RowOpen(settings, ordinal % 2 == 0 ? "html.class.row-0" : "html.class.row-1");
}

// A heading: an h3 element, or a div of the given class.
void AppendHeading(std::string& out, const DProps& settings, std::string_view textKey, std::string_view classKey) {
    std::string text = settings.GetString(textKey);
    // Without a text there is no heading, even when a class is set.
    if (text.empty()) return;
    std::string cls = settings.GetString(classKey);
    if (cls.empty())
        out += "<h3>" + HtmlEscape(text) + "</h3>\r\n";
    else
        out += "<div class=\"" + HtmlEscape(cls) + "\">" + HtmlEscape(text) + "</div>\r\n";
}

// The head of a whole document, or the opening of a fragment; then the headings and the
// table's opening tag.
void AppendOpening(std::string& out, const DProps& settings, bool append, std::string_view fragmentStart) {
    if (!append) {
        out += "<!DOCTYPE html>\r\n<html><head>";
        std::string title = settings.GetString("title");
        if (!title.empty()) out += "<title>" + HtmlEscape(title) + "</title>\r\n";
        std::string style = settings.GetString("html.head.style");
        // The style, the meta text and the signature go into the page as given, unlike the escaped
        // title and classes.
        if (!style.empty()) out += "\r\n<style>" + style + "</style>\r\n";
        std::string meta = settings.GetString("html.head.meta");
        // A custom meta text replaces the charset meta completely.
        if (!meta.empty())
            out += meta;
        else
            out += "<meta charset=\"" + HtmlEscape(TextOr(settings, "html.charset", "utf-8")) + "\" />";
        out += "</head>\r\n<body>\r\n";
    } else {
        // A fragment gets only the spacer it is given, with no html, head or body tags.
        out += fragmentStart;
    }
    // In a whole document, the title appears both in the head and as a visible heading.
    AppendHeading(out, settings, "title", "html.class.title");
    AppendHeading(out, settings, "subtitle", "html.class.subtitle");
    std::string tableClass = settings.GetString("html.class.table");
    out += tableClass.empty() ? std::string("<table>") : "<table class=\"" + HtmlEscape(tableClass) + "\">";
}

void AppendHeaderRow(std::string& out, const DProps& settings, const std::vector<ExportColumn>& columns,
                     size_t columnCount) {
    std::string headerClass = settings.GetString("html.class.header");
    out += headerClass.empty() ? std::string("\r\n<tr>") : "\r\n<tr class=\"" + HtmlEscape(headerClass) + "\">";
    std::string widths = settings.GetString("html.columns");
    for (size_t i = 0; i < columnCount; ++i) {
        const ExportColumn* column = i < columns.size() ? &columns[i] : nullptr;
        // The width comes from the field of "html.columns" at this column's index, else from the
        // on-screen width. A tree without columns still gets one header cell, with width 0 and an
        // empty title.
        std::string width = GetField(widths, static_cast<int>(i));
        if (width.empty()) width = std::to_string(column ? column->width : 0);
        out += "<td width=" + HtmlEscape(width) + ">" + HtmlEscape(column ? column->title : "") + "</td>";
    }
    out += "</tr>\r\n";
}

// "</table>", the signature, and the footer of a whole document or the end of a fragment.
void AppendClosing(std::string& out, const DProps& settings, bool append) {
    out += "</table>";
    out += settings.GetString("html.insert.signature");
    if (append) {
        // A fragment ends with a blank line and no body close, since it is spliced into an
        // existing page.
        out += "\r\n\r\n";
        return;
    }
    std::string copyright = settings.GetString("copyright");
    if (!copyright.empty()) out += "\r\n<br/><br/><div class=\"copyright\"><hr/>" + HtmlEscape(copyright) + "</div>";
    out += "\r\n</body></html>\r\n";
}

// The rows a list writer covers: the selected ones (ascending) or all of them.
std::vector<int> ListRows(const IExportList& list, bool selectedOnly) {
    if (selectedOnly) {
        std::vector<int> rows = list.ExportSelectedRows();
        // Sorting and removing duplicates give one row per index in order, even if the control
        // reports [5, 2, 2]; that becomes [2, 5].
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
    // A negative row count gives no rows.
    std::vector<int> rows(static_cast<size_t>(std::max(list.ExportRowCount(), 0)));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    return rows;
}

// The cell texts of a list row: the owner's answer in owner-data mode when it gave one,
// else the texts the list shows.
std::vector<std::string> ListRowCells(const IExportList& list, int row, size_t columnCount, bool htmlFormat) {
    DProps request;
    bool answered = false;
    DPropsCommand* owner = list.ExportOwner();
    if (list.ExportOwnerData() && owner) {
        request.PutLong("index", row);
        request.Put("from", list.ExportName());
        if (htmlFormat) request.Put("format", "html");
        // The owner's answer is detected by the list growing. Any added key counts as an answer,
        // and columns it left out then come out empty rather than as the list's texts.
        int passed = request.Count();
        owner->OnCommand("item.data", &request);
        // An owner that only overwrites "index", "from" or "format" does not count as having
        // answered.
        answered = request.Count() > passed;
    }
    std::vector<std::string> cells(columnCount);
    for (size_t j = 0; j < columnCount; ++j)
        cells[j] = answered ? request.GetString(std::to_string(j)) : list.ExportCellText(row, static_cast<int>(j));
    return cells;
}

// The cell texts of a tree item: the owner's answer, with the label when it left "0" empty.
std::vector<std::string> TreeRowCells(const IExportTree& tree, const ExportTreeItem& item, size_t columnCount) {
    DProps request;
    // Without an owner the request stays empty, so every cell is empty until the label fills the
    // first.
    if (DPropsCommand* owner = tree.ExportOwner()) {
        request.PutPointer("data", item.data);
        request.Put("from", tree.ExportName());
        // Trees always ask for HTML texts, for text exports too.
        request.Put("format", "html");
        owner->OnCommand("item.data", &request);
    }
    std::vector<std::string> cells(columnCount);
    for (size_t j = 0; j < columnCount; ++j) cells[j] = request.GetString(std::to_string(j));
    // Both callers pass at least one column, so the first cell always exists.
    if (cells[0].empty()) cells[0] = item.label;
    return cells;
}

std::string JoinCells(const std::vector<std::string>& cells, std::string_view separator) {
    std::string line;
    for (size_t j = 0; j < cells.size(); ++j) {
        if (j > 0) line += separator;
        line += cells[j];
    }
    return line;
}

// Visits the tree's rows as the screen shows them: each item, then its children when it is
// expanded, then its next sibling. Iterative, so a very deep tree cannot exhaust the stack.
template <typename Visit>
void WalkVisibleRows(const IExportTree& tree, Visit visit) {
    struct Pending {
        ExportItem item;
        int depth;
    };
    std::vector<Pending> stack;
    // An item of 0 means the tree is empty and nothing is visited.
    if (ExportItem root = tree.ExportFirstRoot()) stack.push_back({root, 0});
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        ExportTreeItem item = tree.ExportReadItem(current.item);
        visit(item, current.depth);
        // The sibling waits under the children, so the whole branch comes first.
        if (ExportItem next = tree.ExportNextSibling(current.item)) stack.push_back({next, current.depth});
        // The child is pushed after the sibling, so it is popped next. For an expanded root A with
        // child B, and a sibling C, the order is A, B, C.
        if (item.expanded)
            if (ExportItem child = tree.ExportFirstChild(current.item)) stack.push_back({child, current.depth + 1});
    }
}

std::string TreePrefix(const ExportTreeItem& item, int depth) {
    std::string prefix;
    // At depth 2, two indent units come before the marker.
    for (int i = 0; i < depth; ++i) prefix += kIndentUnit;
    // Expansion wins over the child flag, so an expanded item is marked "[-]". An unexpanded item
    // with the flag set is marked "[+]" even before its children exist.
    if (item.expanded)
        prefix += kMarkerExpanded;
    else if (item.hasChildren)
        prefix += kMarkerCollapsed;
    else
        prefix += kMarkerLeaf;
    return prefix;
}

void CopyPassedSettings(DProps& printSettings, const DProps* settings) {
    // Without settings the stored ones stay, so a later call reuses them.
    if (settings) printSettings.CopyFrom(settings);
}

// The marks of a text export: comment lead, cell separator and line end.
struct TextMarks {
    std::string comment;
    std::string separator;
    std::string endLine;
};

TextMarks ReadTextMarks(const DProps& printSettings) {
    return {TextOr(printSettings, "text.comment", "#"), TextOr(printSettings, "text.separator", "|"),
            TextOr(printSettings, "text.endln", kCrLf)};
}

// The title line (when there is a title) and, when asked, the column titles as a comment line.
std::string TextHeading(const DProps& printSettings, const TextMarks& marks, const std::vector<ExportColumn>& columns,
                        bool withColumnTitles) {
    std::string out;
    const std::string title = printSettings.GetString("title");
    if (!title.empty()) out += marks.comment + title + marks.endLine;
    if (withColumnTitles) {
        std::vector<std::string> titles;
        for (const ExportColumn& column : columns) titles.push_back(column.title);
        out += marks.comment + JoinCells(titles, marks.separator) + marks.endLine;
    }
    return out;
}

}  // namespace

std::string HtmlEscape(std::string_view text) { return EscapeXmlText(text); }

std::string ListHtml(const IExportList& list, DProps& printSettings, const DProps* settings, bool append) {
    if (!list.ExportWindowExists()) return {};
    CopyPassedSettings(printSettings, settings);
    // "selected" is read only from the passed settings, so it does not carry over to the next call
    // the way other settings do.
    const bool selectedOnly = settings && settings->GetInt("selected", 0) == 1;

    std::string out;
    // List fragments open with one line break, tree fragments with two.
    AppendOpening(out, printSettings, append, "\r\n<br/>");
    const std::vector<ExportColumn> columns = list.ExportColumns();
    // A list without columns gets an empty header row and rows without cells.
    if (list.ExportHasHeader()) AppendHeaderRow(out, printSettings, columns, columns.size());

    long long ordinal = 0;
    for (int row : ListRows(list, selectedOnly)) {
        out += RowOpenForOrdinal(printSettings, ordinal++);
        // Owners may shape their texts for a page, but only when all rows are written.
        for (const std::string& cell : ListRowCells(list, row, columns.size(), !selectedOnly))
            out += "<td>" + HtmlEscape(cell) + "</td>";
        out += "</tr>\r\n";
    }
    AppendClosing(out, printSettings, append);
    return out;
}

std::string ListText(const IExportList& list, DProps& printSettings, const DProps* settings) {
    if (!list.ExportWindowExists()) return {};
    CopyPassedSettings(printSettings, settings);
    const bool selectedOnly = settings && settings->GetInt("selected", 0) == 1;
    const TextMarks marks = ReadTextMarks(printSettings);
    const std::vector<ExportColumn> columns = list.ExportColumns();
    // The column titles line is written only when the list shows its header.
    std::string out = TextHeading(printSettings, marks, columns, list.ExportHasHeader());
    for (int row : ListRows(list, selectedOnly))
        out += JoinCells(ListRowCells(list, row, columns.size(), false), marks.separator) + marks.endLine;
    return out;
}

std::string TreeHtml(const IExportTree& tree, DProps& printSettings, const DProps* settings, bool append) {
    if (!tree.ExportWindowExists()) return {};
    CopyPassedSettings(printSettings, settings);

    std::string out;
    AppendOpening(out, printSettings, append, "\r\n<br/><br/>");
    const std::vector<ExportColumn> columns = tree.ExportColumns();
    // At least one column, so the label always has a cell.
    const size_t columnCount = std::max<size_t>(columns.size(), 1);
    if (tree.ExportHasHeader()) AppendHeaderRow(out, printSettings, columns, columnCount);

    const bool flat = tree.ExportFlat();
    long long ordinal = 0;
    WalkVisibleRows(tree, [&](const ExportTreeItem& item, int depth) {
        std::vector<std::string> cells = TreeRowCells(tree, item, columnCount);
        out += RowOpenForOrdinal(printSettings, ordinal++);
        for (size_t j = 0; j < cells.size(); ++j) {
            out += "<td>";
            // The tree prefix is written before the escaped cell text and is left out for flat
            // trees.
            if (j == 0 && !flat) out += TreePrefix(item, depth);
            out += HtmlEscape(cells[j]) + "</td>";
        }
        out += "</tr>\r\n";
    });
    AppendClosing(out, printSettings, append);
    return out;
}

std::string TreeText(const IExportTree& tree, DProps& printSettings, const DProps* settings) {
    if (!tree.ExportWindowExists()) return {};
    CopyPassedSettings(printSettings, settings);
    const TextMarks marks = ReadTextMarks(printSettings);
    const std::vector<ExportColumn> columns = tree.ExportColumns();
    // Unlike lists, a tree writes the column titles line only when it also has columns.
    std::string out = TextHeading(printSettings, marks, columns, tree.ExportHasHeader() && !columns.empty());
    const size_t columnCount = std::max<size_t>(columns.size(), 1);
    WalkVisibleRows(tree, [&](const ExportTreeItem& item, int) {
        // Text rows carry no indentation or markers, at any depth.
        out += JoinCells(TreeRowCells(tree, item, columnCount), marks.separator) + marks.endLine;
    });
    // A closing empty line follows the last row, which list text does not add.
    out += marks.endLine;
    return out;
}
