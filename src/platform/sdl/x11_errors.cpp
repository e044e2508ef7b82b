#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

XErrorHandler previousHandler = nullptr;
bool gone = false;

int onXError(Display* display, XErrorEvent* error) {
    // The program itself never sends X events, so a refused send is a
    // wakeup that came too late for a window already gone.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    // The program has one window: a request on a window or drawable that is
    // no more means someone destroyed it.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        requestQuitFromSignal();
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

// Xlib's own handler would end the program here. This one says what
// happened and returns, so that Xlib goes on to the connection's exit
// handler: the window's ends nothing (below), any other Xlib's exit(1).
int onConnectionLost(Display* display) {
    std::fprintf(stderr, "logicpad: the connection to the display %s is lost\n", XDisplayString(display));
    return 0;
}

// Xlib marks the connection dead before it calls this, so every request
// after it returns at once; the program winds up at its next poll.
void onServerGone(Display*, void*) {
    gone = true;
    requestQuitFromSignal();
}

}  // namespace

void tolerateLateWakeups() {
    if (previousHandler) return;
    previousHandler = XSetErrorHandler(onXError);
}

bool serverGone() { return gone; }

void quitWhenServerGoes(_XDisplay* display) {
    if (!display) return;
    XSetIOErrorHandler(onConnectionLost);
    XSetIOErrorExitHandler(display, onServerGone, nullptr);
}
