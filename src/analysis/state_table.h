// The state-transition table of a circuit with flip-flops: for every
// combination of its switches (clocks aside) and its present state (each
// flip-flop's Q, FF1 first in store order), the next state and the LEDs
// after one pulse of every clock. Each row starts from the state after
// loading with the present state put in (a loop of gates holds nothing
// of its own there), with the switches set, then every clock is pulsed as
// a vector's C pulses it.
#pragma once

#include <string>

#include "analysis/ports.h"

// The most switch and state columns a state table takes, as for a truth
// table's switches.
constexpr std::size_t maxStateTableColumns = 20;

// Why the circuit's state table is too large to make, or empty.
std::string stateTableTooWide(const Ports& ports);

// The table as text: a header "EN FF1 FF2 | FF1+ FF2+ L1 ..." (with
// `csv` commas and no "|") and one row per combination, counting up in
// binary with the first switch the most significant and the state after
// the switches.
std::string stateTableText(Circuit& circuit, const Ports& ports, bool csv);
