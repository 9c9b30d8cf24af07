#pragma once
// The drawing base every window shares: named fonts, named colours, text measures in those
// fonts, and the program's own images. Interface thread only (fonts and pixmaps need the
// application object).
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

#include "ColourTable.h"
#include "FontTable.h"
#include "Markup.h"
#include "core/Format.h"

// The application font of that name ("normal", "font.1b", "buttNorm" ...), on its free
// stand-in face. An unknown name gives "normal".
QFont NamedFont(std::string_view name);

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);
// LookupColour as a QColor.
QColor NamedColour(std::string_view name);

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// Widths in one font, for FitText and the word-dropping fit of one-line texts.
class FontTextMeasure : public ITextMeasure {
public:
    explicit FontTextMeasure(const QFont& font) : metrics_(font) {}
    int TextWidth(std::string_view text) const override;

private:
    QFontMetrics metrics_;
};

// Markup measure over the named fonts.
class NamedFontMeasure : public IMarkupMeasure {
public:
    TextMetrics Measure(std::string_view font, std::string_view text) const override;
};

// The program's artwork by resource name ("BPLUS24", "ISYNC24" ...): drawn from its SVG at
// the device pixel ratio, so it stays crisp on dense screens. logicalSize, when valid,
// replaces the picture's own size. A null pixmap when there is no such picture.
QPixmap LoadUiPixmap(std::string_view name, qreal devicePixelRatio, QSize logicalSize = QSize());
// Turns every pixel of the key colour transparent (bitmaps whose top-left pixel marks their
// background).
QPixmap KeyOutColour(const QPixmap& pixmap, QColor key);
