// The bounds on the work of one vector file: the combinations its rows
// stand for, and the row checks of the search for a likely cause. Rows
// whose every input is x make both huge; past a bound the file is refused,
// or the search stops, and the words say so.
#include <gtest/gtest.h>

#include "analysis/likely_cause.h"
#include "analysis/vector_check.h"
#include "support/session.h"
#include "tool/circuits.h"

namespace {

constexpr int inputs = 20;

// Twenty switches into one AND gate of 20 inputs, its output on `leds`
// LEDs (through a wire each when more than one), and with `inverted` on a
// NOT gate's LED below them as well.
Sketch wideAnd(int leds, bool inverted = false) {
    Sketch s;
    Pins gate = s.gate(kindAnd, 300, 250, inputs);
    for (int i = 0; i < inputs; ++i) s.sw(gate.in[std::size_t(i)].x + 15, gate.in[std::size_t(i)].y);
    if (leds == 1) s.led(gate.out.x, gate.out.y);
    for (int k = 0; leds > 1 && k < leds; ++k) {
        const Pins led = s.led(150, 20 + 10 * k);
        s.wire(gate.out, led.in[0]);
    }
    if (inverted) {
        Pins no = s.gate(kindNot, 150, 460);
        s.wire(gate.out, no.in[0]);
        s.led(no.out.x, no.out.y);
    }
    return s;
}

std::string header(int leds) {
    std::string h;
    for (int i = 1; i <= inputs; ++i) h += "S" + std::to_string(i) + " ";
    h += "|";
    for (int j = 1; j <= leds; ++j) h += " L" + std::to_string(j);
    return h + "\n";
}

// `count` rows of all inputs x, each expecting `outputs`.
std::string openRows(int count, const std::string& outputs) {
    std::string rows;
    for (int r = 0; r < count; ++r) rows += std::string(inputs, 'x') + " | " + outputs + "\n";
    return rows;
}

std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() - 1, start = text.rfind('\n', end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

std::string zeros(int count) {
    std::string z;
    for (int k = 0; k < count; ++k) z += k ? " 0" : "0";
    return z;
}

class WorkLimits : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(WorkLimits, TheCauseSearchStopsAtItsLimitAndSaysSo) {
    // Each row fails only at its last combination, all switches on, so every
    // candidate runs through a million of them before it is turned down.
    const std::string stopped =
        "no likely cause: the search was stopped at its limit of " + std::to_string(causeSearchLimit) + " row checks";
    for (int leds : {1, 40}) {
        wideAnd(leds).save("c.txt");
        writeFile("v.txt", header(leds) + openRows(2, zeros(leds)));
        const ToolRun test = runTool({"test", "c.txt", "--vectors", "v.txt"});
        EXPECT_EQ(test.status, 1) << leds;
        EXPECT_EQ(lastLine(test.out), "0 passed, 2 failed (" + stopped + ")") << leds;
        const ToolRun grade =
            runTool({"grade", "--vectors", "v.txt", "c.txt", "--report", "r.json", "--junit", "r.xml"});
        EXPECT_EQ(grade.status, 1) << leds;
        EXPECT_EQ(grade.out.substr(0, grade.out.find('\n')), "c.txt: 0 passed, 2 failed (" + stopped + ")") << leds;
        const std::string json = readFile("r.json");
        EXPECT_NE(json.find("\"causeSearch\": \"" + stopped + "\""), std::string::npos) << json;
        EXPECT_EQ(json.find("\"cause\":"), std::string::npos) << json;
        EXPECT_NE(readFile("r.xml").find("message=\"2 of 2 rows failed (" + stopped + ")\""), std::string::npos)
            << readFile("r.xml");
    }
}

TEST_F(WorkLimits, ACauseWithinTheLimitIsStillFoundOnWideRows) {
    // L1 is the AND, L2 its inverse; the header swaps them, and the second
    // row stands for half a million combinations, every one failing (grade
    // keeps only the first few of them).
    wideAnd(1, true).save("c.txt");
    writeFile("v.txt", header(0).substr(0, header(0).size() - 1) + " L2 L1\n" + std::string(inputs, '1') + " | 1 0\n0" +
                           std::string(inputs - 1, 'x') + " | 0 1\n");
    const ToolRun grade = runTool({"grade", "--vectors", "v.txt", "c.txt"});
    EXPECT_EQ(grade.out.substr(0, grade.out.find('\n')),
              "c.txt: 0 passed, 2 failed (they all pass with L2 and L1 swapped)")
        << grade.out;
}

TEST_F(WorkLimits, AVectorFileStandingForTooManyCombinationsIsRefused) {
    wideAnd(1).save("c.txt");
    // Sixteen rows of 2^20 combinations are the most a file may stand for.
    const int most = int(maxCombinations >> inputs);
    writeFile("v.txt", header(1) + openRows(most, "x"));
    const ToolRun fits = runTool({"test", "c.txt", "--vectors", "v.txt"});
    EXPECT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(fits.out, std::to_string(most) + " passed, 0 failed\n");

    writeFile("v.txt", header(1) + openRows(most + 1, "x"));
    const std::string why = "v.txt: line " + std::to_string(most + 2) +
                            ": the rows up to this one stand for more than " + std::to_string(maxCombinations) +
                            " combinations of inputs";
    for (const std::vector<std::string>& command : {std::vector<std::string>{"test", "c.txt", "--vectors", "v.txt"},
                                                    std::vector<std::string>{"grade", "--vectors", "v.txt", "c.txt"}}) {
        const ToolRun r = runTool(command);
        EXPECT_EQ(r.status, 2) << command[0];
        EXPECT_EQ(r.out, "") << command[0];
        EXPECT_NE(r.err.find(why), std::string::npos) << command[0] << ": " << r.err;
    }
}

}  // namespace
