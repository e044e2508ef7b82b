#include "tool/sketch.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

Point at(int x, int y) { return Point{int16_t(x), int16_t(y)}; }

// Rounds to the nearest multiple of 5 by the last digit: 182 gives 180, 183 gives 185 and 188
// gives 190.
int snap5(int x) {
    int r = x % 10;
    return r <= 2 ? x - r : r <= 7 ? x - r + 5 : x - r + 10;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A single quote inside the text closes the quoting, is added escaped, and opens it again.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

// Wires come through here too, so they take element numbers like the rest; lines from raw() do
// not.
void Sketch::record(int kind, int x, int y, int n) {
    lines += std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(n) + "\n";
    ++count;
}

Pins Sketch::gate(int kind, int x, int y, int inputs) {
    const int n = kind == kindNot ? 1 : inputs;
    record(kind, x, y, n);
    Pins p;
    if (kind == kindNot) {
        p.in.push_back(at(x + 15, y));
        p.out = at(x - 10, y);
        return p;
    }
    const int h = 10 * n, tip = (86 * h - 1) / 100;
    for (int i = 0; i < n; ++i) p.in.push_back(at(x + 10, y - h / 2 + 10 * i + 5));
    switch (kind) {
    case kindAnd: p.out = at(x - h / 2 - 5, y); break;
    case kindNand: p.out = at(x - h / 2 - 10, y); break;
    case kindOr:
    case kindXor: p.out = at(snap5(x - tip) - 5, y); break;
    default: p.out = at(snap5(x - tip) - 10, y); break;
    }
    return p;
}

Pins Sketch::clock(int x, int y, int tenths) {
    record(kindClock, x, y, tenths);
    return Pins{at(x - 15, y), {}};
}

Pins Sketch::flipFlop(int kind, int x, int y) {
    const bool jk = kind == kindJkFlipFlop;
    record(kind, x, y, jk ? 3 : 2);
    Pins p{at(x - 15, y), {}};
    if (jk)
        p.in = {at(x + 10, y - 10), at(x + 10, y), at(x + 10, y + 10)};
    else
        p.in = {at(x + 10, y - 5), at(x + 10, y + 5)};
    return p;
}

Pins Sketch::display(int x, int y) {
    record(kindDisplay, x, y, 7);
    Pins p{at(-1, -1), {}};
    for (int i = 0; i < 7; ++i) p.in.push_back(at(x + 10, y - 30 + 10 * i));
    return p;
}

Pins Sketch::sw(int x, int y) {
    record(kindSwitch, x, y, 0);
    return Pins{at(x - 15, y), {}};
}

Pins Sketch::led(int x, int y) {
    record(kindLed, x, y, 1);
    // An LED has no output, so `out` is only a filler; its input is the LED's own position.
    return Pins{at(-1, -1), {at(x, y)}};
}

void Sketch::wire(Point from, Point to) {
    // A connector takes two lines: this record with a zero position, then the two ends.
    record(kindConnector, 0, 0, 1);
    lines += std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
             std::to_string(to.y) + "\n";
}

void Sketch::raw(const std::string& line) { lines += line + "\n"; }

void Sketch::name(int element, const std::string& name) {
    names += "name " + std::to_string(element) + " " + name + "\n";
}

std::string Sketch::text() const { return lines + names; }

void Sketch::save(const std::string& path) const { std::ofstream(path, std::ios::binary) << text(); }

Sketch rippleAdder(int bits) {
    Sketch s;
    Point carry = s.sw(540, 15).out;
    for (int k = 0; k < bits; ++k) {
        const int y = 30 + 100 * k;
        Point a = s.sw(540, y + 10).out, b = s.sw(540, y + 40).out;
        // a xor b as AND(OR, NAND); the NAND's output is reused for the carry.
        Pins o1 = s.gate(kindOr, 450, y + 10), n1 = s.gate(kindNand, 450, y + 40);
        Pins x = s.gate(kindAnd, 380, y + 25);
        Pins o2 = s.gate(kindOr, 300, y + 10), n2 = s.gate(kindNand, 300, y + 40);
        // The carry out is NAND(NAND(a, b), NAND(x, carry)), which is on when a and b are, or when
        // x and the carry are.
        Pins sum = s.gate(kindAnd, 220, y + 25), co = s.gate(kindNand, 220, y + 70);
        s.wire(a, o1.in[0]);
        s.wire(b, o1.in[1]);
        s.wire(a, n1.in[0]);
        s.wire(b, n1.in[1]);
        s.wire(o1.out, x.in[0]);
        s.wire(n1.out, x.in[1]);
        s.wire(x.out, o2.in[0]);
        s.wire(carry, o2.in[1]);
        s.wire(x.out, n2.in[0]);
        s.wire(carry, n2.in[1]);
        s.wire(o2.out, sum.in[0]);
        s.wire(n2.out, sum.in[1]);
        s.wire(n1.out, co.in[0]);
        s.wire(n2.out, co.in[1]);
        s.led(sum.out.x, sum.out.y);
        carry = co.out;
    }
    s.led(carry.x, carry.y);
    return s;
}

ToolRun runTool(const std::vector<std::string>& args) {
    std::string command = quoted(LOGICPAD_TOOL);
    for (const std::string& a : args) command += " " + quoted(a);
    // The names are fixed, so each run overwrites the last one's output in the current directory.
    command += " > tool.out 2> tool.err";
    ToolRun r;
    int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp("tool.out");
    r.err = slurp("tool.err");
    return r;
}
