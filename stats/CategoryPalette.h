#pragma once
// Colours of statistics categories in diagrams. Colours are 24-bit values with red in the
// low byte (0x00BBGGRR).
#include <cstdint>

// The category colour of (hue, shade): hue is taken modulo 12; shades 0..3 are the rows of
// the palette, darkest first; any other shade blends the lightest row with white, keeping
// (1 - shade / 10) of the colour (shade 4 keeps 60 %, shade 8 keeps 20 %).
std::uint32_t CategoryColour(int hue, int shade);

// The colour of the n-th association category met by the program (n modulo 12).
std::uint32_t AssociationColour(std::int64_t n);
