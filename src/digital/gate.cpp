#include "digital/gate.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/graphics.h"

namespace {

Point pointAt(int x, int y) { return Point{int16_t(x), int16_t(y)}; }

// How far right of the anchor the input pins lie: a gate's column, a NOT's
// one pin.
constexpr int columnPinX = 10;
constexpr int notPinX = 15;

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

int near5(int x) {
    int ret = (x / 10) * 10;
    int rem = x % 10;
    if (rem < 0) return ret;
    if (rem <= 2) return ret;
    if (rem <= 7) return ret + 5;
    return ret + 10;
}

Gate::Gate(int s) : n(int16_t(s)), h(int16_t((s - 1) * 10 + 10)) { input.reserve(20); }

void Gate::setPosition(int a, int b) {
    ox = int16_t(a);
    oy = int16_t(b);
}

void Gate::setInput(Gate* g) {
    // Connection inference never feeds an element from itself.
    assert(g && g != this && "an element's source is another element");
    if (count < int(input.size()))
        input[count] = g;
    else
        input.push_back(g);
    ++count;
}

int Gate::evaluate(bool andCombining, bool inverting) {
    if (flag == 1) return value;
    flag = 1;
    int result = andCombining ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        int v = input[i]->getOutput() != 0;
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
    for (int i = 0; i < n; ++i) line(ox + 5, pinRow(i), ox + 10, pinRow(i));
}

void Gate::drawName(int colour, int x) const {
    if (name.empty()) return;
    setcolor(colour);
    outtextxy(x, oy - 4, name.c_str());
}

int Gate::isColumnInput(Point p) {
    for (int i = 0; i < n; ++i)
        if (p.x == ox + columnPinX && p.y == pinRow(i)) return 1;
    return 0;
}

std::vector<Point> Gate::inputPins() const {
    switch (type) {
    case kindAnd:
    case kindNand:
    case kindOr:
    case kindNor: {
        std::vector<Point> pins;
        for (int i = 0; i < n; ++i) pins.push_back(pointAt(ox + columnPinX, pinRow(i)));
        return pins;
    }
    case kindNot: return {pointAt(ox + notPinX, oy)};
    case kindLed: return {pointAt(ox, oy)};
    case kindConnector: return {pointAt(startx, starty)};
    default: return {};
    }
}

// --- And, Nand -------------------------------------------------------------

And::And(int s) : Gate(s) {
    type = kindAnd;
    color = blue;
}

// All in one colour, so the order of the lines does not change the pixels.
void And::drawBody(int colour) {
    drawEdgesAndStubs(colour);
    line(ox + 5, oy - h / 2, ox + 5, oy + h / 2);
}

void And::draw(int c) {
    drawBody(c != 0 ? blue : black);
    int half = h / 2;
    line(ox - half, oy, ox - half - 5, oy);
    arc(ox, oy, 90, 270, half);
}

Point And::getO() { return pointAt(ox - h / 2 - 5, oy); }

int And::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

Nand::Nand(int s) : And(s) {
    type = kindNand;
    color = magenta;
}

void Nand::draw(int c) {
    drawBody(c != 0 ? magenta : black);
    int half = h / 2;
    circle(ox - half - 2, oy, 2);
    line(ox - half - 5, oy, ox - half - 10, oy);
    arc(ox, oy, 90, 270, half);
}

Point Nand::getO() { return pointAt(ox - h / 2 - 10, oy); }

// --- Or, Nor ---------------------------------------------------------------

Or::Or(int s) : Gate(s) {
    type = kindOr;
    color = red;
}

void Or::drawArcs() {
    arc(ox + h - h / 7 + 5, oy, 150, 210, h);
    arc(ox, oy + h / 2, 90, 150, h);
    arc(ox, oy - h / 2, 210, 270, h);
}

void Or::draw(int c) {
    drawEdgesAndStubs(c != 0 ? red : black);
    line(ox - tip(), oy, near5(ox - tip()) - 5, oy);
    drawArcs();
}

Point Or::getO() { return pointAt(near5(ox - tip()) - 5, oy); }

int Or::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

Nor::Nor(int s) : Or(s) {
    type = kindNor;
    color = lightBlue;
}

void Nor::draw(int c) {
    drawEdgesAndStubs(c != 0 ? lightBlue : black);
    circle(ox - tip() - 2, oy, 2);
    line(ox - tip() - 5, oy, ox - near5(tip()) - 10, oy);
    drawArcs();
}

Point Nor::getO() { return pointAt(near5(ox - tip()) - 10, oy); }

// --- Not -------------------------------------------------------------------

Not::Not() : Gate(1) {
    type = kindNot;
    color = yellow;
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

Point Not::getO() { return pointAt(ox - 10, oy); }

int Not::isInput(Point p) { return p.x == ox + notPinX && p.y == oy; }

int Not::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

// --- Switch ----------------------------------------------------------------

Switch::Switch() : Gate(0) {
    type = kindSwitch;
    color = brown;
    value = 0;
}

void Switch::draw(int c) {
    setcolor(c != 0 ? brown : black);
    circle(ox, oy, 5);
    rectangle(ox - 7, oy - 7, ox + 7, oy + 7);
    line(ox - 7, oy, ox - 15, oy);
    // The name stands right of the square, away from the output stub; a
    // state repaint leaves it as it is.
    if (c != 2) drawName(c != 0 ? brown : black, ox + 10);
    if (c == 2) stateDisc(ox, oy, value);
}

Point Switch::getO() { return pointAt(ox - 15, oy); }

int Switch::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

// --- Led -------------------------------------------------------------------

Led::Led() : Gate(1) {
    type = kindLed;
    // Brown, as a switch; the figure is drawn in green. Nothing reads the
    // field: every kind draws in its own fixed colour.
    color = brown;
}

void Led::draw(int c) {
    setcolor(c != 0 ? green : black);
    line(ox, oy, ox - 5, oy);
    circle(ox - 10, oy, 5);
    // The name stands left of the lamp, away from the pin; the repaint of
    // every evaluation pass leaves it as it is.
    if (c != 2) drawName(c != 0 ? green : black, ox - 17 - textwidth(name.c_str()));
    if (c == 2) stateDisc(ox - 10, oy, value);
}

int Led::isInput(Point p) { return p.x == ox && p.y == oy; }

int Led::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

// --- Connector -------------------------------------------------------------

Connector::Connector() : Gate(1) {
    type = kindConnector;
    color = lightRed;
}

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

Point Connector::getO() { return Point{endx, endy}; }

int Connector::isInput(Point p) { return p.x == startx && p.y == starty; }

int Connector::isInside(int x, int y) { return hitArea(*this).holds(x, y); }

// ---------------------------------------------------------------------------

Gate* makeGate(int kind, int n) {
    // Callers check a gate's number of inputs before they ask for it.
    assert((kind > kindNor || n >= 1) && "a gate has at least one input");
    switch (kind) {
    case kindAnd: return new And(n);
    case kindNand: return new Nand(n);
    case kindOr: return new Or(n);
    case kindNor: return new Nor(n);
    case kindNot: return new Not();
    case kindLed: return new Led();
    case kindSwitch: return new Switch();
    case kindConnector: return new Connector();
    default: return nullptr;
    }
}

Gate* copyGate(const Gate& g) {
    Gate* c = makeGate(g.type, g.n);
    c->value = g.value;
    c->flag = g.flag;
    c->ox = g.ox;
    c->oy = g.oy;
    c->h = g.h;
    c->color = g.color;
    c->startx = g.startx;
    c->endx = g.endx;
    c->starty = g.starty;
    c->endy = g.endy;
    c->name = g.name;
    return c;
}

// A wire's area is the rectangle its ends span, widened by 5 on each side
// across a horizontal or vertical wire so that it can be hit at all.
HitArea hitArea(const Gate& g) {
    const int ox = g.ox, oy = g.oy, h = g.h;
    switch (g.type) {
    case kindAnd:
    case kindNand: return {ox - h / 2, oy - h / 2, ox + 5, oy + h / 2};
    case kindOr:
    case kindNor: return {ox - h, oy - h / 2, ox + 5, oy + h / 2};
    case kindNot: return {ox - 2, oy - 4, ox + 10, oy + 4};
    case kindSwitch: return {ox - 7, oy - 7, ox + 7, oy + 7};
    case kindLed: return {ox - 15, oy - 5, ox - 5, oy + 5};
    default: break;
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
