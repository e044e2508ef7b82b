// Rows run one after another on the circuit's own state, as a clocked
// circuit's vectors are: each row starts from what the row before left (the
// flip-flops, and the values a loop of gates holds), its switches set and
// its pulses given, each step settled by the evaluation passes.
#pragma once

#include <string>
#include <vector>

#include "analysis/ports.h"
#include "analysis/settle.h"

// The value in an input's column that gives it one full pulse: 0, then 1,
// then 0, each settled.
constexpr char pulseValue = 'C';

// One settled step of a run, for a waveform: every switch's level (S1
// first), every flip-flop's Q (store order) and every output column ('0',
// '1' or '~'), and the vector line the step belongs to.
struct WaveStep {
    int line = 0;
    std::string inputs, state, outputs;
};

class SequenceRunner {
public:
    SequenceRunner(Circuit& circuit, const Ports& ports);

    // Back to the state right after loading: every flip-flop 0, every input
    // 0, settled (a step of its own in a record).
    void restart();

    // Every value cleared, nothing settled: where a row of a circuit that
    // carries no state starts, exactly as the settler starts a row.
    void clear();

    // One row from the state the circuit is in. levels[i] is S(i+1): '0',
    // '1' or pulseValue. The row's other inputs are set with every pulsed
    // one at 0 and settled, then the pulsed ones go to 1 and back to 0,
    // settled each time; outputs[j] is L(j+1) after the last step, as the
    // settler gives it.
    void row(const std::string& levels, std::vector<char>& outputs);

    // The steps a row takes: 3 with a pulse, else 1.
    static int stepsOf(const std::string& levels);

    // Each flip-flop's Q, Q1 first.
    std::string state() const;

    // The state after loading with these Q's instead of 0, Q1 first (the
    // gates settled on them).
    void restartAt(const std::string& state);

    // Every step from now on is added to `steps`, marked with `line`, until
    // it is called with nullptr.
    void record(std::vector<WaveStep>* steps, int line);

private:
    void step(std::vector<char>& outputs);

    const Ports& ports;
    Settler settler;
    std::vector<WaveStep>* trace = nullptr;
    int traceLine = 0;
    std::vector<char> scratch;
};
