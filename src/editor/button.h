// The command buttons along the bottom edge, and the Clear action.
#pragma once

class Button {
public:
    // The third argument is the width and the fourth the height.
    Button(int a, int b, int c, int d, int col);
    // A button not yet placed; start-up gives each its place.
    Button() = default;

    void setText(const char* str) { text = str; }
    // The action a left press runs. Its result says how the button looks
    // afterwards: non-zero redraws it unpressed at once (the action may have
    // waited in a dialog while the button was let go), 0 leaves the pressed
    // look until the release redraws it.
    void setFunction(int (*func)()) { f = func; }
    // 1 gives the pressed look (red label), anything else the normal one.
    void show(int val);
    // On a hit: redraws by the current mask and, for the left button alone,
    // runs the action. Returns 1 on a hit.
    int isClicked(int a, int b);

    int x = 0, y = 0, h = 0, w = 0;
    int color = 0;
    const char* text = "";
    int (*f)() = nullptr;
};

// Empties the circuit and forgets the file name. Returns 0.
int fClear();
