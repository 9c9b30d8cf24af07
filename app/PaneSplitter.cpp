/*
 * Turns left-button drags on the bar into signals carrying the pointer's x in the parent. The
 * press grabs the mouse so moves outside the bar still arrive, each move emits dragged, and the
 * release ends the grab and emits released.
 */
#include "PaneSplitter.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/ColourTable.h"
#include "ui/UiResources.h"

PaneSplitter::PaneSplitter(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaneSplitter::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const Colour border = LookupColour("panel.border");
    painter.fillRect(rect(), ToQColor(border));
    // The middle line is the border colour mixed half and half with black.
    painter.fillRect(QRect(width() / 2, 0, 1, height()), ToQColor(MixColour(border, MakeColour(0, 0, 0), 0.5)));
}

void PaneSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    grabMouse();
}

void PaneSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) emit dragged(mapToParent(event->position().toPoint()).x());
}

void PaneSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    releaseMouse();
    emit released(mapToParent(event->position().toPoint()).x());
}
