/*
 * Draws one folder's treemap into a cached pixmap and, at paint time, draws the hover and
 * current-folder outlines over it. SetContent stores the root, statistics and filter key and calls
 * LayoutNow. LayoutNow builds a TreemapLayout at the widget's size, marks which tiles are dimmed,
 * renders every tile into picture_ and schedules a repaint. paintEvent only copies picture_ and
 * adds two outlines, so pointer moves and current-folder changes never re-render tiles. Resizes
 * restart a single-shot timer that runs LayoutNow once resizing pauses; the DItem and KVRStats
 * pointers are borrowed and stay in use until Clear.
 */
#include "views/treemap/TreemapWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "model/DItem.h"
#include "stats/KVRStats.h"
#include "ui/ColourTable.h"
#include "ui/UiResources.h"
#include "ui/treemap/TreemapSvg.h"

namespace {

// Each resize restarts the single-shot timer with this delay, so a burst of resizes lays out only
// once, after the last one.
constexpr int kRelayoutPauseMs = 120;
constexpr double kDimKeeps = 0.25;  // a dimmed tile keeps this much of its colour
const QColor kBackground(0xFA, 0xFA, 0xFF);
const QColor kHoverOutline(0xFF, 0xFF, 0xFF);
const QColor kCurrentOutline(0xD0, 0x20, 0x20);

// Folder tiles take a depth-based colour and file-group tiles their group's colour from the
// layout. Files tiles, and group indices outside the layout's groups, fall back to the shared
// other-files colour.
QColor TileColour(const TreemapLayout& layout, const TreemapTile& tile) {
    std::uint32_t colour = TreemapOtherFilesColour();
    if (tile.kind == TreemapTileKind::Folder) {
        colour = TreemapFolderColour(tile.depth);
    } else if (tile.kind == TreemapTileKind::FileGroup && tile.group >= 0 &&
               tile.group < static_cast<int>(layout.Groups().size())) {
        colour = layout.Groups()[static_cast<std::size_t>(tile.group)].colour;
    }
    return ToQColor(colour);
}

// Blends toward kBackground, which is also the picture's fill colour, so a dimmed tile fades
// toward the empty area instead of changing hue.
QColor Dim(const QColor& colour) {
    return ToQColor(MixColour(FromQColor(colour), FromQColor(kBackground), kDimKeeps));
}

// The key of the type group that holds the category (or the category itself), empty when
// the category is not a file type.
std::string TypeGroupOf(const KVRStats& stats, const std::string& key) {
    const DItem* node = stats.FindCategory(key);
    const DItem* section = stats.FindCategory("section.types");
    // An unknown key or a missing types section gives an empty result, which MarkDimmed treats as
    // "no group test".
    if (!node || !section) return {};
    while (node->Parent() && node->Parent() != section) node = node->Parent();
    // The walk stops one level below section.types; if it reaches the top instead, the parent test
    // fails and the key was not a file type.
    return node->Parent() == section ? node->key : std::string();
}

}  // namespace

TreemapWidget::TreemapWidget(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves with no button held, which the hover outline needs; strong
    // focus lets Backspace and Alt+Left reach keyPressEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    relayout_.setSingleShot(true);
    relayout_.setInterval(kRelayoutPauseMs);
    connect(&relayout_, &QTimer::timeout, this, &TreemapWidget::LayoutNow);
}

TreemapWidget::~TreemapWidget() = default;

void TreemapWidget::SetContent(const DItem* root, const KVRStats* stats, std::string filterKey) {
    root_ = root;
    stats_ = stats;
    filterKey_ = std::move(filterKey);
    hovered_ = -1;
    // Lays out immediately rather than after the pause; LayoutNow also resets the hover and
    // dimming, because tile indices from the old layout do not apply to the new one.
    LayoutNow();
}

void TreemapWidget::Clear() {
    root_ = nullptr;
    stats_ = nullptr;
    current_ = nullptr;
    filterKey_.clear();
    layout_.reset();
    dimmed_.clear();
    picture_ = QPixmap();
    hovered_ = -1;
    // Stopping the timer means a relayout scheduled earlier cannot fire later and lay out from
    // items that are gone.
    relayout_.stop();
    update();
}

void TreemapWidget::SetCurrentFolder(const DItem* folder) {
    if (folder == current_) return;
    current_ = folder;
    // Only a repaint is needed: the current-folder outline is drawn over the cached picture, not
    // into it.
    update();
}

