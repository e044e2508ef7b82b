// Run mode: the Run and Stop actions with the status lamp, switch toggling
// and the evaluation pass.
#pragma once

class Circuit;

int fRun();
int fStop();

// Toggles every switch whose square holds (mx, my) and redraws all switches
// with their state discs.
void toggleSwitches(int mx, int my);

// Clears every visited marker and asks each LED for its output; each LED
// draws itself as it answers.
void evaluationPass(Circuit& circuit);
// The pass over the editor's circuit, once per round of the event loop in
// run mode.
void evaluationPass();
