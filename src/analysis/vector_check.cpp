#include "analysis/vector_check.h"

#include <algorithm>

namespace {

constexpr int lanes = 64;

// Bit `shift` of the number of each lane's combination, in the 64 lanes
// from `firstCombo` (0, or a multiple of 64).
uint64_t comboBits(int shift, unsigned long long firstCombo) {
    if (shift < 6) return countingLanes(shift);
    return (firstCombo >> shift & 1) ? ~uint64_t(0) : 0;
}

int openInputs(const VectorRow& row) {
    int open = 0;
    for (char c : row.inputs) open += c == 'x';
    return open;
}

uint64_t lowLanes(int count) { return count == lanes ? ~uint64_t(0) : (uint64_t(1) << count) - 1; }

// The combinations of one row on consecutive lanes: the whole row when it
// stands for fewer than 64, else 64 of them, each run on a batch of its own
// so that its lanes count from a multiple of 64.
struct Segment {
    std::size_t row;
    int firstLane, count, open;
    unsigned long long firstCombo;
    bool lastOfRow;

    uint64_t mask() const { return lowLanes(count) << firstLane; }
};

char flipped(char expected) { return expected == '0' ? '1' : expected == '1' ? '0' : expected; }

}  // namespace

// One check: the rows it is given, in order, gathered into batches of 64
// combinations, each batch checked with one call of the evaluator; a block
// of 64 rows without an input x goes straight from its packed words.
class VectorChecker::Run {
public:
    // Counting the rows and keeping failures in `outcome`, or stopping at the
    // first failure and taking what is checked from `budget`.
    Run(VectorChecker& checker, VectorOutcome* outcome, std::size_t kept, CheckBudget* budget)
        : c(checker), v(checker.vectors), outcome(outcome), kept(kept), budget(budget) {}

    // However the check ended, the checker's input words are left clear for
    // the next one.
    ~Run() { clearInputs(); }

    // Every row in order; false once stopped.
    bool all() {
        if (c.inSequence) return sequence();
        const std::size_t rows = v.rows.size();
        for (std::size_t b = 0; b * lanes < rows; ++b) {
            const std::size_t from = b * lanes, to = std::min(rows, from + lanes);
            if (c.packed.plain[b]) {
                if (!flush() || !block(b, int(to - from))) return false;
                continue;
            }
            for (std::size_t k = from; k < to; ++k)
                if (!add(k)) return false;
        }
        return flush();
    }

    // Queues every combination of row k; false once stopped.
    bool add(std::size_t k) {
        const int open = openInputs(v.rows[k]);
        if (open < 6) {
            if (filled + (1 << open) > lanes && !flush()) return false;
            place(Segment{k, filled, 1 << open, open, 0, true});
            return true;
        }
        if (filled > 0 && !flush()) return false;
        const unsigned long long total = 1ull << open;
        for (unsigned long long combo = 0; combo < total; combo += lanes) {
            place(Segment{k, 0, lanes, open, combo, combo + lanes == total});
            if (!flush()) return false;
        }
        return true;
    }

    // Checks what is queued; false once stopped.
    bool flush() {
        if (halted) return false;
        if (filled == 0) return true;
        if (!take(filled)) return false;
        c.evaluator.rows(c.words, filled, c.lit, c.swinging);
        clearInputs();
        for (int s = 0; s < segmentCount && !halted; ++s) judge(segments[s]);
        filled = segmentCount = 0;
        return !halted;
    }

private:
    // The rows one at a time, in order; false once stopped.
    bool sequence() {
        SequenceRunner& runner = c.evaluator.sequence();
        const bool carry = c.evaluator.carriesState();
        for (std::size_t k = 0; k < v.rows.size(); ++k) {
            const VectorRow& row = v.rows[k];
            c.levels.assign(c.words.size(), '0');
            for (std::size_t col = 0; col < row.inputs.size(); ++col) c.levels[v.inputs[col]] = row.inputs[col];
            if (!take(SequenceRunner::stepsOf(c.levels), true)) return false;
            if (c.trace) runner.record(c.trace, row.line);
            // Rows that carry no state start as the settler starts one, so
            // their verdicts are those of the rows checked 64 at a time.
            if (!carry)
                runner.clear();
            else if (k == 0 || row.resetBefore)
                runner.restart();
            runner.row(c.levels, c.found);
            runner.record(nullptr, 0);
            const bool bad = sequenceRowWrong(row);
            if (bad && budget) return !(halted = true);
            if (!outcome) continue;
            if (bad && outcome->failures.size() < kept) outcome->failures.push_back(sequenceFailure(row));
            count(k, bad);
        }
        return true;
    }

    char expectedOf(const VectorRow& row, std::size_t col) const {
        return c.inverted[col] ? flipped(row.outputs[col]) : row.outputs[col];
    }

