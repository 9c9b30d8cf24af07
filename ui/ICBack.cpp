/*
 * Paints an optional picture over the base control background, scaled in proportion to how much
 * the control's width has changed since LoadPicture.
 */
#include "ICBack.h"

#include <QPainter>

#include "UiResources.h"

ICBack::ICBack(QWidget* parent) : ICControl(parent) {}

bool ICBack::LoadPicture(const DProps& props) {
    picture_ = LoadUiPixmap(props.GetString("rsrc"), devicePixelRatioF());
    // The width at load time is the reference for scale 1; e.g. loaded at 400 wide and now 600
    // wide, the picture is drawn 1.5 times its size.
    baseWidth_ = width();
    update();
    return !picture_.isNull();
}

void ICBack::DrawBackground(QPainter& painter, const QRect& rect) {
    ICControl::DrawBackground(painter, rect);
    // A control that was 0 wide at load leaves baseWidth_ at 0, and the picture is never drawn.
    if (picture_.isNull() || baseWidth_ <= 0) return;
    const qreal scale = static_cast<qreal>(width()) / baseWidth_;
    const QSizeF size = picture_.deviceIndependentSize() * scale;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), picture_, QRectF(picture_.rect()));
}
