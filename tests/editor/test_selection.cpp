// Several elements at once: the selection rectangle and its marks, which
// leave no trace; a group moved on the grid, deleted, copied and pasted;
// Ctrl+A; and the wires that come along on a drag started with Shift held.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "platform/keyboard.h"
#include "platform/vga_palette.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

bool samePictures(const std::string& a, const std::string& b) { return snapped(a).px == snapped(b).px; }

int countIn(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y) n += p.at(x, y) == colour;
    return n;
}

std::string saveAs(const std::string& name) { return button(2) + typeLine(name) + anyKey(); }

// A NOT at (130, 80), a switch at (230, 80) and a wire from the switch's
// output into the NOT's input, as these records.
const std::string notSwitchWire =
    place(kindNot) + drag(35, 30, 135, 80) + place(kindSwitch) + drag(30, 30, 230, 80) + wire(215, 80, 145, 80);
std::string notSwitchWireAt(int dx, int dy) {
    char s[200];
    std::snprintf(s, sizeof s, "4 %d %d 1\n6 %d %d 0\n7 %d %d 1\n%d %d %d %d\n", 130 + dx, 80 + dy, 230 + dx, 80 + dy,
                  dx, dy, 215 + dx, 80 + dy, 145 + dx, 80 + dy);
    return s;
}
// A selection rectangle around all three.
const std::string bandAroundAll = drag(100, 50, 260, 110);

TEST(Selection, TheRectangleAndTheMarksLeaveNoTrace) {
    TempDir dir;
    const std::string settle = idle();
    std::string script = notSwitchWire + settle + snapStep("before.png") + press(100, 50) + "move 260 110\n" +
                         snapStep("band.png") + release() + settle + snapStep("marked.png") + click(400, 300) + settle +
                         snapStep("cleared.png") + press(300, 300) + "move 400 400\n" + release() + settle +
                         snapStep("nothing.png") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    Picture band = snapped("band.png"), marked = snapped("marked.png");
    EXPECT_GT(countIn(band, 100, 50, 260, 50, white), 150) << "the rectangle's top edge shows while dragging";
    EXPECT_GT(countIn(marked, 100, 50, 260, 110, white), 0) << "the selected elements are marked";
    EXPECT_EQ(countIn(marked, 100, 50, 260, 50, white), 0) << "the rectangle is gone";
    EXPECT_TRUE(samePictures("cleared.png", "before.png")) << "a press on an empty place takes the marks away";
    EXPECT_TRUE(samePictures("nothing.png", "before.png")) << "a rectangle around nothing leaves nothing";
    EXPECT_EQ(r.last.elements.size(), 3u);
}

TEST(Selection, AGroupMovesTogetherOnTheGridAndStaysSelected) {
    TempDir dir;
    // Grabbed at (137, 82), snapped (135, 80); released at (181, 119),
    // snapped (180, 120): everything moves by (45, 40).
    SessionResult r = runSession(notSwitchWire + bandAroundAll + drag(137, 82, 181, 119) + idle() +
                                 snapStep("moved.png") + saveAs("moved") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("moved"), notSwitchWireAt(45, 40));
    EXPECT_EQ(r.firstProblem, "");
    // The same circuit loaded there and selected looks the same.
    writeFile("there", notSwitchWireAt(45, 40));
    SessionResult loaded = runSession(drag(145, 90, 305, 150) + idle() + snapStep("there.png") + idle(), {"there"});
    EXPECT_TRUE(samePictures("moved.png", "there.png"));
}

