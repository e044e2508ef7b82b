/*
 * Plays a script of mouse and key steps through the real editor without a window and reads its
 * global store back for the tests. A session parses the script, hands the steps to the headless
 * back end behind a watching wrapper, and runs the editor's main function, while a hook copies and
 * checks the store after a pass. The store functions look at the one global editor, so after a
 * session they show what it left behind. Sessions share that editor, the platform, the hook and
 * the environment, so they must run one after another.
 */
#include "support/session.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "editor/shell.h"
#include "files/atomic_write.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "support/state_home.h"
#include "tool/replay_script.h"

namespace {

// Compares addresses without following g, so a link to an element that is no longer in the store
// shows up as -1 in a view.
int indexOf(const Editor& ed, const Gate* g) {
    for (int k = 0; k < ed.circuit.cktcount; ++k)
        if (ed.circuit.cktStore[k] == g) return k;
    return -1;
}

// Runs after a pass of the editor. It keeps the first problem found and does not overwrite it,
// since later ones may be mere consequences.
void keepPass(SessionResult& result) {
    result.last = viewOfStore();
    if (result.firstProblem.empty()) result.firstProblem = storeProblems();
    // The capacity serves as the switch: runWith reserves room when the passes are wanted, and
    // otherwise the vector has none and stays empty.
    if (result.passes.capacity()) result.passes.push_back(result.last);
}

}  // namespace

// Links between elements become positions in the store, so views of different passes can be
// compared and a view needs no live element behind its links.
StoreView viewOfStore() {
    const Editor& ed = editor();
    StoreView v;
    for (int k = 0; k < ed.circuit.cktcount; ++k) {
        const Gate* g = ed.circuit.cktStore[k];
        ElementView e{g->type, g->ox, g->oy, g->n, g->startx, g->starty, g->endx, g->endy, g->value, {}, {}};
        // Only the first count entries of input are links in use; inputListProblems reads the list
        // by the same bound.
        for (int i = 0; i < g->count; ++i) e.inputs.push_back(indexOf(ed, g->input[i]));
        e.name = g->name;
        v.elements.push_back(e);
    }
    for (int i = 0; i < ed.circuit.ledcount; ++i) v.leds.push_back(indexOf(ed, ed.circuit.ledStore[i]));
    for (int i = 0; i < ed.circuit.switchcount; ++i) v.switches.push_back(indexOf(ed, ed.circuit.switchStore[i]));
    v.runFlag = ed.run_flag;
    v.currGate = ed.currGate;
    v.filename = ed.filename;
    return v;
}

// Written from the test's own view of the store, by the format's own words
// (four numbers a record: kind, anchor x and y, number of inputs; a wire's
// record followed by one of its two ends, input end first), not by the
// program's writer.
std::string storeAsRecords() {
    std::ostringstream out;
    // One view serves both loops, so the number in a name line fits the order of the records: a
    // name A on the second element gives "name 2 A".
    const std::vector<ElementView> elements = viewOfStore().elements;
    for (const ElementView& e : elements) {
        out << e.type << ' ' << e.ox << ' ' << e.oy << ' ' << e.n << '\n';
        if (e.type == kindConnector) out << e.startx << ' ' << e.starty << ' ' << e.endx << ' ' << e.endy << '\n';
    }
    // Each name after all the records: "name", its element counted from 1,
    // the name.
    for (std::size_t k = 0; k < elements.size(); ++k)
        if (!elements[k].name.empty()) out << "name " << k + 1 << ' ' << elements[k].name << '\n';
    return out.str();
}

// Gives an empty text when the store is consistent, and otherwise all the problems found in one
// line. It changes nothing, so it can run after any pass.
std::string storeProblems() {
    const Editor& ed = editor();
    std::ostringstream why;
    for (int k = 0; k < ed.circuit.cktcount; ++k)
        for (int j = 0; j < k; ++j)
            if (ed.circuit.cktStore[k] == ed.circuit.cktStore[j])
                why << "store entries " << j << " and " << k << " alike; ";
    // Running positions in the two lists, which must follow store order. For a switch, an LED and
    // a switch, ledStore holds element 1 and switchStore elements 0 and 2, with ledindex[1] = 0
    // and switchindex[2] = 1.
    int leds = 0, switches = 0;
    for (int k = 0; k < ed.circuit.cktcount; ++k) {
        Gate* g = ed.circuit.cktStore[k];
        // The LED list holds the outputs (LEDs and displays), the switch
        // list the inputs (switches and clocks).
        if (g->kind().role == Role::output) {
            // The bound is tested first, so a list that is too short is reported instead of being
            // read past its count.
            if (leds >= ed.circuit.ledcount || ed.circuit.ledStore[leds] != g)
                why << "LED list wrong at " << leds << "; ";
            // The way back: ledindex turns a store position into a list position, and that entry
            // must be the same element.
            if (ed.circuit.ledindex[k] >= ed.circuit.ledcount || ed.circuit.ledStore[ed.circuit.ledindex[k]] != g)
                why << "ledindex " << k << "; ";
            ++leds;
        }
        if (g->kind().role == Role::input) {
            if (switches >= ed.circuit.switchcount || ed.circuit.switchStore[switches] != g)
                why << "switch list wrong; ";
            if (ed.circuit.switchindex[k] >= ed.circuit.switchcount ||
                ed.circuit.switchStore[ed.circuit.switchindex[k]] != g)
                why << "switchindex " << k << "; ";
            ++switches;
        }
    }
    // Catches entries left over at the end of a list, which the loop over the store does not
    // reach.
    if (leds != ed.circuit.ledcount || switches != ed.circuit.switchcount) why << "list counts; ";
    // -1 is accepted as well as a store position.
    if (ed.currGate < -1 || ed.currGate >= ed.circuit.cktcount) why << "currGate " << ed.currGate << "; ";
    return why.str();
}

