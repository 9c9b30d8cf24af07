/*
 * Builds a flat list of treemap tiles from a report tree by recursion. The constructor starts
 * LayoutFolder at the root. LayoutFolder adds a Folder tile, takes a frame and an optional label
 * strip off its rectangle, and splits the rest among its children with Squarify. A subfolder
 * recurses, while the files item (or a folder with no children) goes to LayoutFiles, which adds a
 * Files tile and, with statistics, splits it into FileGroup tiles by type group. Every tile passes
 * through AddTile, which enforces maxTiles. A parent is appended before its children, so tile
 * indices serve as parent links and TileAt can search backwards.
 */
#include "ui/treemap/TreemapLayout.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/Language.h"
#include "model/DItem.h"
#include "stats/CategoryPalette.h"
#include "stats/CategoryTable.h"
#include "stats/KVRStats.h"

namespace {

constexpr std::uint32_t kOtherFilesColour = 0xACBCC8;  // a warm sand, apart from the folders' blue-grey

// The pseudo item holding a folder's own files is told apart from subfolders by its record type.
bool IsPseudo(const DItem& item) {
    const EntryRecord* record = item.Record();
    return record && record->type == kEntryFilesOf;
}

// Rows are laid along the shorter side of what is left.
void LayRow(const std::vector<double>& sizes, std::size_t first, std::size_t end, double scale, bool last,
            TreemapRect& left, std::vector<TreemapRect>& out) {
    double rowSize = 0;
    for (std::size_t i = first; i < end; ++i) rowSize += sizes[i];
    const bool alongHeight = left.w >= left.h;  // a column at the left, stacked downwards
    const double side = alongHeight ? left.h : left.w;
    // The thickness is the row's area divided by the side it lies along. E.g. sizes 6 and 2 at
    // scale 1 on a side of 4 give thickness 2 and lengths 3 and 1.
    double thickness = side > 0 ? rowSize * scale / side : 0;
    if (last) thickness = alongHeight ? left.w : left.h;  // the last row takes what is left exactly
    double offset = 0;
    for (std::size_t i = first; i < end; ++i) {
        double length = rowSize > 0 ? side * sizes[i] / rowSize : 0;
        if (i + 1 == end) length = side - offset;  // no gap from rounding at the row's end
        if (alongHeight) {
            out.push_back({left.x, left.y + offset, thickness, length});
        } else {
            out.push_back({left.x + offset, left.y, length, thickness});
        }
        offset += length;
    }
    // The used strip is cut off the remainder; the max keeps the width or height from going
    // negative.
    if (alongHeight) {
        left.x += thickness;
        left.w = std::max(0.0, left.w - thickness);
    } else {
        left.y += thickness;
        left.h = std::max(0.0, left.h - thickness);
    }
}

}  // namespace

// With s the row's area, the widest rectangle's ratio is side²·largest·scale/s² and the
// narrowest's is s²/(side²·smallest·scale). E.g. a single size 4 on side 2 at scale 1 gives max(1,
// 1) = 1. Empty or degenerate input yields 0.
double WorstAspectRatio(const std::vector<double>& row, double side, double scale) {
    if (row.empty() || side <= 0 || scale <= 0) return 0;
    double sum = 0;
    double largest = 0;
    double smallest = row.front();
    for (double size : row) {
        sum += size;
        largest = std::max(largest, size);
        smallest = std::min(smallest, size);
    }
    const double s = sum * scale;
    const double w2 = side * side;
    if (s <= 0 || smallest <= 0) return 0;
    return std::max(w2 * largest * scale / (s * s), (s * s) / (w2 * smallest * scale));
}

std::vector<TreemapRect> Squarify(const std::vector<double>& sizes, const TreemapRect& area) {
    std::vector<TreemapRect> out;
    out.reserve(sizes.size());
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    // With nothing to divide, every size gets an empty rectangle at the area's origin, so the
    // result still has one entry per size.
    if (sizes.empty() || total <= 0 || area.w <= 0 || area.h <= 0) {
        out.assign(sizes.size(), TreemapRect{area.x, area.y, 0, 0});
        return out;
    }
    // scale turns a size into pixels of area, so the rectangles fill the area exactly.
    const double scale = area.Area() / total;
    TreemapRect left = area;
    std::size_t first = 0;
    std::vector<double> row;
    while (first < sizes.size()) {
        const double side = std::min(left.w, left.h);
        row.assign(1, sizes[first]);
        double worst = WorstAspectRatio(row, side, scale);
        std::size_t end = first + 1;
        // A row grows while the next size does not make its worst ratio larger; an equal ratio
        // keeps it growing.
        while (end < sizes.size()) {
            row.push_back(sizes[end]);
            const double next = WorstAspectRatio(row, side, scale);
            if (next > worst) {
                row.pop_back();
                break;
            }
            worst = next;
            ++end;
        }
        // The row that ends at the last size is flagged so LayRow gives it the whole remaining
        // thickness.
        LayRow(sizes, first, end, scale, end == sizes.size(), left, out);
        first = end;
    }
    return out;
}

