// Where expr, kmap and build take their logic functions from: the circuit
// files named on the command line, or with --vectors a vector file alone.
#pragma once

#include <vector>

#include "analysis/logic_function.h"
#include "tool/args.h"

// The functions of every LED of the circuit FILE... make together, or of
// every output of --vectors VEC. Returns -1 to go on, or the exit status to
// end with after saying why on standard error: 2 for a wrong command line
// or a VEC that cannot be read or used, 1 for a file that cannot be opened
// or a circuit whose LEDs have no such function.
int readFunctions(const char* command, const CommandLine& line, std::vector<LogicFunction>& functions);
