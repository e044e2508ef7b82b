#include "tool/ports.h"

#include <algorithm>

#include "main/editor.h"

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

}  // namespace

Ports namePorts(const Circuit& circuit) {
    return Ports{inScreenOrder(circuit.switchStore, circuit.switchcount),
                 inScreenOrder(circuit.ledStore, circuit.ledcount)};
}

std::string portlessReason(const Ports& ports) {
    return ports.inputs.empty() && ports.outputs.empty() ? "the circuit has no switches and no LEDs" : "";
}
