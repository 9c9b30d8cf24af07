/*
 * A QTreeView whose rows are drawn whole by drawRow rather than by the style. ReadSettings loads
 * the font, row height and colours from the tree. Each row is resolved, its colours are settled
 * through the owner's "item.type" and "item.colors" answers, and then the view paints the
 * background, branch lines, icon, label and, when the owner answers "item.data", the owner's cells
 * and size bar on top. Clicks to the right of the columns are ignored, double-clicks and context
 * menus go to the tree, and scrollTo is held back while the view is hidden and replayed in
 * showEvent.
 */
#include "DCTreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "DCImageList.h"
#include "DCPaint.h"
#include "DCTree.h"
#include "RowLayout.h"
#include "ui/UiResources.h"

namespace {

constexpr int kLabelPadding = 3;  // a label's text starts this far right of its left edge
const QColor kBranchLine(0xA0, 0xA0, 0xA0);
const QColor kButtonFrame(0x91, 0x91, 0x91);
const QColor kButtonSign(0x30, 0x30, 0x30);

}  // namespace

DCTreeView::DCTreeView(DCTree& tree, QWidget* parent) : QTreeView(parent), tree_(tree) {
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    // Uniform heights let the view size every row from one, matching the model's single rowHeight
    // size hint.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Double-clicks are handled in mouseDoubleClickEvent, which routes them through the tree.
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setMouseTracking(true);
    setAnimated(false);
    setIndentation(19);
    header()->setStretchLastSection(true);
    ReadSettings();
}

void DCTreeView::ReadSettings() {
    font_ = tree_.SettingFont("font.tree");
    setFont(font_);
    // Four pixels of padding: a font 15 pixels high gives rows 19 high.
    rowHeight_ = QFontMetrics(font_).height() + 4;
    back_ = tree_.SettingColour("color.back", MakeColour(0xFF, 0xFF, 0xFF));
    text_ = tree_.SettingColour("color.text", 0);
    backSelected_ = tree_.SettingColour("color.back.selected", MakeColour(0xC2, 0xDC, 0xFC));
    textSelected_ = tree_.SettingColour("color.text.selected", 0);
    section_ = tree_.SettingColour("color.section", MakeColour(0xC0, 0xC0, 0xFF));
    bar_ = tree_.SettingColour("color.rbar", MakeColour(0x7A, 0x36, 0x7A));
    barSelected_ = tree_.SettingColour("color.rbar.selected", MakeColour(0x00, 0x6B, 0xD7));
    line_ = tree_.SettingColour("color.line", MakeColour(0xF0, 0xF0, 0xF0));
    border_ = tree_.SettingColour("color.border", MakeColour(0x84, 0xB9, 0xFB));
    // The Base colour fills the area below the last row with the tree's background.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(back_));
    setPalette(colours);
}

bool DCTreeView::BeyondColumns(const QPoint& point) const {
    const int horzSize = tree_.HorzSize();
    // The point is moved to content coordinates first; with horz.size 400, offset 50 and x 360,
    // the sum 410 is beyond. A size of 0 or less disables the check.
    return horzSize > 0 && point.x() + horizontalOffset() >= horzSize;
}

DCTreeNode* DCTreeView::NodeAt(const QPoint& point) const {
    if (BeyondColumns(point)) return nullptr;
    const QModelIndex index = indexAt(point);
    return index.isValid() ? tree_.Model()->NodeOf(index) : nullptr;
}

int DCTreeView::LabelLeft(const QModelIndex& index) const {
    int left = visualRect(index).left();
    // The label starts after the icon plus a 2-pixel gap when the image list has images: item left
    // 38 with 16-wide icons gives 56.
    if (tree_.Images() && tree_.Images()->Count() > 0) left += tree_.Images()->ImageSize().width() + 2;
    return left;
}

int DCTreeView::LabelRight(const QModelIndex& index) const {
    const DCTreeNode* node = tree_.Model()->NodeOf(index);
    // The label box is its text width plus padding on both sides.
    return LabelLeft(index) + 2 * kLabelPadding + QFontMetrics(font_).horizontalAdvance(ToQString(node->label));
}

void DCTreeView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Keeps the tree's header scrolled level with the rows.
    if (dx != 0 && tree_.Header()) tree_.Header()->setOffset(horizontalOffset());
}

void DCTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // While hidden the request is kept as a persistent index, which follows the row if rows move
    // in the meantime.
    if (!isVisible()) {
        pendingVisible_ = index;
        pendingHint_ = hint;
        return;
    }
    pendingVisible_ = QModelIndex();
    QTreeView::scrollTo(index, hint);
}

