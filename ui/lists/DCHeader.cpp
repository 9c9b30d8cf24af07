/*
 * Implements the header strip on top of QHeaderView. A row-less model supplies only titles and
 * their alignment. Sections are painted with the style's own section and label drawing, with the
 * title kept clear of a hand-drawn sort arrow. The sort state is asked of the owner once per paint
 * and reused for every section painted in it. Mouse press and release are tracked to tell a
 * divider drag, reported once at release, from a click on a section, and widths set by the program
 * are flagged so their resize signals are not taken for a drag.
 */
#include "DCHeader.h"

#include <QAbstractTableModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeaderV2>

#include "ui/UiResources.h"

// Sections without rows: the header only needs titles.
class DCColumnModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A model reset makes the view rebuild its sections for any change in the number of titles.
    void SetTitles(const std::vector<std::string>& titles) {
        beginResetModel();
        titles_.clear();
        for (const std::string& title : titles) titles_.push_back(ToQString(title));
        endResetModel();
    }
    // Only header data changes here, and the section count stays the same, so a headerDataChanged
    // over all sections is enough.
    void SetAlignments(const std::vector<int>& alignments) {
        alignments_ = alignments;
        if (!titles_.empty()) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
    }
    int Alignment(int section) const {
        return section >= 0 && section < static_cast<int>(alignments_.size()) ? alignments_[static_cast<size_t>(section)] : 0;
    }
    int rowCount(const QModelIndex&) const override { return 0; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    // The alignment goes out as an int built from Qt::Alignment flags; entry 2 gives AlignRight |
    // AlignVCenter.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(titles_.size())) return {};
        if (role == Qt::DisplayRole) return titles_[static_cast<size_t>(section)];
        if (role == Qt::TextAlignmentRole) {
            const int alignment = Alignment(section);
            const Qt::Alignment horizontal = alignment == 2 ? Qt::AlignRight : alignment == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
            return static_cast<int>(horizontal | Qt::AlignVCenter);
        }
        return {};
    }

private:
    std::vector<QString> titles_;
    std::vector<int> alignments_;
};

QPixmap TransparentOnTopLeft(const QPixmap& pixmap) {
    if (pixmap.isNull()) return pixmap;
    const QColor corner = pixmap.toImage().pixelColor(0, 0);
    return corner.alpha() == 255 ? KeyOutColour(pixmap, corner) : pixmap;
}

DCHeader::DCHeader(IDCHeaderOwner& owner, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), owner_(owner), model_(new DCColumnModel(this)) {
    setModel(model_);
    // Interactive sections with no stretched last section and a minimum size of 0 leave every
    // width to the control, which stretches the last column itself. The built-in sort indicator is
    // off because the arrows are drawn in paintSection.
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setMouseTracking(true);
    connect(this, &QHeaderView::sectionResized, this, &DCHeader::OnSectionResized);
}

DCHeader::~DCHeader() = default;

void DCHeader::SetTitles(const std::vector<std::string>& titles) { model_->SetTitles(titles); }

void DCHeader::SetAlignments(const std::vector<int>& alignments) { model_->SetAlignments(alignments); }

int DCHeader::Alignment(int column) const { return model_->Alignment(column); }

// settingWidths_ is raised around the resizes so OnSectionResized ignores the sectionResized
// signals that resizeSection emits during them. Widths beyond count() are dropped, and negative
// ones become 0.
void DCHeader::SetWidths(const std::vector<int>& widths, int overhang) {
    overhang_ = std::max(overhang, 0);
    settingWidths_ = true;
    for (int i = 0; i < count() && i < static_cast<int>(widths.size()); ++i)
        resizeSection(i, std::max(widths[static_cast<size_t>(i)], 0));
    settingWidths_ = false;
}

std::vector<int> DCHeader::Widths() const {
    std::vector<int> widths;
    for (int i = 0; i < count(); ++i) widths.push_back(sectionSize(i));
    return widths;
}

void DCHeader::SetSortImages(const QPixmap& ascending, const QPixmap& descending) {
    ascending_ = TransparentOnTopLeft(ascending);
    descending_ = TransparentOnTopLeft(descending);
    viewport()->update();
}

