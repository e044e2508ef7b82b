#include "digital/gate.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "platform/graphics.h"

namespace {

// Coordinates are kept in 16 bits, so they must stay within -32768 to 32767.
Point pointAt(int x, int y) { return Point{int16_t(x), int16_t(y)}; }

// The state disc of switches and LEDs: yellow when on, black when off.
void stateDisc(int x, int y, int value) {
    int k = value == 1 ? yellow : black;
    setcolor(k);
    setfillstyle(solidFill, k);
    pieslice(x, y, 0, 360, 4);
}

}  // namespace

bool isNameCharacter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isValidName(const std::string& name) {
    if (name.empty() || name.size() > std::size_t(maxNameLength)) return false;
    for (char c : name)
        if (!isNameCharacter(static_cast<unsigned char>(c))) return false;
    return true;
}

// Rounds a non-negative x to the nearest multiple of 5: 12 gives 10, 13 and 17 give 15, 18 gives
// 20. Division truncates toward zero, so -17 leaves through the first test as -10.
int near5(int x) {
    int ret = (x / 10) * 10;
    int rem = x % 10;
    if (rem < 0) return ret;
    if (rem <= 2) return ret;
    if (rem <= 7) return ret + 5;
    return ret + 10;
}

Gate::Gate(int s) : n(int16_t(s)), h(int16_t((s - 1) * 10 + 10)) {
    input.reserve(20);
    inputPin.reserve(20);
}

void Gate::setPosition(int a, int b) {
    ox = int16_t(a);
    oy = int16_t(b);
}

void Gate::setInput(Gate* g, int pin) {
    // Connection inference never feeds an element from itself.
    assert(g && g != this && "an element's source is another element");
    if (count < int(input.size())) {
        input[count] = g;
        inputPin[count] = int8_t(pin);
    } else {
        input.push_back(g);
        inputPin.push_back(int8_t(pin));
    }
    ++count;
}

// A flag of 1 means value already holds this pass's result, so flags must be cleared before a new
// pass. The flag is set before the sources are asked: a feedback loop that leads back here gets
// the earlier value instead of recursing without end.
int Gate::evaluate(bool andCombining, bool inverting) {
    if (flag == 1) return value;
    flag = 1;
    // The starting value is also the result with no sources: 1 when combining by AND, 0 by OR,
    // each flipped if inverting.
    int result = andCombining ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        int v = input[i]->getOutput() != 0;
        // One 0 settles an AND and one 1 settles an OR, so later sources are not asked by this
        // call.
        if (andCombining && v == 0) {
            result = 0;
            break;
        }
        if (!andCombining && v == 1) {
            result = 1;
            break;
        }
    }
    value = int16_t(inverting ? 1 - result : result);
    return value;
}

void Gate::drawEdgesAndStubs(int colour) {
    int half = h / 2;
    setcolor(colour);
    line(ox, oy - half, ox + 5, oy - half);
    line(ox, oy + half, ox + 5, oy + half);
    // Each stub ends at ox + 10, the column isColumnInput and inputPins use.
    for (int i = 0; i < n; ++i) line(ox + 5, pinRow(i), ox + 10, pinRow(i));
}

void Gate::drawName(int colour, int x) const {
    if (name.empty()) return;
    setcolor(colour);
    outtextxy(x, oy - 4, name.c_str());
}

uint32_t Gate::pinLevels() {
    uint32_t levels = 0;
    for (int i = 0; i < count; ++i)
        if (input[i]->getOutput() != 0) levels |= uint32_t(1) << inputPin[i];
    return levels;
}

int Gate::evaluateParity(bool inverting) {
    if (flag == 1) return value;
    flag = 1;
    const int odd = std::popcount(pinLevels()) & 1;
    value = int16_t(inverting ? 1 - odd : odd);
    return value;
}

int Gate::evaluateEachPin() {
    if (flag == 1) return value;
    flag = 1;
    value = int16_t(pinLevels());
    return value;
}

int Gate::getOutput() {
    const KindInfo& k = kind();
    switch (k.computes) {
    case Computes::combining: return evaluate(k.andCombining, k.inverting);
    case Computes::parity: return evaluateParity(k.inverting);
    case Computes::eachPin: return evaluateEachPin();
    case Computes::holdsState: break;
    }
    return value;
}

Point Gate::getO() {
    const KindInfo& k = kind();
    if (!k.hasOutput) return Point{-1, -1};
    switch (k.body) {
    case Body::round: return pointAt(ox - h / 2 - k.outputGap, oy);
    case Body::pointed: return pointAt(near5(ox - tip()) - k.outputGap, oy);
    case Body::fixed: return pointAt(ox + k.outputGap, oy);
    case Body::span: break;
    }
    return Point{endx, endy};
}

