#include "tool/grading.h"

#include <chrono>

#include "main/editor.h"
#include "tool/circuit_io.h"
#include "tool/ports.h"

namespace {

std::vector<std::string> warningsOf(const FileLoad& load) {
    std::vector<std::string> w = load.report.warnings;
    if (load.report.unlisted) w.push_back("and " + std::to_string(load.report.unlisted) + " more records passed over");
    return w;
}

// The reason the circuit cannot be graded, or empty.
std::string refusal(const FileLoad& load, const Ports& ports, const Vectors& vectors) {
    if (!load.opened) return "cannot be opened (" + load.openError + ")";
    const std::vector<std::string>& w = load.report.warnings;
    if (!w.empty()) {
        const int more = int(w.size()) - 1 + load.report.unlisted;
        return "the loader passed over records: " + w.front() +
               (more ? " (and " + std::to_string(more) + " more)" : std::string());
    }
    std::string why = portlessReason(ports);
    return why.empty() ? missingPort(vectors, ports.inputs.size(), ports.outputs.size()) : why;
}

}  // namespace

GradeResult gradeCircuit(const std::string& path, const Vectors& vectors) {
    const auto start = std::chrono::steady_clock::now();
    GradeResult result;
    result.path = path;
    std::vector<FileLoad> loads;
    Circuit circuit;
    loadFiles({path}, circuit, loads);
    const Ports ports = namePorts(circuit);
    result.warnings = warningsOf(loads.back());
    result.reason = refusal(loads.back(), ports, vectors);
    if (result.reason.empty()) {
        VectorOutcome outcome = checkVectors(circuit, ports, vectors, failuresKept);
        result.rowsPassed = outcome.passed;
        result.rowsFailed = outcome.failed;
        result.failures = std::move(outcome.failures);
        result.status = outcome.failed ? GradeResult::failed : GradeResult::passed;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
