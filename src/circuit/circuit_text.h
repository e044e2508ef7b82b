// The circuit text format: one record of four numbers per element in store
// order, a wire followed by a second record with its two ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "circuit/circuit.h"

// What a load passed over, for callers that want to tell the user why a
// circuit came out smaller than its file.
struct LoadReport {
    std::vector<std::string> warnings;  // each starts with "line N: "; the first 100
    int unlisted = 0;                   // warnings past those
    bool full = false;                  // stopped at a record that did not fit
    int loaded = 0;                     // elements appended
};

// The most a circuit file need hold: the fullest circuit the store takes is
// under 12 KB of records, so a larger file is something else named by
// mistake. Save replaces no larger file, and a look at a kept file reads
// no more of it.
inline constexpr std::size_t largestCircuitFile = std::size_t(1) << 20;

// Opens a circuit file for reading, without waiting on it; nullptr when it
// cannot be opened or is not a regular file (a folder, a FIFO, a device),
// with the reason in `why` (as openRegularFile gives it).
std::FILE* openForReading(const std::string& path, std::string& why);
std::FILE* openForReading(const std::string& path);

// Reads records from `in` and appends them to `circuit`, in file order.
// Draws nothing and derives no connections. Stops at the first record that cannot be read whole or does not
// fit; skips records of an unknown kind or of a number outside what the kind
// takes (a gate's inputs, a clock's half period).
void readCircuit(std::FILE* in, Circuit& circuit, LoadReport& report);

// How many elements the circuit file `in` holds, counted as the loader
// reads records, up to the first that cannot be read whole.
int countElements(std::FILE* in);

// The records Save writes for `circuit`. Every circuit the program writes
// (a Save, or a copy kept of unsaved work) is this text.
std::string circuitRecords(const Circuit& circuit);
