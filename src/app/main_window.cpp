// The logicpad executable: the editor in a window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/shown_name.h"
#include "editor/shell.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

const char* const usageLines =
    "usage: logicpad [--whole-scale] [--] [FILE...]\n"
    "       logicpad -h | --help | -V | --version\n";

const char* const helpText =
    "\n"
    "Draw digital logic circuits and run them. Each FILE is a circuit file,\n"
    "loaded at start-up in order, each added to the ones before it. An\n"
    "argument that starts with - is an option; after -- every argument is a\n"
    "file (logicpad -- --help opens the file --help).\n"
    "\n"
    "  --whole-scale    show the screen at whole-number scales only (by\n"
    "                   default an exact fit where a whole number would\n"
    "                   leave more than a quarter of the window unused)\n"
    "  -h, --help       print this and exit\n"
    "  -V, --version    print the version and exit\n"
    "\n"
    "Keys in edit mode:\n"
    "  Esc                  quit (in a dialog: cancel it); unsaved work is kept\n"
    "  Delete, S, Backspace delete the element last pressed on, or the selection\n"
    "  N                    name the switch or LED last pressed on\n"
    "  K                    say what the check finds, the next at each K\n"
    "  Ctrl+Z               undo\n"
    "  Ctrl+Y, Ctrl+Shift+Z redo\n"
    "  Ctrl+A               select everything\n"
    "  Ctrl+C, Ctrl+V       copy and paste the selection\n"
    "  Ctrl+S               save under a new name (as Save with Shift held)\n"
    "  Ctrl+R               go through the circuits kept of unsaved work\n"
    "  Tab                  turn the palette to its other page\n"
    "Keys in run mode: Esc quits; T turns every clock; V shows the wires'\n"
    "levels, and V again hides them.\n"
    "Shift held as a drag starts keeps the connections; Shift held on the\n"
    "wire sample keeps the wire tool for one wire after another; Shift held\n"
    "on Save asks for a new name. In a dialog: Enter accepts, Esc cancels,\n"
    "Backspace takes back a character. See man logicpad.\n";

// Writes `text` to standard output and says whether it reached it.
int answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // A help or version that did not reach its reader is a failure to say,
    // not a success: a full disk, a closed pipe.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "logicpad: standard output could not be written (%s)\n", std::strerror(errno));
    return 1;
}

struct CommandLine {
    bool help = false, version = false, wholeScale = false;
    std::string unknown;  // the first option that is none
    std::vector<std::string> files;
};

// Options may stand anywhere before --; after it, and for an argument that
// does not start with -, the argument names a file.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (!options || a.empty() || a[0] != '-') {
            line.files.push_back(a);
        } else if (a == "-h" || a == "--help") {
            line.help = true;
        } else if (a == "-V" || a == "--version") {
            line.version = true;
        } else if (a == "--whole-scale") {
            line.wholeScale = true;
        } else if (line.unknown.empty()) {
            line.unknown = a;
        }
    }
    return line;
}

// The options are answered without a window; -1 when the editor is to run.
int answerOptions(const CommandLine& line) {
    if (!line.unknown.empty()) {
        std::fprintf(stderr, "logicpad: unknown option %s\n%s", shownName(line.unknown).c_str(), usageLines);
        return 2;
    }
    if (line.help) return answer(std::string(usageLines) + helpText);
    if (line.version) return answer(std::string("logicpad ") + LOGICPAD_VERSION + "\n");
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);
    int status = answerOptions(line);
    if (status >= 0) return status;
    installQuitSignals();
    SdlBackend backend(line.wholeScale);
    resetPlatform(&backend);
    status = editorMain(line.files);
    resetPlatform(nullptr);
    return status;
}
