// Circuit files: one record of four numbers per element in store order, a
// wire followed by a second record with its two ends.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

// What a load passed over, for callers that want to tell the user why a
// circuit came out smaller than its file.
struct LoadReport {
    std::vector<std::string> warnings;  // each starts with "line N: "; the first 100
    int unlisted = 0;                   // warnings past those
    bool full = false;                  // stopped at a record that did not fit
    int loaded = 0;                     // elements appended
};

// Opens a circuit file for reading; nullptr (with errno set) when it cannot
// be opened or is a folder.
std::FILE* openForReading(const std::string& path);

// Reads records from `in` and appends them to the store, drawing each as it
// comes. Stops at the first record that cannot be read whole or does not
// fit; skips records of an unknown kind or an impossible number of inputs.
void readCircuit(std::FILE* in, LoadReport& report);

// How many elements the circuit file `in` holds, counted as the loader
// reads records, up to the first that cannot be read whole.
int countElements(std::FILE* in);

// The records Save writes for the store as it stands now. Every circuit the
// program writes (a Save, or a copy kept of unsaved work) is this text.
std::string circuitRecords();

// Writes all of `bytes` to `fd`, going on after an interrupted write.
bool writeAll(int fd, const std::string& bytes);

// Every file the program writes goes through here: `bytes` into a temporary
// file in the folder of `path`, flushed to disk, renamed over `path`, and
// the folder flushed, so that even after a power cut `path` holds either its
// old contents or all of `bytes`. A new file gets `mode`. Returns false, with
// no temporary file left and any old file untouched, on error.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);

// The file a Save to `path` replaces: the one a link points to, else `path`.
std::string saveTarget(const std::string& path);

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
