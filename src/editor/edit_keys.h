// The keys that edit: one table from key code to action, read in edit mode
// only. Run mode reads none of them, so Delete and undo do nothing there.
#pragma once

#include "editor/history.h"

// Acts on `code` if it is an editing key; false when it is none.
bool editKey(int code);

// Undo and redo of the last change to the circuit; each puts back what was
// selected then and redraws the work area. Nothing happens when there is no
// step.
void undoStep();
void redoStep();

// What is selected now.
Selected currentSelection();

// After a pass that may have changed the circuit: a change becomes a step
// that can be undone. `before` is what was selected as the pass began.
void noteStep(const Selected& before);
