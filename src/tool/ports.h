// The circuit's inputs and outputs as the tool names them: the switches S1,
// S2, ... and the LEDs L1, L2, ..., numbered in screen order of their
// anchors (top to bottom, then left to right, then store order).
#pragma once

#include <string>
#include <vector>

#include "digital/gate.h"

class Circuit;

struct Ports {
    std::vector<Switch*> inputs;  // inputs[i] is S(i+1)
    std::vector<Led*> outputs;    // outputs[i] is L(i+1)
};

// The ports of the circuit in the editor's store.
Ports namePorts(const Circuit& circuit);

inline std::string inputName(std::size_t i) { return "S" + std::to_string(i + 1); }
inline std::string outputName(std::size_t i) { return "L" + std::to_string(i + 1); }

// Why a circuit gives the tool nothing to work on: neither switches nor
// LEDs (an empty file, or a text that is not a circuit). Empty otherwise.
std::string portlessReason(const Ports& ports);
