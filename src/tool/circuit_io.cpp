/*
 * Loads circuit files into one shared circuit and reads vector files for the subcommands.
 * loadFiles does the work silently and records one FileLoad per file tried; loadCircuit wraps it
 * and turns those records into messages. A caller that wants its own wording uses loadFiles
 * directly.
 */
#include "tool/circuit_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "circuit/shown_name.h"
#include "files/regular_file.h"

namespace {

bool loadOne(const std::string& path, Circuit& circuit, FileLoad& load) {
    load.path = path;
    std::FILE* in = openForReading(path, load.openError);
    if (!in) return false;
    load.opened = true;
    readCircuit(in, circuit, load.report);
    std::fclose(in);
    return true;
}

}  // namespace

bool loadFiles(const Args& files, Circuit& circuit, std::vector<FileLoad>& loads) {
    loads.clear();
    circuit.release();
    for (const std::string& f : files) {
        // Added before the attempt, so that a file that fails to open still leaves its reason as
        // the last entry.
        loads.emplace_back();
        if (!loadOne(f, circuit, loads.back())) return false;
    }
    // Done once, after the last file, so that connections are worked out over everything loaded
    // together.
    circuit.connect();
    return true;
}

std::string openFailure(const FileLoad& load) {
    return shownName(load.path) + ": cannot be opened (" + load.openError + ")";
}

bool loadCircuit(const Args& files, Circuit& circuit, int* overflowing) {
    std::vector<FileLoad> loads;
    const bool all = loadFiles(files, circuit, loads);
    int count = 0;
    for (const FileLoad& load : loads) {
        if (!load.opened) {
            std::fprintf(stderr, "logicpad-tool: %s\n", openFailure(load).c_str());
            break;
        }
        count += load.report.full ? 1 : 0;
        const std::string path = shownName(load.path);
        for (const std::string& w : load.report.warnings)
            std::fprintf(stderr, "logicpad-tool: %s: %s\n", path.c_str(), w.c_str());
        if (load.report.unlisted)
            std::fprintf(stderr, "logicpad-tool: %s: and %d more records passed over\n", path.c_str(),
                         load.report.unlisted);
    }
    // Set on failure too, then counting only the files loaded before the one that did not open.
    if (overflowing) *overflowing = count;
    return all;
}

bool readVectorFile(const std::string& path, std::string& text, std::string& why) {
    if (readRegularFile(path, largestVectorFile, text, why)) return true;
    // These two reasons already read as complete messages; any other is wrapped.
    if (why != notRegularFile && why != tooLarge(largestVectorFile)) why = "cannot be read (" + why + ")";
    return false;
}
