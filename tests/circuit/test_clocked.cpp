// How the second page's kinds compute in the evaluation passes: XOR and
// XNOR by parity over their driven pins, a display segment by segment, the
// flip-flops on a rising edge of their clock input between passes, all at
// once, and the clocks by the run's time.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/evaluation.h"
#include "support/load_text.h"
#include "tool/sketch.h"

namespace {

// The circuit of a sketch, connected as rewire connects it.
struct Built {
    Circuit circuit;
    explicit Built(const Sketch& s) {
        LoadReport r = loadText(s.text(), circuit);
        EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
        circuit.connect();
    }
    Gate& at(int k) { return *circuit.cktStore[k]; }
    void set(int sw, int value) { circuit.switchStore[sw]->value = int16_t(value); }
    bool settled() { return passesUntilSettled(circuit, 4 * circuit.cktcount + 4); }
};

// An XOR or XNOR of n pins at (300, 250) with a switch on each pin listed
// in `driven`, and an LED on its output. The switches come first, in the
// order of `driven`.
Sketch parityGate(int kind, int n, const std::vector<int>& driven) {
    Sketch s;
    const int x = 300, y = 250;
    const int h = 10 * n;
    for (int pin : driven) s.sw(x + 25, y - h / 2 + 10 * pin + 5);
    const Pins g = s.gate(kind, x, y, n);
    s.led(g.out.x, g.out.y);
    return s;
}

TEST(Parity, XorAndXnorGiveTheParityOfTheirDrivenPinsFromOneToTwentyInputs) {
    std::mt19937 rng(23);
    for (int kind : {kindXor, kindXnor})
        for (int n = 1; n <= 20; ++n) {
            std::vector<int> all;
            for (int i = 0; i < n; ++i) all.push_back(i);
            Built b(parityGate(kind, n, all));
            std::vector<uint32_t> rows = {0, (1u << n) - 1};
            for (int i = 0; i < n; ++i) rows.push_back(1u << i);
            for (int r = 0; r < 20; ++r) rows.push_back(rng() & ((1u << n) - 1));
            for (uint32_t row : rows) {
                for (int i = 0; i < n; ++i) b.set(i, row >> i & 1);
                ASSERT_TRUE(b.settled());
                const int odd = std::popcount(row) & 1;
                EXPECT_EQ(b.circuit.ledStore[0]->value, kind == kindXor ? odd : 1 - odd)
                    << kindOf(kind).word << " of " << n << " inputs at " << row;
            }
        }
}

TEST(Parity, OnlyDrivenPinsCountAndAPinWithTwoDriversReadsOneWhenEitherIs) {
    // Pins 0, 2 and 4 of five driven: the open ones take no part.
    Built five(parityGate(kindXor, 5, {0, 2, 4}));
    for (uint32_t row = 0; row < 8; ++row) {
        for (int i = 0; i < 3; ++i) five.set(i, row >> i & 1);
        ASSERT_TRUE(five.settled());
        EXPECT_EQ(five.circuit.ledStore[0]->value, std::popcount(row) & 1) << row;
    }
    // None driven: XOR 0, XNOR 1.
    for (int kind : {kindXor, kindXnor}) {
        Built none(parityGate(kind, 2, {}));
        ASSERT_TRUE(none.settled());
        EXPECT_EQ(none.circuit.ledStore[0]->value, kind == kindXor ? 0 : 1);
    }
    // Two switches on pin 0 and none on pin 1: the pin is 1 once, however
    // many of its drivers are, so the XOR gives 1 with both on.
    Built two(parityGate(kindXor, 2, {0, 0}));
    for (int a : {0, 1})
        for (int c : {0, 1}) {
            two.set(0, a);
            two.set(1, c);
            ASSERT_TRUE(two.settled());
            EXPECT_EQ(two.circuit.ledStore[0]->value, a | c) << a << c;
        }
}

TEST(Display, EachSegmentIsLitWhileItsPinIsOne) {
    Sketch s;
    const Pins d = s.display(200, 200);
    for (int seg : {0, 2, 6}) s.sw(d.in[std::size_t(seg)].x + 15, d.in[std::size_t(seg)].y);
    Built b(s);
    for (uint32_t row = 0; row < 8; ++row) {
        for (int i = 0; i < 3; ++i) b.set(i, row >> i & 1);
        ASSERT_TRUE(b.settled());
        const int want = int((row & 1) | (row >> 1 & 1) << 2 | (row >> 2 & 1) << 6);
        EXPECT_EQ(b.at(0).value, want) << row;
        EXPECT_EQ(segmentLit(b.at(0).value, 2), int(row >> 1 & 1));
    }
}

// A flip-flop at (200, 200) with a switch on each pin, top first; its Q on
// an LED.
Sketch flipFlopWithSwitches(int kind) {
    Sketch s;
    const Pins f = s.flipFlop(kind, 200, 200);
    for (Point p : f.in) s.sw(p.x + 15, p.y);
    s.led(f.out.x, f.out.y);
    return s;
}

struct Step {
    std::vector<int> pins;  // the switches, top pin first
    int q;                  // Q after the pass
};

struct Rule {
    const char* name;
    int kind;
    std::vector<Step> steps;
};

TEST(FlipFlops, EachTakesItsRuleOnARisingEdgeOfItsClockAndOnlyThen) {
    const Rule rules[] = {
        // The clock high at the first pass is no edge: no pass saw it low.
        {"D",
         kindDFlipFlop,
         {{{1, 1}, 0}, {{1, 0}, 0}, {{1, 1}, 1}, {{0, 1}, 1}, {{0, 0}, 1}, {{0, 1}, 0}, {{1, 1}, 0}}},
        {"T",
         kindTFlipFlop,
         {{{1, 0}, 0}, {{1, 1}, 1}, {{1, 0}, 1}, {{1, 1}, 0}, {{0, 0}, 0}, {{0, 1}, 0}, {{1, 1}, 0}}},
        // J, the clock, K: 10 sets, 00 holds, 01 resets, 11 toggles.
        {"JK",
         kindJkFlipFlop,
         {{{0, 0, 0}, 0},
          {{1, 1, 0}, 1},
          {{0, 0, 0}, 1},
          {{0, 1, 0}, 1},
          {{0, 0, 1}, 1},
          {{0, 1, 1}, 0},
          {{1, 0, 1}, 0},
          {{1, 1, 1}, 1},
          {{1, 0, 1}, 1},
          {{1, 1, 1}, 0}}},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.name);
        Built b(flipFlopWithSwitches(r.kind));
        Gate& f = b.at(0);
        for (std::size_t i = 0; i < r.steps.size(); ++i) {
            for (std::size_t p = 0; p < r.steps[i].pins.size(); ++p) b.set(int(p), r.steps[i].pins[p]);
            evaluationPass(b.circuit);
            EXPECT_EQ(f.value, r.steps[i].q) << "step " << i;
            evaluationPass(b.circuit);
            EXPECT_EQ(f.value, r.steps[i].q) << "a second pass on the same levels changes nothing, step " << i;
        }
    }
}

