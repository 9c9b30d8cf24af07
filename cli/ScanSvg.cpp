// The treemap of a scanned folder as an SVG document (--format=svg).
#include "ScanFormats.h"
#include "ui/treemap/TreemapLayout.h"
#include "ui/treemap/TreemapSvg.h"

std::string ScanSvg(const ScanResult& result, int width, int height) {
    if (!result.root) return {};
    TreemapOptions options;
    options.width = width;
    options.height = height;
    // --depth counts folder levels below the report folder, as for the other formats.
    options.maxDepth = result.depth;
    options.maxTiles = kTreemapSvgMaxTiles;
    const TreemapLayout layout(*result.root, result.statistics, options);
    return TreemapSvg(layout, options, result.path);
}
