#include "views/dups/DupsTexts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "core/Format.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/UiResources.h"
#include "ui/lists/DCControl.h"

namespace dupsui {

namespace {

constexpr int kImageSize = 24;
const QColor kInk(0x2F, 0x6D, 0xB5);

// Drawings on a transparent 24 x 24 square, in the blue of the program's artwork.
QPixmap Drawn(std::string_view name, qreal ratio) {
    QPixmap pixmap(QSize(kImageSize, kImageSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    if (name == "BMOVEDN24" || name == "BMOVEUP24") {
        const bool down = name == "BMOVEDN24";
        for (int offset : {0, 7}) {
            const qreal y = down ? 6 + offset : 18 - offset;
            const qreal tip = down ? y + 5 : y - 5;
            painter.drawPolyline(QPolygonF({QPointF(6, y), QPointF(12, tip), QPointF(18, y)}));
        }
    } else if (name == "BBROW24") {
        QPainterPath folder;
        folder.moveTo(3, 7);
        folder.lineTo(9, 7);
        folder.lineTo(11, 9);
        folder.lineTo(21, 9);
        folder.lineTo(21, 19);
        folder.lineTo(3, 19);
        folder.closeSubpath();
        painter.setBrush(QColor(0xDC, 0xE8, 0xF6));
        painter.drawPath(folder);
        painter.drawLine(QPointF(9, 14), QPointF(16, 14));
        painter.drawPolyline(QPolygonF({QPointF(13.5, 11.5), QPointF(16, 14), QPointF(13.5, 16.5)}));
    } else if (name == "IHASH24") {
        painter.drawLine(QPointF(9, 4), QPointF(7, 20));
        painter.drawLine(QPointF(17, 4), QPointF(15, 20));
        painter.drawLine(QPointF(4, 9), QPointF(20, 9));
        painter.drawLine(QPointF(4, 15), QPointF(20, 15));
    } else {
        return {};
    }
    return pixmap;
}

}  // namespace

Texts::Texts() { LoadSection(kSection, section_); }

std::string Texts::Text(std::string_view key, std::string_view def) const { return section_.GetString(key, def); }

QString Texts::QText(std::string_view key, std::string_view def) const { return ToQString(Text(key, def)); }

QString Texts::Hint(std::string_view key, std::string_view def) const {
    const char* comment = section_.GetComment(key, nullptr);
    return ToQString(comment && *comment ? std::string_view(comment) : def);
}

std::string Texts::WithType(std::string_view key, std::string_view def, std::string_view type) const {
    DProps variables;
    variables.Put("type", type);
    return DParser(variables).ExpandVariables(Text(key, def));
}

QPixmap Image(std::string_view name, qreal devicePixelRatio) {
    const bool icon = !name.empty() && name.front() == 'I';
    QPixmap pixmap = LoadUiPixmap(name, devicePixelRatio, icon ? QSize(kImageSize, kImageSize) : QSize());
    return pixmap.isNull() ? Drawn(name, devicePixelRatio) : pixmap;
}

void StyleControl(DCControl& control) {
    DProps& settings = control.Settings();
    settings.Put("font.list", "list.2");
    settings.Put("font.tree", "list.2");
    settings.Put("font.head", "buttNorm");
    settings.Put("font.ctrl.head", "font.1");
    settings.Put("font.ctrl.text", "font.1");
}

int SampleWidth(std::string_view sample) {
    const int text = QFontMetrics(NamedFont("list.2")).horizontalAdvance(ToQString(sample));
    return text + std::max(12, (text + 5) / 10);
}

std::string CollationKey(std::string_view text) {
    const std::string source(text);
    std::string key(source.size() * 2 + 16, '\0');
    std::size_t length = std::strxfrm(key.data(), source.c_str(), key.size());
    if (length >= key.size()) {
        key.resize(length + 1);
        length = std::strxfrm(key.data(), source.c_str(), key.size());
    }
    key.resize(length);
    return key;
}

std::string SizeText(std::int64_t size) { return FormatValue(valuekind::kSize, size); }

std::string TimeText(std::int64_t fileTime) { return FormatValue(valuekind::kShortDateTime, fileTime); }

}  // namespace dupsui
