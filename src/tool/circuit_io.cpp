#include "tool/circuit_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "main/editing.h"
#include "main/editor.h"
#include "platform/platform.h"

namespace {

bool loadOne(const std::string& path, FileLoad& load) {
    load.path = path;
    std::FILE* in = openForReading(path);
    if (!in) {
        load.openError = std::strerror(errno);
        return false;
    }
    load.opened = true;
    readCircuit(in, load.report);
    std::fclose(in);
    return true;
}

}  // namespace

bool loadFiles(const Args& files, std::vector<FileLoad>& loads) {
    loads.clear();
    // The loader and rewire draw as they go. No subcommand that loads this
    // way reads a pixel of it (render runs the whole editor instead), so the
    // drawing is switched off: it was most of the time a load takes.
    resetPlatform(nullptr);
    platform().painter.setDrawing(false);
    resetEditor();
    for (const std::string& f : files) {
        loads.emplace_back();
        if (!loadOne(f, loads.back())) return false;
    }
    rewire();
    return true;
}

std::string openFailure(const FileLoad& load) { return load.path + ": cannot be opened (" + load.openError + ")"; }

bool loadCircuit(const Args& files, int* overflowing) {
    std::vector<FileLoad> loads;
    const bool all = loadFiles(files, loads);
    int count = 0;
    for (const FileLoad& load : loads) {
        if (!load.opened) {
            std::fprintf(stderr, "logicpad-tool: %s\n", openFailure(load).c_str());
            break;
        }
        count += load.report.full ? 1 : 0;
        for (const std::string& w : load.report.warnings)
            std::fprintf(stderr, "logicpad-tool: %s: %s\n", load.path.c_str(), w.c_str());
        if (load.report.unlisted)
            std::fprintf(stderr, "logicpad-tool: %s: and %d more records passed over\n", load.path.c_str(),
                         load.report.unlisted);
    }
    if (overflowing) *overflowing = count;
    return all;
}
