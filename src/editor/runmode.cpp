#include "editor/runmode.h"

#include "circuit/evaluation.h"

#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// A wire's colour while the levels are shown: light green carrying 1,
// dark grey carrying 0.
constexpr int levelColour[2] = {darkGrey, lightGreen};

void drawSwitches() {
    Circuit& circuit = editor().circuit;
    for (int i = 0; i < circuit.switchcount; ++i) circuit.switchStore[i]->draw(2);
}

void turnClocks() { turnEveryClock(editor().circuit); }

// Off, the wires get their own colour back with the rest of the work area,
// and the switches their state at once; the lamps follow with the pass.
void toggleLevels() {
    Editor& ed = editor();
    ed.showLevels = !ed.showLevels;
    if (ed.showLevels) return;
    rewire();
    hidemouse();
    drawSwitches();
    showmouse();
}

struct RunKey {
    int code;
    void (*act)();
};

constexpr RunKey runKeys[] = {{'T', turnClocks}, {'t', turnClocks}, {'V', toggleLevels}, {'v', toggleLevels}};

void paintLevels(const Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate& g = *circuit.cktStore[k];
        if (!g.kind().hasEnds()) continue;
        setcolor(levelColour[g.value != 0]);
        line(g.startx, g.starty, g.endx, g.endy);
    }
}

}  // namespace

void paintStatusLamp() {
    const int colour = editor().run_flag == 1 ? green : red;
    setcolor(colour);
    setfillstyle(solidFill, colour);
    const Point lamp = screenLayout().statusLamp();
    circle(lamp.x, lamp.y, statusLampRadius);
    floodfill(lamp.x, lamp.y, colour);
}

int fRun() {
    Editor& ed = editor();
    ed.run_flag = 1;
    startRun(ed.circuit);
    ed.runTime = RunTime{programTime(), programTime()};
    paintStatusLamp();
    return 0;
}

int fStop() {
    Editor& ed = editor();
    ed.run_flag = 0;
    ed.showLevels = false;
    nextTimedWork(-1);
    paintStatusLamp();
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

bool runKey(int code) {
    for (const RunKey& k : runKeys) {
        if (k.code != code) continue;
        k.act();
        return true;
    }
    return false;
}

void evaluationPass() {
    Editor& ed = editor();
    Circuit& circuit = ed.circuit;
    nextTimedWork(runClocks(circuit, ed.runTime, programTime(), ed.showLevels));
    // A flip-flop that took a new state is shown with it at once: another
    // pass carries it to the LEDs before they are painted (and to the
    // flip-flops it clocks, a ripple counter's next stage).
    for (int pass = 0; pass < passesPerTurn && evaluationPass(circuit, ed.showLevels); ++pass) {}
    // Every lamp is painted after every pass, in LED order, as each LED
    // once painted itself as it answered: a pixel drawn in its own colour
    // changes nothing, and a disc a switch's repaint covered comes back.
    // The clocks turn between presses, so they are painted here too, and
    // the wires over what they cross while their levels are shown.
    if (ed.showLevels) paintLevels(circuit);
    for (int i = 0; i < circuit.switchcount; ++i)
        if (circuit.switchStore[i]->kind().isClock()) circuit.switchStore[i]->draw(2);
    for (int i = 0; i < circuit.ledcount; ++i) circuit.ledStore[i]->draw(2);
}
