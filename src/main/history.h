// Undo and redo: a copy of the circuit after every change, so that any
// earlier state can be put back whole, together with what was selected.
//
// A state is the Circuit value itself, so whatever an element carries comes
// back with it. The copies drop the input lists, which follow from the
// positions and are rebuilt by the repaint after a state is put back.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "main/circuit.h"

// The steps kept to be undone; older ones are dropped.
constexpr std::size_t undoSteps = 1000;

// What is selected: one element (currGate) or a group of store indices.
struct Selected {
    int currGate = -1;
    std::vector<int> group;
};

class History {
public:
    History();

    // The state everything starts from; no step can be undone yet.
    void start(const Circuit& circuit);

    // Takes `circuit` as a new step when it differs from the current state,
    // dropping whatever could have been redone. `before` is what was
    // selected just before the change, `after` what is selected now. True
    // when it was a step.
    bool note(const Circuit& circuit, const Selected& before, const Selected& after);

    // Puts the state before the current one (undo) or after it (redo) into
    // `circuit`, and what was selected then into `selected`; false, leaving
    // both untouched, when there is none.
    bool undo(Circuit& circuit, Selected& selected);
    bool redo(Circuit& circuit, Selected& selected);

    std::size_t undoable() const { return at; }
    std::size_t redoable() const { return states.size() - 1 - at; }

private:
    struct State {
        Circuit circuit;
        Selected entered;  // selected right after the step that made it
        Selected left;     // selected right before the step that followed
    };
    static void keep(State& s, const Circuit& circuit);

    std::deque<State> states;
    std::size_t at = 0;  // states[at] is the circuit as it stands
};
