#pragma once
// Paints the treemap of one folder of a report and answers the pointer: the hint of the tile
// under it (path, size, share), a click on a folder, a double-click to zoom into one. The
// static picture is painted once per layout at the screen's pixel ratio; the hover and the
// current folder are outlines drawn over it, so moving the pointer costs almost nothing.
// Resizing lays the map out again after a short pause, not at every step of the drag.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ui/HintSource.h"
#include "ui/treemap/TreemapLayout.h"

class DItem;
class KVRStats;

class TreemapWidget : public QWidget, public IHintSource {
    Q_OBJECT
public:
    explicit TreemapWidget(QWidget* parent = nullptr);
    ~TreemapWidget() override;

    // The folder to draw, the statistics that split the files tiles (may be null) and the
    // folder filter: a category key; tiles without files of that category are dimmed (empty:
    // nothing is dimmed). The items must outlive the widget's use of them: Clear() before
    // the report goes away.
    void SetContent(const DItem* root, const KVRStats* stats, std::string filterKey);
    void Clear();
    // The folder outlined as the current one (may be null or outside the picture).
    void SetCurrentFolder(const DItem* folder);

    const DItem* Root() const { return root_; }
    const TreemapLayout* Layout() const { return layout_.get(); }
    // The tile under a point of the widget, -1 for none.
    int TileAt(const QPoint& point) const;
    bool IsDimmed(int tile) const;
    // Lays out at once (instead of after the resize pause); tests and the first show use it.
    void LayoutNow();

    bool QueryHint(const QPoint& local, HintText& out) const override;

signals:
    // A click on a tile: its folder (a files tile gives the folder whose files they are).
    void folderClicked(const DItem* folder);
    // A double-click on a folder below the one shown: zoom into it.
    void zoomIn(const DItem* folder);
    // Backspace, or a double-click on the picture's top folder: one level back out.
    void zoomOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MarkDimmed();
    void RenderPicture();
    // The folder tile that holds a tile (itself for a folder tile), -1 for none.
    int FolderTileOf(int tile) const;
    QRectF TileRect(int tile) const;

    const DItem* root_ = nullptr;
    const KVRStats* stats_ = nullptr;
    std::string filterKey_;
    const DItem* current_ = nullptr;
    std::unique_ptr<TreemapLayout> layout_;
    std::vector<bool> dimmed_;
    QPixmap picture_;
    int hovered_ = -1;
    QTimer relayout_;
};
