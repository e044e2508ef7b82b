/*
 * Draws the command buttons, runs a button's action on a left press, and holds the Clear action.
 */
#include "editor/button.h"

#include "circuit/circuit_text.h"

#include "editor/editing.h"
#include "editor/editor.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "safety/recovery.h"

Button::Button(int a, int b, int c, int d, int col) : x(a), y(b), h(d), w(c), color(col) {}

// The black bar stays one pixel inside the frame, so it wipes the old label and leaves the border.
void Button::show(int val) {
    hidemouse();
    setcolor(color);
    rectangle(x, y, x + w, y + h);
    setfillstyle(solidFill, black);
    setcolor(black);
    bar(x + 1, y + 1, x + w - 1, y + h - 1);
    setcolor(val == 1 ? red : color);
    outtextxy(x + (w - textwidth(text)) / 2, y + (h - textheight(text)) / 2, text);
    showmouse();
}

// The mask is compared whole: a value of 3 draws the normal look and runs nothing, yet a hit still
// returns 1.
int Button::isClicked(int a, int b) {
    int btn = mousebtn();
    if (!inside(a, b, x, y, x + w, y + h)) return 0;
    show(btn);
    if (btn == 1 && f && f() != 0) show(0);
    return 1;
}

// The records are taken before release() empties the circuit; afterwards there would be nothing
// left to keep.
int fClear() {
    Editor& ed = editor();
    keepBeforeClear(ed.safety, circuitRecords(ed.circuit));
    editor().circuit.release();
    clearedBaseline(ed.safety);
    editor().filename.clear();
    rewire();
    return 0;
}
