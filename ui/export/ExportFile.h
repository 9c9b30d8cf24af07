#pragma once
// The file side of saving an export: the default file name, the extension, appending to a
// page or a text file written earlier, and the file URL that opens a saved page at its
// anchor. Plain functions over bytes; nothing here touches a window.
#include <string>
#include <string_view>

#include "core/FileTime.h"

enum class ExportFormat { Html, Text };

// Every HTML table the program writes is followed by this marker; a later save into the
// same page puts its anchored fragment in its place.
inline constexpr std::string_view kExportEndMarker = "<!-- eof -->";
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The suggested name of a view's export: the base path made into one name ("/home/ann"
// with "_folders" gives "_home_ann_folders"), or nameWithoutBase when there is no base path.
std::string DefaultExportFileName(std::string_view basePath, std::string_view suffix,
                                  std::string_view nameWithoutBase);

// The name with ".htm" or ".txt" appended unless it already ends in ".htm", ".html" or
// ".txt" (any case). A known extension stays even when it belongs to the other format.
std::string FixExportExtension(std::string_view path, ExportFormat format);

// The anchor id of an appended fragment: the time as "2016.05.01 12:30:45:07" (hundredths).
std::string ExportAnchorId(FileTime localTime);

// The content without a leading UTF-8 byte-order mark (only a real one is removed).
std::string_view WithoutByteOrderMark(std::string_view content);

// Whether new output may be appended to a file whose content was read: a text file always,
// a page only when it holds the end marker.
bool CanAppendExport(ExportFormat format, std::string_view existingContent);

// The bytes to write: the byte-order mark and the new output, or, when appending, the old
// content (its byte-order mark removed) followed by a line end and the new text (text), or
// with every end marker replaced by "\r\n<a id=\"<anchorId>\"/>" and the new fragment (HTML).
std::string ComposeExportFile(ExportFormat format, std::string_view newOutput, bool append,
                              std::string_view existingContent, std::string_view anchorId);

// "file:///path#fragment" with every byte outside the unreserved characters (and "/" in the
// path, ":" in the fragment) percent-encoded; without a fragment when it is empty.
std::string FileUrl(std::string_view absolutePath, std::string_view fragment = {});
