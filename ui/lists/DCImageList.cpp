/*
 * Keeps pixmaps of one logical size, set by the first image added since construction or Clear;
 * images of another size are stretched to that size, and Draw paints one by index.
 */
#include "DCImageList.h"

#include <QPainter>

int DCImageList::Add(const QPixmap& image) {
    if (image.isNull()) return -1;
    const QSize size = image.deviceIndependentSize().toSize();
    if (images_.empty()) size_ = size;
    if (size == size_) {
        images_.push_back(image);
    } else {
        // With a pixel ratio of 2, a 16x16 size scales to 32x32 device pixels; the ratio is then
        // set back on the result so it still draws at 16x16.
        QPixmap scaled = image.scaled(size_ * image.devicePixelRatio(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(image.devicePixelRatio());
        images_.push_back(scaled);
    }
    return Count() - 1;
}

void DCImageList::Draw(QPainter& painter, int index, const QPoint& position) const {
    if (index < 0 || index >= Count()) return;
    painter.drawPixmap(position, images_[static_cast<size_t>(index)]);
}

void DCImageList::Clear() {
    images_.clear();
    size_ = QSize();
}
