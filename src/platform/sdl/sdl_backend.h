// Window back end on SDL2: the only part of the program that knows SDL.
//
// Implements: a resizable window titled as the program asks ("logicpad" to
// begin with), opened at the platform's scale of 640 x 480 for the usable
// display and kept at it as the window changes (screen_scale.h: a whole
// number where that fills at least three quarters of the room, else an
// exact fit; nearest neighbour, letterboxed; whole numbers only when asked),
// with a minimum size of 640 x 480, and a window made
// smaller all the same showing the screen at scale 1 from its top left
// corner, cut at the right and bottom; the software renderer fed from the
// indexed screen through the VGA colours; frames presented only when a pixel
// changed (and again after an expose or a resize), at most one every 16 ms;
// pointer position and the three buttons, pushed in the order they happened
// (the event queue paces them); the system pointer shown exactly when the
// visibility level is at the top; typed ASCII through text input and the
// special keys of the platform's key table (Esc, Enter, keypad Enter,
// Backspace, Tab, Delete, arrows, Home, End, Insert, Page Up/Down, F1 to
// F10); what a dialog waits for passed to SDL's text input with the field's
// place in the window, so that a system with an on-screen keyboard shows it
// (text input otherwise stays on, so capital S still arrives as text);
// closing the window as a quit, and so a window destroyed under the
// program or an X server gone (x11_errors); waiting instead of spinning when
// nothing happens, and pacing a program that changes pixels on every pass to
// the frame rate; the program's time as SDL's real time in milliseconds, and
// a wait that ends by the program's next timed work.
// Does not implement: the wheel, the extra mouse buttons, non-ASCII text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlBackend : public Backend {
public:
    // With `wholeScaleOnly`, the screen is shown at whole-number scales
    // only (screen_scale.h).
    explicit SdlBackend(bool wholeOnly = false) : wholeScaleOnly(wholeOnly) {}
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(Framebuffer& screen) override;
    void close() override;
    void pump(Framebuffer& screen, const InputState& input, EventQueue& events) override;
    long framesShown() const override { return frames; }
    void textInputChanged(const TextInput& wanted) override;
    void titleChanged(const char* title) override;
    long long milliseconds() override;
    void timedWorkAt(long long at) override { timedWork = at; }

private:
    void take(const SDL_Event& e, EventQueue& events);
    void takeAll(EventQueue& events);
    void waitForWork(const Framebuffer& screen, EventQueue& events);
    bool frameWanted(const Framebuffer& screen) const;
    void upload(const Framebuffer& screen);
    void presentIfDue(Framebuffer& screen);
    bool differsFromShown(const Framebuffer& screen) const;
    void showPointer(const InputState& input);
    void fitToWindow();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int pointerShown = -1;                  // -1 until the first poll sets it
    bool exposed = false;                   // the window needs its picture again
    std::vector<std::uint8_t> shownPixels;  // the picture now in the window
    std::uint64_t lastFrame = 0;            // when a frame was last due and dealt with
    long frames = 0;
    std::string title = "logicpad";  // given to the window when it opens
    bool wholeScaleOnly;
    long long timedWork = -1;  // the program's next timed work, -1 for none
};
