#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Follows the mask through its first three changes: the release of the
// press on the sample, then the press and the release that give the two
// points. Returns false when the gesture was abandoned.
bool takeTwoPoints(int x[2], int y[2]) {
    int count = 0;
    int prev = mousebtn();
    while (count < 3) {
        pollEvents();
        // A closed window reads as released buttons; that release is no
        // second point, so the gesture is dropped before it is looked at.
        if (quitRequested()) return false;
        int btn = mousebtn();
        if (btn == prev) continue;
        if (count == 0) {
            const LayoutBox f = screenLayout().sampleFrame(kindOf(kindConnector).row);
            hidemouse();
            setcolor(black);
            rectangle(f.left, f.top, f.right, f.bottom);
            showmouse();
        } else {
            int mx = mousex(), my = mousey();
            if (!screenLayout().inWorkArea(mx, my)) return false;
            x[count - 1] = near5(mx);
            y[count - 1] = near5(my);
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

void connector() {
    int x[2] = {0, 0}, y[2] = {0, 0};
    if (!takeTwoPoints(x, y)) return;
    Connector* c = wireBetween(x, y);
    if (!c) return;
    editor().circuit.append(c);
    hidemouse();
    c->draw(1);
    showmouse();
}
