// kmap: the Karnaugh map of each LED, with the groups of its minimal forms.
#include <cstdio>

#include "analysis/expression_text.h"
#include "analysis/kmap.h"
#include "tool/commands.h"
#include "tool/function_source.h"
#include "tool/output.h"

namespace {

const char* kmapHelp =
    "usage: logicpad-tool kmap FILE...\n"
    "       logicpad-tool kmap --vectors VEC\n"
    "Draws the Karnaugh map of every LED of the circuit FILE... make together\n"
    "(or of every output of the vector file VEC): rows and columns in\n"
    "Gray-code order (00, 01, 11, 10), the variables named on the edges, the\n"
    "first half of them along the rows. Beneath each map, the groups of a\n"
    "minimal sum of products (\"groups of 1s\") and of a minimal product of\n"
    "sums (\"groups of 0s\"), each with the cells it takes: m5 a one, M4 a\n"
    "zero, d8 or D8 a don't-care. The forms are those expr prints. Five\n"
    "inputs are shown as two maps side by side, one for each value of the\n"
    "first input; six as four, for the first two in Gray-code order. From 1\n"
    "to 6 inputs.\n"
    "  --vectors VEC  the function from a vector file instead: an output x,\n"
    "                 and every row the file leaves out, is a don't-care,\n"
    "                 shown as x\n"
    "Exit status: 0 when every map was drawn, 1 for a circuit that has no\n"
    "such function (see expr) or more than 6 or no inputs, 2 for a mistake on\n"
    "the command line or a VEC that cannot be read or used.\n";

}  // namespace

// Reads the functions, refuses a size that cannot be drawn, and builds the text of all maps before
// any of it is written, so a refusal leaves standard output empty.
int kmapCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{}, {"--vectors"}}, line, error)) return usageError("kmap", error);
    if (line.help) {
        std::fputs(kmapHelp, stdout);
        return 0;
    }
    std::vector<LogicFunction> functions;
    const int status = readFunctions("kmap", line, functions);
    // A negative status means that the functions were read and the command goes on; any other
    // value is the exit status to return as it is.
    if (status >= 0) return status;
    // The first function stands for all of them in the size test, and front() needs at least one
    // to be there.
    const int inputs = functions.front().inputs();
    if (inputs < minKmapInputs || inputs > maxKmapInputs) {
        std::fprintf(stderr, "logicpad-tool kmap: a K-map is drawn for %d to %d inputs; this function has %d\n",
                     minKmapInputs, maxKmapInputs, inputs);
        return 1;
    }
    std::string out;
    for (std::size_t j = 0; j < functions.size(); ++j) {
        const LogicFunction& f = functions[j];
        // Two separate covers are found: the ones give the sum of products, the zeros the product
        // of sums. Both go into the same map text.
        const Cover ones = minimalCover(f, Cell::one), zeros = minimalCover(f, Cell::zero);
        // The blank line goes between maps, not before the first.
        out += (j ? "\n" : "") + kmapText(f, ones, zeros);
        // An empty reason means there is nothing to add. Otherwise a line starting with # follows
        // the map and names the function, so a cover that may not be the smallest is not taken for
        // one.
        const std::string why = unprovenReason(f, ones, zeros);
        if (!why.empty()) out += "# " + f.name + ": not proven minimal (" + why + ")\n";
    }
    if (!writeOut(out)) {
        std::fputs("logicpad-tool kmap: the maps could not be written\n", stderr);
        return 1;
    }
    return 0;
}
