// logicpad-tool: the editor's headless companion.
#include <cstdio>
#include <cstring>
#include <string>

#include "circuit/shown_name.h"
#include "files/atomic_write.h"
#include "tool/args.h"
#include "tool/commands.h"

namespace {

// One row of the dispatch table. `run` gets the arguments after the command's name, and what it
// returns becomes the program's exit status.
struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* summary;
};

// The order here is the order in the usage text. main tests help, --help, -h, --version and -V
// before it searches this table, so a row with one of those names would not be reached from there.
const Command commands[] = {
    {"replay", replayCommand, "run the editor without a window, driven by a script"},
    {"table", tableCommand, "print the truth table of circuit files"},
    {"eval", evalCommand, "print one row of the truth table for given switch states"},
    {"test", testCommand, "check circuit files against test vectors"},
    {"render", renderCommand, "draw the editor's screen with circuit files as a PNG"},
    {"verilog", verilogCommand, "write the circuit as a Verilog-2001 module"},
    {"grade", gradeCommand, "grade many circuit files, each on its own, against test vectors"},
    {"check", checkCommand, "say what circuit files probably get wrong"},
    {"expr", exprCommand, "print each LED's minterms, maxterms and minimal forms"},
    {"kmap", kmapCommand, "draw each LED's Karnaugh map with the groups of its minimal forms"},
    {"build", buildCommand, "write a circuit file laid out from expressions or a vector file's forms"},
    {"link", linkCommand, "print the web page's link that holds a circuit file"},
    {"unlink", unlinkCommand, "write the circuit a web page's link holds to a file"},
};

std::string usageText() {
    std::string text = "usage: logicpad-tool COMMAND [ARGS...]\n       logicpad-tool -V | --version\n\ncommands:\n";
    // snprintf cuts a longer row instead of overrunning the buffer, and the cut would take the
    // newline too. With names of up to 8 characters, a summary has room for 115 (128 less 12 for
    // layout and newline, less the final null).
    char line[128];
    for (const Command& c : commands) {
        std::snprintf(line, sizeof line, "  %-8s %s\n", c.name, c.summary);
        text += line;
    }
    // help has no row in the table, so its line is added by hand.
    std::snprintf(line, sizeof line, "  %-8s %s\n", "help", "the same as --help, or COMMAND --help");
    return text + line + "\nlogicpad-tool COMMAND --help (or logicpad-tool help COMMAND) tells more.\n";
}

// The usage asked for (--help) goes to standard output; after a mistake it
// goes to standard error, with exit status 2.
int usage(std::FILE* to) {
    if (to == stdout) return answer("", usageText());
    std::fputs(usageText().c_str(), to);
    return 2;
}

// Names must match exactly, case included, and abbreviations are not taken. The result is null for
// an unknown name, which callers have to test before using it.
const Command* find(const char* name) {
    for (const Command& c : commands)
        if (!std::strcmp(name, c.name)) return &c;
    return nullptr;
}

int unknown(const char* name) {
    std::fprintf(stderr, "logicpad-tool: unknown command %s\n", shownName(name).c_str());
    return usage(stderr);
}

// "help" and "help COMMAND" are --help said another way; "help help" is
// the help itself.
int help(int argc, char** argv) {
    // argc counts the program and the word help, so 2 means help alone and 3 means help with one
    // command.
    if (argc == 2) return usage(stdout);
    if (argc > 3) {
        std::fputs("logicpad-tool help: name one command at most\n", stderr);
        return usage(stderr);
    }
    // Without this test, "help help" would be looked up in the table and reported as an unknown
    // command.
    if (!std::strcmp(argv[2], "help")) return usage(stdout);
    const Command* c = find(argv[2]);
    return c ? c->run(Args{"--help"}) : unknown(argv[2]);
}

}  // namespace

int main(int argc, char** argv) {
    writeFailuresAreErrors();
    // This comes before the first look at argv[1], which is not a usable string when no argument
    // was given.
    if (argc < 2) return usage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return usage(stdout);
    if (!std::strcmp(argv[1], "--version") || !std::strcmp(argv[1], "-V"))
        return answer("", std::string("logicpad-tool ") + LOGICPAD_VERSION + "\n");
    if (!std::strcmp(argv[1], "help")) return help(argc, argv);
    const Command* c = find(argv[1]);
    // The program's and the command's names are dropped. With argc 2 both pointers are equal, so
    // the command gets an empty list.
    return c ? c->run(Args(argv + 2, argv + argc)) : unknown(argv[1]);
}
