#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/screen_scale.h"
#include "platform/sdl/x11_errors.h"
#include "platform/special_keys.h"
#include "platform/text_input.h"
#include "platform/vga_palette.h"

namespace {

constexpr std::uint64_t frameInterval = 16;  // milliseconds: about 60 frames a second

int maskBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return buttonLeft;
    case SDL_BUTTON_RIGHT: return buttonRight;
    case SDL_BUTTON_MIDDLE: return buttonMiddle;
    default: return 0;
    }
}

// The key, if it is one that gives no text.
std::optional<SpecialKey> specialKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE: return SpecialKey::Esc;
    case SDLK_RETURN: return SpecialKey::Enter;
    case SDLK_KP_ENTER: return SpecialKey::KeypadEnter;
    case SDLK_BACKSPACE: return SpecialKey::Backspace;
    case SDLK_TAB: return SpecialKey::Tab;
    case SDLK_DELETE: return SpecialKey::Delete;
    case SDLK_UP: return SpecialKey::Up;
    case SDLK_LEFT: return SpecialKey::Left;
    case SDLK_RIGHT: return SpecialKey::Right;
    case SDLK_DOWN: return SpecialKey::Down;
    case SDLK_HOME: return SpecialKey::Home;
    case SDLK_END: return SpecialKey::End;
    case SDLK_INSERT: return SpecialKey::Insert;
    case SDLK_PAGEUP: return SpecialKey::PageUp;
    case SDLK_PAGEDOWN: return SpecialKey::PageDown;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return SpecialKey(int(SpecialKey::F1) + int(key - SDLK_F1));
    return std::nullopt;
}

bool isShift(SDL_Keycode key) { return key == SDLK_LSHIFT || key == SDLK_RSHIFT; }

// A letter typed with Ctrl gives no text; it arrives as its control code.
void takeKeyDown(const SDL_Keysym& k, EventQueue& events) {
    if (isShift(k.sym)) events.pushShift(true);
    if (auto key = specialKey(k.sym)) events.pushSpecialKey(*key);
    const bool ctrl = (k.mod & KMOD_CTRL) && !(k.mod & KMOD_ALT);
    if (ctrl && k.sym >= SDLK_a && k.sym <= SDLK_z)
        events.pushKey(controlCode(char('a' + (k.sym - SDLK_a)), (k.mod & KMOD_SHIFT) != 0));
}

// The scale the window opens at: the rule's for the usable part of the
// display.
double scaleToFit(bool wholeOnly) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    return screenScale(r.w, r.h, wholeOnly);
}

// With text input off (an on-screen keyboard put away after a dialog) the
// letters the editor reads outside the dialogs (S, N, K) come only as key
// presses: a letter pressed without Ctrl, Alt or the system key, as it types
// with Shift and Caps Lock; 0 for any other key.
char plainLetter(const SDL_Keysym& k) {
    if (k.sym < SDLK_a || k.sym > SDLK_z || (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return 0;
    const bool shifted = (k.mod & KMOD_SHIFT) != 0, capsLock = (k.mod & KMOD_CAPS) != 0;
    return char((shifted != capsLock ? 'A' : 'a') + (k.sym - SDLK_a));
}

bool showsOnADisplay(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void reportFailure(const char* what) { std::fprintf(stderr, "logicpad: %s: %s\n", what, SDL_GetError()); }

}  // namespace

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::open(Framebuffer&) {
    if (window) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program turns signals into a quit itself
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Left to itself SDL puts the software renderer's window surface on an
    // OpenGL texture, which under a plain X server is a software GL costing
    // ten times the frame; the X server's shared memory is the cheap road.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    tolerateLateWakeups();  // before SDL, which keeps the handler it finds and puts it back at its end
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reportFailure("cannot start the display");
        return false;
    }
    // With no display SDL falls back to drivers that draw nowhere; a window
    // nobody can see or close would only leave the program waiting forever.
    if (!showsOnADisplay(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "logicpad: no display to open the window on (is DISPLAY set?)\n");
        SDL_Quit();
        return false;
    }
    const double scale = scaleToFit(wholeScaleOnly);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              int(std::lround(screenWidth * scale)), int(std::lround(screenHeight * scale)),
                              SDL_WINDOW_RESIZABLE);
    // The software renderer: under a plain X server it costs a fraction of
    // what a GL one does per frame. The texture has no alpha, so it is
    // copied, not blended.
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    if (!texture) {
        reportFailure("cannot open the window");
        close();
        return false;
    }
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) quitWhenServerGoes(wm.info.x11.display);
    // A hint that window managers keep; without one the window can still be
    // made smaller, and fitToWindow deals with that.
    SDL_SetWindowMinimumSize(window, screenWidth, screenHeight);
    fitToWindow();
    SDL_ShowCursor(SDL_DISABLE);  // a fresh pointer starts hidden
    pointerShown = 0;
    SDL_StartTextInput();
    exposed = true;
    return true;
}

void SdlBackend::close() {
    // With the server gone there is nothing left to close but the program.
    if (serverGone()) {
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        shownPixels.clear();
        return;
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    shownPixels.clear();
    pointerShown = -1;
}

void SdlBackend::pump(Framebuffer& screen, const InputState& input, EventQueue& events) {
    if (!window) {  // nothing can ever come in: let the program wind up
        events.pushQuit();
        return;
    }
    showPointer(input);
    takeAll(events);
    if (events.empty() && input.keys.empty() && !input.quit) waitForWork(screen, events);
    presentIfDue(screen);
}

void SdlBackend::takeAll(EventQueue& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) take(e, events);
}

