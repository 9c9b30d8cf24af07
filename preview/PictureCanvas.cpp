/*
 * Paints a picture with its tag lines and error text, and computes the sizes pictures are kept and
 * placed at. SetContent, SetTextFont and resizes drop the cached pixmap shown_. paintEvent
 * rebuilds it from picture_ at the size PlacedPictureRect gives, then writes the error and the
 * lines below the picture.
 */
#include "preview/PictureCanvas.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "preview/PreviewFiles.h"

namespace {

constexpr int kTextLeft = 4;
// The picture is shrunk to the room only when that room exceeds this height, so a very short
// window keeps the width-fitted picture instead of a sliver.
constexpr int kMinFitHeight = 100;

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

QSize KeptPictureSize(QSize size, int limit) {
    // Example with limit 1024: 4000x3000 gives width 1024 and height 768. 1000x3000 gives width
    // 1000 and height 3000, which is over the limit, so height becomes 1024 and width
    // round(1024/3) = 341.
    if (limit < 24 || size.isEmpty() || (size.width() <= limit && size.height() <= limit)) return size;
    const double aspect = static_cast<double>(size.width()) / size.height();
    int width = std::min(limit, size.width());
    int height = Round(width / aspect);
    if (height > limit) {
        height = limit;
        width = Round(height * aspect);
    }
    // The minimum of 1 keeps an extreme aspect ratio from rounding a side to zero.
    return {std::max(width, 1), std::max(height, 1)};
}

QRect PlacedPictureRect(QSize picture, QSize client, int linesHeight) {
    if (picture.isEmpty() || client.isEmpty()) return {};
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    // Capped at the picture's own width, so a picture is never enlarged.
    int width = std::min(client.width(), picture.width());
    int height = Round(width / aspect);
    // The tag lines stay in view: a tall picture gives way to them.
    const int room = client.height() - std::max(linesHeight, 0);
    if (room < height && room > kMinFitHeight) {
        height = room;
        width = Round(height * aspect);
    }
    return {0, 0, std::max(width, 1), std::max(height, 1)};
}

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    // paintEvent fills its whole area white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void PictureCanvas::SetContent(QImage picture, TagLines lines, QString error) {
    picture_ = std::move(picture);
    lines_ = std::move(lines);
    error_ = std::move(error);
    // Drops the scaled copy; the next paint rebuilds it from the new picture.
    shown_ = QPixmap();
    update();
}

void PictureCanvas::ClearContent() { SetContent(QImage(), {}, QString()); }

void PictureCanvas::SetTextFont(const QFont& font) {
    font_ = font;
    shown_ = QPixmap();
    update();
}

void PictureCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size can change the placement, so the scaled copy is rebuilt on the next paint.
    shown_ = QPixmap();
}

QRect PictureCanvas::PictureRect() const {
    // Reserves one font line per tag line below the picture.
    return PlacedPictureRect(picture_.size(), size(), static_cast<int>(lines_.size()) * QFontMetrics(font_).height());
}

void PictureCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    int top = 0;
    if (!picture_.isNull()) {
        const QRect place = PictureRect();
        // Scaled once for the size it is shown at; later paints only copy it.
        if (shown_.size() != place.size())
            shown_ = QPixmap::fromImage(picture_.size() == place.size()
                                            ? picture_
                                            : picture_.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawPixmap(place.topLeft(), shown_);
        top = place.bottom() + 1;
    }
    painter.setFont(font_);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    const QFontMetrics metrics(font_);
    if (!error_.isEmpty()) {
        const QRect area(kTextLeft, top + kTextLeft, std::max(width() - 2 * kTextLeft, 1), height());
        // Measured so the tag lines start under the last wrapped line of the error.
        const QRect used = painter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, error_);
        painter.setPen(QColor(0x80, 0x20, 0x20));
        painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, error_);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        top = used.bottom() + 1;
    }
    for (const auto& [name, value] : lines_) {
        // Lines that would start below the window are not drawn.
        if (top >= height()) break;
        const QString line = DisplayText(name) + QStringLiteral(": ") + DisplayText(value);
        painter.drawText(QRect(kTextLeft, top, std::max(width() - kTextLeft, 1), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideRight, width() - 2 * kTextLeft));
        top += metrics.height();
    }
}
