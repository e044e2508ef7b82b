// The places the window checks, the browser tests and the window benchmark
// press on (named once, in tests/window/lib.sh) against the editor's own layout: each
// sample's press lies in that sample's hit area, each button's inside that
// button and off the edges it shares, and the lamp is where the editor
// paints it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "digital/gate.h"
#include "editor/screen_layout.h"

namespace {

std::map<std::string, Point> handPositions() {
    std::ifstream in(std::string(LOGICPAD_SOURCE_DIR) + "/tests/window/lib.sh");
    const std::regex assignment(R"re(^(\w+)="(\d+) (\d+)"$)re");
    std::map<std::string, Point> found;
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, assignment))
            found[m[1]] = layoutPoint(std::stoi(m[2].str()), std::stoi(m[3].str()));
    return found;
}

// Palette sample `kind` as the editor makes and places it.
std::unique_ptr<Gate> sample(int kind) {
    std::unique_ptr<Gate> g(makeGate(kind, 2));
    if (kind == kindConnector) {
        auto* c = static_cast<Connector*>(g.get());
        c->setIn(standardLayout.wireSampleStart().x, standardLayout.wireSampleStart().y);
        c->setOut(standardLayout.wireSampleEnd().x, standardLayout.wireSampleEnd().y);
    } else {
        g->setPosition(standardLayout.sampleAnchor(kind).x, standardLayout.sampleAnchor(kind).y);
    }
    return g;
}

TEST(HandPositions, SamplePressesLieOnTheirSamples) {
    const std::map<std::string, Point> hand = handPositions();
    const struct {
        const char* name;
        int kind;
    } samples[] = {{"and_sample", kindAnd},
                   {"led_sample", kindLed},
                   {"switch_sample", kindSwitch},
                   {"wire_sample", kindConnector}};
    for (const auto& s : samples) {
        ASSERT_TRUE(hand.count(s.name)) << s.name << " is not in lib.sh";
        const Point p = hand.at(s.name);
        EXPECT_TRUE(sample(s.kind)->isInside(p.x, p.y)) << s.name;
        for (int other = 0; other < sampleCount; ++other) {
            if (other == s.kind) continue;
            EXPECT_FALSE(sample(other)->isInside(p.x, p.y)) << s.name << " on sample " << other;
        }
    }
}

TEST(HandPositions, ButtonPressesLieInsideTheirButtons) {
    const std::map<std::string, Point> hand = handPositions();
    const struct {
        const char* name;
        int index;
    } buttons[] = {{"open_button", 1}, {"save_button", 2}, {"run_button", runButtonIndex}, {"stop_button", 4}};
    for (const auto& b : buttons) {
        ASSERT_TRUE(hand.count(b.name)) << b.name << " is not in lib.sh";
        const Point p = hand.at(b.name);
        const LayoutBox box = standardLayout.button(b.index);
        EXPECT_TRUE(p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom) << b.name;
    }
}

TEST(HandPositions, TheLampIsWhereTheEditorPaintsIt) {
    const std::map<std::string, Point> hand = handPositions();
    ASSERT_TRUE(hand.count("status_lamp"));
    EXPECT_EQ(hand.at("status_lamp"), standardLayout.statusLamp());
}

}  // namespace
