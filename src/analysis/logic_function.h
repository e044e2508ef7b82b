// A logic function given cell by cell, as a truth table or a K-map shows
// it: each row of the inputs gives 0, 1 or "don't care". The function of
// each LED comes from a circuit without loops, or from a vector file, where
// an output x is a don't-care and a row the file leaves out is one too (a
// grade checks neither).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/ports.h"
#include "analysis/vectors.h"

enum class Cell : uint8_t { zero, one, dontCare };

struct LogicFunction {
    std::vector<std::string> inputNames;  // the variables, the first the most significant
    std::string name;                     // the output's
    // Row r, counted as the table counts: input i is bit (inputs - 1 - i)
    // of r. Its size is 2 to the number of inputs.
    std::vector<Cell> cells;

    int inputs() const { return int(inputNames.size()); }
    uint32_t rows() const { return uint32_t(cells.size()); }
};

// The most inputs a function is read with: 65,536 rows.
constexpr int maxFunctionInputs = 16;

// The functions the LEDs of the circuit compute, one per LED in port order,
// named by the port labels. Empty, with the reason in `refusal`, when a
// function cannot be given: an LED depends on a feedback loop or on an
// element that holds a state, or there are more than maxFunctionInputs
// switches, or no LED.
std::vector<LogicFunction> circuitFunctions(Circuit& circuit, const Ports& ports, std::string& refusal);

// The functions the outputs of vectors read by parseVectorsForAnyCircuit
// give, named by the header's words. Empty, with the reason in `refusal`,
// when the header does not say which side each port stands on, when there
// are more than maxFunctionInputs inputs, when an output is "~", or when
// two rows give one cell different values.
std::vector<LogicFunction> vectorFunctions(const Vectors& vectors, std::string& refusal);
