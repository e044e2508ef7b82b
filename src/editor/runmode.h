// Run mode: the Run and Stop actions with the status lamp, switch toggling,
// the keys of run mode (T turns the clocks, V shows the wires' levels) and
// the evaluation pass with what it found painted after it.
#pragma once

int fRun();
int fStop();

// The status lamp in the mode's colour: red in edit mode, green in run mode.
void paintStatusLamp();

// Toggles every switch and clock whose square holds (mx, my) and redraws
// them all with their state.
void toggleSwitches(int mx, int my);

// Acts on `code` if it is a key of run mode; false when it is none.
bool runKey(int code);

// The pass over the editor's circuit, once per round of the event loop in
// run mode: the clocks brought to the program's time, one evaluation pass,
// and then each LED's state, each clock's and, while asked for, each wire's
// level painted.
void evaluationPass();
