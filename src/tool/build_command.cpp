// build: a circuit file made from expressions or from a vector file's
// minimal forms, laid out for the editor.
#include <cstdio>

#include "analysis/circuit_builder.h"
#include "analysis/exercise_rules.h"
#include "analysis/expression.h"
#include "circuit/circuit_text.h"
#include "circuit/shown_name.h"
#include "editor/screen_layout.h"
#include "files/atomic_write.h"
#include "platform/font8x8.h"
#include "tool/commands.h"
#include "tool/function_source.h"
#include "tool/output.h"

namespace {

// Turns expressions, or the minimal covers of a vector file's functions, into the text of a
// circuit file. Both sources end in the same Expressions value, which becomes a gate network under
// the chosen gate set, then a placed circuit, then records written to a file or standard output.
// Each stage runs only when the one before it succeeded, so nothing is written for a request that
// fails on the way. Messages go to standard error, which keeps standard output to the circuit
// alone.
const char* buildHelp =
    "usage: logicpad-tool build EXPRESSION... [--inputs NAMES] [--only nand|nor]\n"
    "                           [-o OUT]\n"
    "       logicpad-tool build --vectors VEC [--form sop|pos] [--only nand|nor]\n"
    "                           [-o OUT]\n"
    "Writes a circuit file (to OUT, or to standard output) that computes the\n"
    "expressions, one output a statement, separated by ; or a line break:\n"
    "  logicpad-tool build \"S = A'B + AB'; C = AB\" -o half\n"
    "A' or ~A (or !A) is the complement; AB, A&B, A*B or A·B is AND; A^B is\n"
    "XOR; A+B or A|B is OR; brackets group; 0 and 1 are constants. Complements\n"
    "bind closest, then AND, then XOR, then OR. On the right of =, a word is\n"
    "read as names of one letter each, perhaps with digits after it (AB is A\n"
    "and B, x1x2 is x1 and x2); the inputs are the names used, in alphabetical\n"
    "order (x2 before x10), the first the top switch.\n"
    "  --inputs NAMES     the inputs, by comma, in the order of the switches\n"
    "                     from the top; a word on the right is then read as\n"
    "                     the names it is made of, the longest first, so that\n"
    "                     Cin can be one name\n"
    "  --vectors VEC      the functions of a vector file's outputs instead, as\n"
    "                     expr gives their minimal forms (an output x, and a\n"
    "                     row the file leaves out, is a don't-care)\n"
    "  --form sop|pos     from the minimal sum of products (the default) or\n"
    "                     product of sums\n"
    "  --only nand|nor    every gate a NAND (or a NOR), a complement one of a\n"
    "                     single input\n"
    "  -o OUT             the file to write\n"
    "The switches stand on the right, named, the LEDs on the left, named, the\n"
    "gates in columns by depth between them; every connection is a wire and\n"
    "every pin on the 5-pixel grid, all inside the work area, and check finds\n"
    "nothing in it. A port named by position (S2, L1) takes that position,\n"
    "unnamed. An input no output depends on gets no switch (said on standard\n"
    "error). Exit status: 0 when the circuit was written, 1 when it does not\n"
    "fit into 200 elements or onto the work area or cannot be written, 2 for\n"
    "a mistake on the command line or in an expression, or a VEC that cannot\n"
    "be read or used.\n";

// The words of a comma-separated list.
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    // The comma added at the end flushes the last word, so no separate step is needed after the
    // loop.
    for (char c : text + ",") {
        // Empty words are dropped, so "A, B,,Cin" gives A, B and Cin, and "," gives an empty list.
        if (c == ',' || c == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// Leaves `set` at any when --only is absent. The accepted words come from ruleWord, the same
// source the error message uses, so the two cannot drift apart.
bool readGateSet(const CommandLine& line, GateSet& set, std::string& error) {
    set = GateSet::any;
    if (!line.has("--only")) return true;
    const std::string& v = line.value("--only");
    if (v == ruleWord(kindOf(combiningKind(true, true)))) {
        set = GateSet::nandOnly;
    } else if (v == ruleWord(kindOf(combiningKind(false, true)))) {
        set = GateSet::norOnly;
    } else {
        error = "--only takes " + ruleWord(kindOf(combiningKind(true, true))) + " or " +
                ruleWord(kindOf(combiningKind(false, true))) + ", not \"" + v + "\"";
        return false;
    }
    return true;
}

// The expressions the command line asks for: -1 to go on, else the exit
// status after saying why not.
int readExpressions(const CommandLine& line, Expressions& e) {
    std::string error;
    if (line.has("--vectors")) {
        // Options that belong to the other source are refused rather than ignored, here and for
        // --form below.
        if (line.has("--inputs")) return usageError("build", "--inputs goes with expressions, not --vectors");
        std::vector<LogicFunction> functions;
        const int status = readFunctions("build", line, functions);
        // A status of 0 or more from readFunctions ends the command as it is; only a negative one
        // means the functions are there to use.
        if (status >= 0) return status;
        const std::string form = line.has("--form") ? line.value("--form") : "sop";
        if (form != "sop" && form != "pos") return usageError("build", "--form takes sop or pos, not \"" + form + "\"");
        std::vector<Cover> covers;
        // One cover per function, in the same order, so that the two lists match by index. For pos
        // the zeros are covered instead of the ones: a function that is 0 only where A and B are
        // both 1 has the cover AB, which complemented gives the sum A' + B'. The last argument
        // below says which reading applies.
        for (const LogicFunction& f : functions)
            covers.push_back(minimalCover(f, form == "sop" ? Cell::one : Cell::zero));
        e = expressionsOfCovers(functions, covers, form == "pos");
        return -1;
    }
    if (line.has("--form")) return usageError("build", "--form goes with --vectors");
    if (line.files.empty()) return usageError("build", "no EXPRESSION given (or --vectors VEC)");
    std::string text;
    // Each word of the command line ends in a line break and so stands as a statement of its own:
    // "S = A^B" "C = AB" gives two outputs. An expression containing spaces therefore has to be
    // quoted in the shell.
    for (const std::string& f : line.files) text += f + "\n";
    const std::vector<std::string> declared =
        line.has("--inputs") ? listOf(line.value("--inputs")) : std::vector<std::string>{};
    // An empty list is also what parseExpressions gets when --inputs is absent, so a value such as
    // "," has to be caught here or it would pass as if the option had not been given.
    if (line.has("--inputs") && declared.empty()) return usageError("build", "--inputs names no input");
    if (!parseExpressions(text, declared, e, error)) return usageError("build", error);
    return -1;
}

}  // namespace

int buildCommand(const Args& args) {
    CommandLine line;
    std::string error;
    // The set of flags is empty: every option of this command takes a value, and only the help
    // request, which the parser handles itself, stands alone.
    if (!parseCommandLine(args, OptionTable{{}, {"--inputs", "--only", "--vectors", "--form", "-o"}}, line, error))
        return usageError("build", error);
    // Help is answered before any option's value is looked at, so it works even beside a wrong
    // --only or --form.
    if (line.help) return answer("build", buildHelp);
    GateSet set;
    if (!readGateSet(line, set, error)) return usageError("build", error);
    Expressions e;
    int status = readExpressions(line, e);
    // Here 0 or more is an exit status already explained to the user, and -1 means `e` is filled
    // in.
    if (status >= 0) return status;
    GateNetwork net;
    BuiltCircuit built;
    const BuildArea area{standardLayout.workRight(), standardLayout.workBottom(), fontWidth};
    // The || runs buildCircuit only on a network that was made, and whichever step fails has left
    // its reason in `error`. Both end in status 1, not 2: the command line was understood, but no
    // circuit came of it.
    if (!networkOf(e, set, net, error) || !buildCircuit(net, BuildPorts{e.inputs, e.outputs}, area, built, error)) {
        std::fprintf(stderr, "logicpad-tool build: %s\n", error.c_str());
        return 1;
    }
    // The notes do not affect the exit status, and they are printed before the write, so they
    // appear even if the write then fails.
    for (const std::string& note : built.notes) std::fprintf(stderr, "logicpad-tool build: %s\n", note.c_str());
    const std::string text = circuitRecords(built.circuit);
    if (line.has("-o")) {
        if (!writeOutputFile(line.value("-o"), text, error)) {
            std::fprintf(stderr, "logicpad-tool build: %s: cannot be written (%s)\n",
                         shownName(line.value("-o")).c_str(), error.c_str());
            return 1;
        }
        return 0;
    }
    if (!writeOut(text)) {
        std::fputs("logicpad-tool build: the circuit could not be written\n", stderr);
        return 1;
    }
    return 0;
}