// A resize counts as a drag only while a left press on the header is in progress and the program
// is not setting widths.
void DCHeader::OnSectionResized() {
    if (pressed_ && !settingWidths_) draggedDivider_ = true;
}

// The state is asked once, before the base class calls paintSection for each section, so the owner
// gets one "sort.by" per repaint.
void DCHeader::paintEvent(QPaintEvent* event) {
    paintSortState_ = owner_.HeaderSortState();
    QHeaderView::paintEvent(event);
}

// Only the last section is trimmed, by the overhang but never by more than its width: a 120 px
// section with an overhang of 17 leaves 103.
QRect DCHeader::ColumnPart(const QRect& section, int logicalIndex) const {
    if (logicalIndex != count() - 1 || overhang_ <= 0) return section;
    return section.adjusted(0, 0, -std::min(overhang_, section.width()), 0);
}

// The state is signed and 1-based: -3 puts the descending arrow on logical index 2. The arrow sits
// 2 px inside the right edge of the column part, centred vertically. With a 100 px part, an 80 px
// title and a 12 px arrow, 20 px are left, which is more than 18, so the arrow shows.
const QPixmap* DCHeader::SortArrow(const QRect& wholeSection, int logicalIndex, QPointF& place) const {
    if (std::abs(paintSortState_) != logicalIndex + 1) return nullptr;
    const QRect section = ColumnPart(wholeSection, logicalIndex);
    const QPixmap& arrow = paintSortState_ > 0 ? ascending_ : descending_;
    if (arrow.isNull()) return nullptr;
    const QSizeF arrowSize = arrow.deviceIndependentSize();
    const QString title = model_->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const int titleWidth = fontMetrics().horizontalAdvance(title);
    // The arrow would cover the title: leave it out.
    if (section.width() - titleWidth <= 1.5 * arrowSize.width()) return nullptr;
    place = QPointF(section.right() + 1 - 2 - arrowSize.width(), section.top() + (section.height() - arrowSize.height()) / 2.0);
    return &arrow;
}

QRect DCHeader::TitleRect(const QRect& section, int logicalIndex) const {
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = ColumnPart(section, logicalIndex);
    QRect title = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    QPointF arrowPlace;
    // A right-aligned title ends before the arrow instead of under it.
    if (SortArrow(section, logicalIndex, arrowPlace)) title.setRight(std::min(title.right(), static_cast<int>(arrowPlace.x()) - 3));
    return title;
}

void DCHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    // The style's own header drawing, with the title placed by TitleRect.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    // The section background takes the whole rectangle, overhang included, so it reaches over the
    // scroll bar. The label uses TitleRect's narrower rectangle and is skipped when that rectangle
    // is not valid.
    option.rect = rect;
    painter->save();
    painter->setClipRect(rect);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeaderV2 label = option;
    label.rect = TitleRect(rect, logicalIndex);
    if (label.rect.isValid()) style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
    QPointF place;
    // The arrow is drawn after restore, outside the clip, at the place SortArrow computed.
    if (const QPixmap* arrow = SortArrow(rect, logicalIndex, place)) painter->drawPixmap(place, *arrow);
}

// Every press resets draggedDivider_, and only a left press sets pressed_. The section is taken
// before the base handler starts its own press handling.
void DCHeader::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    draggedDivider_ = false;
    pressedSection_ = logicalIndexAt(event->position().toPoint());
    QHeaderView::mousePressEvent(event);
}

void DCHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, ending any section resize before the flags are read. A drag
    // reports only the resize, never a click as well.
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (draggedDivider_) {
        draggedDivider_ = false;
        owner_.HeaderResizedByUser();
        return;
    }
    const int section = logicalIndexAt(event->position().toPoint());
    // A press on a divider that did not move is no click on a section.
    if (section >= 0 && section == pressedSection_ && cursor().shape() != Qt::SplitHCursor)
        owner_.HeaderClicked(section);
}

// A section without a hint gives no hint, and the head text is left empty.
bool DCHeader::QueryHint(const QPoint& local, HintText& out) const {
    const int section = logicalIndexAt(local);
    if (section < 0) return false;
    std::string hint = owner_.HeaderHint(section);
    if (hint.empty()) return false;
    out.head.clear();
    out.text = hint;
    return true;
}
