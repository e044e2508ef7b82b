/*
 * Turns a circuit without loops or flip-flops into a flat list of steps and runs that list on 64
 * rows at once, one bit per row. Slots hold the switches first and then one value per step, in
 * dependency order, so a single forward pass finds each source already computed. compile must have
 * returned true before evaluate is called, and evaluate writes into the object's own slots, so two
 * calls cannot share one object at the same time.
 */
#include "analysis/compiled.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "analysis/dependency_order.h"

namespace {

// The sources of g, in pin order (a stable sort keeps the connection order
// within a pin), or only those of pin `pin` when it is not -1.
std::vector<std::pair<int, const Gate*>> sourcesByPin(const Gate* g, int pin) {
    std::vector<std::pair<int, const Gate*>> list;
    for (int i = 0; i < g->count; ++i)
        if (pin < 0 || g->inputPin[i] == pin) list.push_back({g->inputPin[i], g->input[i]});
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

}  // namespace

bool CompiledCircuit::compile(const Ports& ports) {
    DependencyOrder order = dependencyOrder(ports);
    if (order.loopElement) return false;
    for (const Gate* g : order.elements)
        if (g->kind().isFlipFlop()) return false;
    switches = ports.inputs.size();
    std::unordered_map<const Gate*, uint32_t> slotOf;
    slotOf.reserve(order.elements.size());
    // Switch i owns slot i, where evaluate copies inputs[i]. A switch that no LED depends on gets
    // a slot too, which keeps the numbering equal to that of ports.inputs.
    for (std::size_t i = 0; i < switches; ++i) slotOf[ports.inputs[i]] = uint32_t(i);
    steps.clear();
    sources.clear();
    sourcePins.clear();
    // Each step reads the slots of what feeds it, which come before it.
    auto add = [&](const Gate* g, int pin) {
        const KindInfo& k = g->kind();
        Step s;
        s.invert = k.inverting ? ~uint64_t(0) : 0;
        // Parity is asked first, so an XOR kind never falls through to OR. With a pin given, the
        // step is the OR of the sources on that pin.
        s.rule = k.computes == Computes::parity ? Rule::parity
                 : k.andCombining && pin < 0    ? Rule::andCombining
                                                : Rule::orCombining;
        s.firstSource = uint32_t(sources.size());
        if (s.rule != Rule::parity) {
            // The order does not matter to AND and OR.
            for (int i = 0; i < g->count; ++i)
                if (pin < 0 || g->inputPin[i] == pin) sources.push_back(slotOf.at(g->input[i]));
        } else {
            const auto list = sourcesByPin(g, pin);
            // After the sort, sources of one pin are neighbours, so comparing each with the one
            // before is enough: pins 0, 0, 1 switch the step to pinParity, pins 0, 1 leave it
            // plain parity.
            for (std::size_t i = 0; i < list.size(); ++i) {
                sources.push_back(slotOf.at(list[i].second));
                if (i > 0 && list[i].first == list[i - 1].first) s.rule = Rule::pinParity;
            }
            if (s.rule == Rule::pinParity) {
                // sourcePins runs parallel to sources. If earlier steps took 5 sources and this
                // one adds 3, it grows to 8, entries 5 to 7 are written here and any gap before
                // them is filled with zeros that no pinParity step reads.
                sourcePins.resize(sources.size());
                for (std::size_t i = 0; i < list.size(); ++i) sourcePins[s.firstSource + i] = uint8_t(list[i].first);
            }
        }
        s.sourceCount = uint32_t(sources.size() - s.firstSource);
        steps.push_back(s);
        // With 3 switches, the first step gets slot 3 + 1 - 1 = 3, directly behind them.
        return uint32_t(switches + steps.size() - 1);
    };
    for (const Gate* g : order.elements) {
        const KindInfo& k = g->kind();
        if (k.role == Role::input) continue;
        if (k.computes == Computes::eachPin) continue;  // its segments, below
        slotOf[g] = add(g, -1);
    }
    ledSlots.clear();
    // A negative segment means the element's own slot, which already exists. A segment gets a step
    // of its own, appended last, so everything it reads is computed before it.
    for (const OutputPort& o : ports.outputs)
        ledSlots.push_back(o.segment < 0 ? slotOf.at(o.element) : add(o.element, o.segment));
    if (sourcePins.size() < sources.size()) sourcePins.resize(sources.size());
    slots.assign(switches + steps.size(), 0);
    return true;
}

uint64_t CompiledCircuit::parityOf(const Step& s, const uint32_t* src) const {
    uint64_t v = 0;
    if (s.rule == Rule::parity) {
        for (uint32_t k = 0; k < s.sourceCount; ++k) v ^= slots[src[k]];
        return v;
    }
    // A pin with several sources reads the OR of them.
    const uint8_t* pin = sourcePins.data() + s.firstSource;
    uint64_t onPin = 0;
    // With pins 0, 0, 1 and all three sources at 1, pin 0 collects 1 and is folded into v when the
    // pin changes; pin 1 then gives 1 ^ 1 = 0. XORing the sources directly would give 1.
    for (uint32_t k = 0; k < s.sourceCount; ++k) {
        if (k > 0 && pin[k] != pin[k - 1]) {
            v ^= onPin;
            onPin = 0;
        }
        onPin |= slots[src[k]];
    }
    // No later source follows the last pin to trigger its folding, so it is folded here.
    return v ^ onPin;
}

void CompiledCircuit::evaluate(const std::vector<uint64_t>& inputs, std::vector<uint64_t>& outputs) {
    for (std::size_t i = 0; i < switches; ++i) slots[i] = inputs[i];
    uint64_t* slot = slots.data() + switches;
    for (const Step& s : steps) {
        const uint32_t* src = sources.data() + s.firstSource;
        uint64_t v;
        // AND and OR first, as plain branches: most steps are theirs.
        if (s.rule == Rule::andCombining) {
            // Starting from all ones, a step without sources yields 1 before inversion; the OR
            // branch yields 0 in that case.
            v = ~uint64_t(0);
            for (uint32_t k = 0; k < s.sourceCount; ++k) v &= slots[src[k]];
        } else if (s.rule == Rule::orCombining) {
            v = 0;
            for (uint32_t k = 0; k < s.sourceCount; ++k) v |= slots[src[k]];
        } else {
            v = parityOf(s, src);
        }
        *slot++ = v ^ s.invert;
    }
    outputs.resize(ledSlots.size());
    for (std::size_t j = 0; j < ledSlots.size(); ++j) outputs[j] = slots[ledSlots[j]];
}