// Every input list as the pin rule gives it. Holds only right after a
// rewire, so it is checked by the tests that know one has just run.
std::string inputListProblems() { return inputListProblems(editor().circuit.cktcount); }

// The first `settled` elements are taken as wired and the rest as newcomers. With settled 3 and
// four elements, element 3 must have no inputs, and elements 0 to 2 must not list it even where
// its output pin lies on one of their inputs.
std::string inputListProblems(int settled) {
    const Editor& ed = editor();
    std::ostringstream why;
    for (int i = 0; i < ed.circuit.cktcount; ++i) {
        Gate* in = ed.circuit.cktStore[i];
        std::vector<Gate*> expected;
        for (int j = 0; i < settled && j < settled; ++j)  // nothing for a newcomer
            if (j != i && in->isInput(ed.circuit.cktStore[j]->getO())) expected.push_back(ed.circuit.cktStore[j]);
        // The vectors compare entry by entry, so the right inputs in another order than the
        // store's count as a problem too.
        std::vector<Gate*> actual(in->input.begin(), in->input.begin() + in->count);
        if (actual != expected) why << "inputs of " << i << "; ";
    }
    return why.str();
}

namespace {

// The headless back end with the ways a session may end or be watched
// beyond the script: a signal once the script is done, and the files the
// editor reports written.
class WatchedBackend : public Backend {
public:
    // Both are kept by reference and must outlive this object; runWith declares the back end first
    // and gets the options from its caller.
    WatchedBackend(HeadlessBackend& inner, const SessionOptions& options) : inner(inner), options(options) {}
    bool open(Framebuffer& screen) override { return inner.open(screen); }
    void close() override { inner.close(); }
    void pump(Framebuffer& screen, const InputState& input, EventQueue& events) override {
        // The signal goes out once, at the first pump that finds the script done. That pump skips
        // the inner back end, and later ones reach it again. raise() returns after the handler has
        // run, so the editor meets the signal in the middle of its own loop.
        if (options.endSignal && inner.scriptDone() && !signalled) {
            signalled = true;
            std::raise(options.endSignal);
            return;
        }
        inner.pump(screen, input, events);
    }
    void fileWritten(const char* path) override {
        if (options.fileWritten) options.fileWritten(path);
    }
    void textInputChanged(const TextInput& wanted) override { inner.textInputChanged(wanted); }
    long long milliseconds() override { return inner.milliseconds(); }
    void timedWorkAt(long long at) override { inner.timedWorkAt(at); }

private:
    HeadlessBackend& inner;
    const SessionOptions& options;
    bool signalled = false;
};

// The program's quit handlers for the length of a session, and the test
// binary's own back afterwards.
class QuitHandlers {
public:
    explicit QuitHandlers(bool install) : installed(install) {
        if (!installed) return;
        // The old handlers have to be saved before the program's are installed, or the destructor
        // would put the program's own back.
        for (int i = 0; i < 3; ++i) ::sigaction(signals[i], nullptr, &saved[i]);
        installQuitSignals();
    }
    ~QuitHandlers() {
        if (!installed) return;
        for (int i = 0; i < 3; ++i) ::sigaction(signals[i], &saved[i], nullptr);
    }

private:
    static constexpr int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    // Filled only when `installed` is true, the same condition under which the destructor reads
    // it.
    struct sigaction saved[3];
    bool installed;
};

// While XDG_STATE_HOME names the folder the whole test binary shares, a
// session has a fresh one of its own for as long as it runs.
class SessionStateFolder {
public:
    SessionStateFolder() {
        const char* shared = std::getenv(sharedStateVariable);
        const char* now = std::getenv("XDG_STATE_HOME");
        // A test that has pointed XDG_STATE_HOME at a folder of its own keeps it, so state can
        // carry over from one session to the next. An empty dir then tells the destructor to leave
        // things alone.
        if (!shared || !now || std::strcmp(shared, now) != 0) return;
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char tmpl[] = "/tmp/logicpad-session-state-XXXXXX";
        if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        // Copied before setenv, which may invalidate the text that getenv returned.
        previous = now;
        ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    }
    ~SessionStateFolder() {
        if (dir.empty()) return;
        ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
        // With an error code remove_all reports a failure there instead of throwing, which would
        // end the program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A copy's destructor would delete the folder while the session still uses it.
    SessionStateFolder(const SessionStateFolder&) = delete;
    SessionStateFolder& operator=(const SessionStateFolder&) = delete;

private:
    std::string dir, previous;
};

SessionResult runWith(const std::string& script, const std::vector<std::string>& files, bool keepPasses,
                      const SessionOptions& options) {
    std::vector<ScriptStep> steps;
    std::string error;
    // A bad script throws here, before the environment, the platform or the signal handlers have
    // been touched.
    if (!parseScript(script, steps, error)) throw std::runtime_error("bad test script: " + error);
    // Declared ahead of the back end and the handlers, so it goes last and the folder is there for
    // the whole run.
    SessionStateFolder ownState;
    HeadlessBackend backend(std::move(steps), writeOutputFile);
    backend.setPollLimit(100000);
    WatchedBackend watched(backend, options);
    resetPlatform(&watched);
    QuitHandlers handlers(options.endSignal != 0);
    SessionResult result;
    if (keepPasses) result.passes.reserve(64);
    const std::function<void()>& afterPass = options.afterPass;
    // The hook holds references to locals of this function, so it is taken out again before the
    // return.
    setPassHook([&result, &afterPass] {
        keepPass(result);
        if (afterPass) afterPass();
    });
    try {
        // Returns when the editor ends. If the replay stalls instead, the status keeps its initial
        // value and `stalled` is set, so a test can look at a session that never quit.
        result.status = editorMain(files);
    } catch (const ReplayStalled&) { result.stalled = true; }
    result.scriptDone = backend.scriptDone();
    result.textInputs = backend.textInputs();
    setPassHook(nullptr);
    // The platform points at the local `watched`, which is gone once this function returns.
    platform().backend = nullptr;
    return result;
}

}  // namespace

SessionResult runSession(const std::string& script, const std::vector<std::string>& files, bool keepPasses,
                         std::function<void()> afterPass) {
    SessionOptions options;
    options.afterPass = std::move(afterPass);
    return runWith(script, files, keepPasses, options);
}

// Keeps no list of passes: the result has the last view and the first problem.
SessionResult runSession(const std::string& script, const std::vector<std::string>& files,
                         const SessionOptions& options) {
    return runWith(script, files, false, options);
}

namespace gesture {

// Each sample holds its anchor, but for the LED, whose lamp lies left of it.
Point samplePoint(int kind) {
    Point p = standardLayout.sampleAnchor(kind);
    if (kind == kindLed) p.x -= 10;
    return p;
}

Point buttonPoint(int index) { return standardLayout.buttonCentre(index); }

std::string click(int x, int y, int mask) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(mask) + "\n";
}

std::string clickSample(int kind, int mask) { return click(samplePoint(kind).x, samplePoint(kind).y, mask); }

// A kind that asks for its number of inputs gets it typed and confirmed with Enter; for the others
// `inputs` is ignored.
std::string place(int kind, int inputs) {
    std::string s = clickSample(kind);
    if (kindOf(kind).asks) s += typeLine(std::to_string(inputs));
    return s;
}

std::string drag(int x1, int y1, int x2, int y2) {
    return "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + "\n";
}

std::string button(int index) { return click(buttonPoint(index).x, buttonPoint(index).y); }

// The click picks the connector from the palette first; the drag then draws it from the first
// point to the second.
std::string wire(int x1, int y1, int x2, int y2) { return clickSample(kindConnector) + drag(x1, y1, x2, y2); }

// An empty text sends Enter alone, without a type line.
std::string typeLine(const std::string& text) {
    return (text.empty() ? std::string() : "type " + text + "\n") + keys({keyEnter});
}

// All codes go on one line, as one step: keys({13, 27}) gives "key 13 27".
std::string keys(std::initializer_list<int> codes) {
    std::string s = "key";
    for (int c : codes) s += " " + std::to_string(c);
    return s + "\n";
}

// Delete takes two codes, a 0 and then its scan code, so both must stay in one call.
std::string deleteKey() { return keys({0, scanDelete}); }

std::string anyKey() { return keys({keySpace}); }

std::string idle() { return "move 500 470\n"; }

}  // namespace gesture

TempDir::TempDir() {
    char tmpl[] = "/tmp/logicpad-test-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    // Read before the change of folder, so that the destructor can go back. Nested TempDirs must
    // therefore end in reverse order.
    oldCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leaves the folder before deleting it, so the process is not left in a folder that no longer
    // exists.
    std::filesystem::current_path(oldCwd, ec);
    std::filesystem::remove_all(dir, ec);
}

// The bytes come back unchanged. A file that cannot be opened gives an empty text, the same as an
// empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. Its folder must exist, and the stream closes on return, so a
// program started next sees the whole text.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
