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

// The page's side of the back end is JavaScript inside these macros, and
// clang-format lays it out as if it were C++: it keeps to what survives
// that (no regular expression literals, which it splits apart).
//
// The canvas, its listeners and the queue they fill. The listeners only
// record; the program takes the events in at its polls.
// The event kinds and the key-name size come from the C++ side, which
// reads the events back (takeAll).
EM_JS(void, web_attach, (int none, int motion, int buttons, int key, int control, int shift, int keyNameSize), {
    var w = Module.lpWeb;
    if (!w) {
        w = Module.lpWeb = {events : [], wake : null};
        w.kind = {none : none, motion : motion, buttons : buttons, key : key, control : control, shift : shift};
        w.keyNameSize = keyNameSize;
        var canvas = document.getElementById('screen');
        w.canvas = canvas;
        w.ctx = canvas.getContext('2d', {alpha : false});
        var at = function(e) {
            var r = canvas.getBoundingClientRect();
            var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
            var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
            return [ Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1) ];
        };
        var push = function(ev) {
            if (w.closed) return;
            w.events.push(ev);
            if (w.wake) w.wake();
        };
        // A mouse reports its buttons in the same bits as the mask; a touch
        // or a pen tip is the left button, whatever else it reports.
        var mask = function(e) {
            if (e.pointerType == 'mouse') return e.buttons & 7;
            return e.buttons ? 1 : 0;
        };
        // A touch that answered a dialog is the page's: none of it reaches
        // the program, which would take it for a press once the dialog ends.
        var answeredBy = null;
        var answersDialog = function(e) {
            if (e.pointerType == 'mouse' || !w.waiting || !Module.onDialogTap) return false;
            return Module.onDialogTap();
        };
        var onPointer = function(e) {
            if (answeredBy != null && e.pointerId == answeredBy) {
                if (e.type == 'pointerup' || e.type == 'pointercancel') answeredBy = null;
                return;
            }
            if (!e.isPrimary && e.pointerType != 'mouse') return;  // a second finger
            var p = at(e);
            if (e.type == 'pointermove' && mask(e) == w.lastMask) {
                push({k : w.kind.motion, x : p[0], y : p[1]});
                return;
            }
            var m = e.type == 'pointerup' || e.type == 'pointercancel' ? (e.pointerType == 'mouse' ? e.buttons & 7 : 0)
                                                                       : mask(e);
            w.lastMask = m;
            push({k : w.kind.buttons, x : p[0], y : p[1], m : m});
        };
        w.lastMask = 0;
        canvas.addEventListener(
            'pointerdown', function(e) {
                if (e.isPrimary && answersDialog(e)) {
                    answeredBy = e.pointerId;
                    e.preventDefault();
                    return;
                }
                canvas.focus();
                try {
                    canvas.setPointerCapture(e.pointerId);  // a drag goes on outside the canvas
                } catch (err) {}
                e.preventDefault();
                onPointer(e);
            });
        canvas.addEventListener('pointermove', onPointer);
        canvas.addEventListener('pointerup', onPointer);
        canvas.addEventListener('pointercancel', onPointer);
        canvas.addEventListener(
            'contextmenu', function(e) { e.preventDefault(); });
        canvas.addEventListener(
            'keydown', function(e) {
                if (e.key == 'Shift') push({k : w.kind.shift, m : 1});
                if ((e.metaKey || e.ctrlKey) && !e.altKey) {
                    // Cmd works as Ctrl. The editor's own shortcuts (undo,
                    // redo, select all, copy, paste) are taken; every other
                    // one stays the browser's.
                    if (e.key.length != 1 || 'acvyzACVYZ'.indexOf(e.key) < 0) return;
                    e.preventDefault();
                    push({k : w.kind.control, key : e.key, m : e.shiftKey ? 1 : 0});
                    return;
                }
                stringToUTF8(e.key, Module._web_key_name_buffer(), w.keyNameSize);
                if (!Module._web_key_code_count()) return;
                // Tab still moves the focus on to the page's controls and the
                // function keys keep their browser meaning (F5 reloads): the
                // editor reads neither.
                var functionKey = e.key.length > 1 && e.key.charAt(0) == 'F' && !isNaN(Number(e.key.substring(1)));
                if (e.key != 'Tab' && !functionKey) e.preventDefault();
                push({k : w.kind.key, key : e.key});
            });
        canvas.addEventListener(
            'keyup', function(e) {
                if (e.key == 'Shift') push({k : w.kind.shift, m : 0});
            });
        // A Shift let go elsewhere is never reported here.
        canvas.addEventListener(
            'blur', function(e) { push({k : w.kind.shift, m : 0}); });
        // The page's controls type into the program as a keyboard would:
        // `key` is a key's DOM name ("a", "Enter", "Backspace", "Delete").
        Module.lpKey = function(key) { push({k : w.kind.key, key : key}); };
        // ... and a Ctrl letter as Ctrl held with it ("z" undoes, "y" redoes).
        Module.lpControl = function(letter) { push({k : w.kind.control, key : letter, m : 0}); };
        Module.lpQuit = function() {
            w.quitAsked = true;
            if (w.wake) w.wake();
        };
        canvas.focus();
    }
    w.closed = false;
    w.waiting = false;
    w.quitAsked = false;
    w.ctx.fillStyle = '#000';
    w.ctx.fillRect(0, 0, w.canvas.width, w.canvas.height);
});

