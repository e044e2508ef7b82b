// The palette column: a page of samples, one a row, and placing new
// elements.
#pragma once

#include "digital/gate.h"
#include "editor/screen_layout.h"

constexpr int paletteSize = sampleCount;

// Creates the samples of palette page `page` down the column, one in the
// row its kind names, and draws them; a row without a sample stays empty
// (nullptr).
void createSamples(Gate* m_gate[paletteSize], int page = 0);
void releaseSamples(Gate* m_gate[paletteSize]);

// One scan of the palette for a change of the button mask: erases the
// highlight frames and, on a press over a sample in edit mode, places a new
// element (or starts the wire tool).
void paletteScan(Gate* m_gate[paletteSize], int mx, int my, int cur);
