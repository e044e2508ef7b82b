// The Open and Save actions, and the checked write of the store they use.
#pragma once

#include <string>

// Whether a Save may write `target`: it is absent, or a regular file that
// may be opened for writing.
bool mayReplace(const std::string& target);

// Writes the store to `path` so that the old file is replaced only by a
// complete new one. Returns false, leaving any old file untouched, on error.
bool writeCircuit(const std::string& path);

// Save's write: as writeCircuit, but an old file whose bytes this session
// does not know is first kept in the state folder (and not replaced when
// that fails); afterwards the circuit counts as saved.
bool saveCircuit(const std::string& path);

// The Open and Save actions.
int fOpen();
int fSave();