std::uint64_t TreemapItemSize(const DItem& item) {
    const EntryRecord* record = item.Record();
    return record ? record->size : 0;
}

std::vector<TreemapGroup> TreemapGroups() {
    std::vector<TreemapGroup> groups;
    for (const BuiltInCategory& category : BuiltInCategories()) {
        if (category.parentLookup != "type" || category.key.empty()) continue;
        TreemapGroup group;
        group.key = std::string(category.key);
        group.title = LangText("stats", category.lookup, category.title);
        // Categories with a negative hue take the other-files colour.
        group.colour = category.hue < 0 ? kOtherFilesColour : CategoryColour(category.hue, category.shade);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::uint32_t TreemapOtherFilesColour() { return kOtherFilesColour; }

std::uint32_t TreemapFolderColour(int depth) {
    // From a mid grey-blue at the top towards white, so nested frames stay apart.
    static constexpr std::uint32_t kShades[] = {0x8C7A6E, 0xA89A90, 0xC2B8B0, 0xD8D0CA, 0xE8E3DF, 0xF3F0EE};
    constexpr int count = static_cast<int>(sizeof(kShades) / sizeof(kShades[0]));
    // Depths past the table reuse its last shade, and negative depths use the first.
    return kShades[std::clamp(depth, 0, count - 1)];
}

TreemapLayout::TreemapLayout(const DItem& root, const KVRStats* stats, const TreemapOptions& options)
    : stats_(stats), options_(options), groups_(TreemapGroups()) {
    if (options_.width <= 0 || options_.height <= 0) return;
    // Room for the tiles a full picture holds, so the list is never copied while it grows:
    // reserving costs address space only, the pages are touched as tiles arrive.
    const double side = std::max(1.0, options_.minSide);
    // The estimate is the picture's area over 16 squares of minSide, plus 1024, capped at maxTiles
    // or, without a cap, 2^20. E.g. 800×600 with minSide 1 gives 30000 + 1024.
    std::size_t expected = static_cast<std::size_t>(options_.width * options_.height / (side * side * 16)) + 1024;
    expected = std::min<std::size_t>(expected, options_.maxTiles > 0 ? options_.maxTiles : std::size_t{1} << 20);
    tiles_.reserve(expected);
    LayoutFolder(root, {0, 0, options_.width, options_.height}, 0, -1);
}

bool TreemapLayout::AddTile(const TreemapTile& tile) {
    // Once the cap is reached, truncated_ stays set, and LayoutFolder stops visiting further
    // children.
    if (options_.maxTiles > 0 && tiles_.size() >= options_.maxTiles) {
        truncated_ = true;
        return false;
    }
    tiles_.push_back(tile);
    return true;
}

void TreemapLayout::LayoutFolder(const DItem& folder, const TreemapRect& rect, int depth, int parent) {
    TreemapTile tile;
    tile.kind = TreemapTileKind::Folder;
    tile.folder = &folder;
    tile.parent = parent;
    tile.depth = depth;
    tile.size = TreemapItemSize(folder);
    tile.rect = rect;
    TreemapRect inner{rect.x + options_.frame, rect.y + options_.frame, rect.w - 2 * options_.frame,
                      rect.h - 2 * options_.frame};
    // The label strip needs minLabelWidth and room for two strips plus both frames. E.g. with a
    // strip of 14 and a frame of 1, the tile must be at least 30 high.
    if (rect.w >= options_.minLabelWidth && rect.h >= 2 * options_.labelHeight + 2 * options_.frame) {
        tile.labelled = true;
        inner.y += options_.labelHeight;
        inner.h -= options_.labelHeight;
    }
    inner.w = std::max(0.0, inner.w);
    inner.h = std::max(0.0, inner.h);
    tile.inner = inner;
    if (!AddTile(tile)) return;
    // self is this tile's index, which becomes the parent of every tile laid out inside it.
    const int self = static_cast<int>(tiles_.size()) - 1;
    // A folder at maxDepth, or one whose inner area is below minSide, keeps its tile but gets no
    // children.
    if (options_.maxDepth >= 0 && depth >= options_.maxDepth) return;
    if (inner.w < options_.minSide || inner.h < options_.minSide) return;

    // A folder without subfolders is all own files.
    if (!folder.FirstChild()) {
        LayoutFiles(folder, folder, tile.size, inner, depth, self);
        return;
    }
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (const DItem* child = folder.FirstChild(); child; child = child->Next()) {
        const std::uint64_t size = TreemapItemSize(*child);
        total += size;
        // Zero-size children still count towards total but get no entry and no tile.
        if (size > 0) entries.push_back({child, size, IsPseudo(*child)});
    }
    if (total == 0) return;
    // Entries whose tile would be smaller than a pixel stay part of this folder's background;
    // the rest are laid out with their true share (the merged part as a last, unseen entry).
    const double scale = inner.Area() / static_cast<double>(total);
    const double minArea = options_.minSide * options_.minSide;
    std::uint64_t merged = 0;
    // E.g. an inner area of 100 for a total of 1000 gives scale 0.1, so with minSide 1 any child
    // under size 10 is merged.
    auto tooSmall = [&](const Entry& entry) { return static_cast<double>(entry.size) * scale < minArea; };
    for (const Entry& entry : entries) {
        if (tooSmall(entry)) merged += entry.size;
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), tooSmall), entries.end());
    // Largest first; equal sizes in the report's order, so the picture is the same every time.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.size > b.size; });
    std::vector<double> sizes;
    sizes.reserve(entries.size() + 1);
    for (const Entry& entry : entries) sizes.push_back(static_cast<double>(entry.size));
    // The merged size goes last. Its rectangle is never visited by the loop below, so that space
    // stays the folder's background.
    if (merged > 0) sizes.push_back(static_cast<double>(merged));
    const std::vector<TreemapRect> rects = Squarify(sizes, inner);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TreemapRect& place = rects[i];
        // Rectangles squeezed below minSide are skipped, and their space shows as the folder's
        // background.
        if (place.w < options_.minSide || place.h < options_.minSide) continue;
        if (truncated_) return;
        if (entries[i].files) {
            // The enclosing folder is passed as the owner, so the files tiles point to a real
            // folder rather than the pseudo item.
            LayoutFiles(folder, *entries[i].item, entries[i].size, place, depth, self);
        } else {
            LayoutFolder(*entries[i].item, place, depth + 1, self);
        }
    }
}

