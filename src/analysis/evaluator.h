// Rows of the circuit now in the store, by whichever way gives them: the
// compiled function where no LED depends on a loop, the editor's own
// evaluation passes everywhere else.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/compiled.h"
#include "analysis/sequence.h"
#include "analysis/settle.h"

// The word whose bit r is bit `shift` (0 to 5) of r: the lowest six inputs
// of 64 rows counted up in binary from a multiple of 64.
inline uint64_t countingLanes(int shift) {
    static constexpr uint64_t lowest[6] = {0xaaaaaaaaaaaaaaaa, 0xcccccccccccccccc, 0xf0f0f0f0f0f0f0f0,
                                           0xff00ff00ff00ff00, 0xffff0000ffff0000, 0xffffffff00000000};
    return lowest[shift];
}

// For rows counted up in binary as the table counts them: bit r of the word
// for the input `fromLowest` places above the lowest, in the 64 rows from
// `base` (a multiple of 64).
inline uint64_t countingInputWord(unsigned long base, std::size_t fromLowest) {
    if (fromLowest < 6) return countingLanes(int(fromLowest));
    return (base >> fromLowest & 1) ? ~uint64_t(0) : 0;
}

class RowEvaluator {
public:
    // `passesOnly` keeps to the evaluation passes whatever the circuit;
    // `sequential` has vectors run as a sequence even on a circuit that
    // holds no state by itself (to test a latch of gates).
    RowEvaluator(Circuit& circuit, const Ports& ports, bool passesOnly = false, bool sequential = false);

    // Up to 64 rows at once. inputs[i]: bit r is S(i+1) in row r, for r
    // below `rows`. lit[j] and oscillating[j]: bit r set when L(j+1) shows 1,
    // or '~', in row r.
    void rows(const std::vector<uint64_t>& inputs, int rows, std::vector<uint64_t>& lit,
              std::vector<uint64_t>& oscillating);

    // One row: inputs[i] 0 or 1 is S(i+1); outputs[j] '0', '1' or '~'.
    void row(const std::vector<char>& inputs, std::vector<char>& outputs);

    bool compiled() const { return useCompiled; }

    // Whether vectors run as one sequence on this circuit: it holds state
    // (holdsState) or `sequential` was asked for.
    bool carriesState() const { return carries; }

    // The rows of a sequence, on the same elements.
    SequenceRunner& sequence() { return runner; }

private:
    Ports ports;
    Settler settler;
    CompiledCircuit compiledForm;
    bool useCompiled;
    bool carries;
    SequenceRunner runner;
    std::vector<char> one, found;
    std::vector<uint64_t> words, lit;  // row()'s, kept from call to call
};
