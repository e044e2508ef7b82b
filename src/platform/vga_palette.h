// The 16 colours of the screen, shared by every back end that shows or
// writes pixels.
#pragma once

// The colour numbers by name. Colour 0 is the background: drawing in black
// erases.
enum Colour : int {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    lightGrey,
    darkGrey,
    lightBlue,
    lightGreen,
    lightCyan,
    lightRed,
    lightMagenta,
    yellow,
    white,
};

// The standard VGA colours as 0xRRGGBB, in colour-number order.
extern const unsigned vgaPalette[16];

// The colour number whose colour is `rgb` (0xRRGGBB), or -1 if none is.
int vgaColourNumber(unsigned rgb);