void SdlBackend::take(const SDL_Event& e, EventQueue& events) {
    switch (e.type) {
    case SDL_QUIT: events.pushQuit(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.pushQuit();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow();
        // A Shift let go in another window is never reported here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.pushShift(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) exposed = true;
        break;
    case SDL_MOUSEMOTION: events.pushMove(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const int bit = maskBit(e.button.button))
            events.pushButton(bit, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
    case SDL_TEXTINPUT: events.pushText(e.text.text); break;
    case SDL_KEYDOWN:
        takeKeyDown(e.key.keysym, events);
        if (const char letter = plainLetter(e.key.keysym); letter && !SDL_IsTextInputActive()) {
            const char text[2] = {letter, 0};
            events.pushText(text);
        }
        break;
    case SDL_KEYUP:
        if (isShift(e.key.keysym.sym)) events.pushShift(false);
        break;
    default: break;
    }
}

long long SdlBackend::milliseconds() { return (long long)SDL_GetTicks64(); }

// Nothing to do: sleep until an event comes or, when a changed picture is
// waiting for its frame, until that frame is due, and never past the
// program's next timed work.
void SdlBackend::waitForWork(const Framebuffer& screen, EventQueue& events) {
    int wait = idleWait;
    if (frameWanted(screen)) {
        const std::uint64_t now = SDL_GetTicks64(), due = lastFrame + frameInterval;
        if (now >= due) return;
        wait = int(due - now);
    }
    if (timedWork >= 0) {
        const long long now = milliseconds();
        if (now >= timedWork) return;
        wait = int(std::min<long long>(wait, timedWork - now));
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, wait)) {
        take(e, events);
        takeAll(events);
    }
}

bool SdlBackend::frameWanted(const Framebuffer& screen) const { return exposed || screen.changed(); }

bool SdlBackend::differsFromShown(const Framebuffer& screen) const {
    const std::size_t size = std::size_t(screenWidth) * screenHeight;
    return shownPixels.size() != size || std::memcmp(shownPixels.data(), screen.data(), size) != 0;
}

void SdlBackend::upload(const Framebuffer& screen) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    const std::uint8_t* src = screen.data();
    for (int y = 0; y < screenHeight; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
        for (int x = 0; x < screenWidth; ++x) row[x] = vgaPalette[src[y * screenWidth + x] & 15];
    }
    SDL_UnlockTexture(texture);
    shownPixels.assign(src, src + std::size_t(screenWidth) * screenHeight);
}

// At most one frame per interval. A picture that was changed and changed
// back (an element erased and drawn again on the same spot) costs no frame,
// but still takes its turn, so a program that repaints on every pass is
// paced to the frame rate either way.
void SdlBackend::presentIfDue(Framebuffer& screen) {
    if (!frameWanted(screen)) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (now < lastFrame + frameInterval) return;
    lastFrame = now;
    const bool newPicture = screen.changed() && differsFromShown(screen);
    screen.markShown();
    if (!newPicture && !exposed) return;
    if (newPicture) upload(screen);
    // The bars around the picture keep their black between frames; they
    // need it again only after an expose or a resize.
    if (exposed) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const SDL_Rect whole{0, 0, screenWidth, screenHeight};
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderPresent(renderer);
    exposed = false;
    ++frames;
}

// The field's rectangle goes to SDL in window coordinates, through whatever
// scale is on show, so that an input method or an on-screen keyboard places
// itself beside it. Text input stays on between dialogs, where a keyboard
// on the screen would only cover the picture: there it is put away.
void SdlBackend::textInputChanged(const TextInput& wanted) {
    if (!renderer) return;
    if (wanted.kind == TextKind::none) {
        if (SDL_HasScreenKeyboardSupport() && SDL_IsScreenKeyboardShown(window)) SDL_StopTextInput();
        return;
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    SDL_RenderLogicalToWindow(renderer, float(wanted.x), float(wanted.y), &left, &top);
    SDL_RenderLogicalToWindow(renderer, float(wanted.x + wanted.w), float(wanted.y + wanted.h), &right, &bottom);
    SDL_Rect field{left, top, right - left, bottom - top};
    SDL_SetTextInputRect(&field);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlBackend::titleChanged(const char* text) {
    title = text;
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void SdlBackend::showPointer(const InputState& input) {
    const int want = input.visibility >= 0 ? 1 : 0;
    if (want == pointerShown) return;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
    pointerShown = want;
}

// The platform's rule, letterboxed, while the window can hold the screen at
// least once: a whole-number scale, or an exact fit where the whole number
// would leave more than a quarter of the room unused. A window made smaller
// all the same shows the screen at scale 1 from its top left corner, cut at
// its right and bottom edges. Pointer positions then are window positions,
// as the screen's are.
void SdlBackend::fitToWindow() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w >= screenWidth && h >= screenHeight) {
        const double scale = screenScale(w, h, wholeScaleOnly);
        SDL_RenderSetLogicalSize(renderer, screenWidth, screenHeight);
        SDL_RenderSetIntegerScale(renderer, std::floor(scale) == scale ? SDL_TRUE : SDL_FALSE);
        return;
    }
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetScale(renderer, 1, 1);
}
