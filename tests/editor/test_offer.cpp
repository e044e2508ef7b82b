// Kept work offered back: at a start-up with no file named, the newest
// circuit an editor that is gone left unsaved is offered; Y loads it as
// unsaved with no name, anything else goes on; no file is offered twice, and
// one whose circuit was saved again is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/offer.h"
#include "platform/keyboard.h"
#include "support/editing_checks.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace {

const std::string escape = keys({keyEsc});

// A session that leaves a NOT at (130, 80) unsaved behind it.
void leaveUnsavedWork() {
    SessionResult r = runSession(place(kindNot) + drag(35, 30, 135, 80) + escape);
    ASSERT_FALSE(r.stalled);
}

std::string capturedStderr(const std::string& script, const std::vector<std::string>& files = {},
                           SessionResult* result = nullptr) {
    ::testing::internal::CaptureStderr();
    SessionResult r = runSession(script, files);
    if (result) *result = r;
    return ::testing::internal::GetCapturedStderr();
}

TEST(Offer, YesLoadsTheKeptCircuitUnsavedAndWithNoName) {
    for (int yes : {int('y'), int('Y')}) {
        StateHome state;
        TempDir dir;
        leaveUnsavedWork();
        const std::string kept = state.only("unsaved-");
        ASSERT_NE(kept, "");
        SessionResult r = runSession(snapStep("asked.png") + keys({yes}) + idle() + snapStep("loaded.png") + escape);
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(messageBoxDifference(snapped("asked.png"), offerQuestion), "");
        ASSERT_EQ(r.last.elements.size(), 1u);
        EXPECT_EQ(r.last.elements[0].ox, 130);
        EXPECT_EQ(r.last.filename, "") << "Save asks for a name";
        // The same circuit loaded from the command line looks the same.
        writeFile("same", "4 130 80 1\n");
        SessionResult same = runSession(idle() + snapStep("same.png") + escape, {"same"});
        EXPECT_EQ(snapped("loaded.png").px, snapped("same.png").px);
        // Unsaved: the session kept it again on its way out.
        const std::vector<std::string> files = state.files();
        EXPECT_EQ(files.size(), 2u) << "the offered file and the session's own: " << ::testing::PrintToString(files);
    }
}

TEST(Offer, NoOrAnyOtherKeyGoesOnAndTheFileIsNotOfferedAgain) {
    for (int key : {int('n'), int('N'), keyEsc, int(' '), int('x')}) {
        SCOPED_TRACE(key);
        StateHome state;
        TempDir dir;
        leaveUnsavedWork();
        SessionResult r = runSession(keys({key}) + idle() + snapStep("on.png") + escape);
        ASSERT_FALSE(r.stalled);
        EXPECT_TRUE(r.scriptDone);
        EXPECT_EQ(r.last.elements.size(), 0u);
        // The editor went on (Esc closed the box alone) and the box is gone.
        EXPECT_NE(messageBoxDifference(snapped("on.png"), offerQuestion), "");
        // Asked nothing this time: the first key places a NOT as usual.
        SessionResult again = runSession(place(kindNot) + idle() + snapStep("again.png") + escape);
        EXPECT_EQ(again.last.elements.size(), 1u);
        EXPECT_NE(messageBoxDifference(snapped("again.png"), offerQuestion), "");
    }
}

TEST(Offer, ACircuitRestoredAndSavedIsNoLongerKeptOrListed) {
    StateHome state;
    TempDir dir;
    leaveUnsavedWork();
    SessionResult r = runSession(keys({'y'}) + button(2) + typeLine("mine") + keys({' '}) + escape);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("mine"), "4 130 80 1\n");
    EXPECT_EQ(state.files(), std::vector<std::string>{}) << "neither the old recovery file nor a new one";
    EXPECT_EQ(capturedStderr(idle() + escape), "") << "no start-up lists it";
}

TEST(Offer, NothingIsOfferedWhenAFileIsNamedOrNothingWasLeft) {
    StateHome state;
    TempDir dir;
    SessionResult fresh =
        runSession(place(kindNot) + idle() + snapStep("fresh.png") + button(2) + typeLine("f") + keys({' '}) + escape);
    EXPECT_EQ(fresh.last.elements.size(), 1u) << "nothing to offer: the NOT is placed";
    leaveUnsavedWork();
    SessionResult named = runSession(place(kindNot) + escape, {"f"});
    EXPECT_EQ(named.last.elements.size(), 2u) << "a file named: no question took the first key";
}

}  // namespace
