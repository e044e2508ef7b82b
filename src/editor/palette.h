// The palette column: one sample of each kind, and placing new elements.
#pragma once

#include "digital/gate.h"
#include "editor/screen_layout.h"

constexpr int paletteSize = sampleCount;

// Creates the eight samples down the palette column and draws them.
void createSamples(Gate* m_gate[paletteSize]);
void releaseSamples(Gate* m_gate[paletteSize]);

// One scan of the palette for a change of the button mask: erases the
// highlight frames and, on a press over a sample in edit mode, places a new
// element (or starts the wire tool).
void paletteScan(Gate* m_gate[paletteSize], int mx, int my, int cur);
