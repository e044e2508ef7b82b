// The circuit check on one small fixture per finding, and its silence on
// circuits drawn right.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/circuit_check.h"
#include "circuit/circuit_text.h"
#include "support/load_text.h"
#include "tool/circuits.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller has to test for
// that.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the sketch through its text form and the loader, then connects it, which the check expects
// to be done. A loader warning fails the test, as the fixture itself would then be wrong; the
// message is built only on failure, so front() is not called on an empty list.
Circuit loaded(const Sketch& s) {
    Circuit c;
    const LoadReport report = loadText(s.text(), c);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    c.connect();
    return c;
}

// What one CheckWarning must hold. The place and both texts are compared exactly, so a change of
// wording in the check has to be made here too.
struct Finding {
    CheckWarning::Kind kind;
    int x, y;
    const char* text;
    const char* brief;  // the same in a few words
};

// The circuit is given as a function, so a sketch is built only when its turn comes. An empty list
// of findings demands silence.
struct Fixture {
    const char* what;
    Sketch (*circuit)();
    std::vector<Finding> findings;  // all of them, in order
};

// A switch into an LED: nothing to say.
Sketch lamp() {
    Sketch s;
    // The switch at (300, 100) has its output at (285, 100). The LED is put on that very point,
    // and pins that meet are joined without a wire.
    Point a = s.sw(300, 100).out;
    s.led(a.x, a.y);
    return s;
}

// Signals run from right to left: this gate at x 200 has its inputs at 210, and the LED sits on
// its output. Only the first input is wired, so the finding is about input 2, at (210, 105).
Sketch andWithOpenPin() {
    Sketch s;
    Point a = s.sw(300, 100).out;
    Pins g = s.gate(kindAnd, 200, 100);
    s.wire(a, g.in[0]);
    s.led(g.out.x, g.out.y);
    return s;
}

// With every input open the gate gets one finding for all of them, not one for each pin.
Sketch norFedByNothing() {
    Sketch s;
    Pins g = s.gate(kindNor, 200, 100, 3);
    s.led(g.out.x, g.out.y);
    return s;
}

// The switch and LED are in order, so both findings come from the wire. Its ends are judged apart:
// a loose start means that nothing drives the wire, a loose end that it drives nothing.
Sketch looseWire() {
    Sketch s;
    Point a = s.sw(300, 100).out;
    s.led(a.x, a.y);
    s.wire(Point{250, 200}, Point{200, 200});
    return s;
}

// Each switch has an LED of its own, so neither counts as unused and the joining wire is the only
// finding. It is placed at the wire's end, (285, 150).
Sketch twoOutputsJoined() {
    Sketch s;
    Point a = s.sw(300, 100).out, b = s.sw(300, 150).out;
    s.led(a.x, a.y);
    s.led(b.x, b.y);
    s.wire(a, b);
    return s;
}

// Only the LED at the wire's start is reported as undriven. The one at its end gets the 1 that an
// undriven wire passes on, so the second finding is about the wire.
Sketch twoInputsJoined() {
    Sketch s;
    s.led(150, 150);
    s.wire(Point{150, 150}, Point{100, 150});
    s.led(100, 150);
    return s;
}

// The added gate touches nothing on either side and so gives two findings, the open input before
// the unused output.
Sketch unusedGate() {
    Sketch s = lamp();
    s.gate(kindNot, 200, 300);
    return s;
}

// A switch that drives nothing has a kind of its own, unusedSwitch, where a gate gets
// unusedOutput.
Sketch lonelySwitch() {
    Sketch s;
    Point a = s.sw(300, 100).out;
    s.led(a.x, a.y);
    s.sw(300, 200);
    return s;
}

// The second switch shares its output point with the first and so reaches the same LED, and the
// doubled wire has the same two ends. Each pair must give the overlap alone, with no word of
// joined outputs or an unused switch.
Sketch stacked() {
    Sketch s;
    Point a = s.sw(300, 100).out;
    s.led(a.x, a.y);
    s.sw(300, 100);
    Point b = s.sw(300, 200).out;
    s.wire(b, Point{150, 300});
    s.wire(b, Point{150, 300});
    s.led(150, 300);
    return s;
}

