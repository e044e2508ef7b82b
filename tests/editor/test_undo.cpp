// Undo and redo: every kind of change is one step; after an undo the store
// and the screen are as they were before the step, and a redo brings the
// step back; run mode undoes nothing; the safety net follows the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/keyboard.h"
#include "support/editing_checks.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace {

const std::string undo = keys({keyCtrlZ});
const std::string redo = keys({keyCtrlY});

// The records a Save of the view would write, then the input lists, the
// side lists and the selection: all of the store an undo must put back.
std::string describe(const StoreView& v) {
    std::string out;
    for (const ElementView& e : v.elements) {
        out += std::to_string(e.type) + " " + std::to_string(e.ox) + " " + std::to_string(e.oy) + " " +
               std::to_string(e.n) + "\n";
        if (e.type == kindConnector)
            out += std::to_string(e.startx) + " " + std::to_string(e.starty) + " " + std::to_string(e.endx) + " " +
                   std::to_string(e.endy) + "\n";
    }
    out += "inputs:";
    for (const ElementView& e : v.elements) {
        out += " [";
        for (int i : e.inputs) out += " " + std::to_string(i);
        out += " ]";
    }
    out += "\nleds:";
    for (int k : v.leds) out += " " + std::to_string(k);
    out += "\nswitches:";
    for (int k : v.switches) out += " " + std::to_string(k);
    out += "\nselected: " + std::to_string(v.currGate) + "\n";
    return out;
}

bool samePictures(const std::string& a, const std::string& b) {
    Picture pa = snapped(a), pb = snapped(b);
    return pa.px == pb.px;
}

// Saves under `name`; with an empty store the message box is closed instead.
std::string saveAs(const std::string& name) { return button(2) + typeLine(name) + anyKey(); }

std::string fileOrNothing(const std::string& path) {
    return std::filesystem::exists(path) ? readFile(path) : std::string();
}

// A NOT at (130, 80), a switch at (230, 80) and a wire from the switch's
// output into the NOT's input.
const std::string notSwitchWire =
    place(kindNot) + drag(35, 30, 135, 80) + place(kindSwitch) + drag(30, 30, 230, 80) + wire(215, 80, 145, 80);
// A selection rectangle around all three.
const std::string bandAroundAll = drag(100, 50, 260, 110);

struct Step {
    const char* name;
    std::string setup;
    std::string step;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }

class UndoStep : public ::testing::TestWithParam<Step> {};

TEST_P(UndoStep, PutsBackTheStoreAndTheScreenAndRedoBringsTheStepBack) {
    const Step& c = GetParam();
    TempDir dir;
    writeFile("more", "4 300 300 1\n5 285 300 1\n");
    // Each snap follows one pass more, so that what the step's last pass
    // draws (the palette's frames going) is on it; each session ends with a
    // Save, whose press also ends the selection.
    const std::string settle = idle();
    SessionResult before = runSession(c.setup + settle + snapStep("before.png") + saveAs("b") + idle());
    SessionResult after = runSession(c.setup + c.step + settle + snapStep("after.png") + saveAs("a") + idle());
    SessionResult undone = runSession(c.setup + c.step + undo + settle + snapStep("undone.png") + saveAs("u") + idle());
    SessionResult redone =
        runSession(c.setup + c.step + undo + redo + settle + snapStep("redone.png") + saveAs("r") + idle());
    for (const SessionResult* r : {&before, &after, &undone, &redone}) ASSERT_FALSE(r->stalled);
    ASSERT_NE(describe(before.last), describe(after.last)) << "the step changes something";
    EXPECT_EQ(describe(undone.last), describe(before.last));
    EXPECT_TRUE(samePictures("undone.png", "before.png")) << "the screen is as before the step";
    EXPECT_EQ(fileOrNothing("u"), fileOrNothing("b")) << "a Save writes the earlier records";
    EXPECT_EQ(describe(redone.last), describe(after.last));
    EXPECT_TRUE(samePictures("redone.png", "after.png"));
    EXPECT_EQ(fileOrNothing("r"), fileOrNothing("a"));
    EXPECT_EQ(undone.firstProblem, "");
    EXPECT_EQ(redone.firstProblem, "");
}

