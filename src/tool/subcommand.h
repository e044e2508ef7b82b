// What every circuit subcommand does first: read its command line, answer
// --help, and load the circuit files.
#pragma once

#include "analysis/ports.h"
#include "circuit/circuit.h"
#include "tool/args.h"

// Returns -1 when the subcommand should go on with the circuit loaded into
// `circuit`, or
// the exit status to end with: 0 after --help, 2 for a wrong command line,
// 1 for a file that cannot be opened. `overflowing` as for loadCircuit.
int startSubcommand(const char* name, const char* help, const Args& args, const OptionTable& table, CommandLine& line,
                    Circuit& circuit, int* overflowing = nullptr);

// For the subcommands that read rows off the circuit: -1 when it has a
// switch or an LED, else 1 after saying so on standard error, naming `files`.
int refusePortless(const char* name, const Args& files, const Ports& ports);

// For the subcommands whose rows each start from the state after loading:
// -1 when the circuit has no flip-flop, else 1 after saying why on
// standard error, naming `files`.
int refuseFlipFlops(const char* name, const Args& files, const Circuit& circuit);
