#pragma once
// Text measures with fixed metrics, so layout tests do not depend on installed fonts.
#include <map>
#include <string>
#include <string_view>

#include "ui/Markup.h"
#include "core/Format.h"

inline int CountChars(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Every character is charWidth pixels wide.
class FixedWidthMeasure : public ITextMeasure {
public:
    explicit FixedWidthMeasure(int charWidth) : charWidth_(charWidth) {}
    int TextWidth(std::string_view text) const override { return CountChars(text) * charWidth_; }

private:
    int charWidth_;
};

// Per font: character width, line height and descent. Unknown fonts measure as "normal".
class FakeMarkupMeasure : public IMarkupMeasure {
public:
    FakeMarkupMeasure() {
        fonts_["normal"] = {7, 16, 4};
        fonts_["bold"] = {8, 16, 4};
        fonts_["big"] = {10, 30, 7};
    }
    TextMetrics Measure(std::string_view font, std::string_view text) const override {
        auto found = fonts_.find(std::string(font));
        const TextMetrics& metrics = found != fonts_.end() ? found->second : fonts_.at("normal");
        return {CountChars(text) * metrics.width, metrics.height, metrics.descent};
    }
    std::map<std::string, TextMetrics> fonts_;  // width here is per character
};
