// Vectors run as a sequence: a clocked circuit's rows in order, each from
// the state the row before left, with pulses, reset lines, --sequential for
// a latch of gates, and grade and its likely causes on such files.
#include <gtest/gtest.h>

#include <string>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

const std::string examples = std::string(LOGICPAD_SOURCE_DIR) + "/examples/";

// The text with `from` replaced by `to` once; the test fails when `from`
// is not there.
std::string moved(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

int countOf(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

std::string lastLine(const std::string& out) {
    const std::size_t start = out.rfind('\n', out.size() - 2);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

class Sequences : public ::testing::Test {
protected:
    TempDir dir;
};

// Each example passes its vectors; with one wire moved it fails, the first
// wrong row named by its line (worked out by hand from the vector file) and
// every row after it still run and counted.
TEST_F(Sequences, TheExamplesPassTheirVectorsAndFailThemWithAWireMoved) {
    struct Case {
        const char* circuit;
        const char* wire;   // a wire's ends as the file has them
        const char* moved;  // where the wire goes instead
        int rows;
        const char* firstWrong;
    } cases[] = {
        // Q0's LED moved onto the second stage's Q: wrong from the first count.
        {"counter-4", "445 210 445 260", "325 210 445 260", 22,
         "line 6: EN=1 CLK=C expected Q3=0 Q2=0 Q1=0 Q0=1 found"},
        // The first stage's Q no longer reaches the second stage's D.
        {"shift-register-4", "350 185 350 205", "350 185 350 195", 14,
         "line 6: DIN=0 CLK=C expected Q0=0 Q1=1 Q2=0 Q3=0 found Q0=0 Q1=0"},
    };
    for (const Case& c : cases) {
        const std::string circuit = examples + c.circuit, vectors = circuit + ".vec";
        const ToolRun good = runTool({"test", circuit, "--vectors", vectors});
        EXPECT_EQ(good.status, 0) << c.circuit << good.out << good.err;
        EXPECT_EQ(good.out, std::to_string(c.rows) + " passed, 0 failed\n") << c.circuit;

        writeFile("bad", moved(readFile(circuit), c.wire, c.moved));
        const ToolRun bad = runTool({"test", "bad", "--vectors", vectors});
        EXPECT_EQ(bad.status, 1) << c.circuit;
        EXPECT_EQ(bad.out.rfind(c.firstWrong, 0), 0u) << c.circuit << "\n" << bad.out;
        const int failed = countOf(bad.out, "line ");
        EXPECT_GT(failed, 1) << c.circuit << ": the rows after the first wrong one were not run\n" << bad.out;
        EXPECT_EQ(lastLine(bad.out).rfind(
                      std::to_string(c.rows - failed) + " passed, " + std::to_string(failed) + " failed", 0),
                  0u)
            << bad.out;
    }
}

// A NOR latch holds what it was set to only when the rows carry their state:
// with --sequential; without it every row starts from the loaded state, as
// it always did for a circuit without flip-flops.
TEST_F(Sequences, ANorLatchHoldsUnderSequentialAndRowsStayIndependentWithout) {
    norLatch(true).save("latch");
    writeFile("v",
              "S1 S2 | L1 L2\n"
              "1 0 | 1 0\n"
              "0 0 | 1 0  # holds set\n"
              "0 1 | 0 1\n"
              "0 0 | 0 1  # holds reset\n");
    const ToolRun held = runTool({"test", "latch", "--vectors", "v", "--sequential"});
    EXPECT_EQ(held.status, 0) << held.out;
    EXPECT_EQ(held.out, "4 passed, 0 failed\n");
    const ToolRun apart = runTool({"test", "latch", "--vectors", "v"});
    EXPECT_EQ(apart.status, 1) << apart.out;
    EXPECT_NE(apart.out.find(" passed, "), std::string::npos);
    EXPECT_EQ(countOf(apart.out, "line "), 1) << "one of the hold rows must fail from the loaded state\n" << apart.out;
}

// A D flip-flop clocked by a plain switch: C pulses a switch as it does a
// clock, a level set to 1 is an edge too, reset goes back to Q = 0, and an
// LED x is not checked.
Sketch switchClockedD() {
    Sketch s;
    const Point d = s.sw(540, 100).out, clk = s.sw(540, 200).out;
    const Pins f = s.flipFlop(kindDFlipFlop, 300, 150);
    s.wire(d, f.in[0]);
    s.wire(clk, f.in[1]);
    s.led(f.out.x, f.out.y);
    s.name(1, "D");
    s.name(2, "CK");
    s.name(6, "Q");
    return s;
}

TEST_F(Sequences, PulsesLevelsResetAndDontCareOnAFlipFlop) {
    switchClockedD().save("d");
    struct Case {
        const char* rows;
        const char* summary;
    } cases[] = {
        {"1 C | 1\n0 0 | 1\n0 C | 0\n", "3 passed, 0 failed\n"},
        // 0 to 1 by hand is a rising edge; 1 to 0 is none.
        {"1 0 | 0\n1 1 | 1\n0 0 | 1\n0 1 | 0\n", "4 passed, 0 failed\n"},
        {"1 C | 1\nreset\n0 0 | 0\n1 C | 1\n", "3 passed, 0 failed\n"},
        {"1 C | x\n0 0 | 1\n", "2 passed, 0 failed\n"},
        // Without the reset the state is carried: the second row fails.
        {"1 C | 1\n0 0 | 0\n", "1 passed, 1 failed\n"},
    };
    for (const Case& c : cases) {
        writeFile("v", std::string("D CK | Q\n") + c.rows);
        const ToolRun r = runTool({"test", "d", "--vectors", "v"});
        EXPECT_EQ(lastLine(r.out), c.summary) << c.rows << r.out << r.err;
    }
}

TEST_F(Sequences, AnInputXInASequenceAndAPulseOnAnOutputAreRefused) {
    switchClockedD().save("d");
    writeFile("x", "D CK | Q\n1 C | 1\nx C | x\n");
    const ToolRun open = runTool({"test", "d", "--vectors", "x"});
    EXPECT_EQ(open.status, 2);
    EXPECT_NE(open.err.find("line 3: an input is x, but these rows run as a sequence"), std::string::npos) << open.err;
    writeFile("c", "D CK | Q\n1 0 | C\n");
    const ToolRun pulse = runTool({"test", "d", "--vectors", "c"});
    EXPECT_EQ(pulse.status, 2);
    EXPECT_NE(pulse.err.find("line 2: C stands only for an input's pulse"), std::string::npos) << pulse.err;
    // The same x in a file without pulses, on a circuit without state, is
    // a pair of rows as before.
    halfAdder().save("h");
    writeFile("hx", "S1 S2 | L2\nx 0 | 0\n");
    EXPECT_EQ(runTool({"test", "h", "--vectors", "hx"}).out, "1 passed, 0 failed\n");
}

// grade takes the same files: the correct counter passes, the one with its
// LEDs swapped fails with the swap as its likely cause (found by running
// the whole sequence with the columns swapped), and the one with an input
// x in its vectors is not graded.
TEST_F(Sequences, GradeGradesCountersWithTheirLikelyCause) {
    const std::string counter = readFile(examples + "counter-4");
    writeFile("good", counter);
    writeFile("swapped",
              moved(moved(counter, "445 210 445 260", "325 210 445 260"), "325 210 325 260", "445 210 325 260"));
    const ToolRun r =
        runTool({"grade", "--vectors", examples + "counter-4.vec", "good", "swapped", "-j", "1", "--report", "r.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("good: 22 passed, 0 failed\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("swapped: "), std::string::npos);
    EXPECT_NE(r.out.find("they all pass with Q1 and Q0 swapped"), std::string::npos) << r.out;
    const std::string json = readFile("r.json");
    EXPECT_NE(json.find("\"line\": 6"), std::string::npos) << json;
}

// The likely causes are tried on the whole sequence: the counter's vector
// file with a slip put in is explained by that slip, the sequence run again
// from the start with the columns changed; a change no single slip undoes
// gets no cause.
TEST_F(Sequences, TheLikelyCauseOfASequenceIsTriedOnTheWholeSequence) {
    const std::string vectors = readFile(examples + "counter-4.vec");
    // Q0 read the other way round in every row.
    std::string inverted;
    for (std::size_t at = 0, end; (end = vectors.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = vectors.substr(at, end - at);
        const std::size_t bar = line.find("| ");
        if (line[0] != '#' && line[0] != 'E' && bar != std::string::npos) {
            char& q0 = line[bar + 5];
            q0 = q0 == '0' ? '1' : '0';
        }
        inverted += line + "\n";
    }
    struct Case {
        std::string text;
        const char* note;
    } cases[] = {
        {moved(vectors, "EN CLK | Q3 Q2 Q1 Q0", "EN CLK | Q3 Q2 Q0 Q1"), "(they all pass with Q0 and Q1 swapped)"},
        {moved(vectors, "EN CLK | Q3 Q2 Q1 Q0", "CLK EN | Q3 Q2 Q1 Q0"), "(they all pass with CLK and EN swapped)"},
        {inverted, "(they all pass with Q0 inverted)"},
        {moved(inverted, "EN CLK | Q3 Q2 Q1 Q0", "EN CLK | Q3 Q2 Q0 Q1"), ""},
    };
    for (const Case& c : cases) {
        writeFile("v", c.text);
        const ToolRun r = runTool({"test", examples + "counter-4", "--vectors", "v"});
        EXPECT_EQ(r.status, 1);
        const std::string last = lastLine(r.out);
        if (*c.note)
            EXPECT_NE(last.find(c.note), std::string::npos) << last;
        else
            EXPECT_EQ(last.find("("), std::string::npos) << last;
    }
}

}  // namespace
