// What a circuit probably gets wrong, found from the pins alone: inputs
// that nothing drives (a flip-flop's clock input and a display's segments
// among them), wire ends on no pin, wires between two outputs or two
// inputs, outputs and switches that drive nothing, elements on top of one
// another, ports of one name, loops that can keep changing, and in a
// clocked circuit a flip-flop clocked through a gate and a loop of gates
// that no flip-flop breaks. None of
// it changes how the circuit runs; each finding is a place on the work area
// and a sentence for the person who drew it.
#pragma once

#include <string>
#include <vector>

#include "circuit/circuit.h"

struct CheckWarning {
    enum Kind {
        undrivenInput,
        undrivenClock,
        undrivenSegment,
        looseWireEnd,
        outputsJoined,
        inputsJoined,
        unusedOutput,
        unusedSwitch,
        overlapping,
        sameName,
        misreadName,
        oscillatingLoop,
        gatedClock,
        combinationalLoop,
    };
    Kind kind;
    Point at;
    std::string text;
    // The same in a few words, for one line of a message box or of a
    // report: "nothing drives input 2 of the AND at (150, 95)".
    std::string brief;
};

// The findings for a connected circuit (its input lists as rewire builds
// them), in the order of the kinds above, each kind in store order.
std::vector<CheckWarning> checkCircuit(const Circuit& circuit);

// "check: BRIEF" of the first finding, for the line that counts failing
// rows, where it may well say why they fail; "" when nothing was found.
std::string firstFindingNote(const std::vector<CheckWarning>& found);

// "the AND gate at (200, 100)", "the switch A at (300, 100)", "the wire
// from (285, 100) to (210, 95)": how a person finds the element.
std::string describeElement(const Gate& g);

// "undriven-input", "loose-wire-end", ...: a kind's name for reports.
const char* checkKindName(CheckWarning::Kind kind);

// Whether `word` has the form of a port's position, S or L and then digits
// only, whether or not a port stands there.
bool looksPositional(const std::string& word);

// Whether a port's name can stand for it where ports are named by position
// or by name: it looks neither like a position nor like a number.
bool nameUsable(const std::string& word);
