// check, run as the built program, and what it adds to grade's reports.
#include <gtest/gtest.h>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// Runs the built tool's check command on example circuits, on circuits drawn by the helpers and on
// damaged or absent files, and compares exit status and printed text. Status 0 goes with no
// warnings, 1 with something found in a file, 2 with a mistake on the command line. What is found
// in files goes to standard output, complaints about the command line to standard error. The last
// test runs grade instead and looks for the same findings in its JSON and JUnit reports.
class CheckCommand : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CheckCommand, SilentOnTheExamplesAndOnCircuitsDrawnRight) {
    const std::string examples = std::string(LOGICPAD_SOURCE_DIR) + "/examples/";
    for (const char* file :
         {"half-adder", "ripple-adder-4", "grading/ana", "grading/ben", "counter-4", "shift-register-4"}) {
        const ToolRun r = runTool({"check", examples + file});
        EXPECT_EQ(r.status, 0) << file << r.out;
        EXPECT_EQ(r.out, examples + file + ": no warnings\n");
        EXPECT_EQ(r.err, "");
    }
    halfAdder().save("h.txt");
    rippleAdder(4).save("r.txt");
    norLatch(true).save("l.txt");
    const ToolRun all = runTool({"check", "h.txt", "r.txt", "l.txt"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, "h.txt: no warnings\nr.txt: no warnings\nl.txt: no warnings\n");
}

TEST_F(CheckCommand, EachFileOnItsOwnWithPlacesAndStatus1) {
    halfAdder().save("h.txt");
    notRing().save("ring.txt");
    writeFile("cut.txt", "6 300 100 0\n5 285 100 1\n7 0 0\n");
    // Loading cut.txt stops early, yet the run goes on to absent.txt, whose failure to open is
    // reported on standard output and leaves the status at 1, not 2.
    const ToolRun r = runTool({"check", "ring.txt", "h.txt", "cut.txt", "absent.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "ring.txt: (200, 100): the NOT gate at (200, 100) is in a loop that inverts the signal an odd number of "
              "times: it can keep changing, and table shows ~ for the LEDs it reaches\n"
              "h.txt: no warnings\n"
              "cut.txt: line 3: a record that cannot be read whole; loading stopped\n"
              "absent.txt: cannot be opened (No such file or directory)\n")
        << r.out;
    // carl's AND is shorter than the NAND it stands for: its output misses
    // the LED's pin.
    const std::string carl = std::string(LOGICPAD_SOURCE_DIR) + "/examples/grading/carl";
    const ToolRun c = runTool({"check", carl});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find(carl + ": (200, 100): nothing drives the LED Co at (200, 100): it stays off\n"),
              std::string::npos)
        << c.out;
}

TEST_F(CheckCommand, JsonHasKindPlaceAndTextOfEach) {
    decoder().save("d.txt");
    const ToolRun r = runTool({"check", "d.txt", "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "{\"files\": [\n"
              "  {\"path\": \"d.txt\", \"warnings\": [\n"
              "    {\"kind\": \"undriven-input\", \"x\": 310, \"y\": 210, \"text\": \"nothing drives the input at "
              "(310, 210) of the AND gate at (300, 200): the gate works on its other inputs alone, as if this one "
              "were not there\"}\n"
              "  ], \"loader\": []}\n"
              "]}\n");
}

TEST_F(CheckCommand, CommandLineMistakesEndWithStatus2) {
    // x.txt is not written here. A file that cannot be opened would give status 1, so the 2 comes
    // from the unknown option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "x.txt", "--wide"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_EQ(runTool({"check", "--help"}).status, 0);
}

TEST_F(CheckCommand, GradePutsEachSubmissionsFindingsInItsReports) {
    writeFile("v.txt", "S1 S2 | L1\n0 0 | 0\n");
    decoder().save("d.txt");
    halfAdder().save("h.txt");
    runTool({"grade", "--vectors", "v.txt", "d.txt", "h.txt", "--report", "r.json", "--junit", "r.xml"});
    const std::string json = readFile("r.json"), xml = readFile("r.xml");
    EXPECT_NE(json.find("\"checks\": [\"(310, 210): nothing drives the input at (310, 210) of the AND gate at "
                        "(300, 200)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"path\": \"h.txt\""), std::string::npos);
    // Cannot be met by d.txt, whose list holds the finding above.
    EXPECT_NE(json.find("\"checks\": []}"), std::string::npos) << "the half adder has none";
    EXPECT_NE(xml.find("<system-out>check: (310, 210): nothing drives the input"), std::string::npos) << xml;
    // The search starts at h.txt's name, past d.txt's own system-out, so it relies on d.txt being
    // given first.
    EXPECT_EQ(xml.find("system-out", xml.find("name=\"h.txt\"")), std::string::npos) << xml;
}

}  // namespace
