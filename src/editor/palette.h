// The palette column: a page of samples, one a row, the heading that names
// the page and flips to the next, and placing new elements.
#pragma once

#include "digital/gate.h"
#include "editor/screen_layout.h"

constexpr int paletteSize = sampleCount;

// The samples on show, by row (nullptr for a row without one), and the page
// they belong to.
struct Palette {
    Gate* samples[paletteSize] = {};
    int page = 0;
};

// The heading of a page: "GATES" for the first, "MORE" for the second.
const char* paletteHeading(int page);

// Creates the samples of palette page `page` down the column, one in the
// row its kind names, and draws them; a row without a sample stays empty.
void createSamples(Palette& palette, int page = 0);
void releaseSamples(Palette& palette);

// Erases the page on show, samples and heading, and shows the next one.
void flipPage(Palette& palette);

// One scan of the palette for a change of the button mask: erases the
// highlight frames and, on a press in edit mode, flips the page (a press on
// the heading) or places a new element (a press on a sample; the wire
// sample starts the wire tool).
void paletteScan(Palette& palette, int mx, int my, int cur);
