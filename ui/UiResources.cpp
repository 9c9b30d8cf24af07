/*
 * Turns the program's named fonts and colours into Qt objects and renders its SVG artwork into
 * pixmaps. NamedFont looks a design up by name, falls back to "normal", builds the QFont through
 * BuildFont and keeps it per name; the two measure classes read QFontMetrics of those fonts.
 * LoadUiPixmap rasterises a resource SVG at the device pixel ratio, and KeyOutColour can then
 * clear a key colour from the result.
 */
#include "UiResources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace {

QFont BuildFont(const FontDesign& design) {
    // The face comes from SubstituteFace rather than the design's own face name, and its family
    // list and weight are set along with it; the pixel size comes from FontPixelSize of the design
    // height.
    FaceSubstitute face = SubstituteFace(design.face, design.weight);
    QFont font(QString::fromStdString(face.family));
    QStringList families;
    for (const std::string& family : face.families) families.append(QString::fromStdString(family));
    font.setFamilies(families);
    font.setPixelSize(FontPixelSize(design.height));
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    font.setItalic(design.italic);
    font.setUnderline(design.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QFont NamedFont(std::string_view name) {
    // Built once per name: views ask for the same few fonts on every paint.
    static std::map<std::string, QFont, std::less<>> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    FontDesign design;
    // A name with no design falls back to "normal", and that font is still cached under the asked
    // name, so later calls skip both lookups.
    if (!FindFontDesign(name, design)) FindFontDesign("normal", design);
    QFont font = BuildFont(design);
    cache.emplace(std::string(name), font);
    return font;
}

QColor ToQColor(Colour colour) { return QColor(ColourRed(colour), ColourGreen(colour), ColourBlue(colour)); }

Colour FromQColor(const QColor& colour) { return MakeColour(colour.red(), colour.green(), colour.blue()); }

QColor NamedColour(std::string_view name) { return ToQColor(LookupColour(name)); }

int FontTextMeasure::TextWidth(std::string_view text) const { return metrics_.horizontalAdvance(ToQString(text)); }

TextMetrics NamedFontMeasure::Measure(std::string_view font, std::string_view text) const {
    QFontMetrics metrics(NamedFont(font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height(), metrics.descent()};
}

// The image is allocated at logical size times ratio: a 24x24 picture at ratio 2 becomes a 48x48
// image that the renderer fills whole, and setting the ratio afterwards makes it paint at 24x24
// logical pixels.
QPixmap LoadUiPixmap(std::string_view name, qreal devicePixelRatio, QSize logicalSize) {
    if (name.empty()) return {};
    QString path = QStringLiteral(":/ui/images/") + ToQString(name) + QStringLiteral(".svg");
    if (!QFile::exists(path)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QSize size = logicalSize.isValid() ? logicalSize : renderer.defaultSize();
    // Ratios below 1 are raised to 1, so the image is never smaller than the logical size.
    if (devicePixelRatio < 1) devicePixelRatio = 1;
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it ends its painting before the image is
        // turned into a pixmap.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

QPixmap KeyOutColour(const QPixmap& pixmap, QColor key) {
    if (pixmap.isNull()) return pixmap;
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so a pixel matches by colour alone, whatever its
    // transparency; a match becomes 0, fully transparent.
    const QRgb keyRgb = key.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == keyRgb) line[x] = 0;
    }
    QPixmap result = QPixmap::fromImage(image);
    // Setting the source's ratio on the result keeps it drawing at the same logical size as the
    // input.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
