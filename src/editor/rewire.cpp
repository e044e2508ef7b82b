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

void repaintWorkArea() {
    Editor& ed = editor();
    setcolor(red);
    setfillstyle(solidFill, black);
    const ScreenLayout at = screenLayout();
    bar(1, 1, at.workRight() - 1, at.workBottom() - 1);
    drawFrameAndGrid();
    for (int k = 0; k < ed.circuit.cktcount; ++k) ed.circuit.cktStore[k]->draw(1);
}

// Each connection is marked with a small red square where the pins meet.
void inferConnections() {
    setcolor(red);
    setfillstyle(solidFill, red);
    editor().circuit.connect([](Point p) { bar(p.x - 1, p.y - 1, p.x + 1, p.y + 1); });
}

}  // namespace

void rewire() {
    hidemouse();
    repaintWorkArea();
    inferConnections();
    drawSelectionMarks();
    showmouse();
}
