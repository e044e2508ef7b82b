// Removing elements with key code 83 and emptying the store with Clear: the
// LED and switch lists stay right, a Delete without a selection removes
// nothing, run mode ignores the key, and Clear forgets the file name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/editor.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

TEST(Delete, SwitchThenSecondLedLeavesTheFirstLedAlone) {
    // A switch, an LED dragged down out of the way, a second LED at the
    // start spot. The press at (30, 30) hits only the switch, the one at
    // (20, 30) both LEDs' spot of which only the second is still there.
    std::string script = place(kindSwitch) + place(kindLed) + drag(20, 30, 20, 130) + place(kindLed) + click(30, 30) +
                         deleteKey() + click(20, 30) + keys({'S'}) + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].type, kindLed);
    EXPECT_EQ(r.last.elements[0].oy, 130) << "the first LED";
    EXPECT_EQ(r.last.leds, std::vector<int>{0});
    EXPECT_TRUE(r.last.switches.empty());
    EXPECT_EQ(r.last.currGate, -1);
}

// Switches and LEDs mixed with an AND, each at its own spot:
//   0 switch (100, 100)   1 LED (200, 100)   2 switch (300, 100)
//   3 LED (400, 100)      4 AND (100, 200)   5 LED (200, 200)
//   6 switch (300, 200)
const char* const mixed = "6 100 100 0\n5 200 100 1\n6 300 100 0\n5 400 100 1\n0 100 200 2\n5 200 200 1\n6 300 200 0\n";

struct Spot {
    int ox, oy;  // anchor
    int x, y;    // a point inside it
};

// Each element of `mixed`, by its original index.
const Spot spots[] = {{100, 100, 100, 100}, {200, 100, 190, 100}, {300, 100, 300, 100}, {400, 100, 390, 100},
                      {100, 200, 100, 200}, {200, 200, 190, 200}, {300, 200, 300, 200}};

struct Removal {
    const char* name;
    std::vector<int> removed;  // original indices, in the order removed
    std::vector<int> left;     // original indices of what remains, in store order
    std::vector<int> leds;     // store indices after the removals
    std::vector<int> switches;
};

class DeleteFromMixed : public ::testing::TestWithParam<Removal> {};

