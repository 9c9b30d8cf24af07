#pragma once
// The four outputs of `scan`.
#include <functional>
#include <string>
#include <string_view>

#include "ScanTree.h"

// For a terminal: the folder's totals, its folders largest first (indented by level) with
// size, size on disk, files, newest modification and share of the parent; then the
// statistics table.
std::string ScanText(const ScanResult& result);
// One JSON object (see `folvane-cli scan --help`).
std::string ScanJson(const ScanResult& result);
// The same handed to sink piece by piece, so a large tree is never held as one text.
void WriteScanJson(const ScanResult& result, const std::function<void(std::string_view)>& sink);
// A whole page as the program exports it: the folder tree, then the statistics table.
std::string ScanHtml(const ScanResult& result);
// The treemap of the report, width × height pixels, folders to result.depth levels (all
// with -1), as one self-contained SVG document.
std::string ScanSvg(const ScanResult& result, int width, int height);
