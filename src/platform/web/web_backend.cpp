#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/special_keys.h"
#include "platform/text_input.h"
#include "platform/vga_palette.h"

namespace {

// A frame is awaited at most this long: a hidden tab gets no animation
// frames, and the program must not stop there.
constexpr int frameWaitLimit = 100;
// The page gets a turn at least this often even while input keeps coming.
constexpr double yieldInterval = 50;
// After this long with no input and no new picture, an idle poll waits for
// the next input however long that takes, so that an idle page costs what a
// blank one does. Whatever the program does after an input is done well
// before: the recovery file is written within a second of a change, and a
// run-mode circuit that keeps changing shows it, which counts as a picture.
constexpr double quietBeforeSleep = 3000;

// Everything lives in the browser's storage, mounted at /data by storage.js:
// the files Open and Save see, and the state folder.
constexpr const char* workFolder = "/data/files";
constexpr const char* stateHome = "/data/state";
constexpr const char* stateFolder = "/data/state/logicpad";

enum EventKind { noEvent = 0, motionEvent = 1, buttonsEvent = 2, keyEvent = 3, controlEvent = 4, shiftEvent = 5 };

// The console codes of a key by its DOM name (KeyboardEvent.key): a special
// key through the platform's key table, a printable ASCII character as
// itself; none for any other key.
std::vector<int> domKeyCodes(const std::string& key) {
    if (auto special = specialKeyNamed(key)) return consoleCodes(*special);
    if (key.size() == 1 && isPrintable(key[0])) return {key[0]};
    return {};
}

// A DOM key name this long or longer is none the editor reads.
constexpr int keyNameSize = 32;
char keyName[keyNameSize];

// Row y of two screens compared eight pixels at a time: the C library's
// byte-wise comparison would cost a good part of a frame.
bool rowsEqual(const std::uint8_t* a, const std::uint8_t* b, int y) {
    const std::size_t start = std::size_t(y) * screenWidth;
    for (std::size_t x = 0; x < std::size_t(screenWidth); x += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, a + start + x, 8);
        std::memcpy(&v, b + start + x, 8);
        if (u != v) return false;
    }
    return true;
}

}  // namespace

// Asked by the page while a key is down: how many codes the key gives, so
// that the page leaves every other key to the browser.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_key_name_buffer() { return keyName; }
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_code_count() { return int(domKeyCodes(keyName).size()); }

