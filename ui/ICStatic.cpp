/*
 * Implements a static text control. SetCaption splits the caption into text, image name and hint,
 * reloads the image only when its name changes, and places image and text through LayoutStatic.
 * Layout is redone on caption, size, font and flag changes, and drawing reads the stored places.
 * The shown text is fitted to the text rectangle at paint time.
 */
#include "ICStatic.h"

#include <QEvent>
#include <QPainter>

#include "TextFlags.h"
#include "UiResources.h"

ICStatic::ICStatic(QWidget* parent) : ICControl(parent) {}

void ICStatic::SetTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void ICStatic::SetFormatFlags(int flags) {
    flags_ = flags;
    Layout();
    update();
}

void ICStatic::SetCaption(const QString& caption) {
    CaptionParts parts = ParseCaption(ToUtf8(caption));
    text_ = ToQString(parts.text);
    hint_ = ToQString(parts.hint);
    QString imageName = ToQString(parts.image);
    if (imageName != imageName_) {
        imageName_ = imageName;
        std::string name = parts.image;
        // Icon names load at the fixed caption icon size. Other images are loaded with an empty
        // size.
        QSize size = IsIconImageName(name) ? QSize(kCaptionIconSize, kCaptionIconSize) : QSize();
        image_ = LoadUiPixmap(name, devicePixelRatioF(), size);
        // The size is in device-independent pixels, so a pixmap 32 pixels wide at a pixel ratio of
        // 2 counts as 16 for the layout.
        imageSize_ = image_.isNull() ? QSize() : image_.deviceIndependentSize().toSize();
    }
    Layout();
}

void ICStatic::Layout() {
    QFontMetrics metrics(font());
    // An empty text has width 0 but still the font's line height.
    UiSize text{text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_), metrics.height()};
    places_ = LayoutStatic({width(), height()}, {imageSize_.width(), imageSize_.height()}, text,
                           (flags_ & textflags::kRight) != 0);
}

void ICStatic::OnSize(int width, int height) {
    (void)width;
    (void)height;
    Layout();
}

void ICStatic::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) Layout();
    QWidget::changeEvent(event);
}

QRect ICStatic::TextRect() const {
    const UiRect& place = places_.text;
    return QRect(place.left, place.top, place.Width(), place.Height());
}

QString ICStatic::ShownText() const {
    const int width = TextRect().width();
    // Word-break mode drops words from the front until the rest fits the width. Without it, the
    // end of the text is elided.
    if (flags_ & textflags::kWordBreak) {
        std::string text = ToUtf8(text_);
        FitLeadingWords(FontTextMeasure(font()), width, text);
        return ToQString(text);
    }
    return QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width);
}

void ICStatic::DrawContent(QPainter& painter, const QRect& rect) {
    (void)rect;
    if (!image_.isNull()) {
        const UiRect& place = places_.image;
        painter.drawPixmap(QRect(place.left, place.top, place.Width(), place.Height()), image_);
    }
    if (text_.isEmpty()) return;
    painter.setFont(font());
    // A disabled control draws its text in grey, whatever textColour_ holds.
    painter.setPen(isEnabled() ? textColour_ : QColor(0x80, 0x80, 0x80));
    int align = Qt::AlignLeft;
    if (flags_ & textflags::kRight) align = Qt::AlignRight;
    else if (flags_ & textflags::kCenter) align = Qt::AlignHCenter;
    painter.drawText(TextRect(), align | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

bool ICStatic::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    if (hint_.isEmpty()) return false;
    out.head.clear();
    out.text = ToUtf8(hint_);
    return true;
}

QSize ICStatic::sizeHint() const {
    QFontMetrics metrics(font());
    // The width is the text plus 4 pixels, plus the image width and 8 when there is an image. The
    // height is the larger of the line height plus 2 and the image height.
    int width = metrics.horizontalAdvance(text_) + 4 + (imageSize_.isValid() ? imageSize_.width() + 8 : 0);
    return {width, std::max(metrics.height() + 2, imageSize_.height())};
}
