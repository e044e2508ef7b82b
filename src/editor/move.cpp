#include <cassert>

#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

struct Grab {
    int dx, dy;    // anchor minus grab point
    int dsx, dsy;  // a wire's start minus grab point
    int dex, dey;  // a wire's end minus grab point
};

Grab grabAt(const Gate& g, int x, int y) {
    Grab d{g.ox - x, g.oy - y, 0, 0, 0, 0};
    if (g.type == kindConnector) {
        d.dsx = g.startx - x;
        d.dsy = g.starty - y;
        d.dex = g.endx - x;
        d.dey = g.endy - y;
    }
    return d;
}

void dragStep(Gate& g, const Grab& d, int x, int y) {
    Editor& ed = editor();
    g.draw(0);
    g.setPosition(x + d.dx, y + d.dy);
    if (g.type == kindConnector) {
        g.startx = int16_t(x + d.dsx);
        g.starty = int16_t(y + d.dsy);
        g.endx = int16_t(x + d.dex);
        g.endy = int16_t(y + d.dey);
    }
    drawFrameAndGrid();
    for (int k = 0; k < ed.circuit.cktcount; ++k) ed.circuit.cktStore[k]->draw(1);
}

}  // namespace

void fMove(int i) {
    assert(i >= 0 && i < editor().circuit.cktcount && "fMove given an index outside the store");
    Gate& g = *editor().circuit.cktStore[i];
    int prevx = near5(mousex());
    int prevy = near5(mousey());
    Grab d = grabAt(g, prevx, prevy);
    setWorkAreaViewport(1);
    hidemouse();
    for (;;) {
        pollEvents();
        if (mousebtn() == 0) break;
        int x = near5(mousex());
        int y = near5(mousey());
        if (x != prevx || y != prevy) dragStep(g, d, x, y);
        prevx = x;
        prevy = y;
    }
    setWorkAreaViewport(0);
    showmouse();
}
