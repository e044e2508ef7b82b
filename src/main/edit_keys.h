// The keys that edit: one table from key code to action, read in edit mode
// only. Run mode reads none of them, so Delete and undo do nothing there.
#pragma once

// Acts on `code` if it is an editing key; false when it is none.
bool editKey(int code);

// Undo and redo of the last change to the circuit; each redraws the work
// area and leaves nothing selected. Nothing happens when there is no step.
void undoStep();
void redoStep();

// After a pass that may have changed the circuit: a change becomes a step
// that can be undone.
void noteStep();