INSTANTIATE_TEST_SUITE_P(
    Undo, UndoStep,
    ::testing::Values(Step{"PlacingANot", "", place(kindNot)},
                      Step{"PlacingAGateThroughItsDialog", notSwitchWire, place(kindAnd, 3)},
                      Step{"Moving", notSwitchWire, drag(135, 80, 335, 180)},
                      Step{"DrawingAWire", notSwitchWire, wire(120, 80, 90, 80)},
                      Step{"DeletingWithTheDeleteKey", notSwitchWire + click(135, 80), deleteKey()},
                      Step{"DeletingWithCapitalS", notSwitchWire + click(230, 80), keys({'S'})},
                      Step{"Clear", notSwitchWire, button(0)},
                      Step{"WhatAnOpenAppended", notSwitchWire, button(1) + typeLine("more")},
                      Step{"APaste", notSwitchWire + keys({keyCtrlA}) + keys({keyCtrlC}), keys({keyCtrlV})},
                      Step{"MovingAGroup", notSwitchWire + bandAroundAll, drag(135, 80, 175, 120)},
                      Step{"DeletingAGroup", notSwitchWire + bandAroundAll, deleteKey()},
                      Step{"AShiftDrag", notSwitchWire, "shift down\n" + drag(135, 80, 135, 180) + "shift up\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, ANewChangeDropsWhatCouldHaveBeenRedone) {
    TempDir dir;
    SessionResult r = runSession(place(kindNot) + place(kindLed) + undo + place(kindSwitch) + redo + redo + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.elements[0].type, kindNot);
    EXPECT_EQ(r.last.elements[1].type, kindSwitch) << "the LED is not redone over the switch";
}

TEST(Undo, RunModeUndoesAndRedoesNothing) {
    TempDir dir;
    SessionResult r = runSession(place(kindNot) + place(kindLed) + undo + button(3) + undo + redo + button(4) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u) << "neither the undo nor the redo in run mode acted";
    SessionResult back = runSession(place(kindNot) + button(3) + undo + button(4) + undo + idle());
    EXPECT_EQ(back.last.elements.size(), 0u) << "the step is still there to undo after Stop";
}

TEST(Undo, CtrlShiftZAndCtrlYBothRedo) {
    // The back ends give Ctrl+Shift+Z as Ctrl+Y's code; the rule is the
    // platform's.
    EXPECT_EQ(controlCode('z', true), keyCtrlY);
    EXPECT_EQ(controlCode('Z', false), keyCtrlZ);
    EXPECT_EQ(controlCode('y', false), keyCtrlY);
    EXPECT_EQ(controlCode('a', false), keyCtrlA);
    EXPECT_EQ(controlCode('c', true), keyCtrlC);
    EXPECT_EQ(controlCode('v', false), keyCtrlV);
    EXPECT_EQ(controlCode('1', false), 0);
}

TEST(Undo, BackToTheSavedCircuitLeavesNoRecoveryFileOnEsc) {
    StateHome state;
    TempDir dir;
    SessionResult r = runSession(place(kindNot) + saveAs("s") + drag(35, 30, 135, 80) + undo + keys({keyEsc}));
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(state.only("unsaved-"), "") << "nothing is unsaved after the undo";
    SessionResult moved = runSession(place(kindNot) + saveAs("s") + drag(35, 30, 135, 80) + keys({keyEsc}));
    EXPECT_NE(state.only("unsaved-"), "") << "without the undo the move is kept";
}

// A thousand changes of every-day kinds: placing a NOT, dragging it to a
// free place, and deleting one, chosen at random. Undone to the start they
// give the start-up screen and an empty store; redone to the end the same
// records.
TEST(Undo, AThousandChangesUndoneToTheStartAndRedoneToTheEnd) {
    TempDir dir;
    std::mt19937 random(18);
    std::vector<Point> placed;
    std::string script = snapStep("start.png");
    int changes = 0;
    while (changes < 1000) {
        const bool remove = !placed.empty() && (placed.size() >= 150 || changes == 999 || random() % 4 == 0);
        if (remove) {
            const std::size_t k = random() % placed.size();
            script += click(placed[k].x + 5, placed[k].y) + deleteKey();
            placed.erase(placed.begin() + long(k));
            changes += 1;
            continue;
        }
        Point at{};
        do {  // a place of its own on a grid of slots, so that no two overlap
            at = Point{int16_t(60 + 25 * (random() % 20)), int16_t(60 + 15 * (random() % 25))};
        } while (std::find(placed.begin(), placed.end(), at) != placed.end());
        script += place(kindNot) + drag(35, 30, at.x + 5, at.y);
        placed.push_back(at);
        changes += 2;
    }
    script += saveAs("end") + repeated(undo, changes) + snapStep("undone.png") + repeated(redo, changes) + button(1) +
              keys({keyEsc}) + saveAs("again") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    ASSERT_TRUE(r.scriptDone);
    ASSERT_EQ(changes, 1000);
    EXPECT_TRUE(samePictures("undone.png", "start.png")) << "the start-up screen";
    EXPECT_EQ(readFile("again"), readFile("end"));
    EXPECT_EQ(r.last.elements.size(), placed.size());
}

}  // namespace
