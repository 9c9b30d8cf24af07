/*
 * Supplies the shared behaviour of the owner-drawn controls. Attach stores id and group and routes
 * the caption through SetText, which trims it and hands it to the SetCaption hook of the subclass.
 * Each paint runs DrawBackground, DrawContent and AfterPaint in that order, so subclasses draw
 * over the background, and a resize reaches OnSize after Qt has stored the new geometry.
 * ColourBehind lets a control blend in by asking its siblings, then its parent, for the colour at
 * its top-left corner.
 */
#include "ICControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

ICControl::ICControl(QWidget* parent) : QWidget(parent) {}

ICControl::~ICControl() = default;

void ICControl::Attach(int controlId, int groupKey, const QString& caption) {
    controlId_ = controlId;
    groupKey_ = groupKey;
    // No repaint is asked for here; the caption is only stored and parsed through SetCaption.
    SetText(caption, false);
}

void ICControl::SetText(const QString& text, bool redraw) {
    // A caption of 1500 characters keeps its first 1024. caption_ is stored before the hook runs,
    // so Caption() already gives the new value inside SetCaption.
    caption_ = text.left(kMaxCaption);
    SetCaption(caption_);
    if (redraw) update();
}

void ICControl::Resize(int width, int height, bool redraw) {
    resize(width, height);
    if (redraw) update();
}

bool ICControl::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    (void)out;
    return false;
}

void ICControl::SetCaption(const QString& caption) { (void)caption; }

void ICControl::OnSize(int width, int height) {
    (void)width;
    (void)height;
}

void ICControl::DrawBackground(QPainter& painter, const QRect& rect) { painter.fillRect(rect, ColourBehind()); }

void ICControl::DrawContent(QPainter& painter, const QRect& rect) {
    (void)painter;
    (void)rect;
}

void ICControl::AfterPaint(QPainter& painter) { (void)painter; }

QColor ICControl::ColourBehind() const {
    QWidget* parent = parentWidget();
    if (!parent) return palette().color(QPalette::Button);
    // The corner is taken in global coordinates because each IBackColourSource tests the point
    // against its own area.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    QColor colour;
    for (QObject* child : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        // Children that are not widgets, this control and hidden siblings are skipped. The first
        // sibling in child order that claims the corner wins over the parent.
        if (!sibling || sibling == this || !sibling->isVisible()) continue;
        auto* source = dynamic_cast<IBackColourSource*>(sibling);
        if (source && source->BackColourAt(corner, colour)) return colour;
    }
    if (auto* source = dynamic_cast<IBackColourSource*>(parent); source && source->BackColourAt(corner, colour))
        return colour;
    return palette().color(QPalette::Button);
}

void ICControl::SendCommand(int notifyCode, const DProps& arguments) { emit command(controlId_, notifyCode, arguments); }

void ICControl::paintEvent(QPaintEvent* event) {
    // Qt's backing store already buffers every widget, so the off-screen step of the
    // double-buffered controls needs no image of its own.
    QPainter painter(this);
    DrawBackground(painter, rect());
    DrawContent(painter, rect());
    AfterPaint(painter);
    (void)event;
}

void ICControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}
