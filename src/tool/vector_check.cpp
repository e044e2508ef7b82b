/*
 * Runs vector rows through a circuit and collects what went wrong. checkVectors builds one
 * VectorCheck for all the rows; it tries the combinations a row stands for, counts the row once
 * and keeps details of a limited number of failures, which failureText turns into lines. The limit
 * on open inputs is enforced by vectorsTooWide alone, so callers ask it before checkVectors.
 */
#include "tool/vector_check.h"

#include <cerrno>
#include <cstdio>

#include "main/regular_file.h"
#include "tool/evaluator.h"

namespace {

// An input x stands for both values; more than this many in one row would
// take too long to be what anyone meant.
constexpr std::size_t maxOpenInputs = 20;

// Holds references to the ports and vectors, which must outlive it. given, inputs and outputs are
// working space that describes the latest combination only.
class VectorCheck {
public:
    VectorCheck(Circuit& circuit, const Ports& ports, const Vectors& vectors)
        : ports(ports), vectors(vectors), evaluator(circuit, ports) {}

    // Checks one row; its failing combinations go to `outcome` while it
    // keeps fewer than `kept`.
    bool passes(const VectorRow& row, VectorOutcome& outcome, std::size_t kept) {
        std::vector<std::size_t> open;
        for (std::size_t c = 0; c < row.inputs.size(); ++c)
            if (row.inputs[c] == 'x') open.push_back(c);
        bool ok = true;
        // A row without x runs once (1 shifted by 0), one with two x runs four times. The loop
        // goes on after a failure so that further failing combinations can be kept.
        for (unsigned long combo = 0; combo < (1ul << open.size()); ++combo) {
            given = row.inputs;
            // The first open column takes the highest bit, so combinations count up as in a truth
            // table: for two x, combo 1 gives 0 1 and combo 2 gives 1 0.
            for (std::size_t k = 0; k < open.size(); ++k)
                given[open[k]] = char('0' + ((combo >> (open.size() - 1 - k)) & 1));
            // Columns follow the header, the evaluator wants switch order: under "S3 S1", column 0
            // sets inputs[2]. Entries for switches the header leaves out keep their initial 0.
            for (std::size_t c = 0; c < given.size(); ++c) inputs[vectors.inputs[c]] = char(given[c] - '0');
            evaluator.row(inputs, outputs);
            if (matches(row.outputs)) continue;
            ok = false;
            // The limit spans all rows, since they share one outcome; it bounds the stored
            // details, not the count of failed rows.
            if (outcome.failures.size() < kept) outcome.failures.push_back(failure(row));
        }
        return ok;
    }

private:
    bool matches(const std::string& expected) const {
        for (std::size_t c = 0; c < expected.size(); ++c)
            if (expected[c] != 'x' && expected[c] != outputs[vectors.outputs[c]]) return false;
        return true;
    }

    RowFailure failure(const VectorRow& row) const {
        // Must run before the next combination, which overwrites given and outputs.
        RowFailure f;
        f.line = row.line;
        f.inputs = given;
        f.expected = row.outputs;
        for (std::size_t c = 0; c < row.outputs.size(); ++c) f.found += outputs[vectors.outputs[c]];
        return f;
    }

    const Ports& ports;
    const Vectors& vectors;
    RowEvaluator evaluator;
    std::string given;
    // inputs takes its size from the member ports, so ports has to stay declared above it.
    std::vector<char> inputs = std::vector<char>(ports.inputs.size(), 0), outputs;
};

}  // namespace

bool readVectorFile(const std::string& path, std::string& text, std::string& why) {
    if (readRegularFile(path, largestVectorFile, text, why)) return true;
    // Two reasons already read as full messages and pass unchanged; others are wrapped.
    if (why != notRegularFile && why != tooLarge(largestVectorFile)) why = "cannot be read (" + why + ")";
    return false;
}

std::string vectorsTooWide(const Vectors& vectors) {
    for (const VectorRow& row : vectors.rows) {
        std::size_t open = 0;
        // Only the small x is counted, since the vector reader has already turned X into x. Twenty
        // are accepted (1,048,576 combinations), twenty-one refused.
        for (char c : row.inputs) open += c == 'x';
        if (open > maxOpenInputs)
            return "line " + std::to_string(row.line) + ": more than " + std::to_string(maxOpenInputs) +
                   " inputs are x";
    }
    return "";
}

VectorOutcome checkVectors(Circuit& circuit, const Ports& ports, const Vectors& vectors, std::size_t kept) {
    VectorCheck check(circuit, ports, vectors);
    VectorOutcome outcome;
    for (const VectorRow& row : vectors.rows) (check.passes(row, outcome, kept) ? outcome.passed : outcome.failed) += 1;
    return outcome;
}

std::string failureText(const Vectors& vectors, const RowFailure& f) {
    std::string s = "line " + std::to_string(f.line) + ":";
    for (std::size_t c = 0; c < f.inputs.size(); ++c) s += " " + inputName(vectors.inputs[c]) + "=" + f.inputs[c];
    s += " expected";
    for (std::size_t c = 0; c < f.expected.size(); ++c) s += " " + outputName(vectors.outputs[c]) + "=" + f.expected[c];
    s += " found";
    for (std::size_t c = 0; c < f.found.size(); ++c) s += " " + outputName(vectors.outputs[c]) + "=" + f.found[c];
    return s;
}
