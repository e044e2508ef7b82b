// For people without the usual keyboard: Backspace deletes the selected
// element as the Delete key and capital S do (a Chromebook has no Delete key,
// and a Mac's "delete" key gives Backspace), and a replay sees when and for
// what the dialogs wait, which is what the back ends offer their own ways of
// answering for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/keyboard.h"
#include "platform/text_input.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

struct DeleteKey {
    const char* name;
    std::string key;
};

const DeleteKey deleteKeys[] = {
    {"DeleteKey", deleteKey()},
    {"CapitalS", keys({'S'})},
    {"Backspace", keys({keyBackspace})},
};

TEST(Backspace, DeletesTheSelectedElementInEditModeAsDeleteAndCapitalSDo) {
    for (const DeleteKey& k : deleteKeys) {
        SCOPED_TRACE(k.name);
        // Two NOTs, the first dragged away and selected again by a press:
        // the key removes it, and a second key finds nothing selected.
        SessionResult r = runSession(place(kindNot) + drag(35, 30, 135, 130) + place(kindNot) + click(135, 130) +
                                     k.key + k.key + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(r.firstProblem, "");
        ASSERT_EQ(r.last.elements.size(), 1u);
        EXPECT_EQ(r.last.elements[0].ox, 30) << "the one left is the second NOT, at the start spot";
        EXPECT_EQ(r.last.currGate, -1);
    }
}

TEST(Backspace, DoesNothingInRunModeAsTheOtherDeleteKeys) {
    for (const DeleteKey& k : deleteKeys) {
        SCOPED_TRACE(k.name);
        SessionResult r = runSession(place(kindSwitch) + button(3) + click(30, 30) + k.key + idle());
        ASSERT_FALSE(r.stalled);
        ASSERT_EQ(r.last.elements.size(), 1u);
        EXPECT_EQ(r.last.runFlag, 1);
        EXPECT_EQ(screenNow().at(30, 30), 14) << "no repaint: the lit disc of the switch is still there";
    }
}

TEST(Backspace, InADialogErasesTheLastCharacterAndLeavesTheSelectionAlone) {
    TempDir dir;
    // The NOT is selected when Save asks for a name; Backspace there only
    // takes back the "c".
    SessionResult r = runSession(place(kindNot) + click(35, 30) + button(2) + "type abc\n" + keys({keyBackspace}) +
                                 typeLine("") + anyKey() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(readFile("ab"), "4 30 30 1\n");
}

struct Waited {
    TextKind kind;
    std::string text;
    int line;  // the script line of the step given last before it
};

std::vector<Waited> waits(const SessionResult& r) {
    std::vector<Waited> out;
    for (const auto& seen : r.textInputs) out.push_back({seen.wanted.kind, seen.wanted.text, seen.line});
    return out;
}

void PrintTo(const Waited& w, std::ostream* os) {
    const char* kinds[] = {"none", "line", "digits", "anyKey", "yesNo"};
    *os << kinds[int(w.kind)] << " \"" << w.text << "\" after line " << w.line;
}

bool operator==(const Waited& a, const Waited& b) { return a.kind == b.kind && a.text == b.text && a.line == b.line; }

TEST(Waiting, AReplaySeesWhenTheProgramWaitsForTextAndForWhat) {
    TempDir dir;
    const std::string script = button(2) +             // 1: Save with nothing to save: a message
                               anyKey() +              // 2
                               place(kindSwitch) +     // 3
                               button(2) +             // 4: Save asks for a name
                               "type a b\n" +          // 5: the space is no part of a name
                               keys({keyBackspace}) +  // 6
                               keys({keyEnter}) +      // 7: saved, and the confirmation
                               anyKey() +              // 8
                               clickSample(kindAnd) +  // 9: the number of inputs
                               keys({keyEsc}) +        // 10
                               idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    const std::vector<Waited> expected = {
        {TextKind::anyKey, "", 1}, {TextKind::none, "", 2},   {TextKind::line, "", 4},   {TextKind::line, "a", 5},
        {TextKind::line, "a", 5},  {TextKind::line, "ab", 5}, {TextKind::line, "a", 6},  {TextKind::none, "", 7},
        {TextKind::anyKey, "", 7}, {TextKind::none, "", 8},   {TextKind::digits, "", 9}, {TextKind::none, "", 10},
    };
    EXPECT_EQ(waits(r), expected);
    EXPECT_EQ(readFile("a"), "6 30 30 0\n");
}

// A question says that it waits for Y or N, and names the two answers, so
// that a page can offer them; the answer is still the key.
TEST(Waiting, AQuestionWaitsForYesOrNo) {
    TempDir dir;
    writeFile("c", "4 200 200 1\n");
    const std::string script = place(kindSwitch) +  // 1
                               button(2) +          // 2: Save asks for a name
                               typeLine("c") +      // 3, 4: c is there: replace it?
                               keys({'n'}) +        // 5
                               idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    const std::vector<Waited> expected = {
        {TextKind::line, "", 2}, {TextKind::line, "c", 3},
        {TextKind::none, "", 4}, {TextKind::yesNo, "Replace it\nKeep it", 4},
        {TextKind::none, "", 5},
    };
    EXPECT_EQ(waits(r), expected);
    EXPECT_EQ(readFile("c"), "4 200 200 1\n");
}

}  // namespace
