// The gates that compute expressions: each output a signal of a network of
// gates of the table's combining kinds, shared where two outputs need the
// same gate. A complemented AND or OR becomes a NAND or a NOR, two
// complements cancel, XOR is the table's XOR gate (XNOR complemented),
// constants are folded away, and a gate of more inputs than a gate takes is
// split. With NAND or NOR only, every gate is of that kind, a complement
// being a gate of one input and XOR made of them.
#pragma once

#include <string>
#include <vector>

#include "analysis/expression.h"

enum class GateSet { any, nandOnly, norOnly };

struct NetGate {
    int kind = 0;           // its code in the table of kinds
    std::vector<int> args;  // the signals on its inputs, top pin first
};

struct GateNetwork {
    int inputs = 0;
    // Signal s below `inputs` is switch s; signal inputs + k is gate k. Each
    // gate comes after the gates it takes.
    std::vector<NetGate> gates;
    std::vector<int> outputs;  // the signal of each output

    bool isGate(int signal) const { return signal >= inputs; }
    const NetGate& gateOf(int signal) const { return gates[std::size_t(signal - inputs)]; }
};

// The network for `e`; false with the reason in `error` (an output that is
// constant in a circuit with no input to make it from).
bool networkOf(const Expressions& e, GateSet set, GateNetwork& out, std::string& error);

// The kind of gate of the table that combines as asked and asks for its
// number of inputs (AND, NAND, OR, NOR); the one-input inverter (NOT) for
// `inverter`.
int combiningKind(bool andCombining, bool inverting);
int inverterKind();
// The XOR gate, or the XNOR with `inverting`.
int parityKind(bool inverting);
