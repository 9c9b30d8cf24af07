/*
 * Turns colour names and colour text into colour values. A name is first looked up in a
 * process-wide set of named texts, kept in a DProps behind a mutex and parsed on each lookup; it
 * then falls back to a built-in table, and an unknown name gives 0. Text may be "#" or "0x"
 * followed by six hex digits, or a decimal value of at most 24 bits. Colours can also be written
 * as HTML hex and mixed by weight.
 */
#include "ColourTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/Format.h"

namespace {

struct NamedColour {
    const char* name;
    Colour colour;
};

// Searched in order with NamesEqual once the current set has no usable entry for a name.
constexpr NamedColour kBuiltInColours[] = {
    {"panel.back", MakeColour(0xE8, 0xEC, 0xF6)},
    {"panel.border", MakeColour(0xBB, 0xB0, 0xE1)},
    {"panel.text", MakeColour(0x3C, 0x28, 0x78)},
    {"message.back", MakeColour(0xFF, 0xFF, 0xF0)},
    {"message.border", MakeColour(0xFF, 0xAE, 0x1A)},
    {"splash.back", MakeColour(0xFF, 0xFE, 0xEA)},
    {"report.back", MakeColour(0xD1, 0xE8, 0xFF)},
    {"window.border", MakeColour(0x64, 0x64, 0x64)},
    {"window.comment", MakeColour(0x80, 0x80, 0x80)},
};

// Function-local statics are made on first use, so lookups work even from other static
// initialisers.
std::mutex& ColourSetMutex() {
    static std::mutex mutex;
    return mutex;
}

DProps& ColourSetList() {
    static DProps list;
    return list;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly six digits, two per channel: "3F" gives 3 * 16 + 15 = 63. One bad digit rejects
// the whole text and leaves out untouched.
bool ParseHexRgb(std::string_view digits, Colour& out) {
    if (digits.size() != 6) return false;
    int value[6];
    for (size_t i = 0; i < 6; ++i) {
        value[i] = HexDigit(digits[i]);
        if (value[i] < 0) return false;
    }
    out = MakeColour(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
    return true;
}

// Any byte at or below 32 counts as blank, control characters included. The unsigned cast keeps
// bytes above 127 from being read as negative and trimmed.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

}  // namespace

bool ParseColourText(std::string_view text, Colour& out) {
    text = TrimBlanks(text);
    if (text.empty()) return false;
    if (text.front() == '#') return ParseHexRgb(text.substr(1), out);
    // "0x" alone fails the size check, falls into the decimal loop and is rejected at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return ParseHexRgb(text.substr(2), out);
    // A decimal platform value: digits only, and no more than 24 bits.
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so an over-long number stops at once and cannot overflow:
        // "16777216" fails only on its last digit.
        if (value > 0xFFFFFF) return false;
    }
    out = static_cast<Colour>(value);
    return true;
}

std::string ColourToHtml(Colour colour) {
    char buffer[8];
    // Eight bytes fit "#", six digits and the terminator, since each channel of 0 to 255 prints as
    // exactly two digits.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
    return buffer;
}

Colour LookupColour(std::string_view name) {
    {
        // The lock covers only the set lookup. A set entry that fails to parse falls through to
        // the built-in table.
        std::lock_guard guard(ColourSetMutex());
        Colour fromSet = 0;
        if (const char* text = ColourSetList().Get(name); text && ParseColourText(text, fromSet)) return fromSet;
    }
    for (const NamedColour& entry : kBuiltInColours)
        if (NamesEqual(entry.name, name)) return entry.colour;
    return 0;
}

void SetColourSet(const DProps& list) {
    std::lock_guard guard(ColourSetMutex());
    // Assign replaces the whole set instead of merging with it.
    ColourSetList().Assign(list);
}

DProps ColourSet() {
    std::lock_guard guard(ColourSetMutex());
    // Returns a copy taken under the lock, so callers never read the shared list while it changes.
    return ColourSetList();
}

Colour MixColour(Colour a, Colour b, double x) {
    // x weights a and 1 - x weights b: at 0.85, channels of 200 and 100 give 170 + 15 = 185.
    // Halves round away from zero, so 100.5 gives 101, and the clamp keeps weights outside 0 to 1
    // within a channel's range.
    auto channel = [x](int ca, int cb) {
        auto mixed = RoundHalfAway(x * ca + (1.0 - x) * cb);
        return static_cast<int>(std::clamp<std::int64_t>(mixed, 0, 255));
    };
    return MakeColour(channel(ColourRed(a), ColourRed(b)), channel(ColourGreen(a), ColourGreen(b)),
                      channel(ColourBlue(a), ColourBlue(b)));
}
