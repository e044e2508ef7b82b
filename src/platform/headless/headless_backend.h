// Headless back end: the same screen with no display, for tests and for
// logicpad-tool.
//
// Implements: scripted input (pointer moves, button presses and releases,
// key codes, typed text, Shift held and let go), one step pushed per poll, PNG snaps of the screen at chosen steps, a
// bound on how long a program may run on after its script has ended, a record of what the dialogs waited for and
// when, the program's time as its own clock, which only a script's waits move, and the timed work last asked for.
// Does not implement: a display, a pointer image, waiting, frame pacing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/png_io.h"
#include "platform/text_input.h"
#include "platform/vga_palette.h"

// One step of a script, as the tool reads it from a replay script
// (tool/replay_script.h).
struct ScriptStep {
    enum Kind { Move, Down, Up, Keys, Snap, Shift, Wait } kind = Move;
    int x = 0, y = 0;        // Move
    long long ms = 0;        // Wait: the program's time that passes
    int mask = 1;            // Down: the button mask held from now on; Shift: 1 down, 0 up
    std::vector<int> codes;  // Keys: key codes in order
    std::string path;        // Snap: the PNG file to write
    int scale = 1;           // Snap: each pixel enlarged to scale x scale
    int line = 0;            // the script line it came from
};

// Thrown by pump when the program is still running long after its script
// ended and it was told to quit.
class ReplayStalled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` as the file `path`, or returns false with the reason in
// `why`. The back end is handed the program's writer of files, which lives
// above the platform.
using SnapWriter = bool (*)(const std::string& path, const std::string& bytes, std::string& why);

// A snap that could not be written: the script line, the file, and why.
struct SnapFailure {
    int line = 0;
    std::string path, why;
};

class HeadlessBackend : public Backend {
public:
    // Without a writer every snap is a failure: nothing is written.
    explicit HeadlessBackend(std::vector<ScriptStep> steps = {}, SnapWriter writer = nullptr);

    bool open(Framebuffer& screen) override;
    void close() override;
    void pump(Framebuffer& screen, const InputState& input, EventQueue& events) override;

    // Polls allowed after the script's end before ReplayStalled is thrown.
    void setPollLimit(long polls) { pollLimit = polls; }
    bool scriptDone() const { return next >= steps.size(); }
    // Snaps that could not be written, in order.
    const std::vector<SnapFailure>& snapFailures() const { return failures; }

    // Every change of what a dialog waits for, in order, each with the script
    // line of the last step given before it (0 before the first).
    struct TextInputSeen {
        TextInput wanted;
        int line = 0;
    };
    void textInputChanged(const TextInput& wanted) override;
    const std::vector<TextInputSeen>& textInputs() const { return textInputLog; }

    // The program's time: 0 at the start, moved only by Wait steps.
    long long milliseconds() override { return now; }
    void timedWorkAt(long long at) override { timedWork = at; }
    long long timedWorkAsked() const { return timedWork; }

private:
    std::size_t step(Framebuffer& screen, const InputState& input, EventQueue& events);
    static void push(const ScriptStep& s, const InputState& input, EventQueue& events);
    void snap(const Framebuffer& screen, const ScriptStep& s);

    std::vector<ScriptStep> steps;
    std::size_t next = 0;
    long pollLimit = 1000000;
    long pollsAfterEnd = 0;
    std::size_t keysAtLastPoll = 0;
    SnapWriter writer;
    std::vector<SnapFailure> failures;
    std::vector<TextInputSeen> textInputLog;
    int lastLine = 0;
    long long now = 0;
    long long timedWork = -1;
};
