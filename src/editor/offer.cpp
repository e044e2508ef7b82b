#include "editor/offer.h"

#include <string>

#include "dia/dia.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "safety/recovery.h"
#include "safety/state_folder.h"

void offerKeptWork() {
    const std::string found = recoveryFileToOffer();
    if (found.empty()) return;
    // Marked before the question, so that an editor started meanwhile does
    // not offer it too.
    const std::string path = markOffered(found);
    const int key = diaAsk(offerQuestion, "Load it", "Start empty");
    if (key != 'y' && key != 'Y') return;
    Editor& ed = editor();
    ed.open_flag = 1;
    ed.filename = path;
    fOpen();
    ed.filename.clear();
    ed.open_flag = 0;
    if (ed.circuit.cktcount != 0) restoredFrom(ed.safety, path);
}
