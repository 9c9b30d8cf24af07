/*
 * Reads the dialog's language section once, at construction, and answers texts, hints (an entry's
 * comment) and titles with ${type} expanded from that copy. The free functions give the lists
 * their shared fonts, column widths, sort keys and value texts.
 */
#include "views/dups/DupsTexts.h"

#include <QFontMetrics>
#include <cstring>

#include "core/Format.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/UiResources.h"
#include "ui/lists/DCControl.h"

namespace dupsui {

namespace {

constexpr int kImageSize = 24;

}  // namespace

Texts::Texts() { LoadSection(kSection, section_); }

std::string Texts::Text(std::string_view key, std::string_view def) const { return section_.GetString(key, def); }

QString Texts::QText(std::string_view key, std::string_view def) const { return ToQString(Text(key, def)); }

QString Texts::Hint(std::string_view key, std::string_view def) const {
    const char* comment = section_.GetComment(key, nullptr);
    // A missing comment and an empty one both fall back to def.
    return ToQString(comment && *comment ? std::string_view(comment) : def);
}

std::string Texts::WithType(std::string_view key, std::string_view def, std::string_view type) const {
    DProps variables;
    variables.Put("type", type);
    return DParser(variables).ExpandVariables(Text(key, def));
}

QPixmap Image(std::string_view name, qreal devicePixelRatio) {
    const bool icon = !name.empty() && name.front() == 'I';
    // Only names starting with "I" are scaled to a kImageSize square; other names pass an empty
    // size to LoadUiPixmap.
    return LoadUiPixmap(name, devicePixelRatio, icon ? QSize(kImageSize, kImageSize) : QSize());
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
    // Pads by about a tenth of the text's width, at least 12: 80 pixels give 80 + max(12, 8) = 92,
    // and 200 pixels give 200 + 20 = 220.
    return text + std::max(12, (text + 5) / 10);
}

std::string CollationKey(std::string_view text) {
    const std::string source(text);
    std::string key(source.size() * 2 + 16, '\0');
    // strxfrm returns the key's full length even when the buffer is too short, so a result of the
    // buffer size or more calls for a second pass with length + 1 bytes, leaving room for the
    // terminator.
    std::size_t length = std::strxfrm(key.data(), source.c_str(), key.size());
    if (length >= key.size()) {
        key.resize(length + 1);
        length = std::strxfrm(key.data(), source.c_str(), key.size());
    }
    // Drops the terminator and unused room, so that std::string comparison sees only the key
    // bytes.
    key.resize(length);
    return key;
}

std::string SizeText(std::int64_t size) { return FormatValue(valuekind::kSize, size); }

std::string TimeText(std::int64_t fileTime) { return FormatValue(valuekind::kShortDateTime, fileTime); }

}  // namespace dupsui
