#pragma once
// A treemap layout written as a self-contained SVG document, for servers without a screen:
// one rectangle per tile with a title (path, size, share of the whole) that viewers show on
// hover, folder names in the label strips, and a legend-free palette of the file type groups.
// Every text is escaped and made valid UTF-8, so any name gives a well-formed document.
#include <cstddef>
#include <string>

#include "ui/treemap/TreemapLayout.h"

// The most tiles an SVG file holds: beyond it the smallest tiles stay merged into their
// parents (a browser still opens the file at once, and it stays a few megabytes).
inline constexpr std::size_t kTreemapSvgMaxTiles = 50000;

// The document for a layout made with options; rootPath names the report folder in the
// document's title.
std::string TreemapSvg(const TreemapLayout& layout, const TreemapOptions& options, const std::string& rootPath);

// The text a tile shows on hover: its path (a files tile: its folder's, with the group's
// title or the own-files name), its size and its share of total.
std::string TreemapTileTitle(const TreemapLayout& layout, const TreemapTile& tile, std::uint64_t total);

// "#RRGGBB" of a colour kept as 0x00BBGGRR.
std::string TreemapColourText(std::uint32_t colour);
