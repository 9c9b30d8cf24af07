/*
 * Draws a DCList's rows in a scroll area and turns mouse and key input into selection changes that
 * the list applies. Every row has one height, so row geometry is arithmetic on the vertical scroll
 * value: row = (y + scroll) / rowHeight. Horizontal positions are the list's column edges minus
 * the horizontal scroll value, which also moves the header. For each row on screen, painting may
 * ask the owner for colours and the check state ("item.state") and, when the list lets the owner
 * paint, for cell texts ("item.data"). ReadSettings runs at construction, and UpdateScrollRanges
 * runs on every resize.
 */
#include "DCListView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "ColumnWidths.h"
#include "DCImageList.h"
#include "DCList.h"
#include "DCPaint.h"
#include "RowLayout.h"
#include "ui/UiResources.h"

// The viewport is marked opaque because paintEvent fills each damaged area with the back colour
// first, so Qt need not erase it beforehand.
DCListView::DCListView(DCList& list, QWidget* parent) : QAbstractScrollArea(parent), list_(list) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ReadSettings();
}

// The row height is the larger of the font height and the check image height, each plus 4: a
// 14-pixel font with a 16-pixel image gives 20.
void DCListView::ReadSettings() {
    font_ = list_.SettingFont("font.list");
    viewport()->setFont(font_);
    const int checkHeight = list_.CheckedImage().isNull() ? 0 : static_cast<int>(list_.CheckedImage().deviceIndependentSize().height());
    rowHeight_ = std::max(QFontMetrics(font_).height() + 4, checkHeight + 4);
    back_ = list_.SettingColour("color.back", MakeColour(0xFF, 0xFF, 0xFF));
    text_ = list_.SettingColour("color.text", 0);
    backSelected_ = list_.SettingColour("color.back.selected", MakeColour(0xC2, 0xDC, 0xFC));
    textSelected_ = list_.SettingColour("color.text.selected", 0);
    line_ = list_.SettingColour("color.line", MakeColour(0xF0, 0xF0, 0xF0));
    border_ = list_.SettingColour("color.border", MakeColour(0x84, 0xB9, 0xFB));
    columnColours_.clear();
    // Entry n of the comma list colours column n; each colour starts at 0 before it is parsed.
    for (const std::string& entry : SplitCommaList(list_.Settings().GetString("columns.color"))) {
        Colour colour = 0;
        ParseColourText(entry, colour);
        columnColours_.push_back(colour);
    }
    alignments_.clear();
    // The number at the start of each entry is kept; when painting, ListColumnAlignment turns it
    // into a CellAlign for that column.
    for (const std::string& entry : SplitCommaList(list_.Settings().GetString("columns.alignment")))
        alignments_.push_back(static_cast<int>(LeadingInt64(entry)));
}

int DCListView::Offset() const { return horizontalScrollBar()->value(); }

// With full-width rows and a positive "horz.size", the content is that wide; otherwise it ends at
// the last column edge.
int DCListView::ContentWidth() const {
    if ((list_.Style() & liststyle::kFullWidthRows) && list_.HorzSize() > 0) return list_.HorzSize();
    return list_.ColumnEdges().back();
}

// Ranges are in pixels: 100 rows of 20 pixels in a 300-pixel view give 0..1700. The product is
// formed in 64 bits, and content shorter than the view clamps the range to 0.
void DCListView::UpdateScrollRanges() {
    const int rows = list_.RowCount();
    const std::int64_t contentHeight = static_cast<std::int64_t>(rows) * rowHeight_;
    const int viewHeight = viewport()->height();
    verticalScrollBar()->setSingleStep(rowHeight_);
    verticalScrollBar()->setPageStep(std::max(viewHeight, rowHeight_));
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<std::int64_t>(0, contentHeight - viewHeight)));
    horizontalScrollBar()->setSingleStep(8);
    horizontalScrollBar()->setPageStep(std::max(viewport()->width(), 1));
    horizontalScrollBar()->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
    viewport()->update();
}

void DCListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void DCListView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (pendingVisibleRow_ < 0) return;
    // The list has its real size now, but its scroll bars still come or go after this event
    // (a queued step of the scroll area): scroll once they have settled.
    QMetaObject::invokeMethod(this, [this]() {
        // A later EnsureVisible on a shown list may already have cleared the pending row. The
        // ranges are refreshed first so the new scroll value is not clamped to stale limits.
        if (pendingVisibleRow_ < 0) return;
        UpdateScrollRanges();
        EnsureVisible(pendingVisibleRow_);
    }, Qt::QueuedConnection);
}

