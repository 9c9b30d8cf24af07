/*
 * A fixed-height bar that shows a breadcrumb of path labels and, when asked for, a save button at
 * its right. SetPath and resizes run Layout, which turns the labels into positioned elements using
 * the bar's font and gap and moves the save button. paintEvent draws those elements, clipped so
 * they stop short of the button, and the mouse handlers hit-test the same elements. The save
 * button starts disabled until SetSaveEnabled turns it on, and its clicks come out as saveClicked.
 */
#include "DCTreeBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "DCControl.h"
#include "DCPaint.h"
#include "ui/DCIcon.h"
#include "ui/UiResources.h"

DCTreeBar::DCTreeBar(const DCControl& control, QWidget* parent, bool withSave) : QWidget(parent) {
    const DProps& settings = control.Settings();
    back_ = ToQColor(control.SettingColour("color.ctrl.back", MakeColour(0xFA, 0xFA, 0xFA)));
    border_ = ToQColor(control.SettingColour("color.border", MakeColour(0x84, 0xB9, 0xFB)));
    text_ = ToQColor(control.SettingColour("ctrl.color.text", MakeColour(0x80, 0x80, 0x80)));
    gap_ = settings.GetInt("gap", 4);
    std::string font = settings.GetString("font.ctrl.text");
    // An empty font setting keeps the widget's current font.
    font_ = font.empty() ? this->font() : NamedFont(font);
    if (withSave) {
        save_ = CreateBarSaveButton(control, this, kSaveCommand, back_, "tree.ctrl.save", "Save tree");
        connect(save_, &DCIcon::clicked, this, [this]() { emit saveClicked(); });
        save_->setEnabled(false);
    }
    setFixedHeight(kHeight);
    setMouseTracking(true);
}

void DCTreeBar::SetPath(const std::vector<std::string>& labels) {
    path_ = labels;
    Layout();
    update();
}

void DCTreeBar::SetSaveEnabled(bool on) {
    if (save_) save_->setEnabled(on);
}

void DCTreeBar::Layout() {
    elements_ = LayoutBreadcrumb(path_, FontTextMeasure(font_), gap_);
    // The button is 20 by 18, 2 pixels from the top, with its right edge gap_ short of the bar's;
    // with width 300 and gap 4 it sits at x 276.
    if (save_) save_->Move(width() - gap_ - 20, 2, 20, 18);
}

void DCTreeBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void DCTreeBar::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    painter.setPen(border_);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setFont(font_);
    // Text stops gap_ before the save button, or gap_ before the bar's right edge when there is no
    // button.
    const int right = save_ ? save_->x() - gap_ : width() - gap_;
    for (const BreadcrumbElement& element : elements_) {
        // An element that starts at or past the limit ends the loop; one that crosses it is cut to
        // right - left pixels.
        if (element.left >= right) break;
        const QRect place(element.left, 1, std::min(element.width, right - element.left), kHeight - 1);
        DrawCellText(painter, place, ToQString(element.text), CellAlign::Left, text_);
    }
}

void DCTreeBar::mouseMoveEvent(QMouseEvent* event) {
    // A negative result from BreadcrumbSegmentAt means the point is on no segment.
    const bool onSegment = BreadcrumbSegmentAt(elements_, event->position().toPoint().x()) >= 0;
    setCursor(onSegment ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DCTreeBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int segment = BreadcrumbSegmentAt(elements_, event->position().toPoint().x());
    if (segment >= 0) emit segmentClicked(segment);
}