// Elements are numbered from 1 in the order they are drawn: 1 and 2 are the first switch and its
// LED, 3 and 4 the second pair. The LED A is reported because it repeats the name of the switch,
// S2 because it reads as a position and 12 because it reads as a number.
Sketch namesClash() {
    Sketch s;
    Point a = s.sw(300, 100).out;
    s.led(a.x, a.y);
    Point b = s.sw(300, 200).out;
    s.led(b.x, b.y);
    s.name(1, "A");
    s.name(2, "A");
    s.name(3, "S2");
    s.name(4, "12");
    return s;
}

// Three inversions round the loop leave no steady value, so this one must be reported.
Sketch ring() { return notRing(); }

// Two NORs invert twice round the loop, so it can hold a value, and the check must stay silent.
Sketch latch() { return norLatch(true); }

Sketch latchWithInverter() {
    // A NOT gate added to one side of the latch makes the loop odd.
    Sketch s;
    Point set = s.sw(540, 100).out, reset = s.sw(540, 200).out;
    Pins q = s.gate(kindNor, 300, 100), notQ = s.gate(kindNor, 300, 200), inv = s.gate(kindNot, 400, 150);
    s.wire(reset, q.in[0]);
    // The loop runs from q to notQ, through the inverter and back to q, which makes three
    // inversions. One finding stands for the whole loop, placed at the upper NOR.
    s.wire(notQ.out, inv.in[0]);
    s.wire(inv.out, q.in[1]);
    s.wire(set, notQ.in[0]);
    s.wire(q.out, notQ.in[1]);
    s.led(q.out.x, q.out.y);
    s.led(notQ.out.x, notQ.out.y);
    return s;
}

// A D flip-flop with D on a switch and nothing on its clock input.
Sketch flipFlopWithoutClock() {
    Sketch s;
    Pins f = s.flipFlop(kindDFlipFlop, 200, 100);
    // An element's output lies 15 to the left of its own place, so a switch at the pin's x plus 15
    // has its output right on the pin. The fixtures below place their switches and clocks in the
    // same way.
    Point d = s.sw(f.in[0].x + 15, f.in[0].y).out;
    (void)d;
    s.led(f.out.x, f.out.y);
    return s;
}

// A JK flip-flop with J on a switch, its clock on a clock and K open.
Sketch jkWithOpenK() {
    Sketch s;
    // The inputs come in the order J, clock, K. The last one is left alone, and the finding has to
    // name it K and say that it reads 0.
    Pins f = s.flipFlop(kindJkFlipFlop, 200, 100);
    s.sw(f.in[0].x + 15, f.in[0].y);
    s.clock(f.in[1].x + 15, f.in[1].y, 5);
    s.led(f.out.x, f.out.y);
    return s;
}

// A display named H with segments a to f on switches and g open, and one
// named D with none.
Sketch displaysWithOpenSegments() {
    Sketch s;
    Pins h = s.display(200, 200);
    // Inputs 0 to 5 are segments a to f, so only g, input 6, stays open. The six switches become
    // elements 2 to 7, which is why the second display is number 8 below. It gets one finding for
    // the whole display, not seven.
    for (int i = 0; i < 6; ++i) s.sw(h.in[std::size_t(i)].x + 15, h.in[std::size_t(i)].y);
    s.display(400, 200);
    s.name(1, "H");
    s.name(8, "D");
    return s;
}

// D = not Q, clocked: the loop runs through the flip-flop, which holds it.
Sketch toggleThroughAFlipFlop() {
    Sketch s;
    Pins f = s.flipFlop(kindDFlipFlop, 300, 200);
    // A single inversion is an odd number, so this loop would be reported as oscillating if the
    // check followed signals through a flip-flop. Q changes only at a clock edge, so it must not
    // be.
    Pins n = s.gate(kindNot, 250, 160);
    s.wire(f.out, n.in[0]);
    s.wire(n.out, f.in[0]);
    s.clock(f.in[1].x + 15, f.in[1].y, 5);
    s.led(f.out.x, f.out.y);
    return s;
}