int Gate::inputPinAt(Point p) const {
    const KindInfo& k = kind();
    switch (k.inputs) {
    case InputPins::column: {
        // The pins stand 10 apart from the top one: a point is pin i when
        // it lies that far down the column, found without trying each.
        if (p.x != ox + k.inputX) return -1;
        const int down = p.y - pinRow(0);
        return down >= 0 && down % 10 == 0 && down / 10 < n ? down / 10 : -1;
    }
    case InputPins::single: return p.x == ox + k.inputX && p.y == oy ? 0 : -1;
    case InputPins::start: return p.x == startx && p.y == starty ? 0 : -1;
    case InputPins::none: break;
    }
    return -1;
}

int Gate::isInput(Point p) { return inputPinAt(p) >= 0; }

int Gate::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

std::vector<Point> Gate::inputPins() const {
    const KindInfo& k = kind();
    switch (k.inputs) {
    case InputPins::column: {
        std::vector<Point> pins;
        for (int i = 0; i < n; ++i) pins.push_back(pointAt(ox + k.inputX, pinRow(i)));
        return pins;
    }
    case InputPins::single: return {pointAt(ox + k.inputX, oy)};
    case InputPins::start: return {pointAt(startx, starty)};
    case InputPins::none: break;
    }
    return {};
}

// --- And, Nand -------------------------------------------------------------

And::And(int s) : Gate(s) {
    type = kindAnd;
    color = kind().colour;
}

// All in one colour, so the order of the lines does not change the pixels.
void And::drawBody(int colour) {
    drawEdgesAndStubs(colour);
    line(ox + 5, oy - h / 2, ox + 5, oy + h / 2);
}

void And::draw(int c) {
    drawBody(c != 0 ? blue : black);
    int half = h / 2;
    // With h = 20 the arc's leftmost point is ox - 10 and the stub runs on to ox - 15, which is
    // what getO returns.
    line(ox - half, oy, ox - half - 5, oy);
    arc(ox, oy, 90, 270, half);
}

Nand::Nand(int s) : And(s) {
    type = kindNand;
    color = kind().colour;
}

void Nand::draw(int c) {
    drawBody(c != 0 ? magenta : black);
    int half = h / 2;
    // The bubble spans half to half + 4 left of the anchor, so the output stub starts at half + 5
    // and the pin lies 5 further out than an AND's.
    circle(ox - half - 2, oy, 2);
    line(ox - half - 5, oy, ox - half - 10, oy);
    arc(ox, oy, 90, 270, half);
}

// --- Or, Nor ---------------------------------------------------------------

Or::Or(int s) : Gate(s) {
    type = kindOr;
    color = kind().colour;
}

// The first arc is the hollow back on the input side. The other two start at the top and bottom
// edges and meet on the centre line about 0.87 h left of the anchor, since each centre is h / 2
// off that line and the radius is h.
void Or::drawArcs() {
    arc(ox + h - h / 7 + 5, oy, 150, 210, h);
    arc(ox, oy + h / 2, 90, 150, h);
    arc(ox, oy - h / 2, 210, 270, h);
}

void Or::drawPlainOutput() { line(ox - tip(), oy, near5(ox - tip()) - 5, oy); }

void Or::drawInvertedOutput() {
    circle(ox - tip() - 2, oy, 2);
    line(ox - tip() - 5, oy, ox - near5(tip()) - 10, oy);
}

void Or::draw(int c) {
    drawEdgesAndStubs(c != 0 ? red : black);
    drawPlainOutput();
    drawArcs();
}

Nor::Nor(int s) : Or(s) {
    type = kindNor;
    color = kind().colour;
}

void Nor::draw(int c) {
    drawEdgesAndStubs(c != 0 ? lightBlue : black);
    drawInvertedOutput();
    drawArcs();
}

// --- Xor, Xnor -------------------------------------------------------------

Xor::Xor(int s) : Or(s) {
    type = kindXor;
    color = kind().colour;
}

// The second back arc stands 3 pixels behind the first, short of the pins
// at x + 10, which stay clear for the wires.
void Xor::drawBody(int colour) {
    drawEdgesAndStubs(colour);
    drawArcs();
    arc(ox + h - h / 7 + 8, oy, 150, 210, h);
}

void Xor::draw(int c) {
    drawBody(c != 0 ? cyan : black);
    drawPlainOutput();
}

