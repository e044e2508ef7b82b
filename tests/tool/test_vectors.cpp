// The test subcommand: vectors against circuits, its report and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// Each test starts with a half adder in h.txt, whose L1 is the sum and L2 the carry. Tests that
// need another circuit save it beside this one and call runTool themselves.
class VectorTest : public ::testing::Test {
protected:
    void SetUp() override { halfAdder().save("h.txt"); }

    // Runs the vectors against the half adder. v.txt is overwritten on each call, so a test may
    // call this several times, and line numbers in the report count from the start of `vectors`.
    ToolRun check(const std::string& vectors) {
        writeFile("v.txt", vectors);
        return runTool({"test", "h.txt", "--vectors", "v.txt"});
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body, so the
    // directory is there for every file a test writes.
    TempDir dir;
};

// The last line of the report.
std::string summary(const std::string& out) {
    // `end` is the final line break, and the search starts before it to find the break that closes
    // the line above. For "a\nb\n" that gives 3 and 1, and the result is "b\n", its break
    // included. The text must not be empty and must end in a line break; a report of one line is
    // returned whole.
    std::size_t end = out.size() - 1, start = out.rfind('\n', end - 1);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

TEST_F(VectorTest, CorrectVectorsPassInAnyOrderOfNamesWithComments) {
    ToolRun r = check(
        "# half adder\n"
        "S2 S1 | L2 L1   # columns in any order\n"
        "0 0 | 0 0\n"
        "1 0 | 0 1\n"
        "\n"
        "0 1 | 0 1\n"
        "1 1 | 1 0\n");
    EXPECT_EQ(r.status, 0);
    // Comment lines, the blank line and the header are not counted: four rows of values remain.
    EXPECT_EQ(r.out, "4 passed, 0 failed\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(VectorTest, FailingRowsArePrintedWithExpectedAndFoundValues) {
    ToolRun r = check(
        "S1 S2 | L1 L2\n"
        "1 1 | 1 1\n"  // wrong: the sum is 0
        "0 1 | 1 0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "line 2: S1=1 S2=1 expected L1=1 L2=1 found L1=0 L2=1\n1 passed, 1 failed\n");
}

TEST_F(VectorTest, InputXStandsForBothValuesAndOutputXIsNotChecked) {
    // L2 (and) is 0 whenever S1 is 0, whatever S2; the sum is left open.
    ToolRun pass = check("S1 S2 | L2 L1\n0 x | 0 x\n");
    EXPECT_EQ(pass.status, 0);
    // The x stands for two input combinations, yet the row counts once.
    EXPECT_EQ(pass.out, "1 passed, 0 failed\n");
    // Claiming the same with S1 at 1 fails for S2 = 1 only.
    ToolRun fail = check("S1 S2 | L2\n1 x | 0\n");
    EXPECT_EQ(fail.status, 1);
    // The report names the combination that failed, S2=1, and not the x that was written. The row
    // counts as one failure although S2=0 would have passed.
    EXPECT_EQ(fail.out, "line 2: S1=1 S2=1 expected L2=0 found L2=1\n0 passed, 1 failed\n");
}

TEST_F(VectorTest, UnnamedSwitchesStayOff) {
    // With S2 off, the sum follows S1.
    ToolRun r = check("S1 | L1\n0 | 0\n1 | 1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(summary(r.out), "2 passed, 0 failed\n");
}

TEST_F(VectorTest, AnOscillatingLedMatchesNeitherValue) {
    notRing().save("r.txt");
    writeFile("v.txt", "S1 | L1 L2\n1 | 1 1\n1 | 0 1\n1 | x 1\n");
    ToolRun r = runTool({"test", "r.txt", "--vectors", "v.txt"});
    EXPECT_EQ(r.status, 1);
    // L1 swings, so the rows that expect 1 and 0 both fail and the one with x passes. The value
    // found is written as ~.
    EXPECT_NE(r.out.find("line 2: S1=1 expected L1=1 L2=1 found L1=~ L2=1\n"), std::string::npos) << r.out;
    EXPECT_EQ(summary(r.out),
              "1 passed, 2 failed (check: the NOT at (200, 100) is in a loop that can keep changing)\n");
}

// What table prints is a vector file that its circuit passes row for row,
// a ~ included, and each changed output value fails exactly its row.
TEST_F(VectorTest, TheOutputOfTableAndOfTableCsvAreVectorsAsTheyStand) {
    decoder().save("d.txt");
    notRing().save("r.txt");
    norLatch(true).save("l.txt");
    // What check finds first in each, said on the line of a failing row.
    const std::string loop = " (check: the NOT at (200, 100) is in a loop that can keep changing)";
    // Keyed by circuit file. The text is expected only at the end of a summary that reports a
    // failure: d.txt has a finding too, but its passing run ends in the plain counts.
    const std::map<std::string, std::string> found = {
        {"h.txt", ""},
        {"d.txt", " (check: nothing drives input 3 of the AND at (300, 200))"},
        {"r.txt", loop},
        {"l.txt", ""}};
    for (const char* circuit : {"h.txt", "d.txt", "r.txt", "l.txt"}) {
        for (bool csv : {false, true}) {
            std::vector<std::string> args = {"table", circuit};
            if (csv) args.push_back("--csv");
            const std::string table = runTool(args).out;
            writeFile("v.txt", table);
            ToolRun r = runTool({"test", circuit, "--vectors", "v.txt"});
            // Each line of the table ends in a line break, and one of them is the header's: the
            // half adder's 5 lines give 4 rows.
            const std::size_t rows = std::size_t(std::count(table.begin(), table.end(), '\n')) - 1;
            EXPECT_EQ(r.status, 0) << circuit << csv << r.out << r.err;
            EXPECT_EQ(r.out, std::to_string(rows) + " passed, 0 failed\n") << circuit << csv;
            // The last value of the second row changed: '0' and '1' swap, a
            // '~' becomes '1', which the LED never steadily shows.
            std::string changed = table;
            std::size_t at = table.find('\n', table.find('\n') + 1) - 1;
            changed[at] = changed[at] == '0' ? '1' : '0';
            writeFile("v.txt", changed);
            ToolRun f = runTool({"test", circuit, "--vectors", "v.txt"});
            EXPECT_EQ(f.status, 1) << circuit << csv;
            // One altered value costs exactly one row, and all the others still pass.
            EXPECT_EQ(summary(f.out), std::to_string(rows - 1) + " passed, 1 failed" + found.at(circuit) + "\n")
                << circuit << csv;
            // Searching backwards from position 0 can match only at the very start, so the report
            // must begin with the altered row.
            EXPECT_EQ(f.out.rfind("line 2: ", 0), 0u) << f.out;
        }
    }
    // The ring's L1 is ~ in every row; expecting ~ of a steady LED fails.
    writeFile("v.txt", "S1 | L1 L2\n0 | ~ 0\n1 | x ~\n");
    // In the first row ~ matches the swinging L1. In the second, L1 is left open with x and the
    // row fails on L2 alone, which is a steady 1.
    ToolRun steady = runTool({"test", "r.txt", "--vectors", "v.txt"});
    EXPECT_EQ(steady.out, "line 3: S1=1 expected L1=x L2=~ found L1=~ L2=1\n1 passed, 1 failed" + loop + "\n");
}

TEST_F(VectorTest, PackedRowsNameOnePortAColumn) {
    // Digits may be packed, spaced or mixed within a row, and the bar needs no spaces. An x counts
    // as one place: 0x on the left is S2=0 with S1 either way, on the right L2=0 with L1
    // unchecked.
    ToolRun r = check("S2 S1 | L2 L1\n00 | 00\n01|01\n1 0 | 01\n11 | 1 0\n0x | 0x\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "5 passed, 0 failed\n");
    ToolRun wrong = check("S1 S2 | L1 L2\n11 | 11\n");
    EXPECT_EQ(wrong.out, "line 2: S1=1 S2=1 expected L1=1 L2=1 found L1=0 L2=1\n0 passed, 1 failed\n");
}

// A vector file that must be refused, and the text its message has to hold right after the file
// name: the line number and, in most cases, the reason.
struct Unreadable {
    const char* vectors;
    const char* mentions;
};

TEST_F(VectorTest, VectorsThatCannotBeReadEndWithStatus2AndTheirLine) {
    // The place of the bar and the number of values are told apart. "01 | 1" under one switch has
    // the bar too late; "01 | 10" under two switches and one LED has it in the right place, but 4
    // values for 3 names.
    const Unreadable cases[] = {
        {"S1 S2 | L1\n0 0 | 0\nS3 | L1\n", "line 3: "},  // a row of names, not values
        {"# nothing but\n\nS1 S9 | L1\n", "line 3: the circuit has no switch S9 (its switches are S1, S2)"},
        {"S1 | L7\n", "line 1: the circuit has no LED L7 (its LEDs are L1, L2)"},
        {"S1 L1 | L2\n", "line 1: L1 is an LED"},
        {"L1 S1\n", "line 1: without |, the switches must come before the LEDs"},
        {"S1 | L1\n~ | 1\n", "line 2: ~ stands only for an output"},
        {"S1 | L1\n01 | 1\n", "line 2: | must stand after the 1 input values"},
        {"S1 S2 | L1\n01 | 10\n", "line 2: 4 values for 3 names"},
        {"S1 | S2\n", "line 1: S2 is a switch"},
        {"S1 S1 | L1\n", "line 1: S1 is named twice"},
        {"S1 S2\n", "line 1: the header needs |"},
        {"S1 | L1 | L2\n", "line 1: the header has more than one |"},
        {"S1 | L1\n0 | 2\n", "line 2: \"2\" is not 0, 1 or x"},
        {"S1 S2 | L1\n0 1\n", "line 2: 2 values for 3 names"},
        {"S1 S2 | L1\n0 0 1 |\n", "line 2: | must stand after the 2 input values"},
        {"# only a comment\n", "line 1: there is no header line"},
        {"", "line 1: there is no header line"},
    };
    for (const Unreadable& c : cases) {
        ToolRun r = check(c.vectors);
        EXPECT_EQ(r.status, 2) << c.vectors;
        EXPECT_NE(r.err.find(std::string("v.txt: ") + c.mentions), std::string::npos) << c.vectors << r.err;
        // Even when good rows come before the bad line, as in the first case, no result is
        // printed.
        EXPECT_EQ(r.out, "") << c.vectors;
    }
    ToolRun missing = runTool({"test", "h.txt", "--vectors", "absent.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos);
    ToolRun noVectors = runTool({"test", "h.txt"});
    EXPECT_EQ(noVectors.status, 2);
    EXPECT_NE(noVectors.err.find("--vectors"), std::string::npos);
    // A missing circuit ends with 1, as it does for table and eval, while missing vectors end with
    // 2.
    ToolRun noCircuit = runTool({"test", "absent.txt", "--vectors", "v.txt"});
    EXPECT_EQ(noCircuit.status, 1);
    EXPECT_NE(noCircuit.err.find("absent.txt"), std::string::npos);
}

}  // namespace
