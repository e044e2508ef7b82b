// The tool with the second page's kinds, run as the built program: a
// display is seven outputs a to g named after it, a clock is a switch, XOR
// and XNOR compute in table, eval, test and grade; every command whose rows
// start from the state after loading refuses a circuit with a flip-flop and
// says why, while check and render take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

std::string example(const char* name) { return std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + name; }

// The segments a to g a seven-segment display lights for the digits 0 to
// 9, as a course's table gives them (6 and 9 with their tails).
const char* const digits[] = {"1111110", "0110000", "1101101", "1111001", "0110011",
                              "1011011", "1011111", "1110000", "1111111", "1111011"};

TEST(SecondPage, TheDecoderShowsEachDigitOnItsDisplaysNamedSegments) {
    TempDir dir;  // runTool leaves its output files in the current folder
    ToolRun r = runTool({"table", example("bcd-to-7-segment"), "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "D,C,B,A,Ha,Hb,Hc,Hd,He,Hf,Hg");
    for (int d = 0; d < 10; ++d) {
        std::string segments;
        for (std::size_t i = 8; i < lines[std::size_t(d + 1)].size(); i += 2) segments += lines[std::size_t(d + 1)][i];
        EXPECT_EQ(segments, digits[d]) << "digit " << d;
    }
}

// A display H beside an LED: by name or by position, in any order.
TEST(SecondPage, VectorsNameASegmentByItsDisplayOrByPosition) {
    TempDir dir;
    Sketch s;
    const Pins a = s.sw(500, 100), b = s.sw(500, 200);
    const Pins x = s.gate(kindXor, 400, 150);
    s.wire(a.out, x.in[0]);
    s.wire(b.out, x.in[1]);
    const Pins d = s.display(200, 300);
    s.wire(x.out, d.in[0]);          // a: A xor B
    s.wire(a.out, d.in[6]);          // g: A
    s.led(100, 100);                 // L1, above the display
    s.wire(x.out, Point{100, 100});  // A xor B
    s.name(1, "A");
    s.name(2, "B");
    s.name(6, "H");
    s.save("c.txt");
    ToolRun table = runTool({"table", "c.txt"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')), "A B | L1 Ha Hb Hc Hd He Hf Hg");
    writeFile("v.txt", "Hg L2 Hb | A B\n");
    EXPECT_NE(runTool({"test", "c.txt", "--vectors", "v.txt"}).err.find("Hg is an LED; outputs go after |"),
              std::string::npos);
    writeFile("v.txt", "B A | Hg L2 Hb L1\n0 0 | 0 0 0 0\n0 1 | 1 1 0 1\n1 1 | 1 0 0 0\n");
    ToolRun test = runTool({"test", "c.txt", "--vectors", "v.txt"});
    EXPECT_EQ(test.status, 0) << test.out << test.err;
    EXPECT_EQ(test.out, "3 passed, 0 failed\n");
    ToolRun eval = runTool({"eval", "c.txt", "--set", "10"});
    EXPECT_EQ(eval.out, "A B | L1 Ha Hb Hc Hd He Hf Hg\n1 0 | 1 1 0 0 0 0 0 1\n");
}

// A display's name of 8 characters makes its columns 9 long: grade, which
// reads the vectors before any circuit, takes them too.
TEST(SecondPage, ALongDisplayNamesColumnsAreReadBeforeAnyCircuit) {
    TempDir dir;
    Sketch s;
    const Pins a = s.sw(500, 100);
    const Pins d = s.display(200, 200);
    s.wire(a.out, d.in[2]);
    s.name(1, "IN");
    s.name(2, "DISPLAY8");
    s.save("c.txt");
    writeFile("v.txt", "IN | DISPLAY8c DISPLAY8a\n0 | 0 0\n1 | 1 0\n");
    ToolRun r = runTool({"grade", "--vectors", "v.txt", "c.txt"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("c.txt: 2 passed, 0 failed"), std::string::npos) << r.out;
}

// A name shared by a segment's column and an LED, or a display without a
// name: the columns go by position, as every port of a clash does.
TEST(SecondPage, ASegmentNameThatClashesOrIsMissingGoesByPosition) {
    TempDir dir;
    Sketch s;
    const Pins a = s.sw(500, 100);
    const Pins d = s.display(200, 300);
    s.wire(a.out, d.in[1]);
    s.led(100, 100);
    s.wire(a.out, Point{100, 100});
    s.display(400, 300);
    s.name(1, "H");
    s.name(2, "D");
    s.name(4, "Db");
    s.save("c.txt");
    ToolRun r = runTool({"table", "c.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The LED Db and display D's segment b clash; the second display has
    // no name.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "H | L1 Da L3 Dc Dd De Df Dg L9 L10 L11 L12 L13 L14 L15");
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
              "0 | 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n1 | 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST(SecondPage, AClockIsASwitchColumnAndTheFullAdderOfXorsGrades) {
    TempDir dir;
    Sketch s;
    const Pins c = s.clock(500, 100, 5);
    const Pins n = s.gate(kindXnor, 400, 100, 1);
    s.wire(c.out, n.in[0]);
    s.led(n.out.x, n.out.y);
    s.name(1, "CLK");
    s.save("c.txt");
    ToolRun r = runTool({"table", "c.txt"});
    EXPECT_EQ(r.out, "CLK | L1\n0 | 1\n1 | 0\n");
    ToolRun g = runTool({"grade", "--vectors", example("grading/full-adder.vec"), example("full-adder")});
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    EXPECT_NE(g.out.find("full-adder: 8 passed, 0 failed"), std::string::npos) << g.out;
}

TEST(SecondPage, EvalRefusesAFlipFlopSayingWhyWhileTheOtherCommandsTakeIt) {
    TempDir dir;
    writeFile("counter", readFile(example("counter-4")));
    writeFile("v.txt", "EN CLK | Q0\n1 1 | 0\n");
    const std::string why =
        "the circuit has a flip-flop (the T flip-flop at (460, 210)), whose Q depends on the clock pulses before: a "
        "row of switches alone cannot give it";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
        bool onStandardOutput;
    };
    const Case cases[] = {
        {{"eval", "counter", "--set", "10"}, 1, "logicpad-tool eval: counter: " + why, false},
    };
    for (const Case& c : cases) {
        ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE((c.onStandardOutput ? r.out : r.err).find(c.said), std::string::npos)
            << c.args[0] << ": " << r.out << r.err;
    }
    // Vectors run in order from the state after loading: CLK set to 1 is
    // the first rising edge, with EN on, so Q0 counts to 1.
    EXPECT_EQ(runTool({"test", "counter", "--vectors", "v.txt"}).out,
              "line 2: EN=1 CLK=1 expected Q0=0 found Q0=1\n0 passed, 1 failed\n");
    EXPECT_EQ(runTool({"grade", "--vectors", "v.txt", "counter"}).out.rfind("counter: 0 passed, 1 failed\n", 0), 0u);
    EXPECT_EQ(runTool({"check", "counter"}).out, "counter: no warnings\n");
    EXPECT_EQ(runTool({"render", "counter", "-o", "c.png", "--run", "11"}).status, 0);
}

}  // namespace
