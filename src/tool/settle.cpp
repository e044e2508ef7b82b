/*
 * Finds the LED values for one set of switch states by running evaluation passes from a cleared
 * circuit until one changes nothing. If none does within the limit, a second run of passes records
 * which values each LED takes.
 */
#include "tool/settle.h"

#include "main/editor.h"
#include "main/runmode.h"

Settler::Settler(const Editor& e, const Ports& p) : ed(e), ports(p) {}

// Grows with the circuit: 10 elements allow 44 passes.
int Settler::passLimit() const { return 4 * ed.cktcount + 4; }

bool Settler::passChangedNothing() {
    for (int k = 0; k < ed.cktcount; ++k) before[k] = ed.cktStore[k]->value;
    evaluationPass();
    for (int k = 0; k < ed.cktcount; ++k)
        if (ed.cktStore[k]->value != before[k]) return false;
    return true;
}

void Settler::settle(const std::vector<char>& inputs, std::vector<char>& outputs) {
    before.resize(ed.cktcount);
    for (int k = 0; k < ed.cktcount; ++k) {
        ed.cktStore[k]->value = 0;
        ed.cktStore[k]->flag = 0;
    }
    // The switches are set after the clearing above, which would otherwise wipe them.
    for (std::size_t i = 0; i < ports.inputs.size(); ++i) ports.inputs[i]->value = inputs[i] ? 1 : 0;
    outputs.resize(ports.outputs.size());

    const int limit = passLimit();
    bool settled = false;
    for (int pass = 0; pass < limit && !settled; ++pass) settled = passChangedNothing();
    if (settled) {
        for (std::size_t i = 0; i < outputs.size(); ++i) outputs[i] = char('0' + ports.outputs[i]->value);
        return;
    }
    seen.assign(ports.outputs.size(), 0);
    // These passes go on from the state reached, with no new clearing.
    for (int pass = 0; pass < limit; ++pass) {
        evaluationPass();
        for (std::size_t i = 0; i < outputs.size(); ++i) seen[i] |= uint8_t(1u << ports.outputs[i]->value);
    }
    // Bit 0 stands for a 0 seen and bit 1 for a 1, so 3 means the LED showed both.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        outputs[i] = seen[i] == 3 ? '~' : char('0' + ports.outputs[i]->value);
}
