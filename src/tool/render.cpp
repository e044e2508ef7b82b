// The editor's screen as a PNG. The editor itself runs, headless, with the
// files on its command line, exactly as the window would start it; with
// --run the Run button and the switches are pressed like a person would
// press them, and the picture is taken once a pass has changed nothing.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "analysis/ports.h"
#include "analysis/row_text.h"
#include "circuit/shown_name.h"
#include "editor/editor.h"
#include "editor/screen_layout.h"
#include "editor/shell.h"
#include "files/atomic_write.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/whole_number.h"
#include "tool/clicks.h"
#include "tool/commands.h"
#include "tool/subcommand.h"

namespace {

const char* renderHelp =
    "usage: logicpad-tool render FILE... -o OUT.png [--run BITS] [--scale N]\n"
    "Writes the editor's screen after start-up with FILE... on its command\n"
    "line as an indexed PNG. With --run BITS the Run button is pressed, then\n"
    "the switches that BITS (one digit per switch, S1 first) turns on are\n"
    "pressed, and the picture is taken once an evaluation pass has changed\n"
    "nothing (or after as many passes as table allows, if it never settles).\n"
    "  -o OUT.png   the file to write; its name must end in .png\n"
    "  --scale N    enlarge every pixel to N x N (1 to 16; default 1)\n";

constexpr Point runButton = standardLayout.buttonCentre(runButtonIndex);

// Feeds the editor its script, then lets it run on untouched until a pass
// changes nothing, takes the picture, and ends the session.
class RenderBackend : public Backend {
public:
    RenderBackend(const Editor& ed, std::vector<ScriptStep> steps, std::string out, int scale, long passLimit)
        : ed(ed), script(std::move(steps)), out(std::move(out)), scale(scale), passesLeft(passLimit) {}

    bool open(Framebuffer& screen) override { return script.open(screen); }
    void close() override { script.close(); }

    void pump(Framebuffer& screen, const InputState& input, EventQueue& events) override {
        if (!script.scriptDone()) {
            script.pump(screen, input, events);
            return;
        }
        if (!taken && (ed.run_flag == 0 || settled || passesLeft-- <= 0)) {
            taken = true;
            std::string bytes;
            written = encodePng(screen, scale, bytes) && writeOutputFile(out, bytes, writeError);
            if (!written && writeError.empty()) writeError = "the PNG library refused it";
        }
        if (taken) events.pushQuit();
    }

    // Called after every pass of the event loop.
    void afterPass() {
        std::vector<int16_t> now;
        for (int k = 0; k < ed.circuit.cktcount; ++k) now.push_back(ed.circuit.cktStore[k]->value);
        settled = script.scriptDone() && now == lastValues;
        lastValues = std::move(now);
    }

    bool wasTaken() const { return taken; }
    bool wasWritten() const { return written; }
    const std::string& whyNotWritten() const { return writeError; }

private:
    const Editor& ed;
    HeadlessBackend script;
    std::string out;
    int scale;
    long passesLeft;
    std::vector<int16_t> lastValues;
    bool settled = false, taken = false, written = false;
    std::string writeError;  // why the picture could not be written
};

void addPress(std::vector<ScriptStep>& steps, Point p) {
    ScriptStep move;
    move.kind = ScriptStep::Move;
    move.x = p.x;
    move.y = p.y;
    ScriptStep down;
    down.kind = ScriptStep::Down;
    down.mask = buttonLeft;
    ScriptStep up;
    up.kind = ScriptStep::Up;
    steps.insert(steps.end(), {move, down, up});
}

// Any key closes the message box the editor shows for a file that did not
// fit, which would otherwise take the first press.
void addKeys(std::vector<ScriptStep>& steps, int messages) {
    for (int i = 0; i < messages; ++i) {
        ScriptStep key;
        key.kind = ScriptStep::Keys;
        key.codes = {keyEnter};
        steps.push_back(key);
    }
}

int runEditor(const Args& files, RenderBackend& backend) {
    resetPlatform(&backend);
    setPassHook([&backend] { backend.afterPass(); });
    // A picture of circuits is no editing session: nothing of the person's
    // state folder is listed, tidied or kept.
    int status = editorMain(files, StateFolderUse::leaveAlone);
    setPassHook(nullptr);
    resetPlatform(nullptr);
    return status;
}

bool endsInPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".png";
}

bool readScale(const std::string& text, int& scale) { return readWholeNumberIn(text, 1, largestPngScale, scale); }

}  // namespace

int renderCommand(const Args& args) {
    CommandLine line;
    int overflowing = 0;
    // The circuit as loaded here plans the presses; the editor then loads
    // the same files itself and is watched as it runs.
    Circuit circuit;
    int status = startSubcommand("render", renderHelp, args, OptionTable{{}, {"-o", "--run", "--scale"}}, line, circuit,
                                 &overflowing);
    if (status >= 0) return status;
    if (!line.has("-o")) return usageError("render", "-o OUT.png is required");
    if (!endsInPng(line.value("-o")))
        return usageError("render",
                          "-o " + shownName(line.value("-o")) + ": the picture is a PNG, so its name must end in .png");
    int scale = 1;
    if (line.has("--scale") && !readScale(line.value("--scale"), scale))
        return usageError("render", "--scale takes a whole number from 1 to " + std::to_string(largestPngScale));

    std::vector<ScriptStep> steps;
    addKeys(steps, overflowing);
    if (line.has("--run")) {
        Ports ports = namePorts(circuit);
        std::vector<char> target;
        std::vector<Point> presses;
        std::string error;
        if (!readBits(line.value("--run"), ports.inputs.size(), target, error)) return usageError("render", error);
        if (!planPresses(ports, target, runButton, presses)) {
            std::fputs(
                "logicpad-tool render: no presses give the switches those states: switches that "
                "overlap toggle together\n",
                stderr);
            return 2;
        }
        addPress(steps, runButton);
        for (Point p : presses) addPress(steps, p);
    }
    const long passLimit = 2L * (4L * circuit.cktcount + 4);
    RenderBackend backend(editor(), std::move(steps), line.value("-o"), scale, passLimit);
    runEditor(line.files, backend);
    if (!backend.wasTaken()) {
        std::fprintf(stderr, "logicpad-tool render: %s: the editor ended before the picture was taken\n",
                     shownName(line.value("-o")).c_str());
        return 1;
    }
    if (!backend.wasWritten()) {
        std::fprintf(stderr, "logicpad-tool render: %s: cannot be written (%s)\n", shownName(line.value("-o")).c_str(),
                     backend.whyNotWritten().c_str());
        return 1;
    }
    return 0;
}
