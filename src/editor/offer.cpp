#include "editor/offer.h"

#include <ctime>
#include <string>
#include <vector>

#include "dia/dia.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "platform/key_codes.h"
#include "safety/recovery.h"
#include "safety/state_folder.h"

namespace {

// Appends the kept circuit at `path` as a file of the command line is
// loaded. Its bytes are only in the state folder, so the circuit counts as
// unsaved; a recovery file loaded back goes once the circuit is saved.
void loadKept(const std::string& path, bool recoveryFile) {
    Editor& ed = editor();
    const int before = ed.circuit.cktcount;
    ed.open_flag = 1;
    ed.filename = path;
    fOpen();
    ed.filename.clear();
    ed.open_flag = 0;
    if (ed.circuit.cktcount == before) return;
    if (recoveryFile)
        restoredFrom(ed.safety, path);
    else
        setBaseline(ed.safety, "");
}

std::string localTime(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// "Cleared circuit of 2026-12-23 11:30, 3 elements - Load it (Y/N)?"; the
// name of a replaced file is cut so that the question fits its line.
std::string question(const KeptCircuit& k) {
    const std::string rest = " of " + localTime(k.written) + ", " + std::to_string(k.elements) +
                             (k.elements == 1 ? " element" : " elements") + " - Load it (Y/N)?";
    if (k.kind == KeptCircuit::unsaved) return "Unsaved circuit" + rest;
    if (k.kind == KeptCircuit::cleared) return "Cleared circuit" + rest;
    std::string name = k.fileName;
    const std::size_t room = std::size_t(messageMost()) - rest.size() - std::string("Replaced ").size();
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    return "Replaced " + name + rest;
}

bool yes(int key) { return key == 'y' || key == 'Y'; }

}  // namespace

void offerKeptWork(const std::string& path) {
    if (path.empty()) return;
    // Named for a page that answers without a keyboard; with files named
    // there is something to go on with.
    const char* no = editor().circuit.cktcount == 0 ? "Start empty" : "Not now";
    if (yes(diaAsk(offerQuestion, "Load it", no)))
        loadKept(path, true);
    else
        dia(offerDeclined);
}

void browseKeptWork() {
    const std::vector<KeptCircuit> kept = keptCircuits();
    if (kept.empty()) {
        dia(nothingKept);
        return;
    }
    for (const KeptCircuit& k : kept) {
        const int key = diaAsk(question(k).c_str(), "Load it", "Next");
        if (yes(key)) {
            loadKept(k.path, k.kind == KeptCircuit::unsaved);
            return;
        }
        if (key == keyEsc) return;
    }
    dia(noMoreKept);
}
