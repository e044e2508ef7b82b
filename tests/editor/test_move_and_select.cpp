// Selecting and dragging placed elements: the newest under the press wins,
// any other press clears the selection, the drag keeps the grab offset on the
// 5-pixel grid, a wire moves with both ends, and a moved element keeps its
// place in store order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

struct Overlap {
    const char* name;
    int older, newer;  // kinds, both placed at (30, 30)
    int x, y;          // the press
    int moved;         // store index that must move
};

class Overlapping : public ::testing::TestWithParam<Overlap> {};

TEST_P(Overlapping, TheNewestUnderThePressIsMoved) {
    const Overlap& c = GetParam();
    SessionResult r = runSession(place(c.older) + place(c.newer) + drag(c.x, c.y, c.x + 100, c.y + 50) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const ElementView& e = r.last.elements[k];
        EXPECT_EQ(e.ox, k == c.moved ? 130 : 30) << "element " << k;
        EXPECT_EQ(e.oy, k == c.moved ? 80 : 30) << "element " << k;
    }
    EXPECT_EQ(r.last.currGate, c.moved) << "the selection outlives the release";
}

INSTANTIATE_TEST_SUITE_P(Select, Overlapping,
                         ::testing::Values(Overlap{"TwoNots", kindNot, kindNot, 35, 30, 1},
                                           Overlap{"SwitchOverAnd", kindAnd, kindSwitch, 30, 30, 1},
                                           Overlap{"AndOverSwitch", kindSwitch, kindAnd, 30, 30, 1},
                                           Overlap{"AndOverLed", kindLed, kindAnd, 22, 30, 1},
                                           Overlap{"OnlyTheOlderIsHit", kindLed, kindNot, 18, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Between {
    const char* name;
    std::string press;  // between selecting the NOT and pressing Delete
    std::size_t left;
};

class PressBetween : public ::testing::TestWithParam<Between> {};

TEST_P(PressBetween, AnyOtherPressClearsTheSelection) {
    const Between& c = GetParam();
    SessionResult r = runSession(place(kindNot) + click(35, 30) + c.press + deleteKey() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.elements.size(), c.left);
    EXPECT_EQ(r.last.currGate, -1);
    EXPECT_EQ(r.firstProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Select, PressBetween,
                         ::testing::Values(Between{"NoneSoDeleteRemovesIt", "", 0},
                                           Between{"EmptyWorkArea", click(300, 300), 1},
                                           Between{"EmptyWorkAreaRightButton", click(300, 300, 2), 1},
                                           Between{"PaletteColumn", click(600, 460), 1},
                                           Between{"StopButton", button(4), 1},
                                           Between{"BelowTheWorkArea", click(500, 470), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Drag {
    const char* name;
    int gx, gy;  // grab
    int rx, ry;  // release
    int ox, oy;  // the AND's anchor afterwards
};

class DragAnd : public ::testing::TestWithParam<Drag> {};

TEST_P(DragAnd, KeepsTheGrabOffsetOnTheGrid) {
    const Drag& c = GetParam();
    SessionResult r = runSession(place(kindAnd, 2) + drag(c.gx, c.gy, c.rx, c.ry) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, c.ox);
    EXPECT_EQ(r.last.elements[0].oy, c.oy);
}

// The AND starts at (30, 30); grab and release points are snapped to the
// nearest multiple of 5 before their difference moves the anchor.
INSTANTIATE_TEST_SUITE_P(Move, DragAnd,
                         ::testing::Values(Drag{"GrabbedLowerLeft", 22, 37, 101, 58, 110, 55},
                                           Drag{"GrabbedUpperRight", 34, 23, 68, 92, 65, 95},
                                           Drag{"TowardTheCorner", 35, 30, 5, 7, 0, 5},
                                           Drag{"WithinTheSnapDistance", 31, 31, 32, 28, 30, 30},
                                           Drag{"AcrossTheSnapBoundary", 28, 28, 31, 32, 30, 30},
                                           Drag{"ToTheNextGridPoint", 22, 22, 23, 23, 35, 35},
                                           Drag{"PastTheTopLeftCorner", 35, 35, 0, 0, -5, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

class DragWithButton : public ::testing::TestWithParam<int> {};

TEST_P(DragWithButton, AnyButtonDragsAnElement) {
    SessionResult r = runSession(place(kindNot) + dragWith(35, 30, 135, 80, GetParam()) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, 130);
    EXPECT_EQ(r.last.elements[0].oy, 80);
}

INSTANTIATE_TEST_SUITE_P(Move, DragWithButton, ::testing::Values(1, 2, 4, 3),
                         [](const auto& info) { return "Mask" + std::to_string(info.param); });

struct Hit {
    const char* name;
    int x, y;  // the press, as the pointer gives it
    bool hit;
};

class HitTest : public ::testing::TestWithParam<Hit> {};

TEST_P(HitTest, UsesThePressPointBeforeSnapping) {
    const Hit& c = GetParam();
    // The AND at (30, 30) is hit from x = 20 to 35; 19 and 36 snap onto that
    // range but lie outside it.
    SessionResult r = runSession(place(kindAnd, 2) + drag(c.x, c.y, c.x + 100, c.y + 50) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, c.hit ? 130 : 30);
    EXPECT_EQ(r.last.currGate, c.hit ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Select, HitTest,
                         ::testing::Values(Hit{"LeftEdge", 20, 30, true}, Hit{"LeftOfIt", 19, 30, false},
                                           Hit{"RightEdge", 35, 30, true}, Hit{"RightOfIt", 36, 30, false},
                                           Hit{"BelowIt", 30, 41, false}, Hit{"BottomEdge", 30, 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The AND's vertical body line runs at x = anchor + 5, from 10 above to 10
// below the anchor.
int bodyLineMisses(const Picture& p, int ox, int oy) {
    int misses = 0;
    for (int y = oy - 10; y <= oy + 10; ++y) misses += p.at(ox + 5, y) != 1;
    return misses;
}

TEST(DragSteps, FollowThePointerAtEveryGridStepBeforeTheRelease) {
    TempDir dir;
    // Grabbed at (22, 37), snapped (20, 35): the anchor stays 10 right of
    // and 5 above the snapped pointer.
    std::string script = place(kindAnd, 2) + press(22, 37) + "move 46 41\n" + snapStep("first.png") + "move 47 42\n" +
                         snapStep("same.png") + "move 101 58\n" + snapStep("second.png") + release() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);

    Picture first = snapped("first.png");
    EXPECT_EQ(bodyLineMisses(first, 55, 35), 0);
    for (int y = 21; y <= 39; ++y) EXPECT_EQ(first.at(35, y), 0) << "old body line left at y " << y;
    EXPECT_EQ(bodyLineMisses(snapped("same.png"), 55, 35), 0) << "(47, 42) snaps to the same point";
    Picture second = snapped("second.png");
    EXPECT_EQ(bodyLineMisses(second, 110, 55), 0);
    EXPECT_EQ(bodyLineMisses(second, 55, 35), 21) << "erased from the step before";
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, 110);
    EXPECT_EQ(r.last.elements[0].oy, 55);
}

struct WireDrag {
    const char* name;
    std::string file;  // the wire is the last record
    int gx, gy, rx, ry;
    int sx, sy, ex, ey;  // the wire's ends afterwards
    int dx, dy;          // how far it moved
    std::vector<int> inputs;
};

class DragWire : public ::testing::TestWithParam<WireDrag> {};

TEST_P(DragWire, MovesBothEndsAndConnectsWhereTheyLand) {
    const WireDrag& c = GetParam();
    TempDir dir;
    writeFile("circuit", c.file);
    SessionResult r = runSession(drag(c.gx, c.gy, c.rx, c.ry) + idle(), {"circuit"});
    ASSERT_FALSE(r.stalled);
    ASSERT_FALSE(r.last.elements.empty());
    const ElementView& w = r.last.elements.back();
    EXPECT_EQ(w.startx, c.sx);
    EXPECT_EQ(w.starty, c.sy);
    EXPECT_EQ(w.endx, c.ex);
    EXPECT_EQ(w.endy, c.ey);
    // Its anchor, which plays no part in a wire, moves by the same amount
    // from the (0, 0) the file gives it.
    EXPECT_EQ(w.ox, c.dx);
    EXPECT_EQ(w.oy, c.dy);
    EXPECT_EQ(w.inputs, c.inputs);
    EXPECT_EQ(pinRuleProblems(r.last), "");
}

INSTANTIATE_TEST_SUITE_P(
    Move, DragWire,
    ::testing::Values(
        WireDrag{"Loose", "7 0 0 1\n100 100 150 120\n", 125, 110, 200, 200, 175, 190, 225, 210, 75, 90, {}},
        WireDrag{
            "OffTheSwitch", "6 100 100 0\n7 0 0 1\n85 100 50 100\n", 70, 100, 70, 120, 85, 120, 50, 120, 0, 20, {}},
        WireDrag{
            "OntoTheSwitch", "6 100 100 0\n7 0 0 1\n85 130 50 130\n", 70, 130, 70, 100, 85, 100, 50, 100, 0, -30, {0}},
        WireDrag{"SnappedGrab", "7 0 0 1\n300 300 300 200\n", 302, 251, 258, 208, 260, 260, 260, 160, -40, -40, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovedElement, KeepsItsStoreIndexAndItsTurnInThePainting) {
    TempDir dir;
    // An AND, a NAND with four inputs out of the way, another AND. The NAND
    // is dragged between the two, where their vertical body lines share the
    // column x = 105 with its own: (105, 95) is covered by the first AND and
    // the NAND, (105, 115) by the NAND and the second AND.
    writeFile("circuit", "0 100 100 2\n1 300 200 4\n0 100 120 2\n");
    SessionResult r =
        runSession(press(300, 200) + "move 100 100\n" + snapStep("held.png") + release() + idle(), {"circuit"});
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 3u);
    const int types[] = {kindAnd, kindNand, kindAnd};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.last.elements[k].type, types[k]);
    EXPECT_EQ(r.last.elements[1].ox, 100);
    EXPECT_EQ(r.last.elements[1].oy, 100);
    EXPECT_EQ(r.last.currGate, 1);

    // While it is held there and after the release alike.
    for (const Picture& p : {snapped("held.png"), screenNow()}) {
        EXPECT_EQ(p.at(105, 95), 5) << "painted after the older AND";
        EXPECT_EQ(p.at(105, 115), 1) << "painted before the newer AND";
    }
}

TEST(DragBeyondTheFrame, IsClippedWhileHeldPaintedWholeAfterwardsAndLeavesNoTraceOnceBack) {
    TempDir dir;
    // At (565, 200) the AND's body line x = 570 and its pin stubs lie just
    // right of the frame, over the gap before the palette column.
    std::string script = place(kindAnd, 2) + press(30, 30) + "move 565 200\n" + snapStep("held.png") + release() +
                         snapStep("released.png") + drag(560, 200, 300, 200) + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    Picture held = snapped("held.png");
    EXPECT_EQ(bodyLineMisses(held, 565, 200), 21) << "nothing drawn outside the work area while dragging";
    EXPECT_EQ(held.at(567, 190), 1) << "the part inside the frame, its top edge, is drawn";
    EXPECT_EQ(bodyLineMisses(snapped("released.png"), 565, 200), 0) << "the rewire paints it whole";
    // Dragged back in: the clipped erase and the clearing of the work area
    // stop at the frame, so the repaint after the release repaints the rest
    // of the screen too, and what was painted outside the frame goes.
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, 305);
    Picture end = screenNow();
    EXPECT_EQ(bodyLineMisses(end, 565, 200), 21);
    EXPECT_EQ(end.at(567, 190), 0) << "inside the frame it was cleared";
}

TEST(PressOnASample, PlacesAndAlsoDragsAnElementLyingUnderIt) {
    // A NOT dragged onto the NOT sample, anchor (605, 275). A press there
    // places a new NOT at (30, 30), and the same pass's selection scan, which
    // skips the new one, finds the old one under the press and drags it.
    std::string script = place(kindNot) + drag(35, 30, 610, 275) + drag(612, 275, 300, 300) + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.elements[0].ox, 295);
    EXPECT_EQ(r.last.elements[0].oy, 300);
    EXPECT_EQ(r.last.elements[1].ox, 30);
    EXPECT_EQ(r.last.elements[1].oy, 30);
    EXPECT_EQ(r.last.currGate, 0);
}

// A NAND at (150, 95), hit from (140, 85) to (155, 105), and a newer
// slanted wire from (100, 50) to (300, 200) whose rectangle covers it; the
// wire's line passes (148, 86) and (180, 110).
const std::string nandUnderSlantedWire = "1 150 95 2\n7 0 0 1\n100 50 300 200\n";

struct UnderWire {
    const char* name;
    std::string gesture;
    int nandX, wireStartY;  // afterwards
    int selected;
    std::size_t left;  // elements after the gesture and a Delete
};

class PressUnderSlantedWire : public ::testing::TestWithParam<UnderWire> {};

TEST_P(PressUnderSlantedWire, PicksTheWireOnlyNearItsLine) {
    const UnderWire& c = GetParam();
    TempDir dir;
    writeFile("c", nandUnderSlantedWire);
    SessionResult r = runSession(c.gesture + idle(), {"c"});
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.elements[0].ox, c.nandX);
    EXPECT_EQ(r.last.elements[1].starty, c.wireStartY);
    EXPECT_EQ(r.last.currGate, c.selected);
    SessionResult deleted = runSession(c.gesture + deleteKey() + idle(), {"c"});
    EXPECT_EQ(deleted.last.elements.size(), c.left);
    if (c.left == 1) { EXPECT_EQ(deleted.last.elements[0].type, c.selected == 0 ? kindConnector : kindNand); }
}

INSTANTIATE_TEST_SUITE_P(Select, PressUnderSlantedWire,
                         ::testing::Values(
                             // 7 and 20 pixels from the line: the gate under it.
                             UnderWire{"TheGateInTheMiddle", drag(148, 95, 248, 95), 250, 50, 0, 1},
                             UnderWire{"TheGateAtItsCorner", drag(140, 105, 240, 105), 250, 50, 0, 1},
                             // On the line, 4 pixels off it and 4.2 pixels off it.
                             UnderWire{"TheWireOnItsLine", drag(180, 110, 180, 160), 150, 100, 1, 1},
                             UnderWire{"TheWireFourPixelsOff", drag(180, 115, 180, 165), 150, 100, 1, 1},
                             UnderWire{"NeitherFurtherOff", drag(181, 116, 181, 166), 150, 50, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PressUnderSlantedWire, ARectangleCanStartInsideItsBox) {
    TempDir dir;
    writeFile("c", nandUnderSlantedWire);
    // From (250, 100), inside the wire's rectangle and far from its line,
    // around the NAND.
    SessionResult r = runSession(drag(250, 80, 130, 110) + deleteKey() + idle(), {"c"});
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].type, kindConnector) << "the NAND was selected and deleted, the wire not moved";
    EXPECT_EQ(r.last.elements[0].startx, 100);
}

TEST(PressUnderSlantedWire, LevelAndUprightWiresKeepTheirWholeMargin) {
    TempDir dir;
    // A level wire over a NOT: 5 pixels across its line still picks it.
    writeFile("c", "4 130 80 1\n7 0 0 1\n100 85 200 85\n");
    SessionResult r = runSession(drag(132, 80, 132, 130) + idle(), {"c"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.currGate, 1);
    EXPECT_EQ(r.last.elements[1].starty, 135);
}

}  // namespace
