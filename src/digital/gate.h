// The circuit elements: the Gate base and its kinds, the fields each
// element keeps, and the 5-pixel grid snap. What each kind is (its pins, its
// box, how it computes) stands in the table of kinds (kinds.h); the classes
// draw.
//
// Signals flow right to left: every element has its input pins on its right
// and its output pin on its left. Connections are found by exact equality of
// pin points, so every pin lies on the 5-pixel grid whenever its element's
// anchor (or a wire's ends) does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "digital/kinds.h"

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Point&) const = default;
};

// A switch or an LED may carry a name: 1 to 8 letters, digits or '_'.
constexpr int maxNameLength = 8;
bool isNameCharacter(int c);
bool isValidName(const std::string& name);

// Snaps a non-negative coordinate to the nearest multiple of 5; a negative
// one is truncated toward zero to a multiple of 10.
int near5(int x);

class Gate {
public:
    explicit Gate(int s);
    virtual ~Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void setPosition(int a, int b);
    // Adds g to the input list, arriving on input pin `pin` (0 for a kind
    // with one pin).
    void setInput(Gate* g, int pin = 0);
    void reset() { flag = 0; }
    void resetConn() { count = 0; }

    // The kind's rule over the input list (combining, parity, or each pin
    // on its own); a kind that holds state gives its value.
    virtual int getOutput();
    // 0 erases, 1 draws, 2 draws and paints the state: a switch's, a
    // clock's or an LED's disc, a display's segments.
    virtual void draw(int c) { (void)c; }
    // The figure of its sample in the palette; the element's own figure
    // unless that does not fit a palette row.
    virtual void drawSample(int c) { draw(c); }
    // The output pin, or (-1, -1) for a kind without one.
    virtual Point getO();
    virtual int isInput(Point p);
    virtual int isInside(int x, int y);

    const KindInfo& kind() const { return kindOf(type); }

    // Every point where isInput gives 1: a gate's column of pins, a NOT's
    // pin, an LED's anchor, a wire's start; none for a switch.
    std::vector<Point> inputPins() const;
    // The input pin at p, counted from 0 top first, or -1 when p is none.
    int inputPinAt(Point p) const;
    // Asks every source and gives the pins that read 1, bit i for pin i: a
    // pin reads 1 when any of the outputs on it gives 1, 0 when none does
    // or none is there.
    uint32_t pinLevels();

    int16_t type = 0;
    int16_t n = 0;
    int16_t value = 0;
    int16_t flag = 0;
    int16_t count = 0;
    int16_t ox = 0, oy = 0;
    int16_t h = 0;
    int16_t color = 0;
    int16_t startx = 0, endx = 0, starty = 0, endy = 0;
    // A flip-flop's clock input as the last evaluation pass found it, -1
    // before the first pass since it was placed, loaded or Run was pressed:
    // a rising edge needs a pass that saw 0.
    int16_t clockSeen = -1;
    // A switch's, a clock's, an LED's or a display's name, empty for none;
    // the other kinds have none.
    std::string name;
    // The elements feeding this one, in the order connected; the first
    // `count` are valid. It starts with room for 20 and grows past that
    // rather than drop a source, since a lost source would change what the
    // circuit computes.
    std::vector<Gate*> input;
    // The input pin each of those arrived on, entry for entry.
    std::vector<int8_t> inputPin;

protected:
    // The shared evaluation: visited marker first, then the inputs in order
    // with the short cut of the combining rule.
    int evaluate(bool andCombining, bool inverting);
    // The visited marker, then every pin: 1 when an odd number of pins read
    // 1, perhaps inverted.
    int evaluateParity(bool inverting);
    // The visited marker, then every pin: the value holds bit i when pin i
    // reads 1.
    int evaluateEachPin();
    // Input pin i of the kinds with a column of pins on their right.
    int16_t pinRow(int i) const { return int16_t(oy - h / 2 + 10 * i + 5); }
    // The horizontal distance from the anchor to the point of a pointed body.
    int tip() const { return (86 * h - 1) / 100; }
    // The top and bottom edges and the input stubs of the gates with a
    // column of pins.
    void drawEdgesAndStubs(int colour);
    // The name, in the element's colour or erased (colour 0), its text's
    // top left at (x, oy - 4) so that it stands level with the pin.
    void drawName(int colour, int x) const;
};

class And : public Gate {
public:
    explicit And(int s);
    void draw(int c) override;

protected:
    void drawBody(int colour);
};

class Nand : public And {
public:
    explicit Nand(int s);
    void draw(int c) override;
};

