#include "tool/circuit_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "main/editing.h"
#include "main/editor.h"
#include "main/files.h"
#include "platform/platform.h"

namespace {

bool loadOne(const std::string& path, int& overflowing) {
    std::FILE* in = openForReading(path);
    if (!in) {
        std::fprintf(stderr, "logicpad-tool: %s: cannot be opened (%s)\n", path.c_str(), std::strerror(errno));
        return false;
    }
    LoadReport report;
    readCircuit(in, report);
    std::fclose(in);
    overflowing += report.full ? 1 : 0;
    for (const std::string& w : report.warnings)
        std::fprintf(stderr, "logicpad-tool: %s: %s\n", path.c_str(), w.c_str());
    if (report.unlisted)
        std::fprintf(stderr, "logicpad-tool: %s: and %d more records passed over\n", path.c_str(), report.unlisted);
    return true;
}

}  // namespace

bool loadCircuit(const Args& files, int* overflowing) {
    int count = 0;
    // The loader and rewire draw as they go; with no back end that lands on
    // the idle screen buffer and shows nowhere.
    resetPlatform(nullptr);
    resetEditor();
    for (const std::string& f : files)
        if (!loadOne(f, count)) return false;
    rewire();
    if (overflowing) *overflowing = count;
    return true;
}
