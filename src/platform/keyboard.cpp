/*
 * Serves key codes from the shared platform input, which getch refills by polling.
 */
#include "platform/keyboard.h"

#include "platform/platform.h"

int kbhit() {
    const InputState& in = platform().input;
    return !in.keys.empty() || quitRequested();
}

int getch() {
    InputState& in = platform().input;
    while (in.keys.empty()) {
        // Reached only with an empty queue, so codes already queued go first.
        if (quitRequested()) return keyEsc;
        pollEvents();
    }
    int code = in.keys.front();
    in.keys.pop_front();
    return code;
}

int shiftHeld() { return platform().input.shift ? 1 : 0; }