Xnor::Xnor(int s) : Xor(s) {
    type = kindXnor;
    color = kind().colour;
}

void Xnor::draw(int c) {
    drawBody(c != 0 ? lightCyan : black);
    drawInvertedOutput();
}

// --- Not -------------------------------------------------------------------

Not::Not() : Gate(1) {
    type = kindNot;
    color = kind().colour;
}

void Not::draw(int c) {
    setcolor(c != 0 ? yellow : black);
    circle(ox, oy, 2);
    line(ox + 2, oy, ox + 10, oy - 4);
    line(ox + 2, oy, ox + 10, oy + 4);
    line(ox + 10, oy - 4, ox + 10, oy + 4);
    line(ox + 10, oy, ox + 15, oy);
    line(ox - 2, oy, ox - 10, oy);
}

// --- Switch ----------------------------------------------------------------

Switch::Switch() : Gate(0) {
    type = kindSwitch;
    color = kind().colour;
    value = 0;
}

void Switch::draw(int c) {
    // A c of 0 erases by drawing in black, 2 adds the state disc and leaves out the name, and
    // other values draw figure and name without the disc.
    setcolor(c != 0 ? brown : black);
    circle(ox, oy, 5);
    rectangle(ox - 7, oy - 7, ox + 7, oy + 7);
    line(ox - 7, oy, ox - 15, oy);
    // The name stands right of the square, away from the output stub; a
    // state repaint leaves it as it is.
    if (c != 2) drawName(c != 0 ? brown : black, ox + 10);
    if (c == 2) stateDisc(ox, oy, value);
}

// --- Clock -----------------------------------------------------------------

Clock::Clock(int halfPeriod) {
    n = int16_t(halfPeriod);
    h = int16_t(10 * halfPeriod);
    type = kindClock;
    color = kind().colour;
}

// A switch's square and stub with a square wave inside; its state fills
// the square, yellow when on, black when off, under the wave.
void Clock::draw(int c) {
    const int colour = c != 0 ? lightGreen : black;
    if (c == 2) {
        setfillstyle(solidFill, value == 1 ? yellow : black);
        bar(ox - 6, oy - 6, ox + 6, oy + 6);
    }
    setcolor(colour);
    rectangle(ox - 7, oy - 7, ox + 7, oy + 7);
    line(ox - 7, oy, ox - 15, oy);
    line(ox - 5, oy + 3, ox - 2, oy + 3);
    line(ox - 2, oy + 3, ox - 2, oy - 3);
    line(ox - 2, oy - 3, ox + 2, oy - 3);
    line(ox + 2, oy - 3, ox + 2, oy + 3);
    line(ox + 2, oy + 3, ox + 5, oy + 3);
    if (c != 2) drawName(colour, ox + 10);
}

// --- FlipFlop --------------------------------------------------------------

FlipFlop::FlipFlop(Kind k) : Gate(kindOf(k).fixedInputs) {
    type = k;
    color = kind().colour;
}

int16_t FlipFlop::nextState(uint32_t levels) const {
    const KindInfo& k = kind();
    const bool rose = clockSeen == 0 && (levels >> k.clockPin & 1) != 0;
    if (!rose) return value;
    const bool first = (levels & 1) != 0, last = (levels >> (n - 1) & 1) != 0;
    switch (k.rule) {
    case StateRule::dFlipFlop: return first ? 1 : 0;
    case StateRule::tFlipFlop: return first ? int16_t(1 - value) : value;
    case StateRule::jkFlipFlop:
        if (first && last) return int16_t(1 - value);
        if (first || last) return first ? 1 : 0;
        return value;
    default: break;
    }
    return value;
}

// A box with its pins on the right, the clock's marked with a wedge and the
// others with their letters, and Q on the left.
void FlipFlop::draw(int c) {
    const KindInfo& k = kind();
    setcolor(c != 0 ? lightGrey : black);
    rectangle(ox - 10, oy + k.box[1], ox + 5, oy + k.box[3]);
    for (int i = 0; i < n; ++i) line(ox + 5, pinRow(i), ox + 10, pinRow(i));
    line(ox - 10, oy, ox - 15, oy);
    const int clockRow = pinRow(k.clockPin);
    line(ox + 5, clockRow - 3, ox + 2, clockRow);
    line(ox + 2, clockRow, ox + 5, clockRow + 3);
    for (int i = 0; i < n; ++i) {
        if (i == k.clockPin) continue;
        const char letter[2] = {k.pinLetters[i], 0};
        outtextxy(ox - 7, pinRow(i) - 3, letter);
    }
}

