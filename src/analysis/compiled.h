// A faster way to the same rows for circuits in which no LED depends on a
// feedback loop and no flip-flop keeps a state.
//
// Without a loop, the first evaluation pass from the post-load state gives
// every element an LED asks for its value from inputs that are already
// final, and the second pass repeats it and changes nothing, so the row is
// settled and each LED shows the plain AND/OR/NOT/XOR function of the
// switches over the input lists. That function is computed here for 64 rows
// at once, one bit per row, with the elements in dependency order; a
// display's segments are seven such outputs. The tests compare it row by
// row with the evaluation passes.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/ports.h"

class CompiledCircuit {
public:
    // False, leaving the object unusable, when an LED depends on a loop or
    // the circuit has a flip-flop.
    bool compile(const Ports& ports);

    // inputs[i]: bit r is S(i+1) in row r. outputs[j] gets L(j+1) likewise.
    void evaluate(const std::vector<uint64_t>& inputs, std::vector<uint64_t>& outputs);

private:
    enum class Rule : uint8_t { andCombining, orCombining, parity, pinParity };
    struct Step {
        uint64_t invert;                    // all ones for a kind that inverts, else 0
        uint32_t firstSource, sourceCount;  // a range of `sources`
        Rule rule;
    };

    // An XOR step's value: the parity of its pins.
    uint64_t parityOf(const Step& s, const uint32_t* src) const;

    std::size_t switches = 0;
    std::vector<Step> steps;        // step k computes slot switches + k
    std::vector<uint32_t> sources;  // slots
    // For a parity step whose pins have several sources: each source's pin,
    // the sources in pin order.
    std::vector<uint8_t> sourcePins;
    std::vector<uint32_t> ledSlots;
    std::vector<uint64_t> slots;
};
