/*
 * Draws one line of text inset 2 pixels on each side, shortened to the width in the chosen mode,
 * vertically centred and grey when disabled. As a hint source it offers the full text when
 * shortened, else the set hint.
 */
#include "PlainLine.h"

#include <QPainter>

#include "ui/UiResources.h"

namespace {
constexpr int kInset = 2;
}

PlainLine::PlainLine(QWidget* parent, Qt::Alignment alignment)
    : QWidget(parent), colour_(NamedColour("panel.text")), alignment_(alignment) {}

void PlainLine::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void PlainLine::SetTextColour(const QColor& colour) {
    colour_ = colour;
    update();
}

QString PlainLine::ShownText() const {
    return fontMetrics().elidedText(text_, elideMode_, std::max(0, width() - 2 * kInset));
}

bool PlainLine::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    // An empty text is never shortened, so with no hint set it offers no hint.
    const QString hint = IsShortened() ? text_ : hint_;
    if (hint.isEmpty()) return false;
    out.text = ToUtf8(hint);
    return true;
}

QSize PlainLine::sizeHint() const {
    // The preferred width is the full text plus both insets; the minimum width is zero, so layouts
    // may narrow the line and force shortening.
    return {fontMetrics().horizontalAdvance(text_) + 2 * kInset, fontMetrics().height() + 2};
}

QSize PlainLine::minimumSizeHint() const { return {0, fontMetrics().height() + 2}; }

void PlainLine::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setPen(isEnabled() ? colour_ : QColor(0x80, 0x80, 0x80));
    painter.setFont(font());
    painter.drawText(rect().adjusted(kInset, 0, -kInset, 0), static_cast<int>(alignment_ | Qt::AlignVCenter),
                     ShownText());
}
