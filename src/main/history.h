// Undo and redo: the circuit's records after every change, so that any
// earlier state can be put back whole.
//
// The records are those Save writes, so a state that is put back saves as
// exactly the bytes it saved as then, and the comparison with the saved
// baseline tells unsaved work as for any other change. Text costs a few
// kilobytes a state at the store's capacity; a copy of the elements
// themselves would cost ten times that.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "main/circuit.h"

// The steps kept to be undone; older ones are dropped.
constexpr std::size_t undoSteps = 1000;

class History {
public:
    // The state everything starts from; no step can be undone yet.
    void start(const Circuit& circuit);

    // Takes `circuit` as a new step when its records differ from the current
    // state's, dropping whatever could have been redone. True when it did.
    bool note(const Circuit& circuit);

    // Puts the state before the current one (undo) or after it (redo) into
    // `circuit`; false, leaving it untouched, when there is none.
    bool undo(Circuit& circuit);
    bool redo(Circuit& circuit);

    std::size_t undoable() const { return at; }
    std::size_t redoable() const { return states.size() - 1 - at; }
    // What the states hold, in bytes of text.
    std::size_t bytes() const;

private:
    bool moveTo(std::size_t to, Circuit& circuit);

    std::deque<std::string> states{std::string()};
    std::size_t at = 0;  // states[at] is the circuit as it stands
};

// Makes `circuit` what the records give, as the loader reads them; false
// when there was no memory to read them with.
bool circuitFromRecords(const std::string& records, Circuit& circuit);
