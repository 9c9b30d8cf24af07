/*
 * Draws one-line cell texts cut with a trailing "..." to fit, and a two-tone raised edge. Both
 * drawing functions save and restore the painter, so the caller's pen and clip survive.
 */
#include "DCPaint.h"

#include <QPainter>

// The cut is a binary search for the longest prefix fitting in width minus the dots: for width 50
// and dots 12 wide, a prefix may take 38 pixels.
QString ElideWithDots(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    static const QString dots = QStringLiteral("...");
    const int room = width - metrics.horizontalAdvance(dots);
    if (room < 0) return metrics.horizontalAdvance(dots) <= width ? dots : QString();
    // The longest prefix that fits, by halving.
    int low = 0;
    int high = static_cast<int>(text.size());
    while (low < high) {
        // Rounding middle up makes low always advance, so the loop ends.
        const int middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= room) low = middle;
        else high = middle - 1;
    }
    // Drops a lone high surrogate, so a pair is never split before the dots.
    if (low > 0 && text.at(low - 1).isHighSurrogate()) --low;
    return text.left(low) + dots;
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, CellAlign align, const QColor& colour) {
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty()) return;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (align == CellAlign::Right) flags |= Qt::AlignRight;
    else if (align == CellAlign::Centre) flags |= Qt::AlignHCenter;
    else flags |= Qt::AlignLeft;
    const QString shown = ElideWithDots(painter.fontMetrics(), text, rect.width());
    painter.save();
    // The clip keeps text inside the cell even where the dots alone do not fit.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(colour);
    painter.drawText(rect, flags, shown);
    painter.restore();
}

// Rects under 2 by 2 get no edge.
void DrawRaisedEdge(QPainter& painter, const QRect& rect) {
    if (rect.width() < 2 || rect.height() < 2) return;
    painter.save();
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    // The light lines stop one pixel short, leaving the corners to the dark bottom and right
    // lines.
    painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.restore();
}
