/*
 * Runs evaluation passes on the circuit's own elements until their values hold still, then reads
 * the outputs. settle clears everything first, while settleHere alone continues from the values
 * already there, which is how state is carried between rows.
 */
#include "analysis/settle.h"

#include "circuit/circuit.h"
#include "circuit/evaluation.h"

Settler::Settler(Circuit& c, const Ports& p) : circuit(c), ports(p) {}

int Settler::passLimit() const { return 4 * circuit.cktcount + 4; }

// Relies on settleHere having sized before to the element count.
bool Settler::passChangedNothing() {
    for (int k = 0; k < circuit.cktcount; ++k) before[k] = circuit.cktStore[k]->value;
    evaluationPass(circuit);
    for (int k = 0; k < circuit.cktcount; ++k)
        if (circuit.cktStore[k]->value != before[k]) return false;
    return true;
}

void Settler::restart() {
    for (int k = 0; k < circuit.cktcount; ++k) {
        circuit.cktStore[k]->value = 0;
        circuit.cktStore[k]->flag = 0;
        circuit.cktStore[k]->clockSeen = -1;
    }
}

void Settler::settle(const std::vector<char>& inputs, std::vector<char>& outputs) {
    restart();
    for (std::size_t i = 0; i < ports.inputs.size(); ++i) ports.inputs[i]->value = inputs[i] ? 1 : 0;
    settleHere(outputs);
}

void Settler::settleHere(std::vector<char>& outputs) {
    before.resize(circuit.cktcount);
    outputs.resize(ports.outputs.size());

    const int limit = passLimit();
    bool settled = false;
    // The quiet pass counts too: values that stop changing only in the last allowed pass still go
    // on to the second round.
    for (int pass = 0; pass < limit && !settled; ++pass) settled = passChangedNothing();
    if (settled) {
        for (std::size_t i = 0; i < outputs.size(); ++i) outputs[i] = char('0' + ports.outputs[i].level());
        return;
    }
    seen.assign(ports.outputs.size(), 0);
    for (int pass = 0; pass < limit; ++pass) {
        evaluationPass(circuit);
        for (std::size_t i = 0; i < outputs.size(); ++i) seen[i] |= uint8_t(1u << ports.outputs[i].level());
    }
    // An output that held one level throughout keeps its digit, even while other parts of the
    // circuit go on changing.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        outputs[i] = seen[i] == 3 ? '~' : char('0' + ports.outputs[i].level());
}
