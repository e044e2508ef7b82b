// Runs the real editor in-process on the headless back end, driven by a
// replay script, and keeps what the store looked like after each pass.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/headless/headless_backend.h"

struct ElementView {
    int type, ox, oy, n;
    int startx, starty, endx, endy;
    int value;
    std::vector<int> inputs;  // store indices of the feeding elements
    std::string name;         // a switch's or an LED's name, or empty
};

struct StoreView {
    std::vector<ElementView> elements;
    std::vector<int> leds;      // store indices, in LED-list order
    std::vector<int> switches;  // store indices, in switch-list order
    int runFlag = 0;
    int currGate = -1;
    std::string filename;
};

// The store as it stands now.
StoreView viewOfStore();

// The store written out in the circuit file format, as Save should write it,
// worked out here apart from the program's own writer.
std::string storeAsRecords();

// What is wrong with the live store: its invariants (distinct elements, the
// LED and switch lists and their side indexes, the selection) and every
// input list against the pin rule. Empty when all is well.
std::string storeProblems();
// Every input list against the pin rule; holds right after a rewire.
std::string inputListProblems();
// The same for the first `settled` elements among themselves, with every
// element after them holding an empty list: the state after `settled`
// elements were rewired and the rest placed from the palette since.
std::string inputListProblems(int settled);

struct SessionResult {
    int status = 0;
    bool stalled = false;
    StoreView last;                 // after the last pass before Esc
    std::string firstProblem;       // the first storeProblems() seen after a pass
    std::vector<StoreView> passes;  // after every pass, when kept
    bool scriptDone = false;        // every step of the script was taken
    // What the dialogs said they wait for, with the script line of each.
    std::vector<HeadlessBackend::TextInputSeen> textInputs;
};

// Runs editorMain with `files` on the command line. The screen stays as the
// program left it, for the caller to read with getpixel. `afterPass`, when
// given, is called at the end of every pass of the event loop.
SessionResult runSession(const std::string& script, const std::vector<std::string>& files = {}, bool keepPasses = false,
                         std::function<void()> afterPass = {});

// How a session runs beyond its script and its files.
struct SessionOptions {
    // 0: the session ends as every replay does, by the window closing once
    // the script is done. Otherwise the editor, with the quit handlers of
    // the real program installed, is sent this signal instead.
    int endSignal = 0;
    // Called at the end of every pass of the event loop.
    std::function<void()> afterPass;
    // Called for every file the editor reports written, as a back end is.
    std::function<void(const std::string&)> fileWritten;
};

SessionResult runSession(const std::string& script, const std::vector<std::string>& files,
                         const SessionOptions& options);

// Script snippets for the common gestures.
namespace gesture {
// A point inside the hit area of palette sample `kind`.
Point samplePoint(int kind);
// The middle of command button 0..4 (Clear, Open, Save, Run, Stop).
Point buttonPoint(int index);

// Picks palette sample `kind`; for a kind that asks a number (a gate's
// inputs, a clock's half period), types it.
std::string place(int kind, int inputs = 2);
std::string drag(int x1, int y1, int x2, int y2);
std::string click(int x, int y, int mask = 1);
// A press and release on palette sample `kind` with the buttons of `mask`.
std::string clickSample(int kind, int mask = 1);
// A press and release on command button 0..4 (Clear, Open, Save, Run, Stop).
std::string button(int index);
std::string wire(int x1, int y1, int x2, int y2);
std::string typeLine(const std::string& text);  // the text, then Enter
// The key codes in order, as one step.
std::string keys(std::initializer_list<int> codes);
// The Delete key: 0, then its scan code. Capital S alone is keys({'S'}).
std::string deleteKey();
std::string anyKey();
// One harmless step, so that at least one pass ends before the script does.
std::string idle();
}  // namespace gesture

// A folder of its own for a test, made current while the object lives.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
    std::string oldCwd;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