// Only horizontal scrolling moves the header. Both directions repaint, because painting reads the
// scroll values directly instead of shifting pixels.
void DCListView::scrollContentsBy(int dx, int dy) {
    (void)dy;
    if (dx != 0 && list_.Header()) list_.Header()->setOffset(Offset());
    viewport()->update();
}

// Points right of "horz.size" in content coordinates hit no row. Negative y is rejected first,
// because truncating division would map it to row 0. Example: height 20, scroll 35, y 10 gives (10
// + 35) / 20 = row 2.
int DCListView::RowAt(const QPoint& point) const {
    const int horzSize = list_.HorzSize();
    if (horzSize > 0 && point.x() + Offset() >= horzSize) return -1;
    if (point.y() < 0) return -1;
    const std::int64_t y = static_cast<std::int64_t>(point.y()) + verticalScrollBar()->value();
    const std::int64_t row = y / rowHeight_;
    return row < list_.RowCount() ? static_cast<int>(row) : -1;
}

// Column i covers content x in [edges[i], edges[i+1]): with edges 0, 100, 250 and no scroll, x 120
// is column 1, and x 250 or more is -1.
int DCListView::ColumnAt(int x) const {
    const std::vector<int>& edges = list_.ColumnEdges();
    const int contentX = x + Offset();
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        if (contentX >= edges[i] && contentX < edges[i + 1]) return static_cast<int>(i);
    return -1;
}

// The rect spans the whole viewport width; its top is negative or below the view for rows off
// screen.
QRect DCListView::RowRect(int row) const {
    const int top = static_cast<int>(static_cast<std::int64_t>(row) * rowHeight_ - verticalScrollBar()->value());
    return QRect(0, top, viewport()->width(), rowHeight_);
}

// At least 1, so page keys always move even in a view shorter than a row.
int DCListView::PageRows() const { return std::max(1, viewport()->height() / rowHeight_); }

// First comes from the scroll value and last from the view's bottom pixel, clipped to the last
// row; with no rows, last is -1.
std::pair<int, int> DCListView::VisibleRows() const {
    const int count = list_.RowCount();
    const int first = verticalScrollBar()->value() / rowHeight_;
    const int last = std::min(count - 1, (verticalScrollBar()->value() + viewport()->height() - 1) / rowHeight_);
    return {first, last};
}

// Scrolls by the least amount: a row above the view goes to the top, and a row below puts its
// bottom at the view's bottom. Row 10 at 20 pixels (top 200) in a 100-pixel view at scroll 0 gives
// scroll 120.
void DCListView::EnsureVisible(int row) {
    if (row < 0 || row >= list_.RowCount()) return;
    // A hidden view keeps the row for showEvent.
    if (!isVisible()) {
        pendingVisibleRow_ = row;
        return;
    }
    pendingVisibleRow_ = -1;
    const std::int64_t top = static_cast<std::int64_t>(row) * rowHeight_;
    const int offset = verticalScrollBar()->value();
    if (top < offset) verticalScrollBar()->setValue(static_cast<int>(top));
    else if (top + rowHeight_ > offset + viewport()->height())
        verticalScrollBar()->setValue(static_cast<int>(top + rowHeight_ - viewport()->height()));
}

// The box sits 2 pixels inside the first column's left edge. Answers the box's right edge in
// viewport x, or 0 when no box is drawn; OnCheckBox and PaintRow read 0 as "no box".
int DCListView::CheckRight() const {
    if (!(list_.Style() & liststyle::kCheckBoxes) || list_.CheckedImage().isNull()) return 0;
    const int left = (list_.ColumnEdges().front()) - Offset();
    return left + 2 + static_cast<int>(list_.CheckedImage().deviceIndependentSize().width());
}

// Only x is tested, so a click anywhere in the box's column strip of a real row counts.
bool DCListView::OnCheckBox(int row, const QPoint& point) const {
    if (row < 0 || CheckRight() == 0) return false;
    const int left = list_.ColumnEdges().front() - Offset() + 2;
    return point.x() >= left && point.x() < CheckRight();
}

