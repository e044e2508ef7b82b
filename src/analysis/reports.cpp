/*
 * Builds the refusal, table, check and test texts as strings and leaves the printing to the
 * caller. A table is evaluated in batches of 64 rows by RowEvaluator, and TableText writes each
 * batch straight into its place in a string sized beforehand; a circuit with flip-flops goes to
 * the state table instead. A test parses its vectors, stops at the first reason they cannot be
 * used, then has one checker serve both the verdicts and the search for a cause.
 */
#include "analysis/reports.h"

#include <cstdint>
#include <limits>

#include "analysis/circuit_check.h"
#include "analysis/evaluator.h"
#include "analysis/likely_cause.h"
#include "analysis/row_text.h"
#include "analysis/state_table.h"
#include "analysis/table_text.h"
#include "analysis/vector_check.h"
#include "analysis/vectors.h"
#include "circuit/shown_name.h"

namespace {

// Rows are evaluated this many at once, one bit of a word per row.
constexpr unsigned rowsAtOnce = 64;

}  // namespace

std::string tableRefusal(const Ports& ports) {
    const std::string why = portlessReason(ports);
    if (!why.empty()) return why;
    // A circuit with flip-flops answers to the state table's own limit, which leaves clocks out,
    // so the switch limit below is not applied to it.
    if (!ports.flipFlops.empty()) return stateTableTooWide(ports);
    // This bound also keeps the shift 1ul << n in tableText in range, which is why the refusal has
    // to be asked for first.
    if (ports.inputs.size() > maxTableSwitches)
        return "the circuit has " + std::to_string(ports.inputs.size()) + " switches; a table takes at most " +
               std::to_string(maxTableSwitches);
    return "";
}

std::string tableText(Circuit& circuit, const Ports& ports, bool csv) {
    if (!ports.flipFlops.empty()) return stateTableText(circuit, ports, csv);
    const std::size_t n = ports.inputs.size();
    RowEvaluator evaluator(circuit, ports);
    TableText blocks(n, ports.outputs.size(), csv);
    std::string out = headerText(ports, csv) + "\n";
    const std::size_t head = out.size();
    const unsigned long total = 1ul << n;
    // All lines have one length, so row r starts at head + r * lineLength(). Two inputs and one
    // output give "0 0 | 0" and a line break, 8 bytes, so four rows add 32.
    out.resize(head + total * blocks.lineLength());
    std::vector<uint64_t> words(n), lit, swinging;
    for (unsigned long base = 0; base < total; base += rowsAtOnce) {
        // The total is a power of two, so a batch is short only when n is below 6, and it is then
        // the only one.
        const int rows = int(total - base < rowsAtOnce ? total - base : rowsAtOnce);
        // Bit r of input i's word is that switch in row base + r; S1 is
        // the most significant digit of the row's number.
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t fromLowest = n - 1 - i;
            // The six lowest inputs run through the same pattern in every batch; a higher one is
            // constant within a batch because base is a multiple of 64. With n = 8, S1 is all
            // zeros for bases 0 and 64 and all ones for 128 and 192.
            words[i] = fromLowest < 6 ? countingLanes(int(fromLowest)) : (base >> fromLowest & 1) ? ~uint64_t(0) : 0;
        }
        evaluator.rows(words, rows, lit, swinging);
        blocks.write(base, rows, lit, swinging, out.data() + head + base * blocks.lineLength());
    }
    return out;
}

std::string placeText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

std::string checkText(const std::string& name, const std::vector<std::string>& loader,
                      const std::vector<CheckWarning>& warnings) {
    const std::string shown = shownName(name);
    std::string out;
    for (const std::string& w : loader) out += shown + ": " + w + "\n";
    for (const CheckWarning& w : warnings) out += shown + ": " + placeText(w.at) + ": " + w.text + "\n";
    return out.empty() ? shown + ": no warnings\n" : out;
}

TestReport testReport(Circuit& circuit, const Ports& ports, const std::string& vectorText, bool sequential,
                      std::vector<WaveStep>* waves) {
    TestReport report;
    Vectors vectors;
    if (!parseVectors(vectorText, ports, vectors, report.error)) return report;
    if (!(report.error = vectorsTooWide(vectors)).empty()) return report;
    RowEvaluator evaluator(circuit, ports, false, sequential);
    if ((waves || runsAsSequence(evaluator.carriesState(), vectors)) &&
        !(report.error = sequenceFault(vectors)).empty())
        return report;
    VectorChecker checker(evaluator, ports.inputs.size(), vectors);
    checker.record(waves);
    // With no limit on kept failures, each failing combination gets a line, while the totals count
    // rows: a row with two x inputs that fails in all four combinations adds four lines but 1 to
    // failed.
    const VectorOutcome outcome = checker.check(std::numeric_limits<std::size_t>::max());
    // Recording stops before the cause search gets the same checker, so that rows it runs add no
    // steps to the caller's waves.
    checker.record(nullptr);
    for (const RowFailure& f : outcome.failures) report.text += failureText(vectors, f) + "\n";
    const CauseSearch search = likelyCause(checker, ports, vectors, outcome);
    const std::string note = causeNote(search.cause, search.stopped);
    // What check finds first may well say why rows fail.
    const std::string check = outcome.failed ? firstFindingNote(checkCircuit(circuit)) : "";
    report.text += std::to_string(outcome.passed) + " passed, " + std::to_string(outcome.failed) + " failed" +
                   (note.empty() ? "" : " (" + note + ")") + (check.empty() ? "" : " (" + check + ")") + "\n";
    report.failed = outcome.failed;
    return report;
}
