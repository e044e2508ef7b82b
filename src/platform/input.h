// What the back ends feed in: the pointer, the buttons and the typed keys.
#pragma once

#include <deque>

// Bits of the button mask.
constexpr int buttonLeft = 1;
constexpr int buttonRight = 2;
constexpr int buttonMiddle = 4;

struct InputState {
    int x = 0;        // pointer position in screen pixels, 0..639
    int y = 0;        // 0..479
    int buttons = 0;  // the button mask
    // How far, in screen pixels, the last change of the buttons may lie
    // from the point it aimed at: 0 for a mouse, whose aim is exact; more
    // for a finger, which hides what it aims at.
    int reach = 0;
    // The pointer's visibility level: 0 is the top, where it is shown;
    // it starts one below, hidden, as a freshly loaded mouse driver does.
    int visibility = -1;
    std::deque<int> keys;
    bool shift = false;  // a Shift key is held
    // Set when the window is closed or an interrupt arrives: from then on the
    // buttons read released and every key read is Esc, so each loop and
    // dialog winds itself up as if the person had pressed Esc.
    bool quit = false;
};