// Graphics mode has ended: the canvas keeps its last picture and the system
// pointer, and takes no more input.
EM_JS(void, web_detach, (), {
    var w = Module.lpWeb;
    if (!w) return;
    w.closed = true;
    w.events = [];
    w.canvas.style.cursor = 'auto';
});

// One event from the queue into `out` (x, y, mask; for a Ctrl letter or
// Shift, whether Shift is down) and, for a key or a Ctrl letter, its name
// into `key`; its kind, none when the queue is empty.
EM_JS(int, web_next_event, (int* out, char* key, int keySize), {
    var e = Module.lpWeb.events.shift();
    if (!e) return Module.lpWeb.kind.none;
    if (e.key) stringToUTF8(e.key, key, keySize);
    HEAP32[out >> 2] = e.x || 0;
    HEAP32[(out >> 2) + 1] = e.y || 0;
    HEAP32[(out >> 2) + 2] = e.m || 0;
    return e.k;
});

// Resolves on the next input event or after `ms` (never, when below 0); with `frames` above 0, at
// the start of that many animation frames from now instead of on an event.
// What the page asked for while the program was busy elsewhere (an event,
// the end, a test's failure) ends the wait at once.
EM_ASYNC_JS(void, web_wait, (int ms, int frames), {
    var w = Module.lpWeb;
    await new Promise(function(resolve) {
        var timer = 0, raf = 0;
        var done = function() {
            clearTimeout(timer);
            if (raf) cancelAnimationFrame(raf);
            w.wake = null;
            resolve();
        };
        var frame = function() {
            if (--frames > 0)
                raf = requestAnimationFrame(frame);
            else
                done();
        };
        // Waits ended by their time are counted for the page's tests.
        var timedOut = function() {
            w.timedWakes = (w.timedWakes || 0) + 1;
            done();
        };
        if (ms >= 0) timer = setTimeout(timedOut, ms);
        if (frames > 0)
            raf = requestAnimationFrame(frame);
        else if (w.events.length || w.quitAsked || Module.lpThrowAtPoll)
            done();
        else
            w.wake = done;
    });
});

// Puts the part (x, y, w, h) of the picture `rgba` on the canvas.
EM_JS(void, web_present, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.lpWeb.ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    if (Module.onFrame) Module.onFrame();
});

EM_JS(void, web_show_pointer, (int shown), { Module.lpWeb.canvas.style.cursor = shown ? 'default' : 'none'; });

// What a dialog waits for, told to the page: kind 0 nothing, 1 a line of
// text, 2 digits, 3 any key; the field in screen pixels; what it holds.
EM_JS(void, web_text_input, (int kind, int x, int y, int w, int h, int most, const char* text), {
    var kinds = [ 'none', 'line', 'digits', 'anyKey' ];
    Module.lpWeb.waiting = kind != 0;
    if (Module.onTextInput)
        Module.onTextInput({kind : kinds[kind], x : x, y : y, w : w, h : h, most : most, text : UTF8ToString(text)});
});

// Whether the page asked the program to end since the last poll.
EM_JS(int, web_take_quit_request, (), {
    var asked = Module.lpWeb.quitAsked;
    Module.lpWeb.quitAsked = false;
    return asked ? 1 : 0;
});

// The page's test-only way to make the program fail at its next poll.
EM_JS(int, web_take_throw_request, (), {
    var asked = Module.lpThrowAtPoll;
    Module.lpThrowAtPoll = false;
    return asked ? 1 : 0;
});

// Waits until the storage is read into the folders (storage.js started it).
EM_ASYNC_JS(void, web_load_storage, (), { await Module.lpStorageLoaded; });

// Called once the folders are in place, before the editor starts.
EM_JS(void, web_storage_ready, (const char* work, const char* state), {
    if (Module.onStorageReady) Module.onStorageReady(UTF8ToString(work), UTF8ToString(state));
});

// Whether the folders differ from what the browser's storage was last given.
EM_JS(int, web_storage_changed, (), { return Module.lpStorageChanged && Module.lpStorageChanged() ? 1 : 0; });

// Writes every change of the folders back to the browser's storage.
EM_ASYNC_JS(void, web_save_storage, (), {
    await Module.lpSaveStorage();
    if (Module.onFilesChanged) Module.onFilesChanged();
});

EM_JS(void, web_announce_end, (int status), {
    if (Module.onEnded) Module.onEnded(status);
});

EM_JS(void, web_announce_error, (const char* what), {
    if (Module.onError) Module.onError(UTF8ToString(what));
});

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

void WebBackend::takeAll(EventQueue& events) {
    int v[3];
    char key[keyNameSize];
    for (;;) {
        const int kind = web_next_event(v, key, sizeof key);
        if (kind == noEvent) return;
        if (kind == motionEvent) events.pushMove(v[0], v[1]);
        if (kind == buttonsEvent) events.pushButtons(v[2], v[0], v[1]);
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
