#include "platform/platform.h"

#include <csignal>

namespace {

Platform thePlatform;
volatile std::sig_atomic_t signalQuit = 0;

void onQuitSignal(int) { signalQuit = 1; }

// Keys typed before the quit are dropped with it: a dialog must see Esc,
// not an Enter that was on its way, or closing the window could still save.
void takeQuit(InputState& in) {
    in.quit = true;
    in.buttons = 0;
    in.keys.clear();
}

}  // namespace

Platform& platform() { return thePlatform; }

void resetPlatform(Backend* backend) {
    Platform& p = thePlatform;
    p.screen.clear(0);
    p.painter = Painter(p.screen);
    p.input = InputState();
    p.backend = backend;
    p.graphicsOn = false;
    signalQuit = 0;
}

void pollEvents() {
    Platform& p = thePlatform;
    if (p.backend) p.backend->pump(p.screen, p.input);
    if (signalQuit || p.input.quit) takeQuit(p.input);
}

bool quitRequested() { return thePlatform.input.quit || signalQuit; }

void requestQuitFromSignal() { signalQuit = 1; }

void installQuitSignals() {
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
}
