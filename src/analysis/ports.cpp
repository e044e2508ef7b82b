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
    std::stable_sort(v.begin(), v.end(),
                     [](const T* a, const T* b) { return a->oy != b->oy ? a->oy < b->oy : a->ox < b->ox; });
    return v;
}

template <typename T>
std::vector<std::string> labelsOf(const std::vector<T*>& list, std::string (*position)(std::size_t),
                                  const std::map<std::string, int>& uses) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i]->name;
        const bool shown = nameUsable(name) && uses.at(name) == 1;
        labels.push_back(shown ? name : position(i));
    }
    return labels;
}

}  // namespace

Ports namePorts(const Circuit& circuit) {
    Ports p{inScreenOrder(circuit.switchStore, circuit.switchcount),
            inScreenOrder(circuit.ledStore, circuit.ledcount),
            {},
            {}};
    std::map<std::string, int> uses;
    for (const Switch* s : p.inputs) ++uses[s->name];
    for (const Led* l : p.outputs) ++uses[l->name];
    p.inputLabels = labelsOf(p.inputs, inputName, uses);
    p.outputLabels = labelsOf(p.outputs, outputName, uses);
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
