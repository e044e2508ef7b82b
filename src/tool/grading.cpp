/*
 * Grades one file from loading to result. The circuit is loaded and its ports named, then
 * warnings, findings and rule breaches are gathered, and refusal decides whether the rows may be
 * checked at all. refusal also fills the vectors for this circuit's ports, so it must run before
 * the evaluator and the checker are built. A refused circuit keeps its warnings and findings, but
 * its status stays notGraded.
 */
#include "tool/grading.h"

#include <chrono>

#include "analysis/circuit_check.h"
#include "analysis/likely_cause.h"
#include "analysis/ports.h"
#include "tool/circuit_io.h"

namespace {

std::vector<std::string> warningsOf(const FileLoad& load) {
    std::vector<std::string> w = load.report.warnings;
    if (load.report.unlisted) w.push_back("and " + std::to_string(load.report.unlisted) + " more records passed over");
    return w;
}

// The reason the circuit cannot be graded, or empty. The vectors are read
// again for each circuit, since the ports their header names by name are
// each circuit's own.
std::string refusal(const FileLoad& load, const Circuit& circuit, const Ports& ports, const VectorSource& source,
                    Vectors& vectors) {
    // The order matters: a file that did not open or loaded in part is refused for that, before
    // its ports are judged.
    if (!load.opened) return "cannot be opened (" + load.openError + ")";
    const std::vector<std::string>& w = load.report.warnings;
    if (!w.empty()) {
        // Counts what follows the quoted warning: with 3 listed and 2 unlisted, 3 - 1 + 2 gives
        // "and 4 more".
        const int more = int(w.size()) - 1 + load.report.unlisted;
        return "the loader passed over records: " + w.front() +
               (more ? " (and " + std::to_string(more) + " more)" : std::string());
    }
    std::string why = portlessReason(ports), lacking;
    if (!why.empty()) return why;
    // A missing port has its own wording in lacking, which is returned without the prefix.
    if (!vectorsForCircuit(source.text, source.anyCircuit, ports, vectors, why, &lacking))
        return lacking.empty() ? "the vectors do not fit it: " + why : lacking;
    if (runsAsSequence(source.sequential || holdsState(circuit), vectors) && !(why = sequenceFault(vectors)).empty())
        return why;
    // Rows split for every circuit alike were measured once, before grading.
    return source.anyCircuit.sidesOpen ? vectorsTooWide(vectors) : "";
}

}  // namespace

GradeResult gradeCircuit(const std::string& path, const VectorSource& source) {
    const auto start = std::chrono::steady_clock::now();
    GradeResult result;
    result.path = path;
    std::vector<FileLoad> loads;
    Circuit circuit;
    loadFiles({path}, circuit, loads);
    const Ports ports = namePorts(circuit);
    result.warnings = warningsOf(loads.back());
    // Without an opened file there is no circuit to look at, so checks and breaches stay empty.
    if (loads.back().opened) {
        const std::vector<CheckWarning> found = checkCircuit(circuit);
        for (const CheckWarning& w : found)
            result.checks.push_back("(" + std::to_string(w.at.x) + ", " + std::to_string(w.at.y) + "): " + w.text);
        result.firstCheck = firstFindingNote(found);
        if (source.rules) result.breaches = breachesOf(circuit, *source.rules);
    }
    Vectors vectors;
    result.reason = refusal(loads.back(), circuit, ports, source, vectors);
    if (result.reason.empty()) {
        RowEvaluator evaluator(circuit, ports, false, source.sequential);
        // Rows packed beforehand fit only when all circuits share the same columns; with the sides
        // left open the checker gets none.
        VectorChecker checker(evaluator, ports.inputs.size(), vectors,
                              source.anyCircuit.sidesOpen ? nullptr : source.packed);
        VectorOutcome outcome = checker.check(failuresKept);
        result.rowsPassed = outcome.passed;
        result.rowsFailed = outcome.failed;
        result.failures = std::move(outcome.failures);
        // A breach fails the circuit even when all its rows passed, and the row counts still tell
        // the two apart.
        result.status = outcome.failed || !result.breaches.empty() ? GradeResult::failed : GradeResult::passed;
        CauseSearch search = likelyCause(checker, ports, vectors, outcome);
        result.cause = std::move(search.cause);
        result.causeStopped = search.stopped;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
