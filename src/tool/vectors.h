// Test vectors: a header naming inputs and outputs as the table does (any
// subset, any order, "|" between inputs and outputs), then rows of 0, 1 or
// x, and for an output also "~" (the LED keeps changing). Values stand one a
// word or packed ("01 | 1"); commas separate like blanks, and a header with
// no "|" (as table --csv writes it) takes its switches first, then its LEDs.
// "#" starts a comment that runs to the end of its line.
#pragma once

#include <string>
#include <vector>

struct VectorRow {
    int line = 0;
    std::string inputs;   // '0', '1' or 'x' per named input
    std::string outputs;  // '0', '1', 'x' or '~' per named output
};

struct Vectors {
    std::vector<std::size_t> inputs;   // switch index (0 for S1) per input column
    std::vector<std::size_t> outputs;  // LED index per output column
    std::vector<VectorRow> rows;
};

// Reads vector text for a circuit with the given numbers of switches and
// LEDs. On a fault returns false with "line N: why" in `error`.
bool parseVectors(const std::string& text, std::size_t switches, std::size_t leds, Vectors& out, std::string& error);

// The same for vectors read before any circuit is known, to be checked
// against many: any name up to the store's capacities is taken.
bool parseVectorsForAnyCircuit(const std::string& text, Vectors& out, std::string& error);

// Why the vectors do not fit a circuit of that many switches and LEDs
// ("the vectors name S3, which the circuit lacks (it has S1 to S2)"), or
// empty when they fit.
std::string missingPort(const Vectors& vectors, std::size_t switches, std::size_t leds);
