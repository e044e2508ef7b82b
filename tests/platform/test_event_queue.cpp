#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_queue.h"
#include "platform/input.h"
#include "platform/special_keys.h"

namespace {

struct Seen {
    int x, y, buttons;
    bool operator==(const Seen&) const = default;
};

std::string describe(const Seen& s) {
    return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") buttons " + std::to_string(s.buttons);
}

// The program's side of the queue: each poll releases what it may, and the
// test looks at what the program then sees.
class Pacing : public testing::Test {
protected:
    // A poll that releases nothing returns the previous values again, because input is kept
    // between calls.
    Seen poll() {
        events.release(input);
        return {input.x, input.y, input.buttons};
    }

    // Makes exactly one poll per entry, so the length of the list matters to whatever the test
    // checks next.
    void expectPolls(const std::vector<Seen>& expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Seen got = poll();
            EXPECT_EQ(got, expected[i]) << "poll " << i + 1 << ": " << describe(got);
        }
    }

    EventQueue events;
    InputState input;
};

TEST_F(Pacing, AQuickClickAtASeenPlaceIsAPressAndThenARelease) {
    events.pushButtons(buttonLeft, 0, 0);
    events.pushButtons(0, 0, 0);
    // The state starts at (0, 0), so the press needs no poll to show its place first; the third
    // poll finds nothing new.
    expectPolls({{0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
}

// The window check found these two: a person is quicker than one poll.
TEST_F(Pacing, AQuickClickSomewhereNewIsSeenThereBeforeThePress) {
    events.pushButtons(buttonLeft, 200, 100);
    events.pushButtons(0, 200, 100);
    // Two pushes take three polls: the place with the old mask 0, then the press, then the
    // release.
    expectPolls({{200, 100, 0}, {200, 100, 1}, {200, 100, 0}});
    EXPECT_TRUE(events.empty());
}

TEST_F(Pacing, AQuickDragReachesItsEndBeforeTheRelease) {
    events.pushButtons(buttonLeft, 0, 0);
    expectPolls({{0, 0, 1}});
    // The move and the release in one batch, as a hand that lets go at once.
    events.pushMove(120, 80);
    events.pushButtons(0, 130, 85);
    // The release is at a place not yet seen, so that place is shown first with the button still
    // down; (120, 80) itself is never seen.
    expectPolls({{130, 85, 1}, {130, 85, 0}});
}

// A finger's reach comes with the change of the mask it was pushed with,
// not before it, and a mouse's press after it has none.
TEST_F(Pacing, AFingersReachArrivesWithItsPressAndGoesWithTheMouse) {
    events.pushButtons(buttonLeft, 200, 100, 8);
    events.pushButtons(0, 200, 100, 8);
    events.pushButtons(buttonLeft, 200, 100, 0);
    std::vector<int> reaches;
    for (int k = 0; k < 4; ++k) {
        poll();
        reaches.push_back(input.reach);
    }
    EXPECT_EQ(reaches, (std::vector<int>{0, 8, 8, 0}));
}

TEST_F(Pacing, AReleaseWhereTheLastMoveWentIsNotHeldBack) {
    events.pushButtons(buttonLeft, 0, 0);
    poll();
    events.pushMove(50, 60);
    expectPolls({{50, 60, 1}});
    events.pushButtons(0, 50, 60);
    expectPolls({{50, 60, 0}});
}

TEST_F(Pacing, OneChangeOfTheMaskPerPollInTheOrderTheButtonsMoved) {
    events.pushButton(buttonLeft, true, 0, 0);
    events.pushButton(buttonRight, true, 0, 0);
    events.pushButton(buttonLeft, false, 0, 0);
    events.pushButton(buttonRight, false, 0, 0);
    // Left is 1 and right is 2, so the mask runs 1, 1 + 2 = 3, 3 - 1 = 2, 0.
    expectPolls({{0, 0, 1}, {0, 0, 3}, {0, 0, 2}, {0, 0, 0}});
}

TEST_F(Pacing, MovesAndAnUnchangedMaskAllGoThroughInOnePoll) {
    events.pushMove(1, 2);
    events.pushButtons(0, 3, 4);  // no change: nothing to pace
    events.pushMove(5, 6);
    expectPolls({{5, 6, 0}});
    EXPECT_TRUE(events.empty());
}

TEST_F(Pacing, PositionsAreKeptOnTheScreen) {
    events.pushMove(-5, 700);
    expectPolls({{0, 479, 0}});
    events.pushButtons(buttonLeft, 900, -1);
    // The press is limited to (639, 0), which is a new place, so it is seen there one poll before
    // the press.
    expectPolls({{639, 0, 0}, {639, 0, 1}});
}

TEST_F(Pacing, KeysKeepTheirOrderAndWaitBehindAButtonChange) {
    events.pushKeys({0, 83});
    events.pushButtons(buttonLeft, 0, 0);
    events.pushKey('a');
    // The pointer is already at (0, 0), so this poll gives the keys and the press; the 'a' pushed
    // after the press waits for the next one.
    poll();
    EXPECT_EQ(input.keys, (std::deque<int>{0, 83}));
    EXPECT_EQ(input.buttons, 1);
    poll();
    EXPECT_EQ(input.keys, (std::deque<int>{0, 83, 'a'}));
}

TEST_F(Pacing, TextGivesItsPrintableCharactersOnly) {
    // The literal is split because a hex escape takes in the hex digits after it, so the b would
    // become part of \x7f.
    events.pushText(
        "a \x01~\x7f"
        "b\xc3\xa9");
    poll();
    EXPECT_EQ(input.keys, (std::deque<int>{'a', ' ', '~', 'b'}));
}

TEST_F(Pacing, AQuitDropsWhatWasQueuedAndStays) {
    events.pushButtons(buttonLeft, 0, 0);
    poll();
    input.keys = {13};  // an Enter the program has not read yet
    events.pushKey('x');
    events.pushButtons(buttonLeft | buttonRight, 0, 0);
    events.pushQuit();
    EXPECT_FALSE(events.empty());
    poll();
    EXPECT_TRUE(input.quit);
    EXPECT_EQ(input.buttons, 0);
    EXPECT_TRUE(input.keys.empty());
    // Whatever a back end still pushes after the quit never reaches the program.
    events.pushButtons(buttonLeft, 0, 0);
    events.pushKey('y');
    poll();
    EXPECT_EQ(input.buttons, 0);
    EXPECT_TRUE(input.keys.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Pacing, ClearForgetsTheHeldButtons) {
    events.pushButton(buttonLeft, true, 0, 0);
    events.clear();
    input = InputState();
    // If clear left the left button held, this press would give mask 3 instead of 2.
    events.pushButton(buttonRight, true, 0, 0);
    expectPolls({{0, 0, buttonRight}});
}

struct KeyCase {
    const char* name;
    SpecialKey key;
    std::vector<int> codes;  // as the console gives them
};

// The console codes are those of the PC keyboard: plain keys their
// character code, extended ones 0 and their scan code.
const KeyCase keyCases[] = {
    {"Escape", SpecialKey::Esc, {27}},
    {"Enter", SpecialKey::Enter, {13}},
    {"NumpadEnter", SpecialKey::KeypadEnter, {13}},
    {"Backspace", SpecialKey::Backspace, {8}},
    {"Tab", SpecialKey::Tab, {9}},
    {"Delete", SpecialKey::Delete, {0, 83}},
    {"ArrowUp", SpecialKey::Up, {0, 72}},
    {"ArrowDown", SpecialKey::Down, {0, 80}},
    {"ArrowLeft", SpecialKey::Left, {0, 75}},
    {"ArrowRight", SpecialKey::Right, {0, 77}},
    {"Home", SpecialKey::Home, {0, 71}},
    {"End", SpecialKey::End, {0, 79}},
    {"Insert", SpecialKey::Insert, {0, 82}},
    {"PageUp", SpecialKey::PageUp, {0, 73}},
    {"PageDown", SpecialKey::PageDown, {0, 81}},
    {"F1", SpecialKey::F1, {0, 59}},
    {"F2", SpecialKey::F2, {0, 60}},
    {"F5", SpecialKey::F5, {0, 63}},
    {"F9", SpecialKey::F9, {0, 67}},
    {"F10", SpecialKey::F10, {0, 68}},
};

TEST(KeyTable, EachSpecialKeyGivesItsConsoleCodesAndIsFoundByName) {
    for (const KeyCase& c : keyCases) {
        EXPECT_EQ(consoleCodes(c.key), c.codes) << c.name;
        EXPECT_EQ(specialKeyNamed(c.name), c.key) << c.name;
        EventQueue events;
        InputState input;
        events.pushSpecialKey(c.key);
        events.release(input);
        EXPECT_EQ(std::vector<int>(input.keys.begin(), input.keys.end()), c.codes) << c.name;
    }
}

TEST(KeyTable, EveryKeyHasCodesAndNamesNoOther) {
    // Counts through the enum values, so a key that keyCases leaves out is covered too; this
    // relies on Esc being the first value and F10 the last.
    for (int k = int(SpecialKey::Esc); k <= int(SpecialKey::F10); ++k)
        EXPECT_FALSE(consoleCodes(SpecialKey(k)).empty()) << k;
    for (const char* other : {"", "a", "escape", "Shift", "F11", "F0", "Enter "})
        EXPECT_EQ(specialKeyNamed(other), std::nullopt) << '"' << other << '"';
}

}  // namespace
