/*
 * Keeps whole copies of the circuit in a deque, with an index marking the current one. A noted
 * change cuts off the states after that index and appends a new one, while undo and redo only move
 * the index and copy a state out.
 */
#include "main/history.h"

History::History() : states(1) {}

void History::keep(State& s, const Circuit& circuit) {
    s.circuit = circuit;
    for (int k = 0; k < s.circuit.cktcount; ++k) {
        Gate& g = *s.circuit.cktStore[k];
        g.resetConn();
        // Swapping with an empty vector also frees the capacity, which clear() would keep in every
        // stored state.
        std::vector<Gate*>().swap(g.input);
    }
}

void History::start(const Circuit& circuit) {
    states.resize(1);
    keep(states[0], circuit);
    states[0].entered = states[0].left = Selected();
    at = 0;
}

bool History::note(const Circuit& circuit, const Selected& before, const Selected& after) {
    if (circuit == states[at].circuit) return false;
    states.resize(at + 1);
    states[at].left = before;
    states.emplace_back();
    keep(states.back(), circuit);
    states.back().entered = after;
    // The starting state is no step, so 1000 steps need 1001 states. Dropping the oldest shifts
    // the indices, hence `at` is set afterwards.
    if (states.size() > undoSteps + 1) states.pop_front();
    at = states.size() - 1;
    return true;
}

bool History::undo(Circuit& circuit, Selected& selected) {
    if (at == 0) return false;
    --at;
    circuit = states[at].circuit;
    selected = states[at].left;
    return true;
}

bool History::redo(Circuit& circuit, Selected& selected) {
    if (at + 1 >= states.size()) return false;
    ++at;
    circuit = states[at].circuit;
    selected = states[at].entered;
    return true;
}
