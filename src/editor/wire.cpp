#include <algorithm>
#include <optional>
#include <vector>

#include "dia/dia.h"
#include "digital/gate.h"
#include "editor/edit_keys.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Where a wire's end goes for a press or release at (x, y): the nearest
// multiple of 5, as it always was for a mouse; and for a finger, which
// hides what it aims at, the nearest pin (an input pin or an output) within
// the finger's reach, where there is one. The one place of that rule.
Point aimedAt(int x, int y) {
    const Point grid{int16_t(near5(x)), int16_t(near5(y))};
    const int reach = mousereach();
    if (reach <= 0) return grid;
    Circuit& circuit = editor().circuit;
    long best = long(reach) * reach + 1;
    Point found = grid;
    const auto consider = [&](Point p) {
        const long dx = p.x - x, dy = p.y - y, d = dx * dx + dy * dy;
        if (p.x >= 0 && d < best) {
            best = d;
            found = p;
        }
    };
    for (int k = 0; k < circuit.cktcount; ++k) {
        Gate* g = circuit.cktStore[k];
        for (Point p : g->inputPins()) consider(p);
        consider(g->getO());
    }
    return found;
}

void sampleFrame(int colour) {
    const LayoutBox f = screenLayout().sampleFrame(kindOf(kindConnector).row);
    hidemouse();
    setcolor(colour);
    rectangle(f.left, f.top, f.right, f.bottom);
    showmouse();
}

// While a wire is laid, a line from its first point follows the pointer:
// for a mouse to the grid point the wire's end would take, for a finger,
// which hides the spot, to the finger itself. The pixels under the line are
// put back at every move and before the wire is placed, so that the wire
// leaves the pixels the tool always left.
class FollowingLine {
public:
    explicit FollowingLine(Point from) : from(from) {}
    ~FollowingLine() { takeAway(); }

    void follow(int x, int y) {
        takeAway();
        left = std::max(std::min<int>(from.x, x), 0);
        top = std::max(std::min<int>(from.y, y), 0);
        right = std::max<int>(from.x, x);
        bottom = std::max<int>(from.y, y);
        under.resize(imagesize(left, top, right, bottom));
        hidemouse();
        getimage(left, top, right, bottom, under.data());
        setcolor(white);
        line(from.x, from.y, x, y);
        showmouse();
        shown = true;
    }

    void takeAway() {
        if (!shown) return;
        hidemouse();
        putimage(left, top, under.data(), 0);
        showmouse();
        shown = false;
    }

private:
    Point from;
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<unsigned char> under;
};

// Where the line goes for the pointer at (x, y).
Point lineEnd(int x, int y) {
    if (mousereach() > 0) return Point{int16_t(x), int16_t(y)};
    return Point{int16_t(near5(x)), int16_t(near5(y))};
}

// Follows the mask through its changes: the release of the press on the
// sample (unless the tool goes on from a wire before, `fromSample` false),
// which erases the sample's frame unless `keepFrame`, then the press and
// the release that give the two points. Returns false when the gesture was
// abandoned.
bool takeTwoPoints(int x[2], int y[2], bool fromSample, bool keepFrame) {
    int count = fromSample ? 0 : 1;
    int prev = mousebtn();
    std::optional<FollowingLine> following;  // while the button is held
    Point seen{-1, -1};
    while (count < 3) {
        pollEvents();
        // A closed window reads as released buttons; that release is no
        // second point, so the gesture is dropped before it is looked at.
        if (quitRequested()) return false;
        int btn = mousebtn();
        if (following && btn == prev) {
            const Point end = lineEnd(mousex(), mousey());
            if (!(end == seen)) following->follow(end.x, end.y);
            seen = end;
        }
        if (btn == prev) continue;
        if (count == 0) {
            if (!keepFrame) sampleFrame(black);
        } else {
            following.reset();
            int mx = mousex(), my = mousey();
            if (!screenLayout().inWorkArea(mx, my)) return false;
            const Point p = aimedAt(mx, my);
            x[count - 1] = p.x;
            y[count - 1] = p.y;
            if (count == 1) following.emplace(p);
        }
        ++count;
        prev = btn;
    }
    return true;
}

// The first point is tried against every element before the second; for
// each element its input pins before its output pin. The pin that matches
// fixes the direction.
Connector* wireBetween(const int x[2], const int y[2]) {
    Editor& ed = editor();
    for (int i = 0; i < 2; ++i) {
        int j = 1 - i;
        Point p{int16_t(x[i]), int16_t(y[i])};
        for (int k = 0; k < ed.circuit.cktcount; ++k) {
            Gate* g = ed.circuit.cktStore[k];
            bool ontoInput = g->isInput(p);
            if (!ontoInput && !(g->getO() == p)) continue;
            Connector* c = new Connector();
            int from = ontoInput ? j : i;
            int to = ontoInput ? i : j;
            c->setIn(x[from], y[from]);
            c->setOut(x[to], y[to]);
            return c;
        }
    }
    return nullptr;
}

}  // namespace

bool connector(bool fromSample, bool keepFrame) {
    int x[2] = {0, 0}, y[2] = {0, 0};
    if (!takeTwoPoints(x, y, fromSample, keepFrame)) return false;
    Connector* c = wireBetween(x, y);
    if (!c) return true;
    editor().circuit.append(c);
    hidemouse();
    drawOnWorkArea(*c);
    showmouse();
    return true;
}

void connectorsOneAfterAnother() {
    Circuit& circuit = editor().circuit;
    // The sample stays framed in yellow for as long as the tool is kept.
    for (bool first = true; connector(first, true); first = false) {
        rewire();
        // Each wire is a step of its own to undo.
        noteStep(currentSelection());
        if (!circuit.hasRoom(kindConnector)) {
            dia("Circuit is full");
            break;
        }
    }
    sampleFrame(black);
}