void DCTreeView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // Nothing is pending unless a scrollTo arrived while the view was hidden.
    if (!pendingVisible_.isValid()) return;
    const QModelIndex index = pendingVisible_;
    // The viewport has its real size now; the rows are laid out for it first.
    executeDelayedItemsLayout();
    scrollTo(index, pendingHint_);
}

void DCTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // A flat tree draws no branch lines and no buttons.
    if (tree_.IsFlat()) return;
    const DCTreeModel* model = tree_.Model();
    const DCTreeNode* node = model->NodeOf(index);
    const int indent = indentation();
    const int middleY = rect.top() + rect.height() / 2;
    painter->save();
    QPen dotted(kBranchLine, 1, Qt::DotLine);
    painter->setPen(dotted);
    // Levels of the item's ancestors: a line goes on where an ancestor has a later sibling.
    int level = node->Depth();
    // x starts at the indent slot just left of the item and moves one indent left per ancestor.
    int x = rect.right() + 1 - indent;
    const DCTreeNode* ancestor = node;
    for (int i = level; i >= 0; --i, x -= indent) {
        const int middleX = x + indent / 2;
        const DCTreeNode* parent = ancestor->parent;
        const bool hasNext = parent && ancestor->row + 1 < static_cast<int>(parent->children.size());
        if (ancestor == node) {
            // The line above the middle is left out only for the first top-level item.
            const bool hasPrevious = ancestor->row > 0 || (parent && parent->parent);
            painter->drawLine(middleX, hasPrevious ? rect.top() : middleY, middleX, hasNext ? rect.bottom() : middleY);
            // Horizontal stub from the vertical line toward the item.
            painter->drawLine(middleX, middleY, x + indent - 2, middleY);
        } else if (hasNext) {
            painter->drawLine(middleX, rect.top(), middleX, rect.bottom());
        }
        ancestor = parent;
        // The walk stops at the root, whose level draws nothing.
        if (!ancestor || !ancestor->parent) break;
    }
    if (model->NodeHasChildren(node)) {
        // An 8 by 8 box centred in the item's own indent slot: with indent 19 and rect ending at
        // 56, the slot is 38 to 56 and the box starts at 43.
        const int boxX = rect.right() + 1 - indent + indent / 2 - 4;
        QRect box(boxX, middleY - 4, 8, 8);
        painter->setPen(kButtonFrame);
        painter->setBrush(Qt::white);
        painter->drawRect(box);
        painter->setPen(kButtonSign);
        painter->drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
        // The vertical stroke turns the minus into a plus while the node is collapsed.
        if (!isExpanded(index)) painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    }
    painter->restore();
}

void DCTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    (void)option;
    DCTreeNode* node = tree_.Model()->NodeOf(index);
    // Resolved first so the label, icons and flags below are current.
    tree_.Model()->Resolve(node);
    const QRect item = visualRect(index);
    // The row spans the whole viewport width, not just the item's column.
    const QRect rowRect(0, item.top(), viewport()->width(), item.height());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);

    // Colours: the control's, a section's, then the owner's.
    Colour back = selected ? backSelected_ : back_;
    Colour text = selected ? textSelected_ : text_;
    bool section = false;
    if (tree_.Owner() && (tree_.Style() & treestyle::kRowTypes)) {
        DProps type;
        type.PutLong("selected", selected ? 1 : 0);
        type.PutPointer("data", node->data);
        // A row is a section only when the style has kRowTypes and the owner answers 2.
        if (tree_.Send("item.type", type) == 2) {
            section = true;
            back = section_;
        }
    }
    if (tree_.Owner()) {
        DProps colours;
        colours.PutLong("selected", selected ? 1 : 0);
        colours.PutPointer("data", node->data);
        // The current colours go out as HTML text; a nonzero answer means the owner may have
        // rewritten them, so both are parsed back.
        colours.Put("color.text", ColourToHtml(text));
        colours.Put("color.back", ColourToHtml(back));
        if (tree_.Send("item.colors", colours) != 0) {
            ParseColourText(colours.GetString("color.text"), text);
            ParseColourText(colours.GetString("color.back"), back);
        }
    }

    painter->save();
    if (tree_.Style() & treestyle::kGridLines) painter->setClipRect(rowRect);
    painter->setFont(font_);

    // The row as the tree itself draws it.
    painter->fillRect(rowRect, ToQColor(selected ? back : back_));
    if (!selected) painter->fillRect(QRect(item.left(), rowRect.top(), rowRect.right() - item.left() + 1, rowRect.height()), ToQColor(back));
    // The branch area runs from content x 0, shifted by the scroll offset, up to the item's left
    // edge.
    drawBranches(painter, QRect(rowRect.left() - horizontalOffset(), rowRect.top(), item.left() - rowRect.left() + horizontalOffset(), rowRect.height()), index);
    if (tree_.Images()) {
        // selectedIcon is used only on a selected row and only when it is set (0 or more).
        const int icon = selected && node->selectedIcon >= 0 ? node->selectedIcon : node->icon;
        const QSize size = tree_.Images()->ImageSize();
        tree_.Images()->Draw(*painter, icon, QPoint(item.left(), rowRect.top() + (rowRect.height() - size.height()) / 2));
    }
    const int labelLeft = LabelLeft(index);
    QFont labelFont = font_;
    if (hover_ == index && !tree_.IsFlat()) labelFont.setUnderline(true);
    painter->setFont(labelFont);
    // One pixel is kept free at the bottom for the grid line.
    DrawCellText(*painter, QRect(labelLeft + kLabelPadding, rowRect.top(), rowRect.right() - labelLeft - kLabelPadding, rowRect.height() - 1),
                 ToQString(node->label), CellAlign::Left, ToQColor(text));
    painter->setFont(font_);

    // The owner's cells over it.
    if (tree_.Owner()) {
        DProps answer;
        answer.PutPointer("data", node->data);
        // The owner's cells paint over the plain label only when "item.data" answers nonzero.
        if (tree_.Send("item.data", answer) != 0) PaintOwnerCells(*painter, index, rowRect, answer, selected, section, back, text);
    }
    if (tree_.Style() & treestyle::kGridLines) {
        painter->setPen(ToQColor(line_));
        painter->drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());
    }
    painter->restore();
}

