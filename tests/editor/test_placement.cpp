// Placing elements from the palette: with and without the number dialog,
// cancelled and refused dialogs, presses that must place nothing, presses
// that must each place one, and a full store.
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

// One placement case. The position defaults to the start spot, so a row gives ox and oy only when
// the gate is too tall to fit there.
struct Placement {
    // Used as the last part of the test's name, which GoogleTest requires to be unique in the
    // suite and made of letters and digits only.
    const char* name;
    int kind;
    int inputs;  // typed into the dialog; gates only
    int colour;
    // Where it appears: the start spot, or for a gate of more than 5 inputs,
    // as near it as its whole box lies inside the frame.
    int ox = 30, oy = 30;
};

class PlaceEachKind : public ::testing::TestWithParam<Placement> {};

TEST_P(PlaceEachKind, AppearsAloneAtTheStartSpotInItsColour) {
    const Placement& c = GetParam();
    // The session starts with an empty store, so the element placed here must have index 0 in it.
    SessionResult r = runSession(place(c.kind, c.inputs) + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_EQ(r.last.elements.size(), 1u);
    const ElementView& e = r.last.elements[0];
    EXPECT_EQ(e.type, c.kind);
    EXPECT_EQ(e.ox, c.ox);
    EXPECT_EQ(e.oy, c.oy);
    EXPECT_TRUE(e.inputs.empty());
    // The LED and switch lists hold store indexes, not elements. An LED placed alone gives leds
    // {0} and an empty switches list, a switch the reverse, and all other kinds leave both empty.
    EXPECT_EQ(r.last.leds, c.kind == kindLed ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(r.last.switches, c.kind == kindSwitch ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(r.last.currGate, -1) << "a new element is not selected";

    Picture p = screenNow();
    // Kinds up to kindNor are the gates that ask for a number of inputs. The later kinds take no
    // number and are checked by a single pixel instead.
    if (c.kind <= kindNor) {
        EXPECT_EQ(e.n, c.inputs);
        // One pin stub per input, 10 pixels apart, on the gate's right.
        int h = 10 * c.inputs;
        // Counts the stubs really looked at. Without the count, a gate lying partly outside the
        // work area would pass because its missing stubs were skipped.
        int drawn = 0;
        for (int i = 0; i < c.inputs; ++i) {
            // The stubs are centred on oy, half a step in from the box's edges. With 3 inputs at
            // oy 30, h is 30 and the rows are 20, 30 and 40; with 12 inputs at oy 65, h is 120 and
            // they run from 10 to 120.
            int y = c.oy - h / 2 + 10 * i + 5;
            if (y < 1 || y > 448) continue;
            EXPECT_EQ(p.at(c.ox + 8, y), c.colour) << "stub of input " << i;
            ++drawn;
        }
        EXPECT_EQ(drawn, c.inputs) << "every stub on the work area";
        // The row one step below the last stub, at oy + h / 2 + 5, must not have the gate's
        // colour. For 3 inputs at oy 30 that is row 50. This catches a gate drawn with more inputs
        // than it was given.
        EXPECT_NE(p.at(c.ox + 8, c.oy - h / 2 + 10 * c.inputs + 5), c.colour) << "no stub past the last input";
    } else {
        // The output stub of a NOT, the pin line of an LED, the lead of a switch.
        int x = c.kind == kindNot ? 43 : c.kind == kindLed ? 27 : 18;
        // Row 30 is right for all three kinds because none of them is moved from the start spot.
        // The columns are 13 to the right of ox for a NOT, and 3 and 12 to the left for an LED and
        // a switch.
        EXPECT_EQ(p.at(x, 30), c.colour);
    }
}

// Five inputs is the tallest gate that stays at 30, with its top at 30 - 25 = 5. The taller ones
// are moved until their top is at 5 again: 65 - 60 for twelve inputs, 35 - 30 for six, 105 - 100
// for twenty.
INSTANTIATE_TEST_SUITE_P(Palette, PlaceEachKind,
                         ::testing::Values(Placement{"AndOneInput", kindAnd, 1, 1},
                                           Placement{"AndFiveInputs", kindAnd, 5, 1},
                                           // Box from 30 - 60 = -30: 35 to the right and down.
                                           Placement{"AndTwelveInputs", kindAnd, 12, 1, 65, 65},
                                           // Box from 30 - 30 = 0 above, on the frame: down and right.
                                           Placement{"NandSix", kindNand, 6, 5, 35, 35},
                                           Placement{"NandTwo", kindNand, 2, 5}, Placement{"OrThree", kindOr, 3, 4},
                                           // Box x from 30 - 200, y from 30 - 100.
                                           Placement{"NorTwenty", kindNor, 20, 9, 205, 105},
                                           Placement{"Not", kindNot, 0, 14}, Placement{"Led", kindLed, 0, 2},
                                           Placement{"Switch", kindSwitch, 0, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two kinds placed one after the other at the same spot.
struct Stack {
    const char* name;
    int first, second;
};

class PlacedOnTop : public ::testing::TestWithParam<Stack> {};

// A switch's lead and an AND's output lead both cross (17, 30) when placed
// at (30, 30): the later one's colour is what shows there, straight after
// placing and after a repaint alike.
TEST_P(PlacedOnTop, TheSecondIsDrawnOverTheFirst) {
    const Stack& c = GetParam();
    TempDir dir;
    // The snapshot is taken before the S key, so it shows what placing alone drew, while the
    // screen at the end shows the repaint. S acts as the Delete key, and as a new element is not
    // selected, it must remove nothing.
    SessionResult r = runSession(place(c.first) + place(c.second) + snapStep("placed.png") + keys({'S'}) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 2u);
    // The same colours as in the placement table: 1 for an AND, 6 for a switch.
    const int colour = c.second == kindAnd ? 1 : 6;
    EXPECT_EQ(snapped("placed.png").at(17, 30), colour);
    EXPECT_EQ(screenNow().at(17, 30), colour);
}

// Both orders are needed: with one alone, a repaint that drew the kinds in a fixed order could
// pass.
INSTANTIATE_TEST_SUITE_P(Palette, PlacedOnTop,
                         ::testing::Values(Stack{"AndOverSwitch", kindSwitch, kindAnd},
                                           Stack{"SwitchOverAnd", kindAnd, kindSwitch}),
                         [](const auto& info) { return std::string(info.param.name); });

// An LED whose input pin waits at (20, 30), where the output pin of a NOT
// placed from the palette will land.
std::string ledThenNotOnItsPin() { return place(kindLed) + drag(20, 30, 10, 30) + place(kindNot); }

// A script that makes the editor rewire without moving, adding or removing either element.
struct Trigger {
    const char* name;
    std::string script;
};

class PlacedElementConnects : public ::testing::TestWithParam<Trigger> {};

// The LED's input lies at its origin, so dragging it 10 to the left puts the pin at (20, 30). A
// NOT's output lies 10 to the left of its origin, so one placed at (30, 30) meets that pin
// exactly.
TEST_P(PlacedElementConnects, OnlyAtTheNextRewire) {
    TempDir dir;
    SessionResult r = runSession(ledThenNotOnItsPin() + snapStep("placed.png") + GetParam().script + idle(), {}, true);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");

    // Right after the placement the NOT is drawn but nobody's input yet.
    bool sawPlaced = false;
    // Looks at the first pass that has both elements and then stops, because the trigger connects
    // them in a later pass.
    for (const StoreView& v : r.passes) {
        if (v.elements.size() != 2) continue;
        sawPlaced = true;
        EXPECT_TRUE(v.elements[0].inputs.empty()) << "connected before any rewire";
        break;
    }
    // Without this the loop could find no pass with two elements and check nothing.
    EXPECT_TRUE(sawPlaced);
    Picture placed = snapped("placed.png");
    EXPECT_EQ(placed.at(24, 30), 14) << "the NOT's output lead is drawn";
    // The two pins already coincide here, but the marker stands for a connection, which does not
    // exist until the rewire.
    EXPECT_TRUE(noMarkerAt(placed, 20, 30));

    ASSERT_EQ(r.last.elements.size(), 2u) << "nothing was removed or added";
    // The LED was placed first and is element 0, the NOT is element 1, so the LED's input list
    // must hold index 1.
    EXPECT_EQ(r.last.elements[0].inputs, std::vector<int>{1});
    EXPECT_EQ(pinRuleProblems(r.last), "");
    EXPECT_TRUE(markerAt(screenNow(), 20, 30));
}

// Each script reaches the rewire by a different action. The wire tool's drag runs between two
// points away from both elements, so it must leave the count at two.
INSTANTIATE_TEST_SUITE_P(Rewires, PlacedElementConnects,
                         ::testing::Values(Trigger{"PressOnItWithoutMoving", click(35, 30)},
                                           Trigger{"DeleteKeyWithNothingSelected", deleteKey()},
                                           Trigger{"CapitalSWithNothingSelected", keys({'S'})},
                                           Trigger{"WireToolWithoutAWire", wire(300, 300, 350, 300)},
                                           Trigger{"StopButton", button(4)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Cancel {
    const char* name;
    // The number of the sample is also the kind it places and the index of its frame, so one value
    // serves all three uses.
    int sample;
    std::string keys;
};

class CancelledDialog : public ::testing::TestWithParam<Cancel> {};

// The button stays down from the press until the last part of the script. The dialog therefore
// opens and closes within one press, the move gives a pass with the same mask, and the release is
// the first change of mask after it.
TEST_P(CancelledDialog, CreatesNothingAndTheFrameStaysUntilTheMaskChanges) {
    const Cancel& c = GetParam();
    TempDir dir;
    Point s = samplePoint(c.sample);
    std::string script = press(s.x, s.y) + c.keys + snapStep("closed.png") + "move 300 300\n" + snapStep("held.png") +
                         release() + snapStep("released.png") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(r.last.elements.empty());

    Picture closed = snapped("closed.png");
    EXPECT_FALSE(numberDialogShown(closed)) << "the dialog put the screen back";
    // Colour 14 is the highlighted frame and 0 the erased one. All eight are checked, so a
    // highlight on a neighbouring sample fails too.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(frameIs(closed, i, i == c.sample ? 14 : 0)) << "frame " << i;
    EXPECT_TRUE(frameIs(snapped("held.png"), c.sample, 14)) << "a pass without a mask change keeps it";
    EXPECT_TRUE(frameIs(snapped("released.png"), c.sample, 0)) << "the release erases it";
}

// Zeros and letters followed by Enter must create nothing, just like Esc. The digits before Esc
// are 12, a number the dialog would accept, so a gate would appear if Esc kept them.
INSTANTIATE_TEST_SUITE_P(Dialog, CancelledDialog,
                         ::testing::Values(Cancel{"Esc", kindAnd, keys({keyEsc})},
                                           Cancel{"EnterOnEmpty", kindNand, keys({keyEnter})},
                                           Cancel{"LoneZero", kindOr, typeLine("0")},
                                           Cancel{"OnlyZeros", kindNor, typeLine("000")},
                                           Cancel{"EscAfterDigits", kindAnd, "type 12\n" + keys({keyEsc})},
                                           Cancel{"LettersOnly", kindNor, typeLine("ab")}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Count {
    // Kept as text so that leading zeros reach the dialog. It also ends the test's name.
    const char* typed;
    bool placed;
};

class NumberOfInputs : public ::testing::TestWithParam<Count> {};

TEST_P(NumberOfInputs, AboveTwentyIsRefusedWithAMessage) {
    const Count& c = GetParam();
    TempDir dir;
    Point s = samplePoint(kindOr);
    // The key closes the message after a refusal. When the gate was placed there is no box, and
    // the key must do no harm in the main loop.
    std::string script = click(s.x, s.y) + typeLine(c.typed) + snapStep("asked.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.elements.size(), c.placed ? 1u : 0u);
    // std::stoi reads decimal and skips leading zeros, so 0020 must give 20 inputs.
    if (c.placed) { EXPECT_EQ(r.last.elements[0].n, std::stoi(c.typed)); }

    Picture asked = snapped("asked.png");
    // The check is given the message's length, not its text, so this string must stay as long as
    // the message the program shows.
    const int messageLength = int(std::string("Number of Inputs must be 1 to 20").size());
    EXPECT_EQ(messageBoxShown(asked, messageLength), !c.placed);
    EXPECT_FALSE(numberDialogShown(asked)) << "the number dialog closed first";
    EXPECT_FALSE(messageBoxShown(screenNow(), messageLength)) << "any key closes the box";
}

// 20 is the highest number accepted and 21 the lowest refused. The versions with leading zeros
// show that the value decides, not the count of digits.
INSTANTIATE_TEST_SUITE_P(Dialog, NumberOfInputs,
                         ::testing::Values(Count{"20", true}, Count{"21", false}, Count{"9999", false},
                                           Count{"0021", false}, Count{"0020", true}),
                         [](const auto& info) { return std::string("Typed") + info.param.typed; });

class PressThatPlacesNothing : public ::testing::TestWithParam<int> {};

// Button 3 starts run mode. The snapshot comes before the release, because a release erases the
// highlight and would hide one that was wrongly drawn.
TEST_P(PressThatPlacesNothing, InRunModeNoHighlightNoDialogNoElement) {
    int i = GetParam();
    TempDir dir;
    Point s = samplePoint(i);
    SessionResult r = runSession(button(3) + press(s.x, s.y) + snapStep("pressed.png") + release() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.runFlag, 1);
    EXPECT_TRUE(r.last.elements.empty());
    Picture pressed = snapped("pressed.png");
    EXPECT_TRUE(frameIs(pressed, i, 0));
    EXPECT_FALSE(numberDialogShown(pressed));
}

// The button goes down on an empty spot and comes up over the sample. The script types no number,
// so a dialog opened by the release would still be on the snapshot.
TEST_P(PressThatPlacesNothing, ReleaseOverASample) {
    int i = GetParam();
    TempDir dir;
    Point s = samplePoint(i);
    SessionResult r = runSession(press(300, 300) + "move " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n" +
                                 release() + snapStep("released.png") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(r.last.elements.empty());
    Picture released = snapped("released.png");
    EXPECT_TRUE(frameIs(released, i, 0));
    EXPECT_FALSE(numberDialogShown(released));
}

// The end of the range is excluded, so this runs samples 0 to 7, the wire tool among them.
INSTANTIATE_TEST_SUITE_P(Samples, PressThatPlacesNothing, ::testing::Range(0, 8));

struct OtherButton {
    const char* name;
    int kind;
    // One bit for each button: 1 left, 2 right, 4 middle.
    int mask;
};

class OtherButtons : public ::testing::TestWithParam<OtherButton> {};

TEST_P(OtherButtons, PlaceLikeTheLeftOne) {
    const OtherButton& c = GetParam();
    Point s = samplePoint(c.kind);
    // The number is typed just for the kinds that open the dialog; for the others the keys would
    // go to the main loop.
    std::string script = click(s.x, s.y, c.mask) + (c.kind <= kindNor ? typeLine("3") : "") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].type, c.kind);
    EXPECT_EQ(r.last.elements[0].ox, 30);
    if (c.kind <= kindNor) { EXPECT_EQ(r.last.elements[0].n, 3); }
}

INSTANTIATE_TEST_SUITE_P(Mouse, OtherButtons,
                         ::testing::Values(OtherButton{"RightNot", kindNot, 2}, OtherButton{"MiddleLed", kindLed, 4},
                                           OtherButton{"RightSwitch", kindSwitch, 2},
                                           OtherButton{"RightNandAfterTheDialog", kindNand, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MaskRun {
    const char* name;
    std::vector<int> masks;  // held one after the other, then all released
    // One element for each mask in the list, since each differs from the one before it and none is
    // zero.
    std::size_t placed;
};

class MaskChanges : public ::testing::TestWithParam<MaskRun> {};

// For the masks 1, 3, 1 the changes are 0 to 1, 1 to 3 and 3 to 1. The last lets a button go, but
// the mask is still not zero, so it counts as a third press. The final release goes to 0 and
// places nothing.
TEST_P(MaskChanges, EachNonZeroChangeOverASampleIsAPress) {
    const MaskRun& c = GetParam();
    // A NOT opens no dialog, so the following mask changes reach the palette instead of a modal
    // step.
    Point s = samplePoint(kindNot);
    std::string script = "move " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    // Each step sets the whole mask rather than adding a button to it.
    for (int m : c.masks) script += "down " + std::to_string(m) + "\n";
    SessionResult r = runSession(script + release() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.elements.size(), c.placed);
    EXPECT_EQ(r.firstProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Mouse, MaskChanges,
                         ::testing::Values(MaskRun{"LeftAlone", {1}, 1}, MaskRun{"BothAtOnce", {3}, 1},
                                           MaskRun{"LeftThenRightAdded", {1, 3}, 2},
                                           MaskRun{"RightThenLeftAdded", {2, 3}, 2},
                                           MaskRun{"AddedThenTakenAway", {1, 3, 1}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press made while the left button is still held from a press on the switch sample.
struct SecondPress {
    const char* name;
    int sample;        // pressed by adding the right button over it
    std::string keys;  // for its dialog
    bool placed;
};

class ScanAfterASecondPress : public ::testing::TestWithParam<SecondPress> {};

// The switch sample's frame is yellow from the first press; the second press
// lies on a sample above it. A placement ends the scan before it reaches the
// switch's frame; a cancelled dialog lets it go on and erase that frame.
TEST_P(ScanAfterASecondPress, EndsAtAPlacementAndGoesOnAfterACancel) {
    const SecondPress& c = GetParam();
    TempDir dir;
    Point first = samplePoint(kindSwitch), second = samplePoint(c.sample);
    // The mask goes from 1 to 3 over the second sample without passing through 0, so no release
    // erases the switch's frame in between.
    std::string script = press(first.x, first.y) + "move " + std::to_string(second.x) + " " + std::to_string(second.y) +
                         "\ndown 3\n" + c.keys + snapStep("both.png") + release() + snapStep("released.png") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    // The first press places a switch in every case, so a cancelled dialog leaves one element, not
    // none.
    ASSERT_EQ(r.last.elements.size(), c.placed ? 2u : 1u);
    EXPECT_EQ(r.last.elements[0].type, kindSwitch);
    if (c.placed) { EXPECT_EQ(r.last.elements[1].type, c.sample); }
    Picture both = snapped("both.png");
    EXPECT_TRUE(frameIs(both, c.sample, 14));
    EXPECT_TRUE(frameIs(both, kindSwitch, c.placed ? 14 : 0));
    Picture released = snapped("released.png");
    // The release is a change of mask with no press, so its scan runs to the end and erases both
    // frames.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(frameIs(released, i, 0)) << "frame " << i;
}

// One placement without a dialog and one after it must both end the scan; Esc is the case that
// lets it go on.
INSTANTIATE_TEST_SUITE_P(Palette, ScanAfterASecondPress,
                         ::testing::Values(SecondPress{"NotPlaced", kindNot, "", true},
                                           SecondPress{"NandPlaced", kindNand, typeLine("2"), true},
                                           SecondPress{"AndCancelled", kindAnd, keys({keyEsc}), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full store, loaded from a file since gestures would take long.
struct Full {
    const char* name;
    const char* record;  // one line, repeated
    // Also the number of elements loaded, as long as the record is not a wire, which takes two
    // lines in a file.
    int records;
    int sample;
    bool refused;
    int pinX = 0;  // a pin of the loaded elements at (pinX, 100), for the wire tool
};

class FullStore : public ::testing::TestWithParam<Full> {};

TEST_P(FullStore, PaletteShowsCircuitIsFullAndPlacesNothing) {
    const Full& c = GetParam();
    TempDir dir;
    writeFile("full", repeated(c.record, c.records));
    Point s = samplePoint(c.sample);
    // The wire, when the tool runs, goes from a pin of the loaded elements to
    // an empty point.
    std::string drawing = c.sample == kindConnector ? drag(c.pinX, 100, c.pinX, 200) : "";
    // When the wire tool is not refused, the key arrives between picking the tool and drawing, and
    // the wire must still be made.
    std::string script = click(s.x, s.y) + snapStep("asked.png") + anyKey() + drawing + idle();
    SessionResult r = runSession(script, {"full"});
    ASSERT_FALSE(r.stalled);
    // For example, 199 loaded and one placed gives 200, while 200 loaded and one refused stays at
    // 200.
    std::size_t expected = std::size_t(c.records) + (c.refused ? 0 : 1);
    EXPECT_EQ(r.last.elements.size(), expected);
    EXPECT_EQ(r.firstProblem, "");

    Picture asked = snapped("asked.png");
    EXPECT_EQ(messageBoxShown(asked, int(std::string("Circuit is full").size())), c.refused);
    // A gate must be refused before its number is asked for, so no dialog may show for a full
    // store.
    EXPECT_FALSE(numberDialogShown(asked));
}

// A record starts with the kind and the position, here a NOT at (100, 100). All copies lie on the
// same spot.
const char* const notRecord = "4 100 100 1\n";
const char* const ledRecord = "5 100 100 1\n";
const char* const switchRecord = "6 100 100 0\n";

// The limits are 200 elements, 100 LEDs and 100 switches. The last two are tried with 100 elements
// in the store, so the refusal comes from the list alone, and the other kinds must still be
// placed.
INSTANTIATE_TEST_SUITE_P(Limits, FullStore,
                         ::testing::Values(Full{"ElementsFullAnd", notRecord, 200, kindAnd, true},
                                           Full{"ElementsFullNot", notRecord, 200, kindNot, true},
                                           Full{"ElementsFullLed", notRecord, 200, kindLed, true},
                                           Full{"ElementsFullSwitch", notRecord, 200, kindSwitch, true},
                                           Full{"ElementsFullWire", notRecord, 200, kindConnector, true, 90},
                                           Full{"OneElementLeftNot", notRecord, 199, kindNot, false},
                                           Full{"OneElementLeftWire", notRecord, 199, kindConnector, false, 90},
                                           Full{"LedsFullLed", ledRecord, 100, kindLed, true},
                                           Full{"LedsFullSwitch", ledRecord, 100, kindSwitch, false},
                                           Full{"LedsFullWire", ledRecord, 100, kindConnector, false, 100},
                                           Full{"SwitchesFullSwitch", switchRecord, 100, kindSwitch, true},
                                           Full{"SwitchesFullLed", switchRecord, 100, kindLed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