TEST_P(DeleteFromMixed, KeepsTheLedAndSwitchListsRight) {
    const Removal& c = GetParam();
    TempDir dir;
    writeFile("circuit", mixed);
    std::string script;
    for (int k : c.removed) script += click(spots[k].x, spots[k].y) + keys({'S'});
    SessionResult r = runSession(script + idle(), {"circuit"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_EQ(r.last.elements.size(), c.left.size());
    for (std::size_t k = 0; k < c.left.size(); ++k) {
        EXPECT_EQ(r.last.elements[k].ox, spots[c.left[k]].ox) << k;
        EXPECT_EQ(r.last.elements[k].oy, spots[c.left[k]].oy) << k;
    }
    EXPECT_EQ(r.last.leds, c.leds);
    EXPECT_EQ(r.last.switches, c.switches);
    EXPECT_EQ(pinRuleProblems(r.last), "");
}

INSTANTIATE_TEST_SUITE_P(Store, DeleteFromMixed,
                         ::testing::Values(Removal{"TheAnd", {4}, {0, 1, 2, 3, 5, 6}, {1, 3, 4}, {0, 2, 5}},
                                           Removal{"FirstSwitch", {0}, {1, 2, 3, 4, 5, 6}, {0, 2, 4}, {1, 5}},
                                           Removal{"FirstLedThenSecond", {1, 3}, {0, 2, 4, 5, 6}, {3}, {0, 1, 4}},
                                           Removal{"LastLedThenFirst", {5, 1}, {0, 2, 3, 4, 6}, {2}, {0, 1, 4}},
                                           Removal{"EveryLed", {3, 1, 5}, {0, 2, 4, 6}, {}, {0, 1, 3}},
                                           Removal{"SwitchLedSwitch", {2, 3, 0}, {1, 4, 5, 6}, {0, 2}, {3}},
                                           Removal{"Everything", {6, 0, 5, 1, 4, 2, 3}, {}, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Nothing {
    const char* name;
    std::string script;
    std::size_t left;
};

class DeleteWithoutSelection : public ::testing::TestWithParam<Nothing> {};

TEST_P(DeleteWithoutSelection, RemovesNothing) {
    const Nothing& c = GetParam();
    SessionResult r = runSession(c.script + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_EQ(r.last.elements.size(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DeleteWithoutSelection,
    ::testing::Values(Nothing{"NothingEverSelected", place(kindNot) + place(kindLed) + deleteKey() + keys({'S'}), 2},
                      Nothing{"SecondDeleteAfterARemoval",
                              place(kindNot) + place(kindNot) + click(35, 30) + deleteKey() + deleteKey(), 1},
                      Nothing{"EmptyStore", keys({'S'}) + place(kindLed), 1}),
    [](const auto& info) { return std::string(info.param.name); });

class DeleteInRunMode : public ::testing::TestWithParam<std::string> {};

TEST_P(DeleteInRunMode, DoesNothingNotEvenARepaint) {
    // The switch's disc shows its state only until the next repaint of the
    // work area, which draws switches without it.
    SessionResult r = runSession(place(kindSwitch) + button(3) + click(30, 30) + GetParam() + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].value, 1);
    EXPECT_EQ(r.last.runFlag, 1);
    EXPECT_EQ(screenNow().at(30, 30), 14) << "the lit disc of the switch is still there";
}

INSTANTIATE_TEST_SUITE_P(Store, DeleteInRunMode, ::testing::Values(deleteKey(), keys({'S'})),
                         [](const auto& info) { return info.index == 0 ? "DeleteKey" : "CapitalS"; });

TEST(Clear, EmptiesTheStoreAndForgetsTheFileName) {
    TempDir dir;
    std::string script = place(kindNot) + button(2) + typeLine("c1") + anyKey() + button(0) + snapStep("cleared.png") +
                         place(kindLed) + button(2) + typeLine("c2") + anyKey() + idle();
    SessionResult r = runSession(script, {}, true);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");

    // Some pass saw the NOT saved under c1, a later one the store emptied
    // with no name.
    std::size_t saved = 0;
    while (saved < r.passes.size() && r.passes[saved].filename != "c1") ++saved;
    ASSERT_LT(saved, r.passes.size());
    bool cleared = false;
    for (std::size_t k = saved; k < r.passes.size() && !cleared; ++k)
        cleared = r.passes[k].elements.empty() && r.passes[k].filename.empty();
    EXPECT_TRUE(cleared);

    EXPECT_EQ(workAreaProblems(snapped("cleared.png")), "");
    EXPECT_EQ(readFile("c1"), "4 30 30 1\n") << "Clear does not touch the file";
    EXPECT_EQ(readFile("c2"), "5 30 30 1\n") << "the save after Clear asked for a name";
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].type, kindLed) << "the next element gets index 0";
    EXPECT_EQ(r.last.leds, std::vector<int>{0});
}

TEST(Clear, InRunModeEmptiesTheStoreAndStaysInRunMode) {
    TempDir dir;
    writeFile("circuit", mixed);
    SessionResult r = runSession(button(3) + button(0) + snapStep("cleared.png") + idle(), {"circuit"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_TRUE(r.last.elements.empty());
    EXPECT_TRUE(r.last.leds.empty());
    EXPECT_TRUE(r.last.switches.empty());
    EXPECT_EQ(r.last.runFlag, 1);
    EXPECT_EQ(workAreaProblems(snapped("cleared.png")), "");
}

// The store's arrays have no room past their capacities and its side lists
// are found through indexes, so the calls that rely on their callers'
// checks assert them in every build: a caller that forgot stops at once
// instead of writing past an array or removing the wrong entry.
struct Overfill {
    const char* name;
    int kind, count;  // elements of `kind` placed first, then one more
};

TEST(StoreDeathTest, AppendingPastACapacityStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Overfill cases[] = {{"all elements", kindNot, maxElements},
                              {"the LED list", kindLed, maxLeds},
                              {"the switch list", kindSwitch, maxSwitches}};
    for (const Overfill& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                Circuit circuit;
                for (int i = 0; i < c.count; ++i) circuit.append(makeGate(c.kind, 1));
                circuit.append(makeGate(c.kind, 1));
            },
            "without room left");
    }
}

TEST(StoreDeathTest, DeletingOutsideTheStoreStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Circuit circuit;
            circuit.append(makeGate(kindNot, 1));
            circuit.cktdelete(1);
        },
        "outside the store");
}

TEST(StoreDeathTest, DeletingThroughAWrongSideIndexStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Circuit circuit;
            circuit.append(makeGate(kindLed, 1));
            circuit.append(makeGate(kindLed, 1));
            circuit.ledindex[1] = 0;
            circuit.cktdelete(1);
        },
        "ledindex names");
}

}  // namespace
