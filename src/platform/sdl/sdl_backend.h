// Window back end on SDL2: the only part of the program that knows SDL.
//
// Implements: a resizable window titled "logicpad", opened at the largest
// whole-number scale of 640 x 480 that fits the usable display and kept sharp
// (nearest neighbour, letterboxed, whole-number scale whenever the window is
// at least 640 x 480); the software renderer fed from the indexed screen
// through the VGA colours; frames presented only when a pixel changed (and
// again after an expose or a resize), at most one every 16 ms; pointer
// position in screen pixels, clamped to the screen; the three buttons, one
// change of the mask per poll, in the order they happened; the system pointer
// shown exactly when the visibility level is at the top; typed ASCII through
// text input and the special keys as the console codes (Esc, Enter,
// Backspace, Tab, and the extended keys as 0 and a scan code: Delete, arrows,
// Home, End, Insert, Page Up/Down, F1 to F10); closing the window as a quit;
// waiting instead of spinning when nothing happens, and pacing a program that
// changes pixels on every pass to the frame rate.
// Does not implement: the wheel, the extra mouse buttons, non-ASCII text.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlBackend : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(Framebuffer& screen) override;
    void close() override;
    void pump(Framebuffer& screen, InputState& input) override;
    long framesShown() const override { return frames; }

private:
    // An input event as it waits its turn: a pointer move, a new button mask
    // (with the position it happened at) or key codes.
    struct Pending {
        enum Kind { Motion, Buttons, Keys } kind = Motion;
        int x = 0, y = 0;
        int mask = 0;
        std::vector<int> codes;
    };

    void take(const SDL_Event& e, InputState& input);
    void takeAll(InputState& input);
    void waitForWork(const Framebuffer& screen, InputState& input);
    bool frameWanted(const Framebuffer& screen) const;
    void upload(const Framebuffer& screen);
    void presentIfDue(Framebuffer& screen);
    bool differsFromShown(const Framebuffer& screen) const;
    void applyPending(InputState& input);
    void showPointer(const InputState& input);
    void fitToWindow();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::deque<Pending> pending;
    int heldMask = 0;                       // the buttons as of the last queued event
    int pointerShown = -1;                  // -1 until the first poll sets it
    bool exposed = false;                   // the window needs its picture again
    std::vector<std::uint8_t> shownPixels;  // the picture now in the window
    std::uint64_t lastFrame = 0;            // when a frame was last due and dealt with
    long frames = 0;
};
