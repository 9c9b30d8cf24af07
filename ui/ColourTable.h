#pragma once
// Colours by name, shared by every panel and view.
//
// A colour is a 24-bit value with red in the low byte (0x00BBGGRR), the form colours take in
// property lists and markup; texts write them as "#RRGGBB". The built-in table gives the
// program's look; the colour set the application loads from "gui.properties" replaces any
// of its entries (and may add names of its own).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Props.h"

using Colour = std::uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int ColourRed(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int ColourGreen(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColourBlue(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// The colour of name: the colour set's entry when it holds a readable one, else the built-in
// table's, else black. Names match without regard to case.
Colour LookupColour(std::string_view name);

// Replaces the colour set with the entries of list (name = colour text). Any thread; the
// application calls it once after loading "gui.properties".
void SetColourSet(const DProps& list);
// A copy of the colour set as it stands (for saving it back).
DProps ColourSet();

// Reads "#RRGGBB", "0xRRGGBB" or a decimal number holding the value itself (red in the low
// byte). Surrounding blanks are allowed. False, out untouched, for anything else.
bool ParseColourText(std::string_view text, Colour& out);
// The colour as "#RRGGBB".
std::string ColourToHtml(Colour colour);

// Per channel x*a + (1-x)*b, rounded half away from zero and clamped to 0..255.
Colour MixColour(Colour a, Colour b, double x);
