// Test vectors: a header naming inputs and outputs as the table does (any
// subset, any order, "|" between inputs and outputs), then rows of 0, 1 or
// x. "#" starts a comment that runs to the end of its line.
#pragma once

#include <string>
#include <vector>

struct VectorRow {
    int line = 0;
    std::string inputs;   // '0', '1' or 'x' per named input
    std::string outputs;  // '0', '1' or 'x' per named output
};

struct Vectors {
    std::vector<std::size_t> inputs;   // switch index (0 for S1) per input column
    std::vector<std::size_t> outputs;  // LED index per output column
    std::vector<VectorRow> rows;
};

// Reads vector text for a circuit with the given numbers of switches and
// LEDs. On a fault returns false with "line N: why" in `error`.
bool parseVectors(const std::string& text, std::size_t switches, std::size_t leds, Vectors& out, std::string& error);