void TreemapWidget::LayoutNow() {
    // Stopping the timer here keeps a pending resize from repeating this same layout.
    relayout_.stop();
    layout_.reset();
    dimmed_.clear();
    hovered_ = -1;
    // Without a root, or at zero size, no layout exists; RenderPicture then paints only the
    // background, and every hit test returns -1.
    if (root_ && width() > 0 && height() > 0) {
        TreemapOptions options;
        options.width = width();
        options.height = height();
        // The label strip is the list font's height plus two, with a floor of 12; a 15-pixel font
        // gives 17.
        options.labelHeight = std::max(12, QFontMetrics(NamedFont("list.1")).height() + 2);
        layout_ = std::make_unique<TreemapLayout>(*root_, stats_, options);
        // Must run before RenderPicture, which reads dimmed_ for each tile index.
        MarkDimmed();
    }
    RenderPicture();
    update();
}

void TreemapWidget::MarkDimmed() {
    const auto& tiles = layout_->Tiles();
    // dimmed_ gets one false entry per tile even when nothing filters, so it always matches the
    // tile list.
    dimmed_.assign(tiles.size(), false);
    if (!stats_ || filterKey_.empty()) return;
    const std::string filterGroup = TypeGroupOf(*stats_, filterKey_);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TreemapTile& tile = tiles[i];
        const CategoryFolderValues values = stats_->ValuesOf(tile.folder, filterKey_);
        switch (tile.kind) {
            case TreemapTileKind::Folder:
                dimmed_[i] = values.files == 0;
                break;
            case TreemapTileKind::Files:
                dimmed_[i] = values.ownFiles == 0;
                break;
            case TreemapTileKind::FileGroup: {
                bool otherGroup = false;
                // When the filter key lies in a file-type group, a file-group tile of any other
                // group, or with no group, is dimmed even if its folder has files of the category;
                // otherwise only the counts decide.
                if (!filterGroup.empty()) {
                    otherGroup = tile.group < 0 ||
                                 layout_->Groups()[static_cast<std::size_t>(tile.group)].key != filterGroup;
                }
                dimmed_[i] = values.ownFiles == 0 || otherGroup;
                break;
            }
        }
    }
}

bool TreemapWidget::IsDimmed(int tile) const {
    // Out-of-range indices, including -1 and any index while no layout exists, report false.
    return tile >= 0 && static_cast<std::size_t>(tile) < dimmed_.size() && dimmed_[static_cast<std::size_t>(tile)];
}

QRectF TreemapWidget::TileRect(int tile) const {
    // Expects an existing layout and a valid index from it.
    const TreemapRect& r = layout_->Tiles()[static_cast<std::size_t>(tile)].rect;
    return QRectF(r.x, r.y, r.w, r.h);
}

