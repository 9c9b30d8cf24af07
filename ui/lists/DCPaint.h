#pragma once
// Drawing pieces the list and the tree share: one-line cell texts cut with "...", and the
// raised edge of section rows and size bars.
#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

// Horizontal alignment of a column: 0 left, 1 centre, 2 right.
enum class CellAlign { Left = 0, Centre = 1, Right = 2 };

// The text cut to fit width with a trailing "..." (never splitting a surrogate pair); the
// whole text when it fits, "..." alone (or nothing) when even that does not.
QString ElideWithDots(const QFontMetrics& metrics, const QString& text, int width);

// Draws text on one line, vertically centred in rect, clipped to it and cut with "...";
// "&" shows as itself.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, CellAlign align, const QColor& colour);

// A raised 3-D edge just inside rect (light top-left, dark bottom-right).
void DrawRaisedEdge(QPainter& painter, const QRect& rect);
