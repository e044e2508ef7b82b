// What expr and build cost, without the process around them: the minimal
// sum of products and product of sums of functions of 12 inputs (and how
// the time grows with the inputs), and a circuit laid out from expressions
// of 8 inputs (and how that grows). Prints min, median and max of RUNS runs
// of each (default 11), in milliseconds, and for expr whether both forms
// were proven minimal.
//
// usage: bench_forms [RUNS]   (bench/forms.sh builds and runs it)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/circuit_builder.h"
#include "analysis/expression.h"
#include "analysis/expression_text.h"
#include "analysis/minimise.h"
#include "editor/screen_layout.h"
#include "platform/font8x8.h"

namespace {

using Clock = std::chrono::steady_clock;

LogicFunction functionOf(int inputs, const std::function<Cell(uint32_t)>& cell) {
    LogicFunction f;
    for (int i = 0; i < inputs; ++i) f.inputNames.push_back(std::string(1, char('A' + i)));
    f.name = "F";
    for (uint32_t r = 0; r < (uint32_t(1) << inputs); ++r) f.cells.push_back(cell(r));
    return f;
}

Cell bit(bool b) { return b ? Cell::one : Cell::zero; }

// The first half of the inputs as a number above the second half.
LogicFunction greaterThan(int inputs) {
    const int half = inputs / 2;
    return functionOf(inputs, [=](uint32_t r) { return bit((r >> half) > (r & ((1u << half) - 1))); });
}

LogicFunction atLeastHalf(int inputs) {
    return functionOf(inputs, [=](uint32_t r) { return bit(2 * std::popcount(r) >= inputs); });
}

LogicFunction parity(int inputs) {
    return functionOf(inputs, [](uint32_t r) { return bit(std::popcount(r) & 1); });
}

// 2^k data inputs chosen by k select inputs, the rest an enable.
LogicFunction multiplexer(int inputs) {
    int k = 0;
    while (k + (1 << (k + 1)) < inputs) ++k;
    const int data = 1 << k;
    return functionOf(inputs, [=](uint32_t r) {
        const uint32_t select = r >> (inputs - k), chosen = data - 1 - select;
        const bool enabled = inputs - k - data > 0 ? (r >> data & 1) : true;
        return bit(enabled && (r >> chosen & 1));
    });
}

LogicFunction randomFunction(int inputs, double ones, double dontCares, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1);
    return functionOf(inputs, [&](uint32_t) {
        const double x = u(random);
        return x < dontCares ? Cell::dontCare : x < dontCares + ones ? Cell::one : Cell::zero;
    });
}

struct Timing {
    double min, median, max;
};

Timing timed(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

void exprRow(const char* name, const LogicFunction& f, int runs) {
    bool proven = true;
    std::size_t terms = 0;
    const Timing t = timed(runs, [&] {
        const Cover ones = minimalCover(f, Cell::one), zeros = minimalCover(f, Cell::zero);
        proven = unprovenReason(f, ones, zeros).empty();
        terms = ones.cubes.size();
    });
    std::printf("expr  %-40s %2d inputs %5zu terms  %9.3f %9.3f %9.3f ms  %s\n", name, f.inputs(), terms, t.min,
                t.median, t.max, proven ? "proven" : "not proven");
}

// A sum of products over the first `inputs` letters: the minimal form of
// a random function with a third of its rows 1.
std::string minimalSop(const LogicFunction& f) {
    return "Y = " + sumOfProducts(minimalCover(f, Cell::one), f.inputNames, textbookNotation(f.inputNames));
}

void buildRow(const char* name, const std::string& text, GateSet set, int runs) {
    const BuildArea area{standardLayout.workRight(), standardLayout.workBottom(), fontWidth};
    std::string error;
    int elements = 0;
    const Timing t = timed(runs, [&] {
        Expressions e;
        GateNetwork net;
        BuiltCircuit built;
        error.clear();
        if (parseExpressions(text, {}, e, error) && networkOf(e, set, net, error) &&
            buildCircuit(net, BuildPorts{e.inputs, e.outputs}, area, built, error))
            elements = built.circuit.cktcount;
    });
    std::printf("build %-40s %3d elements  %9.3f %9.3f %9.3f ms  %s\n", name, elements, t.min, t.median, t.max,
                error.empty() ? "" : error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::puts("expr on 12 inputs (both minimal forms), min / median / max:");
    exprRow("A > B (6 and 6 bits)", greaterThan(12), runs);
    exprRow("at least 6 of 12", atLeastHalf(12), runs);
    exprRow("parity", parity(12), runs);
    exprRow("8 to 1 multiplexer, enable", multiplexer(12), runs);
    exprRow("random, 5% ones", randomFunction(12, 0.05, 0, 1), runs);
    exprRow("random, 30% ones", randomFunction(12, 0.3, 0, 2), runs);
    exprRow("random, 50% ones, 20% x", randomFunction(12, 0.4, 0.2, 3), runs);
    exprRow("random, 50% ones", randomFunction(12, 0.5, 0, 4), runs);
    std::puts("\nexpr as the inputs grow:");
    for (int n = 4; n <= 12; n += 2) {
        exprRow(("at least half of " + std::to_string(n)).c_str(), atLeastHalf(n), runs);
        exprRow(("random 30%, " + std::to_string(n) + " inputs").c_str(), randomFunction(n, 0.3, 0, unsigned(n)), runs);
    }
    std::puts("\nbuild on 8 inputs:");
    const std::string equal = "Y = (A ^ E)'(B ^ F)'(C ^ G)'(D ^ H)'";
    const std::string twoLevel = "Y = AB'C + DE'F + GH + A'D'G'; Z = (A + B)(C + D)(E + F)(G + H)";
    for (GateSet set : {GateSet::any, GateSet::nandOnly, GateSet::norOnly}) {
        const char* only = set == GateSet::any ? "" : set == GateSet::nandOnly ? ", NAND only" : ", NOR only";
        buildRow(("A = B (4 and 4 bits)" + std::string(only)).c_str(), equal, set, runs);
        buildRow(("two outputs, two levels" + std::string(only)).c_str(), twoLevel, set, runs);
    }
    buildRow("A > B (4 and 4 bits), SOP", minimalSop(greaterThan(8)), GateSet::any, runs);
    std::puts("\nbuild as the inputs grow (Y = x1x2' + x2x3' + ... + xnx1'):");
    for (int n = 2; n <= 8; ++n) {
        std::string text = "Y = ";
        for (int k = 0; k < n; ++k) text += std::string(k ? " + " : "") + char('A' + k) + char('A' + (k + 1) % n) + "'";
        buildRow((std::to_string(n) + " inputs").c_str(), text, GateSet::any, runs);
    }
    return 0;
}
