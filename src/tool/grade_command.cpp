#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/likely_cause.h"
#include "analysis/vector_check.h"
#include "circuit/shown_name.h"
#include "files/atomic_write.h"
#include "platform/whole_number.h"
#include "tool/args.h"
#include "tool/circuit_io.h"
#include "tool/commands.h"
#include "tool/grade_pool.h"
#include "tool/grade_report.h"
#include "tool/grading.h"
#include "tool/output.h"
#include "tool/rule_options.h"

namespace {

// The help, with the number of failing rows a report keeps put in at "%zu".
const char* gradeHelp =
    "usage: logicpad-tool grade --vectors VEC FILE... [--report OUT.json]\n"
    "                           [--junit OUT.xml] [-j N] [--sequential]\n"
    "                           [--allow KINDS] [--max-gates N]\n"
    "                           [--max-inputs K] [--max-elements N]\n"
    "Grades each circuit FILE on its own (the files are not appended to one\n"
    "another) against the test vectors in VEC, read as test reads them: each\n"
    "file is loaded, its switches and LEDs named and its rows settled exactly\n"
    "as test does. Prints one line per file, in the order given:\n"
    "  FILE: N passed, M failed          (counting VEC rows; then the likely\n"
    "                                     cause and what check finds first,\n"
    "                                     as test names them)\n"
    "  FILE: N passed, M failed; breaks a rule: WHAT (rule NAME)\n"
    "                                    (it fails whatever its rows)\n"
    "  FILE: not graded: REASON\n"
    "A file is not graded when it cannot be opened, when the loader passed\n"
    "over any of its records (the line is named), when it has no switches and\n"
    "no LEDs, when it lacks a switch or LED that VEC names, or when its rows\n"
    "run in order (see test --help) and one has an input x. Then\n"
    "  G of T circuits passed every vector\n"
    "  P passed, F failed                (counting circuits; one not graded\n"
    "                                     counts as failed)\n"
    "  --report OUT.json  also write a JSON report: per circuit its path,\n"
    "                     status (passed, failed, not graded), rows passed and\n"
    "                     failed, the reason it was not graded, the first %zu\n"
    "                     failing rows with inputs, expected and got, the likely\n"
    "                     cause, what the loader passed over, and what check\n"
    "                     finds in it\n"
    "  --junit OUT.xml    also write JUnit XML: one test case per circuit, a\n"
    "                     failure listing its first failing rows, an error for\n"
    "                     a circuit not graded, what check finds as system-out\n"
    "  --sequential       run the rows in order on every circuit, as test\n"
    "                     --sequential does (a circuit with a flip-flop or a\n"
    "                     clock always runs them so)\n"
    "  -j N               grade N files at a time, each in a process of its own\n"
    "                     (default: the number of processors available); the\n"
    "                     output is the same for every N\n"
    "The exercise's rules, from VEC's rule lines (\"rule allow nand,not\",\n"
    "\"rule max-gates 9\", ...) and these options, which win over them:\n"
    "%s"
    "Exit status: 0 when every circuit passed every row, 1 when any failed or\n"
    "was not graded (or a report could not be written), 2 for a mistake on\n"
    "the command line or a VEC that cannot be read.\n";

constexpr int maxJobs = 256;

bool readJobs(const std::string& text, int& jobs) { return readWholeNumberIn(text, 1, maxJobs, jobs); }

// The file `path` names, if it exists.
bool identify(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where a file written to `path` lands, whether or not one is there yet.
std::string landingPlace(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return resolvedPath(folderOf(path)) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

// Whether `a` and `b` name one file: the same file by device and inode, or
// one place for a file not made yet.
bool sameTarget(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (identify(a, sa) && identify(b, sb)) return sameFile(sa, sb);
    return landingPlace(resolvedPath(a)) == landingPlace(resolvedPath(b));
}

// Why a report may not be written to `path`, or "": it must not be one of
// the files read (the vectors, a circuit) nor the other report, must be a
// regular file if it exists, and its folder must take the new file that
// replaces it once grading is done. Nothing is created by the check.
std::string reportRefusal(const std::string& path, const Args& inputs, const Args& reports) {
    for (const std::string& in : inputs)
        if (sameTarget(path, in))
            return shownName(path) + ": the report would overwrite " + shownName(in) + ", which grade reads";
    for (const std::string& other : reports)
        if (sameTarget(path, other))
            return shownName(path) + ": the report would overwrite " + shownName(other) + ", which grade writes";
    struct stat report;
    if (identify(path, report) && !S_ISREG(report.st_mode))
        return shownName(path) + ": cannot be written (not a regular file)";
    AtomicWrite probe(resolvedPath(path));
    if (!probe.prepare("", 0600)) return shownName(path) + ": cannot be written (" + std::strerror(errno) + ")";
    return "";
}

// Both reports, before grading: each checked against every file read and
// against the other.
std::string reportsRefusal(const CommandLine& line) {
    Args inputs = line.files, reports;
    inputs.push_back(line.value("--vectors"));
    for (const char* option : {"--report", "--junit"}) {
        if (!line.has(option)) continue;
        std::string why = reportRefusal(line.value(option), inputs, reports);
        if (!why.empty()) return why;
        reports.push_back(line.value(option));
    }
    return "";
}

std::string lineFor(const GradeResult& r) {
    const std::string name = shownName(r.path);
    if (r.status == GradeResult::notGraded) return name + ": not graded: " + r.reason + "\n";
    const std::string note = causeNote(r.cause, r.causeStopped);
    // What check finds may well say why rows fail; with none failing it is
    // the reports' business.
    const std::string check = r.rowsFailed && !r.firstCheck.empty() ? " (" + r.firstCheck + ")" : "";
    std::string breach;
    if (!r.breaches.empty())
        breach = "; breaks a rule: " + breachText(r.breaches.front()) +
                 (r.breaches.size() > 1 ? " and " + std::to_string(r.breaches.size() - 1) + " more" : "");
    return name + ": " + std::to_string(r.rowsPassed) + " passed, " + std::to_string(r.rowsFailed) + " failed" +
           (note.empty() ? "" : " (" + note + ")") + check + breach + "\n";
}

// Writes the reports asked for; false after saying on standard error which
// could not be written.
bool writeReports(const CommandLine& line, const GradeRun& run) {
    bool ok = true;
    for (const char* option : {"--report", "--junit"}) {
        if (!line.has(option)) continue;
        const std::string& path = line.value(option);
        const std::string text = option[2] == 'r' ? jsonReport(run) : junitReport(run);
        // Written whole once grading is done: a run stopped before then
        // leaves the old report as it was, or none.
        std::string why;
        if (writeOutputFile(path, text, why)) continue;
        std::fprintf(stderr, "logicpad-tool grade: %s: cannot be written (%s)\n", shownName(path).c_str(), why.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int gradeCommand(const Args& args) {
    CommandLine line;
    std::string error;
    OptionTable options{{"--sequential"}, {"--vectors", "--report", "--junit", "-j"}};
    for (const std::string& o : ruleOptions()) options.valued.insert(o);
    if (!parseCommandLine(args, options, line, error)) return usageError("grade", error);
    if (line.help) {
        const std::string rulesHelp = ruleOptionsHelp();
        std::vector<char> text(std::strlen(gradeHelp) + rulesHelp.size() + 32);
        std::snprintf(text.data(), text.size(), gradeHelp, failuresKept, rulesHelp.c_str());
        return answer("grade", text.data());
    }
    if (!line.has("--vectors")) return usageError("grade", "--vectors VEC is required");
    if (line.files.empty()) return usageError("grade", "no circuit FILE given");
    int jobs = availableProcessors();
    if (line.has("-j") && !readJobs(line.value("-j"), jobs))
        return usageError("grade", "-j takes a whole number from 1 to " + std::to_string(maxJobs));
    if (!(error = reportsRefusal(line)).empty()) return usageError("grade", error);

    GradeRun run;
    run.vectorsPath = line.value("--vectors");
    std::string text;
    if (!readVectorFile(run.vectorsPath, text, error)) return vectorFileError("grade", run.vectorsPath, error);
    Vectors vectors;
    if (!parseVectorsForAnyCircuit(text, vectors, error)) return vectorFileError("grade", run.vectorsPath, error);
    if (!(error = vectorsTooWide(vectors)).empty()) return vectorFileError("grade", run.vectorsPath, error);
    const bool sequential = line.has("--sequential");
    // Rows that run as a sequence on every circuit are refused once.
    if (runsAsSequence(sequential, vectors) && !(error = sequenceFault(vectors)).empty())
        return vectorFileError("grade", run.vectorsPath, error);
    run.vectors = &vectors;
    const PackedRows packed = packRows(vectors);
    ExerciseRules fileRules, rules;
    if (!readRuleLines(text, fileRules, error)) return vectorFileError("grade", run.vectorsPath, error);
    if (!rulesOfCommandLine(line, fileRules, rules, error)) return usageError("grade", error);
    run.rules = rules.any();

    bool written = true;
    gradeInWorkers(
        line.files, jobs,
        [&](const std::string& path) {
            return gradeCircuit(path, VectorSource{text, vectors, &packed, sequential, &rules});
        },
        [&](std::size_t, const GradeResult& r) {
            written = writeOut(lineFor(r)) && written;
            run.results.push_back(r);
        });
    int passed = 0;
    for (const GradeResult& r : run.results) passed += r.status == GradeResult::passed;
    const int total = int(run.results.size());
    written = writeOut(std::to_string(passed) + " of " + std::to_string(total) + " circuits passed every vector\n" +
                       std::to_string(passed) + " passed, " + std::to_string(total - passed) + " failed\n") &&
              written;
    if (!written) std::fputs("logicpad-tool grade: the results could not be written\n", stderr);
    const bool reported = writeReports(line, run);
    return passed == total && written && reported ? 0 : 1;
}
