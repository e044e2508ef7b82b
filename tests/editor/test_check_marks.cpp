// The K key: the places check names are ringed on the work area until the
// next repaint, and a message box says in words what is wrong at one of
// them, the next one at each further K.
#include <gtest/gtest.h>

#include <string>

#include "digital/gate.h"
#include "editor/check_marks.h"
#include "editor/selection.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "support/session.h"
#include "support/snap_picture.h"

using namespace gesture;

namespace {

constexpr int ring = ringColour;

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
    EXPECT_TRUE(showsMessage(SnapPicture("box.png"), "1 of 1: the switch at (200, 100) drives nothing"));
    const SnapPicture before("before.png"), marked("marked.png"), after("after.png");
    // A ring of radius 7 round (185, 100), and the one the message names
    // gets a second of radius 10.
    EXPECT_EQ(before.count(0, 0, 569, 449, ring), 0);
    EXPECT_EQ(marked.at(185 + 7, 100), ring);
    EXPECT_EQ(marked.at(185, 100 - 7), ring);
    EXPECT_EQ(marked.at(185 - 10, 100), ring);
    EXPECT_EQ(marked.count(0, 0, 569, 449, ring), marked.count(175, 90, 195, 110, ring));
    EXPECT_TRUE(marked.sameIn(before, 0, 0, 174, 479));
    // Moved away and back: the repaint took the rings.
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

// An AND at (150, 95) with its lower input open and an LED on its output,
// fed by a switch on its upper input; and a switch on its own at (300, 300).
const std::string openInput = "0 150 95 2\n6 175 90 0\n5 135 95 1\n6 300 300 0\n";

TEST(CheckMarks, EachKNamesTheNextFindingAndAChangeStartsAgain) {
    TempDir dir;
    writeFile("c", openInput);
    const std::string first = "1 of 2: nothing drives input 2 of the AND at (150, 95)";
    const std::string second = "2 of 2: the switch at (300, 300) drives nothing";
    const std::string script = keys({'k'}) + snap("1.png") + anyKey() + keys({'k'}) + snap("2.png") + anyKey() +
                               snap("2-ringed.png") + keys({'k'}) + snap("3.png") + anyKey() +
                               drag(300, 300, 300, 350) + keys({'k'}) + snap("changed.png") + anyKey() + idle();
    SessionResult r = runSession(script, {"c"});
    ASSERT_TRUE(r.scriptDone);
    EXPECT_TRUE(showsMessage(SnapPicture("1.png"), first));
    EXPECT_TRUE(showsMessage(SnapPicture("2.png"), second));
    EXPECT_TRUE(showsMessage(SnapPicture("3.png"), first)) << "round again after the last";
    EXPECT_TRUE(showsMessage(SnapPicture("changed.png"), "1 of 2: nothing drives input 2 of the AND at (150, 95)"))
        << "the moved switch is a changed circuit: the first again, not the second";
    // The second ring stands at the place the message names, and only there.
    const SnapPicture ringed("2-ringed.png");
    EXPECT_EQ(ringed.at(285 - 10, 300), ring);
    EXPECT_NE(ringed.at(160 - 10, 100), ring);
    EXPECT_EQ(ringed.at(160 - 7, 100), ring);
}

TEST(CheckMarks, RingsNearTheFrameLeaveNothingOutsideIt) {
    TempDir dir;
    // A switch whose output pin lies on the frame's right edge.
    writeFile("c", "6 580 200 0\n");
    SessionResult r = runSession(snap("before.png") + keys({'k'}) + anyKey() + snap("marked.png") + idle(), {"c"});
    ASSERT_TRUE(r.scriptDone);
    const SnapPicture before("before.png"), marked("marked.png");
    EXPECT_GT(marked.count(555, 185, 569, 215, ring), 0);
    EXPECT_TRUE(marked.sameIn(before, 570, 0, 639, 479));
}

// Every kind's figure, drawn on its own and in every look, and every mark
// of the editor keep off the rings' colour.
TEST(CheckMarks, NoElementAndNoMarkIsInTheRingsColour) {
    resetPlatform(nullptr);
    for (const KindInfo& k : allKinds()) {
        for (int look : {1, 2}) {
            platform().screen.clear(0);
            Gate* g = makeGate(k.code, 3);
            g->setPosition(200, 200);
            if (k.hasEnds()) {
                g->startx = 250;
                g->starty = 200;
                g->endx = 200;
                g->endy = 250;
            }
            if (k.nameable) g->name = "AB";
            g->value = 1;
            g->draw(look);
            for (int x = 0; x <= getmaxx(); ++x)
                for (int y = 0; y <= getmaxy(); ++y) ASSERT_NE(getpixel(x, y), ring) << k.word << " look " << look;
            delete g;
        }
    }
    EXPECT_NE(selectionColour, ring);
    EXPECT_NE(int(red), ring) << "the connection markers and the frame";
    EXPECT_NE(int(yellow), ring) << "the palette's highlight";
}

}  // namespace