void TreemapWidget::RenderPicture() {
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels (logical size times the ratio, at least 1 by 1) and tagged with the
    // ratio so drawPixmap maps it back; 300 by 200 at ratio 2 gives a 600 by 400 pixmap.
    picture_ = QPixmap(QSize(std::max(1, width()), std::max(1, height())) * ratio);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(kBackground);
    if (!layout_) return;
    QPainter painter(&picture_);
    const QFont font = NamedFont("list.1");
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const auto& tiles = layout_->Tiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TreemapTile& tile = tiles[i];
        QColor colour = TileColour(*layout_, tile);
        if (dimmed_[i]) colour = Dim(colour);
        const QRectF rect = TileRect(static_cast<int>(i));
        painter.fillRect(rect, colour);
        // Non-folder tiles get a lighter cosmetic border only when at least 4 by 4, so tiny tiles
        // are not covered by their border, and they never get a label.
        if (tile.kind != TreemapTileKind::Folder) {
            if (rect.width() >= 4 && rect.height() >= 4) {
                painter.setPen(QPen(colour.lighter(125), 0));
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
            continue;
        }
        if (!tile.labelled) continue;
        // The strip runs from the tile's top to its inner area, inset 3 pixels on each side; a
        // tile at y 10 with inner.y 27 gives a strip 16 high at y 11.
        const QRectF strip(rect.x() + 3, rect.y() + 1, rect.width() - 6, tile.inner.y - rect.y() - 1);
        // A non-empty name property overrides the item's name; an empty one falls back to it.
        const std::string name = tile.folder->props.GetString("name", tile.folder->name);
        const QString text = metrics.elidedText(ToQString(name.empty() ? tile.folder->name : name), Qt::ElideRight,
                                                static_cast<int>(strip.width()));
        // White text only on the two shallowest levels when not dimmed; deeper or dimmed tiles get
        // the dark text colour.
        painter.setPen(tile.depth < 2 && !dimmed_[i] ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20));
        painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

int TreemapWidget::TileAt(const QPoint& point) const {
    return layout_ ? layout_->TileAt(point.x(), point.y()) : -1;
}

int TreemapWidget::FolderTileOf(int tile) const {
    if (!layout_) return -1;
    const auto& tiles = layout_->Tiles();
    // Climbs parent links until a folder tile; if the chain runs out first, the negative parent
    // index is returned.
    while (tile >= 0 && tiles[static_cast<std::size_t>(tile)].kind != TreemapTileKind::Folder) {
        tile = tiles[static_cast<std::size_t>(tile)].parent;
    }
    return tile;
}

bool TreemapWidget::QueryHint(const QPoint& local, HintText& out) const {
    const int tile = TileAt(local);
    if (tile < 0) return false;
    const auto& tiles = layout_->Tiles();
    // The first tile's size goes to the title function with the tile; the title is split at its
    // first newline into head and body, and with no newline the whole title is the head and the
    // body is empty.
    const std::string title = TreemapTileTitle(*layout_, tiles[static_cast<std::size_t>(tile)], tiles.front().size);
    const std::size_t line = title.find('\n');
    out.head = title.substr(0, line);
    out.text = line == std::string::npos ? std::string() : title.substr(line + 1);
    return true;
}

void TreemapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The pixmap is null before any render and after Clear.
    if (picture_.isNull()) {
        painter.fillRect(rect(), kBackground);
        return;
    }
    painter.drawPixmap(0, 0, picture_);
    if (!layout_) return;
    // The current folder in red, the folder under the pointer in white.
    const auto& tiles = layout_->Tiles();
    // Checking current_ in the condition skips the scan when no folder is current; only the first
    // matching folder tile is outlined.
    for (std::size_t i = 0; i < tiles.size() && current_; ++i) {
        if (tiles[i].kind == TreemapTileKind::Folder && tiles[i].folder == current_) {
            painter.setPen(QPen(kCurrentOutline, 2));
            painter.drawRect(TileRect(static_cast<int>(i)).adjusted(1, 1, -1, -1));
            break;
        }
    }
    // Hover outlines the enclosing folder tile, so pointing at a files or file-group tile outlines
    // its folder.
    const int hoveredFolder = FolderTileOf(hovered_);
    if (hoveredFolder >= 0) {
        painter.setPen(QPen(kHoverOutline, 2));
        painter.drawRect(TileRect(hoveredFolder).adjusted(1, 1, -1, -1));
    }
}

void TreemapWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With no content, repainting just the background at the new size is cheap, so no pause is
    // needed.
    if (!layout_ && !root_) {
        RenderPicture();
        return;
    }
    relayout_.start();  // the old picture, stretched, until the pause ends
}

void TreemapWidget::mouseMoveEvent(QMouseEvent* event) {
    const int tile = TileAt(event->position().toPoint());
    // hovered_ always tracks the tile under the pointer, but a repaint is requested only when the
    // enclosing folder changes, since only the folder is outlined.
    if (FolderTileOf(tile) != FolderTileOf(hovered_)) {
        hovered_ = tile;
        update();
    } else {
        hovered_ = tile;
    }
    QWidget::mouseMoveEvent(event);
}

void TreemapWidget::leaveEvent(QEvent* event) {
    if (hovered_ >= 0) {
        hovered_ = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TreemapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int tile = TileAt(event->position().toPoint());
        // Emitted on press, so the first press of a double-click also selects the folder before
        // the zoom signal.
        if (tile >= 0) emit folderClicked(layout_->Tiles()[static_cast<std::size_t>(tile)].folder);
    } else if (event->button() == Qt::BackButton) {
        emit zoomOut();
    }
    QWidget::mousePressEvent(event);
}

void TreemapWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int tile = FolderTileOf(TileAt(event->position().toPoint()));
    if (tile < 0) return;
    const DItem* folder = layout_->Tiles()[static_cast<std::size_t>(tile)].folder;
    // Double-clicking the top folder zooms out; any folder below it, reached from a files or group
    // tile through FolderTileOf, zooms in.
    if (folder == root_) {
        emit zoomOut();
    } else {
        emit zoomIn(folder);
    }
}

void TreemapWidget::keyPressEvent(QKeyEvent* event) {
    // These keys zoom out and are consumed; every other key goes on to QWidget.
    if (event->key() == Qt::Key_Backspace || (event->key() == Qt::Key_Left && event->modifiers() & Qt::AltModifier)) {
        emit zoomOut();
        return;
    }
    QWidget::keyPressEvent(event);
}
