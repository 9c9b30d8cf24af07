#pragma once
// The header strip of a list or tree: one section per column over a small column model,
// a sort arrow on the sorted column, a hint per column, and word to the control when a
// section is clicked or the user has finished dragging a divider.
#include <QHeaderView>
#include <QPixmap>
#include <string>
#include <vector>

#include "ui/HintSource.h"

// What the header asks of the control it belongs to.
class IDCHeaderOwner {
public:
    virtual ~IDCHeaderOwner() = default;
    // The signed 1-based sorted column (positive ascending, negative descending), 0 for none.
    virtual int HeaderSortState() = 0;
    // A left click on a section (0-based column).
    virtual void HeaderClicked(int column) = 0;
    // The user released the mouse after dragging a divider.
    virtual void HeaderResizedByUser() = 0;
    virtual std::string HeaderHint(int column) const = 0;
};

class DCColumnModel;

class DCHeader : public QHeaderView, public IHintSource {
    Q_OBJECT
public:
    DCHeader(IDCHeaderOwner& owner, QWidget* parent);
    ~DCHeader() override;

    void SetTitles(const std::vector<std::string>& titles);
    // How each column's title sits in its section (0 left, 1 centre, 2 right), as the
    // column's cells do; a column without an entry is left-aligned.
    void SetAlignments(const std::vector<int>& alignments);
    int Alignment(int column) const;
    // Where the title of a section is drawn for a section rectangle: the style's label
    // place, kept clear of the sort arrow when the section shows one.
    QRect TitleRect(const QRect& section, int logicalIndex) const;
    int ColumnCount() const { return count(); }
    // Section widths as the program sets them (never reported as a user's resize).
    // overhang is how far the last section reaches past its column (over the rows' scroll
    // bar); its title and arrow stay above the column.
    void SetWidths(const std::vector<int>& widths, int overhang = 0);
    std::vector<int> Widths() const;
    void SetSortImages(const QPixmap& ascending, const QPixmap& descending);

    bool QueryHint(const QPoint& local, HintText& out) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnSectionResized();
    // The arrow the section shows in this paint (null when none) and its place.
    const QPixmap* SortArrow(const QRect& section, int logicalIndex, QPointF& place) const;
    // The part of a section above its column (the last one without its overhang).
    QRect ColumnPart(const QRect& section, int logicalIndex) const;

    IDCHeaderOwner& owner_;
    DCColumnModel* model_;
    QPixmap ascending_;
    QPixmap descending_;
    int paintSortState_ = 0;  // asked once per paint
    bool settingWidths_ = false;
    int overhang_ = 0;
    bool pressed_ = false;
    bool draggedDivider_ = false;
    int pressedSection_ = -1;
};

// Turns the colour of a bitmap's top-left pixel transparent, when that pixel is opaque
// (bitmaps drawn on a plain background); pictures with transparency stay as they are.
QPixmap TransparentOnTopLeft(const QPixmap& pixmap);
