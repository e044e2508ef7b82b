// The K key: the places check names are ringed on the work area until the
// next repaint, and a message box says how many.
#include <gtest/gtest.h>

#include "support/session.h"
#include "support/snap_picture.h"

using namespace gesture;

namespace {

constexpr int ring = 13;  // light magenta

std::string snap(const std::string& path) { return "snap " + path + "\n"; }

// A switch on its own at (200, 100): its output at (185, 100) drives nothing.
std::string lonelySwitch() { return place(kindSwitch) + drag(30, 30, 200, 100); }

TEST(CheckMarks, RingsEachPlaceUntilTheNextChange) {
    TempDir dir;
    const std::string script = lonelySwitch() + snap("before.png") + keys({'k'}) + snap("box.png") + anyKey() +
                               snap("marked.png") + drag(200, 100, 200, 200) + drag(200, 200, 200, 100) +
                               snap("after.png") + button(3) + keys({'K'}) + snap("running.png") + idle();
    SessionResult r = runSession(script);
    ASSERT_TRUE(r.scriptDone);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_TRUE(showsMessage(SnapPicture("box.png"), "Check marked 1 place"));
    const SnapPicture before("before.png"), marked("marked.png"), after("after.png");
    // A ring of radius 7 round (185, 100), in a colour nothing else has.
    EXPECT_EQ(before.count(0, 0, 569, 449, ring), 0);
    EXPECT_EQ(marked.at(185 + 7, 100), ring);
    EXPECT_EQ(marked.at(185, 100 - 7), ring);
    EXPECT_EQ(marked.count(0, 0, 569, 449, ring), marked.count(178, 93, 192, 107, ring));
    EXPECT_TRUE(marked.sameIn(before, 0, 0, 177, 479));
    // Moved away and back: the repaint took the ring.
    EXPECT_TRUE(after.sameIn(before, 0, 0, 639, 479));
    // In run mode K does nothing.
    EXPECT_EQ(SnapPicture("running.png").count(0, 0, 639, 479, ring), 0);
}

TEST(CheckMarks, ACleanCircuitIsSaidToBeClean) {
    TempDir dir;
    // A switch with an LED on its pin: nothing to say.
    const std::string script = place(kindSwitch) + drag(30, 30, 200, 100) + place(kindLed) + drag(20, 30, 175, 100) +
                               snap("before.png") + keys({'K'}) + snap("box.png") + anyKey() + snap("after.png") +
                               idle();
    SessionResult r = runSession(script);
    ASSERT_TRUE(r.scriptDone);
    EXPECT_TRUE(showsMessage(SnapPicture("box.png"), "Check found nothing"));
    EXPECT_TRUE(SnapPicture("after.png").sameIn(SnapPicture("before.png"), 0, 0, 639, 479));
}

}  // namespace
