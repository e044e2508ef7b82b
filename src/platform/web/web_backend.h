// Browser back end: the only part of the program that knows emscripten. Its
// JavaScript is backend.js; the Module names it shares with the page are
// declared, with what each carries, in web/contract.js.
//
// Implements:
// - the screen on the page's <canvas id="screen">, opaque, in the VGA colours;
//   a changed part presented at most once per animation frame, nothing when
//   the picture is back to the one on show (the page scales the canvas);
// - the pointer and its buttons from Pointer Events, touch and pen as the
//   left button; keys as the console codes of the platform's key table and
//   printable ASCII, while the canvas has the focus;
// - the system pointer shown exactly when the visibility level is at the top;
// - what a dialog waits for told to the page (Module.onTextInput), which
//   offers a text field and buttons for it; what they give comes back as the
//   key codes a keyboard gives (Module.lpKey), and a touch on the canvas
//   while a dialog waits goes to the page (Module.onDialogTap) instead of
//   the program;
// - the page's request to end the program as closing a window does
//   (Module.lpQuit), so that unsaved work is kept;
// - waiting for the next input event instead of spinning: polling every 50 ms
//   for three seconds after the last input or picture, then asleep until input
//   or the program's next timed work (a running clock's turn), whichever
//   comes first;
// - the program's time as the page's real time in milliseconds;
// - the working folder and the state folder in the browser's storage
//   (IndexedDB), written back before the program goes on after every file it
//   writes;
// - the window's title as the tab's title;
// - the page told when the program has ended or stopped with an error.
// Does not implement: the wheel, the extra mouse buttons, non-ASCII text.
#pragma once

#include <cstdint>
#include <string>

// Marks a function the page calls by name through Module.ccall (web/
// contract.js declares each): kept and exported by the linker, as
// emscripten's EMSCRIPTEN_KEEPALIVE does, for code that does not include
// emscripten.
#define WEB_PAGE_CALL extern "C" __attribute__((used))
#include <vector>

#include "platform/backend.h"

class WebBackend : public Backend {
public:
    WebBackend() = default;
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool open(Framebuffer& screen) override;
    void close() override;
    void pump(Framebuffer& screen, const InputState& input, EventQueue& events) override;
    long framesShown() const override { return frames; }
    void fileWritten(const char* path) override;
    void textInputChanged(const TextInput& wanted) override;
    void titleChanged(const char* title) override;
    long long milliseconds() override;
    void timedWorkAt(long long at) override { timedWork = at; }

    // Before the editor starts: the working folder becomes current and the
    // state folder is placed in the same storage.
    static void enterStorage();
    // Writes every change of the folders back to the browser's storage.
    static void saveStorage();
    // The end of a run as the page shows it.
    static void announceEnd(int status);
    static void announceError(const char* what);

private:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    void takeAll(EventQueue& events);
    Rect changedRect(const Framebuffer& screen) const;
    void present(const Framebuffer& screen, const Rect& r);
    void showPointer(const InputState& input);
    // How long an idle poll waits, in milliseconds, -1 for as long as it
    // takes.
    int idleWaitNow() const;

    bool attached = false;
    std::vector<std::uint8_t> shownPixels;  // the picture now on the canvas
    std::vector<std::uint8_t> rgba;         // what is handed to the canvas
    int pointerShown = -1;                  // -1 until the first poll sets it
    double lastYield = 0;                   // when the page last had its turn
    double lastActivity = 0;                // the last input taken or picture shown
    long frames = 0;
    long long timedWork = -1;  // the program's next timed work, -1 for none
};
