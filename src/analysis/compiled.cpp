#include "analysis/compiled.h"

#include <unordered_map>

#include "analysis/dependency_order.h"

bool CompiledCircuit::compile(const Ports& ports) {
    DependencyOrder order = dependencyOrder(ports);
    if (order.loopElement) return false;
    switches = ports.inputs.size();
    std::unordered_map<const Gate*, uint32_t> slotOf;
    slotOf.reserve(order.elements.size());
    for (std::size_t i = 0; i < switches; ++i) slotOf[ports.inputs[i]] = uint32_t(i);
    steps.clear();
    sources.clear();
    for (const Gate* g : order.elements) {
        if (g->kind().role == Role::input) continue;
        Step s;
        const Combining c = combiningOf(g->type);
        s.andCombining = c.andCombining;
        s.inverting = c.inverting;
        s.firstSource = uint32_t(sources.size());
        s.sourceCount = uint32_t(g->count);
        for (int i = 0; i < g->count; ++i) sources.push_back(slotOf.at(g->input[i]));
        slotOf[g] = uint32_t(switches + steps.size());
        steps.push_back(s);
    }
    ledSlots.clear();
    for (const Led* led : ports.outputs) ledSlots.push_back(slotOf.at(led));
    slots.assign(switches + steps.size(), 0);
    return true;
}

void CompiledCircuit::evaluate(const std::vector<uint64_t>& inputs, std::vector<uint64_t>& outputs) {
    for (std::size_t i = 0; i < switches; ++i) slots[i] = inputs[i];
    uint64_t* slot = slots.data() + switches;
    for (const Step& s : steps) {
        const uint32_t* src = sources.data() + s.firstSource;
        uint64_t v;
        if (s.andCombining) {
            v = ~uint64_t(0);
            for (uint32_t k = 0; k < s.sourceCount; ++k) v &= slots[src[k]];
        } else {
            v = 0;
            for (uint32_t k = 0; k < s.sourceCount; ++k) v |= slots[src[k]];
        }
        *slot++ = s.inverting ? ~v : v;
    }
    outputs.resize(ledSlots.size());
    for (std::size_t j = 0; j < ledSlots.size(); ++j) outputs[j] = slots[ledSlots[j]];
}