// An XOR whose output comes back to its upper pin; a switch on the other.
Sketch xorInALoop() {
    Sketch s;
    Pins x = s.gate(kindXor, 200, 100);
    s.sw(x.in[1].x + 15, x.in[1].y);
    // The way back is two wires that meet at (180, 60), where there is no element. Wire ends that
    // touch each other are joined and are not reported as loose. The XOR inverts only while the
    // switch gives 1, which is why the finding says that it can keep changing.
    s.wire(x.out, Point{180, 60});
    s.wire(Point{180, 60}, x.in[0]);
    s.led(x.out.x, x.out.y);
    return s;
}

// A D flip-flop clocked by the AND of a clock and an enable switch.
Sketch gatedClock() {
    Sketch s;
    Pins f = s.flipFlop(kindDFlipFlop, 200, 100);
    s.sw(f.in[0].x + 15, f.in[0].y);
    // The gate stands between the clock and the flip-flop, and its output reaches the clock input
    // by two wires that meet at (260, 105). The finding has to look back past both of them to name
    // the AND gate.
    Pins g = s.gate(kindAnd, 300, 200);
    s.clock(g.in[0].x + 15, g.in[0].y, 5);
    s.sw(g.in[1].x + 15, g.in[1].y);
    s.wire(g.out, Point{260, 105});
    s.wire(Point{260, 105}, f.in[1]);
    s.led(f.out.x, f.out.y);
    return s;
}

// The NOR latch with a D flip-flop clocked beside it, taking its Q.
Sketch latchBesideAFlipFlop() {
    // The latch alone gives no finding, as the fixture before shows. Beside a flip-flop the same
    // loop is reported, because its value is then a state that the state table does not show.
    Sketch s = norLatch(true);
    Pins f = s.flipFlop(kindDFlipFlop, 150, 350);
    s.clock(f.in[1].x + 15, f.in[1].y, 5);
    s.wire(Point{275, 100}, f.in[0]);  // from Q, the upper NOR's output
    s.led(f.out.x, f.out.y);
    return s;
}

using K = CheckWarning;

