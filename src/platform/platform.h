// The platform's state in one place: the screen, its painter, the input, the
// events on their way to it and the back end that serves them.
#pragma once

#include "platform/backend.h"
#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"

struct Platform {
    Framebuffer screen;
    Painter painter{screen};
    InputState input;
    EventQueue events;
    Backend* backend = nullptr;
    bool graphicsOn = false;
};

Platform& platform();

// Starts from a blank screen and fresh input with the given back end (or none).
void resetPlatform(Backend* backend);

// One poll of an input loop: the back end pushes what arrived, and the event
// queue releases it into the input by its pacing rule. Every loop that waits
// for the mouse calls this once per round, before it reads the buttons.
void pollEvents();

bool quitRequested();
// Safe to call from a signal handler: the quit is taken in at the next poll.
void requestQuitFromSignal();
// Installs handlers that turn SIGINT and SIGTERM into a quit.
void installQuitSignals();
