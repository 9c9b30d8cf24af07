/*
 * Checks the treemap code at three levels. Squarify is first run on plain size lists and its tiles
 * are checked for proportional areas, containment, no overlap and bounded aspect ratios. A report
 * is then built from a temporary folder tree through ReportOfTree, and TreemapLayout's flat tile
 * list is checked for parent links, type groups, depth and tile caps, and hit testing. Last,
 * TreemapSvg output is parsed as XML. Each TEST_F rebuilds the tree and its report in SetUp, and a
 * layout is made only after the report has built.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "core/TempFolder.h"
#include "engine/TempTree.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/treemap/TreemapLayout.h"
#include "ui/treemap/TreemapSvg.h"

namespace {

// Slack for geometry checks, so that rounding at shared edges counts as neither overlap nor
// escape.
constexpr double kPixel = 1e-6;

bool Overlap(const TreemapRect& a, const TreemapRect& b) {
    const double w = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
    const double h = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
    return w > kPixel && h > kPixel;
}

// Containment with kPixel of slack on every side.
bool Inside(const TreemapRect& inner, const TreemapRect& outer) {
    return inner.x >= outer.x - kPixel && inner.y >= outer.y - kPixel && inner.Right() <= outer.Right() + kPixel &&
           inner.Bottom() <= outer.Bottom() + kPixel;
}

// The result is at least 1 and ignores orientation: a 3x2 tile and a 2x3 tile both give 1.5.
double Aspect(const TreemapRect& r) { return std::max(r.w, r.h) / std::min(r.w, r.h); }

// One row of the table below; name labels failures through SCOPED_TRACE.
struct SquarifyCase {
    const char* name;
    std::vector<double> sizes;
    TreemapRect area;
    double worstAllowed;  // the largest aspect ratio the squarified rule may leave
};

TEST(Squarify, AreasFollowSizesAndTilesFillTheAreaWithoutOverlap) {
    // One size of 1,000,000 and fifty of 10: the tiny tiles share 500/1,000,500 of the area, so
    // their tiles are long slivers, hence worstAllowed of 60.
    std::vector<double> hugeAndTiny{1000000};
    for (int i = 0; i < 50; ++i) hugeAndTiny.push_back(10);
    const SquarifyCase cases[] = {
        {"one child", {42}, {0, 0, 300, 200}, 1.5},
        {"equal children in a square", {5, 5, 5, 5}, {0, 0, 100, 100}, 1.0 + 1e-9},
        {"the classic example", {6, 6, 4, 3, 2, 2, 1}, {0, 0, 6, 4}, 3.0},
        {"one huge and many tiny", hugeAndTiny, {0, 0, 1920, 1080}, 60},
        {"a thin strip", {3, 2, 1}, {0, 0, 600, 5}, 200},
    };
    for (const SquarifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Squarify must return exactly one rectangle per size, in input order, because index i is
        // matched to sizes[i] below.
        const std::vector<TreemapRect> rects = Squarify(c.sizes, c.area);
        ASSERT_EQ(rects.size(), c.sizes.size());
        const double total = std::accumulate(c.sizes.begin(), c.sizes.end(), 0.0);
        double covered = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Inside(rects[i], c.area)) << i;
            // Each tile's share of the area equals its share of the total size; "one child" must
            // get all 300x200 = 60000. The tolerance scales with the area.
            EXPECT_NEAR(rects[i].Area(), c.area.Area() * c.sizes[i] / total, 1e-6 * c.area.Area()) << i;
            EXPECT_LE(Aspect(rects[i]), c.worstAllowed) << i;
            covered += rects[i].Area();
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << "," << j;
            }
        }
        // Together with Inside and no overlap, the summed areas matching the whole area shows that
        // the tiles fill it with no gaps.
        EXPECT_NEAR(covered, c.area.Area(), 1e-6 * c.area.Area());
    }
}

TEST(Squarify, EmptyInputsGiveEmptyTiles) {
    EXPECT_TRUE(Squarify({}, {0, 0, 10, 10}).empty());
    // With all sizes zero, any tiles returned must have zero area; the tile count is not checked
    // here.
    for (const TreemapRect& r : Squarify({0, 0}, {0, 0, 10, 10})) EXPECT_EQ(r.Area(), 0);
    // A zero-width area also yields only zero-area tiles, whatever the sizes.
    for (const TreemapRect& r : Squarify({1, 2}, {0, 0, 0, 10})) EXPECT_EQ(r.Area(), 0);
}

TEST(Squarify, RowsStopGrowingWhenTheWorstRatioWouldGetWorse) {
    // Along a side of 4: [6] alone is 6/4 by 4 (ratio 2.67); [6,6] is a 3-wide column of two
    // 3x2 tiles (1.5); adding the 4 would give 4.33 wide tiles of 1.38 (ratio 3.1) - worse.
    EXPECT_NEAR(WorstAspectRatio({6}, 4, 1), 8.0 / 3.0, 1e-9);
    // [6,6] on a side of 4 is the best row so far, so growing it with the 4 must score worse.
    EXPECT_NEAR(WorstAspectRatio({6, 6}, 4, 1), 1.5, 1e-9);
    EXPECT_GT(WorstAspectRatio({6, 6, 4}, 4, 1), 1.5);
}

// A report of a folder the test builds: sizes are exact (sparse files), statistics level 1.
class ReportOfTree {
public:
    // history_ is declared before report_, so it exists before its path is passed to report_'s
    // constructor. Swapping the two members would pass the path of an unbuilt folder.
    explicit ReportOfTree(const TempTree& tree) : report_(nullptr, history_.Path()) {
        report_.Props().PutString("path", tree.Root());
        report_.Props().PutLong("stats", 1);
        report_.Props().PutLong("temp", 1);
        built_ = report_.Build(false);
    }
    // Root() dereferences without a check, so callers use it only after Built() is true.
    bool Built() const { return built_ && report_.Root(); }
    const DItem& Root() { return *report_.Root(); }
    KVRStats& Stats() { return report_.Statistics(); }

private:
    TempFolder history_;
    KVRProject report_;
    bool built_ = false;
};


// The pointers point into layout.Tiles(), so they stay valid only while that layout lives.
std::vector<const TreemapTile*> TilesOf(const TreemapLayout& layout, TreemapTileKind kind) {
    std::vector<const TreemapTile*> found;
    for (const TreemapTile& tile : layout.Tiles()) {
        if (tile.kind == kind) found.push_back(&tile);
    }
    return found;
}

// Returns the first folder tile with the name, or null, for example for a folder that got no tile.
const TreemapTile* FolderTile(const TreemapLayout& layout, const std::string& name) {
    for (const TreemapTile& tile : layout.Tiles()) {
        if (tile.kind == TreemapTileKind::Folder && tile.folder && tile.folder->name == name) return &tile;
    }
    return nullptr;
}

class TreemapOfReport : public ::testing::Test {
protected:
    // Sizes: big = 6,000,000 + 2,000,000 + 3,000,000 + 1,000,000 = 12,000,000; small = 500,000;
    // own.zip = 1,500,000; zero.dat and empty add nothing. The root total is 14,000,000.
    void SetUp() override {
        tree_.Folder("big");
        tree_.File("big/a.bin", 6000000);
        tree_.File("big/b.zip", 2000000);
        tree_.Folder("big/pictures");
        tree_.File("big/pictures/p.jpg", 3000000);
        tree_.File("big/pictures/q.png", 1000000);
        tree_.Folder("small");
        tree_.File("small/s.txt", 500000);
        tree_.Folder("empty");
        tree_.File("zero.dat", 0);
        tree_.File("own.zip", 1500000);
        report_ = std::make_unique<ReportOfTree>(tree_);
        // A failed ASSERT in SetUp skips the test body, so tests may dereference report_ freely.
        ASSERT_TRUE(report_->Built());
    }

    TempTree tree_;
    std::unique_ptr<ReportOfTree> report_;
};

TEST_F(TreemapOfReport, EveryTileLiesInsideItsParentAndSiblingsDoNotOverlap) {
    TreemapOptions options;
    options.width = 800;
    options.height = 600;
    TreemapLayout layout(report_->Root(), &report_->Stats(), options);
    const auto& tiles = layout.Tiles();
    ASSERT_FALSE(tiles.empty());
    // The first tile is the root and covers the whole canvas, 800 x 600 = 480,000.
    EXPECT_NEAR(tiles.front().rect.Area(), 800.0 * 600.0, 1e-6);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TreemapTile& tile = tiles[i];
        // A negative parent index marks the root.
        if (tile.parent < 0) continue;
        const TreemapTile& parent = tiles[static_cast<std::size_t>(tile.parent)];
        // Children of a folder must lie in its inner rectangle, inside the frame and label;
        // children of other tiles lie in the parent's full rectangle.
        EXPECT_TRUE(Inside(tile.rect, parent.kind == TreemapTileKind::Folder ? parent.inner : parent.rect)) << i;
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            // Only tiles with the same parent are compared; nested tiles overlap by design.
            if (tiles[j].parent != tile.parent) continue;
            EXPECT_FALSE(Overlap(tile.rect, tiles[j].rect)) << i << "," << j;
        }
    }
    // Nothing of size 0 gets a tile; the empty folder has none.
    EXPECT_EQ(FolderTile(layout, "empty"), nullptr);
    for (const TreemapTile& tile : tiles) EXPECT_GT(tile.size, 0u);
}

TEST_F(TreemapOfReport, FolderAreasAreProportionalToTheirSizesWithinAPixel) {
    TreemapOptions options;
    options.width = 1000;
    options.height = 1000;
    options.frame = 0;  // frames and labels take area from the children; here every pixel counts
    options.labelHeight = 0;
    options.minLabelWidth = 1e9;
    TreemapLayout layout(report_->Root(), &report_->Stats(), options);
    // The root's size is the total; big expects 1,000,000 x 12,000,000 / 14,000,000, about
    // 857,143. The tolerance w + h allows roughly a pixel along the edges.
    const double total = static_cast<double>(layout.Tiles().front().size);
    for (const char* name : {"big", "small"}) {
        const TreemapTile* tile = FolderTile(layout, name);
        ASSERT_NE(tile, nullptr) << name;
        const double expected = 1000.0 * 1000.0 * static_cast<double>(tile->size) / total;
        EXPECT_NEAR(tile->rect.Area(), expected, tile->rect.w + tile->rect.h) << name;
    }
    // The top folder's own files (own.zip) are one files tile, all archives.
    const TreemapTile* top = &layout.Tiles().front();
    bool ownFilesSeen = false;
    for (const TreemapTile* files : TilesOf(layout, TreemapTileKind::Files)) {
        // The top folder's files tile shares the root's folder pointer. Its size is own.zip alone,
        // because zero.dat adds 0.
        if (files->folder != top->folder) continue;
        ownFilesSeen = true;
        EXPECT_EQ(files->size, 1500000u);
    }
    EXPECT_TRUE(ownFilesSeen);
}

TEST_F(TreemapOfReport, OwnFilesAreSplitByTypeGroupWithTheCategoryColours) {
    TreemapOptions options;
    options.width = 800;
    options.height = 600;
    TreemapLayout layout(report_->Root(), &report_->Stats(), options);
    const std::vector<TreemapGroup>& groups = layout.Groups();
    // A missing key gives -2, so it can never match the -1 that marks files outside every group.
    auto groupIndex = [&](const std::string& key) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].key == key) return static_cast<int>(g);
        }
        return -2;
    };
    std::uint64_t images = 0, archives = 0, other = 0;
    for (const TreemapTile* tile : TilesOf(layout, TreemapTileKind::FileGroup)) {
        // p.jpg + q.png = 3,000,000 + 1,000,000 = 4,000,000 in the images group.
        if (tile->folder->name == "pictures" && tile->group == groupIndex("images")) images += tile->size;
        if (tile->folder->name == "big" && tile->group == groupIndex("archives")) archives += tile->size;
        if (tile->folder->name == "big" && tile->group == -1) other += tile->size;
    }
    EXPECT_EQ(images, 4000000u);
    EXPECT_EQ(archives, 2000000u);
    EXPECT_EQ(other, 6000000u);  // a.bin belongs to no group
    // Without statistics a files tile stays whole.
    TreemapLayout plain(report_->Root(), nullptr, options);
    EXPECT_TRUE(TilesOf(plain, TreemapTileKind::FileGroup).empty());
    EXPECT_FALSE(TilesOf(plain, TreemapTileKind::Files).empty());
}

TEST_F(TreemapOfReport, DepthAndTileCapsAndHitTesting) {
    TreemapOptions options;
    options.width = 800;
    options.height = 600;
    // maxDepth 0 keeps only the root; -1 below lifts the limit.
    options.maxDepth = 0;
    TreemapLayout shallow(report_->Root(), &report_->Stats(), options);
    for (const TreemapTile& tile : shallow.Tiles()) EXPECT_LE(tile.depth, 0);
    EXPECT_EQ(shallow.Tiles().size(), 1u);

    options.maxDepth = -1;
    // A cap of 3 must yield exactly 3 tiles and set Truncated; a cap of 0 below means no cap.
    options.maxTiles = 3;
    TreemapLayout capped(report_->Root(), &report_->Stats(), options);
    EXPECT_EQ(capped.Tiles().size(), 3u);
    EXPECT_TRUE(capped.Truncated());

    options.maxTiles = 0;
    TreemapLayout full(report_->Root(), &report_->Stats(), options);
    EXPECT_FALSE(full.Truncated());
    const TreemapTile* pictures = FolderTile(full, "pictures");
    ASSERT_NE(pictures, nullptr);
    const TreemapRect& r = pictures->inner;
    // The centre of pictures' inner rectangle; TileAt gives the innermost tile's index, and -1
    // outside the canvas.
    const int hit = full.TileAt(r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_GE(hit, 0);
    const TreemapTile& innermost = full.Tiles()[static_cast<std::size_t>(hit)];
    EXPECT_EQ(innermost.folder, pictures->folder);
    EXPECT_NE(innermost.kind, TreemapTileKind::Folder);  // its files, not its frame
    EXPECT_EQ(full.TileAt(-1, -1), -1);
}

TEST(TreemapSvg, AwkwardNamesGiveAWellFormedDocumentWithATitleOnEveryTile) {
    TempTree tree;
    // Names with XML special characters, quotes, an invalid byte, a control character and
    // multi-byte UTF-8, each in its own folder with one file.
    const std::string awkward[] = {"a&b<c>", "quote\"'", "bad\xFFutf8", "ctl\x01x", "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"};
    for (const std::string& name : awkward) {
        tree.Folder(name);
        tree.File(name + "/f.txt", 100000);
    }
    ReportOfTree report(tree);
    ASSERT_TRUE(report.Built());
    TreemapOptions options;
    options.width = 640;
    options.height = 480;
    TreemapLayout layout(report.Root(), &report.Stats(), options);
    const std::string svg = TreemapSvg(layout, options, tree.Root());

    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    int rects = 0, titles = 0;
    QStringList titleTexts;
    // readElementText consumes the title up to its end tag, so its text is collected whole.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("rect")) ++rects;
        if (reader.isStartElement() && reader.name() == QStringLiteral("title")) {
            ++titles;
            titleTexts << reader.readElementText();
        }
    }
    // Any escaping fault in names would show up here as a parse error.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(rects, static_cast<int>(layout.Tiles().size()));
    EXPECT_EQ(titles, rects + 1);  // the document's title and one per tile
    // The titles are joined so each name can be found whichever tile carries it; the
    // control-character name is not searched for.
    const QString all = titleTexts.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("a&b<c>")));
    EXPECT_TRUE(all.contains(QStringLiteral("quote\"'")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("bad\xEF\xBF\xBDutf8")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0")));
    // 0x00336699 becomes "#996633", so the value's lowest byte is written first.
    EXPECT_EQ(TreemapColourText(0x00336699), "#996633");
}

}  // namespace