TEST(FlipFlops, AnOpenPinReadsZeroAndAnOpenClockNeverRises) {
    Sketch s;
    const Pins t = s.flipFlop(kindTFlipFlop, 200, 200);
    s.sw(t.in[1].x + 15, t.in[1].y);  // the clock only
    const Pins d = s.flipFlop(kindDFlipFlop, 200, 300);
    s.sw(d.in[0].x + 15, d.in[0].y);  // D only
    Built b(s);
    b.set(1, 1);
    for (int clock : {0, 1, 0, 1}) {
        b.set(0, clock);
        evaluationPass(b.circuit);
        EXPECT_EQ(b.at(0).value, 0) << "T open: no toggle";
        EXPECT_EQ(b.at(2).value, 0) << "the clock open: no edge";
    }
}

// Pulses a clock switch: low, settled; high, settled; low, settled.
void pulse(Built& b, int clockSwitch) {
    for (int level : {0, 1, 0}) {
        b.set(clockSwitch, level);
        ASSERT_TRUE(b.settled());
    }
}

TEST(FlipFlops, AFourStageShiftRegisterMovesOnePlacePerPulse) {
    // IN at the first stage's D; stage 0 feeds stage 1 pin on pin, the
    // others by a wire; CLK on every clock input by wires from one switch.
    Sketch s;
    const Pins f0 = s.flipFlop(kindDFlipFlop, 400, 200);
    const Pins f1 = s.flipFlop(kindDFlipFlop, 375, 205);  // its D pin on Q0
    const Pins f2 = s.flipFlop(kindDFlipFlop, 300, 200);
    const Pins f3 = s.flipFlop(kindDFlipFlop, 220, 200);
    ASSERT_EQ(f1.in[0], f0.out);
    s.wire(f1.out, f2.in[0]);
    s.wire(f2.out, f3.in[0]);
    s.sw(f0.in[0].x + 15, f0.in[0].y);  // IN, switch 0
    const Pins clk = s.sw(480, 300);    // CLK, switch 1
    for (const Pins* f : {&f0, &f1, &f2, &f3}) s.wire(clk.out, f->in[1]);
    Built b(s);
    const int qs[] = {0, 1, 2, 3};
    auto state = [&] {
        std::string q;
        for (int k : qs) q += char('0' + b.at(k).value);
        return q;
    };
    ASSERT_TRUE(b.settled());
    const char* expected[] = {"1000", "0100", "0010", "0001", "0000"};
    for (int i = 0; i < 5; ++i) {
        b.set(0, i == 0 ? 1 : 0);
        pulse(b, 1);
        EXPECT_EQ(state(), expected[i]) << "after pulse " << i + 1;
    }
}

