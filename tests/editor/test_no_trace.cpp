// No trace outside the work area: a name beside a switch near the frame is
// cut at the frame, and once something was painted beyond the frame (an
// element dragged over the palette or the buttons), the next repaint of the
// work area repaints the rest of the screen as start-up drew it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digital/gate.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

// The first pixel right of the frame or below it where a differs from b;
// "" when none does.
std::string firstOutsideDifference(const Picture& a, const Picture& b) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x <= 569 && y <= 449) continue;
            if (a.at(x, y) != b.at(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.at(x, y)) +
                       " where start-up has " + std::to_string(b.at(x, y));
        }
    return "";
}

struct Trace {
    const char* name;
    std::string file;     // loaded at start-up
    std::string gesture;  // what may leave pixels outside, then what takes them away
};

class NoTrace : public ::testing::TestWithParam<Trace> {};

TEST_P(NoTrace, OutsideTheWorkAreaTheScreenIsAsAtStartUp) {
    const Trace& c = GetParam();
    TempDir dir;
    runSession(snapStep("fresh.png") + idle());
    writeFile("c", c.file);
    SessionResult r = runSession(snapStep("loaded.png") + c.gesture + idle() + snapStep("after.png") + button(0) +
                                     idle() + snapStep("cleared.png") + idle(),
                                 {"c"});
    ASSERT_TRUE(r.scriptDone);
    const Picture fresh = snapped("fresh.png");
    EXPECT_EQ(firstOutsideDifference(snapped("loaded.png"), fresh), "") << "as loaded";
    EXPECT_EQ(firstOutsideDifference(snapped("after.png"), fresh), "") << "after the gesture";
    EXPECT_EQ(firstOutsideDifference(snapped("cleared.png"), fresh), "") << "after Clear";
}

INSTANTIATE_TEST_SUITE_P(
    Frame, NoTrace,
    ::testing::Values(
        // The name runs from x = 560 to 623, over the gap and the palette.
        Trace{"ANameNearTheFrame", "6 550 200 0\nname 1 ABCDEFGH\n", drag(550, 200, 300, 200)},
        Trace{"ANameThatStays", "6 550 200 0\nname 1 ABCDEFGH\n", button(3) + click(550, 200) + button(4)},
        // A NOT dragged over the foot of the palette column (below its last
        // sample, where a press turns no page) and back, and one over the end
        // of the button row (its hit area right of Stop, its output stub on it).
        Trace{"AnElementOverThePalette", "4 300 200 1\n", drag(300, 200, 605, 462) + drag(605, 462, 300, 200)},
        Trace{"AnElementOverTheButtons", "4 300 200 1\n", drag(300, 200, 430, 465) + drag(432, 465, 300, 200)},
        // Left over the buttons: Clear takes it and its traces.
        Trace{"AnElementLeftOverTheButtons", "4 300 200 1\n", drag(300, 200, 380, 465) + button(0) + idle()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoTrace, AnElementLeftBeyondTheFrameIsStillPaintedWhole) {
    TempDir dir;
    writeFile("c", "4 300 200 1\n");
    SessionResult r = runSession(
        drag(300, 200, 600, 30) + idle() + snapStep("left.png") + button(4) + idle() + snapStep("again.png"), {"c"});
    ASSERT_TRUE(r.scriptDone);
    // The NOT's bubble and triangle, yellow, over the palette column.
    const Picture left = snapped("left.png"), again = snapped("again.png");
    int yellowThere = 0;
    for (int x = 590; x <= 615; ++x)
        for (int y = 25; y <= 35; ++y) yellowThere += left.at(x, y) == yellow;
    EXPECT_GT(yellowThere, 10);
    EXPECT_EQ(firstOutsideDifference(again, left), "") << "a repaint with it still there paints it again";
}

}  // namespace
