#include "main/file_actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dia/dia.h"
#include "main/atomic_write.h"
#include "main/circuit_text.h"
#include "main/editing.h"
#include "main/editor.h"
#include "main/recovery.h"
#include "main/replaced.h"
#include "mouse/mouse.h"

namespace {

// A file that could not be opened for writing is not replaced by a rename
// either: the rename needs only the folder's permission, and would otherwise
// overwrite a file its owner made read-only.
bool mayWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    ::close(fd);
    return true;
}

// The mode a new file gets: that of the file it replaces, or the usual one.
mode_t modeFor(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int fOpen() {
    Editor& ed = editor();
    if (ed.open_flag == 0) ed.filename = getfile().name;
    if (ed.filename.empty()) return 1;
    std::FILE* in = openForReading(ed.filename);
    if (!in) {
        dia("File could not be Opened");
        return 1;
    }
    bool wasUnsaved = circuitUnsaved();
    hidemouse();
    LoadReport report;
    int first = ed.circuit.cktcount;
    readCircuit(in, ed.circuit, report);
    // Each element shows as it comes, as the whole circuit will after rewire.
    for (int k = first; k < ed.circuit.cktcount; ++k) ed.circuit.cktStore[k]->draw(1);
    rewire();
    showmouse();
    bool whole = report.warnings.empty();
    noteRead(ed.filename, in, whole);
    std::fclose(in);
    if (!wasUnsaved) setBaseline(circuitRecords(ed.circuit));
    ed.filename.clear();
    if (report.full)
        dia("Circuit is full");
    else if (!whole)
        dia("Parts of the File could not be Read");
    return 1;
}

bool mayReplace(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    return mayWrite(target);
}

bool writeCircuit(const std::string& path) {
    std::string target = resolvedPath(path);
    return mayReplace(target) && writeFileAtomically(target, circuitRecords(editor().circuit), modeFor(target));
}

bool saveCircuit(const std::string& path) {
    std::string target = resolvedPath(path);
    if (!mayReplace(target) || !keepOldContents(target)) return false;
    std::string text = circuitRecords(editor().circuit);
    if (!writeFileAtomically(target, text, modeFor(target))) return false;
    noteWritten(target, text);
    setBaseline(text);
    return true;
}

int fSave() {
    Editor& ed = editor();
    if (ed.circuit.cktcount == 0) {
        dia("No circuit to Save");
        return 1;
    }
    bool asked = false;
    if (ed.filename.empty()) {
        ed.filename = getfile().name;
        asked = true;
    }
    if (ed.filename.empty()) return 1;
    if (!saveCircuit(ed.filename)) {
        dia("File could not be Saved");
        return asked ? 1 : 0;
    }
    char msg[100];
    std::snprintf(msg, sizeof msg, "Circuit saved in File \"%s\".", ed.filename.c_str());
    dia(msg);
    return 1;
}
