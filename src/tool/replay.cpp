/*
 * Plays a script against the editor with no window. The script is read and parsed first, and a
 * failure there ends with status 2 before the editor starts. The steps then move into a back end,
 * which is installed as the platform while the editor's main runs with the remaining arguments. A
 * stalled replay or a snapshot that could not be written turns into status 1.
 */
#include <cstdio>

#include "circuit/shown_name.h"
#include "editor/shell.h"
#include "files/atomic_write.h"
#include "files/regular_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "tool/args.h"
#include "tool/commands.h"
#include "tool/replay_script.h"

namespace {

const char* replayHelp =
    "usage: logicpad-tool replay SCRIPT [FILE...]\n"
    "Runs the editor with no window, loading FILE... at start-up, driven by\n"
    "SCRIPT one step a line (move X Y, down [MASK], up, click X Y [MASK],\n"
    "drag X1 Y1 X2 Y2 [MASK], key CODE..., type TEXT, shift down, shift up,\n"
    "wait MS, snap FILE.png [SCALE]). The program's time passes only by wait\n"
    "(MS milliseconds, at most an hour a step), so the clocks in run mode\n"
    "turn alike on every machine.\n"
    "It is the editor, state folder and all: started with no FILE it offers\n"
    "back the unsaved circuit an earlier editor left there, so give every\n"
    "script a state folder of its own (XDG_STATE_HOME) for the same result\n"
    "each time.\n";

// The most a script may hold: a person's longest session recorded step by
// step is far below it, and past it the steps would cost gigabytes.
constexpr std::size_t largestScript = std::size_t(64) << 20;

}  // namespace

int replayCommand(const Args& args) {
    if (args.empty()) {
        std::fputs(replayHelp, stderr);
        return 2;
    }
    // Help is recognised only as the first argument; anything after the script's name goes to the
    // editor as it stands.
    if (args[0] == "--help" || args[0] == "-h") return answer("replay", replayHelp);
    std::string text, error;
    if (!readRegularFile(args[0], largestScript, text, error)) {
        std::fprintf(stderr, "logicpad-tool replay: cannot read script %s (%s)\n", shownName(args[0]).c_str(),
                     error.c_str());
        return 2;
    }
    std::vector<ScriptStep> steps;
    if (!parseScript(text, steps, error)) {
        std::fprintf(stderr, "logicpad-tool replay: %s: %s\n", shownName(args[0]).c_str(), error.c_str());
        return 2;
    }
    HeadlessBackend backend(std::move(steps), writeOutputFile);
    resetPlatform(&backend);
    installQuitSignals();
    int status = 0;
    // The stall is caught here so that the snapshot failures are still reported and the back end
    // is still uninstalled.
    try {
        status = editorMain(Args(args.begin() + 1, args.end()));
    } catch (const ReplayStalled& e) {
        std::fprintf(stderr, "logicpad-tool replay: %s\n", e.what());
        status = 1;
    }
    for (const SnapFailure& f : backend.snapFailures()) {
        std::fprintf(stderr, "logicpad-tool replay: line %d: could not write %s (%s)\n", f.line,
                     shownName(f.path).c_str(), f.why.c_str());
        // An earlier nonzero status is kept; a failed snapshot only turns 0 into 1.
        status = status ? status : 1;
    }
    // The back end is a local object, so the platform must let go of it before this function
    // returns.
    resetPlatform(nullptr);
    return status;
}
