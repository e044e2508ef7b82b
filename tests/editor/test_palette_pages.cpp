// The palette's second page: turning to it and back (a press on the heading
// or Tab, in edit mode only) leaves the first page's screen as it was, pixel for
// pixel; each of its samples places its kind at the start spot, asking for
// the number it takes; the wire tool keeps its row on both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/font8x8.h"
#include "platform/keyboard.h"
#include "support/editing_checks.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace {

const Point heading{610, 25};

std::string turnPage() { return click(heading.x, heading.y); }

// The first pixel where `p` differs from `q`, or empty when they are the same.
std::string firstDifference(const Picture& p, const Picture& q) {
    if (p.w != q.w || p.h != q.h) return "sizes differ";
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.at(x, y) != q.at(x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(p.at(x, y)) +
                       ", not " + std::to_string(q.at(x, y));
    return "";
}

// Whether `text` stands in the picture at (x, y) in `colour`, glyph by glyph,
// with nothing else in the cells of its characters.
bool showsText(const Picture& p, int x, int y, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool ink = glyphRows(static_cast<unsigned char>(text[i]))[row] & (0x80 >> col);
                if (p.at(x + 8 * int(i) + col, y + row) != (ink ? colour : 0)) return false;
            }
    return true;
}

TEST(PalettePages, TurningTwiceGivesBackTheStartUpScreenPixelForPixel) {
    struct Case {
        const char* name;
        std::string turn;
    };
    const Case cases[] = {{"heading", turnPage()}, {"Tab", keys({keyTab})}, {"right button", click(600, 10, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SessionResult r = runSession(snapStep("start.png") + c.turn + snapStep("second.png") + "move 300 300\n" +
                                     c.turn + "move 300 300\n" + snapStep("back.png") + idle());
        ASSERT_FALSE(r.stalled);
        const Picture start = snapped("start.png"), second = snapped("second.png");
        EXPECT_TRUE(showsText(start, 589, 20, "GATES", 14));
        EXPECT_TRUE(showsText(second, 589, 20, "MORE ", 14)) << "the second page's heading";
        EXPECT_NE(firstDifference(start, second), "");
        EXPECT_EQ(firstDifference(snapped("back.png"), start), "");
        EXPECT_TRUE(r.last.elements.empty()) << "turning places nothing";
    }
}

// The start-up screen, as the committed picture (twice its size)
// shows it: the second page changes none of it.
TEST(PalettePages, TheStartUpScreenIsTheDesignsPicture) {
    TempDir dir;
    SessionResult r = runSession(snapStep("start.png") + idle());
    ASSERT_FALSE(r.stalled);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(readPng(std::string(LOGICPAD_SOURCE_DIR) + "/docs/pictures/startup.png", px, w, h));
    ASSERT_EQ(w, 1280);
    Picture committed;
    committed.w = 640;
    committed.h = 480;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) committed.px.push_back(px[std::size_t(2 * y) * w + std::size_t(2 * x)]);
    EXPECT_EQ(firstDifference(snapped("start.png"), committed), "");
}

TEST(PalettePages, InRunModeNeitherThePressNorTabTurnsThePage) {
    TempDir dir;
    SessionResult r = runSession(button(3) + snapStep("run.png") + turnPage() + keys({keyTab}) + "move 300 300\n" +
                                 snapStep("after.png") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(firstDifference(snapped("after.png"), snapped("run.png")), "");
}

struct SecondPageKind {
    const char* name;
    int kind;
    std::string typed;  // into the number dialog; empty: none is asked
    int n;
    // The start spot, or for one whose box would reach past the frame from
    // there, as near it as the box lies inside.
    int ox = 30, oy = 30;
};

class PlaceFromTheSecondPage : public ::testing::TestWithParam<SecondPageKind> {};

TEST_P(PlaceFromTheSecondPage, AppearsAloneAtTheStartSpotAskingOnlyForItsNumber) {
    const SecondPageKind& c = GetParam();
    TempDir dir;
    const Point s = samplePoint(c.kind);
    std::string script = turnPage() + press(s.x, s.y) + snapStep("pressed.png");
    if (!c.typed.empty()) script += typeLine(c.typed);
    SessionResult r = runSession(script + release() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    ASSERT_EQ(r.last.elements.size(), 1u);
    const ElementView& e = r.last.elements[0];
    EXPECT_EQ(e.type, c.kind);
    EXPECT_EQ(e.n, c.n);
    EXPECT_EQ(e.ox, c.ox);
    EXPECT_EQ(e.oy, c.oy);
    const Role role = kindOf(c.kind).role;
    EXPECT_EQ(r.last.leds, role == Role::output ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(r.last.switches, role == Role::input ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_TRUE(frameIs(snapped("pressed.png"), kindOf(c.kind).row, 14)) << "highlighted as on page 1";
    bool asked = false;
    for (const auto& seen : r.textInputs) asked = asked || seen.wanted.kind == TextKind::digits;
    EXPECT_EQ(asked, !c.typed.empty());
}

INSTANTIATE_TEST_SUITE_P(Palette, PlaceFromTheSecondPage,
                         ::testing::Values(SecondPageKind{"XorThree", kindXor, "3", 3},
                                           // Its box from 30 - 200 across and 30 - 100 down.
                                           SecondPageKind{"XnorTwenty", kindXnor, "20", 20, 205, 105},
                                           SecondPageKind{"DFlipFlop", kindDFlipFlop, "", 2},
                                           SecondPageKind{"TFlipFlop", kindTFlipFlop, "", 2},
                                           SecondPageKind{"JkFlipFlop", kindJkFlipFlop, "", 3},
                                           SecondPageKind{"ClockByHand", kindClock, "0", 0},
                                           SecondPageKind{"ClockFiveSeconds", kindClock, "50", 50},
                                           // Its box from 30 - 30 across and 30 - 35 down.
                                           SecondPageKind{"Display", kindDisplay, "", 7, 35, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HalfPeriod {
    const char* name;
    std::string keys;
    bool placed;
    bool refused;  // with the message that says the range
};

class ClockDialog : public ::testing::TestWithParam<HalfPeriod> {};

TEST_P(ClockDialog, AsksForTheHalfPeriodFromZeroToFifty) {
    const HalfPeriod& c = GetParam();
    TempDir dir;
    const Point s = samplePoint(kindClock);
    SessionResult r = runSession(turnPage() + press(s.x, s.y) + snapStep("asked.png") + c.keys +
                                 snapStep("answered.png") + anyKey() + release() + idle());
    ASSERT_FALSE(r.stalled);
    const Picture asked = snapped("asked.png");
    EXPECT_TRUE(numberDialogShown(asked));
    EXPECT_TRUE(showsText(asked, 204, 234, "Enter Half Period:-", 4));
    EXPECT_EQ(r.last.elements.size(), c.placed ? 1u : 0u);
    EXPECT_EQ(messageBoxDifference(snapped("answered.png"), "Half Period must be 0 to 50") == "", c.refused);
}

INSTANTIATE_TEST_SUITE_P(Palette, ClockDialog,
                         ::testing::Values(HalfPeriod{"Zero", typeLine("0"), true, false},
                                           HalfPeriod{"Fifty", typeLine("50"), true, false},
                                           HalfPeriod{"FiftyOne", typeLine("51"), false, true},
                                           HalfPeriod{"Esc", "type 5\n" + keys({keyEsc}), false, false},
                                           HalfPeriod{"EnterOnEmpty", keys({keyEnter}), false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each second-page kind by hand: its box moves it from its corners and not
// from a pixel beyond, and a wire drawn to each input pin and from its
// output pin, as the table of pins gives them, connects.
struct PinsByHand {
    const char* name;
    int kind;
    std::string typed;
    int box[4];                 // left, top, right, bottom from the anchor
    std::vector<Point> inputs;  // from the anchor
    std::vector<Point> output;  // from the anchor; none for a display
    Point placed = {30, 30};    // where it is placed
};

class SecondPagePinsByHand : public ::testing::TestWithParam<PinsByHand> {};

TEST_P(SecondPagePinsByHand, TheBoxMovesItAndEveryPinConnects) {
    const PinsByHand& c = GetParam();
    TempDir dir;
    const int l = c.box[0], t = c.box[1], r = c.box[2], b = c.box[3];
    std::string script = turnPage() + clickSample(c.kind) + (c.typed.empty() ? "" : typeLine(c.typed));
    // From its lower right corner to (230, 230); a press a pixel left of
    // its upper left corner then moves nothing; from that corner to (130, 180).
    script += drag(c.placed.x + r, c.placed.y + b, 230 + r, 230 + b) + drag(230 + l - 1, 230 + t, 280, 280) +
              drag(230 + l, 230 + t, 130 + l, 180 + t);
    for (Point p : c.inputs) script += wire(130 + p.x + 30, 180 + p.y, 130 + p.x, 180 + p.y);
    for (Point p : c.output) script += wire(130 + p.x, 180 + p.y, 130 + p.x - 30, 180 + p.y);
    SessionResult s = runSession(script + idle());
    ASSERT_FALSE(s.stalled);
    const ElementView& e = s.last.elements[0];
    EXPECT_EQ(e.ox, 130);
    EXPECT_EQ(e.oy, 180);
    ASSERT_EQ(s.last.elements.size(), 1 + c.inputs.size() + c.output.size());
    std::vector<int> wires;
    for (std::size_t i = 0; i < c.inputs.size(); ++i) wires.push_back(int(i + 1));
    EXPECT_EQ(e.inputs, wires) << "a wire on every input pin, top first";
    if (!c.output.empty()) {
        EXPECT_EQ(s.last.elements.back().inputs, std::vector<int>{0}) << "the output pin feeds its wire";
    }
    EXPECT_EQ(pinRuleProblems(s.last), "");
}

INSTANTIATE_TEST_SUITE_P(
    Palette, SecondPagePinsByHand,
    ::testing::Values(
        PinsByHand{"Xor", kindXor, "2", {-20, -10, 5, 10}, {{10, -5}, {10, 5}}, {{-20, 0}}},
        PinsByHand{"Xnor", kindXnor, "2", {-20, -10, 5, 10}, {{10, -5}, {10, 5}}, {{-25, 0}}},
        PinsByHand{"Clock", kindClock, "5", {-7, -7, 7, 7}, {}, {{-15, 0}}},
        PinsByHand{"DFlipFlop", kindDFlipFlop, "", {-10, -10, 5, 10}, {{10, -5}, {10, 5}}, {{-15, 0}}},
        PinsByHand{"TFlipFlop", kindTFlipFlop, "", {-10, -10, 5, 10}, {{10, -5}, {10, 5}}, {{-15, 0}}},
        PinsByHand{"JkFlipFlop", kindJkFlipFlop, "", {-10, -15, 5, 15}, {{10, -10}, {10, 0}, {10, 10}}, {{-15, 0}}},
        PinsByHand{"Display",
                   kindDisplay,
                   "",
                   {-30, -35, 5, 35},
                   {{10, -30}, {10, -20}, {10, -10}, {10, 0}, {10, 10}, {10, 20}, {10, 30}},
                   {},
                   {35, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// The wire tool keeps its last row on the second page, and a page of
// elements of both pages connects as one circuit.
TEST(PalettePages, TheWireToolKeepsItsRowOnBothPages) {
    TempDir dir;
    // A switch from page 1 at (200, 100), then page 2's display, placed at
    // (35, 40) where its whole box lies inside the frame, whose pin a lies at
    // (x + 10, y - 30): dragged from (20, 30) to (95, 120) its anchor goes to
    // (110, 130) and pin a to (120, 100).
    SessionResult r = runSession(place(kindSwitch) + drag(30, 30, 200, 100) + turnPage() + place(kindDisplay) +
                                 drag(20, 30, 95, 120) + wire(185, 100, 120, 100) + idle());
    ASSERT_FALSE(r.stalled);
    ASSERT_EQ(r.last.elements.size(), 3u);
    EXPECT_EQ(r.last.elements[1].ox, 110);
    EXPECT_EQ(r.last.elements[1].oy, 130);
    EXPECT_EQ(r.last.elements[2].type, kindConnector);
    EXPECT_EQ(r.last.elements[1].inputs, std::vector<int>{2});
    EXPECT_EQ(pinRuleProblems(r.last), "");
}

}  // namespace
