#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    // The program itself never sends X events, so a refused send is a
    // wakeup that came too late for a window already gone.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void tolerateLateWakeups() {
    if (previousHandler) return;
    previousHandler = XSetErrorHandler(onXError);
}
