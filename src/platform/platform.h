// The platform's state in one place: the screen, its painter, the input, the
// events on their way to it and the back end that serves them.
#pragma once

#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/text_input.h"

struct Platform {
    // The one screen lives outside this struct, whose start-up runs code (its
    // queues), so that its 300 KB are zero from the start instead of cleared.
    explicit Platform(Framebuffer& shown) : screen(shown) {}

    Framebuffer& screen;
    Painter painter{screen};
    InputState input;
    EventQueue events;
    TextInput textInput;  // what a dialog waits for
    Backend* backend = nullptr;
    bool graphicsOn = false;
    // What the window's title says: the program's name, the file and
    // whether the work is unsaved.
    std::string title;
    long long timedWork = -1;  // as last told to the back end
};

Platform& platform();

// Starts from a blank screen and fresh input with the given back end (or none).
void resetPlatform(Backend* backend);

// One poll of an input loop: the back end pushes what arrived, and the event
// queue releases it into the input by its pacing rule. Every loop that waits
// for the mouse calls this once per round, before it reads the buttons.
void pollEvents();

// Called at the end of every pollEvents, so that work which must keep going
// while a drag or a dialog holds the program (keeping unsaved work on disk)
// runs from every input loop alike. An empty function: none.
void setPollHook(std::function<void()> hook);

// Tells the back end that the program has finished writing the file at
// `path` and closed it, for a back end whose files need flushing to where
// they are kept.
void platformFileWritten(const char* path);

// Sets the window's title, telling the back end when it changed.
void setWindowTitle(const std::string& title);
// The program's time in milliseconds, as the back end tells it (backend.h);
// 0 without one.
long long programTime();

// The program's time of its next timed work, or -1 for none, told to the
// back end when it changes (backend.h).
void nextTimedWork(long long at);

bool quitRequested();
// Safe to call from a signal handler: the quit is taken in at the next poll.
void requestQuitFromSignal();
// Installs handlers that turn SIGINT, SIGTERM and SIGHUP (the session
// logging out) into a quit.
void installQuitSignals();
