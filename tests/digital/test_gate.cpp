/*
 * Checks where gates can be connected and clicked, what they hold when new, and how a circuit
 * computes. The geometry tests place a gate at an anchor and compare its pins and hit area with
 * tables worked out by hand. The evaluation tests wire gates with setInput and run passes: reset
 * clears each gate's flag, then the LEDs are asked, and each getOutput pulls values back through
 * its sources. A set flag means already asked in this pass, so the stored value answers; that is
 * what ends the recursion in a feedback loop and carries state from one pass to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Positive numbers go to the nearest multiple: 7 gives 5 and 8 gives 10. The negatives here
// instead drop their last digit towards zero, so -8 gives 0, not -10, and -13 gives -10.
TEST(Near5, SnapsToTheNearestMultipleOfFiveAndTruncatesNegatives) {
    const int cases[][2] = {{0, 0},   {2, 0},   {3, 5},  {7, 5},  {8, 10},    {12, 10},   {13, 15},   {17, 15},
                            {18, 20}, {25, 25}, {-3, 0}, {-8, 0}, {-13, -10}, {-20, -20}, {569, 570}, {568, 570}};
    for (auto& c : cases) EXPECT_EQ(near5(c[0]), c[1]) << "near5(" << c[0] << ")";
}

// A gate placed at anchor (ox, oy) and what it must answer. An output of (-1, -1) means the kind
// has none, and inputs may list just the outermost pins of a wide gate.
struct PinCase {
    const char* name;
    int kind, n, ox, oy;
    Point out;
    std::vector<Point> inputs;
    int left, right, top, bottom;  // hit area, inclusive
};

// Gives the caller ownership. The kind must be a valid one, because makeGate answers null for
// others and the pointer is used at once.
std::unique_ptr<Gate> make(const PinCase& c) {
    std::unique_ptr<Gate> g(makeGate(c.kind, c.n));
    g->setPosition(c.ox, c.oy);
    return g;
}

// For gates and boxes the pins stand 10 right of the anchor, 10 apart and centred on it: 5 inputs
// at y = 100 run from 80 to 120, 2 sit at 95 and 105. An inverting kind's output lies 5 further
// left, for its circle: Or5 at 155, Nor5 at 150. The hit area reaches 5 pixels left per input for
// AND but 10 for OR, so Or4 at x = 30 starts at -10 and coordinates have to stay signed.
const PinCase pinCases[] = {
    {"And2", kindAnd, 2, 100, 100, {85, 100}, {{110, 95}, {110, 105}}, 90, 105, 90, 110},
    {"And1", kindAnd, 1, 100, 100, {90, 100}, {{110, 100}}, 95, 105, 95, 105},
    {"Nand2", kindNand, 2, 100, 100, {80, 100}, {{110, 95}, {110, 105}}, 90, 105, 90, 110},
    {"Or2", kindOr, 2, 100, 100, {80, 100}, {{110, 95}, {110, 105}}, 80, 105, 90, 110},
    {"Nor2", kindNor, 2, 100, 100, {75, 100}, {{110, 95}, {110, 105}}, 80, 105, 90, 110},
    {"Or5",
     kindOr,
     5,
     200,
     100,
     {155, 100},
     {{210, 80}, {210, 90}, {210, 100}, {210, 110}, {210, 120}},
     150,
     205,
     75,
     125},
    {"Nor5", kindNor, 5, 200, 100, {150, 100}, {{210, 80}, {210, 120}}, 150, 205, 75, 125},
    {"Or4 off the left edge", kindOr, 4, 30, 30, {-5, 30}, {{40, 15}, {40, 45}}, -10, 35, 10, 50},
    {"Not", kindNot, 1, 100, 100, {90, 100}, {{115, 100}}, 98, 110, 96, 104},
    {"Switch", kindSwitch, 0, 100, 100, {85, 100}, {}, 93, 107, 93, 107},
    {"Led", kindLed, 1, 100, 100, {-1, -1}, {{100, 100}}, 85, 95, 95, 105},
    // The second page: XOR and XNOR as OR and NOR, a clock as a switch.
    {"Xor2", kindXor, 2, 100, 100, {80, 100}, {{110, 95}, {110, 105}}, 80, 105, 90, 110},
    {"Xnor2", kindXnor, 2, 100, 100, {75, 100}, {{110, 95}, {110, 105}}, 80, 105, 90, 110},
    {"Xor5",
     kindXor,
     5,
     200,
     100,
     {155, 100},
     {{210, 80}, {210, 90}, {210, 100}, {210, 110}, {210, 120}},
     150,
     205,
     75,
     125},
    {"Xnor5", kindXnor, 5, 200, 100, {150, 100}, {{210, 80}, {210, 120}}, 150, 205, 75, 125},
    {"Xor1", kindXor, 1, 100, 100, {85, 100}, {{110, 100}}, 90, 105, 95, 105},
    {"Clock", kindClock, 10, 100, 100, {85, 100}, {}, 93, 107, 93, 107},
    {"DFlipFlop", kindDFlipFlop, 0, 100, 100, {85, 100}, {{110, 95}, {110, 105}}, 90, 105, 90, 110},
    {"TFlipFlop", kindTFlipFlop, 0, 100, 100, {85, 100}, {{110, 95}, {110, 105}}, 90, 105, 90, 110},
    {"JkFlipFlop", kindJkFlipFlop, 0, 100, 100, {85, 100}, {{110, 90}, {110, 100}, {110, 110}}, 90, 105, 85, 115},
    {"Display",
     kindDisplay,
     0,
     100,
     100,
     {-1, -1},
     {{110, 70}, {110, 80}, {110, 90}, {110, 100}, {110, 110}, {110, 120}, {110, 130}},
     70,
     105,
     65,
     135},
};

TEST(Pins, OutputInputsAndHitAreaOfEveryKind) {
    for (const PinCase& c : pinCases) {
        SCOPED_TRACE(c.name);
        auto g = make(c);
        EXPECT_EQ(g->getO(), c.out);
        for (Point p : c.inputs) EXPECT_EQ(g->isInput(p), 1) << p.x << "," << p.y;
        // Neighbours of a pin are not pins.
        for (Point p : c.inputs) {
            // The sum is an int, and braces do not narrow silently, hence the cast.
            EXPECT_EQ(g->isInput(Point{int16_t(p.x + 1), p.y}), 0);
            // Pins are 10 apart, so 5 down falls halfway to the next one, or past the last.
            EXPECT_EQ(g->isInput(Point{p.x, int16_t(p.y + 5)}), 0) << "between or past pins";
        }
        // Two opposite corners must be inside, and one step beyond each side must be outside. Each
        // outside probe leaves the other coordinate in range, so a failure points at one side.
        EXPECT_EQ(g->isInside(c.left, c.top), 1);
        EXPECT_EQ(g->isInside(c.right, c.bottom), 1);
        EXPECT_EQ(g->isInside(c.left - 1, c.top), 0);
        EXPECT_EQ(g->isInside(c.right + 1, c.bottom), 0);
        EXPECT_EQ(g->isInside(c.left, c.top - 1), 0);
        EXPECT_EQ(g->isInside(c.right, c.bottom + 1), 0);
    }
}

// The pins of a flip-flop and a display differ in meaning, so a connection
// keeps which pin it arrived on: top first, as the kinds' letters run.
TEST(Pins, EachPinOfAFlipFlopOrADisplayIsKnownByItsPlaceTopFirst) {
    struct Case {
        int kind;
        std::vector<int> rows;  // the pins' y, anchor at y = 100
        const char* letters;
    };
    const Case cases[] = {{kindDFlipFlop, {95, 105}, "DC"},
                          {kindTFlipFlop, {95, 105}, "TC"},
                          {kindJkFlipFlop, {90, 100, 110}, "JCK"},
                          {kindDisplay, {70, 80, 90, 100, 110, 120, 130}, "abcdefg"}};
    for (const Case& c : cases) {
        std::unique_ptr<Gate> g(makeGate(c.kind, 0));
        g->setPosition(100, 100);
        SCOPED_TRACE(g->kind().word);
        // Letter i names pin i, so this string and the order of the pins have to change together.
        EXPECT_EQ(std::string(g->kind().pinLetters), c.letters);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(g->inputPinAt(Point{110, int16_t(c.rows[i])}), int(i));
        // Ten below the last pin is where one more would stand; the answer must be -1, not the
        // next index.
        EXPECT_EQ(g->inputPinAt(Point{110, int16_t(c.rows.back() + 10)}), -1);
        // The right row but on the box's edge, 5 short of the pin's tip at x = 110.
        EXPECT_EQ(g->inputPinAt(Point{105, int16_t(c.rows[0])}), -1);
    }
    // An index into the same order, so 1 picks the C of DC, TC and JCK.
    EXPECT_EQ(kindOf(kindDFlipFlop).clockPin, 1);
    EXPECT_EQ(kindOf(kindTFlipFlop).clockPin, 1);
    EXPECT_EQ(kindOf(kindJkFlipFlop).clockPin, 1) << "J, the clock, K";
}

TEST(Pins, SwitchHasNoInputAndAWireIsFedOnlyAtItsStart) {
    Switch s;
    s.setPosition(100, 100);
    // Neither the middle of a switch nor its own output may accept a connection.
    EXPECT_EQ(s.isInput(Point{100, 100}), 0);
    EXPECT_EQ(s.isInput(s.getO()), 0);

    Connector w;
    w.setIn(100, 50);
    w.setOut(140, 50);
    EXPECT_EQ(w.isInput(Point{100, 50}), 1);
    EXPECT_EQ(w.isInput(Point{140, 50}), 0);
    EXPECT_EQ(w.isInput(Point{120, 50}), 0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(w.getO(), (Point{140, 50}));
}

// A wire from (sx, sy) to (ex, ey), a probed point and the expected answer. The start may lie
// right of or below the end, so the box can't assume an order.
struct WireHit {
    int sx, sy, ex, ey;
    int x, y, inside;
};

TEST(Pins, WireHitAreaIsItsBoundingBoxWithAMarginOnlyWhenStraight) {
    // A level wire gets 5 pixels above and below but none past its ends: y = 55 hits, y = 56 and x
    // = 141 miss. An upright one gets them left and right. A slanted wire has no margin, yet the
    // far corner (100, 90) of its box hits although it is off the line. A wire of no length has
    // the margin both ways.
    const WireHit cases[] = {
        {100, 50, 140, 50, 120, 55, 1}, {100, 50, 140, 50, 120, 56, 0}, {100, 50, 140, 50, 141, 50, 0},
        {100, 50, 140, 50, 100, 45, 1}, {100, 90, 100, 50, 95, 50, 1},  {100, 90, 100, 50, 106, 70, 0},
        {100, 90, 100, 50, 100, 91, 0}, {140, 90, 100, 50, 100, 90, 1}, {140, 90, 100, 50, 99, 70, 0},
        {100, 50, 100, 50, 95, 45, 1},  {100, 50, 100, 50, 105, 55, 1}, {100, 50, 100, 50, 106, 50, 0},
    };
    for (const WireHit& c : cases) {
        Connector w;
        w.setIn(c.sx, c.sy);
        w.setOut(c.ex, c.ey);
        EXPECT_EQ(w.isInside(c.x, c.y), c.inside)
            << "(" << c.sx << "," << c.sy << ")-(" << c.ex << "," << c.ey << ") at " << c.x << "," << c.y;
    }
}

TEST(Construction, FieldsStartAsTheKindsSetThem) {
    // Both tables are indexed by kind code, so renumbering the kinds means reordering them.
    const int colours[] = {1, 5, 4, 9, 14, 6, 6, 12};
    const int inputs[] = {3, 3, 3, 3, 1, 1, 0, 1};
    for (int kind = 0; kind < 8; ++kind) {
        // Asks for 3 inputs each time; only the first four kinds take the number, the rest keep
        // their own.
        std::unique_ptr<Gate> g(makeGate(kind, 3));
        EXPECT_EQ(g->type, kind);
        EXPECT_EQ(g->color, colours[kind]);
        EXPECT_EQ(g->n, inputs[kind]);
        // Ten pixels of height per input: 3 inputs give 30, a kind without inputs 0.
        EXPECT_EQ(g->h, 10 * inputs[kind]);
        EXPECT_EQ(g->flag, 0);
        EXPECT_EQ(g->count, 0);
        EXPECT_EQ(g->value, 0);
    }
    // A code just past the last kind, or below zero, yields null rather than some default gate, so
    // a caller with an unchecked code must test for it.
    EXPECT_EQ(makeGate(int(allKinds().size()), 2), nullptr);
    EXPECT_EQ(makeGate(-1, 2), nullptr);
}

// The second page's kinds: an XOR takes its number of inputs as a gate, a
// clock keeps its half period as its number, the flip-flops and the display
// have their own; each draws in a colour no other kind of the page has.
TEST(Construction, TheSecondPagesKindsTakeTheirNumbersAndColours) {
    // asked is the number handed to makeGate and n the one the gate keeps: a D flip-flop asked for
    // 9 still has 2.
    struct Case {
        int kind, asked, n, colour;
    };
    const Case cases[] = {{kindXor, 3, 3, 3},       {kindXnor, 4, 4, 11},     {kindClock, 25, 25, 10},
                          {kindDFlipFlop, 9, 2, 7}, {kindTFlipFlop, 9, 2, 7}, {kindJkFlipFlop, 9, 3, 7},
                          {kindDisplay, 9, 7, 2}};
    for (const Case& c : cases) {
        std::unique_ptr<Gate> g(makeGate(c.kind, c.asked));
        EXPECT_EQ(g->type, c.kind);
        EXPECT_EQ(g->n, c.n) << g->kind().word;
        EXPECT_EQ(g->color, c.colour) << g->kind().word;
        EXPECT_EQ(g->value, 0) << "Q starts at 0, a clock off, a display dark";
        // Starts at -1, which differs from both signal levels, 0 and 1.
        EXPECT_EQ(g->clockSeen, -1);
    }
}

// A little circuit wired by hand, evaluated pass by pass as run mode does.
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(nullptr); }

    // Builds a gate that the fixture owns and returns a plain pointer for wiring. The pointer
    // stays good while the vector grows, because only the unique_ptr moves, not the gate.
    template <typename T, typename... A>
    T* add(A... a) {
        auto* g = new T(a...);
        all.emplace_back(g);
        return g;
    }

    // Every flag must be cleared before the first LED is asked. Resetting between LEDs would
    // evaluate a shared source twice and step a feedback loop more than once per pass.
    void pass(const std::vector<Led*>& leds) {
        for (auto& g : all) g->reset();
        for (Led* l : leds) l->getOutput();
    }

    std::vector<std::unique_ptr<Gate>> all;
};

// Counts how often it is asked, passing on its input.
class Probe : public Connector {
public:
    int getOutput() override {
        // Has to look at the flag before the base call, which sets it. A request that finds it set
        // is answered from the stored value and isn't counted.
        if (flag == 0) ++evaluations;
        return Connector::getOutput();
    }
    int evaluations = 0;
};

TEST_F(Evaluation, GatesCombineTheirConnectedInputsOnly) {
    struct Case {
        int kind;
        int a, b;
        int expected;
    };
    const Case cases[] = {
        {kindAnd, 1, 1, 1}, {kindAnd, 1, 0, 0}, {kindNand, 1, 1, 0}, {kindNand, 0, 1, 1},
        {kindOr, 0, 0, 0},  {kindOr, 0, 1, 1},  {kindNor, 0, 0, 1},  {kindNor, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Gate> g(makeGate(c.kind, 2));
        Switch a, b;
        // A switch starts at 0, so one toggle makes it 1.
        if (c.a) a.toggle();
        if (c.b) b.toggle();
        g->setInput(&a);
        g->setInput(&b);
        EXPECT_EQ(g->getOutput(), c.expected) << "kind " << c.kind << " " << c.a << c.b;
    }
    // Nothing connected: the start value, inverted for the inverting kinds.
    const int unconnected[] = {1, 0, 0, 1, 0};
    // AND starts from 1 and OR from 0, the values that leave a combination unchanged; NAND and NOR
    // invert these to 0 and 1. NOT inverts the 1 that an open wire gives.
    for (int kind = 0; kind <= kindNot; ++kind) {
        std::unique_ptr<Gate> g(makeGate(kind, 2));
        EXPECT_EQ(g->getOutput(), unconnected[kind]) << "kind " << kind;
    }
    Connector fedByNothing;
    EXPECT_EQ(fedByNothing.getOutput(), 1);
}

// With both switches off each NOR depends on the other. After set, q holds 1; once set is
// released, qBar finds q already flagged, reads that old 1 and gives 0, so q computes 1 again.
// This works only while reset leaves value alone.
TEST_F(Evaluation, CrossCoupledNorLatchHoldsWhatItWasSetTo) {
    auto* set = add<Switch>();
    auto* resetSw = add<Switch>();
    auto* q = add<Nor>(2);
    auto* qBar = add<Nor>(2);
    auto* led = add<Led>();
    q->setInput(resetSw);
    q->setInput(qBar);
    qBar->setInput(set);
    qBar->setInput(q);
    led->setInput(q);
    // Repeated passes show the state is stable and not just right once.
    for (int i = 0; i < 4; ++i) pass({led});
    EXPECT_EQ(led->value, 0);
    set->toggle();
    for (int i = 0; i < 4; ++i) pass({led});
    EXPECT_EQ(led->value, 1);
    set->toggle();
    for (int i = 0; i < 6; ++i) {
        pass({led});
        EXPECT_EQ(led->value, 1) << "pass " << i << " after releasing set";
    }
    resetSw->toggle();
    for (int i = 0; i < 4; ++i) pass({led});
    resetSw->toggle();
    for (int i = 0; i < 6; ++i) {
        pass({led});
        EXPECT_EQ(led->value, 0) << "pass " << i << " after releasing reset";
    }
}

// In the first pass the inverter marks itself, asks the loop wire, and the wire gets the
// inverter's stored 0 back, so the result is 1. The next pass reads that 1 and gives 0. If the
// flag were set only after asking the inputs, the recursion would never end.
TEST_F(Evaluation, NotFedBackToItselfTogglesOncePerPass) {
    auto* inv = add<Not>();
    auto* loop = add<Connector>();
    auto* toLed = add<Connector>();
    auto* led = add<Led>();
    loop->setInput(inv);
    inv->setInput(loop);
    toLed->setInput(inv);
    led->setInput(toLed);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        pass({led});
        seen.push_back(led->value);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

TEST_F(Evaluation, ASourceFeedingSeveralIsEvaluatedOncePerPass) {
    auto* s = add<Switch>();
    auto* probe = add<Probe>();
    auto* a = add<Connector>();
    auto* b = add<Connector>();
    auto* l1 = add<Led>();
    auto* l2 = add<Led>();
    probe->setInput(s);
    a->setInput(probe);
    b->setInput(probe);
    l1->setInput(a);
    l2->setInput(b);
    s->toggle();
    pass({l1, l2});
    EXPECT_EQ(probe->evaluations, 1);
    EXPECT_EQ(l1->value, 1);
    EXPECT_EQ(l2->value, 1);
    // The new pass clears the flag, so the count reaches 2: a value is kept for one pass, not for
    // good.
    pass({l1, l2});
    EXPECT_EQ(probe->evaluations, 2);
}

TEST_F(Evaluation, ShortCutLeavesLaterInputsUnaskedButStillReachable) {
    auto* zero = add<Switch>();
    auto* probe = add<Probe>();
    auto* gate = add<And>(2);
    auto* l1 = add<Led>();
    auto* l2 = add<Led>();
    // The order of connecting matters: the 0 comes first and settles the AND before the probe's
    // turn.
    gate->setInput(zero);
    gate->setInput(probe);
    l1->setInput(gate);
    l2->setInput(probe);
    pass({l1, l2});
    EXPECT_EQ(probe->evaluations, 1) << "asked through the second LED only";
    EXPECT_EQ(l1->value, 0);
    // The probe has no source, so it passes on the 1 of an open wire.
    EXPECT_EQ(l2->value, 1);
}

TEST_F(Evaluation, SwitchAnswersItsStateWhateverItsMarker) {
    Switch s;
    // In other gates a set flag means answer from the stored result; a switch gives its current
    // state, so a toggle shows at once, even in mid-pass.
    s.flag = 1;
    EXPECT_EQ(s.getOutput(), 0);
    s.toggle();
    EXPECT_EQ(s.getOutput(), 1);
    s.flag = 0;
    EXPECT_EQ(s.getOutput(), 1);
    EXPECT_EQ(s.flag, 0) << "a switch never marks itself";
    s.toggle();
    EXPECT_EQ(s.getOutput(), 0);
}

TEST_F(Evaluation, ResetAndResetConnTouchOnlyTheirField) {
    Switch s;
    s.toggle();
    Connector w;
    w.setInput(&s);
    EXPECT_EQ(w.getOutput(), 1);
    // Clears the flag but keeps the value, which feedback loops read in the next pass.
    w.reset();
    EXPECT_EQ(w.flag, 0);
    EXPECT_EQ(w.value, 1);
    w.flag = 1;
    // Drops the connections by setting count to 0; flag and value stay as they were.
    w.resetConn();
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(w.flag, 1);
    EXPECT_EQ(w.value, 1);
}

TEST_F(Evaluation, InputListKeepsEverySourcePastTwenty) {
    // Built for 2 inputs but given 25 sources: n shapes the figure and does not limit the list.
    Or gate(2);
    std::vector<std::unique_ptr<Switch>> sources;
    for (int i = 0; i < 25; ++i) {
        sources.emplace_back(new Switch());
        gate.setInput(sources.back().get());
    }
    // Only the last source is on, so the OR must get past 24 zeros to answer 1.
    sources.back()->toggle();
    EXPECT_EQ(gate.count, 25);
    EXPECT_EQ(gate.getOutput(), 1) << "the 25th source still counts";
    gate.resetConn();
    gate.setInput(sources[0].get());
    EXPECT_EQ(gate.count, 1);
    // Without this the gate would still answer the stored 1. With it the answer is 0, since the
    // one source left is off and the 25th no longer counts.
    gate.reset();
    EXPECT_EQ(gate.getOutput(), 0);
}

// Evaluating computes values only: run mode paints the lamps afterwards,
// so a circuit can be evaluated without touching the screen.
TEST_F(Evaluation, AnLedAnswersWithoutDrawingAndAskedTwiceFromItsValue) {
    Led led;
    led.setPosition(100, 100);
    Switch s;
    s.toggle();
    led.setInput(&s);
    // A marker in the middle of the disc. Colour 3 is neither the lit 14 nor the dark 0, so
    // painting either state would show.
    putpixel(90, 100, 3);
    EXPECT_EQ(led.getOutput(), 1);
    EXPECT_EQ(getpixel(90, 100), 3) << "the disc is not painted by evaluating";
    // The switch changes in mid-pass, but the LED is already flagged and keeps its 1 until reset.
    s.toggle();
    EXPECT_EQ(led.getOutput(), 1) << "answers from value";
    led.reset();
    EXPECT_EQ(led.getOutput(), 0) << "a new pass asks the switch again";
    EXPECT_EQ(getpixel(90, 100), 3);
}

}  // namespace
