// The Verilog of clocked circuits, simulated by Icarus Verilog over random
// sequences of rows with clock pulses, against test row for row: the rows
// Icarus prints become a vector file, and test must pass every row of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

bool haveIcarus() { return std::system("command -v iverilog >/dev/null 2>&1 && command -v vvp >/dev/null 2>&1") == 0; }

// Switches and clocks down the right, then columns of gates and flip-flops
// from right to left, each on a grid square of its own so that no pins meet
// by chance. A gate takes its inputs from the switches, the gates to its
// right and any flip-flop's Q (so loops go through flip-flops only); a
// flip-flop's data pins from anything, its clock from a clock or a switch,
// which are 0 at the start in Verilog as after loading. LEDs sit on some
// outputs.
Sketch randomClocked(unsigned seed, int switches, int clocks, int elements) {
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    Sketch s;
    std::vector<Point> inputs, clockPoints;
    for (int i = 0; i < switches; ++i) inputs.push_back(s.sw(560, 30 + 40 * i).out);
    for (int i = 0; i < clocks; ++i) clockPoints.push_back(s.clock(560, 30 + 40 * (switches + i), 0).out);
    struct Placed {
        Pins pins;
        bool flipFlop;
        int kind;
    };
    std::vector<Placed> placed;
    const int gateKinds[] = {kindAnd, kindNand, kindOr, kindNor, kindNot, kindXor, kindXnor};
    const int flipFlopKinds[] = {kindDFlipFlop, kindTFlipFlop, kindJkFlipFlop};
    for (int e = 0; e < elements; ++e) {
        const int x = 480 - 90 * (e / 4), y = 60 + 100 * (e % 4);
        const bool flipFlop = rng() % 2 == 0;
        const int kind = flipFlop ? flipFlopKinds[pick(3)] : gateKinds[pick(7)];
        placed.push_back({flipFlop ? s.flipFlop(kind, x, y) : s.gate(kind, x, y, 2 + int(rng() % 2)), flipFlop, kind});
    }
    std::vector<Point> flipFlopOuts;
    for (const Placed& p : placed)
        if (p.flipFlop) flipFlopOuts.push_back(p.pins.out);
    std::vector<Point> earlier = inputs;
    earlier.insert(earlier.end(), clockPoints.begin(), clockPoints.end());
    for (const Placed& p : placed) {
        std::vector<Point> sources = earlier;
        sources.insert(sources.end(), flipFlopOuts.begin(), flipFlopOuts.end());
        // A flip-flop's clock is its second pin, J, clock, K for a JK.
        constexpr std::size_t clockPin = 1;
        for (std::size_t pin = 0; pin < p.pins.in.size(); ++pin) {
            if (p.flipFlop && pin == clockPin) {
                const bool byClock = !clockPoints.empty() && rng() % 4 != 0;
                s.wire(byClock ? clockPoints[pick(clockPoints.size())] : inputs[pick(inputs.size())], p.pins.in[pin]);
                continue;
            }
            if (rng() % 8 == 0) continue;  // an open pin
            s.wire(sources[pick(sources.size())], p.pins.in[pin]);
        }
        if (!p.flipFlop) earlier.push_back(p.pins.out);
    }
    for (const Placed& p : placed)
        if (rng() % 3 != 0) s.led(p.pins.out.x, p.pins.out.y);
    return s;
}

std::string positions(char prefix, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::string(i > 1 ? " " : "") + prefix + std::to_string(i);
    return s;
}

