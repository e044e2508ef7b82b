// The circuit's inputs and outputs as the tool names them: the switches S1,
// S2, ... and the LEDs L1, L2, ..., numbered in screen order of their
// anchors (top to bottom, then left to right, then store order). A switch
// or an LED that has a name is shown by it, as long as that name is its
// alone among the ports and cannot be read as a position (S2, L10): so
// whatever the tool writes reads back as the same ports. S1 and L1 by
// position stay valid for every port.
#pragma once

#include <string>
#include <vector>

#include "analysis/circuit_check.h"
#include "digital/gate.h"

class Circuit;

struct Ports {
    std::vector<Switch*> inputs;  // inputs[i] is S(i+1)
    std::vector<Led*> outputs;    // outputs[i] is L(i+1)
    // What the tool shows for each: its name, or S(i+1) and L(i+1).
    std::vector<std::string> inputLabels, outputLabels;
};

// The ports of the circuit.
Ports namePorts(const Circuit& circuit);

inline std::string inputName(std::size_t i) { return "S" + std::to_string(i + 1); }
inline std::string outputName(std::size_t i) { return "L" + std::to_string(i + 1); }

// "Cin, X, Y": the labels joined by commas.
std::string labelList(const std::vector<std::string>& labels);

// Why a circuit gives the tool nothing to work on: neither switches nor
// LEDs (an empty file, or a text that is not a circuit). Empty otherwise.
std::string portlessReason(const Ports& ports);
