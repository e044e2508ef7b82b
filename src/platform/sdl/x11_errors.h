// The window back end's one dealing with Xlib itself, below SDL.
#pragma once

// SDL ends its own wait for events by sending an event to the program's
// window over a second connection to the X server. When the window is
// destroyed while that event is still on its way (the program ending right
// after an event arrived), the server answers with a BadWindow error, and
// Xlib's default handler would end the program with status 1 after the work
// was done. Call before SDL starts its video: SDL chains its own handler to
// the one it finds and puts that one back before it closes its second
// connection, where the error surfaces. That one error is ignored; every
// other goes on to Xlib's default handler. Without an X server it does
// nothing at all.
void tolerateLateWakeups();
