// A network of gates laid out as a circuit the editor opens: the switches
// in a column on the right, named and in the order of the inputs from the
// top; the LEDs in a column on the left, named, in the order of the
// outputs; the gates between them in columns by depth, a gate one column
// left of the deepest gate it takes. Every connection is a wire: a gate's
// output runs left to a rail of its own, an upright wire in the gap to the
// left of its column, and each input it feeds is a level wire from that
// rail to the pin. Each gate takes the free place nearest the middle of
// its sources, where none of its wires runs along another or through a
// gate; every pin lies on the 5-pixel grid and everything inside the work
// area.
#pragma once

#include <string>
#include <vector>

#include "analysis/gate_network.h"
#include "circuit/circuit.h"

// The words of the ports: a name, given to the switch or LED, or a position
// (S2, L1), which the port then takes, unnamed.
struct BuildPorts {
    std::vector<std::string> inputs, outputs;
};

// Where the circuit may lie, as the editor's screen has it: the work area
// from (0, 0) to (right, bottom), and how wide a name's letter is drawn.
struct BuildArea {
    int right = 0, bottom = 0;
    int letterWidth = 0;
};

struct BuiltCircuit {
    Circuit circuit;
    std::vector<std::string> notes;  // what the caller should be told: inputs left out as unused
};

// Lays out `net`; false with the reason in `error` when it does not fit
// into a circuit's 200 elements or onto the work area, or a port's word
// cannot stand for it.
bool buildCircuit(const GateNetwork& net, const BuildPorts& ports, const BuildArea& area, BuiltCircuit& out,
                  std::string& error);
