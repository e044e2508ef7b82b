// expr, run as the built program: minterms, maxterms and minimal forms of
// circuits and of vector files, and what it refuses.
#include <gtest/gtest.h>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// Checks how the expr command turns a circuit or a vector file into minterms, maxterms and minimal
// sum and product forms, printed as algebra, Verilog or JSON. Each test prepares its input, runs
// the tool and compares standard output, standard error and the exit status, mostly as whole
// texts, so a change of wording or spacing shows up here. Status 0 means that forms were printed,
// 1 that a circuit has no such expression, 2 that the command line or the vector file is at fault.
// Cells are numbered with the first input as the highest bit.
class Expr : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(Expr, TheHalfAdderOfTheExamples) {
    // Each output gets its sum form before its product form, in algebra and then in Verilog. S is
    // 1 in cells 1 (A=0, B=1) and 2 (A=1, B=0). In Verilog & binds tighter than |, so the sum form
    // needs no parentheses and the product form does.
    const ToolRun r = runTool({"expr", std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder", "--verilog"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "S(A, B) = Σm(1, 2)\n"
              "S(A, B) = ΠM(0, 3)\n"
              "S = A'B + AB'\n"
              "S = (A + B)(A' + B')\n"
              "assign S = ~A & B | A & ~B;\n"
              "assign S = (A | B) & (~A | ~B);\n"
              "\n"
              "C(A, B) = Σm(3)\n"
              "C(A, B) = ΠM(0, 1, 2)\n"
              "C = AB\n"
              "C = AB\n"
              "assign C = A & B;\n"
              "assign C = A & B;\n");
}

// Textbook exercises with their published answers, the don't-cares given as
// x in the output column or by leaving the row out.
TEST_F(Expr, VectorFilesGiveTheFunctionTheirXsLeaveOpen) {
    struct Case {
        const char* vectors;
        // The whole standard output, four lines for each output without --verilog. The two forms
        // may fill the don't-cares differently: in the first case w'x' + yz gives 1 for cells 0
        // and 2 and 0 for cell 5, while z(w' + y) gives 0, 0 and 1.
        const char* expected;
    } cases[] = {
        // F(w, x, y, z) = Σm(1, 3, 7, 11, 15) + d(0, 2, 5): F = yz + w'x',
        // F = z(w' + y).
        {"w x y z | F\n0000 | x\n0001 | 1\n0010 | x\n0011 | 1\n0100 | 0\n0101 | x\n0110 | 0\n0111 | 1\n"
         "1000 | 0\n1001 | 0\n1010 | 0\n1011 | 1\n1100 | 0\n1101 | 0\n1110 | 0\n1111 | 1\n",
         "F(w, x, y, z) = Σm(1, 3, 7, 11, 15) + d(0, 2, 5)\n"
         "F(w, x, y, z) = ΠM(4, 6, 8, 9, 10, 12, 13, 14) · D(0, 2, 5)\n"
         "F = w'x' + yz\n"
         "F = z(w' + y)\n"},
        // The same with the don't-care rows left out, and an input x
        // standing for both values.
        {"w x y z | F\n0001 | 1\n0011 | 1\n0100 | 0\n0110 | 0\n0111 | 1\n100x | 0\n1010 | 0\n1011 | 1\n110x | 0\n1110 "
         "| 0\n"
         "1111 | 1\n",
         "F(w, x, y, z) = Σm(1, 3, 7, 11, 15) + d(0, 2, 5)\n"
         "F(w, x, y, z) = ΠM(4, 6, 8, 9, 10, 12, 13, 14) · D(0, 2, 5)\n"
         "F = w'x' + yz\n"
         "F = z(w' + y)\n"},
        // Σm(0, 1, 2, 5, 6, 7) has two minimal forms; the one printed takes
        // A'B', the first prime of the first cell.
        {"A B C | F\n000 | 1\n001 | 1\n010 | 1\n011 | 0\n100 | 0\n101 | 1\n110 | 1\n111 | 1\n",
         "F(A, B, C) = Σm(0, 1, 2, 5, 6, 7)\n"
         "F(A, B, C) = ΠM(3, 4)\n"
         "F = A'B' + BC' + AC\n"
         "F = (A + B' + C')(A' + B + C)\n"},
        // Longer names stand apart; a constant output.
        {"Cin X | Out One\n00 | 0 1\n01 | 0 1\n10 | 1 1\n11 | 0 1\n",
         "Out(Cin, X) = Σm(2)\n"
         "Out(Cin, X) = ΠM(0, 1, 3)\n"
         "Out = Cin X'\n"
         "Out = Cin X'\n"
         "\n"
         "One(Cin, X) = Σm(0, 1, 2, 3)\n"
         "One(Cin, X) = ΠM()\n"
         "One = 1\n"
         "One = 1\n"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same f.vec, so the tool has to run before the next case is
        // written.
        writeFile("f.vec", c.vectors);
        const ToolRun r = runTool({"expr", "--vectors", "f.vec"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected) << c.vectors;
    }
}

TEST_F(Expr, JsonHoldsTheCellsAndBothForms) {
    halfAdder().save("h.txt");
    // The ports have no names of their own here and appear as S1, S2, L1 and L2. For L2 both forms
    // read S1S2, but the counts differ: one product of two literals in the sum form, two factors
    // of one literal each in the product form.
    const ToolRun r = runTool({"expr", "h.txt", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"inputs\": [\"S1\", \"S2\"],\n"
              " \"outputs\": [\n"
              "  {\"name\": \"L1\", \"minterms\": [1, 2], \"maxterms\": [0, 3], \"dontCares\": [],\n"
              "   \"sop\": \"S1'S2 + S1S2'\", \"pos\": \"(S1 + S2)(S1' + S2')\",\n"
              "   \"verilogSop\": \"~S1 & S2 | S1 & ~S2\", \"verilogPos\": \"(S1 | S2) & (~S1 | ~S2)\",\n"
              "   \"sopTerms\": 2, \"sopLiterals\": 4, \"posTerms\": 2, \"posLiterals\": 4, \"proven\": true},\n"
              "  {\"name\": \"L2\", \"minterms\": [3], \"maxterms\": [0, 1, 2], \"dontCares\": [],\n"
              "   \"sop\": \"S1S2\", \"pos\": \"S1S2\",\n"
              "   \"verilogSop\": \"S1 & S2\", \"verilogPos\": \"S1 & S2\",\n"
              "   \"sopTerms\": 1, \"sopLiterals\": 2, \"posTerms\": 2, \"posLiterals\": 2, \"proven\": true}\n"
              "]}\n");
}

TEST_F(Expr, AboveTwelveInputsTheFormIsNotProven) {
    // Thirteen inputs, a to m, one more than the exact search takes.
    std::string vec = "a b c d e f g h i j k l m | F\n";
    // Two rows settle two of the 8192 cells; the other 8190 are left open as don't-cares.
    vec += "1111111111111 | 1\n0000000000000 | 0\n";
    writeFile("wide.vec", vec);
    const ToolRun r = runTool({"expr", "--vectors", "wide.vec"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Looks for the note alone, on a line of its own, and leaves the form itself unchecked. Going
    // past the limit is no failure: the status stays 0.
    EXPECT_NE(r.out.find("\n# F: not proven minimal (13 inputs; the search is exact up to 12)\n"), std::string::npos)
        << r.out;
}

TEST_F(Expr, XorGatesAndAFlipFlop) {
    // A circuit build makes of one XOR gate reads back as its minimal forms.
    ASSERT_EQ(runTool({"build", "S = A ^ B", "-o", "x.txt"}).status, 0);
    const ToolRun x = runTool({"expr", "x.txt"});
    // The names A, B and S come from the expression given to build.
    EXPECT_EQ(x.out, "S(A, B) = Σm(1, 2)\nS(A, B) = ΠM(0, 3)\nS = A'B + AB'\nS = (A + B)(A' + B')\n");
    const std::string counter = std::string(LOGICPAD_SOURCE_DIR) + "/examples/counter-4";
    const ToolRun c = runTool({"expr", counter});
    EXPECT_EQ(c.status, 1);
    // The message is checked in two pieces, leaving out the words before "flip-flop" and the
    // place.
    EXPECT_NE(c.err.find(" flip-flop at "), std::string::npos) << c.err;
    EXPECT_NE(c.err.find(", which holds a state: its value depends on what came before"), std::string::npos) << c.err;
}

TEST_F(Expr, RefusalsSayWhy) {
    norLatch(true).save("latch.txt");
    writeFile("empty.txt", "");
    writeFile("clash.vec", "A B | F\n0 1 | 1\n0 x | 0\n");
    // Unlike x, which leaves a cell open, ~ as an output value is refused.
    writeFile("ring.vec", "A | F\n0 | ~\n");
    writeFile("open.vec", "A F\n0 1\n");
    // A sound circuit, so that the case giving it together with --vectors can fail for the
    // combination. clash.vec has a fault of its own, yet the message expected there is about the
    // command line, which is therefore judged first.
    halfAdder().save("h.txt");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"expr", "latch.txt"},
         1,
         "logicpad-tool expr: latch.txt: an LED depends on a feedback loop through the NOR gate at (300, 100): its "
         "value depends on what came before, not on the switches alone\n"},
        {{"expr", "empty.txt"}, 1, "logicpad-tool expr: empty.txt: the circuit has no switches and no LEDs\n"},
        {{"expr", "--vectors", "clash.vec"},
         2,
         "logicpad-tool expr: clash.vec: lines 2 and 3 give F different values for A=0 B=1\n"},
        {{"expr", "--vectors", "ring.vec"},
         2,
         "logicpad-tool expr: ring.vec: line 2: F is ~, which no expression gives\n"},
        {{"expr", "--vectors", "open.vec"},
         2,
         "logicpad-tool expr: open.vec: the header does not say which ports are inputs: put | between the inputs and "
         "the outputs\n"},
        {{"expr", "h.txt", "--vectors", "clash.vec"},
         2,
         "logicpad-tool expr: give circuit FILEs or --vectors VEC, not both\n(logicpad-tool expr --help tells more)\n"},
        {{"expr"},
         2,
         "logicpad-tool expr: no circuit FILE given (or --vectors VEC)\n(logicpad-tool expr --help tells more)\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        // The whole message is compared: mistakes on the command line add a second line pointing
        // to --help, faults in a file do not.
        EXPECT_EQ(r.err, c.err);
        // A refusal prints no part of a result.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
