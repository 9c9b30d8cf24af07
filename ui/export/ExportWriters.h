#pragma once
// The HTML and text writers of lists and trees. Pure functions over the row sources of
// ExportSource.h: they know nothing of files or windows.
//
// printSettings is the control's own print settings list (DCPrintHandler::PrintSettings);
// settings, when given, are copied into it first, and the writers then read every key from
// it. The keys and their defaults:
//
//   "title", "subtitle"                  first and second heading ("title" also the page
//                                        title, and in text the first comment line)
//   "html.head.style"                    style sheet text (raw), else no style element
//   "html.head.meta"                     raw text for the head, else a charset meta element
//                                        with "html.charset" (default "utf-8")
//   "html.class.title", "...subtitle"    class of the heading blocks, else h3 elements
//   "html.class.table", "...header"      class of the table and of its header row
//   "html.class.row-0", "...row-1"       class of even and odd rows
//   "html.columns"                       comma list of header cell widths; an empty or
//                                        missing entry means the column's width on screen
//   "html.insert.signature"              raw text right after "</table>" (the end marker)
//   "copyright"                          footer text of whole documents
//   "text.comment", "text.separator",    "#", "|" and "\r\n"
//   "text.endln"
//
// "selected" = 1 in the settings passed to a list writer restricts it to the selected rows.
//
// Every text that comes from the control, its owner or the caller (cells, titles, column
// titles, classes, widths, footer) is HTML-escaped; only the head texts and the signature
// are written as they are.
//
// Owner requests: before writing a row the writers may send the owner "item.data" with a
// fresh list, and read the cell texts back as "0", "1", ... . A list asks only in owner-data
// mode ("index", "from", and "format" = "html" when writing all rows as HTML); when the
// answer holds no entry at all, the list's own cell texts are used, otherwise a missing
// number is an empty cell. A tree asks for every item ("data", "from", "format" = "html"),
// and an empty "0" becomes the item's label.
#include <string>

#include "ExportSource.h"
#include "core/Props.h"

std::string ListHtml(const IExportList& list, DProps& printSettings, const DProps* settings, bool append);
std::string ListText(const IExportList& list, DProps& printSettings, const DProps* settings);
std::string TreeHtml(const IExportTree& tree, DProps& printSettings, const DProps* settings, bool append);
std::string TreeText(const IExportTree& tree, DProps& printSettings, const DProps* settings);

// The five HTML specials (& < > " ') as entities.
std::string HtmlEscape(std::string_view text);