TEST(CircuitCheck, EachFindingOnASmallFixtureAndNothingElse) {
    // The order within each list counts, as findings are compared by position.
    const Fixture fixtures[] = {
        {"a lamp", lamp, {}},
        {"an AND with an open pin",
         andWithOpenPin,
         {{K::undrivenInput, 210, 105,
           "nothing drives the input at (210, 105) of the AND gate at (200, 100): the gate works on its other inputs "
           "alone, as if this one were not there",
           "nothing drives input 2 of the AND at (200, 100)"}}},
        {"a NOR fed by nothing",
         norFedByNothing,
         {{K::undrivenInput, 210, 90,
           "nothing drives any input of the NOR gate at (200, 100): with no input it "
           "always gives 1",
           "nothing drives any input of the NOR at (200, 100)"}}},
        {"a wire on no pin",
         looseWire,
         {{K::looseWireEnd, 250, 200,
           "the start of the wire from (250, 200) to (200, 200) touches no pin: nothing drives the wire, so it "
           "passes on 1",
           "the start of the wire from (250, 200) to (200, 200) touches no pin"},
          {K::looseWireEnd, 200, 200,
           "the end of the wire from (250, 200) to (200, 200) touches no pin: it drives "
           "nothing",
           "the end of the wire from (250, 200) to (200, 200) touches no pin"}}},
        {"two switches joined",
         twoOutputsJoined,
         {{K::outputsJoined, 285, 150,
           "the wire from (285, 100) to (285, 150) joins two outputs, of the switch at (300, 100) and of the switch "
           "at (300, 150): a signal flows only from an output into an input",
           "the wire from (285, 100) to (285, 150) joins two outputs"}}},
        {"two LED pins joined",
         twoInputsJoined,
         {{K::undrivenInput, 150, 150, "nothing drives the LED at (150, 150): it stays off",
           "nothing drives the LED at (150, 150)"},
          {K::inputsJoined, 150, 150,
           "the wire from (150, 150) to (100, 150) joins two inputs and nothing drives it: it passes on 1 to the "
           "input at its end",
           "the wire from (150, 150) to (100, 150) joins two inputs"}}},
        {"a NOT whose output is used by nothing",
         unusedGate,
         {{K::undrivenInput, 215, 300,
           "nothing drives any input of the NOT gate at (200, 300): with no input it "
           "always gives 0",
           "nothing drives any input of the NOT at (200, 300)"},
          {K::unusedOutput, 190, 300, "the output of the NOT gate at (200, 300) drives nothing",
           "the output of the NOT at (200, 300) drives nothing"}}},
        {"a switch on its own",
         lonelySwitch,
         {{K::unusedSwitch, 285, 200, "the switch at (300, 200) drives nothing: its output touches no input",
           "the switch at (300, 200) drives nothing"}}},
        {"a switch and a wire twice",
         stacked,
         {{K::overlapping, 300, 100,
           "the switch at (300, 100) lies on top of the switch at (300, 100), at the same "
           "place",
           "the switch at (300, 100) lies on top of another"},
          {K::overlapping, 285, 200,
           "the wire from (285, 200) to (150, 300) lies on top of another wire just like "
           "it",
           "the wire from (285, 200) to (150, 300) lies on another just like it"}}},
        {"names",
         namesClash,
         {{K::sameName, 285, 100,
           "the LED A at (285, 100) has the name of the switch A at (300, 100): "
           "logicpad-tool can tell them apart only by position",
           "the LED A at (285, 100) has the name of another"},
          {K::misreadName, 300, 200,
           "the switch S2 at (300, 200) has a name that reads as a position: "
           "logicpad-tool goes by its position instead",
           "the name of the switch S2 at (300, 200) reads as a position"},
          {K::misreadName, 285, 200,
           "the LED 12 at (285, 200) has a name that reads as a number: logicpad-tool "
           "goes by its position instead",
           "the name of the LED 12 at (285, 200) reads as a number"}}},
        {"a ring of three NOTs",
         ring,
         {{K::oscillatingLoop, 200, 100,
           "the NOT gate at (200, 100) is in a loop that inverts the signal an odd number of times: it can keep "
           "changing, and table shows ~ for the LEDs it reaches",
           "the NOT at (200, 100) is in a loop that can keep changing"}}},
        {"a NOR latch, which holds", latch, {}},
        {"a flip-flop with nothing on its clock",
         flipFlopWithoutClock,
         {{K::undrivenClock, 210, 105,
           "nothing drives the clock input at (210, 105) of the D flip-flop at (200, 100): it never sees a rising "
           "edge, so its Q stays 0",
           "nothing drives the clock input of the D flip-flop at (200, 100)"}}},
        {"a JK flip-flop with K open",
         jkWithOpenK,
         {{K::undrivenInput, 210, 110,
           "nothing drives the K input at (210, 110) of the JK flip-flop at (200, 100): it reads 0",
           "nothing drives the K input of the JK flip-flop at (200, 100)"}}},
        {"displays with open segments",
         displaysWithOpenSegments,
         {{K::undrivenSegment, 210, 230,
           "nothing drives segment g at (210, 230) of the display H at (200, 200): it stays dark",
           "nothing drives segment g of the display H at (200, 200)"},
          {K::undrivenSegment, 410, 170, "nothing drives any segment of the display D at (400, 200): it stays dark",
           "nothing drives any segment of the display D at (400, 200)"}}},
        {"a toggle through a flip-flop, which settles", toggleThroughAFlipFlop, {}},
        {"an XOR in a loop",
         xorInALoop,
         {{K::oscillatingLoop, 200, 100,
           "the XOR gate at (200, 100) is in a loop, and inverts the signal round it whenever its other inputs give "
           "1: it can keep changing, and table shows ~ for the LEDs it reaches",
           "the XOR at (200, 100) is in a loop that can keep changing"}}},
        {"a gated clock",
         gatedClock,
         {{K::gatedClock, 200, 100,
           "the clock input of the D flip-flop at (200, 100) is driven by the AND gate at (300, 200): a gated clock, "
           "which can give an edge where none was meant; a clock or switch straight on it, and the gate on its data "
           "input, is the usual way",
           "the clock input of the D flip-flop at (200, 100) is driven by a gate"}}},
        {"a latch beside a flip-flop",
         latchBesideAFlipFlop,
         {{K::combinationalLoop, 300, 100,
           "the NOR gate at (300, 100) is in a loop of gates that no flip-flop breaks: it holds a value of its own "
           "beside the flip-flops, which the state table does not show and verilog refuses",
           "the NOR at (300, 100) is in a loop that no flip-flop breaks"}}},
        {"a latch with an odd loop",
         latchWithInverter,
         {{K::oscillatingLoop, 300, 100,
           "the NOR gate at (300, 100) is in a loop that inverts the signal an odd "
           "number of times: it can keep changing, and table shows ~ for the LEDs it "
           "reaches",
           "the NOR at (300, 100) is in a loop that can keep changing"}}},
    };
    for (const Fixture& f : fixtures) {
        const std::vector<CheckWarning> found = checkCircuit(loaded(f.circuit()));
        // The sizes must agree before the loop indexes both lists with k. A mismatch ends the
        // whole test, so the fixtures after it are not run.
        ASSERT_EQ(found.size(), f.findings.size()) << f.what << (found.empty() ? "" : ": " + found[0].text);
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(found[k].kind, f.findings[k].kind) << f.what << " " << k;
            EXPECT_EQ(found[k].at.x, f.findings[k].x) << f.what << " " << k;
            EXPECT_EQ(found[k].at.y, f.findings[k].y) << f.what << " " << k;
            EXPECT_EQ(found[k].text, f.findings[k].text) << f.what << " " << k;
            EXPECT_EQ(found[k].brief, f.findings[k].brief) << f.what << " " << k;
        }
    }
}

