// The window back end's one dealing with Xlib itself, below SDL.
#pragma once

// SDL ends its own wait for events by sending an event to the program's
// window over a second connection to the X server. When the window is
// destroyed while that event is still on its way (the program ending right
// after an event arrived), the server answers with a BadWindow error, and
// Xlib's default handler would end the program with status 1 after the work
// was done. That one error is ignored.
//
// A window that another client destroys (xdotool windowclose, a window
// manager's kill) makes every later request on it fail with BadWindow or
// BadDrawable: each is taken as the window closed, a quit that the next
// poll takes in, so that the program ends as it does at a close, its work
// kept, rather than at Xlib's default handler with status 1. Every other
// error goes on to Xlib's default handler.
//
// Call before SDL starts its video: SDL chains its own handler to the one
// it finds and puts that one back before it closes its second connection,
// where the late wakeup's error surfaces. Without an X server it does
// nothing at all.
void tolerateLateWakeups();

struct _XDisplay;

// An X server gone (killed, or its connection broken) ends the program as a
// closed window does: Xlib's way out, exit(1) once it has said why, is
// replaced by a quit that the next poll takes in. For SDL's connection to
// the display of the window.
void quitWhenServerGoes(_XDisplay* display);
// Whether that happened: SDL then must not be asked to close the window,
// which waits for the server's answer for ever.
bool serverGone();
