// The circuit elements: the Gate base and its eight kinds, and the 5-pixel
// grid snap.
//
// Signals flow right to left: every element has its input pins on its right
// and its output pin on its left. Connections are found by exact equality of
// pin points, so every pin lies on the 5-pixel grid whenever its element's
// anchor (or a wire's ends) does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Point&) const = default;
};

// Kind codes, as stored in circuit files.
enum Kind : int16_t { kindAnd = 0, kindNand, kindOr, kindNor, kindNot, kindLed, kindSwitch, kindConnector };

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
    void setInput(Gate* g);
    void reset() { flag = 0; }
    void resetConn() { count = 0; }

    virtual int getOutput() { return 0; }
    // 0 erases, 1 draws, 2 draws and paints a switch's or LED's state disc.
    virtual void draw(int c) { (void)c; }
    virtual Point getO() { return Point{-1, -1}; }
    virtual int isInput(Point p) {
        (void)p;
        return 0;
    }
    virtual int isInside(int x, int y) {
        (void)x;
        (void)y;
        return 0;
    }

    // Every point where isInput gives 1: a gate's column of pins, a NOT's
    // pin, an LED's anchor, a wire's start; none for a switch.
    std::vector<Point> inputPins() const;

    int16_t type = 0;
    int16_t n = 0;
    int16_t value = 0;
    int16_t flag = 0;
    int16_t count = 0;
    int16_t ox = 0, oy = 0;
    int16_t h = 0;
    int16_t color = 0;
    int16_t startx = 0, endx = 0, starty = 0, endy = 0;
    // A switch's or an LED's name, empty for none; the other kinds have none.
    std::string name;
    // The elements feeding this one, in the order connected; the first
    // `count` are valid. It starts with room for 20 and grows past that
    // rather than drop a source, since a lost source would change what the
    // circuit computes.
    std::vector<Gate*> input;

protected:
    // The shared evaluation: visited marker first, then the inputs in order
    // with the short cut of the combining rule.
    int evaluate(bool andCombining, bool inverting);
    // Input pin i of the gates with a column of pins on their right.
    int16_t pinRow(int i) const { return int16_t(oy - h / 2 + 10 * i + 5); }
    int isColumnInput(Point p);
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
    int getOutput() override { return evaluate(true, false); }
    void draw(int c) override;
    Point getO() override;
    int isInput(Point p) override { return isColumnInput(p); }
    int isInside(int x, int y) override;

protected:
    void drawBody(int colour);
};

class Nand : public And {
public:
    explicit Nand(int s);
    int getOutput() override { return evaluate(true, true); }
    void draw(int c) override;
    Point getO() override;
};

class Or : public Gate {
public:
    explicit Or(int s);
    int getOutput() override { return evaluate(false, false); }
    void draw(int c) override;
    Point getO() override;
    int isInput(Point p) override { return isColumnInput(p); }
    int isInside(int x, int y) override;

protected:
    // The horizontal distance from the anchor to the point of the body.
    int tip() const { return (86 * h - 1) / 100; }
    void drawArcs();
};

class Nor : public Or {
public:
    explicit Nor(int s);
    int getOutput() override { return evaluate(false, true); }
    void draw(int c) override;
    Point getO() override;
};

class Not : public Gate {
public:
    Not();
    int getOutput() override { return evaluate(true, true); }
    void draw(int c) override;
    Point getO() override;
    int isInput(Point p) override;
    int isInside(int x, int y) override;
};

class Switch : public Gate {
public:
    Switch();
    void toggle() { value = int16_t(1 - value); }
    int getOutput() override { return value; }
    void draw(int c) override;
    Point getO() override;
    int isInput(Point) override { return 0; }
    int isInside(int x, int y) override;
};

class Led : public Gate {
public:
    Led();
    // The value only: run mode paints the state disc after the pass.
    int getOutput() override { return evaluate(false, false); }
    void draw(int c) override;
    Point getO() override { return Point{-1, -1}; }
    int isInput(Point p) override;
    int isInside(int x, int y) override;
};

class Connector : public Gate {
public:
    Connector();
    void setIn(int x, int y);
    void setOut(int x, int y);
    int getOutput() override { return evaluate(true, false); }
    void draw(int c) override;
    Point getO() override;
    int isInput(Point p) override;
    int isInside(int x, int y) override;
};

// A rectangle of screen pixels, all four edges included.
struct HitArea {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool holds(const HitArea& b) const { return holds(b.left, b.top) && holds(b.right, b.bottom); }
};

// The element's hit area: a press inside it selects the element (isInside),
// and a selection rectangle holding it whole picks it out.
HitArea hitArea(const Gate& g);

// A new element of the given kind with n inputs (n matters for kinds 0 to 3
// only), or nullptr for a kind outside 0 to 7.
Gate* makeGate(int kind, int n);

// A new element of g's kind holding all of g's fields: place, size, wire
// ends, name, value and visited marker. Its input list is empty; a copy of a
// whole circuit points the inputs at its own elements.
Gate* copyGate(const Gate& g);
