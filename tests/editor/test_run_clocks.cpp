// Run mode with the second page's kinds, by replay: the counter of examples/
// counts by the program's time (`wait`) and by the T key, snap by snap; a
// shift register moves one place per pulse; V shows what each wire carries
// and gives the old colours back; a running clock asks the back end to wake
// it, a circuit without one asks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "support/editing_checks.h"
#include "support/session.h"
#include "tool/sketch.h"

using namespace gesture;
using namespace editing;

namespace {

// The counter's Q0..Q3 LEDs: their lamps' middles, Q0 first.
const Point counterLamps[] = {{435, 260}, {315, 260}, {195, 260}, {75, 260}};
const Point enSwitch{540, 145};
const Point clockAt{540, 330};

std::string counterFile() { return readFile(std::string(LOGICPAD_SOURCE_DIR) + "/examples/counter-4"); }

std::string run() { return button(3); }
std::string waitMs(int ms) { return "wait " + std::to_string(ms) + "\n"; }

// The count the lamps show; -1 when a lamp is neither lit nor dark.
int countShown(const Picture& p) {
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = p.at(counterLamps[i].x, counterLamps[i].y);
        if (c != 14 && c != 0) return -1;
        count |= (c == 14) << i;
    }
    return count;
}

std::string snapName(int i) { return "s" + std::to_string(i) + ".png"; }

// The clock turns every half second from Run, so it rises at 0.5 s, 1.5 s,
// ...: a second of the program's time is one count, however fast the
// machine.
TEST(RunClocks, TheCounterCountsOncePerSecondOfTheProgramsTime) {
    TempDir dir;
    writeFile("counter", counterFile());
    std::string script = run() + click(enSwitch.x, enSwitch.y) + snapStep(snapName(0));
    for (int i = 1; i <= 17; ++i) script += waitMs(1000) + snapStep(snapName(i));
    SessionResult r = runSession(script + idle(), {"counter"});
    ASSERT_FALSE(r.stalled);
    for (int i = 0; i <= 17; ++i) EXPECT_EQ(countShown(snapped(snapName(i))), i % 16) << "after " << i << " s";
}

