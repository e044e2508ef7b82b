// The wire tool and connection inference: which end of a new wire is its
// input, the tie rules, the edge of the work area, and the connections and
// markers that the following rewire derives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/keyboard.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

// A two-input AND at (150, 95): inputs (160, 90) and (160, 100), output
// (135, 95). A switch at (200, 100): output (185, 100). An LED at (100, 95):
// input (100, 95).
const char* const base = "0 150 95 2\n6 200 100 0\n5 100 95 1\n";

struct WireCase {
    const char* name;
    std::string script;
    bool made;
    int sx = 0, sy = 0, ex = 0, ey = 0;  // the new wire's input and output ends
    std::string file = base;
};

class WireTool : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireTool, PinUnderAPointFixesTheDirection) {
    const WireCase& c = GetParam();
    TempDir dir;
    writeFile("circuit", c.file);
    SessionResult r = runSession(c.script + idle(), {"circuit"}, true);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_FALSE(r.passes.empty());
    std::size_t loaded = r.passes.front().elements.size();
    ASSERT_GT(loaded, 0u);
    ASSERT_EQ(r.last.elements.size(), loaded + (c.made ? 1 : 0));
    if (c.made) {
        const ElementView& w = r.last.elements.back();
        EXPECT_EQ(w.type, kindConnector);
        EXPECT_EQ(w.startx, c.sx);
        EXPECT_EQ(w.starty, c.sy);
        EXPECT_EQ(w.endx, c.ex);
        EXPECT_EQ(w.endy, c.ey);
        EXPECT_EQ(w.ox, 0);
        EXPECT_EQ(w.oy, 0);
    }
    EXPECT_EQ(pinRuleProblems(r.last), "") << "the rewire after the tool";
}

std::string secondButtonDuringTheDrag() {
    Point s = samplePoint(kindConnector);
    return click(s.x, s.y) + press(185, 100) + "move 250 150\ndown 3\n" + release();
}

