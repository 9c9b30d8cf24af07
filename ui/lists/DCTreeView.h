#pragma once
// The tree part of a DCTree: a QTreeView over DCTreeModel whose rows are painted whole by
// the tree (background, branch lines and buttons, icon, label, the owner's cells and size
// bar, selection frame, grid line). Double-clicks and context menus go to the tree.
#include <QFont>
#include <QPersistentModelIndex>
#include <QTreeView>

#include "DCTreeModel.h"
#include "ui/ColourTable.h"
#include "ui/HintSource.h"

class DCTree;

class DCTreeView : public QTreeView, public IHintSource {
    Q_OBJECT
public:
    DCTreeView(DCTree& tree, QWidget* parent);

    // Reads fonts and colours from the tree's settings.
    void ReadSettings();
    int RowHeight() const { return rowHeight_; }
    // The node under a viewport point; null for none (right of "horz.size" included).
    DCTreeNode* NodeAt(const QPoint& point) const;
    // Left edge of the node's label in viewport coordinates, and the label's right edge.
    int LabelLeft(const QModelIndex& index) const;
    int LabelRight(const QModelIndex& index) const;

    bool QueryHint(const QPoint& local, HintText& out) const override;
    // A tree that is not shown yet (a view on a hidden tab) has no real height: the item is
    // scrolled into view when the tree is first shown.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    bool BeyondColumns(const QPoint& point) const;
    void PaintOwnerCells(QPainter& painter, const QModelIndex& index, const QRect& rowRect, const DProps& answer,
                         bool selected, bool section, Colour back, Colour text) const;

    DCTree& tree_;
    QFont font_;
    int rowHeight_ = 18;
    Colour back_ = 0;
    Colour text_ = 0;
    Colour backSelected_ = 0;
    Colour textSelected_ = 0;
    Colour section_ = 0;
    Colour bar_ = 0;
    Colour barSelected_ = 0;
    Colour line_ = 0;
    Colour border_ = 0;
    QPersistentModelIndex hover_;
    QPersistentModelIndex pendingVisible_;
    ScrollHint pendingHint_ = EnsureVisible;
};
