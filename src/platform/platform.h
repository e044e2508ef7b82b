// The platform's state in one place: the screen, its painter, the input and
// the back end that serves them.
#pragma once

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

struct Platform {
    Framebuffer screen;
    Painter painter{screen};
    InputState input;
    Backend* backend = nullptr;
    bool graphicsOn = false;
};

Platform& platform();

// Starts from a blank screen and fresh input with the given back end (or none).
void resetPlatform(Backend* backend);

// One poll of an input loop, handed to the back end. Every loop that waits
// for the mouse calls this once per round, before it reads the buttons.
void pollEvents();

bool quitRequested();
// Safe to call from a signal handler: the quit is taken in at the next poll.
void requestQuitFromSignal();
// Installs handlers that turn SIGINT and SIGTERM into a quit.
void installQuitSignals();
