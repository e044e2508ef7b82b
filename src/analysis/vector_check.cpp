#include "analysis/vector_check.h"

#include "analysis/evaluator.h"

namespace {

// An input x stands for both values; more than this many in one row would
// take too long to be what anyone meant.
constexpr std::size_t maxOpenInputs = 20;

class VectorCheck {
public:
    VectorCheck(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors)
        : vectors(vectors), evaluator(evaluator), inputs(switches, 0) {}

    // Checks one row; its failing combinations go to `outcome` while it
    // keeps fewer than `kept`. With `firstOnly` it stops at the first
    // failing combination.
    bool passes(const VectorRow& row, VectorOutcome& outcome, std::size_t kept, bool firstOnly = false) {
        std::vector<std::size_t> open;
        for (std::size_t c = 0; c < row.inputs.size(); ++c)
            if (row.inputs[c] == 'x') open.push_back(c);
        bool ok = true;
        for (unsigned long combo = 0; combo < (1ul << open.size()); ++combo) {
            given = row.inputs;
            for (std::size_t k = 0; k < open.size(); ++k)
                given[open[k]] = char('0' + ((combo >> (open.size() - 1 - k)) & 1));
            for (std::size_t c = 0; c < given.size(); ++c) inputs[vectors.inputs[c]] = char(given[c] - '0');
            evaluator.row(inputs, outputs);
            if (matches(row.outputs)) continue;
            ok = false;
            if (firstOnly) return false;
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
        RowFailure f;
        f.line = row.line;
        f.inputs = given;
        f.expected = row.outputs;
        for (std::size_t c = 0; c < row.outputs.size(); ++c) f.found += outputs[vectors.outputs[c]];
        return f;
    }

    const Vectors& vectors;
    RowEvaluator& evaluator;
    std::string given;
    std::vector<char> inputs, outputs;
};

}  // namespace

std::string vectorsTooWide(const Vectors& vectors) {
    for (const VectorRow& row : vectors.rows) {
        std::size_t open = 0;
        for (char c : row.inputs) open += c == 'x';
        if (open > maxOpenInputs)
            return "line " + std::to_string(row.line) + ": more than " + std::to_string(maxOpenInputs) +
                   " inputs are x";
    }
    return "";
}

VectorOutcome checkVectors(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors, std::size_t kept) {
    VectorCheck check(evaluator, switches, vectors);
    VectorOutcome outcome;
    for (std::size_t k = 0; k < vectors.rows.size(); ++k) {
        const bool passed = check.passes(vectors.rows[k], outcome, kept);
        (passed ? outcome.passed : outcome.failed) += 1;
        if (!passed) outcome.failing.push_back(k);
    }
    return outcome;
}

std::string failureText(const Vectors& vectors, const RowFailure& f) {
    // The failure's own split, since a header without | leaves the sides to
    // each circuit.
    const std::size_t ins = f.inputs.size();
    std::string s = "line " + std::to_string(f.line) + ":";
    for (std::size_t c = 0; c < ins; ++c) s += " " + vectors.words[c] + "=" + f.inputs[c];
    s += " expected";
    for (std::size_t c = 0; c < f.expected.size(); ++c) s += " " + vectors.words[ins + c] + "=" + f.expected[c];
    s += " found";
    for (std::size_t c = 0; c < f.found.size(); ++c) s += " " + vectors.words[ins + c] + "=" + f.found[c];
    return s;
}

bool everyRowPasses(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors,
                    const std::vector<std::size_t>& first) {
    VectorCheck check(evaluator, switches, vectors);
    VectorOutcome unused;
    for (std::size_t k : first)
        if (!check.passes(vectors.rows[k], unused, 0, true)) return false;
    for (const VectorRow& row : vectors.rows)
        if (!check.passes(row, unused, 0, true)) return false;
    return true;
}
