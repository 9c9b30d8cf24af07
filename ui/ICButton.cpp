/*
 * Draws a push button with a gradient face, an optional keyed-out image and elided text, and
 * tracks the pressed and hovered state from mouse events. SetCaption splits a caption into text,
 * hint and image name. It reloads the image only when the name changes or no image is loaded. Each
 * change that affects sizes ends in Layout, which places image and text from the current size,
 * font and image. A mouse release inside the button, or Return, Enter or Space, emits clicked and
 * sends the clicked notification.
 */
#include "ICButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "UiResources.h"

// Inset by 2 pixels so that the veil leaves the face's border and rounded corners visible.
void VeilControl(QPainter& painter, const QRect& rect, const QColor& colour, int opacity) {
    QColor veil = colour;
    veil.setAlpha(opacity);
    painter.fillRect(rect.adjusted(2, 2, -2, -2), veil);
}

ICButton::ICButton(QWidget* parent) : ICControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void ICButton::SetText(const QString& text, bool redraw) {
    // An unchanged text skips the base call and its redraw.
    if (text == Caption()) return;
    ICControl::SetText(text, redraw);
}

void ICButton::SetHint(const QString& hint) { hint_ = hint; }

void ICButton::SetBitmap(const QPixmap& bitmap) {
    if (bitmap.isNull()) {
        image_ = QPixmap();
    } else {
        // The top-left pixel is taken as the transparent colour, so that pixel must be background
        // in every bitmap.
        QColor key = bitmap.toImage().pixelColor(0, 0);
        image_ = KeyOutColour(bitmap, key);
    }
    imageSize_ = image_.isNull() ? QSize() : image_.deviceIndependentSize().toSize();
    Layout();
    update();
}

void ICButton::SetTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void ICButton::SetHighlight(bool on, const QColor& colour, int opacity) {
    highlight_ = on;
    highlightColour_ = colour;
    highlightOpacity_ = opacity;
    update();
}

void ICButton::SetCaption(const QString& caption) {
    CaptionParts parts = ParseCaption(ToUtf8(caption));
    text_ = ToQString(parts.text);
    hint_ = ToQString(parts.hint);
    // A null image also triggers a load, so an image that failed to load is tried again on every
    // caption.
    if (ToQString(parts.image) != imageName_ || image_.isNull()) {
        imageName_ = ToQString(parts.image);
        LoadImage();
    }
    Layout();
}

void ICButton::LoadImage() {
    // An image that cannot be loaded leaves a text-only button.
    std::string name = ToUtf8(imageName_);
    // Icon names load at a fixed square size; other images load at their own size.
    QSize size = IsIconImageName(name) ? QSize(kCaptionIconSize, kCaptionIconSize) : QSize();
    image_ = LoadUiPixmap(name, devicePixelRatioF(), size);
    imageSize_ = image_.isNull() ? QSize() : image_.deviceIndependentSize().toSize();
}

void ICButton::Layout() {
    QFontMetrics metrics(font());
    // Empty text has zero width but keeps the font height, so the layout still reserves a line.
    UiSize text{text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_), metrics.height()};
    UiSize image{imageSize_.width(), imageSize_.height()};
    places_ = LayoutButton({width(), height()}, image, text);
}

void ICButton::OnSize(int width, int height) {
    (void)width;
    (void)height;
    Layout();
}

QSize ICButton::sizeHint() const {
    QFontMetrics metrics(font());
    // 16 pixels of padding, plus 4 between image and text; e.g. 60 pixels of text with a 16-pixel
    // image gives 96 wide.
    int width = metrics.horizontalAdvance(text_) + 16 + (imageSize_.isValid() ? imageSize_.width() + 4 : 0);
    int height = std::max(metrics.height() + 10, imageSize_.isValid() ? imageSize_.height() + 6 : 0);
    return {width, height};
}

