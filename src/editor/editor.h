// The editor's state, all in one place: the circuit, the mode and run mode's
// time, the selection, the current file name, the safety net and the undo
// history.
//
// resetEditor() gives a fresh editor, so every test can start from nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/evaluation.h"
#include "editor/history.h"
#include "safety/safety.h"

struct Editor {
    // The placed circuit, which the editor owns.
    Circuit circuit;

    int run_flag = 0;  // 0 edit mode, 1 run mode
    // Run mode's time, from the last press of Run, and whether the wires
    // show the level they carry (the V key); off until asked for.
    RunTime runTime;
    bool showLevels = false;
    int currGate = -1;  // the selected store index, or -1
    // The elements a selection rectangle, Ctrl+A or a paste picked out,
    // store indices in ascending order; empty when there is no such group.
    // While it is not empty currGate is -1.
    std::vector<int> selected;
    // Elements Ctrl+C copied, for Ctrl+V.
    Circuit clipboard;
    int open_flag = 0;  // 1 while the command-line files are loaded
    // The current circuit file name; empty means none. A name typed into the
    // file dialog holds at most 8 characters, but a command-line argument is
    // a path and is kept whole.
    std::string filename;

    SafetyNet safety;
    History history;

    // The K key's place in the check's findings: the next one it shows,
    // and the records of the circuit it was counting for (a changed circuit
    // starts again at the first).
    std::size_t checkNext = 0;
    std::string checkedRecords;

    // Whether something was drawn outside the work area's frame since its
    // last repaint (an element lying beyond it, painted whole), and what
    // repaints the rest of the screen then: the palette column, the button
    // row and the status line, which the shell owns.
    bool drawnOutside = false;
    std::function<void()> repaintSurroundings;
};

Editor& editor();

// Starts over with a fresh editor and an empty circuit.
void resetEditor();
