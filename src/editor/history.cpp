#include "editor/history.h"

History::History() : states(1) {}

void History::keep(State& s, const Circuit& circuit) {
    s.elements.clear();
    s.names.clear();
    s.elements.reserve(std::size_t(circuit.cktcount));
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate& g = *circuit.cktStore[k];
        s.elements.push_back({g.type, g.n, g.value, g.flag, g.ox, g.oy, g.startx, g.endx, g.starty, g.endy});
        if (!g.name.empty()) s.names.emplace_back(k, g.name);
    }
}

void History::build(const State& s, Circuit& circuit) {
    circuit.release();
    for (const Element& e : s.elements) {
        Gate* g = makeGate(e.type, e.n);
        g->value = e.value;
        g->flag = e.flag;
        g->ox = e.ox;
        g->oy = e.oy;
        g->startx = e.startx;
        g->endx = e.endx;
        g->starty = e.starty;
        g->endy = e.endy;
        circuit.append(g);
    }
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
    states[at].left = before;
    states.emplace_back();
    keep(states.back(), circuit);
    states.back().entered = after;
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