void ICButton::DrawBackground(QPainter& painter, const QRect& rect) {
    ICControl::DrawBackground(painter, rect);
    // The button face keeps 3-pixel round corners one pixel inside the control.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased one-pixel pen on whole pixels.
    QRectF face = QRectF(1, 1, width() - 2, height() - 2).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top(0xFD, 0xFD, 0xFD), bottom(0xE4, 0xE6, 0xEA), border(0xA8, 0xAC, 0xB4);
    // The pressed look holds only while the pointer stays inside; a press dragged outside shows
    // the normal face.
    if (isEnabled() && pressed_ && hovered_) {
        top = QColor(0xD4, 0xE3, 0xF4);
        bottom = QColor(0xC2, 0xD6, 0xEE);
        border = QColor(0x4A, 0x78, 0xB0);
    } else if (isEnabled() && hovered_) {
        top = QColor(0xF4, 0xF9, 0xFF);
        bottom = QColor(0xDC, 0xEA, 0xFA);
        border = QColor(0x6A, 0x94, 0xC8);
    }
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(QPen(border, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(face, 3, 3);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x4A, 0x78, 0xB0, 110), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
    painter.restore();
}

void ICButton::DrawContent(QPainter& painter, const QRect& rect) {
    // While pressed inside, the image and text shift one pixel down and right.
    const int press = (pressed_ && hovered_) ? 1 : 0;
    if (!image_.isNull()) {
        const UiRect& place = places_.image;
        painter.drawPixmap(QRect(place.left + press, place.top + press, place.Width(), place.Height()), image_);
    }
    if (!text_.isEmpty()) {
        painter.setPen(isEnabled() ? textColour_ : QColor(0x80, 0x80, 0x80));
        painter.setFont(font());
        // Text alone is centred; text after an image is left-aligned in the place Layout gave it.
        int flags = Qt::TextSingleLine | Qt::AlignVCenter | (image_.isNull() ? Qt::AlignHCenter : Qt::AlignLeft);
        painter.drawText(TextRect().translated(press, press), flags, ShownText());
    }
    // The disabled veil takes precedence, so a highlighted button shows only the disabled look.
    if (!isEnabled())
        VeilControl(painter, rect, Qt::white, 144);
    else if (highlight_)
        VeilControl(painter, rect, highlightColour_, highlightOpacity_);
}

QRect ICButton::TextRect() const {
    // The rounded face's rim stays clear of the text.
    constexpr int kRim = 3;
    // With an image, the text runs from the layout's text left edge to the rim; without one, it
    // fills the face between rims.
    if (!image_.isNull()) return QRect(places_.text.left, 0, std::max(0, width() - kRim - places_.text.left), height());
    return QRect(kRim, 0, std::max(0, width() - 2 * kRim), height());
}

QString ICButton::ShownText() const {
    return QFontMetrics(font()).elidedText(text_, Qt::ElideRight, TextRect().width());
}

bool ICButton::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    if (hint_.isEmpty()) return false;
    out.head.clear();
    out.text = ToUtf8(hint_);
    return true;
}

void ICButton::Click() {
    emit clicked();
    SendCommand(notifycode::kClicked);
}

// hovered_ is set here too, so the pressed look shows at once even without a prior enter event.
void ICButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    hovered_ = true;
    update();
}

// Repaints only when the pointer crosses the edge, not on every move.
void ICButton::mouseMoveEvent(QMouseEvent* event) {
    bool inside = rect().contains(event->position().toPoint());
    if (inside != hovered_) {
        hovered_ = inside;
        update();
    }
}

void ICButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press that started here (or one cleared by disabling) goes to the base
    // handler.
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    bool inside = rect().contains(event->position().toPoint());
    update();
    // A release outside the button cancels the press without a click.
    if (inside && isEnabled()) Click();
}

void ICButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Keys click at once without the pressed look, and they are consumed even when the
            // button is disabled.
            if (isEnabled()) Click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ICButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ICButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

// Disabling during a press clears it so that the later release does not click; a font change
// alters text metrics, so Layout runs again.
void ICButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    } else if (event->type() == QEvent::FontChange) {
        Layout();
    }
    QWidget::changeEvent(event);
}
