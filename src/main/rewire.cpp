/*
 * Redraws the work area from the store and works out afresh which element feeds which, purely from
 * positions: a source is connected where its output point lies on another element's input. The
 * repaint has to come first, because it wipes the area and would erase the joint marks that the
 * connection pass draws. The mouse pointer is hidden for the whole of it.
 */
#include "digital/gate.h"
#include "main/editing.h"
#include "main/editor.h"
#include "main/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

void drawFrameAndGrid() {
    const ScreenLayout at = screenLayout();
    setcolor(4);
    rectangle(0, 0, at.workRight(), at.workBottom());
    for (int x = 0; x < at.workRight(); x += gridStep)
        for (int y = 0; y < at.workBottom(); y += gridStep) putpixel(x, y, 4);
}

void setWorkAreaViewport(int clip) {
    const ScreenLayout at = screenLayout();
    setviewport(0, 0, at.workRight(), at.workBottom(), clip);
}

namespace {

void repaintWorkArea() {
    Editor& ed = editor();
    setcolor(4);
    setfillstyle(1, 0);
    const ScreenLayout at = screenLayout();
    bar(1, 1, at.workRight() - 1, at.workBottom() - 1);
    drawFrameAndGrid();
    for (int k = 0; k < ed.cktcount; ++k) ed.cktStore[k]->draw(1);
}

// Every ordered pair of distinct elements, receivers and sources both in
// store order, so each input list comes out in store order of its sources.
void inferConnections() {
    Editor& ed = editor();
    setcolor(4);
    setfillstyle(1, 4);
    for (int i = 0; i < ed.cktcount; ++i) {
        Gate* in = ed.cktStore[i];
        // Links from the last pass go first, as their sources may since have been moved or
        // deleted.
        in->resetConn();
        for (int j = 0; j < ed.cktcount; ++j) {
            if (j == i) continue;
            Gate* out = ed.cktStore[j];
            Point p = out->getO();
            if (!in->isInput(p)) continue;
            in->setInput(out);
            // Marks the joint with a 3 by 3 square: for (40, 60) it covers 39 to 41 by 59 to 61.
            bar(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
        }
    }
}

}  // namespace

void rewire() {
    hidemouse();
    repaintWorkArea();
    inferConnections();
    showmouse();
}
