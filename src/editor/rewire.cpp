#include <algorithm>

#include "digital/gate.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

void drawFrameAndGrid() {
    const ScreenLayout at = screenLayout();
    setcolor(red);
    rectangle(0, 0, at.workRight(), at.workBottom());
    for (int x = 0; x < at.workRight(); x += gridStep)
        for (int y = 0; y < at.workBottom(); y += gridStep) putpixel(x, y, red);
}

void setWorkAreaViewport(int clip) {
    const ScreenLayout at = screenLayout();
    setviewport(0, 0, at.workRight(), at.workBottom(), clip);
}

namespace {

// Inside the frame, frame included: where drawing with the work area's
// clipping leaves every pixel it would draw.
bool insideFrame(const HitArea& a) {
    const ScreenLayout at = screenLayout();
    return a.left >= 0 && a.top >= 0 && a.right <= at.workRight() && a.bottom <= at.workBottom();
}

// An element's figure reaches from its hit area to its pins, whose stubs
// stand out of it.
HitArea figureOf(Gate& g) {
    HitArea a = hitArea(g);
    auto take = [&a](Point p) {
        a.left = std::min(a.left, int(p.x));
        a.top = std::min(a.top, int(p.y));
        a.right = std::max(a.right, int(p.x));
        a.bottom = std::max(a.bottom, int(p.y));
    };
    for (Point p : g.inputPins()) take(p);
    if (g.kind().hasOutput) take(g.getO());
    return a;
}

void repaintWorkArea() {
    Editor& ed = editor();
    if (ed.drawnOutside && ed.repaintSurroundings) {
        ed.drawnOutside = false;
        ed.repaintSurroundings();
    }
    setcolor(red);
    setfillstyle(solidFill, black);
    const ScreenLayout at = screenLayout();
    bar(1, 1, at.workRight() - 1, at.workBottom() - 1);
    drawFrameAndGrid();
    for (int k = 0; k < ed.circuit.cktcount; ++k) drawOnWorkArea(*ed.circuit.cktStore[k]);
}

// Each connection is marked with a small red square where the pins meet.
void inferConnections() {
    setcolor(red);
    setfillstyle(solidFill, red);
    editor().circuit.connect([](Point p) {
        if (!insideFrame({p.x - 1, p.y - 1, p.x + 1, p.y + 1})) editor().drawnOutside = true;
        bar(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
    });
}

}  // namespace

void drawOnWorkArea(Gate& g) {
    if (!insideFrame(figureOf(g))) {
        editor().drawnOutside = true;
        g.draw(1);
        return;
    }
    setWorkAreaViewport(1);
    g.draw(1);
    setWorkAreaViewport(0);
}

void rewire() {
    hidemouse();
    repaintWorkArea();
    inferConnections();
    drawSelectionMarks();
    showmouse();
}
