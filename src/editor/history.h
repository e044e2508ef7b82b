// Undo and redo: the circuit after every change, so that any earlier state
// can be put back whole, together with what was selected.
//
// Every state keeps each element's own fields in store order, a few dozen
// bytes an element: a thousand steps of a full circuit fit in a few
// megabytes, where whole copies of the circuit took twenty. The side lists
// follow from the order and the input lists from the positions, so putting
// a state back builds the same circuit; the repaint that follows rebuilds
// the connections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"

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
        // Each element's own fields; its name is kept apart.
        std::vector<Fields> elements;
        // The names, by store index: few elements have one.
        std::vector<std::pair<int, std::string>> names;
        Selected entered;  // selected right after the step that made it
        Selected left;     // selected right before the step that followed
    };
    static void keep(State& s, const Circuit& circuit);
    static void build(const State& s, Circuit& circuit);
    void putBack(Circuit& circuit);

    std::deque<State> states;
    std::size_t at = 0;  // states[at] is the circuit as it stands
    Circuit current;     // states[at] built, for telling a change from none
};