TEST(FlipFlops, ALoopThroughAFlipFlopSettlesAndCountsWithoutAnLed) {
    // D = not Q: a toggle, with no LED anywhere.
    Sketch s;
    const Pins f = s.flipFlop(kindDFlipFlop, 300, 200);
    const Pins n = s.gate(kindNot, 250, 160);
    s.wire(f.out, n.in[0]);
    s.wire(n.out, f.in[0]);
    const Pins clk = s.sw(400, 205);
    s.wire(clk.out, f.in[1]);
    Built b(s);
    ASSERT_EQ(b.circuit.ledcount, 0);
    ASSERT_TRUE(b.settled()) << "a loop through a flip-flop settles";
    for (int i = 1; i <= 5; ++i) {
        pulse(b, 0);
        EXPECT_EQ(b.at(0).value, i % 2) << "pulse " << i;
    }
}

// A 4-bit counter: T flip-flops F0..F3, T0 from the switch EN, T(i+1) the
// AND of EN and Q0..Qi, every clock input on one clock of half period
// `tenths`; Q0..Q3 on LEDs.
Sketch counter(int tenths) {
    Sketch s;
    const Pins clk = s.clock(560, 300, tenths);
    const Pins en = s.sw(560, 100);
    Point carry = en.out;
    for (int i = 0; i < 4; ++i) {
        const int x = 480 - 120 * i;
        const Pins f = s.flipFlop(kindTFlipFlop, x, 200);
        s.wire(clk.out, f.in[1]);
        s.wire(carry, f.in[0]);
        s.led(f.out.x, f.out.y);
        if (i == 3) break;
        const Pins a = s.gate(kindAnd, x - 40, 140);
        s.wire(carry, a.in[0]);
        s.wire(f.out, a.in[1]);
        carry = a.out;
    }
    return s;
}

int countShown(Built& b) {
    int count = 0;
    for (int i = 0; i < 4; ++i) count |= b.circuit.ledStore[i]->value << i;
    return count;
}

