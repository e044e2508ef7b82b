#include "editor/runmode.h"

#include "circuit/evaluation.h"

#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"

namespace {

void statusLamp(int colour) {
    setcolor(colour);
    setfillstyle(solidFill, colour);
    const Point lamp = screenLayout().statusLamp();
    circle(lamp.x, lamp.y, statusLampRadius);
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
        if (s->isInside(mx, my)) s->toggle();
        s->draw(2);
    }
    showmouse();
}

void evaluationPass() {
    Circuit& circuit = editor().circuit;
    evaluationPass(circuit);
    // Every lamp is painted after every pass, in LED order, as each LED
    // once painted itself as it answered: a pixel drawn in its own colour
    // changes nothing, and a disc a switch's repaint covered comes back.
    for (int i = 0; i < circuit.ledcount; ++i) circuit.ledStore[i]->draw(2);
}
