#pragma once
// The scrolling row area of a DCList. It paints only the rows on screen, asking the owner
// for each of them, and turns mouse and keyboard input into selection events that the list
// applies. Rows have one height; scrolling is by pixels, a row per step.
#include <QAbstractScrollArea>
#include <QFont>
#include <vector>

#include "ui/ColourTable.h"
#include "ui/HintSource.h"

class DCList;

class DCListView : public QAbstractScrollArea, public IHintSource {
    Q_OBJECT
public:
    DCListView(DCList& list, QWidget* parent);

    // Reads fonts, colours, column colours and alignments from the list's settings.
    void ReadSettings();
    int RowHeight() const { return rowHeight_; }
    // The row under a point of the viewport; -1 for none (right of "horz.size" included).
    int RowAt(const QPoint& point) const;
    // The 0-based column under a viewport x; -1 for none.
    int ColumnAt(int x) const;
    QRect RowRect(int row) const;
    int PageRows() const;
    // Range of the scroll bars after a change of rows or columns.
    void UpdateScrollRanges();
    // Scrolls the row into view. A list that is not shown yet (a view on a hidden tab) has
    // no real height: the row is scrolled into view when the list is first shown.
    void EnsureVisible(int row);
    // Rows [first, last] on screen now (last < first when none).
    std::pair<int, int> VisibleRows() const;

    bool QueryHint(const QPoint& local, HintText& out) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PaintRow(QPainter& painter, int row, const QRect& rowRect);
    int ContentWidth() const;
    bool OnCheckBox(int row, const QPoint& point) const;
    int CheckRight() const;
    int Offset() const;
    QColor ColumnColour(int column) const;

    DCList& list_;
    QFont font_;
    int rowHeight_ = 18;
    Colour back_ = 0;
    Colour text_ = 0;
    Colour backSelected_ = 0;
    Colour textSelected_ = 0;
    Colour line_ = 0;
    Colour border_ = 0;
    std::vector<Colour> columnColours_;
    std::vector<int> alignments_;  // empty: "columns.alignment" not set
    int pendingVisibleRow_ = -1;   // to scroll into view once shown
};
