// The verilog output compiled and simulated by Icarus Verilog over every
// input combination, row by row against table. Missing Icarus Verilog is a
// failure, not a reason to skip: this is the check that the export means
// what the editor computes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/session.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

bool haveIcarus() { return std::system("command -v iverilog >/dev/null 2>&1 && command -v vvp >/dev/null 2>&1") == 0; }

std::string list(const char* prefix, int n, const char* sep = ", ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? sep : "") + std::string(prefix) + std::to_string(i);
    return s;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::string padded = line + " ";
    for (std::size_t at = 0, end; (end = padded.find(' ', at)) != std::string::npos; at = end + 1)
        if (end > at) words.push_back(padded.substr(at, end - at));
    return words;
}

// A bench that prints the header and every row as table prints them. The
// module's ports are connected by the header's names, each written as an
// escaped identifier, which Verilog takes as the same name as the plain one
// wherever the plain one is allowed.
std::string testbench(const std::string& header) {
    std::vector<std::string> words = wordsOf(header);
    std::size_t bar = 0;
    while (words[bar] != "|") ++bar;
    const int inputs = int(bar), outputs = int(words.size() - bar - 1);
    std::string ports, values, format;
    for (int i = 1; i <= inputs; ++i) {
        ports += ".\\" + words[std::size_t(i - 1)] + " (v[" + std::to_string(inputs - i) + "]), ";
        values += "v[" + std::to_string(inputs - i) + "], ";
        format += "%b ";
    }
    format += "|";
    for (int j = 1; j <= outputs; ++j) {
        ports += ".\\" + words[bar + std::size_t(j)] + " (L" + std::to_string(j) + ")" + (j < outputs ? ", " : "");
        format += " %b";
    }
    return "module bench;\n"
           "    reg [" +
           std::to_string(inputs - 1) +
           ":0] v;\n"
           "    wire " +
           list("L", outputs) +
           ";\n"
           "    circuit dut(" +
           ports +
           ");\n"
           "    integer i;\n"
           "    initial begin\n"
           "        $display(\"" +
           header +
           "\");\n"
           "        for (i = 0; i < " +
           std::to_string(1 << inputs) +
           "; i = i + 1) begin\n"
           "            v = i;\n"
           "            #1 $display(\"" +
           format + "\", " + values + list("L", outputs) +
           ");\n"
           "        end\n"
           "    end\n"
           "endmodule\n";
}

// Simulates the export of c.txt and compares it with its table.
void simulateAndCompare(const char* name) {
    ToolRun table = runTool({"table", "c.txt"});
    ASSERT_EQ(table.status, 0) << name << table.err;
    ToolRun module = runTool({"verilog", "c.txt"});
    ASSERT_EQ(module.status, 0) << name << module.err;
    writeFile("c.v", module.out);
    const std::string header = table.out.substr(0, table.out.find('\n'));
    ASSERT_NE(header.find(" | "), std::string::npos) << name << ": a switch and an LED at least";
    ASSERT_NE(header.rfind(" | "), header.size() - 3) << name;
    writeFile("bench.v", testbench(header));
    ASSERT_EQ(std::system("iverilog -g2001 -Wall -o bench.vvp c.v bench.v > iverilog.log 2>&1"), 0)
        << name << "\n"
        << readFile("iverilog.log");
    EXPECT_EQ(readFile("iverilog.log"), "") << name << ": warnings";
    ASSERT_EQ(std::system("vvp -n bench.vvp > vvp.out 2> vvp.err"), 0) << name << readFile("vvp.err");
    EXPECT_EQ(readFile("vvp.out"), table.out) << name;
}

