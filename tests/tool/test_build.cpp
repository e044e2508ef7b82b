// build, run as the built program: circuits from expressions and from
// vector files, read back by table, test and check, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/load_text.h"
#include "support/session.h"
#include "tool/circuits.h"

namespace {

class Build : public ::testing::Test {
protected:
    TempDir dir;
};

// The kind codes of the gates in a circuit file's records.
std::set<int> gateKinds(const std::string& text) {
    std::set<int> kinds;
    std::istringstream in(text);
    std::string line;
    bool endsNext = false;
    while (std::getline(in, line)) {
        if (line.rfind("name", 0) == 0) break;
        if (endsNext) {
            endsNext = false;
            continue;
        }
        const int kind = std::stoi(line);
        endsNext = kind == kindConnector;
        if (kindOf(kind).role == Role::logic) kinds.insert(kind);
    }
    return kinds;
}

const char* fullAdderRows =
    "Cin A B | S Co\n000 | 0 0\n001 | 1 0\n010 | 1 0\n011 | 0 1\n100 | 1 0\n101 | 0 1\n110 | 0 1\n111 | 1 1\n";

TEST_F(Build, TheHalfAdderFromItsExpressions) {
    const ToolRun r = runTool({"build", "S = A'B + AB'; C = AB", "-o", "half"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(runTool({"table", "half"}).out, "A B | S C\n0 0 | 0 0\n0 1 | 1 0\n1 0 | 1 0\n1 1 | 0 1\n");
    EXPECT_EQ(runTool({"check", "half"}).out, "half: no warnings\n");
    // Without -o the circuit goes to standard output, the same text.
    EXPECT_EQ(runTool({"build", "S = A'B + AB'; C = AB"}).out, readFile("half"));
    EXPECT_EQ(gateKinds(readFile("half")), (std::set<int>{kindAnd, kindOr, kindNot}));
}

TEST_F(Build, TheEditorOpensTheResultWithNothingToSay) {
    ASSERT_EQ(runTool({"build", "--only", "nor", "S = A'B + AB'; C = AB", "-o", "half"}).status, 0);
    const SessionResult r = runSession(gesture::idle(), {"half"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.firstProblem, "");
    // No message box waited for a key: the whole file was read.
    EXPECT_TRUE(r.textInputs.empty());
    Circuit c;
    loadText(readFile("half"), c);
    EXPECT_EQ(r.last.elements.size(), std::size_t(c.cktcount));
    EXPECT_EQ(r.last.leds.size(), 2u);
}

TEST_F(Build, AFullAdderOfEachSetOfGates) {
    writeFile("fa.vec", fullAdderRows);
    // The same with both outputs complemented, as T and Q.
    writeFile("fan.vec",
              "Cin A B | T Q\n000 | 1 1\n001 | 0 1\n010 | 0 1\n011 | 1 0\n100 | 0 1\n101 | 1 0\n110 | 1 0\n"
              "111 | 0 0\n");
    struct Case {
        std::vector<std::string> args;
        std::set<int> kinds;
    } cases[] = {
        {{"--inputs", "Cin,A,B", "S = Cin ^ A ^ B; Co = A B + Cin A + Cin B"}, {kindAnd, kindOr, kindXor}},
        {{"--inputs", "Cin,A,B", "T = (Cin ^ A ^ B)'; Q = (A B + Cin A + Cin B)'"}, {kindAnd, kindNor, kindXnor}},
        {{"--inputs", "Cin, A, B", "--only", "nand", "S = Cin ^ A ^ B", "Co = AB + CinA + CinB"}, {kindNand}},
        {{"--inputs", "Cin,A,B", "--only", "nor", "S = (Cin ^ A) ^ B; Co = (A + B)(Cin + A)(Cin + B)"}, {kindNor}},
        {{"--vectors", "fa.vec"}, {kindAnd, kindOr, kindNot}},
        {{"--vectors", "fa.vec", "--form", "pos", "--only", "nor"}, {kindNor}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"build", "-o", "fa.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = runTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const bool complemented = c.args.back().find("T = ") == 0;
        const ToolRun t = runTool({"test", "fa.txt", "--vectors", complemented ? "fan.vec" : "fa.vec"});
        EXPECT_EQ(t.out, "8 passed, 0 failed\n") << c.args.back();
        EXPECT_EQ(runTool({"check", "fa.txt"}).out, "fa.txt: no warnings\n") << c.args.back();
        EXPECT_EQ(gateKinds(readFile("fa.txt")), c.kinds) << c.args.back();
    }
}

TEST_F(Build, AVectorFileWithDontCaresAndPositions) {
    // Σm(1, 3, 7, 11, 15) + d(0, 2, 5): yz + w'x'; the rows left out are
    // don't-cares, and the output goes by position.
    writeFile("f.vec",
              "w x y z | L1\n0001 | 1\n0011 | 1\n0100 | 0\n0110 | 0\n0111 | 1\n100x | 0\n1010 | 0\n1011 | 1\n110x "
              "| 0\n1110 | 0\n1111 | 1\n");
    const ToolRun r = runTool({"build", "--vectors", "f.vec", "-o", "f.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runTool({"test", "f.txt", "--vectors", "f.vec"}).out, "11 passed, 0 failed\n");
    EXPECT_EQ(runTool({"expr", "f.txt"}).out.find("L1(w, x, y, z) = Σm(0, 1, 2, 3, 7, 11, 15)\n"), 0u);
    EXPECT_EQ(runTool({"grade", "--vectors", "f.vec", "f.txt"}).status, 0);
}

TEST_F(Build, WordsOfCapitalsAndSmallLettersAreOneName) {
    ASSERT_EQ(runTool({"build", "Sum = Cin ^ AB; Cout = x1x2 + Cin_2", "-o", "w.txt"}).status, 0);
    const std::string table = runTool({"table", "w.txt"}).out;
    EXPECT_EQ(table.substr(0, table.find('\n')), "A B Cin Cin_2 x1 x2 | Sum Cout");
}

TEST_F(Build, AnInputNoOutputNeedsGetsNoSwitchAndIsSaidSo) {
    const ToolRun r = runTool({"build", "--inputs", "A,B,C", "F = AC", "-o", "f.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "logicpad-tool build: B has no effect on any output: the circuit has no switch for it\n");
    EXPECT_EQ(runTool({"table", "f.txt"}).out, "A C | F\n0 0 | 0\n0 1 | 0\n1 0 | 0\n1 1 | 1\n");
    EXPECT_EQ(runTool({"check", "f.txt"}).status, 0);
    // A constant output is made from a switch and its complement.
    const ToolRun one = runTool({"build", "--inputs", "A", "T = 1; Z = A & 0", "-o", "c.txt"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(runTool({"table", "c.txt"}).out, "A | T Z\n0 | 1 0\n1 | 1 0\n");
    EXPECT_EQ(runTool({"check", "c.txt"}).status, 0);
}

TEST_F(Build, RefusalsSayWhy) {
    std::string parity = "Q = A";
    for (char c = 'B'; c <= 'P'; ++c) parity += std::string(" ^ ") + c;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"build", "S = 1"},
         1,
         "logicpad-tool build: S is always 1, which a circuit can only make from a switch: name an input with "
         "--inputs\n"},
        {{"build", "S = A +"}, 2, "logicpad-tool build: statement 1 (\"S = A +\"): the expression ends too soon\n"},
        {{"build", "S = A + (B"},
         2,
         "logicpad-tool build: statement 1 (\"S = A + (B\"): the expression ends too soon\n"},
        {{"build", "S = A ) B"},
         2,
         "logicpad-tool build: statement 1 (\"S = A ) B\"): \")\" at character 7 is not expected here\n"},
        {{"build", "S = A # B"},
         2,
         "logicpad-tool build: statement 1 (\"S = A # B\"): \"#\" at character 7 is not part of an expression\n"},
        {{"build", "A + B"},
         2,
         "logicpad-tool build: statement 1 (\"A + B\"): it has no = between the output's name and its expression\n"},
        {{"build", "S = A; S = B"}, 2, "logicpad-tool build: statement 2 (\"S = B\"): S is given twice\n"},
        {{"build", "A = A'"}, 2, "logicpad-tool build: A is both an output and an input\n"},
        {{"build", "--inputs", "A,B", "S = AC"},
         2,
         "logicpad-tool build: statement 1 (\"S = AC\"): \"AC\" at character 5 is not made of the inputs A, B\n"},
        {{"build", "--only", "xor", "S = A"}, 2, "logicpad-tool build: --only takes nand or nor, not \"xor\"\n"},
        {{"build", "--form", "pos", "S = A"}, 2, "logicpad-tool build: --form goes with --vectors\n"},
        {{"build", "--only", "nand", parity},
         1,
         "logicpad-tool build: the circuit does not fit on the screen: its columns of gates and wires are wider than "
         "the work area\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
        EXPECT_EQ(r.out, "");
    }
    // The sum of all 32 products of five literals needs more than 200.
    std::string many = "Z = ";
    for (int k = 0; k < 32; ++k) {
        many += k ? " + " : "";
        for (int i = 0; i < 5; ++i) many += std::string(1, char('A' + i)) + ((k >> i & 1) ? "'" : "");
    }
    const ToolRun r = runTool({"build", many});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string prefix = "logicpad-tool build: the circuit would need at least ";
    const std::string suffix = " elements, wires included; a circuit holds at most 200\n";
    ASSERT_GT(r.err.size(), prefix.size() + suffix.size()) << r.err;
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - suffix.size()), suffix) << r.err;
}

}  // namespace