int countOf(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// A bench that plays the rows as test plays them (every input 0 first; per
// row the inputs set with the pulsed ones at 0, then those at 1 and at 0,
// a time step each) and prints each row's LEDs after it.
std::string bench(int inputs, int outputs, const std::vector<std::string>& rows) {
    std::string ports, leds, format;
    for (int i = 1; i <= inputs; ++i) ports += ".S" + std::to_string(i) + "(v[" + std::to_string(inputs - i) + "]), ";
    for (int j = 1; j <= outputs; ++j) {
        ports += ".L" + std::to_string(j) + "(L" + std::to_string(j) + ")" + (j < outputs ? ", " : "");
        leds += std::string(j > 1 ? ", " : "") + "L" + std::to_string(j);
        format += "%b";
    }
    std::string text = "module bench;\n    reg [" + std::to_string(inputs - 1) + ":0] v;\n    wire " + leds +
                       ";\n    circuit dut(" + ports + ");\n    initial begin\n        v = 0;\n        #1;\n";
    for (const std::string& row : rows) {
        std::string low, pulse;
        for (char c : row) {
            low += c == '1' ? '1' : '0';
            pulse += c == 'C' ? '1' : '0';
        }
        text += "        v = " + std::to_string(inputs) + "'b" + low + "; #1;\n";
        if (pulse.find('1') != std::string::npos)
            text += "        v = v | " + std::to_string(inputs) + "'b" + pulse + "; #1;\n        v = v & ~" +
                    std::to_string(inputs) + "'b" + pulse + "; #1;\n";
        text += "        $display(\"" + format + "\", " + leds + ");\n";
    }
    return text + "    end\nendmodule\n";
}

TEST(IcarusClocked, RandomClockedCircuitsEqualTestRowForRow) {
    ASSERT_TRUE(haveIcarus()) << "iverilog and vvp are needed (Debian package iverilog)";
    TempDir dir;
    int checked = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const int switches = 2 + int(seed % 3), clocks = 1 + int(seed % 2);
        const Sketch sketch = randomClocked(seed, switches, clocks, 8 + int(seed % 5));
        sketch.save("c.txt");
        const ToolRun module = runTool({"verilog", "c.txt"});
        ASSERT_EQ(module.status, 0) << seed << module.err;
        const int inputs = countOf(module.out, "input  wire "), outputs = countOf(module.out, "output wire ");
        if (outputs == 0) continue;
        ASSERT_EQ(inputs, switches + clocks) << seed;
        writeFile("c.v", module.out);
        // The inputs in screen order: the switches above the clocks.
        std::mt19937 rng(seed * 7919);
        std::vector<std::string> rows;
        for (int r = 0; r < 40; ++r) {
            std::string row;
            for (int i = 0; i < switches; ++i) row += char('0' + rng() % 2);
            for (int i = 0; i < clocks; ++i) row += "C01"[rng() % 4 == 0 ? 1 + rng() % 2 : 0];
            rows.push_back(row);
        }
        writeFile("bench.v", bench(inputs, outputs, rows));
        ASSERT_EQ(std::system("iverilog -g2001 -Wall -o bench.vvp c.v bench.v > iverilog.log 2>&1"), 0)
            << seed << "\n"
            << readFile("iverilog.log") << module.out;
        EXPECT_EQ(readFile("iverilog.log"), "") << seed << ": warnings";
        ASSERT_EQ(std::system("vvp -n bench.vvp > vvp.out 2> vvp.err"), 0) << seed << readFile("vvp.err");
        const std::string simulated = readFile("vvp.out");
        std::string vectors = positions('S', inputs) + " | " + positions('L', outputs) + "\n";
        std::size_t at = 0;
        for (const std::string& row : rows) {
            const std::size_t end = simulated.find('\n', at);
            ASSERT_NE(end, std::string::npos) << seed << simulated;
            vectors += row + " | " + simulated.substr(at, end - at) + "\n";
            at = end + 1;
        }
        writeFile("v.txt", vectors);
        const ToolRun test = runTool({"test", "c.txt", "--vectors", "v.txt"});
        EXPECT_EQ(test.out, "40 passed, 0 failed\n") << "seed " << seed << "\n" << module.out << vectors;
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

// The examples' counter and shift register, with the rows of their own
// vector files, reset lines aside.
TEST(IcarusClocked, TheExamplesSimulateAsTheirVectorsSay) {
    ASSERT_TRUE(haveIcarus()) << "iverilog and vvp are needed (Debian package iverilog)";
    TempDir dir;
    struct Case {
        const char* name;
        const char* rows[6];
        const char* expected;
    } cases[] = {
        {"counter-4", {"10", "1C", "1C", "1C", "0C", "1C"}, "0000\n0001\n0010\n0011\n0011\n0100\n"},
        {"shift-register-4", {"00", "1C", "0C", "1C", "1C", "01"}, "0000\n1000\n0100\n1010\n1101\n0110\n"},
    };
    for (const Case& c : cases) {
        const ToolRun module = runTool({"verilog", std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + c.name});
        ASSERT_EQ(module.status, 0) << module.err;
        // The bench connects ports by position; the examples name theirs.
        writeFile("c.v", module.out);
        std::string wrapper =
            "module circuit_by_position(input wire S1, input wire S2, output wire L1, output "
            "wire L2, output wire L3, output wire L4);\n";
        const bool counter = std::string(c.name) == "counter-4";
        wrapper += std::string("    circuit inner(.") + (counter ? "EN" : "DIN") + "(S1), .CLK(S2), " +
                   (counter ? ".Q3(L1), .Q2(L2), .Q1(L3), .Q0(L4)" : ".Q0(L1), .Q1(L2), .Q2(L3), .Q3(L4)") +
                   ");\nendmodule\n";
        std::vector<std::string> rows(std::begin(c.rows), std::end(c.rows));
        std::string b = bench(2, 4, rows);
        b.replace(b.find("circuit dut"), 11, "circuit_by_position dut");
        writeFile("bench.v", wrapper + b);
        ASSERT_EQ(std::system("iverilog -g2001 -Wall -o bench.vvp c.v bench.v > iverilog.log 2>&1"), 0)
            << readFile("iverilog.log");
        ASSERT_EQ(std::system("vvp -n bench.vvp > vvp.out 2> vvp.err"), 0) << readFile("vvp.err");
        EXPECT_EQ(readFile("vvp.out"), c.expected) << c.name;
    }
}

}  // namespace