// --- Led -------------------------------------------------------------------

Led::Led() : Led(1) {}

Led::Led(int s) : Gate(s) {
    type = kindLed;
    color = kind().colour;
}

// The name is right-aligned to end at ox - 17, so its start depends on its width. Erase it while
// the old name is still set, or the black text will not cover it.
void Led::draw(int c) {
    setcolor(c != 0 ? green : black);
    line(ox, oy, ox - 5, oy);
    circle(ox - 10, oy, 5);
    // The name stands left of the lamp, away from the pin; the repaint of
    // every evaluation pass leaves it as it is.
    if (c != 2) drawName(c != 0 ? green : black, ox - 17 - textwidth(name.c_str()));
    if (c == 2) stateDisc(ox - 10, oy, value);
}

// --- Display ---------------------------------------------------------------

namespace {

// The seven segments of a digit, a to g, each from one end to the other,
// in a digit box of the given left, right, top, middle and bottom; each
// stops 2 pixels short of the corners so that the segments stand apart.
struct Segment {
    int x1, y1, x2, y2;
};

void digitSegments(int left, int right, int top, int middle, int bottom, Segment out[displaySegments]) {
    const int g = 2;
    out[0] = {left + g, top, right - g, top};         // a
    out[1] = {right, top + g, right, middle - g};     // b
    out[2] = {right, middle + g, right, bottom - g};  // c
    out[3] = {left + g, bottom, right - g, bottom};   // d
    out[4] = {left, middle + g, left, bottom - g};    // e
    out[5] = {left, top + g, left, middle - g};       // f
    out[6] = {left + g, middle, right - g, middle};   // g
}

// A segment three pixels thick, in the state's colour.
void paintSegment(const Segment& s, int colour) {
    setfillstyle(solidFill, colour);
    bar(s.x1 - (s.x1 == s.x2), s.y1 - (s.y1 == s.y2), s.x2 + (s.x1 == s.x2), s.y2 + (s.y1 == s.y2));
}

}  // namespace

Display::Display() : Led(displaySegments) {
    type = kindDisplay;
    color = kind().colour;
}

// A frame with the pins of segments a to g down its right side; the digit
// inside shows its segments outlined, and in run mode (c = 2) each one lit
// in yellow or dark in dark grey.
void Display::draw(int c) {
    const int colour = c != 0 ? green : black;
    setcolor(colour);
    rectangle(ox - 30, oy - 35, ox + 5, oy + 35);
    for (int i = 0; i < n; ++i) line(ox + 5, pinRow(i), ox + 10, pinRow(i));
    Segment segments[displaySegments];
    digitSegments(ox - 22, ox - 4, oy - 24, oy, oy + 24, segments);
    for (int i = 0; i < displaySegments; ++i) {
        const Segment& s = segments[i];
        if (c == 2)
            paintSegment(s, segmentLit(value, i) ? yellow : darkGrey);
        else
            line(s.x1, s.y1, s.x2, s.y2);
    }
    // The name stands left of the frame, away from the pins.
    if (c != 2) drawName(colour, ox - 33 - textwidth(name.c_str()));
}

// The figure is taller than a palette row: its sample is a smaller one.
void Display::drawSample(int c) {
    setcolor(c != 0 ? green : black);
    rectangle(ox - 24, oy - 20, ox + 1, oy + 20);
    for (int i = 0; i < displaySegments; ++i) line(ox + 1, oy - 15 + 5 * i, ox + 5, oy - 15 + 5 * i);
    Segment segments[displaySegments];
    digitSegments(ox - 17, ox - 6, oy - 13, oy, oy + 13, segments);
    for (const Segment& s : segments) line(s.x1, s.y1, s.x2, s.y2);
}

// --- Connector -------------------------------------------------------------

Connector::Connector() : Gate(1) {
    type = kindConnector;
    color = kind().colour;
}

// This is the end where the signal enters, and setOut sets the one it leaves by. A wire's drawing,
// pins and area use these two ends, not ox and oy.
void Connector::setIn(int x, int y) {
    startx = int16_t(x);
    starty = int16_t(y);
}

void Connector::setOut(int x, int y) {
    endx = int16_t(x);
    endy = int16_t(y);
}

void Connector::draw(int c) {
    setcolor(c != 0 ? lightRed : black);
    line(startx, starty, endx, endy);
}

// ---------------------------------------------------------------------------

