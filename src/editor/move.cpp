/*
 * Drags one stored element with the pointer until the button is released. Each step erases it,
 * moves it, then redraws the grid and every element, since erasing may also cut into what it
 * overlapped. Connections are not rebuilt here.
 */
#include <cassert>

#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Where the element lay when it was grabbed, and at which point.
struct Grab {
    Place from;
    int x, y;
};

void dragStep(Gate& g, const Grab& d, int x, int y) {
    Editor& ed = editor();
    g.draw(0);
    // Measured from the grab, not the last step: grabbed at x 100, a pointer at 115 gives 15.
    placeMoved(g, d.from, x - d.x, y - d.y);
    drawFrameAndGrid();
    for (int k = 0; k < ed.circuit.cktcount; ++k) ed.circuit.cktStore[k]->draw(1);
}

}  // namespace

void fMove(int i) {
    assert(i >= 0 && i < editor().circuit.cktcount && "fMove given an index outside the store");
    Gate& g = *editor().circuit.cktStore[i];
    int prevx = near5(mousex());
    int prevy = near5(mousey());
    const Grab d{placeOf(g), prevx, prevy};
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
