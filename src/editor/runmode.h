// Run mode: the Run and Stop actions with the status lamp, switch toggling
// and the evaluation pass.
#pragma once

int fRun();
int fStop();

// Toggles every switch whose square holds (mx, my) and redraws all switches
// with their state discs.
void toggleSwitches(int mx, int my);

// The pass over the editor's circuit, once per round of the event loop in
// run mode, with each LED's state disc painted after it.
void evaluationPass();
