// verilog: the module's outline and its refusals. What the module computes
// is checked by simulating it (test_iverilog.cpp).
#include <gtest/gtest.h>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// Runs the tool's verilog command on small circuits and checks the exit status together with the
// text it prints. Each test declares its TempDir before it writes the first file, then passes that
// file's relative name to runTool. Accepted input gives status 0 and a module in r.out; a refused
// loop or module name gives status 2 and a reason in r.err.
TEST(Verilog, DeclaresAnInputPerSwitchAndAnOutputPerLed) {
    TempDir dir;
    halfAdder().save("h.txt");
    ToolRun r = runTool({"verilog", "h.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("module circuit (\n    input  wire S1,\n    input  wire S2,\n    output wire L1,\n"
                         "    output wire L2\n);\n"),
              std::string::npos)
        << r.out;
    // "endmodule\n" is ten characters long, so this also holds that nothing follows the module.
    EXPECT_EQ(r.out.substr(r.out.size() - 10), "endmodule\n");
    // A dollar sign is accepted inside a name, while "$x" further down is refused for starting
    // with one.
    ToolRun named = runTool({"verilog", "h.txt", "--module", "half_adder$2"});
    EXPECT_EQ(named.status, 0);
    EXPECT_NE(named.out.find("module half_adder$2 ("), std::string::npos);
}

TEST(Verilog, AModuleWithoutPortsHasNoPortList) {
    TempDir dir;
    // An empty file still loads as a circuit, with no switch and no LED to declare.
    writeFile("empty.txt", "");
    ToolRun r = runTool({"verilog", "empty.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("module circuit;\n"), std::string::npos) << r.out;
}

TEST(Verilog, ALoopThatNoLedReachesIsLeftOut) {
    TempDir dir;
    Sketch s = halfAdder();
    // The two NOT gates feed only each other, so neither half adder LED depends on them.
    Pins a = s.gate(kindNot, 300, 400), b = s.gate(kindNot, 200, 400);
    s.wire(a.out, b.in[0]);
    s.wire(b.out, a.in[0]);
    s.save("c.txt");
    ToolRun r = runTool({"verilog", "c.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Not at"), std::string::npos);
}

struct Loop {
    const char* name;
    Sketch circuit;
    std::vector<std::string> anyOf;  // the loop's elements as the message may name them
};

TEST(Verilog, ALoopThatAnLedDependsOnIsRefusedNamingOneOfItsElements) {
    TempDir dir;
    Sketch wires;
    // The wires run in opposite directions between the same two points, and the LED sits on one of
    // them, so it depends on the loop.
    wires.wire(Point{300, 100}, Point{200, 100});
    wires.wire(Point{200, 100}, Point{300, 100});
    wires.led(200, 100);
    // A flip-flop beside the latch breaks none of the latch's loop.
    Sketch clockedLatch = norLatch(true);
    // The output returns to in[0], a second cycle with its own LED. The expected names list only
    // the two Nor gates, so a message naming just the flip-flop fails.
    const Pins d = clockedLatch.flipFlop(kindDFlipFlop, 150, 300);
    clockedLatch.wire(clockedLatch.clock(540, 400, 5).out, d.in[1]);
    clockedLatch.wire(d.out, d.in[0]);
    clockedLatch.led(d.out.x, d.out.y);
    const Loop loops[] = {
        {"latch", norLatch(true), {"Nor at (300, 100)", "Nor at (300, 200)"}},
        {"latch beside a flip-flop", clockedLatch, {"Nor at (300, 100)", "Nor at (300, 200)"}},
        {"ring", notRing(), {"Not at (200, 100)", "Not at (300, 100)", "Not at (400, 100)"}},
        {"two wires", wires, {"Wire from (300, 100) to (200, 100)", "Wire from (200, 100) to (300, 100)"}},
    };
    for (const Loop& l : loops) {
        l.circuit.save("c.txt");
        ToolRun r = runTool({"verilog", "c.txt"});
        EXPECT_EQ(r.status, 2) << l.name;
        // A refusal must leave standard output empty, without even a partial module.
        EXPECT_EQ(r.out, "") << l.name;
        bool named = false;
        // One match is enough, so the tool may report the loop from whichever element it meets
        // first.
        for (const std::string& e : l.anyOf) named = named || r.err.find(e) != std::string::npos;
        EXPECT_TRUE(named) << l.name << ": " << r.err;
    }
}

TEST(Verilog, RefusesNamesThatAreNoVerilogIdentifiers) {
    TempDir dir;
    halfAdder().save("h.txt");
    // Among the keywords, the table's first and last words and two neighbours
    // that differ late, where a look-up in a badly ordered table goes wrong.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is not a Verilog identifier"},
        {"1st", "is not a Verilog identifier"},
        {"wire", "is a Verilog keyword"},
        {"module", "is a Verilog keyword"},
        {"endmodule", "is a Verilog keyword"},
        {"a-b", "is not a Verilog identifier"},
        {"$x", "is not a Verilog identifier"},
        {"a b", "is not a Verilog identifier"},
        {"always", "is a Verilog keyword"},
        {"xor", "is a Verilog keyword"},
        {"pulsestyle_ondetect", "is a Verilog keyword"},
        {"pulsestyle_onevent", "is a Verilog keyword"},
    };
    for (const auto& [name, why] : cases) {
        ToolRun r = runTool({"verilog", "h.txt", "--module", name});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(std::string("--module \"") + name + "\" " + why), std::string::npos) << name << r.err;
    }
    // A missing input file gives 1, distinct from the 2 of a refused name.
    EXPECT_EQ(runTool({"verilog", "absent.txt"}).status, 1);
}

}  // namespace
