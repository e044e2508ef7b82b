// Planning the presses that set overlapping switches.
#include <gtest/gtest.h>

#include "circuit/circuit.h"
#include "editor/screen_layout.h"
#include "support/session.h"
#include "tool/circuit_io.h"
#include "tool/clicks.h"
#include "tool/sketch.h"

namespace {

// What the presses do to switches that start off, by the switches' own
// hit test, as run mode toggles them.
std::vector<char> afterPresses(const Ports& ports, Point first, const std::vector<Point>& presses) {
    std::vector<char> state(ports.inputs.size(), 0);
    // The Run press counts too: it lands on whatever switch lies under the button, before the
    // planned presses.
    std::vector<Point> all = {first};
    all.insert(all.end(), presses.begin(), presses.end());
    // A press flips every switch whose square holds the point, not just one. Two presses on the
    // same point therefore cancel out, and the order of the presses does not change the result.
    for (Point p : all)
        for (std::size_t i = 0; i < state.size(); ++i)
            if (ports.inputs[i]->isInside(p.x, p.y)) state[i] ^= 1;
    return state;
}

constexpr Point runPress = standardLayout.buttonCentre(runButtonIndex);

// On a command button that acts when pressed: any but Run, edges included.
bool onActingButton(Point p) {
    for (int i = 0; i < commandButtonCount; ++i) {
        const LayoutBox b = standardLayout.button(i);
        const bool inside = p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
        // Run's left and right edges still count as acting, since the comparison is strict: a
        // point with p.x equal to b.left is refused, one pixel further in is allowed.
        const bool onRunAlone = i == runButtonIndex && p.x > b.left && p.x < b.right;
        if (inside && !onRunAlone) return true;
    }
    return false;
}

struct Layout {
    const char* name;
    std::vector<std::pair<int, int>> anchors;
};

TEST(Presses, ReachEveryStateThatPressesCanReach) {
    TempDir dir;
    Circuit circuit;
    const Layout layouts[] = {
        {"apart", {{100, 100}, {200, 100}, {300, 300}}},
        {"each anchor inside the other's square", {{300, 100}, {300, 105}}},
        {"three in a row, overlapping", {{300, 100}, {308, 100}, {316, 100}}},
        {"one under the Run button's press", {{runPress.x, runPress.y}, {100, 100}}},
        {"one partly off the screen", {{3, 3}, {100, 100}}},
    };
    const Point run = runPress;
    for (const Layout& l : layouts) {
        Sketch s;
        for (auto [x, y] : l.anchors) s.sw(x, y);
        s.save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        Ports ports = namePorts(circuit);
        const std::size_t n = ports.inputs.size();
        // Tries all 2^n targets, so three switches give eight plans.
        for (unsigned bits = 0; bits < (1u << n); ++bits) {
            std::vector<char> target(n);
            // The highest bit goes to the first switch: with n = 3, bits = 6 (110) gives the
            // target {1, 1, 0}.
            for (std::size_t i = 0; i < n; ++i) target[i] = char(bits >> (n - 1 - i) & 1);
            std::vector<Point> presses;
            ASSERT_TRUE(planPresses(ports, target, run, presses)) << l.name << " " << bits;
            // Replays the plan independently of the planner. Both must use the same Run point, or
            // a switch under the button would end up the wrong way round.
            EXPECT_EQ(afterPresses(ports, run, presses), target) << l.name << " " << bits;
            for (Point p : presses) {
                EXPECT_FALSE(onActingButton(p)) << l.name << ": a press on a button that acts";
                EXPECT_TRUE(p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 480) << l.name;
            }
        }
    }
}

TEST(Presses, SwitchesApartArePressedOnceEachAtTheirAnchors) {
    TempDir dir;
    Circuit circuit;
    Sketch s;
    s.sw(200, 100);
    s.sw(100, 100);
    s.sw(300, 300);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    std::vector<Point> presses;
    // The target follows the order of ports.inputs, not the order of drawing: the switch at x =
    // 100 was drawn second but takes the first value, so the 0 belongs to the one at x = 200.
    ASSERT_TRUE(planPresses(namePorts(circuit), {1, 0, 1}, runPress, presses));
    EXPECT_EQ(presses, (std::vector<Point>{{100, 100}, {300, 300}}));
}

TEST(Presses, SwitchesOnOneSquareCannotBeSetApart) {
    TempDir dir;
    Circuit circuit;
    Sketch s;
    s.sw(200, 100);
    s.sw(200, 100);
    s.save("c.txt");
    ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
    std::vector<Point> presses;
    // Any press flips both switches together, so they can end equal but not different.
    EXPECT_FALSE(planPresses(namePorts(circuit), {1, 0}, runPress, presses));
    EXPECT_TRUE(planPresses(namePorts(circuit), {1, 1}, runPress, presses));
    // The vector went through the refused plan first; one entry means that nothing of that attempt
    // remains in it.
    EXPECT_EQ(presses.size(), 1u);
}

}  // namespace
