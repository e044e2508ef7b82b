// Settling one row of a circuit by the editor's own evaluation passes.
//
// A row starts from the state right after loading: every element's value 0
// and every visited marker 0, with the switches set. Passes are made, as run
// mode makes them, until one changes no element's value. A circuit that has
// not settled after 4 x (elements) + 4 passes gets as many passes again, and
// an LED that took both values in them is shown as '~'.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/ports.h"

class Settler {
public:
    // The rows are settled on the elements of `circuit`.
    Settler(Circuit& circuit, const Ports& ports);

    // inputs[i] is S(i+1), 0 or 1; outputs[i] becomes L(i+1) as '0', '1' or
    // '~'.
    void settle(const std::vector<char>& inputs, std::vector<char>& outputs);

    // The state right after loading: every value, visited marker and seen
    // clock edge cleared.
    void restart();

    // Passes from the state the circuit is in, with whatever its switches
    // are set to, as settle makes them; outputs as settle gives them.
    void settleHere(std::vector<char>& outputs);

    // Passes allowed before a row counts as unsettled.
    int passLimit() const;

private:
    // True when a pass left every element's value as it found it.
    bool passChangedNothing();

    Circuit& circuit;
    Ports ports;
    std::vector<int16_t> before;
    std::vector<uint8_t> seen;  // per LED: bit 0 took 0, bit 1 took 1
};
