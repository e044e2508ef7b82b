#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "circuit/circuit_text.h"
#include "support/load_text.h"

namespace {

LoadReport load(const std::string& text, Circuit& circuit) { return loadText(text, circuit); }

TEST(LoadReport, NamesEachRecordPassedOverByItsLine) {
    Circuit circuit;
    LoadReport r = load("6 100 100 0\n99 1 2 3\n\n0 50 50 21\r\n5 80 80 1\n7 0 0 1\n1 2", circuit);
    ASSERT_EQ(r.warnings.size(), 3u);
    EXPECT_EQ(r.warnings[0].rfind("line 2: ", 0), 0u) << r.warnings[0];
    EXPECT_EQ(r.warnings[1].rfind("line 4: ", 0), 0u) << r.warnings[1];
    EXPECT_EQ(r.warnings[2].rfind("line 6: ", 0), 0u) << r.warnings[2];
    EXPECT_NE(r.warnings[2].find("loading stopped"), std::string::npos);
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(circuit.cktcount, 2);
}

TEST(LoadReport, KeepsTheFirstHundredAndWhereLoadingStopped) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "99 0 0 0\n";
    Circuit circuit;
    LoadReport r = load(text + "6 100 100 0\n4 1", circuit);
    ASSERT_EQ(r.warnings.size(), 101u);
    EXPECT_EQ(r.unlisted, 150);
    EXPECT_EQ(r.warnings.back().rfind("line 252: ", 0), 0u) << r.warnings.back();
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(circuit.cktcount, 1);
}

// The second page's kinds are records of four numbers like the first page's: a
// clock's number is its half period, which must be 0 to 50; a code past the
// last kind is still passed over as unknown.
TEST(LoadReport, AClocksHalfPeriodIsZeroToFiftyAndAKindPastTheTableIsUnknown) {
    Circuit circuit;
    LoadReport r = load("10 100 100 51\n10 100 100 -1\n10 100 100 0\n10 100 100 50\n15 1 2 3\n8 50 50 21\n", circuit);
    const std::vector<std::string> expected = {
        "line 1: skipped a clock with half period 51 (0 to 50 allowed)",
        "line 2: skipped a clock with half period -1 (0 to 50 allowed)",
        "line 5: skipped a record of unknown kind 15",
        "line 6: skipped a gate with 21 inputs (1 to 20 allowed)",
    };
    EXPECT_EQ(r.warnings, expected);
    ASSERT_EQ(circuit.cktcount, 2);
    EXPECT_EQ(circuit.cktStore[0]->n, 0);
    EXPECT_EQ(circuit.cktStore[1]->n, 50);
    EXPECT_EQ(circuit.switchcount, 2) << "a clock is in the switch list";
}

TEST(LoadReport, TheSecondPagesKindsAreWrittenBackAsTheyWereRead) {
    // An XOR, an XNOR, a clock, the three flip-flops and a display, the
    // clock's output wired to the D flip-flop's clock input; the clock and
    // the display named.
    const std::string text =
        "8 200 100 3\n9 200 200 2\n10 300 100 5\n11 100 100 2\n12 100 200 2\n13 100 300 3\n14 400 200 7\n"
        "7 0 0 1\n285 100 110 105\nname 3 CK\nname 7 H\n";
    Circuit circuit;
    LoadReport r = load(text, circuit);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
    ASSERT_EQ(circuit.cktcount, 8);
    EXPECT_EQ(circuitRecords(circuit), text);
    EXPECT_EQ(circuit.ledcount, 1) << "the display is in the LED list";
    EXPECT_EQ(circuit.cktStore[6]->name, "H");
    circuit.connect();
    const Gate& d = *circuit.cktStore[3];
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.input[0], circuit.cktStore[7]);
    EXPECT_EQ(d.inputPin[0], 1) << "the wire ends on the clock input";
}

TEST(LoadReport, OnlyASwitchAClockAnLedOrADisplayTakesAName) {
    Circuit circuit;
    LoadReport r = load("11 100 100 2\n10 200 100 0\nname 1 Q\nname 2 C\n", circuit);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "line 3: skipped the name Q: element 1 is not a switch, a clock, an LED or a display");
    EXPECT_EQ(circuit.cktStore[1]->name, "C");
}

}  // namespace