TEST(RunClocks, NoTimePassesForTheClocksBeforeRunOrInSmallerSteps) {
    TempDir dir;
    writeFile("counter", counterFile());
    // Ten seconds in edit mode count nothing; after Run, 499 ms is short of
    // the first rise and one more is on it.
    SessionResult r = runSession(waitMs(10000) + run() + click(enSwitch.x, enSwitch.y) + waitMs(499) +
                                     snapStep("short.png") + waitMs(1) + snapStep("on.png") + waitMs(300) +
                                     waitMs(200) + snapStep("fall.png") + waitMs(500) + snapStep("two.png") + idle(),
                                 {"counter"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(countShown(snapped("short.png")), 0);
    EXPECT_EQ(countShown(snapped("on.png")), 1);
    EXPECT_EQ(countShown(snapped("fall.png")), 1) << "the clock falls at 1 s";
    EXPECT_EQ(countShown(snapped("two.png")), 2);
}

// T turns every clock, so two presses are one pulse; the clock's own time
// goes on beside them.
TEST(RunClocks, TheTKeyTurnsTheClocksByHand) {
    TempDir dir;
    // The counter with its clock's half period 0: it turns by hand only.
    std::string text = counterFile();
    text.replace(text.find("10 540 330 5"), 12, "10 540 330 0");
    writeFile("counter", text);
    std::string script = run() + click(enSwitch.x, enSwitch.y);
    for (int i = 1; i <= 5; ++i) script += keys({i % 2 ? 'T' : 't'}) + snapStep(snapName(i)) + keys({'t'});
    script += waitMs(60000) + snapStep("later.png") + click(clockAt.x, clockAt.y) + snapStep("pressed.png");
    SessionResult r = runSession(script + idle(), {"counter"});
    ASSERT_FALSE(r.stalled);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(countShown(snapped(snapName(i))), i) << "pulse " << i;
    EXPECT_EQ(countShown(snapped("later.png")), 5) << "a clock of half period 0 turns only by hand";
    EXPECT_EQ(countShown(snapped("pressed.png")), 6) << "a press on a clock turns it as a switch";
    EXPECT_EQ(snapped("pressed.png").at(clockAt.x, clockAt.y), 14) << "and shows it high";
}

TEST(RunClocks, RunStartsTheCountAgainAndStopHaltsIt) {
    TempDir dir;
    writeFile("counter", counterFile());
    SessionResult r = runSession(run() + click(enSwitch.x, enSwitch.y) + waitMs(3000) + snapStep("three.png") + run() +
                                     snapStep("again.png") + waitMs(1000) + snapStep("one.png") + button(4) +
                                     waitMs(5000) + run() + snapStep("stopped.png") + idle(),
                                 {"counter"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(countShown(snapped("three.png")), 3);
    EXPECT_EQ(countShown(snapped("again.png")), 0) << "every flip-flop 0 at Run";
    EXPECT_EQ(countShown(snapped("one.png")), 1);
    EXPECT_EQ(countShown(snapped("stopped.png")), 0);
}

// A shift register of four D flip-flops, clocked by a switch CLK, fed by a
// switch IN; its Q0..Q3 on LEDs. The pictures of one place per pulse.
TEST(RunClocks, AFourStageShiftRegisterMovesOnePlacePerPulse) {
    TempDir dir;
    Sketch s;
    const Pins in = s.sw(540, 195), clk = s.sw(540, 300);
    Point d = in.out;
    std::vector<Point> lamps;
    for (int i = 0; i < 4; ++i) {
        const Pins f = s.flipFlop(kindDFlipFlop, 460 - 100 * i, 200);
        s.wire(d, f.in[0]);
        s.wire(clk.out, f.in[1]);
        s.led(f.out.x, f.out.y + 60);
        s.wire(f.out, Point{f.out.x, int16_t(f.out.y + 60)});
        lamps.push_back(Point{int16_t(f.out.x - 10), int16_t(f.out.y + 60)});
        d = f.out;
    }
    s.save("shift");
    const std::string pulse = click(540, 300) + click(540, 300);
    SessionResult r = runSession(run() + click(540, 195) + pulse + click(540, 195) + snapStep(snapName(1)) + pulse +
                                     snapStep(snapName(2)) + pulse + snapStep(snapName(3)) + pulse +
                                     snapStep(snapName(4)) + pulse + snapStep(snapName(5)) + idle(),
                                 {"shift"});
    ASSERT_FALSE(r.stalled);
    const char* expected[] = {"1000", "0100", "0010", "0001", "0000"};
    for (int i = 1; i <= 5; ++i) {
        const Picture p = snapped(snapName(i));
        std::string shown;
        for (Point l : lamps) shown += p.at(l.x, l.y) == 14 ? '1' : '0';
        EXPECT_EQ(shown, expected[i - 1]) << "after pulse " << i;
    }
}

// The wire from the counter's EN switch to the first flip-flop's T input,
// and a wire of its clock bus.
const Point enWirePoint{500, 145};
const Point clockWirePoint{500, 330};

TEST(RunClocks, VShowsEachWiresLevelAndGivesTheColoursBackAtVOrStop) {
    TempDir dir;
    writeFile("counter", counterFile());
    SessionResult r = runSession(run() + click(enSwitch.x, enSwitch.y) + snapStep("plain.png") + keys({'V'}) +
                                     snapStep("levels.png") + waitMs(500) + snapStep("high.png") + keys({'v'}) +
                                     snapStep("back.png") + keys({'V'}) + button(4) + snapStep("stopped.png") + run() +
                                     snapStep("rerun.png") + idle(),
                                 {"counter"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(snapped("plain.png").at(enWirePoint.x, enWirePoint.y), 12) << "off by default";
    EXPECT_EQ(snapped("levels.png").at(enWirePoint.x, enWirePoint.y), 10) << "EN carries 1: light green";
    EXPECT_EQ(snapped("levels.png").at(clockWirePoint.x, clockWirePoint.y), 8) << "the clock low: dark grey";
    EXPECT_EQ(snapped("high.png").at(clockWirePoint.x, clockWirePoint.y), 10);
    EXPECT_EQ(snapped("back.png").at(enWirePoint.x, enWirePoint.y), 12) << "V again: the old colour";
    EXPECT_EQ(snapped("back.png").at(clockWirePoint.x, clockWirePoint.y), 12);
    EXPECT_EQ(snapped("back.png").at(enSwitch.x, enSwitch.y), 14) << "the switch's state is painted again";
    EXPECT_EQ(snapped("stopped.png").at(enWirePoint.x, enWirePoint.y), 12) << "Stop: the old colours";
    EXPECT_EQ(snapped("rerun.png").at(enWirePoint.x, enWirePoint.y), 12) << "and the next Run starts without";
}

// A running clock asks to be woken at its next turn; edit mode, a clock
// that turns only by hand and a circuit without clocks ask nothing, so an
// idle program may sleep.
TEST(RunClocks, OnlyARunningClockAsksForTimedWork) {
    TempDir dir;
    writeFile("counter", counterFile());
    std::string byHand = counterFile();
    byHand.replace(byHand.find("10 540 330 5"), 12, "10 540 330 0");
    writeFile("by-hand", byHand);
    std::vector<long long> asked;
    SessionOptions options;
    options.afterPass = [&] { asked.push_back(platform().timedWork); };
    runSession(run() + waitMs(200) + idle() + button(4) + idle(), {"counter"}, options);
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked.front(), -1) << "edit mode";
    EXPECT_NE(std::find(asked.begin(), asked.end(), 500), asked.end()) << "the first turn, at 500 ms";
    EXPECT_EQ(asked.back(), -1) << "after Stop";

    asked.clear();
    runSession(run() + waitMs(2000) + idle(), {"by-hand"}, options);
    for (long long a : asked) EXPECT_EQ(a, -1);
    asked.clear();
    runSession(run() + waitMs(2000) + idle(), {std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder"}, options);
    for (long long a : asked) EXPECT_EQ(a, -1);
}

}  // namespace
