/*
 * Asks for a name for the selected switch or LED and stores it, then rewires; a cancelled or
 * unchanged entry leaves the circuit as it was.
 */
#include "main/naming.h"

#include "dia/dia.h"
#include "main/editing.h"
#include "main/editor.h"

void nameSelection() {
    Editor& ed = editor();
    if (ed.currGate < 0 || ed.currGate >= ed.circuit.cktcount) return;
    Gate& g = *ed.circuit.cktStore[ed.currGate];
    if (g.type != kindSwitch && g.type != kindLed) return;
    const NameEntry entry = getName(maxNameLength, isNameCharacter);
    if (entry.cancelled || entry.text == g.name) return;
    g.name = entry.text;
    // The old name's pixels go with the repaint.
    rewire();
}
