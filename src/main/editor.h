// The editor's state, all in one place: the circuit store with its LED and
// switch lists, the mode, the selection and the current file name.
//
// resetEditor() gives a fresh editor, so every test can start from nothing.
#pragma once

#include <string>

#include "digital/gate.h"
#include "main/safety.h"

constexpr int maxElements = 200;
constexpr int maxLeds = 100;
constexpr int maxSwitches = 100;
constexpr int maxInputs = 20;

struct Editor {
    // The circuit store: the placed elements in creation order. It owns them;
    // the LED and switch lists name the same objects.
    Gate* cktStore[maxElements] = {};
    int cktcount = 0;
    Led* ledStore[maxLeds] = {};
    int ledcount = 0;
    int ledindex[maxElements] = {};
    Switch* switchStore[maxSwitches] = {};
    int switchcount = 0;
    int switchindex[maxElements] = {};

    int run_flag = 0;   // 0 edit mode, 1 run mode
    int currGate = -1;  // the selected store index, or -1
    int open_flag = 0;  // 1 while the command-line files are loaded
    // The current circuit file name; empty means none. A name typed into the
    // file dialog holds at most 8 characters, but a command-line argument is
    // a path and is kept whole.
    std::string filename;

    SafetyNet safety;
};

Editor& editor();

// Releases whatever the store holds and starts over with a fresh editor.
void resetEditor();
