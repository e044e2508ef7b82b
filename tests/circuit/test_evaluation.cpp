// Evaluating a circuit computes values and nothing else: a copy of the
// editor's circuit can be evaluated in the middle of run mode while the
// screen stays exactly as the editor drew it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/evaluation.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "platform/platform.h"
#include "support/session.h"

using namespace gesture;

namespace {

std::vector<uint8_t> screenNow() {
    const Framebuffer& fb = platform().screen;
    return std::vector<uint8_t>(fb.data(), fb.data() + fb.width() * fb.height());
}

TEST(EvaluationPass, ACopyEvaluatedInRunModeLeavesTheScreenAlone) {
    TempDir dir;
    writeFile("half-adder", readFile(std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder"));
    int checks = 0;
    std::vector<int> sumSeen, carrySeen, editorSum;
    SessionOptions options;
    options.afterPass = [&] {
        const Editor& ed = editor();
        if (ed.run_flag != 1) return;
        const std::vector<uint8_t> before = screenNow();
        const bool wasChanged = platform().screen.changed();
        Circuit copy = ed.circuit;
        for (int i = 0; i < copy.switchcount; ++i) copy.switchStore[i]->value = 1;
        for (int pass = 0; pass < 4 * copy.cktcount + 4; ++pass) evaluationPass(copy);
        sumSeen.push_back(copy.ledStore[0]->value);
        carrySeen.push_back(copy.ledStore[1]->value);
        editorSum.push_back(ed.circuit.ledStore[0]->value);
        EXPECT_EQ(screenNow(), before) << "the copy's evaluation drew on the screen";
        EXPECT_EQ(platform().screen.changed(), wasChanged);
        ++checks;
    };
    // Run, then switch A on: the editor's sum LED lights, while the copy,
    // with both switches on, always gives sum 0 and carry 1.
    const Point a{300, 100};
    runSession(button(runButtonIndex) + click(a.x, a.y) + idle() + idle(), {"half-adder"}, options);
    ASSERT_GT(checks, 2);
    for (int s : sumSeen) EXPECT_EQ(s, 0) << "A and B on give sum 0";
    for (int c : carrySeen) EXPECT_EQ(c, 1) << "and carry 1";
    EXPECT_EQ(editorSum.back(), 1) << "the editor's own circuit still has A alone on";
}

}  // namespace
