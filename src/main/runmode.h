// Run mode: the Run and Stop actions with the status lamp, switch toggling
// and the evaluation pass.
#pragma once

int fRun();
int fStop();

// Toggles every switch whose square holds (mx, my) and redraws all switches
// with their state discs.
void toggleSwitches(int mx, int my);

// Clears every visited marker and asks each LED for its output.
void evaluationPass();
