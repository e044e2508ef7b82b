// Circuit files for the tool's tests, built from a readable description:
// place elements, then wire an output pin to an input pin. The pins are
// worked out here from the element geometry, independently of the program's
// own pin code, so a file says what the test meant.
#pragma once

#include <string>
#include <vector>

#include "digital/gate.h"

struct Pins {
    Point out;
    std::vector<Point> in;
};

class Sketch {
public:
    // And, Nand, Or, Nor, Xor, Xnor with `inputs` pins; Not always has one.
    Pins gate(int kind, int x, int y, int inputs = 2);
    Pins sw(int x, int y);
    Pins led(int x, int y);
    // A clock with a half period of `tenths` tenths of a second.
    Pins clock(int x, int y, int tenths);
    // A D, T or JK flip-flop: its pins top first (D or T, then the clock;
    // J, the clock, K).
    Pins flipFlop(int kind, int x, int y);
    // A seven-segment display: the pins of segments a to g, top first.
    Pins display(int x, int y);
    // A wire whose start (its input end) is `from` and end is `to`.
    void wire(Point from, Point to);
    // A record written as is, for files the loader must pass over.
    void raw(const std::string& line);
    // Names element `element` (counting the placed elements from 1),
    // written after all the records as "name N NAME".
    void name(int element, const std::string& name);

    std::string text() const;
    int elements() const { return count; }
    void save(const std::string& path) const;

private:
    void record(int kind, int x, int y, int n);
    std::string lines, names;
    int count = 0;
};

// A 4-bit ripple-carry adder: carry in S1, then a0 b0 a1 b1 ... as S2..S9
// (top to bottom); sums L1..L4 and carry out L5.
Sketch rippleAdder(int bits = 4);

// What the tool printed and how it ended.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs the built logicpad-tool with `args` in the current directory.
ToolRun runTool(const std::vector<std::string>& args);
