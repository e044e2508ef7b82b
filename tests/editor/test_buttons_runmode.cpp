// The command buttons and run mode, driven through the event loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dia/dia.h"
#include "digital/gate.h"
#include "editor/screen_layout.h"
#include "platform/graphics.h"
#include "platform/headless/png_io.h"
#include "platform/keyboard.h"
#include "support/session.h"
#include "support/snap_picture.h"

using namespace gesture;

namespace {

using Picture = SnapPicture;

const char* const labels[] = {"Clear", "Open", "Save", "Run", "Stop"};
constexpr Point lamp = standardLayout.statusLamp();

// Pixels of command button i's label in the given colour.
int labelPixels(const Picture& p, int i, int colour) {
    int len = int(std::string(labels[i]).size());
    int x = standardLayout.buttonLeft(i) + (commandButtonWidth - 8 * len) / 2;
    int y = standardLayout.buttonTop() + (commandButtonHeight - 8) / 2;
    return p.count(x, y, x + 8 * len - 1, y + 7, colour);
}

::testing::AssertionResult pressedLook(const Picture& p, int i) {
    int red = labelPixels(p, i, 4), blue = labelPixels(p, i, 1);
    if (red > 0 && blue == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << labels[i] << " label: " << red << " red, " << blue << " blue";
}

::testing::AssertionResult normalLook(const Picture& p, int i) {
    int red = labelPixels(p, i, 4), blue = labelPixels(p, i, 1);
    if (blue > 0 && red == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << labels[i] << " label: " << red << " red, " << blue << " blue";
}

std::string at(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string snap(const std::string& path) { return "snap " + path + "\n"; }
std::string down(int mask = 1) { return "down " + std::to_string(mask) + "\n"; }
const std::string up = "up\n";
const std::string away = at(500, 470);  // below the work area, beside the buttons

// Counts the screen blocks the dialogs ask for, one per dialog shown.
class DialogCount {
public:
    DialogCount() : saved(diaState().allocate) {
        shown = 0;
        diaState().allocate = &counting;
    }
    ~DialogCount() { diaState().allocate = saved; }
    static inline int shown = 0;

private:
    static void* counting(std::size_t n) {
        ++shown;
        return std::malloc(n);
    }
    void* (*saved)(std::size_t);
};

std::string onButton(int i) { return at(buttonPoint(i).x, buttonPoint(i).y); }

std::vector<int> kindsOf(const StoreView& v) {
    std::vector<int> kinds;
    for (const ElementView& e : v.elements) kinds.push_back(e.type);
    return kinds;
}

// ---------------------------------------------------------------- buttons --

struct PressCase {
    const char* what;
    int button;
    std::string setup;
    std::string keysWhilePressed;  // what the action's dialogs need
    bool redUntilRelease;
};

TEST(CommandButtons, PressedLookLastsUntilTheReleaseOnlyWhenTheActionReturnsZero) {
    // A missing file in a missing folder: the name stays current after the
    // Open, and a Save under it fails without asking.
    const std::string knownName = button(1) + typeLine("no/f") + anyKey();
    const PressCase cases[] = {
        {"Clear", 0, "", "", true},
        {"Open, its dialog cancelled", 1, "", keys({keyEsc}), false},
        {"Open loading a file", 1, "", typeLine("two"), false},
        {"Open of a missing file", 1, "", typeLine("none") + anyKey(), false},
        {"Save of an empty store", 2, button(0), anyKey(), false},
        {"Save asking for a name", 2, "", typeLine("f") + anyKey(), false},
        {"Save failing after asking", 2, "", typeLine("dir") + anyKey(), false},
        {"Save under a known name", 2, button(2) + typeLine("f") + anyKey(), anyKey(), false},
        {"Save failing under a known name", 2, knownName, anyKey(), true},
        {"Run", 3, "", "", true},
        {"Stop", 4, "", "", true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directory("dir");
        writeFile("two", "6 200 100 0\n5 185 100 1\n");
        SessionResult r = runSession(place(kindSwitch) + c.setup + onButton(c.button) + down() + c.keysWhilePressed +
                                     snap("held.png") + up + snap("released.png") + idle());
        ASSERT_FALSE(r.stalled);
        Picture held("held.png"), released("released.png");
        ASSERT_TRUE(held.loaded && released.loaded);
        if (c.redUntilRelease)
            EXPECT_TRUE(pressedLook(held, c.button));
        else
            EXPECT_TRUE(normalLook(held, c.button));
        EXPECT_TRUE(normalLook(released, c.button));
    }
}

TEST(CommandButtons, ReleaseAwayFromTheButtonLeavesTheRedLabelUntilTheNextChangeOnIt) {
    TempDir dir;
    std::string script = onButton(4) + down() + away + up + snap("left.png") + onButton(4) + snap("back.png") +
                         down(2) + snap("right.png") + up + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    Picture left("left.png"), back("back.png"), right("right.png");
    ASSERT_TRUE(left.loaded && back.loaded && right.loaded);
    EXPECT_TRUE(pressedLook(left, 4)) << "released beside the button";
    EXPECT_TRUE(pressedLook(back, 4)) << "a move alone redraws nothing";
    EXPECT_TRUE(normalLook(right, 4)) << "a right press on it draws the normal look";
}

TEST(CommandButtons, RightMiddleOrBothButtonsDrawTheNormalLookAndRunNothing) {
    for (int mask : {2, 3, 4, 6}) {
        SCOPED_TRACE("mask " + std::to_string(mask));
        TempDir dir;
        DialogCount dialogs;
        // Each button is first left red by a left press released beside it
        // (Clear and Run themselves would act, so Stop stands in for the
        // look), then pressed with the other buttons.
        std::string script = place(kindSwitch) + onButton(4) + down() + away + up + onButton(4) + down(mask) +
                             snap("stop.png") + up + onButton(0) + down(mask) + snap("clear.png") + up + onButton(3) +
                             down(mask) + snap("run.png") + up + onButton(1) + down(mask) + up + onButton(2) +
                             down(mask) + up + idle();
        SessionResult r = runSession(script);
        ASSERT_FALSE(r.stalled);
        Picture stop("stop.png"), clear("clear.png"), run("run.png");
        ASSERT_TRUE(stop.loaded && clear.loaded && run.loaded);
        EXPECT_TRUE(normalLook(stop, 4));
        EXPECT_TRUE(normalLook(clear, 0));
        EXPECT_TRUE(normalLook(run, 3));
        EXPECT_EQ(r.last.elements.size(), 1u) << "Clear did not act";
        EXPECT_EQ(r.last.runFlag, 0) << "Run did not act";
        EXPECT_EQ(getpixel(lamp.x, lamp.y), 4) << "the lamp stays red";
        EXPECT_EQ(DialogCount::shown, 0) << "neither Open nor Save asked for a name";
    }
}

struct EdgeCase {
    const char* what;
    int x, y;
    std::string setup;
    std::string afterPress;  // keys for the actions' dialogs
    std::vector<int> kinds;  // the store afterwards
    int runFlag;
    const char* savedAs;  // a file the press must have written, or nullptr
    const char* saved;
};

TEST(CommandButtons, APressOnASharedEdgeRunsBothActionsLeftOneFirst) {
    const std::string two = "6 200 100 0\n5 185 100 1\n";
    const EdgeCase cases[] = {
        // Clear first, then Open appends to the emptied store.
        {"Clear|Open", 180, 459, place(kindNot), typeLine("two"), {kindSwitch, kindLed}, 0, nullptr, ""},
        // Open first (which forgets any name), then Save asks for one.
        {"Open|Save",
         240,
         479,
         place(kindNot),
         typeLine("two") + typeLine("out") + anyKey(),
         {kindNot, kindSwitch, kindLed},
         0,
         "out",
         "4 30 30 1\n6 200 100 0\n5 185 100 1\n"},
        {"Save|Run", 300, 469, place(kindNot), typeLine("s") + anyKey(), {kindNot}, 1, "s", "4 30 30 1\n"},
        // Run then Stop ends in edit mode; the other order would stay in run mode.
        {"Run|Stop", 360, 465, "", "", {}, 0, nullptr, ""},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile("two", two);
        SessionResult r = runSession(c.setup + at(c.x, c.y) + down() + c.afterPress + up + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(kindsOf(r.last), c.kinds);
        EXPECT_EQ(r.last.runFlag, c.runFlag);
        if (c.savedAs) { EXPECT_EQ(readFile(c.savedAs), c.saved); }
        EXPECT_EQ(getpixel(lamp.x, lamp.y), c.runFlag ? 2 : 4);
    }
}

struct FrameCase {
    int x, y;
    std::string setup;
    int elements, runFlag;
};

TEST(CommandButtons, TheOuterFrameLineCountsAsOnTheButton) {
    const FrameCase cases[] = {
        {120, 469, place(kindNot), 0, 0},  // Clear's left line clears
        {119, 469, place(kindNot), 1, 0},  // one pixel left of it does not
        {330, 459, "", 0, 1},              // Run's top line
        {330, 458, "", 0, 0},
        {330, 479, "", 0, 1},         // the bottom line, the screen's last row
        {420, 469, button(3), 0, 0},  // Stop's right line
        {421, 469, button(3), 0, 1},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        TempDir dir;
        SessionResult r = runSession(c.setup + click(c.x, c.y) + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(int(r.last.elements.size()), c.elements);
        EXPECT_EQ(r.last.runFlag, c.runFlag);
    }
}

// --------------------------------------------------------------- run mode --

// A switch feeding a NOT that feeds an LED, and a second switch feeding an
// LED of its own.
const std::string twoSwitches = "6 200 100 0\n4 170 100 1\n5 160 100 1\n6 200 150 0\n5 185 150 1\n";

bool discLit(const Picture& p, int cx, int cy) { return p.at(cx + 1, cy + 1) == 14 && p.at(cx - 2, cy) == 14; }
bool discDark(const Picture& p, int cx, int cy) { return p.at(cx + 1, cy + 1) == 0 && p.at(cx - 2, cy) == 0; }

TEST(RunMode, StopHidesTheDiscsButKeepsTheStatesAndRunShowsThemAtOnce) {
    TempDir dir;
    writeFile("c", twoSwitches);
    std::string script = snap("start.png") + button(3) + snap("run.png") + click(200, 100) + click(200, 150) +
                         button(4) + snap("stopped.png") + onButton(3) + down() + snap("again.png") + up + idle();
    SessionResult r = runSession(script, {"c"});
    ASSERT_FALSE(r.stalled);
    Picture start("start.png"), run("run.png"), stopped("stopped.png"), again("again.png");
    ASSERT_TRUE(start.loaded && run.loaded && stopped.loaded && again.loaded);

    for (int dx = -4; dx <= 4; ++dx) {
        EXPECT_EQ(start.at(lamp.x + dx, lamp.y), 4) << dx;
        EXPECT_EQ(run.at(lamp.x + dx, lamp.y), 2) << dx;
        EXPECT_EQ(stopped.at(lamp.x + dx, lamp.y), 4) << dx;
        EXPECT_EQ(again.at(lamp.x + dx, lamp.y), 2) << dx;
    }
    // Run alone: both switches off, the first LED lit through the NOT.
    EXPECT_TRUE(discDark(run, 200, 100));
    EXPECT_TRUE(discLit(run, 150, 100));
    EXPECT_TRUE(discDark(run, 175, 150));
    // Stop: no disc of any kind, lit or not.
    EXPECT_TRUE(discDark(stopped, 200, 100));
    EXPECT_TRUE(discDark(stopped, 200, 150));
    EXPECT_TRUE(discDark(stopped, 150, 100));
    EXPECT_TRUE(discDark(stopped, 175, 150));
    // The press on Run, before its release: both switches on as left, the
    // second LED lit, the first dark behind its NOT.
    EXPECT_TRUE(discLit(again, 200, 100));
    EXPECT_TRUE(discLit(again, 200, 150));
    EXPECT_TRUE(discLit(again, 175, 150));
    EXPECT_TRUE(discDark(again, 150, 100));

    ASSERT_EQ(r.last.elements.size(), 5u);
    EXPECT_EQ(r.last.elements[0].value, 1);
    EXPECT_EQ(r.last.elements[3].value, 1);
    EXPECT_EQ(r.last.runFlag, 1);
}

// Switch values and the LED's value, one tuple per pass, repeats dropped.
std::vector<std::vector<int>> stateChanges(const SessionResult& r, const std::vector<int>& watched) {
    std::vector<std::vector<int>> seen;
    for (const StoreView& v : r.passes) {
        if (v.runFlag != 1 || v.elements.size() < 4) continue;
        std::vector<int> now;
        for (int k : watched) now.push_back(v.elements[k].value);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    return seen;
}

TEST(RunMode, APressTogglesEverySwitchUnderItOnceAndTheLedFollowsInTheSamePass) {
    TempDir dir;
    // Switches at (200,100) and (210,100) overlap on x 203..207; a third
    // lies apart. The LED hangs on the second switch's output.
    writeFile("c", "6 200 100 0\n6 210 100 0\n6 300 200 0\n5 195 100 1\n");
    std::string script = button(3) + click(205, 100) + click(400, 300) + click(198, 100) + click(205, 100, 2) + idle();
    SessionResult r = runSession(script, {"c"}, true);
    ASSERT_FALSE(r.stalled);
    const std::vector<std::vector<int>> expected = {
        {0, 0, 0, 0},  // Run
        {1, 1, 0, 1},  // both overlapping switches, LED along in that pass
        {0, 1, 0, 1},  // the empty press changed nothing; then only the first
        {1, 0, 0, 0},  // a right press toggles too
    };
    EXPECT_EQ(stateChanges(r, {0, 1, 2, 3}), expected);
}

TEST(RunMode, APressOffEverySwitchStillRedrawsThemAll) {
    TempDir dir;
    // A wire drawn across the switch's middle after it; only the switch's
    // own redraw with its (dark) state disc covers the wire there.
    writeFile("w", "6 300 300 0\n7 0 0 1\n280 300 320 300\n");
    std::string script = button(3) + onButton(1) + down() + typeLine("w") + snap("opened.png") + up + button(4) +
                         snap("stopped.png") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    Picture opened("opened.png"), stopped("stopped.png");
    ASSERT_TRUE(opened.loaded && stopped.loaded);
    EXPECT_EQ(stopped.at(302, 300), 12) << "edit mode shows the wire over the switch";
    EXPECT_EQ(opened.at(302, 300), 0) << "the press on Open redrew the loaded switch with its disc";
    EXPECT_EQ(opened.at(315, 300), 12);
    EXPECT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.elements[0].value, 0);
}

TEST(RunMode, EachPassEvaluatesOnceSoAFedBackNotAlternates) {
    TempDir dir;
    // The NOT's output feeds a wire back to its own input, and an LED.
    writeFile("ring", "4 100 100 1\n5 90 100 1\n7 0 0 1\n90 100 115 100\n");
    std::string script = button(3);
    for (int i = 0; i < 10; ++i) script += idle();
    SessionResult r = runSession(script, {"ring"}, true);
    ASSERT_FALSE(r.stalled);
    std::vector<int> led;
    for (const StoreView& v : r.passes)
        if (v.runFlag == 1) led.push_back(v.elements[1].value);
    ASSERT_GE(led.size(), 10u);
    for (std::size_t i = 1; i < led.size(); ++i) EXPECT_NE(led[i], led[i - 1]) << "pass " << i;
    for (const StoreView& v : r.passes)
        if (v.runFlag == 0) { EXPECT_EQ(v.elements[1].value, 0) << "edit mode evaluates nothing"; }
}

TEST(RunMode, NewAndLoadedSwitchesAreOff) {
    TempDir dir;
    std::string script = place(kindSwitch) + drag(30, 30, 200, 100) + button(3) + click(200, 100) + button(4) +
                         place(kindSwitch) + button(3) + snap("two.png") + button(2) + typeLine("sw") + anyKey() +
                         button(0) + button(1) + typeLine("sw") + idle();
    SessionResult r = runSession(script, {}, true);
    ASSERT_FALSE(r.stalled);
    std::vector<int> firstWithTwo;
    for (const StoreView& v : r.passes)
        if (v.elements.size() == 2 && firstWithTwo.empty()) firstWithTwo = {v.elements[0].value, v.elements[1].value};
    EXPECT_EQ(firstWithTwo, (std::vector<int>{1, 0})) << "the new switch is off beside the one turned on";
    Picture two("two.png");
    ASSERT_TRUE(two.loaded);
    EXPECT_TRUE(discLit(two, 200, 100));
    EXPECT_TRUE(discDark(two, 30, 30));

    EXPECT_EQ(readFile("sw"), "6 200 100 0\n6 30 30 0\n") << "no state is written";
    ASSERT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.runFlag, 1) << "Clear and Open keep run mode";
    EXPECT_EQ(r.last.elements[0].value, 0);
    EXPECT_EQ(r.last.elements[1].value, 0);
}

TEST(RunMode, PressesNeitherPlaceNorMoveAndDeleteIsIgnored) {
    TempDir dir;
    writeFile("c", "4 100 100 1\n");
    std::string script = button(3) + place(kindLed) + place(kindAnd, 2) + drag(100, 100, 200, 200) + keys({'S'}) +
                         deleteKey() + button(4) + idle();
    SessionResult r = runSession(script, {"c"});
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].ox, 100);
    EXPECT_EQ(r.last.elements[0].oy, 100);
}

}  // namespace