TEST(Selection, DeleteAndCapitalSRemoveTheWholeGroup) {
    for (const std::string& key : {deleteKey(), keys({'S'})}) {
        SCOPED_TRACE(key);
        TempDir dir;
        SessionResult empty = runSession(idle() + snapStep("empty.png") + idle());
        SessionResult r = runSession(notSwitchWire + bandAroundAll + key + idle() + snapStep("gone.png") + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(r.last.elements.size(), 0u);
        EXPECT_TRUE(samePictures("gone.png", "empty.png"));
    }
}

TEST(Selection, PartOfTheCircuitInTheRectangleIsAllThatGoes) {
    TempDir dir;
    // Around the switch alone: the NOT and the wire stay.
    SessionResult r = runSession(notSwitchWire + drag(220, 70, 240, 90) + deleteKey() + saveAs("left") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("left"), "4 130 80 1\n7 0 0 1\n215 80 145 80\n");
}

TEST(Selection, CopyAndPasteAddsAnOffsetSelectedCopy) {
    TempDir dir;
    SessionResult r = runSession(notSwitchWire + bandAroundAll + keys({keyCtrlC}) + keys({keyCtrlV}) + idle() +
                                 snapStep("pasted.png") + keys({keyCtrlV}) + saveAs("two") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("two"), notSwitchWireAt(0, 0) + notSwitchWireAt(20, 20) + notSwitchWireAt(40, 40));
    Picture pasted = snapped("pasted.png");
    // The marks stand 2 pixels outside the hit areas: the pasted NOT's
    // (148..160, 96..104), the original NOT's (128..140, 76..84).
    EXPECT_GT(countIn(pasted, 146, 94, 162, 106, white), 0) << "the pasted copy is selected";
    EXPECT_EQ(countIn(pasted, 126, 74, 142, 86, white), 0) << "what was copied is not";
    EXPECT_EQ(r.firstProblem, "");
}

// Pastes one after another, each selected copy deleted again, stay in the
// work area: 20 pixels on while the copy fits, then back to the top left
// corner, however many rounds; the fields never near their 16-bit limit.
TEST(Selection, PastesGoRoundTheWorkAreaInsteadOfLeavingIt) {
    TempDir dir;
    const ScreenLayout at = standardLayout;
    const HitArea inside{1, 1, at.workRight() - 1, at.workBottom() - 1};
    std::string script = notSwitchWire + bandAroundAll + keys({keyCtrlC});
    constexpr int rounds = 1700;
    for (int k = 0; k < rounds; ++k) script += keys({keyCtrlV}) + deleteKey();
    // The box around the copied group and around the pasted one after each
    // paste (the store holds both then).
    auto boxOf = [](const Circuit& c, int from) {
        HitArea box = hitArea(*c.cktStore[from]);
        for (int k = from + 1; k < from + 3; ++k) {
            const HitArea a = hitArea(*c.cktStore[k]);
            box = {std::min(box.left, a.left), std::min(box.top, a.top), std::max(box.right, a.right),
                   std::max(box.bottom, a.bottom)};
        }
        return box;
    };
    HitArea copied{};
    std::vector<HitArea> boxes;
    SessionResult r = runSession(script + keys({keyCtrlV}) + saveAs("last") + idle(), {}, false, [&] {
        const Circuit& c = editor().circuit;
        if (c.cktcount == 3) copied = boxOf(c, 0);
        if (c.cktcount != 6) return;
        const HitArea box = boxOf(c, 3);
        if (boxes.empty() || boxes.back().left != box.left || boxes.back().top != box.top) boxes.push_back(box);
    });
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(boxes.size(), std::size_t(rounds + 1));
    int wraps = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const HitArea& b = boxes[k];
        ASSERT_TRUE(inside.holds(b)) << "paste " << k << " at (" << b.left << ", " << b.top << ")";
        const HitArea& a = k ? boxes[k - 1] : copied;
        const HitArea on{a.left + pasteOffset, a.top + pasteOffset, a.right + pasteOffset, a.bottom + pasteOffset};
        const bool stepped = b.left == on.left && b.top == on.top;
        EXPECT_EQ(stepped, inside.holds(on)) << "paste " << k << ": on by 20 exactly while that fits";
        if (stepped) continue;
        ++wraps;
        EXPECT_TRUE(b.left >= newElementSpot.x && b.left < newElementSpot.x + 5 && b.top >= newElementSpot.y &&
                    b.top < newElementSpot.y + 5)
            << "paste " << k << " starts again at the top left, at (" << b.left << ", " << b.top << ")";
    }
    EXPECT_GT(wraps, rounds / 30);
    EXPECT_EQ(r.firstProblem, "");
    // The last paste is saved where it was shown.
    EXPECT_EQ(readFile("last"),
              notSwitchWireAt(0, 0) + notSwitchWireAt(boxes.back().left - copied.left, boxes.back().top - copied.top));
}

TEST(Selection, CtrlASelectsEverything) {
    TempDir dir;
    SessionResult r = runSession(notSwitchWire + keys({keyCtrlA}) + drag(137, 82, 181, 119) + saveAs("all") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("all"), notSwitchWireAt(45, 40));
    SessionResult gone = runSession(notSwitchWire + keys({keyCtrlA}) + deleteKey() + idle());
    EXPECT_EQ(gone.last.elements.size(), 0u);
}

TEST(Selection, APressOutsideTheGroupWorksAsWithoutOne) {
    TempDir dir;
    // The band takes the NOT and the wire; a drag of the switch, not in
    // it, moves the switch alone, and then Delete removes just the switch.
    std::string band = drag(120, 60, 217, 100);
    SessionResult r = runSession(notSwitchWire + band + drag(230, 80, 230, 180) + saveAs("one") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("one"), "4 130 80 1\n6 230 180 0\n7 0 0 1\n215 80 145 80\n");
    SessionResult del = runSession(notSwitchWire + band + click(230, 80) + deleteKey() + idle());
    EXPECT_EQ(del.last.elements.size(), 2u);
    SessionResult cleared = runSession(notSwitchWire + band + click(400, 300) + deleteKey() + idle());
    EXPECT_EQ(cleared.last.elements.size(), 3u) << "a press on an empty place clears the group";
}

// --- Wires that come along -------------------------------------------------

// A 2-input AND at (130, 80) with a wire from its output (115, 80) back into
// its lower input (140, 85), and a switch at (230, 75) wired into its upper
// input (140, 75).
const std::string andWithWires = place(kindAnd, 2) + drag(30, 30, 130, 80) + wire(115, 80, 140, 85) +
                                 place(kindSwitch) + drag(30, 30, 230, 75) + wire(215, 75, 140, 75);

