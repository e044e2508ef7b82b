// The one seam between the program and what shows the screen and brings the
// input. A back end is a short file behind this interface; its header says
// which of these features it implements.
#pragma once

// The longest wait of an idle poll, in milliseconds: short enough that a
// run-mode circuit still steps on and a quit is seen at once, long enough
// to cost nothing.
constexpr int idleWait = 50;

class EventQueue;
class Framebuffer;
struct InputState;
struct TextInput;

class Backend {
public:
    virtual ~Backend() = default;

    // Called by initgraph and closegraph.
    virtual bool open(Framebuffer& screen) = 0;
    virtual void close() = 0;

    // One poll of an input loop: put a changed screen on show, wait while
    // nothing happens (nothing in `events` and no key waiting in `input`),
    // and push what arrived into `events`, translated and in order. The
    // queue, not the back end, paces it into `input` (event_queue.h).
    virtual void pump(Framebuffer& screen, const InputState& input, EventQueue& events) = 0;

    // The program has written the file at `path` and closed it (a circuit
    // saved, or a copy kept of unsaved work); a back end whose files live
    // elsewhere flushes it there.
    virtual void fileWritten(const char* /*path*/) {}

    // A dialog started or stopped waiting for text, or its field changed
    // (text_input.h); called at once, between polls.
    virtual void textInputChanged(const TextInput& /*wanted*/) {}

    // The window's title changed; a back end with a title bar (or a tab)
    // shows it.
    virtual void titleChanged(const char* /*title*/) {}

    // Frames actually presented so far (0 for a back end without a display).
    virtual long framesShown() const { return 0; }

    // The program's time, in milliseconds from a start of the back end's
    // choosing; what run mode's clocks count. The rule: a back end with a
    // display (the window, the browser) gives real time; the headless back
    // end keeps a time of its own that only its script moves (`wait MS`),
    // so that a replay gives the same pictures on a slow machine as on a
    // fast one; any other back end's time stands still.
    virtual long long milliseconds() { return 0; }

    // The program's time of its next timed work (a running clock's next
    // turn), or -1 for none; called between polls whenever it changes. A
    // back end that waits for input wakes by then, so that a clock turns on
    // time and keeps an otherwise idle program awake.
    virtual void timedWorkAt(long long /*at*/) {}
};