class Or : public Gate {
public:
    explicit Or(int s);
    void draw(int c) override;

protected:
    void drawArcs();
    // The output stub from the point of the body, and a NOR's bubble before
    // it.
    void drawPlainOutput();
    void drawInvertedOutput();
};

class Nor : public Or {
public:
    explicit Nor(int s);
    void draw(int c) override;
};

// An OR's figure with a second back arc behind the first.
class Xor : public Or {
public:
    explicit Xor(int s);
    void draw(int c) override;

protected:
    void drawBody(int colour);
};

class Xnor : public Xor {
public:
    explicit Xnor(int s);
    void draw(int c) override;
};

class Not : public Gate {
public:
    Not();
    void draw(int c) override;
};

class Switch : public Gate {
public:
    Switch();
    void toggle() { value = int16_t(1 - value); }
    int getOutput() override { return value; }
    void draw(int c) override;
};

// A switch that turns itself: its number `n` is its half period in tenths
// of a second (0: it turns only by hand). The timing is the evaluation's
// (circuit/evaluation.h); a press and the T key toggle it as a switch.
class Clock : public Switch {
public:
    explicit Clock(int halfPeriod);
    void draw(int c) override;
};

// The D, T and JK flip-flops: the output Q is the state, which changes only
// between evaluation passes (circuit/evaluation.h), on a rising edge of the
// clock input.
class FlipFlop : public Gate {
public:
    explicit FlipFlop(Kind kind);
    int getOutput() override { return value; }
    // The state after a pass that found its pins at `levels` (bit i for pin
    // i): the kind's rule when the clock input rose (0 at the pass before,
    // 1 now), otherwise the state as it is.
    int16_t nextState(uint32_t levels) const;
    void draw(int c) override;
};

class Led : public Gate {
public:
    Led();
    void draw(int c) override;

protected:
    explicit Led(int s);
};

// A seven-segment display: seven LEDs in one figure, segment i lit while its
// pin reads 1. Its value holds bit i for segment i.
class Display : public Led {
public:
    Display();
    void draw(int c) override;
    void drawSample(int c) override;
};

class Connector : public Gate {
public:
    Connector();
    void setIn(int x, int y);
    void setOut(int x, int y);
    void draw(int c) override;
};

// A rectangle of screen pixels, all four edges included.
struct HitArea {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool holds(const HitArea& b) const { return holds(b.left, b.top) && holds(b.right, b.bottom); }
};

// Whether segment i (0 for a) of a display's value is lit.
inline int segmentLit(int value, int i) { return value >> i & 1; }

// The element's hit area: a press inside it selects the element (isInside),
// and a selection rectangle holding it whole picks it out.
HitArea hitArea(const Gate& g);

// How far from a slanted wire's line a press still picks the wire.
constexpr int slantedWireReach = 4;

// Whether a press at (x, y) in the work area picks g: a press inside its
// hit area, except that a slanted wire, whose area is the whole rectangle
// its ends span, is picked only within slantedWireReach of its line, so
// that a press on a gate lying under it reaches the gate.
bool pressPicks(Gate& g, int x, int y);

// Where an element lies: its anchor and, for a wire, its two ends.
struct Place {
    int16_t ox = 0, oy = 0, startx = 0, starty = 0, endx = 0, endy = 0;
    bool operator==(const Place&) const = default;
};

// An element's own fields, listed here and nowhere else: what a circuit
// file holds of it (kind, number, place; the name is kept beside them, as
// few elements have one) and what a run leaves in it (value, visited
// marker). Its height and colour follow from its kind and number, its input
// list from the positions. Copying, comparing, the records, the undo
// history and a drag all go through these.
struct Fields {
    int16_t type = 0, n = 0;
    Place place;
    int16_t value = 0, flag = 0;
};

Place placeOf(const Gate& g);
Fields fieldsOf(const Gate& g);

// Puts g at `from` moved by (dx, dy): its anchor and, for a wire, both ends.
void placeMoved(Gate& g, const Place& from, int dx, int dy);

// Whether a and b are the same record of a circuit file: kind, number,
// place and name.
bool sameRecord(const Gate& a, const Gate& b);

// A new element of the given kind with n inputs (n matters for the kinds
// that ask for it only), or nullptr for a code that is no kind.
Gate* makeGate(int kind, int n);

// A new element with these fields, no name and an empty input list.
Gate* makeGate(const Fields& f);

// A new element of g's kind holding all of g's fields, its name and what
// its last pass saw of its clock. Its input list is empty; a copy of a whole
// circuit points the inputs at its own elements.
Gate* copyGate(const Gate& g);
