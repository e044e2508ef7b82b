/*
 * Puts a circuit's switches and LEDs in screen order and gives each port a label that no other
 * port's own name shares. The path runs through namePorts: sort both sides, widen displays into
 * one column per segment, count the names over both sides, then label. The remaining functions
 * only read a circuit or its finished Ports and answer with text or a yes or no.
 */
#include "analysis/ports.h"

#include <algorithm>
#include <map>

#include "circuit/circuit.h"

namespace {

// The side lists are in store order already, so a stable sort on the
// anchor leaves store order as the last tie-break.
template <typename T>
std::vector<T*> inScreenOrder(T* const* list, int count) {
    std::vector<T*> v(list, list + count);
    // Smaller oy goes first and ox decides within equal oy, so (ox 9, oy 1) precedes (ox 0, oy 2).
    std::stable_sort(v.begin(), v.end(),
                     [](const T* a, const T* b) { return a->oy != b->oy ? a->oy < b->oy : a->ox < b->ox; });
    return v;
}

// Every name must already be a key of `uses`, as at() throws otherwise. The fallback takes the
// index in the whole list, so after a port that keeps its own name the next unnamed one gets
// position(1), not position(0).
std::vector<std::string> labelsOf(const std::vector<std::string>& names, std::string (*position)(std::size_t),
                                  const std::map<std::string, int>& uses) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool shown = nameUsable(name) && uses.at(name) == 1;
        labels.push_back(shown ? name : position(i));
    }
    return labels;
}

// A display gives a column for each of its segments.
std::vector<OutputPort> outputColumns(const std::vector<Led*>& lamps) {
    std::vector<OutputPort> columns;
    for (Led* l : lamps) {
        if (l->kind().computes != Computes::eachPin) {
            // Segment -1 marks a whole lamp; OutputPort::name() tests for it before indexing
            // pinLetters.
            columns.push_back({l, -1});
            continue;
        }
        for (int s = 0; s < displaySegments; ++s) columns.push_back({l, s});
    }
    return columns;
}

}  // namespace

std::string OutputPort::name() const {
    // An unnamed display stays unnamed for each segment instead of yielding a bare pin letter.
    if (segment < 0 || element->name.empty()) return element->name;
    return element->name + element->kind().pinLetters[segment];
}

Ports namePorts(const Circuit& circuit) {
    Ports p{inScreenOrder(circuit.switchStore, circuit.switchcount),
            outputColumns(inScreenOrder(circuit.ledStore, circuit.ledcount)),
            {},
            {},
            {},
            {}};
    std::vector<std::string> inputNames, outputNames;
    for (const Switch* s : p.inputs) inputNames.push_back(s->name);
    for (const OutputPort& o : p.outputs) outputNames.push_back(o.name());
    // Both sides are counted before any label is made, so a switch and an LED that share a name
    // both fall back to position labels.
    std::map<std::string, int> uses;
    for (const std::string& n : inputNames) ++uses[n];
    for (const std::string& n : outputNames) ++uses[n];
    p.inputLabels = labelsOf(inputNames, inputName, uses);
    p.outputLabels = labelsOf(outputNames, outputName, uses);
    for (int k = 0; k < circuit.cktcount; ++k)
        if (circuit.cktStore[k]->kind().isFlipFlop()) {
            // The size before the push is this flip-flop's index; k also counts other elements.
            p.stateLabels.push_back(stateName(p.flipFlops.size()));
            p.flipFlops.push_back(circuit.cktStore[k]);
        }
    return p;
}

std::string labelList(const std::vector<std::string>& labels) {
    std::string out;
    for (std::size_t i = 0; i < labels.size(); ++i) out += (i ? ", " : "") + labels[i];
    return out;
}

std::string portlessReason(const Ports& ports) {
    return ports.inputs.empty() && ports.outputs.empty() ? "the circuit has no switches and no LEDs" : "";
}

std::string flipFlopReason(const Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) {
        const Gate& g = *circuit.cktStore[k];
        if (!g.kind().isFlipFlop()) continue;
        return std::string("the circuit has a flip-flop (the ") + g.kind().word + " at (" + std::to_string(g.ox) +
               ", " + std::to_string(g.oy) +
               ")), whose Q depends on the clock pulses before: a row of switches alone cannot give it";
    }
    return "";
}

// Broader than flipFlopReason: a clock alone gives true here but an empty reason there.
bool holdsState(const Circuit& circuit) {
    for (int k = 0; k < circuit.cktcount; ++k) {
        const KindInfo& kind = circuit.cktStore[k]->kind();
        if (kind.isFlipFlop() || kind.isClock()) return true;
    }
    return false;
}
