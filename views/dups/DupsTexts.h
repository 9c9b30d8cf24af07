#pragma once
// What the areas of the duplicates dialog share: the texts of its language section
// ("dialog.dups", a text's comment being its hint), the look of its lists, and its images.
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

#include "core/Props.h"

class DCControl;

namespace dupsui {

inline constexpr const char* kSection = "dialog.dups";

// The section as loaded when the dialog opened.
class Texts {
public:
    Texts();
    std::string Text(std::string_view key, std::string_view def) const;
    QString QText(std::string_view key, std::string_view def) const;
    // The comment of the entry (its hint), or def.
    QString Hint(std::string_view key, std::string_view def = {}) const;
    // "${type}" of a title replaced.
    std::string WithType(std::string_view key, std::string_view def, std::string_view type) const;
    const DProps& Section() const { return section_; }

private:
    DProps section_;
};

// The program's image of that name (icons, names starting with "I", at 24 x 24).
QPixmap Image(std::string_view name, qreal devicePixelRatio);

// Fonts and colours every list of the dialog takes, and the column widths of its number
// columns measured from sample texts.
void StyleControl(DCControl& control);
int SampleWidth(std::string_view sample);

// A key that orders texts as the process's locale collates them, compared byte by byte.
std::string CollationKey(std::string_view text);

// The size and time texts of the lists.
std::string SizeText(std::int64_t size);
std::string TimeText(std::int64_t fileTime);

}  // namespace dupsui
