// The circuit's inputs and outputs as the tool names them: the switches S1,
// S2, ... and the LEDs L1, L2, ..., numbered in screen order of their
// anchors (top to bottom, then left to right, then store order). A clock
// counts as a switch, a display as seven LEDs, its segments a to g in that
// order at its place among the LEDs. A switch or an LED that has a name is
// shown by it (a display's segments by its name and the segment's letter,
// Ha to Hg), as long as that name is its alone among the ports and cannot
// be read as a position (S2, L10): so whatever the tool writes reads back
// as the same ports. S1 and L1 by position stay valid for every port.
#pragma once

#include <string>
#include <vector>

#include "analysis/circuit_check.h"
#include "circuit/circuit.h"
#include "digital/gate.h"

// An output column: an LED, or one segment of a display.
struct OutputPort {
    Gate* element = nullptr;
    int segment = -1;  // -1 for an LED; 0 to 6 for a display's a to g

    // The level the last evaluation pass left there.
    int level() const { return segment < 0 ? element->value : segmentLit(element->value, segment); }
    // Its own name: an LED's, or its display's with the segment's letter
    // after it; empty when the element has none.
    std::string name() const;
};

struct Ports {
    std::vector<Switch*> inputs;      // inputs[i] is S(i+1)
    std::vector<OutputPort> outputs;  // outputs[i] is L(i+1)
    // What the tool shows for each: its name, or S(i+1) and L(i+1).
    std::vector<std::string> inputLabels, outputLabels;
    // The flip-flops in store order, the circuit's state, shown as FF1,
    // FF2, ... since a flip-flop takes no name (and an LED on a Q is often
    // named Q0, Q1, ...).
    std::vector<Gate*> flipFlops;
    std::vector<std::string> stateLabels;
};

// The ports of the circuit.
Ports namePorts(const Circuit& circuit);

inline std::string inputName(std::size_t i) { return "S" + std::to_string(i + 1); }
inline std::string stateName(std::size_t i) { return "FF" + std::to_string(i + 1); }
inline std::string outputName(std::size_t i) { return "L" + std::to_string(i + 1); }

// "Cin, X, Y": the labels joined by commas.
std::string labelList(const std::vector<std::string>& labels);

// Why a circuit gives the tool nothing to work on: neither switches nor
// LEDs (an empty file, or a text that is not a circuit). Empty otherwise.
std::string portlessReason(const Ports& ports);

// Why the rows of a circuit cannot be told from its switches alone: it has a
// flip-flop, whose state each row would have to carry from the one before.
// Empty for a circuit without one.
std::string flipFlopReason(const Circuit& circuit);

// Whether the circuit keeps state from one row to the next by itself: it
// has a flip-flop or a clock.
bool holdsState(const Circuit& circuit);

// The most output columns a circuit can have: every entry of the LED list a
// display.
constexpr std::size_t maxOutputColumns = std::size_t(maxLeds) * displaySegments;
