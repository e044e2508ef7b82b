// Loading the circuit files named on a subcommand's command line.
#pragma once

#include "tool/commands.h"

// Starts from an empty store and loads `files` in order, each appended to
// what came before, exactly as the editor's Open does, then connects the
// whole circuit with rewire. What the loader passed over is reported on
// standard error as "logicpad-tool: FILE: line N: ...". A file that cannot
// be opened is named on standard error and false is returned (exit status 1);
// the store then holds what was loaded before it.
// `overflowing`, when given, counts the files that held more than the store
// takes (the editor shows a message for each).
bool loadCircuit(const Args& files, int* overflowing = nullptr);
