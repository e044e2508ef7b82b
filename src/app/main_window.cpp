// The logicpad executable: the editor in a window.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/shell.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

const char* const helpText =
    "usage: logicpad [FILE...]\n"
    "       logicpad --help | --version\n"
    "\n"
    "Draw digital logic circuits and run them. Each FILE is a circuit file,\n"
    "loaded at start-up in order, each added to the ones before it; a file\n"
    "called --help is opened as ./--help.\n"
    "\n"
    "Keys: Esc quits; Delete (or capital S) deletes the selection; Ctrl+Z\n"
    "undoes, Ctrl+Y or Ctrl+Shift+Z redoes; Ctrl+A selects everything,\n"
    "Ctrl+C copies and Ctrl+V pastes the selection. Shift held as a drag\n"
    "starts takes the wires along. See man logicpad.\n";

// --help and --version, as the only argument, are answered without a window.
bool answeredOption(int argc, char** argv, int& status) {
    if (argc != 2) return false;
    if (!std::strcmp(argv[1], "--help")) {
        std::fputs(helpText, stdout);
    } else if (!std::strcmp(argv[1], "--version")) {
        std::printf("logicpad %s\n", LOGICPAD_VERSION);
    } else {
        return false;
    }
    // A help or version that did not reach its reader is a failure to say,
    // not a success: a full disk, a closed pipe.
    status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    if (status) std::fprintf(stderr, "logicpad: standard output could not be written (%s)\n", std::strerror(errno));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (answeredOption(argc, argv, status)) return status;
    installQuitSignals();
    SdlBackend backend;
    resetPlatform(&backend);
    status = editorMain(argc, argv);
    resetPlatform(nullptr);
    return status;
}
