/*
 * Renders the embedded SVG into transparent square pixmaps sized in device pixels, and gathers
 * several sizes into one QIcon.
 */
#include "ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource file of a static library is linked only when something names it.
static void InitProgramResources() { Q_INIT_RESOURCE(app); }

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio) {
    InitProgramResources();
    QSvgRenderer renderer(QStringLiteral(":/app/folvane.svg"));
    // Size 32 at ratio 2 gives a 64-pixel square.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    // An SVG that fails to load leaves the pixmap transparent.
    if (!renderer.isValid()) return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}
