#pragma once
// The titles of saved folder and file lists, and the small text helpers the folder and
// file views share.
#include <cstdint>
#include <string>
#include <string_view>

#include "views/folders/CategoryFilter.h"

class KVRProject;

// The subtitle of a saved folder tree or list: when the report was created, and the folder
// filter when one is set ("Created 2024-05-01 12:30:45; Filter: Pictures").
std::string ReportSubtitle(KVRProject& report, const CategoryFilter& filter);
// The subtitle of a saved file list: the files filter when it is in effect, else empty.
std::string FilesFilterSubtitle(const CategoryFilter& filter);

// A size as its cell shows it; with html the blanks become no-break spaces, so a page never
// breaks "88.8 MB" in two.
std::string SizeCellText(std::int64_t size, bool html);
// The text with every blank turned into a no-break space (U+00A0).
std::string NoBreakSpaces(std::string_view text);

// A text as a menu entry shows it: "&" is no mnemonic there.
std::string MenuEntryText(std::string_view text);

// The shown name of the report folder itself: its last component ("/" for the root).
std::string FolderDisplayName(std::string_view path);
