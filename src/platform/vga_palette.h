// The 16 colours of the screen, shared by every back end that shows or
// writes pixels.
#pragma once

// The standard VGA colours as 0xRRGGBB, in colour-number order.
extern const unsigned vgaPalette[16];

// The colour number whose colour is `rgb` (0xRRGGBB), or -1 if none is.
int vgaColourNumber(unsigned rgb);