    bool sequenceRowWrong(const VectorRow& row) const {
        for (std::size_t col = 0; col < row.outputs.size(); ++col) {
            const char e = expectedOf(row, col);
            if (e != 'x' && e != c.found[v.outputs[col]]) return true;
        }
        return false;
    }

    RowFailure sequenceFailure(const VectorRow& row) const {
        RowFailure f;
        f.line = row.line;
        f.inputs = row.inputs;
        for (std::size_t col = 0; col < row.outputs.size(); ++col) {
            f.expected += expectedOf(row, col);
            f.found += c.found[v.outputs[col]];
        }
        return f;
    }

    // A sequence's steps are settled by the evaluation passes whatever the
    // circuit (`settled`).
    bool take(int count, bool settled = false) {
        if (!budget) return true;
        const unsigned long long cost =
            static_cast<unsigned long long>(count) * (c.evaluator.compiled() && !settled ? 1 : settledCost);
        if (cost > budget->left) {
            budget->ranOut = halted = true;
            return false;
        }
        budget->left -= cost;
        return true;
    }

    void clearInputs() {
        for (std::size_t i : v.inputs) c.words[i] = 0;
    }

    // Sets the row's inputs on the segment's lanes: the first x of the row
    // is the most significant bit of the combination's number, as the
    // combinations are counted.
    void place(const Segment& s) {
        const VectorRow& row = v.rows[s.row];
        const uint64_t mask = s.mask();
        int shift = s.open;
        for (std::size_t col = 0; col < row.inputs.size(); ++col) {
            const char value = row.inputs[col];
            if (value == '1') c.words[v.inputs[col]] |= mask;
            if (value == 'x') c.words[v.inputs[col]] |= (comboBits(--shift, s.firstCombo) << s.firstLane) & mask;
        }
        segments[segmentCount++] = s;
        filled += s.count;
    }

    // The lanes whose LEDs differ from what the rows expect, given per output
    // column as the lanes expecting 0, 1 and ~.
    uint64_t wrong(std::size_t col, uint64_t zero, uint64_t one, uint64_t swing) const {
        if (c.inverted[col]) std::swap(zero, one);
        const std::size_t j = v.outputs[col];
        return (zero & (c.swinging[j] | c.lit[j])) | (one & (c.swinging[j] | ~c.lit[j])) | (swing & ~c.swinging[j]);
    }

    uint64_t mismatches(const Segment& s) const {
        const VectorRow& row = v.rows[s.row];
        const uint64_t all = ~uint64_t(0);
        uint64_t bad = 0;
        for (std::size_t col = 0; col < row.outputs.size(); ++col) {
            const char e = row.outputs[col];
            if (e != 'x') bad |= wrong(col, e == '0' ? all : 0, e == '1' ? all : 0, e == '~' ? all : 0);
        }
        return bad & s.mask();
    }

    void judge(const Segment& s) {
        const uint64_t bad = mismatches(s);
        if (bad && budget) {
            halted = true;
            return;
        }
        rowFailed = (s.firstCombo > 0 && rowFailed) || bad;
        if (!outcome) return;
        for (int lane = s.firstLane; lane < s.firstLane + s.count; ++lane)
            if (bad >> lane & 1) keep(s.row, lane, s.firstCombo + static_cast<unsigned long long>(lane - s.firstLane));
        if (s.lastOfRow) count(s.row, rowFailed);
    }

    // The 64 rows of plain block b (fewer at the end) in one call.
    bool block(std::size_t b, int rows) {
        if (!take(rows)) return false;
        const std::size_t ins = v.inputs.size(), outs = v.outputs.size();
        for (std::size_t col = 0; col < ins; ++col) c.words[v.inputs[col]] = c.packed.ones[b * ins + col];
        c.evaluator.rows(c.words, rows, c.lit, c.swinging);
        clearInputs();
        // Lanes past the last row expect nothing, so they are never wrong.
        uint64_t bad = 0;
        for (std::size_t col = 0; col < outs; ++col) {
            const uint64_t* e = &c.packed.expects[3 * (b * outs + col)];
            bad |= wrong(col, e[0], e[1], e[2]);
        }
        if (bad && budget) {
            halted = true;
            return false;
        }
        if (!outcome) return true;
        for (int lane = 0; lane < rows; ++lane) {
            const std::size_t k = b * lanes + std::size_t(lane);
            if (bad >> lane & 1) keep(k, lane, 0);
            count(k, bad >> lane & 1);
        }
        return true;
    }

    void count(std::size_t k, bool failed) {
        (failed ? outcome->failed : outcome->passed) += 1;
        if (failed) outcome->failing.push_back(k);
    }

    void keep(std::size_t k, int lane, unsigned long long combo) {
        if (outcome->failures.size() < kept) outcome->failures.push_back(failure(k, lane, combo));
    }

