// logicpad-tool: the editor's headless companion.
#include <cstdio>
#include <cstring>

#include "tool/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* summary;
};

const Command commands[] = {
    {"replay", replayCommand, "run the editor without a window, driven by a script"},
    {"table", tableCommand, "print the truth table of circuit files"},
    {"eval", evalCommand, "print one row of the truth table for given switch states"},
    {"test", testCommand, "check circuit files against test vectors"},
    {"render", renderCommand, "draw the editor's screen with circuit files as a PNG"},
    {"verilog", verilogCommand, "write the circuit as a Verilog-2001 module"},
};

int usage(std::FILE* to) {
    std::fputs("usage: logicpad-tool COMMAND [ARGS...]\n       logicpad-tool --version\n\ncommands:\n", to);
    for (const Command& c : commands) std::fprintf(to, "  %-8s %s\n", c.name, c.summary);
    std::fputs("\nlogicpad-tool COMMAND --help tells more.\n", to);
    return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return usage(stdout);
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("logicpad-tool %s\n", LOGICPAD_VERSION);
        return 0;
    }
    for (const Command& c : commands)
        if (!std::strcmp(argv[1], c.name)) return c.run(Args(argv + 2, argv + argc));
    std::fprintf(stderr, "logicpad-tool: unknown command %s\n", argv[1]);
    return usage(stderr);
}