void DCTreeView::PaintOwnerCells(QPainter& painter, const QModelIndex& index, const QRect& rowRect, const DProps& answer,
                                 bool selected, bool section, Colour back, Colour text) const {
    const std::vector<int>& edges = tree_.ColumnEdges();
    const int offset = horizontalOffset();
    const int columns = std::max(tree_.ColumnCount(), 1);
    // lastRight is the last column edge in viewport coordinates: edges {0, 200, 280} with offset
    // 30 give 250. Without at least two edges it is the row's right end.
    const int lastRight = (edges.size() > 1 ? edges.back() : rowRect.right() + 1) - offset;
    const int labelLeft = LabelLeft(index);
    const DCTreeNode* node = tree_.Model()->NodeOf(index);

    // Background.
    if (section) {
        // A section row gets a raised band from x 1 across all columns.
        const QRect band(1, rowRect.top(), lastRight + 2 - 1, rowRect.height());
        painter.fillRect(band, ToQColor(back));
        DrawRaisedEdge(painter, band);
    } else if (selected) {
        // The selection colour runs from the label to two pixels past the last column; the rest of
        // the row goes back to back_.
        painter.fillRect(QRect(labelLeft, rowRect.top(), lastRight + 2 - labelLeft, rowRect.height()), ToQColor(back));
        painter.fillRect(QRect(lastRight + 2, rowRect.top(), rowRect.right() + 1 - (lastRight + 2), rowRect.height()), ToQColor(back_));
    } else {
        painter.fillRect(QRect(labelLeft, rowRect.top(), rowRect.right() + 1 - labelLeft, rowRect.height()), ToQColor(back));
    }

    auto cellLeft = [&](int column) {
        // A column past the known edges starts at 0.
        return (column < static_cast<int>(edges.size()) ? edges[static_cast<size_t>(column)] : 0) - offset;
    };
    auto cellRight = [&](int column) {
        // With edges {0, 200, 280} and offset 0, cellLeft(1) is 200 and cellRight(1) is 280; the
        // last column ends at lastRight.
        return (column + 1 < static_cast<int>(edges.size()) ? edges[static_cast<size_t>(column) + 1] : lastRight + offset) - offset;
    };

    // Size bar in the first column.
    if (!section && (tree_.Style() & treestyle::kSizeBars)) {
        // The strings stay in scope so the c_str pointers below are still valid when LayoutSizeBar
        // reads them; an absent key gives a null pointer.
        std::string fill = answer.GetString("rbar.fill");
        std::string dark = answer.GetString("rbar.dark");
        SizeBarInput input;
        input.row = {rowRect.left(), rowRect.top(), rowRect.right() + 1, rowRect.bottom() + 1};
        input.columnRight = cellRight(0);
        input.labelRight = LabelRight(index);
        input.expanded = isExpanded(index);
        input.selected = selected;
        input.fill = answer.Has("rbar.fill") ? fill.c_str() : nullptr;
        input.dark = answer.Has("rbar.dark") ? dark.c_str() : nullptr;
        input.barColour = selected ? barSelected_ : bar_;
        input.background = back;
        SizeBar bar = LayoutSizeBar(input);
        if (bar.visible) {
            const QRect frame(bar.frame.left, bar.frame.top, bar.frame.Width(), bar.frame.Height());
            painter.fillRect(frame, ToQColor(bar.trough));
            painter.fillRect(QRect(frame.left(), frame.top(), bar.filledWidth, frame.height()), ToQColor(bar.fillColour));
            DrawRaisedEdge(painter, frame);
        }
    }

    // Cells, with spans; a section row shows only its first column.
    const std::vector<CellSpan> cells = TreeCellSpans(columns, answer);
    for (const CellSpan& cell : cells) {
        // A section row stops after the span that starts at column 0.
        if (section && cell.first > 0) break;
        std::string value = answer.GetString(std::to_string(cell.first));
        // Column 0 falls back to the node's label when the owner gave no text for it.
        if (cell.first == 0 && value.empty()) value = node->label;
        int left = cell.first == 0 ? labelLeft : cellLeft(cell.first);
        if (!section) left += kLabelPadding;
        // In a section row the first cell stretches to the end of the last column.
        const int right = section && cell.first == 0 ? lastRight : cellRight(cell.last);
        const QRect textRect(left, rowRect.top(), right - 3 - left, rowRect.height() - 1);
        // The first column is left-aligned and the others right-aligned, with text ending 3 pixels
        // before the cell's right edge.
        DrawCellText(painter, textRect, ToQString(value), cell.first == 0 ? CellAlign::Left : CellAlign::Right, ToQColor(text));
    }

    if (selected && !section) {
        painter.save();
        // Antialiasing is off so the 1-pixel rounded frame stays sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(ToQColor(border_));
        painter.setBrush(Qt::NoBrush);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(labelLeft, rowRect.top(), lastRight + 2 - labelLeft - 1, rowRect.height() - 1), 2, 2);
        painter.drawPath(frame);
        painter.restore();
    }
}

void DCTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Any click to the right of the columns is dropped before the base class sees it.
    if (BeyondColumns(point)) return;
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(point);
        // A right click only makes the row current and selected; the base handler is skipped, so
        // no branch toggle or drag starts.
        if (index.isValid()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QTreeView::mousePressEvent(event);
}

void DCTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || BeyondColumns(point)) return;
    DCTreeNode* node = NodeAt(point);
    // Expansion goes through the tree, since the view's own double-click expansion is off.
    if (node) tree_.ExpandItem(node, DCExpand::Toggle);
}

void DCTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index != QModelIndex(hover_)) {
        const QModelIndex old = hover_;
        hover_ = index;
        // The old and new rows are repainted across the full width so the underline moves with the
        // pointer.
        if (old.isValid()) viewport()->update(visualRect(old).adjusted(-viewport()->width(), 0, viewport()->width(), 0));
        if (index.isValid()) viewport()->update(visualRect(index).adjusted(-viewport()->width(), 0, viewport()->width(), 0));
    }
    QTreeView::mouseMoveEvent(event);
}

void DCTreeView::leaveEvent(QEvent* event) {
    if (hover_.isValid()) {
        hover_ = QModelIndex();
        viewport()->update();
    }
    QTreeView::leaveEvent(event);
}

void DCTreeView::contextMenuEvent(QContextMenuEvent* event) {
    DCTreeNode* node = nullptr;
    // A mouse-triggered menu uses the node under the pointer, which is null right of the columns;
    // a keyboard-triggered one uses the current item.
    if (event->reason() == QContextMenuEvent::Mouse) node = NodeAt(event->pos());
    else if (currentIndex().isValid()) node = tree_.Model()->NodeOf(currentIndex());
    if (node) tree_.ShowContextMenu(node, event->globalPos());
}

bool DCTreeView::QueryHint(const QPoint& local, HintText& out) const {
    if (!tree_.Owner()) return false;
    // The point is in the view's coordinates and is mapped into the viewport, which NodeAt
    // expects.
    DCTreeNode* node = NodeAt(viewport()->mapFrom(this, local));
    if (!node) return false;
    DProps props;
    props.PutPointer("item", node);
    props.PutPointer("data", node->data);
    // A zero answer or empty text means no hint; otherwise the text is returned with an empty
    // head.
    if (tree_.Send("hint.info", props) == 0) return false;
    std::string text = props.GetString("text");
    if (text.empty()) return false;
    out.head.clear();
    out.text = text;
    return true;
}
