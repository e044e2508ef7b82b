#include "analysis/sequence.h"

#include "circuit/circuit.h"

SequenceRunner::SequenceRunner(Circuit& circuit, const Ports& p) : ports(p), settler(circuit, ports) {}

void SequenceRunner::restart() { restartAt(std::string(ports.flipFlops.size(), '0')); }

// Settled with every input 0, as a loaded circuit's switches are, so that
// the flip-flops have seen their clock inputs: an input the first row sets
// to 1 is a rising edge there, as at every later row.
void SequenceRunner::restartAt(const std::string& state) {
    settler.restart();
    for (std::size_t i = 0; i < ports.flipFlops.size(); ++i) ports.flipFlops[i]->value = state[i] == '1';
    for (Switch* s : ports.inputs) s->value = 0;
    step(scratch);
}

void SequenceRunner::clear() { settler.restart(); }

int SequenceRunner::stepsOf(const std::string& levels) { return levels.find(pulseValue) == std::string::npos ? 1 : 3; }

std::string SequenceRunner::state() const {
    std::string q;
    for (const Gate* f : ports.flipFlops) q += char('0' + (f->value ? 1 : 0));
    return q;
}

void SequenceRunner::record(std::vector<WaveStep>* steps, int line) {
    trace = steps;
    traceLine = line;
}

void SequenceRunner::step(std::vector<char>& outputs) {
    settler.settleHere(outputs);
    if (!trace) return;
    WaveStep s;
    s.line = traceLine;
    for (const Switch* sw : ports.inputs) s.inputs += char('0' + (sw->value ? 1 : 0));
    s.state = state();
    s.outputs.assign(outputs.begin(), outputs.end());
    trace->push_back(std::move(s));
}

void SequenceRunner::row(const std::string& levels, std::vector<char>& outputs) {
    for (std::size_t i = 0; i < levels.size(); ++i) ports.inputs[i]->value = levels[i] == '1';
    step(outputs);
    if (stepsOf(levels) == 1) return;
    for (int level = 1; level >= 0; --level) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] == pulseValue) ports.inputs[i]->value = int16_t(level);
        step(outputs);
    }
}
