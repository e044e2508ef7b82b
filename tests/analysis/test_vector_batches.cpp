// Checking vectors 64 combinations at a time against checking them one row
// at a time through the single-row call, as the check was first written:
// the same counts, the same failures in the same order, on random circuits
// and random vectors full of x's, by the compiled function and by the
// evaluation passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "analysis/evaluator.h"
#include "analysis/vector_check.h"
#include "circuit/circuit.h"
#include "support/session.h"
#include "tool/circuit_io.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

// Row k's combinations, each through RowEvaluator::row, the first x the
// most significant bit of the combination's number.
VectorOutcome oneAtATime(RowEvaluator& e, std::size_t switches, const Vectors& v, std::size_t kept) {
    VectorOutcome o;
    std::vector<char> in, out;
    for (std::size_t k = 0; k < v.rows.size(); ++k) {
        const VectorRow& row = v.rows[k];
        // A row stands for 2 to the power of its x count in combinations. A row without x has
        // exactly one, so the loop below runs at least once for every row.
        const long open = std::count(row.inputs.begin(), row.inputs.end(), 'x');
        bool ok = true;
        for (unsigned long combo = 0; combo < (1ul << open); ++combo) {
            std::string given = row.inputs;
            // The shift falls by one at each x, so the first x reads the highest bit. For inputs
            // "x0x" there are two x's, and combination 2 (binary 10) gives "100".
            long shift = open;
            for (char& c : given)
                if (c == 'x') c = char('0' + (combo >> --shift & 1));
            // Switches that no input column names stay 0 in every combination. The evaluator takes
            // the values 0 and 1, not the characters, hence the subtraction below.
            in.assign(switches, 0);
            for (std::size_t c = 0; c < given.size(); ++c) in[v.inputs[c]] = char(given[c] - '0');
            e.row(in, out);
            std::string found;
            bool match = true;
            // The loop runs on after a mismatch so that found holds every column for the failure's
            // text. An expected x accepts anything, while an expected ~ matches only a ~.
            for (std::size_t c = 0; c < row.outputs.size(); ++c) {
                found += out[v.outputs[c]];
                match = match && (row.outputs[c] == 'x' || row.outputs[c] == found.back());
            }
            if (match) continue;
            ok = false;
            // The combinations go on after a failure, so one row can give several failures, yet it
            // counts once in failed. The limit holds for all rows together and affects only this
            // list, not the counts or the failing rows.
            if (o.failures.size() < kept) o.failures.push_back(RowFailure{row.line, given, row.outputs, found});
        }
        (ok ? o.passed : o.failed) += 1;
        // These are indices into v.rows in ascending order, not line numbers.
        if (!ok) o.failing.push_back(k);
    }
    return o;
}

// Random columns and rows for a circuit: some of its switches and LEDs in a
// random order, inputs x with probability `xShare`, and outputs taken from
// one combination of the row, then some changed, left out (x) or made ~.
Vectors randomVectors(std::mt19937& random, RowEvaluator& e, const Ports& ports, double xShare) {
    Vectors v;
    std::vector<std::size_t> s(ports.inputs.size()), l(ports.outputs.size());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = i;
    for (std::size_t j = 0; j < l.size(); ++j) l[j] = j;
    std::shuffle(s.begin(), s.end(), random);
    std::shuffle(l.begin(), l.end(), random);
    // There may be no input column at all, but there is at least one output column. The remainder
    // taken for the outputs needs a circuit with at least one LED.
    v.inputs.assign(s.begin(), s.begin() + long(random() % (s.size() + 1)));
    v.outputs.assign(l.begin(), l.begin() + 1 + long(random() % l.size()));
    for (std::size_t i : v.inputs) v.words.push_back(inputName(i));
    for (std::size_t j : v.outputs) v.words.push_back(outputName(j));
    std::uniform_real_distribution<double> share(0, 1);
    std::vector<char> in, out;
    const int rows = 1 + int(random() % 150);
    for (int r = 0; r < rows; ++r) {
        VectorRow row;
        row.line = 2 + r;
        in.assign(ports.inputs.size(), 0);
        for (std::size_t i : v.inputs) {
            // The switch gets its value even where the row shows x. The outputs are thus right for
            // one combination of the row, and another combination may still make the row fail.
            const char value = char(random() & 1);
            in[i] = value;
            row.inputs += share(random) < xShare ? 'x' : char('0' + value);
        }
        e.row(in, out);
        for (std::size_t j : v.outputs) {
            const double p = share(random);
            // One draw decides. Below 0.08 the value is changed (1 becomes 0, 0 and ~ become 1),
            // up to 0.2 it is x, up to 0.23 it is ~, and otherwise it stays as evaluated.
            row.outputs += p < 0.08 ? char('1' - (out[j] == '1')) : p < 0.2 ? 'x' : p < 0.23 ? '~' : out[j];
        }
        v.rows.push_back(row);
    }
    return v;
}

