#include <cstdio>

#include "tool/commands.h"
#include "tool/ports.h"
#include "tool/row_text.h"
#include "tool/settle.h"
#include "tool/subcommand.h"

namespace {

const char* tableHelp =
    "usage: logicpad-tool table FILE... [--csv]\n"
    "Prints the truth table of the circuit that FILE... make together, loaded\n"
    "in order as the editor's Open loads them: a header \"S1 S2 ... | L1 L2 ...\"\n"
    "and one row per combination of switch states, counting up in binary with\n"
    "S1 the most significant. Switches S1, S2, ... and LEDs L1, L2, ... are\n"
    "numbered top to bottom, then left to right by their anchors. Each row is\n"
    "settled by the editor's evaluation passes from the state right after\n"
    "loading; an LED that keeps changing is shown as ~.\n"
    "  --csv   separate values by commas, with no |\n"
    "At most 20 switches (exit status 2 beyond that).\n";

constexpr std::size_t maxSwitches = 20;
constexpr std::size_t flushAt = 1 << 20;

}  // namespace

int tableCommand(const Args& args) {
    CommandLine line;
    int status = startSubcommand("table", tableHelp, args, OptionSpec{{"--csv"}, {}}, line);
    if (status >= 0) return status;
    const bool csv = line.has("--csv");
    Ports ports = namePorts();
    const std::size_t n = ports.inputs.size();
    if (n > maxSwitches) {
        std::fprintf(stderr, "logicpad-tool table: the circuit has %zu switches; a table takes at most %zu\n", n,
                     maxSwitches);
        return 2;
    }
    Settler settler(ports);
    std::string out = headerText(ports, csv) + "\n";
    std::vector<char> inputs(n), outputs;
    bool written = true;
    for (unsigned long row = 0; row < (1ul << n); ++row) {
        for (std::size_t i = 0; i < n; ++i) inputs[i] = char((row >> (n - 1 - i)) & 1);
        settler.settle(inputs, outputs);
        appendRow(out, inputs, outputs, csv);
        if (out.size() >= flushAt) {
            written = writeOut(out) && written;
            out.clear();
        }
    }
    written = writeOut(out) && written;
    if (!written) {
        std::fputs("logicpad-tool table: the table could not be written\n", stderr);
        return 1;
    }
    return 0;
}
