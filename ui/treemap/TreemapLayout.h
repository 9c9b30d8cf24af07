#pragma once
// A squarified treemap of a report: every folder is a rectangle split among its subfolders
// and one tile for its own files; the files tile is split by the file type groups of the
// statistics (the report's per-folder counters), so no per-file data is needed. Plain C++:
// the desktop program paints the tiles and folvane-cli writes them as SVG.
//
// Nesting is shown by frames: every folder keeps a thin frame and, when it is big enough, a
// strip with its name at the top, and its children are laid out inside. Frames keep the
// colours of the file types true (a cushion's shading would darken them) and cost the same
// in a widget and in an SVG file.
//
// Cost: only tiles of at least the minimum side are laid out; the children of a folder that
// would come out smaller are merged into their parent's area (they stay its background).
// So the work follows the visible tiles, not the size of the report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DItem;
class KVRStats;

struct TreemapRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double Area() const { return w * h; }
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    bool Contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The squarified layout of sizes (all > 0, largest first) in area: one rectangle per size,
// in order, whose areas are proportional to the sizes and which fill the area exactly. Rows
// are laid along the shorter side and grow while the worst aspect ratio of the row improves.
std::vector<TreemapRect> Squarify(const std::vector<double>& sizes, const TreemapRect& area);

// The worst aspect ratio (long side over short side, at least 1) of a row of sizes laid
// along a side of the given length, as the squarified rule measures it.
double WorstAspectRatio(const std::vector<double>& row, double side, double scale);

enum class TreemapTileKind {
    Folder,     // a folder with its frame; its children lie inside
    Files,      // a folder's own files (split into FileGroup tiles when there are statistics)
    FileGroup,  // the own files of one type group
};

struct TreemapTile {
    TreemapTileKind kind = TreemapTileKind::Folder;
    // Folder: the folder. Files and FileGroup: the folder whose own files they are (not the
    // pseudo item), so a click selects a real folder.
    const DItem* folder = nullptr;
    int parent = -1;  // the enclosing tile (a Folder, or the Files tile of a FileGroup)
    int depth = 0;    // folders below the layout's root (the root's tile is 0)
    int group = -1;   // FileGroup: index into TreemapGroups(); -1 the files of no group
    std::uint64_t size = 0;
    TreemapRect rect;   // the whole tile
    TreemapRect inner;  // Folder: the area of its children (inside the frame and label strip)
    bool labelled = false;  // Folder: the strip at the top holds its name
};

// A file type group of the statistics: the categories directly under "File Types".
struct TreemapGroup {
    std::string key;    // the category's key ("images", "archives" ...)
    std::string title;  // from the language
    std::uint32_t colour = 0;  // 0x00BBGGRR, the category palette's colour
};

// The type groups in the category table's order (titles in the current language).
std::vector<TreemapGroup> TreemapGroups();
// The colour of files of no group, and of a files tile without statistics.
std::uint32_t TreemapOtherFilesColour();
// The background of a folder at a depth (lighter with depth), 0x00BBGGRR.
std::uint32_t TreemapFolderColour(int depth);

struct TreemapOptions {
    double width = 0;
    double height = 0;
    int maxDepth = -1;          // folders deeper than this are one tile without children; -1 all
    double minSide = 1.0;       // a tile narrower or lower than this is merged into its parent
    double frame = 1.0;         // a folder's frame on every side
    double labelHeight = 14.0;  // the name strip of a folder ...
    double minLabelWidth = 48.0;  // ... when the tile is this wide and twice the strip high
    std::size_t maxTiles = 0;   // 0: no cap; otherwise no tile is added once this many exist
};

class TreemapLayout {
public:
    // Lays out the folder root (a report item; sizes are its items' sizes) in a rectangle of
    // options.width × options.height at (0, 0). stats, when given, splits the files tiles.
    TreemapLayout(const DItem& root, const KVRStats* stats, const TreemapOptions& options);

    const std::vector<TreemapTile>& Tiles() const { return tiles_; }
    const std::vector<TreemapGroup>& Groups() const { return groups_; }
    // The innermost tile holding the point, or -1.
    int TileAt(double x, double y) const;
    // True when options.maxTiles stopped the layout before every visible tile was added.
    bool Truncated() const { return truncated_; }

private:
    struct Entry {
        const DItem* item;  // a subfolder, or the item holding the own files
        std::uint64_t size;
        bool files;
    };

    bool AddTile(const TreemapTile& tile);
    void LayoutFolder(const DItem& folder, const TreemapRect& rect, int depth, int parent);
    void LayoutFiles(const DItem& folder, const DItem& filesItem, std::uint64_t size, const TreemapRect& rect,
                     int depth, int parent);

    const KVRStats* stats_;
    TreemapOptions options_;
    std::vector<TreemapGroup> groups_;
    std::vector<TreemapTile> tiles_;
    bool truncated_ = false;
};

// The size of an item as the treemap counts it (its record's size; 0 without a record).
std::uint64_t TreemapItemSize(const DItem& item);
