// An exercise's rules in grade and check: submissions that break each rule
// and ones that keep it, against the verdicts.
#include <gtest/gtest.h>

#include "analysis/exercise_rules.h"
#include "support/session.h"
#include "tool/circuits.h"

namespace {

// GoogleTest makes a new fixture for every test, so each has a folder of its own and file names
// can be used again.
class Rules : public ::testing::Test {
protected:
    TempDir dir;
};

// A half adder of five NAND gates, the carry's inverter a NAND of one input.
Sketch nandHalfAdder() {
    // With n = NAND(a, b), the sum is NAND(NAND(a, n), NAND(n, b)) and the carry is n inverted.
    // For a = 1 and b = 0, n is 1, x 0 and y 1, so the sum is 1 and the carry 0. The places and
    // the order in which the gates are added both appear in the messages expected below, so moving
    // a gate changes those too.
    Sketch s;
    Point a = s.sw(400, 100).out, b = s.sw(400, 200).out;
    Pins n = s.gate(kindNand, 300, 150), x = s.gate(kindNand, 200, 100), y = s.gate(kindNand, 200, 200);
    // The last argument gives the carry's gate one input in place of two.
    Pins sum = s.gate(kindNand, 100, 150), carry = s.gate(kindNand, 200, 300, 1);
    s.wire(a, n.in[0]);
    s.wire(b, n.in[1]);
    s.wire(a, x.in[0]);
    s.wire(n.out, x.in[1]);
    s.wire(n.out, y.in[0]);
    s.wire(b, y.in[1]);
    s.wire(x.out, sum.in[0]);
    s.wire(y.out, sum.in[1]);
    s.wire(n.out, carry.in[0]);
    // The LEDs sit right on the gates' outputs and need no wires. The sum's is the upper one and
    // is L1 in the rows, the carry's is L2.
    s.led(sum.out.x, sum.out.y);
    s.led(carry.out.x, carry.out.y);
    return s;
}

const char* halfAdderRows = "S1 S2 | L1 L2\n00 | 0 0\n01 | 1 0\n10 | 1 0\n11 | 0 1\n";

TEST_F(Rules, SubmissionsAgainstVerdicts) {
    // mixed.txt: OR, NAND and two ANDs of 2 inputs, 16 elements in all;
    // nand.txt: five NANDs, one of them of a single input.
    halfAdder().save("mixed.txt");
    nandHalfAdder().save("nand.txt");
    // Both circuits pass all four rows, so the rules alone decide each verdict. The verdict tells
    // the first breach and counts the rest: allowing NAND only leaves the OR and two ANDs of
    // mixed.txt at fault, hence "and 2 more". A limit equal to the count is kept, as with 4 gates
    // or 16 elements; one less is broken.
    struct Case {
        std::vector<std::string> options;
        const char* ruleLines;
        const char* file;
        const char* verdict;  // what follows "FILE: 4 passed, 0 failed"
    } cases[] = {
        {{}, "", "mixed.txt", ""},
        {{"--allow", "nand"},
         "",
         "mixed.txt",
         "; breaks a rule: the OR gate at (200, 100) is not allowed: the exercise allows only NAND gates (rule allow) "
         "and 2 more"},
        {{"--allow", "nand"}, "", "nand.txt", ""},
        {{"--allow", "NOT, nand"}, "", "nand.txt", ""},
        {{"--allow", "and,or,nand"}, "", "mixed.txt", ""},
        {{"--max-gates", "4"},
         "",
         "nand.txt",
         "; breaks a rule: the circuit has 5 gates; the exercise allows at most 4 (the 5th is the NAND gate at (200, "
         "300)) (rule max-gates)"},
        {{"--max-gates", "4"}, "", "mixed.txt", ""},
        {{"--max-inputs", "1"},
         "",
         "mixed.txt",
         "; breaks a rule: the OR gate at (200, 100) has 2 inputs; the exercise allows a gate at most 1 (rule "
         "max-inputs) and 3 more"},
        {{"--max-inputs", "2"}, "", "mixed.txt", ""},
        {{"--max-elements", "16"}, "", "mixed.txt", ""},
        {{"--max-elements", "15"},
         "",
         "mixed.txt",
         "; breaks a rule: the circuit has 16 elements; the exercise allows at most 15 (the 16th is the LED at (185, "
         "200)) (rule max-elements)"},
        // The rules in the vector file, and the options winning over them.
        {{},
         "rule allow nand\n",
         "mixed.txt",
         "; breaks a rule: the OR gate at (200, 100) is not allowed: the exercise allows only NAND gates (rule allow) "
         "and 2 more"},
        {{"--allow", "and,or,nand"}, "rule allow nand\nrule max-gates 4\n", "mixed.txt", ""},
        {{}, "# NAND only, at most 5\nrule allow nand\nrule max-gates 5\n", "nand.txt", ""},
    };
    for (const Case& c : cases) {
        // Rule lines stand before the header, and the file is written anew for each case, so no
        // rule carries over.
        writeFile("v.vec", std::string(c.ruleLines) + halfAdderRows);
        std::vector<std::string> args{"grade", "--vectors", "v.vec", c.file, "-j", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun r = runTool(args);
        // An empty verdict means that the rules were kept, and the status and the closing count
        // follow from it.
        const bool kept = std::string(c.verdict).empty();
        EXPECT_EQ(r.status, kept ? 0 : 1) << c.file << " " << c.ruleLines;
        // The whole first line is compared, so extra words after a verdict fail as well.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
                  std::string(c.file) + ": 4 passed, 0 failed" + c.verdict + "\n")
            << c.ruleLines;
        EXPECT_NE(r.out.find(kept ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n"), std::string::npos);
    }
}

TEST_F(Rules, ABrokenRuleStandsBesideFailingRowsInEveryReport) {
    halfAdder().save("mixed.txt");
    // Sum and carry swapped: every row but the first fails.
    writeFile("v.vec", "rule max-inputs 1\nS1 S2 | L2 L1\n00 | 0 0\n01 | 1 0\n10 | 1 0\n11 | 0 1\n");
    // One run writes all three reports, so they are bound to tell of the same grading.
    const ToolRun r = runTool({"grade", "--vectors", "v.vec", "mixed.txt", "--report", "r.json", "--junit", "r.xml"});
    EXPECT_EQ(r.status, 1);
    // The rows and their likely cause come first, the rule after them: a broken rule must not hide
    // why rows fail, nor failing rows the rule.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "mixed.txt: 1 passed, 3 failed (they all pass with L2 and L1 swapped); breaks a rule: the OR gate at "
              "(200, 100) has 2 inputs; the exercise allows a gate at most 1 (rule max-inputs) and 3 more");
    const std::string json = readFile("r.json");
    EXPECT_NE(json.find("\"status\": \"failed\", \"passed\": 1, \"failed\": 3"), std::string::npos) << json;
    // The closing comma is part of what is looked for: the list has to go on to the other gates,
    // where the printed line just says "and 3 more".
    EXPECT_NE(json.find("\"rules\": [{\"rule\": \"max-inputs\", \"x\": 200, \"y\": 100, \"text\": \"the OR gate at "
                        "(200, 100) has 2 inputs; the exercise allows a gate at most 1\"}, "),
              std::string::npos)
        << json;
    const std::string xml = readFile("r.xml");
    // Here the rule comes before the rows, and the type is "rules" although rows failed too.
    EXPECT_NE(xml.find("<failure message=\"breaks a rule: the OR gate at (200, 100) has 2 inputs; the exercise "
                       "allows a gate at most 1 (rule max-inputs); 3 of 4 rows failed (they all pass with L2 and L1 "
                       "swapped)\" type=\"rules\">(200, 100): the OR gate"),
              std::string::npos)
        << xml;
    // A gate that the message only counts must still be named in the body.
    EXPECT_NE(xml.find("(120, 125): the AND gate at (120, 125) has 2 inputs"), std::string::npos) << xml;
}

TEST_F(Rules, CheckSaysTheSameToAStudent) {
    nandHalfAdder().save("nand.txt");
    // One rule comes from the file and the other from an option, and both must be applied.
    writeFile("exercise.vec", std::string("rule allow nor\n") + halfAdderRows);
    const ToolRun r = runTool({"check", "nand.txt", "--rules", "exercise.vec", "--max-gates", "4"});
    EXPECT_EQ(r.status, 1);
    std::string expected;
    // The gates come in the order nandHalfAdder adds them. Unlike grade, check gives each its own
    // line, and the gate limit, being about the circuit as a whole, adds a single line at the gate
    // that goes over it.
    for (const char* place : {"(300, 150)", "(200, 100)", "(200, 200)", "(100, 150)", "(200, 300)"})
        expected += std::string("nand.txt: ") + place + ": the NAND gate at " + place +
                    " is not allowed: the exercise allows only NOR gates (rule allow)\n";
    expected +=
        "nand.txt: (200, 300): the circuit has 5 gates; the exercise allows at most 4 (the 5th is the NAND gate at "
        "(200, 300)) (rule max-gates)\n";
    // Compared whole, so a line too many or in another order fails.
    EXPECT_EQ(r.out, expected);
    // Without --rules the file's "allow nor" has no say. The empty list must still be written, so
    // a reader of the JSON finds the key whether or not a rule was broken.
    const ToolRun kept = runTool({"check", "nand.txt", "--allow", "nand", "--max-inputs", "2", "--json"});
    EXPECT_EQ(kept.status, 0) << kept.out;
    EXPECT_NE(kept.out.find("\"rules\": []"), std::string::npos) << kept.out;
}

// Goes through the table itself, so a kind added there later is tested without a change here.
TEST_F(Rules, EveryKindOfGateInTheTableCanBeAllowedByItsWord) {
    for (const KindInfo& k : allKinds()) {
        // A new set for each kind, so that `allowed` can hold no code but the one just set.
        ExerciseRules rules;
        std::string error;
        // Kinds of another role, which are no gates, must be refused by the same call.
        const bool gate = k.role == Role::logic;
        EXPECT_EQ(setRule(allowRule, ruleWord(k), rules, error), gate) << k.word << ": " << error;
        // Looked at for gates alone, since a refused word gives no list to read.
        if (gate) { EXPECT_EQ(*rules.allowed, std::vector<int>{k.code}); }
    }
}

TEST_F(Rules, MistakenRulesAreRefused) {
    halfAdder().save("h.txt");
    writeFile("bad.vec", std::string("rule max-gates nine\n") + halfAdderRows);
    // After the five lines of rows, so this also shows that a rule is read, and its mistake found,
    // at the end of the file.
    writeFile("odd.vec", std::string(halfAdderRows) + "rule at-most 3\n");
    // The limits in the messages differ by rule: max-gates may be 0, for a circuit with no gates,
    // but max-inputs starts at 1. A list with one good kind and one unknown is refused whole, and
    // a list of nothing but a comma is refused too.
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"check", "h.txt", "--allow", "nand,nandd"},
         "logicpad-tool check: --allow: nandd is no kind of gate (the kinds are and, nand, or, nor, not, xor, xnor, "
         "d-flip-flop, t-flip-flop, jk-flip-flop)\n"},
        {{"check", "h.txt", "--allow", ","},
         "logicpad-tool check: --allow names no kind of gate (the kinds are and, nand, or, nor, not, xor, xnor, "
         "d-flip-flop, t-flip-flop, jk-flip-flop)\n"},
        {{"grade", "--vectors", "v.vec", "h.txt", "--max-inputs", "0"},
         "logicpad-tool grade: --max-inputs takes a whole number from 1 to 20, not \"0\"\n"},
        {{"grade", "--vectors", "bad.vec", "h.txt"},
         "logicpad-tool grade: bad.vec: line 1: max-gates takes a whole number from 0 to 200, not \"nine\"\n"},
        {{"check", "h.txt", "--rules", "odd.vec"},
         "logicpad-tool check: odd.vec: line 6: unknown rule at-most (the rules are allow, max-gates, max-inputs and "
         "max-elements)\n"},
    };
    // Good vectors, so that the case with --max-inputs 0 is refused for its option and not for an
    // absent file.
    writeFile("v.vec", halfAdderRows);
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        // Status 2 with nothing printed sets a mistaken rule apart from a broken one, which gives
        // 1 and a verdict.
        EXPECT_EQ(r.status, 2);
        // Just the first line of the error output is compared, so more may follow it.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