TEST(Clocks, ACounterOfTFlipFlopsCountsEachRisingEdgeOfItsClock) {
    Built b(counter(1));
    startRun(b.circuit);
    b.set(1, 1);  // EN
    RunTime time{5000, 5000};
    ASSERT_EQ(runClocks(b.circuit, time, 5000), 5100);
    evaluationPass(b.circuit);
    EXPECT_EQ(countShown(b), 0);
    // Rising edges at 100, 300, 500, ... ms from Run.
    for (int step = 1; step <= 20; ++step) {
        const long long now = 5000 + 200 * step;
        EXPECT_EQ(runClocks(b.circuit, time, now), now + 100);
        evaluationPass(b.circuit);
        EXPECT_EQ(countShown(b), step % 16) << "at " << now - 5000 << " ms";
    }
    // Many turns in one call count the same.
    runClocks(b.circuit, time, 5000 + 200 * 20 + 1600);
    evaluationPass(b.circuit);
    EXPECT_EQ(countShown(b), (20 + 8) % 16);
}

TEST(Clocks, TurnByTheirOwnHalfPeriodsAndByHand) {
    Sketch s;
    s.clock(300, 100, 2);  // 200 ms
    s.clock(300, 200, 3);  // 300 ms
    s.clock(300, 300, 0);  // by hand only
    s.sw(300, 400);
    Built b(s);
    for (int i = 0; i < 4; ++i) b.set(i, 1);
    startRun(b.circuit);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.circuit.switchStore[i]->value, 0) << "every clock starts at 0";
    EXPECT_EQ(b.circuit.switchStore[3]->value, 1) << "a switch keeps its state";
    RunTime time{1000, 1000};
    struct At {
        long long now, next;
        const char* levels;
    };
    const At steps[] = {{1199, 1200, "0000"}, {1200, 1300, "1000"}, {1300, 1400, "1100"},
                        {1650, 1800, "1000"}, {1800, 1900, "0000"}, {2000, 2200, "1100"}};
    for (const At& a : steps) {
        EXPECT_EQ(runClocks(b.circuit, time, a.now), a.next) << a.now;
        std::string levels;
        for (int i = 0; i < 3; ++i) levels += char('0' + b.circuit.switchStore[i]->value);
        EXPECT_EQ(levels + "0", a.levels) << "at " << a.now;
    }
    turnEveryClock(b.circuit);
    EXPECT_EQ(b.circuit.switchStore[0]->value, 0);
    EXPECT_EQ(b.circuit.switchStore[2]->value, 1) << "a clock by hand turns with the others";
    EXPECT_EQ(b.circuit.switchStore[3]->value, 1) << "a switch does not";
}

TEST(Clocks, NoneTurningByItselfAsksForNoTimeAndALongWaitIsCutShort) {
    Sketch s;
    s.clock(300, 100, 0);
    Built byHand(s);
    RunTime t{0, 0};
    EXPECT_EQ(runClocks(byHand.circuit, t, 100000), -1);
    EXPECT_EQ(t.done, 100000);

    Sketch fast;
    fast.clock(300, 100, 1);
    Built b(fast);
    RunTime time{0, 0};
    const long long far = 100LL * (mostTurnsAtOnce + 5);
    EXPECT_EQ(runClocks(b.circuit, time, far), far + 100);
    EXPECT_EQ(time.done, far) << "the turns beyond the most at once pass without being made";
    EXPECT_EQ(b.circuit.switchStore[0]->value, mostTurnsAtOnce % 2);
}

TEST(Clocks, RunStartsEveryFlipFlopAtZeroWithNoEdgeSeen) {
    Built b(flipFlopWithSwitches(kindDFlipFlop));
    b.set(0, 1);
    for (int clock : {0, 1}) {
        b.set(1, clock);
        evaluationPass(b.circuit);
    }
    ASSERT_EQ(b.at(0).value, 1);
    startRun(b.circuit);
    EXPECT_EQ(b.at(0).value, 0);
    EXPECT_EQ(b.at(0).clockSeen, -1);
    evaluationPass(b.circuit);
    EXPECT_EQ(b.at(0).value, 0) << "the clock high at Run is no edge";
}

}  // namespace