// Columns without a "columns.color" entry are black.
QColor DCListView::ColumnColour(int column) const {
    if (column < 0 || column >= static_cast<int>(columnColours_.size())) return Qt::black;
    return ToQColor(columnColours_[static_cast<size_t>(column)]);
}

// Fills only the damaged area, then paints just the on-screen rows that intersect it.
void DCListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font_);
    const QRect area = event->rect();
    painter.fillRect(area, ToQColor(back_));
    if (list_.RowCount() == 0) return;
    auto [first, last] = VisibleRows();
    for (int row = first; row <= last; ++row) {
        QRect rowRect = RowRect(row);
        if (rowRect.intersects(area)) PaintRow(painter, row, rowRect);
    }
}

// Colours start from the selection state.
void DCListView::PaintRow(QPainter& painter, int row, const QRect& rowRect) {
    const bool simple = (list_.Style() & liststyle::kSimple) != 0;
    const bool selected = list_.IsRowSelected(row);
    Colour back = selected ? backSelected_ : back_;
    Colour text = selected ? textSelected_ : text_;
    bool checked = list_.IsRowChecked(row);
    void* data = list_.RowData(row);

    // Simple lists never ask the owner and skip the focus border.
    if (list_.Owner() && !simple) {
        DProps state;
        state.PutLong("selected", selected ? 1 : 0);
        state.PutPointer("data", data);
        state.PutLong("index", row);
        state.Put("color.text", ColourToHtml(text));
        state.Put("color.back", ColourToHtml(back));
        // Only a non-zero answer applies the owner's colours; a "state.checked" key then overrides
        // the list's own check.
        if (list_.Send("item.state", state) != 0) {
            ParseColourText(state.GetString("color.text"), text);
            ParseColourText(state.GetString("color.back"), back);
            if (state.Has("state.checked")) checked = state.GetInt("state.checked") != 0;
        }
    }

    const int offset = Offset();
    const std::vector<int>& edges = list_.ColumnEdges();
    // Viewport x of the row background: from the first edge to the wider of the content width and
    // the last edge.
    const int left = edges.front() - offset;
    const int right = std::max(ContentWidth(), edges.back()) - offset;
    painter.fillRect(QRect(left, rowRect.top(), right - left, rowRect.height()), ToQColor(back));

    // Cell texts: the owner's answer, else what the list itself holds.
    DProps answer;
    bool ownerTexts = false;
    if (list_.OwnerPaints()) {
        answer.PutPointer("data", data);
        answer.PutLong("index", row);
        ownerTexts = list_.Send("item.data", answer) != 0;
    }

    // The check image is centred vertically, 2 pixels right of the first edge.
    const int checkRight = CheckRight();
    if (checkRight > 0) {
        const QPixmap& image = checked ? list_.CheckedImage() : list_.UncheckedImage();
        if (!image.isNull()) {
            const QSizeF size = image.deviceIndependentSize();
            painter.drawPixmap(QPointF(left + 2, rowRect.top() + (rowRect.height() - size.height()) / 2.0), image);
        }
    }

    // A list without columns shows its rows' first texts across the whole width.
    std::vector<int> cellEdges = edges;
    if (list_.ColumnCount() == 0) cellEdges = {0, right + offset};
    for (int column = 0; column + 1 < static_cast<int>(cellEdges.size()); ++column) {
        const int cellLeft = cellEdges[static_cast<size_t>(column)] - offset;
        const int cellRight = cellEdges[static_cast<size_t>(column) + 1] - offset;
        // Cells wholly outside the viewport are skipped.
        if (cellRight < 0 || cellLeft > viewport()->width()) continue;
        UiRect cell{cellLeft, rowRect.top(), cellRight, rowRect.bottom() + 1};
        UiRect textRect = ListCellTextRect(cell, column, checkRight);

        std::string value;
        // Owner texts are keyed by column number, "0", "1" and so on. An empty first text falls
        // back to the list's own, while other columns stay empty.
        if (ownerTexts) {
            value = answer.GetString(std::to_string(column));
            if (column == 0 && value.empty()) value = list_.OwnRowText(row, 0);
        } else {
            value = list_.OwnRowText(row, column);
        }
        // A row image in the first column shifts that column's text right by the image width plus
        // 2.
        if (column == 0 && list_.Images() && list_.RowImage(row) >= 0) {
            const QSize size = list_.Images()->ImageSize();
            list_.Images()->Draw(painter, list_.RowImage(row), QPoint(textRect.left, rowRect.top() + (rowRect.height() - size.height()) / 2));
            textRect.left += size.width() + 2;
        }
        QColor colour = ToQColor(text);
        // Owner texts past the first column take the column colour, not the row's text colour.
        if (ownerTexts && column > 0) colour = ColumnColour(column);
        DrawCellText(painter, QRect(textRect.left, textRect.top, textRect.Width(), textRect.Height()), ToQString(value),
                     static_cast<CellAlign>(ListColumnAlignment(alignments_, column)), colour);
    }

    // A bottom line per row and, for each edge after the first, a vertical line one pixel left of
    // it.
    if (list_.Style() & liststyle::kGridLines) {
        painter.setPen(ToQColor(line_));
        painter.drawLine(left, rowRect.bottom(), right - 1, rowRect.bottom());
        for (size_t i = 1; i < edges.size(); ++i) painter.drawLine(edges[i] - offset - 1, rowRect.top(), edges[i] - offset - 1, rowRect.bottom());
    }
    // The border marks only a row that is both selected and focused.
    if (selected && row == list_.FocusedRow() && !simple) {
        painter.setPen(ToQColor(border_));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(left, rowRect.top(), right - left - 1, rowRect.height() - 1));
    }
}