    RowFailure failure(std::size_t k, int lane, unsigned long long combo) const {
        const VectorRow& row = v.rows[k];
        RowFailure f;
        f.line = row.line;
        f.inputs = row.inputs;
        int shift = openInputs(row);
        for (char& value : f.inputs)
            if (value == 'x') value = char('0' + (combo >> --shift & 1));
        f.expected = row.outputs;
        for (std::size_t col = 0; col < row.outputs.size(); ++col) {
            if (c.inverted[col]) f.expected[col] = flipped(f.expected[col]);
            const std::size_t j = v.outputs[col];
            f.found += (c.swinging[j] >> lane & 1) ? '~' : char('0' + (c.lit[j] >> lane & 1));
        }
        return f;
    }

    VectorChecker& c;
    const Vectors& v;
    VectorOutcome* outcome;
    std::size_t kept;
    CheckBudget* budget;
    Segment segments[lanes];
    int segmentCount = 0, filled = 0;
    bool rowFailed = false;  // the row of the last segment judged, so far
    bool halted = false;
};

VectorChecker::VectorChecker(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors,
                             const PackedRows* given)
    : evaluator(evaluator),
      vectors(vectors),
      own(given ? PackedRows() : packRows(vectors)),
      packed(given ? *given : own),
      words(switches, 0),
      inverted(vectors.outputs.size(), false),
      inSequence(runsAsSequence(evaluator.carriesState(), vectors)) {}

bool runsAsSequence(bool carries, const Vectors& vectors) { return carries || needsSequence(vectors.rows); }

std::string sequenceFault(const Vectors& vectors) {
    for (const VectorRow& row : vectors.rows)
        if (row.inputs.find('x') != std::string::npos)
            return "line " + std::to_string(row.line) +
                   ": an input is x, but these rows run as a sequence, where an x would leave two states for the "
                   "rows after it; give every input 0, 1 or C";
    return "";
}

// Most vector files are tables without an x, checked over and over by the
// likely-cause search: their values are read from the text once.
PackedRows packRows(const Vectors& vectors) {
    const std::size_t rows = vectors.rows.size(), ins = vectors.inputs.size(), outs = vectors.outputs.size();
    const std::size_t blocks = (rows + lanes - 1) / lanes;
    PackedRows p;
    p.plain.assign(blocks, true);
    p.ones.assign(blocks * ins, 0);
    p.expects.assign(3 * blocks * outs, 0);
    for (std::size_t k = 0; k < rows; ++k) {
        const VectorRow& row = vectors.rows[k];
        const std::size_t b = k / lanes;
        const uint64_t bit = uint64_t(1) << (k % lanes);
        for (std::size_t col = 0; col < ins; ++col) {
            if (row.inputs[col] == 'x') p.plain[b] = false;
            if (row.inputs[col] == '1') p.ones[b * ins + col] |= bit;
        }
        for (std::size_t col = 0; col < outs; ++col) {
            const char e = row.outputs[col];
            const int which = e == '0' ? 0 : e == '1' ? 1 : e == '~' ? 2 : -1;
            if (which >= 0) p.expects[3 * (b * outs + col) + std::size_t(which)] |= bit;
        }
    }
    return p;
}

VectorOutcome VectorChecker::check(std::size_t kept) {
    VectorOutcome outcome;
    Run(*this, &outcome, kept, nullptr).all();
    return outcome;
}

bool VectorChecker::everyRowPasses(const std::vector<std::size_t>& first, CheckBudget& budget) {
    Run run(*this, nullptr, 0, &budget);
    // A sequence's row depends on every row before it, so it runs whole.
    if (inSequence) return run.all();
    // The rows that failed before go first, the first of them alone: most
    // candidates are turned down by it, and the rest by one of the others.
    for (std::size_t n = 0; n < first.size(); ++n)
        if (!run.add(first[n]) || (n == 0 && !run.flush())) return false;
    if (!run.flush()) return false;
    return run.all();
}

void VectorChecker::invertOutput(std::size_t column) { inverted[column] = !inverted[column]; }

std::string vectorsTooWide(const Vectors& vectors) {
    unsigned long long combinations = 0;
    for (const VectorRow& row : vectors.rows) {
        const std::size_t open = std::size_t(openInputs(row));
        if (open > maxOpenInputs)
            return "line " + std::to_string(row.line) + ": more than " + std::to_string(maxOpenInputs) +
                   " inputs are x";
        combinations += 1ull << open;
        if (combinations > maxCombinations)
            return "line " + std::to_string(row.line) + ": the rows up to this one stand for more than " +
                   std::to_string(maxCombinations) +
                   " combinations of inputs (each input x doubles its row's), more than a vector file may stand for";
    }
    return "";
}

VectorOutcome checkVectors(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors, std::size_t kept) {
    return VectorChecker(evaluator, switches, vectors).check(kept);
}

bool everyRowPasses(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors,
                    const std::vector<std::size_t>& first, CheckBudget& budget) {
    return VectorChecker(evaluator, switches, vectors).everyRowPasses(first, budget);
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