INSTANTIATE_TEST_SUITE_P(
    Wire, WireTool,
    ::testing::Values(
        WireCase{"OutputToInput", wire(185, 100, 160, 100), true, 185, 100, 160, 100},
        WireCase{"InputToOutput", wire(160, 100, 185, 100), true, 185, 100, 160, 100},
        WireCase{"OutputToNothing", wire(185, 100, 185, 200), true, 185, 100, 185, 200},
        WireCase{"InputToNothing", wire(160, 90, 250, 300), true, 250, 300, 160, 90},
        WireCase{"NothingToInput", wire(300, 300, 160, 100), true, 300, 300, 160, 100},
        WireCase{"NothingToOutput", wire(300, 300, 185, 100), true, 185, 100, 300, 300},
        WireCase{"NeitherOnAPin", wire(300, 300, 350, 300), false},
        WireCase{"ZeroLengthOnAPin", wire(185, 100, 185, 100), true, 185, 100, 185, 100},
        WireCase{"ZeroLengthOnNothing", wire(300, 300, 300, 300), false},
        WireCase{"BothPointsSnapped", wire(183, 102, 162, 98), true, 185, 100, 160, 100},
        // The press is tried against every element before the release: the
        // LED's input (later in store order) decides, not the AND's.
        WireCase{"PressBeforeRelease", wire(100, 95, 160, 90), true, 160, 90, 100, 95},
        WireCase{"ReleaseAt568", wire(185, 100, 568, 100), true, 185, 100, 570, 100},
        WireCase{"ReleaseAt569", wire(185, 100, 569, 100), true, 185, 100, 570, 100},
        WireCase{"ReleaseAt570", wire(185, 100, 570, 100), false},
        WireCase{"ReleaseAtY449", wire(185, 100, 185, 449), true, 185, 100, 185, 450},
        WireCase{"ReleaseAtY450", wire(185, 100, 185, 450), false},
        WireCase{"ReleaseOnThePalette", wire(185, 100, 600, 100), false},
        WireCase{"PressOnTheButtonRow", wire(185, 455, 185, 100), false},
        WireCase{"SecondButtonTakesThePoint", secondButtonDuringTheDrag(), true, 185, 100, 250, 150},
        WireCase{"RightButton", clickSample(kindConnector, 2) + dragWith(185, 100, 160, 100, 2), true, 185, 100, 160,
                 100},
        WireCase{"MiddleButton", clickSample(kindConnector, 4) + dragWith(160, 100, 185, 100, 4), true, 185, 100, 160,
                 100},
        // (135, 95) is the AND's output and the LED's input: the earlier in
        // store order decides.
        WireCase{"TieAndFirst", wire(135, 95, 135, 150), true, 135, 95, 135, 150, "0 150 95 2\n5 135 95 1\n"},
        WireCase{"TieLedFirst", wire(135, 95, 135, 150), true, 135, 150, 135, 95, "5 135 95 1\n0 150 95 2\n"},
        // A zero-length wire's point is both its input and its output: the
        // input is tried first.
        WireCase{"InputBeforeOutput", wire(300, 300, 350, 300), true, 350, 300, 300, 300, "7 0 0 1\n300 300 300 300\n"},
        WireCase{"ContinuesAWire", wire(200, 100, 250, 150), true, 200, 100, 250, 150, "7 0 0 1\n100 100 200 100\n"},
        WireCase{"FeedsAWire", wire(50, 50, 100, 100), true, 50, 50, 100, 100, "7 0 0 1\n100 100 200 100\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireToolHighlight, ShowsWhileThePressIsHeldAndGoesAtTheToolsFirstMaskChange) {
    TempDir dir;
    writeFile("circuit", base);
    Point s = samplePoint(kindConnector);
    // The tool holds the loop from the press on: its release is the tool's
    // first change of the mask, which the loop's own scan never sees.
    std::string script = press(s.x, s.y) + snapStep("held.png") + release() + snapStep("released.png") +
                         press(185, 100) + snapStep("first.png") + "move 160 100\n" + release() + idle();
    SessionResult r = runSession(script, {"circuit"});
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(frameIs(snapped("held.png"), kindConnector, 14));
    EXPECT_TRUE(frameIs(snapped("released.png"), kindConnector, 0));
    EXPECT_TRUE(frameIs(snapped("first.png"), kindConnector, 0));
    EXPECT_EQ(r.last.elements.size(), 4u);
}

// While the button is held after the first point, a white line runs from
// it to the snapped pointer; the release takes it away, and what is left
// is what the tool always left.
TEST(WireToolLine, FollowsThePointerAndLeavesThePixelsAsEver) {
    TempDir dir;
    writeFile("circuit", base);
    const std::string start = clickSample(kindConnector) + press(185, 100);
    const std::string following = start + "move 236 151\n" + snapStep("to-235.png") + "move 300 200\n" +
                                  snapStep("to-300.png") + "move 161 101\n" + release() + idle() + snapStep("with.png");
    SessionResult r = runSession(following, {"circuit"});
    ASSERT_FALSE(r.stalled);
    const Picture at235 = snapped("to-235.png"), at300 = snapped("to-300.png");
    EXPECT_EQ(at235.at(210, 125), white) << "the line from (185, 100) to the snapped (235, 150)";
    EXPECT_EQ(at235.at(235, 150), white);
    EXPECT_NE(at300.at(210, 125), white) << "the line before is gone";
    EXPECT_EQ(at300.at(300, 200), white);
    // The same wire drawn with the pointer jumping straight to its end.
    runSession(start + "move 161 101\n" + release() + idle() + snapStep("without.png"), {"circuit"});
    EXPECT_EQ(snapped("with.png").px, snapped("without.png").px);
    ASSERT_EQ(r.last.elements.size(), 4u);
    EXPECT_EQ(r.last.elements[3].endx, 160);
}

// Shift held on the press on the wire sample keeps the tool, framed in
// yellow, for one wire after another until a press outside the work area;
// each wire is a step to undo.
TEST(WireToolKept, DrawsWireAfterWireUntilAPressOutside) {
    TempDir dir;
    writeFile("circuit", base);
    const std::string kept = "shift down\n" + clickSample(kindConnector) + "shift up\n" + drag(185, 100, 160, 100) +
                             snapStep("one.png") + drag(135, 95, 100, 95) + drag(300, 300, 310, 310) + click(600, 460) +
                             idle() + snapStep("after.png");
    SessionResult r = runSession(kept, {"circuit"});
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(frameIs(snapped("one.png"), kindConnector, highlightColour)) << "the tool is still on";
    EXPECT_TRUE(frameIs(snapped("after.png"), kindConnector, 0)) << "and off after the press outside";
    ASSERT_EQ(r.last.elements.size(), 5u) << "two wires; the one between no pins made nothing";
    EXPECT_EQ(r.last.elements[3].startx, 185);
    EXPECT_EQ(r.last.elements[4].startx, 135);
    EXPECT_EQ(r.last.elements[0].inputs, std::vector<int>{3});
    SessionResult undone = runSession(kept + keys({keyCtrlZ}) + idle(), {"circuit"});
    EXPECT_EQ(undone.last.elements.size(), 4u) << "one Ctrl+Z takes back the last wire alone";
    // Without Shift the tool makes one wire, as it always has: the second
    // drag moves the AND instead.
    SessionResult once = runSession(
        clickSample(kindConnector) + drag(185, 100, 160, 100) + drag(135, 95, 100, 95) + idle(), {"circuit"});
    EXPECT_EQ(once.last.elements.size(), 4u);
}

struct At2 {
    int x, y;
};

struct Inference {
    const char* name;
    std::string file;
    std::string script;
    std::vector<std::vector<int>> inputs;  // per store index
    std::vector<At2> markers;
    std::vector<At2> noMarkers;
};

class Rewire : public ::testing::TestWithParam<Inference> {};

TEST_P(Rewire, ConnectsOutputPinsToInputPinsAndMarksEachConnection) {
    const Inference& c = GetParam();
    TempDir dir;
    writeFile("circuit", c.file);
    SessionResult r = runSession(c.script + idle(), {"circuit"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_EQ(r.last.elements.size(), c.inputs.size());
    for (std::size_t k = 0; k < c.inputs.size(); ++k) EXPECT_EQ(r.last.elements[k].inputs, c.inputs[k]) << k;
    EXPECT_EQ(pinRuleProblems(r.last), "");
    Picture p = screenNow();
    for (At2 m : c.markers) EXPECT_TRUE(markerAt(p, m.x, m.y)) << m.x << "," << m.y;
    for (At2 m : c.noMarkers) EXPECT_TRUE(noMarkerAt(p, m.x, m.y)) << m.x << "," << m.y;
}

INSTANTIATE_TEST_SUITE_P(
    Connections, Rewire,
    ::testing::Values(
        Inference{"SwitchWireGate",
                  "0 150 95 2\n6 200 100 0\n",
                  wire(185, 100, 160, 100),
                  {{2}, {}, {1}},
                  {{185, 100}, {160, 100}},
                  {{135, 95}}},
        Inference{"ChainOfTwoWires",
                  "0 150 95 2\n6 200 100 0\n",
                  wire(185, 100, 175, 100) + wire(175, 100, 160, 100),
                  {{3}, {}, {1}, {2}},
                  {{185, 100}, {175, 100}, {160, 100}},
                  {}},
        Inference{"TwoWiresOnOnePin",
                  "0 150 95 2\n6 200 80 0\n6 200 120 0\n",
                  wire(185, 80, 160, 100) + wire(185, 120, 160, 100),
                  {{3, 4}, {}, {}, {1}, {2}},
                  {{185, 80}, {185, 120}, {160, 100}},
                  {}},
        Inference{"FanOut",
                  "6 200 100 0\n",
                  wire(185, 100, 150, 80) + wire(185, 100, 150, 120),
                  {{}, {0}, {0}},
                  {{185, 100}},
                  {{150, 80}, {150, 120}}},
        // A NOT dragged so that its input pin lies on the AND's output pin.
        Inference{"GateOnGateWithoutAWire",
                  "0 150 95 2\n",
                  place(kindNot) + drag(35, 30, 125, 95),
                  {{}, {0}},
                  {{135, 95}},
                  {}},
        Inference{"WireEndOnTheMiddleOfAWire",
                  "6 300 250 0\n7 0 0 1\n200 200 300 200\n",
                  wire(285, 250, 250, 200),
                  {{}, {}, {0}},
                  {{285, 250}},
                  {{250, 200}, {200, 200}}},
        Inference{
            "LoopThroughItsOwnInput", "0 150 95 2\n", wire(135, 95, 160, 90), {{1}, {0}}, {{135, 95}, {160, 90}}, {}},
        Inference{"TwoOutputsOnOnePoint", "0 150 95 2\n6 150 95 0\n", "", {{}, {}}, {}, {{135, 95}}},
        Inference{"ZeroLengthWireOnNothing", "7 0 0 1\n300 300 300 300\n", "", {{}}, {}, {{300, 300}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewireOfAnEmptyStore, LeavesOnlyTheFrameAndTheDots) {
    TempDir dir;
    // A wire drawn while the store is empty finds no pin; the rewire after it
    // paints over the NOT that was placed and deleted.
    SessionResult r = runSession(place(kindNot) + click(35, 30) + keys({'S'}) + wire(300, 300, 350, 300) + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(r.last.elements.empty());
    EXPECT_EQ(workAreaProblems(screenNow()), "");
}

}  // namespace