// A left click on a check box toggles the check and leaves the selection alone. Otherwise the
// selection model works out the new selection from the row (possibly -1) and the modifiers, and
// the list applies it.
void DCListView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const int row = RowAt(point);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton) {
        if (OnCheckBox(row, point)) {
            list_.ToggleCheck(row);
            return;
        }
        list_.ApplySelection(list_.MutableSelection().Click(row, ctrl, shift));
    } else if (event->button() == Qt::RightButton) {
        list_.ApplySelection(list_.MutableSelection().RightClick(row, ctrl));
    }
}

void DCListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = RowAt(event->position().toPoint());
    // A double click on the check box does not trigger the row's action.
    if (row >= 0 && !OnCheckBox(row, event->position().toPoint())) list_.NotifyAction(row);
}

void DCListView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard uses the focused row instead of a pointer position.
    const int row = event->reason() == QContextMenuEvent::Mouse ? RowAt(event->pos()) : list_.FocusedRow();
    list_.ShowContextMenu(row, event->globalPos());
}

void DCListView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    ListSelection& selection = list_.MutableSelection();
    switch (event->key()) {
        // A plain A falls through to the base class with every unhandled key.
        case Qt::Key_A:
            if (!ctrl) break;
            list_.SelectAll();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (list_.FocusedRow() >= 0) list_.NotifyAction(list_.FocusedRow());
            return;
        // The page size lets page keys move by one screenful of rows.
        case Qt::Key_Up: list_.ApplySelection(selection.Key(ListKey::Up, ctrl, shift, PageRows())); return;
        case Qt::Key_Down: list_.ApplySelection(selection.Key(ListKey::Down, ctrl, shift, PageRows())); return;
        case Qt::Key_PageUp: list_.ApplySelection(selection.Key(ListKey::PageUp, ctrl, shift, PageRows())); return;
        case Qt::Key_PageDown: list_.ApplySelection(selection.Key(ListKey::PageDown, ctrl, shift, PageRows())); return;
        case Qt::Key_Home: list_.ApplySelection(selection.Key(ListKey::Home, ctrl, shift, PageRows())); return;
        case Qt::Key_End: list_.ApplySelection(selection.Key(ListKey::End, ctrl, shift, PageRows())); return;
        case Qt::Key_Space: list_.ApplySelection(selection.Key(ListKey::Space, ctrl, shift, PageRows())); return;
        default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Local is in this widget's coordinates and is mapped into the viewport. A point outside every
// column asks for column 0. A hint needs a non-zero "hint.info" answer with a non-empty "text".
bool DCListView::QueryHint(const QPoint& local, HintText& out) const {
    if (!list_.Owner()) return false;
    const QPoint point = viewport()->mapFrom(this, local);
    const int row = RowAt(point);
    if (row < 0) return false;
    DProps props;
    props.PutPointer("data", list_.RowData(row));
    props.PutLong("index", row);
    props.PutLong("column", std::max(ColumnAt(point.x()), 0));
    if (list_.Send("hint.info", props) == 0) return false;
    std::string text = props.GetString("text");
    if (text.empty()) return false;
    out.head.clear();
    out.text = text;
    return true;
}
