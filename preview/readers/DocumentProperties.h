#pragma once
// The list of a document's properties that the properties view shows.
#include <string>
#include <string_view>

#include "core/Props.h"
#include "preview/readers/DFileProps.h"

// How a document's properties are read, chosen by the path's extension (any case): "props"
// for doc, ppt, xls and vsd; "docProps" for docx, pptx and xlsx; "binary" for exe and dll;
// "" for any other.
std::string DocumentPropertiesMethod(std::string_view path);

// Empties result, then fills it by the path's method:
// - "props" and "binary": reader reads kinds 2, 4, 8 and 16 with its labels; result gets the
//   kind 1 list, the version strings, the property set and the picture tags, in this order.
// - "docProps": for "docProps/core.xml", then "docProps/app.xml" of the zip archive, every
//   child element of the document element with a text, under its name with its prefix
//   ("dc:title"); the parts are read in memory, never extracted. When docxLabels is not
//   empty only labelled entries remain, under their labels.
// Answers the number of entries of result.
int ReadDocumentProperties(const std::string& path, DFileProps& reader, const DProps& docxLabels, DProps& result);
