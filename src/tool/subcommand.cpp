/*
 * Holds the opening steps that circuit commands share and their refusals of unsuitable circuits.
 * The functions speak one convention: -1 lets the command go on, and any other value is its exit
 * status, with the message already printed.
 */
#include "tool/subcommand.h"

#include <cstdio>

#include "circuit/shown_name.h"
#include "tool/circuit_io.h"

int startSubcommand(const char* name, const char* help, const Args& args, const OptionTable& table, CommandLine& line,
                    Circuit& circuit, int* overflowing) {
    std::string error;
    if (!parseCommandLine(args, table, line, error)) return usageError(name, error);
    if (line.help) return answer(name, help);
    if (line.files.empty()) return usageError(name, "no circuit FILE given");
    // Loading comes last, so a wrong command line or a plea for help touches no circuit file.
    return loadCircuit(line.files, circuit, overflowing) ? -1 : 1;
}

namespace {

int refuse(const char* name, const Args& files, const std::string& why) {
    // An empty reason means there is nothing to refuse.
    if (why.empty()) return -1;
    std::string named;
    // All the files are named, joined by commas, since together they make one circuit.
    for (const std::string& f : files) named += (named.empty() ? "" : ", ") + shownName(f);
    std::fprintf(stderr, "logicpad-tool %s: %s: %s\n", name, named.c_str(), why.c_str());
    return 1;
}

}  // namespace

int refusePortless(const char* name, const Args& files, const Ports& ports) {
    return refuse(name, files, portlessReason(ports));
}

int refuseFlipFlops(const char* name, const Args& files, const Circuit& circuit) {
    return refuse(name, files, flipFlopReason(circuit));
}
