// Loading the circuit files named on a subcommand's command line.
#pragma once

#include <string>
#include <vector>

#include "main/circuit_text.h"
#include "tool/commands.h"

// What loading one file gave: whether it opened (and if not, why), and
// what the editor's loader passed over in it.
struct FileLoad {
    std::string path;
    bool opened = false;
    std::string openError;  // strerror text when it did not open
    LoadReport report;
};

// Starts from an empty store and loads `files` in order, each appended to
// what came before, exactly as the editor's Open does, then connects the
// whole circuit with rewire. Stops at a file that cannot be opened (its
// FileLoad is the last, with `opened` false) and returns false; the store
// then holds what was loaded before it, not rewired. Reports nothing.
bool loadFiles(const Args& files, std::vector<FileLoad>& loads);

// "FILE: cannot be opened (REASON)" for a file that did not open.
std::string openFailure(const FileLoad& load);

// loadFiles, telling the user on standard error: what the loader passed
// over as "logicpad-tool: FILE: line N: ...", a file that cannot be opened
// by name (then false is returned: exit status 1).
// `overflowing`, when given, counts the files that held more than the store
// takes (the editor shows a message for each).
bool loadCircuit(const Args& files, int* overflowing = nullptr);