void expectSame(const VectorOutcome& got, const VectorOutcome& want, const std::string& what) {
    EXPECT_EQ(got.passed, want.passed) << what;
    EXPECT_EQ(got.failed, want.failed) << what;
    EXPECT_EQ(got.failing, want.failing) << what;
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(got.failures.size(), want.failures.size()) << what;
    for (std::size_t k = 0; k < got.failures.size(); ++k) {
        const RowFailure &a = got.failures[k], &b = want.failures[k];
        EXPECT_EQ(a.line, b.line) << what << ", failure " << k;
        EXPECT_EQ(a.inputs, b.inputs) << what << ", failure " << k;
        EXPECT_EQ(a.expected, b.expected) << what << ", failure " << k;
        EXPECT_EQ(a.found, b.found) << what << ", failure " << k;
    }
}

// The number of single-row evaluations that one pass over all rows takes: inputs "x0x" and "010"
// give 4 + 1 = 5, and no rows give 0.
unsigned long long combinations(const Vectors& v) {
    unsigned long long all = 0;
    for (const VectorRow& row : v.rows) all += 1ull << std::count(row.inputs.begin(), row.inputs.end(), 'x');
    return all;
}

TEST(VectorBatches, CheckAsOneRowAtATimeDoes) {
    TempDir dir;
    Circuit circuit;
    // The last two contain loops, so there the evaluator named compiled works by the passes as
    // well. The random circuits follow from index 4, so circuit c in a message is seed c - 3.
    std::vector<Sketch> circuits = {halfAdder(), rippleAdder(2), norLatch(true), notRing()};
    for (unsigned seed = 1; seed <= 30; ++seed) circuits.push_back(randomCircuit(seed, 2 + int(seed % 7)));
    std::mt19937 random(7);
    const double xShares[] = {0, 0.15, 0.5, 1};
    int failuresSeen = 0, passesSeen = 0;
    for (std::size_t c = 0; c < circuits.size(); ++c) {
        circuits[c].save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        const Ports ports = namePorts(circuit);
        RowEvaluator compiled(circuit, ports), passes(circuit, ports, true), reference(circuit, ports, true);
        for (double x : xShares) {
            const Vectors v = randomVectors(random, reference, ports, x);
            // A limit of 3 tests where the list of failures is cut off, the largest value that the
            // list is complete.
            for (std::size_t kept : {std::size_t(3), std::numeric_limits<std::size_t>::max()}) {
                const VectorOutcome want = oneAtATime(reference, ports.inputs.size(), v, kept);
                const std::string what = "circuit " + std::to_string(c) + ", x share " + std::to_string(x);
                expectSame(checkVectors(compiled, ports.inputs.size(), v, kept), want, what + ", compiled");
                expectSame(checkVectors(passes, ports.inputs.size(), v, kept), want, what + ", passes");
                // Each comparison adds at most one here, however many rows failed or passed in it.
                failuresSeen += want.failed > 0;
                passesSeen += want.passed > 0;
            }
        }
    }
    // The cases must have both outcomes in them to show anything.
    EXPECT_GT(failuresSeen, 50);
    EXPECT_GT(passesSeen, 50);
}