TEST(Icarus, FourBitRippleCarryAdderMatchesTheTableAndAdds) {
    ASSERT_TRUE(haveIcarus()) << "iverilog and vvp are needed (Debian package iverilog)";
    TempDir dir;
    rippleAdder(4).save("c.txt");
    simulateAndCompare("adder");
    // And the table is an adder: S1 carry in, then a0 b0 a1 b1 ...; L1..L4
    // the sum bits from bit 0, L5 the carry out.
    std::string table = runTool({"table", "c.txt"}).out;
    std::size_t at = table.find('\n') + 1;
    int rows = 0;
    for (std::size_t end; (end = table.find('\n', at)) != std::string::npos; at = end + 1, ++rows) {
        std::string line = table.substr(at, end - at);
        auto value = [&](int column) { return line[std::size_t(2 * column)] - '0'; };
        int a = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
            a |= value(1 + 2 * k) << k;
            b |= value(2 + 2 * k) << k;
        }
        int total = a + b + value(0), shown = 0;
        for (int k = 0; k < 5; ++k) shown |= value(10 + k) << k;  // after the 9 inputs and the bar
        EXPECT_EQ(shown, total) << line;
    }
    EXPECT_EQ(rows, 512);
}

TEST(Icarus, SmallCircuitsAndEveryEmptyInputCaseMatchTheTable) {
    ASSERT_TRUE(haveIcarus()) << "iverilog and vvp are needed (Debian package iverilog)";
    TempDir dir;
    // A gate of every kind with nothing connected, a wire fed by nothing,
    // a NOT fed by two wires on its one pin and an LED fed by two wires,
    // each on an LED of its own.
    Sketch lonely;
    Point a = lonely.sw(540, 40).out, b = lonely.sw(540, 80).out;
    for (int kind = kindAnd; kind <= kindNot; ++kind) {
        Pins g = lonely.gate(kind, 300, 40 + 50 * kind);
        lonely.led(g.out.x, g.out.y);
    }
    lonely.led(100, 300);
    lonely.wire(Point{200, 300}, Point{100, 300});
    Pins inverter = lonely.gate(kindNot, 300, 350);
    lonely.wire(a, inverter.in[0]);
    lonely.wire(b, inverter.in[0]);
    lonely.led(inverter.out.x, inverter.out.y);
    lonely.led(100, 420);
    lonely.wire(a, Point{100, 420});
    lonely.wire(b, Point{100, 420});
    // XOR and XNOR with nothing on their pins, with one pin fed by two
    // switches and with three pins.
    Sketch parity;
    const Point pa = parity.sw(500, 40).out, pb = parity.sw(500, 80).out, pc = parity.sw(500, 120).out;
    for (int kind : {kindXor, kindXnor}) {
        const int y = kind == kindXor ? 200 : 300;
        Pins none = parity.gate(kind, 300, y);
        parity.led(none.out.x, none.out.y);
        Pins two = parity.gate(kind, 300, y + 40);
        parity.wire(pa, two.in[0]);
        parity.wire(pb, two.in[0]);
        parity.wire(pc, two.in[1]);
        parity.led(two.out.x, two.out.y);
        Pins three = parity.gate(kind, 200, y + 20, 3);
        parity.wire(pa, three.in[0]);
        parity.wire(pb, three.in[1]);
        parity.wire(pc, three.in[2]);
        parity.led(three.out.x, three.out.y);
    }
    const std::pair<const char*, Sketch> circuits[] = {
        {"parity", parity},
        {"second page random 6", randomCircuit(6, 5, true)},
        {"second page random 7", randomCircuit(7, 4, true)},
        {"second page random 8", randomCircuit(8, 6, true)},
        {"half adder", halfAdder()},
        {"decoder", decoder()},
        {"lonely", lonely},
        {"random 1", randomCircuit(1, 5)},
        {"random 2", randomCircuit(2, 6)},
        {"random 3", randomCircuit(3, 4)},
        {"named random 4", namedRandomCircuit(4, 5)},
        {"named random 5", namedRandomCircuit(5, 3)},
    };
    for (const auto& [name, sketch] : circuits) {
        sketch.save("c.txt");
        simulateAndCompare(name);
    }
}

}  // namespace

namespace {

TEST(Icarus, TheSecondPagesExamplesMatchTheirTables) {
    ASSERT_TRUE(haveIcarus()) << "iverilog and vvp are needed (Debian package iverilog)";
    TempDir dir;
    for (const char* name : {"full-adder", "bcd-to-7-segment"}) {
        writeFile("c.txt", readFile(std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + name));
        simulateAndCompare(name);
    }
}

}  // namespace
