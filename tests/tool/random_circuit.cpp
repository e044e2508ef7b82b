#include "tool/random_circuit.h"

#include <cstdlib>
#include <random>
#include <string>

namespace {

class Builder {
public:
    Builder(unsigned seed, Sketch& s) : rng(seed), s(s) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A point that no pin uses: x = column + 50 lies between the columns'
    // pins, and each point is handed out once.
    Point freePoint(int column) { return Point{int16_t(column + 50), int16_t(10 + 5 * (spare++ % 85))}; }

    // Feeds `pin` from a random earlier output: directly, through a chain
    // of two wires, or (now and then) from nothing at all.
    void feed(Point pin, const std::vector<Point>& sources, int column) {
        const int how = pick(8);
        if (how == 0) {
            s.wire(freePoint(column), pin);
            return;
        }
        Point from = sources[std::size_t(pick(int(sources.size())))];
        if (how == 1) {
            Point mid = freePoint(column);
            s.wire(from, mid);
            s.wire(mid, pin);
            return;
        }
        s.wire(from, pin);
    }

    std::mt19937 rng;
    Sketch& s;
    int spare = 0;
};

}  // namespace

Sketch randomCircuit(unsigned seed, int switches, bool secondPage) {
    Sketch s;
    Builder b(seed, s);
    // The second page's gates take the place of some of the first's.
    const int kinds[] = {kindAnd, kindNand, kindOr, kindNor, kindNot, kindXor, kindXnor};
    std::vector<Point> sources;
    for (int i = 0; i < switches; ++i) sources.push_back(s.sw(540, 20 + 40 * i).out);
    std::vector<Point> outputs;
    for (int column : {440, 340, 240}) {
        std::vector<Point> made;
        for (int g = 0; g < 4; ++g) {
            const int kind = kinds[b.pick(secondPage ? 7 : 5)], inputs = 1 + b.pick(3);
            Pins p = s.gate(kind, column, 40 + 100 * g, inputs);
            for (Point pin : p.in) {
                const int wires = b.pick(4) == 0 ? 0 : b.pick(4) == 0 ? 2 : 1;
                for (int w = 0; w < wires; ++w) b.feed(pin, sources, column);
            }
            made.push_back(p.out);
        }
        outputs.insert(outputs.end(), made.begin(), made.end());
        sources.insert(sources.end(), made.begin(), made.end());
    }
    // LEDs: some on a gate's output pin, some at the end of wires (one or
    // two of them), one with nothing.
    for (int k = 0; k < 5; ++k) {
        Point at = outputs[std::size_t(b.pick(int(outputs.size())))];
        if (b.pick(2)) {
            s.led(at.x, at.y);
            continue;
        }
        Point lamp{int16_t(60), int16_t(20 + 80 * k)};
        s.led(lamp.x, lamp.y);
        s.wire(at, lamp);
        if (b.pick(2)) s.wire(sources[std::size_t(b.pick(int(sources.size())))], lamp);
    }
    s.led(60, 440);
    // A display, each segment fed from nothing, from one output or from
    // two.
    if (secondPage) {
        const Pins d = s.display(120, 250);
        for (Point pin : d.in)
            for (int w = b.pick(3); w > 0; --w) s.wire(outputs[std::size_t(b.pick(int(outputs.size())))], pin);
    }
    return s;
}

// Every switch and LED of a random circuit named in store order, some of
// the names keywords of Verilog or starting with a digit.
Sketch namedRandomCircuit(unsigned seed, int switches) {
    Sketch s = randomCircuit(seed, switches);
    static const char* names[] = {"and", "x1", "1st", "e0", "wire", "Cin", "_q", "Zz9"};
    const std::string text = s.text();
    int element = 0, named = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        const int kind = std::atoi(text.c_str() + at);
        ++element;
        if (kind == kindConnector) at = text.find('\n', at) + 1;
        if (kind != kindSwitch && kind != kindLed) continue;
        std::string name = names[named % 8];
        if (named >= 8) name += std::to_string(named / 8);
        s.name(element, name);
        ++named;
    }
    return s;
}