TEST(WiresAlong, AShiftDragTakesTheWireEndsOnItsPins) {
    TempDir dir;
    // Grabbed at (128, 73) (on the gate, off both wires), moved by (0, 100).
    SessionResult r =
        runSession(andWithWires + "shift down\n" + drag(128, 73, 128, 173) + "shift up\n" + saveAs("along") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("along"),
              "0 130 180 2\n"
              "7 0 100 1\n115 180 140 185\n"  // both ends on the gate: moved whole
              "6 230 75 0\n"
              "7 0 0 1\n215 75 140 175\n");  // its end follows the pin
    ASSERT_EQ(r.last.elements.size(), 4u);
    EXPECT_EQ(r.last.elements[3].inputs, std::vector<int>{2}) << "the switch still feeds its wire";
    EXPECT_EQ(r.last.elements[0].inputs, (std::vector<int>{1, 3})) << "both wires still feed the gate";
}

TEST(WiresAlong, WithoutShiftTheDragIsAsBeforePixelForPixel) {
    TempDir dir;
    SessionResult plain =
        runSession(andWithWires + drag(128, 73, 128, 173) + idle() + snapStep("plain.png") + saveAs("plain") + idle());
    SessionResult letGo = runSession(andWithWires + "shift down\nshift up\n" + drag(128, 73, 128, 173) + idle() +
                                     snapStep("let-go.png") + saveAs("let-go") + idle());
    ASSERT_FALSE(plain.stalled);
    EXPECT_EQ(readFile("plain"), "0 130 180 2\n7 0 0 1\n115 80 140 85\n6 230 75 0\n7 0 0 1\n215 75 140 75\n");
    EXPECT_EQ(readFile("let-go"), readFile("plain"));
    EXPECT_TRUE(samePictures("let-go.png", "plain.png"));
}

std::string truthTable(const std::string& file) {
    std::string cmd = std::string(LOGICPAD_TOOL) + " table " + file;
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 256> buf;
        while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
        ::pclose(p);
    }
    return out;
}

TEST(WiresAlong, AShiftDragOfAHalfAddersGateKeepsItsTruthTable) {
    TempDir dir;
    const std::string adder = std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder";
    // The OR gate at (200, 100), grabbed at (195, 100), taken 40 up and 30 left.
    SessionResult along =
        runSession("shift down\n" + drag(195, 100, 165, 60) + "shift up\n" + saveAs("along") + idle(), {adder});
    SessionResult left = runSession(drag(195, 100, 165, 60) + saveAs("left") + idle(), {adder});
    ASSERT_FALSE(along.stalled);
    const std::string table = truthTable(adder);
    ASSERT_NE(table, "");
    EXPECT_NE(readFile("along"), readFile(adder)) << "the gate moved";
    EXPECT_EQ(truthTable("along"), table);
    EXPECT_NE(truthTable("left"), table) << "without Shift the wires stay behind";
}

// The tutorial's sum LED sits on the left AND's output, with no wire
// between: a Shift-drag of the AND keeps that connection with a new wire,
// and one Ctrl+Z takes back the drag and the wire together.
TEST(WiresAlong, AShiftDragKeepsAConnectionMadePinOnPin) {
    TempDir dir;
    const std::string adder = std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder";
    // The AND at (120, 125), grabbed at (118, 125), taken 50 up.
    const std::string shiftDrag = "shift down\n" + drag(118, 125, 118, 75) + "shift up\n";
    SessionResult along = runSession(shiftDrag + saveAs("along") + idle(), {adder});
    ASSERT_FALSE(along.stalled);
    const std::string table = truthTable(adder);
    ASSERT_NE(table, "");
    EXPECT_EQ(truthTable("along"), table);
    const std::string saved = readFile("along");
    EXPECT_NE(saved.find("0 120 75 2\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("5 105 125 1\n"), std::string::npos) << "the LED stays: " << saved;
    EXPECT_NE(saved.find("7 0 0 1\n105 75 105 125\nname"), std::string::npos)
        << "a wire from the AND's output to the LED's pin, last: " << saved;
    SessionResult undone = runSession(shiftDrag + keys({keyCtrlZ}) + saveAs("undone") + idle(), {adder});
    EXPECT_EQ(readFile("undone"), readFile(adder)) << "one step";
    // Without Shift the drag leaves the LED behind, unconnected, as ever.
    runSession(drag(118, 125, 118, 75) + saveAs("left") + idle(), {adder});
    EXPECT_NE(truthTable("left"), table);
}

TEST(WiresAlong, AShiftDragThatEndsWhereItStartedAddsNoWire) {
    TempDir dir;
    const std::string adder = std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder";
    SessionResult r = runSession("shift down\n" + press(118, 125) + "move 118 75\nmove 118 125\n" + release() +
                                     "shift up\n" + saveAs("back") + idle(),
                                 {adder});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("back"), readFile(adder));
}

}  // namespace
