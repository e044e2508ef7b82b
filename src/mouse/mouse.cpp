#include "mouse/mouse.h"

#include "platform/platform.h"

namespace {

InputState& driver() { return platform().input; }

}  // namespace

// A show at the top level changes nothing, so a stray extra show cannot
// leave the pointer needing two hides.
void showmouse() {
    if (driver().visibility < 0) ++driver().visibility;
}

void hidemouse() { --driver().visibility; }

int mousex() { return driver().x; }

int mousey() { return driver().y; }

int mousebtn() { return driver().buttons; }

int mousereach() { return driver().reach; }

int m_status(int* x, int* y) {
    *x = driver().x;
    *y = driver().y;
    return driver().buttons;
}

void swap(int* a, int* b) {
    int t = *a;
    *a = *b;
    *b = t;
}

int inside(int x, int y, int left_x, int top_y, int right_x, int down_y) {
    if (left_x > right_x) swap(&left_x, &right_x);
    if (top_y > down_y) swap(&top_y, &down_y);
    return left_x <= x && x <= right_x && top_y <= y && y <= down_y;
}
