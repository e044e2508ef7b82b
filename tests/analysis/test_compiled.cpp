// The compiled evaluation against the editor's evaluation passes, row by
// row: it may stand in for them only where it gives the same rows.
#include <gtest/gtest.h>

#include "analysis/evaluator.h"
#include "circuit/circuit.h"
#include "support/session.h"
#include "tool/circuit_io.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

// Every row, by the single-row call, as text.
std::string allRows(RowEvaluator& e, std::size_t switches) {
    std::string text;
    std::vector<char> in(switches), out;
    for (unsigned row = 0; row < (1u << switches); ++row) {
        for (std::size_t i = 0; i < switches; ++i) in[i] = char(row >> (switches - 1 - i) & 1);
        e.row(in, out);
        text.append(out.begin(), out.end());
        text += '\n';
    }
    return text;
}

// Every row, 64 at a time through the block call.
std::string allRowsInBlocks(RowEvaluator& e, std::size_t switches) {
    std::string text;
    const unsigned total = 1u << switches;
    std::vector<uint64_t> in(switches), lit, swinging;
    for (unsigned base = 0; base < total; base += 64) {
        const int rows = int(std::min(64u, total - base));
        for (std::size_t i = 0; i < switches; ++i) {
            in[i] = 0;
            for (int r = 0; r < rows; ++r) in[i] |= uint64_t((base + unsigned(r)) >> (switches - 1 - i) & 1) << r;
        }
        e.rows(in, rows, lit, swinging);
        for (int r = 0; r < rows; ++r) {
            for (std::size_t j = 0; j < lit.size(); ++j)
                text += (swinging[j] >> r & 1) ? '~' : char('0' + (lit[j] >> r & 1));
            text += '\n';
        }
    }
    return text;
}

TEST(Compiled, GivesTheRowsOfTheEvaluationPassesOnLoopFreeCircuits) {
    TempDir dir;
    Circuit circuit;
    std::vector<Sketch> circuits = {halfAdder(), decoder(), rippleAdder(2)};
    for (unsigned seed = 1; seed <= 40; ++seed) circuits.push_back(randomCircuit(seed, 2 + int(seed % 6)));
    for (std::size_t c = 0; c < circuits.size(); ++c) {
        circuits[c].save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        Ports ports = namePorts(circuit);
        RowEvaluator passes(circuit, ports, true), compiled(circuit, ports);
        ASSERT_TRUE(compiled.compiled()) << "circuit " << c;
        ASSERT_FALSE(passes.compiled());
        const std::string expected = allRows(passes, ports.inputs.size());
        EXPECT_EQ(allRows(compiled, ports.inputs.size()), expected) << "circuit " << c;
        EXPECT_EQ(allRowsInBlocks(compiled, ports.inputs.size()), expected) << "circuit " << c;
        EXPECT_EQ(allRowsInBlocks(passes, ports.inputs.size()), expected) << "circuit " << c;
    }
}

// XOR and XNOR gates, with pins open and pins fed twice, and a display's
// segments: 64 rows at a time as by the passes.
TEST(Compiled, GivesTheRowsOfTheEvaluationPassesWithXorGatesAndADisplay) {
    TempDir dir;
    Circuit circuit;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        randomCircuit(seed, 2 + int(seed % 6), true).save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        Ports ports = namePorts(circuit);
        RowEvaluator passes(circuit, ports, true), compiled(circuit, ports);
        ASSERT_TRUE(compiled.compiled()) << "seed " << seed;
        ASSERT_EQ(ports.outputs.size(), 6u + 7u) << "six LEDs and a display's seven segments";
        const std::string expected = allRows(passes, ports.inputs.size());
        EXPECT_EQ(allRows(compiled, ports.inputs.size()), expected) << "seed " << seed;
        EXPECT_EQ(allRowsInBlocks(compiled, ports.inputs.size()), expected) << "seed " << seed;
    }
}

// A clock counts as a switch; a flip-flop keeps a state that no row of the
// switches gives, so the compiled form refuses it.
TEST(Compiled, TakesAClockAsASwitchAndRefusesAFlipFlop) {
    TempDir dir;
    Circuit circuit;
    Sketch s;
    const Pins c = s.clock(300, 100, 5), x = s.sw(300, 120);
    const Pins g = s.gate(kindXor, 200, 110);
    s.wire(c.out, g.in[0]);
    s.wire(x.out, g.in[1]);
    s.led(g.out.x, g.out.y);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    RowEvaluator clocked(circuit, namePorts(circuit));
    EXPECT_TRUE(clocked.compiled());
    EXPECT_EQ(allRows(clocked, 2), "0\n1\n1\n0\n");
    const Pins f = s.flipFlop(kindDFlipFlop, 100, 300);
    s.led(f.out.x, f.out.y);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    EXPECT_FALSE(RowEvaluator(circuit, namePorts(circuit)).compiled());
}

TEST(Compiled, IsNotUsedWhereAnLedDependsOnALoop) {
    TempDir dir;
    Circuit circuit;
    for (Sketch s : {norLatch(true), notRing()}) {
        s.save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        EXPECT_FALSE(RowEvaluator(circuit, namePorts(circuit)).compiled());
    }
    // A loop that no LED reaches does not matter.
    Sketch s = halfAdder();
    Pins a = s.gate(kindNot, 300, 400), b = s.gate(kindNot, 200, 400);
    s.wire(a.out, b.in[0]);
    s.wire(b.out, a.in[0]);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    EXPECT_TRUE(RowEvaluator(circuit, namePorts(circuit)).compiled());
}

TEST(Settling, EveryRowStartsFromTheStateAfterLoading) {
    TempDir dir;
    Circuit circuit;
    norLatch(true).save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    Ports ports = namePorts(circuit);
    std::vector<char> fresh, afterSet;
    RowEvaluator(circuit, ports).row({0, 0}, fresh);
    // Setting the latch first must not carry over into the next row.
    RowEvaluator e(circuit, ports);
    std::vector<char> ignored;
    e.row({1, 0}, ignored);
    EXPECT_EQ(ignored, (std::vector<char>{'1', '0'}));
    e.row({0, 0}, afterSet);
    EXPECT_EQ(afterSet, fresh);
}

}  // namespace
