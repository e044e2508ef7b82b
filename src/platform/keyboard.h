// The console keyboard: a queue of key codes. A plain key gives its character
// code; an extended key gives two codes, 0 and then its scan code.
#pragma once

#include "platform/key_codes.h"

// Non-zero when a key code is waiting; never waits, consumes nothing.
// Once the program has been told to quit there is always an Esc waiting.
int kbhit();
// The next key code, waiting for one if need be.
int getch();
// Non-zero while a Shift key is held, as of the last poll.
int shiftHeld();