void TreemapLayout::LayoutFiles(const DItem& folder, const DItem& filesItem, std::uint64_t size,
                                const TreemapRect& rect, int depth, int parent) {
    TreemapTile files;
    files.kind = TreemapTileKind::Files;
    files.folder = &folder;
    files.parent = parent;
    files.depth = depth;
    files.size = size;
    files.rect = rect;
    files.inner = rect;
    if (!AddTile(files)) return;
    // Without statistics, or with nothing in it, the Files tile stays whole.
    if (!stats_ || size == 0) return;
    const int self = static_cast<int>(tiles_.size()) - 1;

    struct Part {
        int group;
        std::uint64_t size;
    };
    std::vector<Part> parts;
    std::uint64_t grouped = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        // Each group's own size is read from the statistics for the files item, not for the
        // folder.
        const std::int64_t own = stats_->ValuesOf(&filesItem, groups_[g].key).ownSize;
        if (own <= 0) continue;
        parts.push_back({static_cast<int>(g), static_cast<std::uint64_t>(own)});
        grouped += static_cast<std::uint64_t>(own);
    }
    // Files of no group; counters can exceed the item's size (a file counted twice), never
    // below zero.
    if (size > grouped) parts.push_back({-1, size - grouped});
    if (parts.empty()) return;
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.size > b.size; });
    std::vector<double> sizes;
    for (const Part& part : parts) sizes.push_back(static_cast<double>(part.size));
    const std::vector<TreemapRect> rects = Squarify(sizes, rect);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (rects[i].w < options_.minSide || rects[i].h < options_.minSide) continue;
        TreemapTile tile;
        tile.kind = TreemapTileKind::FileGroup;
        tile.folder = &folder;
        tile.parent = self;
        tile.depth = depth;
        tile.group = parts[i].group;
        tile.size = parts[i].size;
        tile.rect = rects[i];
        tile.inner = rects[i];
        // When the cap is hit, the remaining groups of this files tile are dropped.
        if (!AddTile(tile)) return;
    }
}

int TreemapLayout::TileAt(double x, double y) const {
    // Children follow their parent in the list, so the last tile holding the point is the
    // innermost one.
    for (int i = static_cast<int>(tiles_.size()) - 1; i >= 0; --i) {
        // The backward scan makes the cost linear in the number of tiles; a point outside every
        // tile returns -1.
        if (tiles_[static_cast<std::size_t>(i)].rect.Contains(x, y)) return i;
    }
    return -1;
}
