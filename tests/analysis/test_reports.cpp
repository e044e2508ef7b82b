// The report texts the web page shows are the tool's bytes: the library's
// table, check and test texts against what the built logicpad-tool prints
// for the same file.
#include <gtest/gtest.h>

#include "analysis/circuit_check.h"
#include "analysis/ports.h"
#include "analysis/reports.h"
#include "support/load_text.h"
#include "support/session.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

Sketch latch() { return norLatch(true); }
Sketch adder() { return rippleAdder(4); }
Sketch randomTen() { return randomCircuit(7, 10); }
Sketch namedRandom() { return namedRandomCircuit(11, 5); }
// A switch and an LED on nothing, an AND with an open pin: something for
// check to say.
Sketch loose() {
    Sketch s;
    s.sw(300, 100);
    s.led(100, 100);
    Pins g = s.gate(kindAnd, 200, 150);
    s.wire(g.out, s.led(100, 200).in[0]);
    return s;
}

struct Named {
    const char* name;
    Sketch (*circuit)();
};

// Loops, ~, more than 64 rows, names, findings of every common kind.
const Named circuits[] = {
    {"half adder", halfAdder}, {"decoder", decoder},  {"latch", latch},       {"ring", notRing},
    {"4-bit adder", adder},    {"random", randomTen}, {"named", namedRandom}, {"loose", loose},
};

// The circuit of c.txt as the tool loads and connects it.
Circuit loaded(const Sketch& s) {
    Circuit c;
    loadText(s.text(), c);
    c.connect();
    return c;
}

TEST(Reports, TableAndCheckAreTheToolsBytes) {
    TempDir dir;
    for (const Named& n : circuits) {
        const Sketch s = n.circuit();
        s.save("c.txt");
        Circuit c = loaded(s);
        const Ports ports = namePorts(c);
        ASSERT_EQ(tableRefusal(ports), "") << n.name;
        EXPECT_EQ(tableText(c, ports, false), runTool({"table", "c.txt"}).out) << n.name;
        EXPECT_EQ(tableText(c, ports, true), runTool({"table", "--csv", "c.txt"}).out) << n.name;
        EXPECT_EQ(checkText("c.txt", {}, checkCircuit(c)), runTool({"check", "c.txt"}).out) << n.name;
    }
}

TEST(Reports, TestIsTheToolsBytesForPassingFailingAndSwappedVectors) {
    TempDir dir;
    struct Run {
        const char* what;
        Sketch (*circuit)();
        const char* vectors;
    };
    const Run runs[] = {
        {"all pass", halfAdder, "S1 S2 | L1 L2\n00|00\n01|10\n10|10\n11|01\n"},
        {"outputs swapped", halfAdder, "S1 S2 | L2 L1\n00|00\n01|10\n10|10\n11|01\n"},
        {"one wrong row", halfAdder, "S1 S2 | L1\n0x|x\n11|1\n"},
        {"ring", notRing, "S1 | L1 L2\n0 | ~ 0\n1 | 0 1\n"},
    };
    for (const Run& r : runs) {
        const Sketch s = r.circuit();
        s.save("c.txt");
        writeFile("v.vec", r.vectors);
        Circuit c = loaded(s);
        const TestReport report = testReport(c, namePorts(c), r.vectors);
        const ToolRun tool = runTool({"test", "c.txt", "--vectors", "v.vec"});
        EXPECT_EQ(report.error, "") << r.what;
        EXPECT_EQ(report.text, tool.out) << r.what;
        EXPECT_EQ(report.failed ? 1 : 0, tool.status) << r.what;
    }
}

// Circuits with flip-flops: their state table, and their vectors run as a
// sequence, passing and with a wire moved (the counter's Q0 LED onto the
// second stage's Q) failing from the first count on.
TEST(Reports, ClockedCircuitsGiveTheToolsStateTableAndSequenceTest) {
    TempDir dir;
    const std::string examples = std::string(LOGICPAD_SOURCE_DIR) + "/examples/";
    const std::string moved = "325 210 445 260";
    std::string broken = readFile(examples + "counter-4");
    broken.replace(broken.find("445 210 445 260"), moved.size(), moved);
    for (const std::string name : {"counter-4", "shift-register-4"}) {
        const std::string text = readFile(examples + name), vectors = readFile(examples + name + ".vec");
        for (const std::string& circuitText : name == "counter-4" ? std::vector{text, broken} : std::vector{text}) {
            writeFile("c.txt", circuitText);
            writeFile("v.vec", vectors);
            Circuit c;
            loadText(circuitText, c);
            c.connect();
            const Ports ports = namePorts(c);
            ASSERT_FALSE(ports.flipFlops.empty()) << name;
            ASSERT_EQ(tableRefusal(ports), "") << name;
            EXPECT_EQ(tableText(c, ports, false), runTool({"table", "c.txt"}).out) << name;
            const TestReport report = testReport(c, ports, vectors);
            const ToolRun tool = runTool({"test", "c.txt", "--vectors", "v.vec"});
            EXPECT_EQ(report.text, tool.out) << name;
            EXPECT_EQ(report.failed ? 1 : 0, tool.status) << name;
        }
    }
}

TEST(Reports, RefusalsSayWhyAsTheToolDoes) {
    TempDir dir;
    Circuit empty;
    EXPECT_EQ(tableRefusal(namePorts(empty)), portlessReason(namePorts(empty)));
    Sketch wide;
    for (int k = 0; k <= int(maxTableSwitches); ++k) wide.sw(20 + 25 * (k % 20), 40 + 60 * (k / 20));
    wide.save("w.txt");
    Circuit w = loaded(wide);
    EXPECT_EQ("logicpad-tool table: " + tableRefusal(namePorts(w)) + "\n", runTool({"table", "w.txt"}).err);

    Circuit h = loaded(halfAdder());
    const TestReport bad = testReport(h, namePorts(h), "S1 Q | L1\n0 0 | 1\n");
    EXPECT_NE(bad.error.find("line 1: "), std::string::npos) << bad.error;
    EXPECT_EQ(bad.text, "");
}

}  // namespace