// Three elements at one place and three wires with the same ends, each
// group named against its first element in store order, once per later
// one, between elements in other places.
TEST(CircuitCheck, EveryLaterElementOnTopIsNamedWithTheFirstThere) {
    // In store order the AND is first, the three wires are 3 to 5, the NOT is 6 and the OR is 8.
    // The switches in between stand alone and must not be named.
    Sketch s;
    s.gate(kindAnd, 200, 100);
    s.sw(300, 100);
    // Three equal wires give two findings, one for the second and one for the third.
    for (int k = 0; k < 3; ++k) s.wire(Point{400, 300}, Point{350, 300});
    s.gate(kindNot, 200, 100);
    s.sw(300, 200);
    s.gate(kindOr, 200, 100, 3);
    std::vector<std::string> found;
    // Loose wires and open pins give findings of other kinds here, which this test leaves out.
    for (const CheckWarning& w : checkCircuit(loaded(s)))
        if (w.kind == CheckWarning::overlapping) found.push_back(w.text);
    // The order is that of the later element: wires 4 and 5, then the NOT, then the OR. The OR is
    // named against the AND, the first one there, and not against the NOT just before it.
    const std::vector<std::string> expected = {
        "the wire from (400, 300) to (350, 300) lies on top of another wire just like it",
        "the wire from (400, 300) to (350, 300) lies on top of another wire just like it",
        "the NOT gate at (200, 100) lies on top of the AND gate at (200, 100), at the same place",
        "the OR gate at (200, 100) lies on top of the AND gate at (200, 100), at the same place",
    };
    EXPECT_EQ(found, expected);
}

// Guards against false alarms on sound circuits, a latch with its loop among them. The second
// check in the message runs only if the first one finds something.
TEST(CircuitCheck, CircuitsDrawnRightGiveNothing) {
    for (const Sketch& s : {halfAdder(), rippleAdder(4), norLatch(false)})
        EXPECT_TRUE(checkCircuit(loaded(s)).empty()) << checkCircuit(loaded(s)).front().text;
}

TEST(CircuitCheck, TheExamplesOfTheSecondPageGiveNothing) {
    for (const char* name : {"counter-4", "full-adder", "bcd-to-7-segment"}) {
        Circuit c;
        const std::string text = readText(std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + name);
        // A missing file reads as an empty string, and an empty circuit could pass the rest
        // without having tested anything, so this stops the test first.
        ASSERT_FALSE(text.empty()) << name;
        const LoadReport report = loadText(text, c);
        EXPECT_TRUE(report.warnings.empty()) << name;
        c.connect();
        const std::vector<CheckWarning> found = checkCircuit(c);
        EXPECT_TRUE(found.empty()) << name << ": " << found.front().text;
    }
}

}  // namespace
