/*
 * Switches between edit and run mode and does the work of a run: flipping switches and asking the
 * LEDs for their outputs. run_flag holds the mode, and fRun and fStop repaint the status lamp
 * whenever they set it.
 */
#include "main/runmode.h"

#include "main/editing.h"
#include "main/editor.h"
#include "main/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

namespace {

void statusLamp(int colour) {
    setcolor(colour);
    setfillstyle(solidFill, colour);
    const Point lamp = screenLayout().statusLamp();
    circle(lamp.x, lamp.y, statusLampRadius);
    // The circle just drawn in the same colour is the border that stops the fill.
    floodfill(lamp.x, lamp.y, colour);
}

}  // namespace

int fRun() {
    editor().run_flag = 1;
    statusLamp(green);
    return 0;
}

int fStop() {
    editor().run_flag = 0;
    statusLamp(red);
    rewire();
    return 0;
}

void toggleSwitches(int mx, int my) {
    Editor& ed = editor();
    hidemouse();
    for (int i = 0; i < ed.circuit.switchcount; ++i) {
        Switch* s = ed.circuit.switchStore[i];
        // The loop goes on after a hit, so switches that overlap at the point all toggle.
        if (s->isInside(mx, my)) s->toggle();
        s->draw(2);
    }
    showmouse();
}

void evaluationPass(Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) circuit.cktStore[k]->reset();
    for (int i = 0; i < circuit.ledcount; ++i) circuit.ledStore[i]->getOutput();
}

void evaluationPass() { evaluationPass(editor().circuit); }
