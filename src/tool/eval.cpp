/*
 * Settles one row of a circuit's truth table and prints it under its header. Each check gives an
 * exit status of 0 or more to stop with, or a negative number to go on, and they run in order:
 * command line and circuit, --set, ports, flip-flops. The bits are read after the ports are named,
 * because their number is held against the number of switches.
 */
#include <cstdio>

#include "analysis/evaluator.h"
#include "analysis/ports.h"
#include "analysis/row_text.h"
#include "tool/commands.h"
#include "tool/output.h"
#include "tool/subcommand.h"

namespace {

const char* evalHelp =
    "usage: logicpad-tool eval FILE... --set BITS [--csv]\n"
    "Prints one row of the truth table (with its header) for the switch\n"
    "states BITS, one digit 0 or 1 per switch in column order: --set 0110\n"
    "sets S1 off, S2 and S3 on, S4 off. The row is settled as table settles\n"
    "its rows.\n"
    "  --csv   separate values by commas, with no |\n"
    "A circuit with no switches and no LEDs, or with a flip-flop, is refused\n"
    "with exit status 1;\n"
    "--set given twice is a mistake (exit status 2).\n";

}  // namespace

int evalCommand(const Args& args) {
    CommandLine line;
    Circuit circuit;
    int status = startSubcommand("eval", evalHelp, args, OptionTable{{"--csv"}, {"--set"}}, line, circuit);
    if (status >= 0) return status;
    if (!line.has("--set")) return usageError("eval", "--set BITS is required");
    const bool csv = line.has("--csv");
    Ports ports = namePorts(circuit);
    if ((status = refusePortless("eval", line.files, ports)) >= 0) return status;
    if ((status = refuseFlipFlops("eval", line.files, circuit)) >= 0) return status;
    std::vector<char> inputs, outputs;
    std::string error;
    if (!readBits(line.value("--set"), ports.inputs.size(), inputs, error)) return usageError("eval", error);
    RowEvaluator(circuit, ports).row(inputs, outputs);
    // Header and row are gathered in one string and written by one call, so a single test covers a
    // failure of either.
    std::string out = headerText(ports, csv) + "\n";
    appendRow(out, inputs, outputs, csv);
    if (!writeOut(out)) {
        std::fputs("logicpad-tool eval: the row could not be written\n", stderr);
        return 1;
    }
    return 0;
}
