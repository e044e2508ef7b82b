#include "analysis/vector_check.h"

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

// The combinations of one row on consecutive lanes: the whole row when it
// stands for fewer than 64, else 64 of them, each run on a batch of its own
// so that its lanes count from a multiple of 64.
struct Segment {
    std::size_t row;
    int firstLane, count, open;
    unsigned long long firstCombo;
    bool lastOfRow;
};

// Gathers the combinations of the rows it is given, in order, into batches
// of 64 and checks each batch with one call of the evaluator. Nothing is
// allocated per row: the words, segments and results are kept from batch
// to batch.
class BatchCheck {
public:
    BatchCheck(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors)
        : vectors(vectors), evaluator(evaluator), words(switches, 0) {}

    // Counts the rows and keeps the first `kept` failures in `outcome`.
    void keepInto(VectorOutcome& into, std::size_t most) {
        outcome = &into;
        kept = most;
    }

    // Stops at the first failing combination, taking every combination
    // checked from `from`.
    void stopAtFirst(CheckBudget& from) { budget = &from; }

    // Queues every combination of row k; false once stopped.
    bool add(std::size_t k) {
        const int open = openInputs(vectors.rows[k]);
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
        if (budget && !take(*budget)) return false;
        evaluator.rows(words, filled, lit, swinging);
        for (int s = 0; s < segmentCount && !halted; ++s) judge(segments[s]);
        for (uint64_t& w : words) w = 0;
        filled = segmentCount = 0;
        return !halted;
    }

private:
    bool take(CheckBudget& from) {
        if (static_cast<unsigned long long>(filled) > from.left) {
            from.ranOut = halted = true;
            return false;
        }
        from.left -= static_cast<unsigned long long>(filled);
        return true;
    }

    static uint64_t laneMask(const Segment& s) {
        const uint64_t ones = s.count == lanes ? ~uint64_t(0) : (uint64_t(1) << s.count) - 1;
        return ones << s.firstLane;
    }

    // Sets the row's inputs on the segment's lanes: the first x of the row
    // is the most significant bit of the combination's number, as the
    // combinations are counted.
    void place(const Segment& s) {
        const VectorRow& row = vectors.rows[s.row];
        const uint64_t mask = laneMask(s);
        int shift = s.open;
        for (std::size_t c = 0; c < row.inputs.size(); ++c) {
            const char v = row.inputs[c];
            if (v == '1') words[vectors.inputs[c]] |= mask;
            if (v == 'x') words[vectors.inputs[c]] |= (comboBits(--shift, s.firstCombo) << s.firstLane) & mask;
        }
        segments[segmentCount++] = s;
        filled += s.count;
    }

    // The segment's lanes whose LEDs differ from what the row expects.
    uint64_t mismatches(const Segment& s) const {
        const VectorRow& row = vectors.rows[s.row];
        uint64_t bad = 0;
        for (std::size_t c = 0; c < row.outputs.size(); ++c) {
            const char e = row.outputs[c];
            const std::size_t j = vectors.outputs[c];
            if (e == '~') bad |= ~swinging[j];
            if (e == '0') bad |= swinging[j] | lit[j];
            if (e == '1') bad |= swinging[j] | ~lit[j];
        }
        return bad & laneMask(s);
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
            if ((bad >> lane & 1) && outcome->failures.size() < kept) outcome->failures.push_back(failure(s, lane));
        if (!s.lastOfRow) return;
        (rowFailed ? outcome->failed : outcome->passed) += 1;
        if (rowFailed) outcome->failing.push_back(s.row);
    }

    RowFailure failure(const Segment& s, int lane) const {
        const VectorRow& row = vectors.rows[s.row];
        const unsigned long long combo = s.firstCombo + static_cast<unsigned long long>(lane - s.firstLane);
        RowFailure f;
        f.line = row.line;
        f.inputs = row.inputs;
        int shift = s.open;
        for (char& v : f.inputs)
            if (v == 'x') v = char('0' + (combo >> --shift & 1));
        f.expected = row.outputs;
        for (std::size_t c = 0; c < row.outputs.size(); ++c) {
            const std::size_t j = vectors.outputs[c];
            f.found += (swinging[j] >> lane & 1) ? '~' : char('0' + (lit[j] >> lane & 1));
        }
        return f;
    }

    const Vectors& vectors;
    RowEvaluator& evaluator;
    std::vector<uint64_t> words, lit, swinging;
    Segment segments[lanes];
    int segmentCount = 0, filled = 0;
    bool rowFailed = false;  // the row of the last segment judged, so far
    bool halted = false;
    VectorOutcome* outcome = nullptr;
    std::size_t kept = 0;
    CheckBudget* budget = nullptr;
};

}  // namespace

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
    VectorOutcome outcome;
    BatchCheck check(evaluator, switches, vectors);
    check.keepInto(outcome, kept);
    for (std::size_t k = 0; k < vectors.rows.size(); ++k) check.add(k);
    check.flush();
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
                    const std::vector<std::size_t>& first, CheckBudget& budget) {
    BatchCheck check(evaluator, switches, vectors);
    check.stopAtFirst(budget);
    // The rows that failed before go first, the first of them alone: most
    // candidates are turned down by it, and the rest by one of the others.
    for (std::size_t n = 0; n < first.size(); ++n)
        if (!check.add(first[n]) || (n == 0 && !check.flush())) return false;
    if (!check.flush()) return false;
    for (std::size_t k = 0; k < vectors.rows.size(); ++k)
        if (!check.add(k)) return false;
    return check.flush();
}
