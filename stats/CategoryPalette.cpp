/*
 * Turns a (hue, shade) pair or a running association count into a 24-bit colour taken from fixed
 * tables. CategoryColour reads a palette row directly for shades 0 to 3. For any other shade it
 * blends the row-3 entry of the hue's column with white, one byte at a time. AssociationColour
 * cycles through its own 12 entries.
 */
#include "CategoryPalette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHues = 12;

constexpr std::uint32_t kPalette[4][kHues] = {
    {0x5B036B, 0x5F0839, 0x641C0A, 0x743F02, 0x737300, 0x3C6C00, 0x2D7C40, 0x0D99A4, 0x08699E, 0x08509B,
     0x1C2D98, 0x050391},
    {0x730F85, 0x771D4B, 0x802F18, 0x905004, 0x8E8F00, 0x4D8800, 0x359955, 0x14BDCA, 0x1687C3, 0x1A68C1,
     0x2D31BB, 0x1711B9},
    {0x8F22A5, 0x94315B, 0x984120, 0xB26909, 0xADAE00, 0x61A500, 0x47BD70, 0x1DEEFB, 0x22A5F7, 0x2683F2,
     0x3E42ED, 0x241BEC},
    {0xB37FBE, 0xB26F84, 0xAD6557, 0xC58B5E, 0xC6C557, 0x97C166, 0x8DD6AE, 0x85F3F9, 0x7CC6FA, 0x76A8F4,
     0x7A90F4, 0x727CF4},
};

constexpr std::uint32_t kAssociationColours[kHues] = {
    0x3A6BFC, 0x3A9BFC, 0x3ACCFC, 0x3AFCCC, 0x3AFC6B, 0x9BFC3A,
    0xFC9B3A, 0xFC3A3A, 0xFC3A9B, 0x9B3AFC, 0x403AFC, 0x6BD5FC,
};

// x * channel + (1 - x) * white, rounded half away from zero, clamped to a byte.
std::uint32_t BlendChannelWithWhite(std::uint32_t channel, double x) {
    const double value = (1.0 - x) * 255.0 + x * static_cast<double>(channel);
    // The clamp is needed for shades outside 0..10. Shade 4 gives x = 0.6, so channel 128 becomes
    // 0.4*255 + 0.6*128 = 178.8, rounded to 179. Shade 12 gives x = -0.2, so channel 0 becomes 306
    // and is clamped to 255. Shade -1 gives x = 1.1, so channel 0 becomes -25.5, rounded to -26
    // and clamped to 0.
    const double rounded = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    return static_cast<std::uint32_t>(std::clamp(rounded, 0.0, 255.0));
}

}  // namespace

std::uint32_t CategoryColour(int hue, int shade) {
    // The remainder keeps the sign of the dividend; a negative hue counts from the end.
    int column = hue % kHues;
    // Example: hue -1 gives -1 % 12 = -1, which wraps to column 11.
    if (column < 0) column += kHues;
    if (shade >= 0 && shade <= 3) return kPalette[shade][column];
    const std::uint32_t base = kPalette[3][column];
    const double x = 1.0 - shade * 0.1;
    std::uint32_t colour = 0;
    // Shifts 0, 8 and 16 cover the three colour bytes, so the top byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8)
        colour |= BlendChannelWithWhite((base >> shift) & 0xFF, x) << shift;
    return colour;
}

std::uint32_t AssociationColour(std::int64_t n) {
    // Wraps a negative n the same way as hue does, so n = -13 picks entry 11.
    std::int64_t index = n % kHues;
    if (index < 0) index += kHues;
    return kAssociationColours[index];
}