// The page's side of the back end: JavaScript functions in backend.js,
// which the build links in as an emscripten library. The names they share
// with the page (Module.lpWeb, Module.lpKey, Module.onTextInput, ...) are
// declared, with what each carries, in web/contract.js. The three that wait
// (web_wait, web_load_storage, web_save_storage) yield to the browser
// through Asyncify: backend.js marks them so, and cmake/web.cmake tells
// Asyncify of what is marked.
extern "C" {
// Attaches the canvas, making its listeners the first time; the event kinds
// and the key-name size are the C++ side's, which reads the events back.
void web_attach(int none, int motion, int buttons, int key, int control, int shift, int nameSize);
// Graphics mode has ended: the canvas takes no more input.
void web_detach();
// One event into `out` (x, y, mask or Shift) and a key's name into `key`;
// its kind, noEvent when the queue is empty.
int web_next_event(int* out, char* key, int keySize);
// Resolves on the next input event or after `ms` (never, when below 0); with
// `frames` above 0, at the start of that many animation frames instead.
void web_wait(int ms, int frames);
// Puts the part (x, y, w, h) of the picture `rgba` on the canvas.
void web_present(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void web_show_pointer(int shown);
// What a dialog waits for, told to the page: kind 0 nothing, 1 a line of
// text, 2 digits, 3 any key, 4 Y or N; the field in screen pixels; what it
// holds (for Y or N, the answers' names).
void web_text_input(int kind, int x, int y, int w, int h, int most, const char* text);
// Whether the page asked the program to end since the last poll.
int web_take_quit_request();
// Whether a test asked the program to fail at this poll.
int web_take_throw_request();
// Waits until the storage is read into the folders (storage.js started it).
void web_load_storage();
// Tells the page the folders are in place, before the editor starts.
void web_storage_ready(const char* work, const char* state);
// Whether the folders differ from what the browser's storage was last given.
int web_storage_changed();
// Writes every change of the folders back to the browser's storage.
void web_save_storage();
// The tab's title follows the window's.
void web_set_title(const char* title);
void web_announce_end(int status);
void web_announce_error(const char* what);
}

namespace {

void makeFolder(const char* path, mode_t mode) { mkdir(path, mode); }

}  // namespace

WebBackend::~WebBackend() { close(); }

bool WebBackend::open(Framebuffer&) {
    web_attach(noEvent, motionEvent, buttonsEvent, keyEvent, controlEvent, shiftEvent, keyNameSize);
    attached = true;
    pointerShown = -1;
    shownPixels.clear();
    lastYield = lastActivity = emscripten_get_now();
    return true;
}

void WebBackend::close() {
    if (attached) web_detach();
    attached = false;
}

void WebBackend::pump(Framebuffer& screen, const InputState& input, EventQueue& events) {
    if (!attached) {  // nothing can ever come in: let the program wind up
        events.pushQuit();
        return;
    }
    if (web_take_throw_request()) throw std::runtime_error("a test asked the editor to stop");
    if (web_take_quit_request()) events.pushQuit();
    showPointer(input);
    takeAll(events);
    if (!events.empty()) lastActivity = emscripten_get_now();
    const Rect changes = screen.changed() ? changedRect(screen) : Rect{};
    screen.markShown();  // changed and changed back: nothing new to show
    if (changes.w > 0) {
        // The first picture goes up at once, not a frame later; the one after
        // it then waits a frame more, so that the first is seen.
        if (frames > 0) web_wait(frameWaitLimit, frames == 1 ? 2 : 1);
        present(screen, changes);
        lastYield = lastActivity = emscripten_get_now();
    } else {
        if (events.empty() && input.keys.empty() && !input.quit) {
            // A file removed or renamed is announced by no write; an idle
            // moment is when it reaches the storage.
            if (web_storage_changed()) web_save_storage();
            web_wait(idleWaitNow(), 0);
            lastYield = emscripten_get_now();
        } else if (emscripten_get_now() - lastYield > yieldInterval) {
            web_wait(0, 0);
            lastYield = emscripten_get_now();
        }
    }
    takeAll(events);
}

long long WebBackend::milliseconds() { return (long long)emscripten_get_now(); }

// Quiet, the page sleeps until input, or until the program's next timed
// work: a running clock keeps it awake, a settled circuit with none lets it
// sleep.
int WebBackend::idleWaitNow() const {
    const double now = emscripten_get_now();
    int wait = now - lastActivity > quietBeforeSleep ? -1 : idleWait;
    if (timedWork < 0) return wait;
    const long long left = std::max<long long>(0, timedWork - (long long)now);
    return wait < 0 || left < wait ? int(left) : wait;
}

void WebBackend::fileWritten(const char*) { web_save_storage(); }

void WebBackend::textInputChanged(const TextInput& wanted) {
    if (attached)
        web_text_input(int(wanted.kind), wanted.x, wanted.y, wanted.w, wanted.h, wanted.most, wanted.text.c_str());
}

void WebBackend::titleChanged(const char* title) { web_set_title(title); }

void WebBackend::takeAll(EventQueue& events) {
    int v[4];
    char key[keyNameSize];
    for (;;) {
        const int kind = web_next_event(v, key, sizeof key);
        if (kind == noEvent) return;
        if (kind == motionEvent) events.pushMove(v[0], v[1]);
        if (kind == buttonsEvent) events.pushButtons(v[2], v[0], v[1], v[3]);
        if (kind == keyEvent) events.pushKeys(domKeyCodes(key));
        if (kind == controlEvent) events.pushKey(controlCode(key[0], v[2] != 0));
        if (kind == shiftEvent) events.pushShift(v[2] != 0);
    }
}

WebBackend::Rect WebBackend::changedRect(const Framebuffer& screen) const {
    if (shownPixels.empty()) return {0, 0, screenWidth, screenHeight};
    const std::uint8_t *now = screen.data(), *shown = shownPixels.data();
    int top = 0, bottom = screenHeight - 1;
    while (top < screenHeight && rowsEqual(now, shown, top)) ++top;
    if (top == screenHeight) return {};
    while (rowsEqual(now, shown, bottom)) --bottom;
    int left = screenWidth - 1, right = 0;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t *a = now + y * screenWidth, *b = shown + y * screenWidth;
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) left = x;
        for (int x = screenWidth - 1; x > right; --x)
            if (a[x] != b[x]) right = x;
    }
    return {left, top, std::max(right - left + 1, 1), bottom - top + 1};
}

void WebBackend::present(const Framebuffer& screen, const Rect& r) {
    const std::uint8_t* src = screen.data();
    const std::size_t size = std::size_t(screenWidth) * screenHeight;
    rgba.resize(size * 4);
    shownPixels.resize(size);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::size_t i = std::size_t(y) * screenWidth + x;
            const unsigned c = vgaPalette[src[i] & 15];
            rgba[4 * i] = std::uint8_t(c >> 16);
            rgba[4 * i + 1] = std::uint8_t(c >> 8);
            rgba[4 * i + 2] = std::uint8_t(c);
            rgba[4 * i + 3] = 255;
            shownPixels[i] = src[i];
        }
    web_present(rgba.data(), screenWidth, screenHeight, r.x, r.y, r.w, r.h);
    ++frames;
}

void WebBackend::showPointer(const InputState& input) {
    const int want = input.visibility >= 0 ? 1 : 0;
    if (want == pointerShown) return;
    web_show_pointer(want);
    pointerShown = want;
}

void WebBackend::enterStorage() {
    web_load_storage();
    // The C library here starts with a mask of 0777, which would make every
    // file the program creates unreadable; a login's usual mask instead.
    umask(022);
    makeFolder(workFolder, 0755);
    makeFolder(stateHome, 0700);
    chdir(workFolder);
    setenv("XDG_STATE_HOME", stateHome, 1);
    web_storage_ready(workFolder, stateFolder);
}

void WebBackend::saveStorage() { web_save_storage(); }

void WebBackend::announceEnd(int status) { web_announce_end(status); }

void WebBackend::announceError(const char* what) { web_announce_error(what); }
