/*
 * Chooses once, at construction, between the compiled function and the settler, and both row calls
 * then follow that choice. The sequence runner is set up beside them whichever is chosen.
 */
#include "analysis/evaluator.h"

// compile runs inside the initializer of useCompiled, so compiledForm must stay declared before
// it. With passesOnly it is not called at all.
RowEvaluator::RowEvaluator(Circuit& circuit, const Ports& p, bool passesOnly, bool sequential)
    : ports(p),
      settler(circuit, p),
      useCompiled(!passesOnly && compiledForm.compile(p)),
      carries(sequential || holdsState(circuit)),
      runner(circuit, ports) {}

void RowEvaluator::rows(const std::vector<uint64_t>& inputs, int rows, std::vector<uint64_t>& lit,
                        std::vector<uint64_t>& oscillating) {
    oscillating.assign(ports.outputs.size(), 0);
    // The compiled form computes all 64 lanes, so lit may have bits set at or above `rows`; only
    // the lower ones count.
    if (useCompiled) {
        compiledForm.evaluate(inputs, lit);
        return;
    }
    lit.assign(ports.outputs.size(), 0);
    one.resize(ports.inputs.size());
    for (int r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < one.size(); ++i) one[i] = char(inputs[i] >> r & 1);
        settler.settle(one, found);
        for (std::size_t j = 0; j < found.size(); ++j) {
            if (found[j] == '1') lit[j] |= uint64_t(1) << r;
            if (found[j] == '~') oscillating[j] |= uint64_t(1) << r;
        }
    }
}

void RowEvaluator::row(const std::vector<char>& inputs, std::vector<char>& outputs) {
    if (!useCompiled) {
        settler.settle(inputs, outputs);
        return;
    }
    words.resize(inputs.size());
    // The single row travels in bit 0. Inverting steps can set the other 63 bits, which is why
    // only the lowest is read back.
    for (std::size_t i = 0; i < inputs.size(); ++i) words[i] = inputs[i] ? 1 : 0;
    compiledForm.evaluate(words, lit);
    outputs.resize(lit.size());
    for (std::size_t j = 0; j < lit.size(); ++j) outputs[j] = char('0' + (lit[j] & 1));
}