// Compiled, and by the evaluation passes, where a combination costs more.
TEST(VectorBatches, EveryRowPassesAgreesAndTakesItsCostPerCombination) {
    TempDir dir;
    Circuit circuit;
    std::mt19937 random(11);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        randomCircuit(seed, 2 + int(seed % 7)).save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        const Ports ports = namePorts(circuit);
        RowEvaluator e(circuit, ports, seed % 4 == 0);
        const unsigned long long cost = e.compiled() ? 1 : settledCost;
        Vectors v = randomVectors(random, e, ports, seed % 2 ? 0.5 : 0.1);
        // Nothing is kept of the failures' text, but want.failing still names each failing row.
        const VectorOutcome want = oneAtATime(e, ports.inputs.size(), v, 0);
        // Twice the price of going through every combination once has to be enough, whichever rows
        // are named as failing.
        CheckBudget plenty{2 * cost * combinations(v)};
        EXPECT_EQ(everyRowPasses(e, ports.inputs.size(), v, want.failing, plenty), want.failed == 0) << seed;
        EXPECT_FALSE(plenty.ranOut) << seed;
        // Rows that all pass, checked once each: exactly their combinations.
        std::vector<VectorRow> passing;
        for (std::size_t k = 0; k < v.rows.size(); ++k)
            if (std::find(want.failing.begin(), want.failing.end(), k) == want.failing.end())
                passing.push_back(v.rows[k]);
        // The indices in want.failing refer to the old rows and must not be used after this.
        v.rows = passing;
        const unsigned long long all = cost * combinations(v);
        // With no passing rows all is 0 and all - 1 wraps round to the largest value, so short_ is
        // used only after the test for 0 below.
        CheckBudget exact{all}, short_{all - 1};
        EXPECT_TRUE(everyRowPasses(e, ports.inputs.size(), v, {}, exact)) << seed;
        EXPECT_FALSE(exact.ranOut) << seed;
        // Nothing left over means that no combination was skipped or paid for twice.
        EXPECT_EQ(exact.left, 0u) << seed;
        if (all == 0) continue;
        // One checker: a check cut short leaves nothing behind for the next.
        VectorChecker checker(e, ports.inputs.size(), v);
        // All rows left here pass, so the false can only come from the budget, which is one unit
        // short.
        EXPECT_FALSE(checker.everyRowPasses({}, short_)) << seed;
        EXPECT_TRUE(short_.ranOut) << seed;
        const VectorOutcome after = checker.check(0);
        EXPECT_EQ(after.failed, 0) << seed;
        EXPECT_EQ(std::size_t(after.passed), v.rows.size()) << seed;
    }
}

TEST(VectorBatches, AnInvertedOutputChecksAsTheRowsWithItsValuesFlipped) {
    TempDir dir;
    Circuit circuit;
    std::mt19937 random(5);
    int differing = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        randomCircuit(seed, 2 + int(seed % 7)).save("c.txt");
        ASSERT_TRUE(loadCircuit({"c.txt"}, circuit));
        const Ports ports = namePorts(circuit);
        RowEvaluator e(circuit, ports);
        const Vectors v = randomVectors(random, e, ports, seed % 3 ? 0.0 : 0.3);
        // This is a position among the vectors' output columns, not the number of an LED.
        const std::size_t column = random() % v.outputs.size();
        Vectors flipped = v;
        for (VectorRow& row : flipped.rows) {
            char& c = row.outputs[column];
            // An x or a ~ stays as it is, since inverting an output changes neither.
            c = c == '0' ? '1' : c == '1' ? '0' : c;
        }
        const VectorOutcome want = oneAtATime(e, ports.inputs.size(), flipped, 4);
        VectorChecker checker(e, ports.inputs.size(), v);
        const VectorOutcome before = checker.check(4);
        checker.invertOutput(column);
        const std::string what = "seed " + std::to_string(seed);
        // The failures are compared too, so the checker must report the expected values flipped
        // but the found values as the circuit gives them.
        expectSame(checker.check(4), want, what);
        // One unit per combination is the price for a compiled evaluator.
        CheckBudget plenty{2 * combinations(v)};
        EXPECT_EQ(checker.everyRowPasses(want.failing, plenty), want.failed == 0) << what;
        // And back again.
        checker.invertOutput(column);
        expectSame(checker.check(4), oneAtATime(e, ports.inputs.size(), v, 4), what + ", back");
        differing += before.failing != want.failing;
    }
    // If inverting seldom changed which rows fail, an invertOutput that did nothing could go
    // unnoticed.
    EXPECT_GT(differing, 20);
}

}  // namespace
