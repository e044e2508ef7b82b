#include "platform/platform.h"

#include <signal.h>

#include <csignal>
#include <utility>

namespace {

// Constant-initialised and all zero, so it is laid in zeroed pages: a run
// that never draws (--version, the tool's loads) never touches them.
constinit Framebuffer theScreen;
Platform thePlatform{theScreen};
volatile std::sig_atomic_t signalQuit = 0;
std::function<void()> pollHook;

void onQuitSignal(int) { signalQuit = 1; }

}  // namespace

Platform& platform() { return thePlatform; }

void resetPlatform(Backend* backend) {
    Platform& p = thePlatform;
    p.screen.clear(0);
    p.painter = Painter(p.screen);
    p.input = InputState();
    p.events.clear();
    p.textInput = TextInput();
    p.backend = backend;
    p.graphicsOn = false;
    p.title.clear();
    p.timedWork = -1;
    signalQuit = 0;
    pollHook = nullptr;
}

void pollEvents() {
    Platform& p = thePlatform;
    if (p.backend) p.backend->pump(p.screen, p.input, p.events);
    if (signalQuit) p.events.pushQuit();
    p.events.release(p.input);
    if (pollHook) pollHook();
}

void setPollHook(std::function<void()> hook) { pollHook = std::move(hook); }

long long programTime() { return thePlatform.backend ? thePlatform.backend->milliseconds() : 0; }

void nextTimedWork(long long at) {
    Platform& p = thePlatform;
    if (at == p.timedWork) return;
    p.timedWork = at;
    if (p.backend) p.backend->timedWorkAt(at);
}

void platformFileWritten(const char* path) {
    if (thePlatform.backend) thePlatform.backend->fileWritten(path);
}

namespace {

void tellTextInput(TextInput next) {
    Platform& p = thePlatform;
    p.textInput = std::move(next);
    if (p.backend) p.backend->textInputChanged(p.textInput);
}

}  // namespace

void startTextInput(TextKind kind, int x, int y, int w, int h, int most, const std::string& text) {
    tellTextInput({kind, x, y, w, h, most, text});
}

void textInputHolds(const char* text) {
    TextInput next = thePlatform.textInput;
    next.text = text;
    tellTextInput(std::move(next));
}

void stopTextInput() { tellTextInput(TextInput()); }

const TextInput& textInput() { return thePlatform.textInput; }

void setWindowTitle(const std::string& title) {
    Platform& p = thePlatform;
    if (title == p.title) return;
    p.title = title;
    if (p.backend) p.backend->titleChanged(p.title.c_str());
}

bool quitRequested() { return thePlatform.input.quit || signalQuit; }

void requestQuitFromSignal() { signalQuit = 1; }

// Without SA_RESTART: a call that waits (a file opened that makes the
// program wait for another one) comes back with EINTR, so the quit is taken
// at the next poll instead of after a wait that may never end.
void installQuitSignals() {
    struct sigaction quit = {};
    quit.sa_handler = onQuitSignal;
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &quit, nullptr);
}