namespace {

template <typename T>
Gate* makeWithInputs(int n) {
    return new T(n);
}

template <typename T>
Gate* makeFixed(int) {
    return new T();
}

template <Kind k>
Gate* makeFlipFlop(int) {
    return new FlipFlop(k);
}

// The class that draws each kind, by code.
Gate* (*const makers[])(int) = {
    makeWithInputs<And>,
    makeWithInputs<Nand>,
    makeWithInputs<Or>,
    makeWithInputs<Nor>,
    makeFixed<Not>,
    makeFixed<Led>,
    makeFixed<Switch>,
    makeFixed<Connector>,
    makeWithInputs<Xor>,
    makeWithInputs<Xnor>,
    makeWithInputs<Clock>,
    makeFlipFlop<kindDFlipFlop>,
    makeFlipFlop<kindTFlipFlop>,
    makeFlipFlop<kindJkFlipFlop>,
    makeFixed<Display>,
};
static_assert(sizeof makers / sizeof makers[0] == kindDisplay + 1, "a class for every kind");

}  // namespace

Gate* makeGate(int kind, int n) {
    if (!isKind(kind)) return nullptr;
    // Callers check a gate's number of inputs before they ask for it.
    [[maybe_unused]] const NumberAsked* asks = kindOf(kind).asks;
    assert((!asks || n >= asks->least) && "a number the kind takes");
    return makers[kind](n);
}

Place placeOf(const Gate& g) { return {g.ox, g.oy, g.startx, g.starty, g.endx, g.endy}; }

Fields fieldsOf(const Gate& g) { return {g.type, g.n, placeOf(g), g.value, g.flag}; }

void placeMoved(Gate& g, const Place& from, int dx, int dy) {
    g.setPosition(from.ox + dx, from.oy + dy);
    if (!g.kind().hasEnds()) return;
    g.startx = int16_t(from.startx + dx);
    g.starty = int16_t(from.starty + dy);
    g.endx = int16_t(from.endx + dx);
    g.endy = int16_t(from.endy + dy);
}

bool sameRecord(const Gate& a, const Gate& b) {
    if (a.type != b.type || a.n != b.n || a.ox != b.ox || a.oy != b.oy || a.name != b.name) return false;
    return !a.kind().hasEnds() || placeOf(a) == placeOf(b);
}

Gate* makeGate(const Fields& f) {
    Gate* g = makeGate(f.type, f.n);
    g->setPosition(f.place.ox, f.place.oy);
    g->startx = f.place.startx;
    g->starty = f.place.starty;
    g->endx = f.place.endx;
    g->endy = f.place.endy;
    g->value = f.value;
    g->flag = f.flag;
    return g;
}

// What a flip-flop saw of its clock is a run's, like its value, but kept
// apart from the fields: edit mode, where the fields are undone and redone,
// never reads it, and Run starts it afresh.
Gate* copyGate(const Gate& g) {
    Gate* c = makeGate(fieldsOf(g));
    c->name = g.name;
    c->clockSeen = g.clockSeen;
    return c;
}

// A wire's area is the rectangle its ends span, widened by 5 on each side
// across a horizontal or vertical wire so that it can be hit at all.
HitArea hitArea(const Gate& g) {
    const int ox = g.ox, oy = g.oy, h = g.h;
    const KindInfo& k = g.kind();
    switch (k.body) {
    case Body::round: return {ox - h / 2, oy - h / 2, ox + 5, oy + h / 2};
    case Body::pointed: return {ox - h, oy - h / 2, ox + 5, oy + h / 2};
    case Body::fixed: return {ox + k.box[0], oy + k.box[1], ox + k.box[2], oy + k.box[3]};
    case Body::span: break;
    }
    HitArea b{std::min(g.startx, g.endx), std::min(g.starty, g.endy), std::max(g.startx, g.endx),
              std::max(g.starty, g.endy)};
    if (g.startx == g.endx) {
        b.left -= 5;
        b.right += 5;
    }
    if (g.starty == g.endy) {
        b.top -= 5;
        b.bottom += 5;
    }
    return b;
}

bool pressPicks(Gate& g, int x, int y) {
    if (!g.isInside(x, y)) return false;
    if (!g.kind().hasEnds() || g.startx == g.endx || g.starty == g.endy) return true;
    // The distance to the line through the ends, squared on both sides so
    // that it stays in whole numbers: |cross| / length <= reach.
    const long long dx = g.endx - g.startx, dy = g.endy - g.starty;
    const long long cross = dx * (y - g.starty) - dy * (x - g.startx);
    return cross * cross <= (long long)slantedWireReach * slantedWireReach * (dx * dx + dy * dy);
}
