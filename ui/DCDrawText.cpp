/*
 * Keeps one text's rectangle, text, font, colours and flags in its property list and paints it
 * with QPainter, measuring the text first when the rectangle is missing or empty. Measure writes
 * its results back into the same properties, so after Place and Measure a caller can read
 * "text.over" to learn whether the text overflows the set width.
 */
#include "DCDrawText.h"

#include <QPainter>

#include "TextFlags.h"
#include "UiResources.h"

void DCDrawText::Place(int x, int y, int width, int height) {
    props_.PutLong("xpos", x);
    props_.PutLong("ypos", y);
    if (width >= 0) props_.PutLong("horz", width);
    if (height >= 0) props_.PutLong("vert", height);
}

UiSize DCDrawText::Measure(const IMarkupMeasure& measure) {
    // "text.calc" is only measured; Draw always paints "text", so the two can differ in width.
    std::string text = props_.Has("text.calc") ? props_.GetString("text.calc") : props_.GetString("text");
    TextMetrics metrics = measure.Measure(props_.GetString("font", "normal"), text);
    measured_ = {metrics.width, metrics.height};
    props_.PutLong("text.horz", metrics.width);
    // "text.over" is written only when a width was set; otherwise the measured width is stored as
    // "size".
    if (props_.Has("horz"))
        props_.PutLong("text.over", props_.GetInt("horz") < metrics.width ? 1 : 0);
    else
        props_.PutLong("size", metrics.width);
    return measured_;
}

UiSize DCDrawText::Measure() { return Measure(NamedFontMeasure()); }

bool DCDrawText::GetRect(QRect& out) const {
    if (!props_.Has("xpos")) return false;
    // Without "xpos" there is no rectangle. Missing "horz" or "vert" count as 0, which makes the
    // rectangle empty.
    out = QRect(props_.GetInt("xpos"), props_.GetInt("ypos", 0), props_.GetInt("horz", 0), props_.GetInt("vert", 0));
    return out.width() > 0 && out.height() > 0;
}

void DCDrawText::Draw(QPainter& painter) {
    QRect rect;
    if (!GetRect(rect)) {
        UiSize size = Measure();
        // Measuring replaces only the size; the position still comes from "xpos" and "ypos".
        rect = QRect(props_.GetInt("xpos", 0), props_.GetInt("ypos", 0), size.width, size.height);
    }
    const std::string font = props_.GetString("font", "normal");
    painter.save();
    painter.setFont(NamedFont(font));
    Colour colour = 0;
    if (ParseColourText(props_.GetString("color.back"), colour)) painter.fillRect(rect, ToQColor(colour));
    // Reset to 0 because a failed parse leaves the value untouched, so a missing or unreadable
    // "color.text" draws black instead of the background colour.
    colour = 0;
    ParseColourText(props_.GetString("color.text"), colour);
    painter.setPen(ToQColor(colour));

    const int flags = props_.GetInt("flags", kDefaultFlags);
    int qtFlags = 0;
    if (flags & textflags::kRight) qtFlags |= Qt::AlignRight;
    else if (flags & textflags::kCenter) qtFlags |= Qt::AlignHCenter;
    else qtFlags |= Qt::AlignLeft;
    // Vertical centring forces a single line even when kSingleLine is not set.
    const bool singleLine = (flags & (textflags::kSingleLine | textflags::kVCenter)) != 0;
    if (flags & textflags::kVCenter) qtFlags |= Qt::AlignVCenter;
    else if (flags & textflags::kBottom) qtFlags |= Qt::AlignBottom;
    else qtFlags |= Qt::AlignTop;
    qtFlags |= singleLine ? Qt::TextSingleLine : Qt::TextWordWrap;
    // The clip, font and pen set here are all undone by the restore at the end.
    if (!(flags & textflags::kNoClip)) painter.setClipRect(rect);

    QString text = ToQString(props_.GetString("text"));
    if (flags & textflags::kEndEllipsis) text = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, qtFlags, text);
    painter.restore();
}
