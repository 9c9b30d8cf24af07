#include "preview/PictureCanvas.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "preview/PreviewFiles.h"

namespace {

constexpr int kTextLeft = 4;
constexpr int kMinFitHeight = 100;

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

QSize KeptPictureSize(QSize size, int limit) {
    if (limit < 24 || size.isEmpty() || (size.width() <= limit && size.height() <= limit)) return size;
    const double aspect = static_cast<double>(size.width()) / size.height();
    int width = std::min(limit, size.width());
    int height = Round(width / aspect);
    if (height > limit) {
        height = limit;
        width = Round(height * aspect);
    }
    return {std::max(width, 1), std::max(height, 1)};
}

QRect PlacedPictureRect(QSize picture, QSize client) {
    if (picture.isEmpty() || client.isEmpty()) return {};
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    int width = std::min(client.width(), picture.width());
    int height = Round(width / aspect);
    if (client.height() < height && client.height() > kMinFitHeight) {
        height = client.height();
        width = Round(height * aspect);
    }
    return {0, 0, std::max(width, 1), std::max(height, 1)};
}

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void PictureCanvas::SetContent(QImage picture, TagLines lines, QString error) {
    picture_ = std::move(picture);
    lines_ = std::move(lines);
    error_ = std::move(error);
    update();
}

void PictureCanvas::ClearContent() { SetContent(QImage(), {}, QString()); }

void PictureCanvas::SetTextFont(const QFont& font) {
    font_ = font;
    update();
}

QRect PictureCanvas::PictureRect() const { return PlacedPictureRect(picture_.size(), size()); }

void PictureCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    int top = 0;
    if (!picture_.isNull()) {
        const QRect place = PictureRect();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, picture_);
        top = place.bottom() + 1;
    }
    painter.setFont(font_);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    const QFontMetrics metrics(font_);
    if (!error_.isEmpty()) {
        const QRect area(kTextLeft, top + kTextLeft, std::max(width() - 2 * kTextLeft, 1), height());
        const QRect used = painter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, error_);
        painter.setPen(QColor(0x80, 0x20, 0x20));
        painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, error_);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        top = used.bottom() + 1;
    }
    for (const auto& [name, value] : lines_) {
        if (top >= height()) break;
        const QString line = DisplayText(name) + QStringLiteral(": ") + DisplayText(value);
        painter.drawText(QRect(kTextLeft, top, std::max(width() - kTextLeft, 1), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideRight, width() - 2 * kTextLeft));
        top += metrics.height();
    }
}
