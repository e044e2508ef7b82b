// A run of vectors drawn as a waveform picture, for people without a
// waveform viewer: one screen of the program's size and colours, a trace
// per switch, clock, flip-flop and LED, the steps from left to right.
#pragma once

#include <string>
#include <vector>

#include "analysis/ports.h"
#include "analysis/sequence.h"

// Where the picture puts things, for the tests that read it back.
struct WaveLayout {
    static constexpr int labelWidth = 80;  // the traces start here
    static constexpr int rowHeight = 16;
    static constexpr int top = 4;
    static constexpr int high = 3, low = 12;  // a trace's 1 and 0, from its row's top
    static constexpr int minStepWidth = 4, maxStepWidth = 32;

    int stepWidth = 0;  // pixels a step takes
    int steps = 0;      // the steps drawn: the first ones, as many as fit
    int signals = 0;    // the traces drawn: the first ones, as many as fit

    // The x of the middle of step t and the y of signal i's level.
    int middle(int t) const { return labelWidth + t * stepWidth + stepWidth / 2; }
    int levelY(int i, bool one) const { return top + i * rowHeight + (one ? high : low); }
};

// The layout for this many signals and steps.
WaveLayout waveLayout(std::size_t signals, std::size_t steps);

// The picture as PNG bytes; false when it cannot be encoded. Says in
// `cut` what did not fit ("the first 140 of 300 steps"), or leaves it empty.
bool drawWaves(const Ports& ports, const std::vector<WaveStep>& steps, std::string& png, std::string& cut);
