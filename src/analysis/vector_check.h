// Checking the circuit now in the store against test vectors, as test and
// grade both do: each row's inputs set (an input x standing for both
// values), the row settled as table settles it, and every output the row
// names compared (an output x is not checked; ~ matches only an LED that
// keeps changing).
//
// The combinations of inputs the rows stand for are checked 64 at a time,
// one per bit of the evaluator's words, in row order; a circuit with a loop
// still has them settled one at a time by the evaluator.
//
// Rows run as a sequence instead (analysis/sequence.h) where the evaluator
// carries state from row to row, or where the rows pulse an input or hold
// a reset line: in order, one at a time, each from the state the row before
// left (or, on a circuit that carries none, from the state after loading).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/evaluator.h"
#include "analysis/ports.h"
#include "analysis/vectors.h"

// One combination of a row that did not give what the row expects.
struct RowFailure {
    int line = 0;
    std::string inputs;    // '0' or '1' per input column of the vectors
    std::string expected;  // per output column, as the row has it
    std::string found;     // per output column: '0', '1' or '~'
};

struct VectorOutcome {
    int passed = 0, failed = 0;        // rows of the vectors
    std::vector<RowFailure> failures;  // the first of them, in row order
    std::vector<std::size_t> failing;  // the index in vectors.rows of each failing row
};

// An input x in a row doubles the combinations that row stands for. One
// vector file may stand for at most this many in all (16 times a complete
// table of 20 switches), and one row may hold at most `maxOpenInputs` x's:
// past either, the file is refused before anything is checked, since even
// the evaluation passes alone would take hours.
constexpr std::size_t maxOpenInputs = 20;
constexpr unsigned long long maxCombinations = 1ull << 24;

// Whether the vectors run as a sequence on a circuit whose evaluator
// carries state (`carries`) or not.
bool runsAsSequence(bool carries, const Vectors& vectors);

// Why vectors cannot run as a sequence: an input x, which would leave two
// states for every row after it to start from. Empty when none has one.
std::string sequenceFault(const Vectors& vectors);

// Why the vectors are too much to check (a row with too many inputs x, or
// more combinations in all than maxCombinations), or empty.
std::string vectorsTooWide(const Vectors& vectors);

// The row checks a search may still make: one per input combination of a
// row, however often the row is checked, and `settledCost` for each
// combination the evaluation passes settle (a circuit with a loop), which
// takes a call of the evaluator to itself where 64 compiled ones share
// one, and up to hundreds of passes; `ranOut` once a check would have
// needed more.
constexpr unsigned long long settledCost = 64;
struct CheckBudget {
    unsigned long long left = 0;
    bool ranOut = false;
};

// The values of the rows, by blocks of 64 rows from row 0: for each block,
// whether none of its rows has an input x, and its values by column, bit r
// for the block's row r. They depend on the columns of the vectors, not on
// the ports the columns name, so vectors checked against many circuits are
// packed once.
struct PackedRows {
    std::vector<bool> plain;
    std::vector<uint64_t> ones;     // per block, per input column: the rows that set it to 1
    std::vector<uint64_t> expects;  // per block, per output column: the rows expecting 0, 1 and ~
};

PackedRows packRows(const Vectors& vectors);

// The checks of one circuit's rows, made as often as wanted: its buffers,
// and the rows packed, are made once. The rows' values must stay as they
// are while it is used; their columns (which port each names) may change,
// and are read at each check.
class VectorChecker {
public:
    // With the evaluator made for the circuit, which has `switches` switches,
    // and the vectors' packed rows where they were packed before.
    VectorChecker(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors,
                  const PackedRows* packed = nullptr);

    // Checks every row, keeping at most `kept` failures.
    VectorOutcome check(std::size_t kept);

    // Whether every row passes, stopping at the first that does not; the
    // rows at `first` (indexes into vectors.rows) are tried before all of
    // them. Each combination checked is taken from `budget`; false, with
    // budget.ranOut set, when it would run out before the answer is known.
    bool everyRowPasses(const std::vector<std::size_t>& first, CheckBudget& budget);

    // From now on output column `column` is taken to expect 1 where its
    // rows say 0 and 0 where they say 1, or, called again, as it was.
    void invertOutput(std::size_t column);

    // Whether the rows run as a sequence.
    bool sequential() const { return inSequence; }

    // From now on the rows run as a sequence, whatever the circuit, and
    // their settled steps are added to `steps`; with nullptr the steps are
    // no longer kept. Rows that carry no state keep their verdicts, since
    // each starts as the settler starts a row; vectors with an input x must
    // not be checked so (sequenceFault).
    void record(std::vector<WaveStep>* steps) {
        trace = steps;
        inSequence = inSequence || steps;
    }

private:
    class Run;  // one check's state

    RowEvaluator& evaluator;
    const Vectors& vectors;
    PackedRows own;  // unless they were given
    const PackedRows& packed;
    std::vector<uint64_t> words, lit, swinging;
    std::vector<bool> inverted;  // per output column
    bool inSequence;
    std::string levels;  // a sequence's row, per switch
    std::vector<char> found;
    std::vector<WaveStep>* trace = nullptr;
};

// A VectorChecker's check, made once.
VectorOutcome checkVectors(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors, std::size_t kept);

// A VectorChecker's everyRowPasses, made once.
bool everyRowPasses(RowEvaluator& evaluator, std::size_t switches, const Vectors& vectors,
                    const std::vector<std::size_t>& first, CheckBudget& budget);

// "line 3: S1=1 S2=1 expected L1=1 found L1=0", the ports named as the
// vectors' header names them, without a line break.
std::string failureText(const Vectors& vectors, const RowFailure& failure);
