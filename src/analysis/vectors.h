// Test vectors: a header naming inputs and outputs as the table does (any
// subset, any order, "|" between inputs and outputs), then rows of 0, 1 or
// x, and for an output also "~" (the LED keeps changing). A port is named
// by its position (S1, L2) or by its name. Values stand one a word or
// packed ("01 | 1"); commas separate like blanks, and a header with no "|"
// (as table --csv writes it) takes its switches first, then its LEDs. "#"
// starts a comment that runs to the end of its line. A line whose first
// word is "rule" is an exercise's rule (exercise_rules.h), passed over here.
//
// An input may also be C, one full pulse (see analysis/sequence.h), and a
// line that says only "reset" puts the circuit back to its state after
// loading before the row that follows it; both make the rows a sequence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/ports.h"

// The most a vector file may hold. A truth table of 20 inputs written out
// in full is about 50 MB; past this a file is something else named by
// mistake, and parsing it would cost gigabytes.
constexpr std::size_t largestVectorFile = std::size_t(64) << 20;

struct VectorRow {
    int line = 0;
    std::string inputs;        // '0', '1', 'x' or 'C' per named input
    std::string outputs;       // '0', '1', 'x' or '~' per named output
    bool resetBefore = false;  // a reset line stands between it and the row before
};

// Whether the rows must run in order from the state each leaves: one of
// them pulses an input or follows a reset line.
bool needsSequence(const std::vector<VectorRow>& rows);

struct Vectors {
    // The header's port words as written, inputs first, without the "|".
    std::vector<std::string> words;
    std::vector<std::size_t> inputs;   // switch index (0 for S1) per input column
    std::vector<std::size_t> outputs;  // LED index per output column
    std::vector<VectorRow> rows;
    // Read before any circuit was known from a header without | whose
    // names only a circuit can place: the rows are then not yet split.
    bool sidesOpen = false;
};

// Reads vector text for the circuit with these ports. On a fault returns
// false with "line N: why" in `error`; when the fault is a port the circuit
// lacks ("the circuit has no switch named A (its switches are Cin, X, Y)"),
// that reason alone also goes to `lacking`, if given.
bool parseVectors(const std::string& text, const Ports& ports, Vectors& out, std::string& error,
                  std::string* lacking = nullptr);

// The same for vectors read before any circuit is known, to be checked
// against many: any position up to the store's capacities, and any name, is
// taken. Without "|" a header's names leave its sides to each circuit, and
// the rows are then checked only as far as that allows.
bool parseVectorsForAnyCircuit(const std::string& text, Vectors& out, std::string& error);

// For a circuit with these ports, the vectors that parseVectorsForAnyCircuit
// read from `text` into `anyCircuit`: as parseVectors would read them, but
// only the header is read again unless its sides were left open.
bool vectorsForCircuit(const std::string& text, const Vectors& anyCircuit, const Ports& ports, Vectors& out,
                       std::string& error, std::string* lacking = nullptr);
