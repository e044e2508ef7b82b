// The program's own 8 x 8 bitmap font for the printable ASCII characters.
#pragma once

#include <cstdint>

constexpr int fontWidth = 8;
constexpr int fontHeight = 8;

// Eight rows, top first; bit 7 of a row is the glyph's leftmost pixel.
// Characters outside 32 to 126 come back as a blank glyph.
const uint8_t* glyphRows(unsigned char ch);
