// Loading the circuit files and the vector files named on a subcommand's
// command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/vectors.h"
#include "circuit/circuit_text.h"
#include "tool/commands.h"

// What loading one file gave: whether it opened (and if not, why), and
// what the editor's loader passed over in it.
struct FileLoad {
    std::string path;
    bool opened = false;
    std::string openError;  // why it did not open ("not a regular file", or the system's reason)
    LoadReport report;
};

// Empties `circuit` and loads `files` into it in order, each appended to
// what came before, exactly as the editor's Open does, then connects the
// whole circuit as the editor's rewire does. Draws nothing. Stops at a file
// that cannot be opened (its FileLoad is the last, with `opened` false) and
// returns false; the circuit then holds what was loaded before it, not
// connected. Reports nothing.
bool loadFiles(const Args& files, Circuit& circuit, std::vector<FileLoad>& loads);

// "FILE: cannot be opened (REASON)" for a file that did not open.
std::string openFailure(const FileLoad& load);

// loadFiles, telling the user on standard error: what the loader passed
// over as "logicpad-tool: FILE: line N: ...", a file that cannot be opened
// by name (then false is returned: exit status 1).
// `overflowing`, when given, counts the files that held more than the store
// takes (the editor shows a message for each).
bool loadCircuit(const Args& files, Circuit& circuit, int* overflowing = nullptr);

// Reads a whole vector file (at most largestVectorFile); false with the reason in `why` ("cannot be
// read (...)", "not a regular file", "larger than 64 MiB") when it cannot.
bool readVectorFile(const std::string& path, std::string& text, std::string& why);
