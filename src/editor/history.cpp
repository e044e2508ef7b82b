/*
 * Stores the circuit after each change as a compact state, with `at` marking the present one. Undo
 * and redo move `at` by one and rebuild the circuit from that state. A new step first cuts off the
 * states after `at`, and `current` mirrors states[at] so that the next change can be told.
 */
#include "editor/history.h"

History::History() : states(1) {}

void History::keep(State& s, const Circuit& circuit) {
    s.elements.clear();
    s.names.clear();
    s.elements.reserve(std::size_t(circuit.cktcount));
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate& g = *circuit.cktStore[k];
        s.elements.push_back(fieldsOf(g));
        if (!g.name.empty()) s.names.emplace_back(k, g.name);
    }
}

void History::build(const State& s, Circuit& circuit) {
    circuit.release();
    for (const Fields& f : s.elements) circuit.append(makeGate(f));
    // The indices hold only once all elements are appended in store order.
    for (const auto& [k, name] : s.names) circuit.cktStore[k]->name = name;
}

void History::start(const Circuit& circuit) {
    states.resize(1);
    keep(states[0], circuit);
    states[0].entered = states[0].left = Selected();
    at = 0;
    current = circuit;
}

bool History::note(const Circuit& circuit, const Selected& before, const Selected& after) {
    if (circuit == current) return false;
    states.resize(at + 1);
    // Set on the state being left, so that undoing back to it restores this selection.
    states[at].left = before;
    states.emplace_back();
    keep(states.back(), circuit);
    states.back().entered = after;
    // 1000 steps need 1001 states; dropping the oldest shifts the indices, so `at` is taken from
    // the size afterwards.
    if (states.size() > undoSteps + 1) states.pop_front();
    at = states.size() - 1;
    current = circuit;
    return true;
}

// The state at `at` into `circuit`, and the same into `current`.
void History::putBack(Circuit& circuit) {
    build(states[at], circuit);
    current = circuit;
}

bool History::undo(Circuit& circuit, Selected& selected) {
    if (at == 0) return false;
    --at;
    putBack(circuit);
    selected = states[at].left;
    return true;
}

bool History::redo(Circuit& circuit, Selected& selected) {
    if (at + 1 >= states.size()) return false;
    ++at;
    putBack(circuit);
    selected = states[at].entered;
    return true;
}
