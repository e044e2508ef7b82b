// The undo history on its own: what it keeps, what it drops at its limit
// and after an undo, and what it hands back.
#include <gtest/gtest.h>

#include "circuit/circuit.h"
#include "digital/gate.h"
#include "editor/history.h"

namespace {

// A circuit of one NOT whose anchor's x tells the step: 5 * step.
Circuit atStep(int step) {
    Circuit c;
    Gate* g = makeGate(kindNot, 1);
    g->setPosition(5 * step, 50);
    c.append(g);
    return c;
}

TEST(History, KeepsTheLastThousandStepsAndDropsTheOldest) {
    History h;
    h.start(atStep(0));
    const int steps = int(undoSteps) + 5;
    for (int i = 1; i <= steps; ++i) ASSERT_TRUE(h.note(atStep(i), {}, {}));
    EXPECT_EQ(h.undoable(), undoSteps);
    Circuit c = atStep(steps);
    Selected s;
    for (std::size_t i = 0; i < undoSteps; ++i) ASSERT_TRUE(h.undo(c, s)) << i;
    EXPECT_FALSE(h.undo(c, s)) << "the oldest steps are gone";
    EXPECT_TRUE(c == atStep(steps - int(undoSteps))) << "x " << c.cktStore[0]->ox;
    EXPECT_EQ(h.redoable(), undoSteps);
}

TEST(History, AnUnchangedCircuitIsNoStepAndANewStepDropsTheRedoTail) {
    History h;
    h.start(atStep(0));
    EXPECT_FALSE(h.note(atStep(0), {}, {}));
    ASSERT_TRUE(h.note(atStep(1), {}, {}));
    ASSERT_TRUE(h.note(atStep(2), {}, {}));
    Circuit c = atStep(2);
    Selected s;
    ASSERT_TRUE(h.undo(c, s));
    ASSERT_TRUE(h.note(atStep(7), {}, {}));
    EXPECT_EQ(h.redoable(), 0u);
    EXPECT_FALSE(h.redo(c, s));
    ASSERT_TRUE(h.undo(c, s));
    EXPECT_TRUE(c == atStep(1));
}

TEST(History, UndoGivesTheSelectionBeforeTheStepAndRedoTheOneAfter) {
    History h;
    h.start(atStep(0));
    const Selected before{-1, {0}}, after{0, {}};
    ASSERT_TRUE(h.note(atStep(1), before, after));
    Circuit c = atStep(1);
    Selected s;
    ASSERT_TRUE(h.undo(c, s));
    EXPECT_EQ(s.currGate, -1);
    EXPECT_EQ(s.group, std::vector<int>{0});
    ASSERT_TRUE(h.redo(c, s));
    EXPECT_EQ(s.currGate, 0);
    EXPECT_TRUE(s.group.empty());
    EXPECT_TRUE(c == atStep(1));
}

}  // namespace
