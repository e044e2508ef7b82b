// Named switches and LEDs in logicpad-tool: the table's header, vectors by
// name or by position, the reasons, grade and Verilog.
#include <gtest/gtest.h>

#include <map>

#include "support/session.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

// The half adder with its switches named A and B (S1, S2), its sum LED S
// (L1) and its carry LED C (L2): elements 1, 2, 15 and 16.
Sketch namedHalfAdder(const char* a = "A", const char* b = "B", const char* sum = "S", const char* carry = "C") {
    // The numbers are places in halfAdder()'s list of elements, so a change to that circuit's
    // elements has to be followed here.
    Sketch s = halfAdder();
    s.name(1, a);
    s.name(2, b);
    s.name(15, sum);
    s.name(16, carry);
    return s;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Without a newline find gives npos, npos + 1 wraps to 0, and the whole text comes back.
std::string withoutFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

class PortNames : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(PortNames, TableAndEvalShowTheNamesAndTheSameRows) {
    halfAdder().save("plain.txt");
    namedHalfAdder().save("named.txt");
    const ToolRun plain = runTool({"table", "plain.txt"}), named = runTool({"table", "named.txt"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(firstLine(named.out), "A B | S C");
    // Names may change the header only; the rows must match those of the unnamed circuit character
    // for character.
    EXPECT_EQ(withoutFirstLine(named.out), withoutFirstLine(plain.out));
    EXPECT_EQ(firstLine(runTool({"table", "named.txt", "--csv"}).out), "A,B,S,C");
    EXPECT_EQ(runTool({"eval", "named.txt", "--set", "11"}).out, "A B | S C\n1 1 | 0 1\n");
}

struct Labels {
    const char* what;
    const char *a, *b, *sum, *carry;
    // The header line that table must print for these four names.
    const char* header;
};

// A name the tool could misread, or one that is not a port's alone, is left
// for the position, so that the header reads back as the same ports.
TEST_F(PortNames, ANameThatCouldBeMisreadShowsThePositionInstead) {
    // Only the port with the doubtful name falls back to its position. When a switch and an LED
    // are both A, these two become S1 and L1 while B and C stay. The last case marks the limit: s2
    // in lower case, or a position with a letter after it, is a name like any other.
    const Labels cases[] = {
        {"two switches of one name", "A", "A", "S", "C", "S1 S2 | S C"},
        {"a switch and an LED of one name", "A", "B", "A", "C", "S1 B | L1 C"},
        {"a name that reads as another position", "S2", "B", "L1", "C", "S1 B | L1 C"},
        {"a name of digits only", "7", "B", "S", "0", "S1 B | S L2"},
        {"names that only look alike", "s2", "S02x", "_", "L1a", "s2 S02x | _ L1a"},
    };
    for (const Labels& c : cases) {
        namedHalfAdder(c.a, c.b, c.sum, c.carry).save("c.txt");
        const ToolRun r = runTool({"table", "c.txt"});
        EXPECT_EQ(firstLine(r.out), c.header) << c.what;
        // Whatever the header says, the table is a vector file its circuit
        // passes.
        writeFile("v.txt", r.out);
        EXPECT_EQ(runTool({"test", "c.txt", "--vectors", "v.txt"}).status, 0) << c.what;
    }
}

// The positions of a circuit's ports as its table header names them.
std::vector<std::string> headerWords(const std::string& file) {
    std::vector<std::string> words;
    // The added space gives the last word an end as well, so the loop needs no special case for
    // it.
    std::string header = firstLine(runTool({"table", file}).out) + " ";
    for (std::size_t at = 0, end; (end = header.find(' ', at)) != std::string::npos; at = end + 1)
        if (header.substr(at, end - at) != "|") words.push_back(header.substr(at, end - at));
    // With the bar dropped, the switches come first and the LEDs follow directly: for two
    // switches, words[2] is the first LED.
    return words;
}

TEST_F(PortNames, VectorsByNameAndByPositionGiveTheSameVerdicts) {
    halfAdder().save("reference.txt");
    // The half adder's rows are the vectors for every random circuit below, under one header by
    // position and one by name.
    const std::string rows = withoutFirstLine(runTool({"table", "reference.txt"}).out);
    writeFile("byPosition.txt", "S1 S2 | L1 L2\n" + rows);
    int failing = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        namedRandomCircuit(seed, 2).save("c.txt");
        const std::vector<std::string> words = headerWords("c.txt");
        const std::size_t switches = 2, leds = words.size() - switches;
        // The header built next needs words[2] and words[3], so a circuit with a single LED is
        // passed over.
        if (leds < 2) continue;
        writeFile("byName.txt", words[0] + " " + words[1] + " | " + words[2] + " " + words[3] + "\n" + rows);
        const ToolRun position = runTool({"test", "c.txt", "--vectors", "byPosition.txt"});
        const ToolRun name = runTool({"test", "c.txt", "--vectors", "byName.txt"});
        // The run by name should differ from the run by position in its labels alone, so the
        // expected text is the latter with each label exchanged. The space before and the equals
        // sign after keep a match to a whole label, as in " S1=".
        std::string expected = position.out;
        const std::map<std::string, std::string> label = {{" S1=", " " + words[0] + "="},
                                                          {" S2=", " " + words[1] + "="},
                                                          {" L1=", " " + words[2] + "="},
                                                          {" L2=", " " + words[3] + "="}};
        for (const auto& [from, to] : label)
            for (std::size_t at; (at = expected.find(from)) != std::string::npos;)
                expected.replace(at, from.size(), to);
        EXPECT_EQ(name.status, position.status) << seed;
        EXPECT_EQ(name.out, expected) << seed;
        // Status 1 means that rows failed. Only failing rows print labels, so if all circuits
        // passed, the comparison above would say nothing about names.
        failing += position.status == 1;
    }
    EXPECT_GT(failing, 0) << "some random circuits should fail the half adder's rows";
}

TEST_F(PortNames, FailingRowsSpeakTheVectorsWords) {
    namedHalfAdder().save("h.txt");
    // The header turns the circuit's order round and mixes names with a position: L1 is the LED
    // named S. For 1 1 the half adder gives carry 1 and sum 0, so only L1 is wrong, and the
    // message keeps the header's words and order.
    writeFile("v.txt", "B A | C L1\n1 1 | 1 1\n");
    const ToolRun r = runTool({"test", "h.txt", "--vectors", "v.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "line 2: B=1 A=1 expected C=1 L1=1 found C=1 L1=0\n0 passed, 1 failed\n");
}

struct Unfit {
    const char* vectors;
    // The message without the "logicpad-tool test: v.txt: " that the test puts in front.
    const char* error;
};

TEST_F(PortNames, AVectorHeaderThatNamesWhatTheCircuitLacksSaysWhatItHas) {
    namedHalfAdder("X", "Y", "Sum", "Co").save("h.txt");
    // With a bar in the header the tool knows which side a word is on and speaks of a switch or of
    // an LED. The comma form has no bar, so an unknown word there could be either and both lists
    // are shown. X and S1 clash because X is the first switch.
    const Unfit cases[] = {
        {"A X | Sum\n", "line 1: the circuit has no switch named A (its switches are X, Y)"},
        {"X | Q\n", "line 1: the circuit has no LED named Q (its LEDs are Sum, Co)"},
        {"X,Y,Sum,Carry\n",
         "line 1: the circuit has no switch or LED named Carry (its switches are X, Y; its LEDs are Sum, Co)"},
        {"A,X,Sum\n", "line 1: the circuit has no switch or LED named A (its switches are X, Y; its LEDs are Sum, Co)"},
        {"X S1 | Sum\n", "line 1: X and S1 name the same switch"},
        {"X Sum | Co\n", "line 1: Sum is an LED; outputs go after |"},
        {"X Y X | Sum\n", "line 1: X is named twice"},
        {"X | Y\n", "line 1: Y is a switch; inputs go before |"},
    };
    for (const Unfit& c : cases) {
        writeFile("v.txt", c.vectors);
        const ToolRun r = runTool({"test", "h.txt", "--vectors", "v.txt"});
        // Status 2 is for vectors that do not fit the circuit, as against 1 for rows that fail.
        EXPECT_EQ(r.status, 2) << c.vectors;
        EXPECT_EQ(r.err, std::string("logicpad-tool test: v.txt: ") + c.error + "\n") << c.vectors;
    }
    // A is the name of both switches here, so a header that says A cannot be settled.
    namedHalfAdder("A", "A").save("twice.txt");
    writeFile("v.txt", "A | S\n");
    EXPECT_NE(runTool({"test", "twice.txt", "--vectors", "v.txt"})
                  .err.find("line 1: A names more than one port (S1 and S2); name them by position"),
              std::string::npos);
}

// The class of the issue: one student put an unused switch above the
// others, another drew the sum LED below the carry. By position both fail
// rows they compute rightly; by name they pass, and a missing name is a
// reason, not a row count.
TEST_F(PortNames, GradeByNameFollowsThePortsWhereverTheyLie) {
    namedHalfAdder().save("ref.txt");
    Sketch extra = namedHalfAdder();
    extra.sw(300, 50);  // above A: it becomes S1
    extra.save("extra.txt");
    // The sum LED is named C and the carry LED S. For 0 1 the vectors want S=1 C=0 and the circuit
    // gives S=0 C=1; the rows 1 0 and 1 1 fail in the same way, and only 0 0 passes.
    namedHalfAdder("A", "B", "C", "S").save("swapped.txt");  // the carry LED named S
    namedHalfAdder("A", "B", "Sum", "C").save("renamed.txt");
    // The CSV header "A,B,S,C" has no bar, which is why the reason for renamed.txt below speaks of
    // a "switch or LED".
    writeFile("byName.txt", runTool({"table", "ref.txt", "--csv"}).out);
    halfAdder().save("plain.txt");
    writeFile("byPosition.txt", runTool({"table", "plain.txt"}).out);
    // The report must be the same, and in the order of the arguments, whatever the number of jobs.
    // A circuit that was not graded counts among the failed ones in the last line.
    for (const char* jobs : {"-j1", "-j3"}) {
        const ToolRun named =
            runTool({"grade", "--vectors", "byName.txt", "ref.txt", "extra.txt", "swapped.txt", "renamed.txt", jobs});
        EXPECT_EQ(named.out,
                  "ref.txt: 4 passed, 0 failed\n"
                  "extra.txt: 4 passed, 0 failed\n"
                  "swapped.txt: 1 passed, 3 failed (they all pass with S and C swapped)\n"
                  "renamed.txt: not graded: the circuit has no switch or LED named S (its switches are A, B; its LEDs "
                  "are Sum, C)\n"
                  "2 of 4 circuits passed every vector\n2 passed, 2 failed\n")
            << jobs;
    }
    const ToolRun positional = runTool({"grade", "--vectors", "byPosition.txt", "ref.txt", "extra.txt"});
    // Makes sure that extra.txt was reported at all; without this the next check would also hold
    // for empty output.
    EXPECT_NE(positional.out.find("extra.txt: "), std::string::npos);
    EXPECT_EQ(positional.out.find("extra.txt: 4 passed"), std::string::npos) << positional.out;
    // The report names the ports as the vectors do.
    ASSERT_EQ(runTool({"grade", "--vectors", "byName.txt", "swapped.txt", "--report", "r.json"}).status, 1);
    // This is the row 0 1, the first that fails.
    EXPECT_NE(readFile("r.json").find("\"inputs\": {\"A\": \"0\", \"B\": \"1\"}, \"expected\": {\"S\": \"1\", "
                                      "\"C\": \"0\"}, \"got\": {\"S\": \"0\", \"C\": \"1\"}"),
              std::string::npos)
        << readFile("r.json");
}

TEST_F(PortNames, VerilogPortsAreTheNamesEscapedWhereNeeded) {
    // "and" is a Verilog keyword and "1st" starts with a digit, so both need escaping. "e0" is a
    // legal name but has the form of the tool's inner nets.
    namedHalfAdder("and", "1st", "e0", "C").save("h.txt");
    const ToolRun r = runTool({"verilog", "h.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // An escaped identifier in Verilog runs from the backslash to the next white space, so the
    // space before each comma belongs to the syntax.
    EXPECT_NE(r.out.find("input  wire \\and ,\n    input  wire \\1st ,\n    output wire e0,\n    output wire C\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("assign e0 = "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wire _e2 ="), std::string::npos) << "the inner nets step aside:\n" << r.out;
}

}  // namespace
