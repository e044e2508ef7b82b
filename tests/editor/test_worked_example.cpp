#include <gtest/gtest.h>

#include "digital/gate.h"
#include "editor/screen_layout.h"
#include "platform/graphics.h"
#include "support/session.h"

using namespace gesture;

namespace {

// AND gate with 2 inputs, a switch and an LED, dragged into place, one wire
// from the switch to the gate's lower input, saved, then run.
std::string workedExample() {
    return place(kindAnd, 2) + drag(30, 30, 150, 95) + place(kindSwitch) + drag(30, 30, 200, 100) + place(kindLed) +
           drag(20, 30, 125, 95) + wire(185, 100, 160, 100);
}

TEST(WorkedExample, GesturesSaveTheFiveLinesAndTheSwitchLightsTheLed) {
    TempDir dir;
    std::string script = workedExample() + button(2) + typeLine("c1") + anyKey() + button(3) + click(200, 100);
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("c1"), "0 150 95 2\n6 200 100 0\n5 135 95 1\n7 0 0 1\n185 100 160 100\n");

    const StoreView& v = r.last;
    ASSERT_EQ(v.elements.size(), 4u);
    EXPECT_EQ(v.elements[3].inputs, std::vector<int>{1}) << "the wire is fed by the switch";
    EXPECT_EQ(v.elements[0].inputs, std::vector<int>{3}) << "the gate by the wire";
    EXPECT_EQ(v.elements[2].inputs, std::vector<int>{0}) << "the LED by the gate";
    EXPECT_EQ(v.runFlag, 1);
    EXPECT_EQ(v.elements[2].value, 1);

    // The lit LED's disc around (125, 95), the switch's disc, the green lamp.
    for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(getpixel(125 + dx, 95), 14) << dx;
    EXPECT_EQ(getpixel(125, 90), 2) << "the lamp's outline";
    EXPECT_EQ(getpixel(200, 100), 14);
    const Point lamp = standardLayout.statusLamp();
    EXPECT_EQ(getpixel(lamp.x, lamp.y), 2);
    EXPECT_EQ(getpixel(lamp.x - 4, lamp.y), 2);
}

TEST(WorkedExample, ReopenedInAnEmptyEditorGivesTheSameStoreAndConnections) {
    TempDir dir;
    writeFile("c1", "0 150 95 2\n6 200 100 0\n5 135 95 1\n7 0 0 1\n185 100 160 100\n");
    SessionResult r = runSession(idle(), {"c1"});
    const StoreView& v = r.last;
    ASSERT_EQ(v.elements.size(), 4u);
    const int types[] = {kindAnd, kindSwitch, kindLed, kindConnector};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v.elements[k].type, types[k]);
    EXPECT_EQ(v.leds, std::vector<int>{2});
    EXPECT_EQ(v.switches, std::vector<int>{1});
    EXPECT_EQ(v.elements[3].inputs, std::vector<int>{1});
    EXPECT_EQ(v.elements[0].inputs, std::vector<int>{3});
    EXPECT_EQ(v.elements[2].inputs, std::vector<int>{0});
    EXPECT_EQ(v.filename, "") << "after a load there is no current name";
    // Connection markers at both ends of the wire and on the LED's pin.
    EXPECT_EQ(getpixel(186, 101), 4);
    EXPECT_EQ(getpixel(159, 99), 4);
    EXPECT_EQ(getpixel(134, 96), 4);
}

}  // namespace
