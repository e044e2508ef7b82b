/*
 * Renames the one selected element through a dialog, repainting only after a real change.
 */
#include "editor/naming.h"

#include "dia/dia.h"
#include "editor/editing.h"
#include "editor/editor.h"

void nameSelection() {
    Editor& ed = editor();
    // A group selection leaves currGate at -1 and so stops here.
    if (ed.currGate < 0 || ed.currGate >= ed.circuit.cktcount) return;
    Gate& g = *ed.circuit.cktStore[ed.currGate];
    if (!g.kind().nameable) return;
    const NameEntry entry = getName(maxNameLength, isNameCharacter);
    if (entry.cancelled || entry.text == g.name) return;
    g.name = entry.text;
    // The old name's pixels go with the repaint.
    rewire();
}
