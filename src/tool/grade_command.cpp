#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/whole_number.h"
#include "tool/args.h"
#include "tool/commands.h"
#include "tool/grade_pool.h"
#include "tool/grade_report.h"
#include "tool/grading.h"
#include "tool/row_text.h"
#include "tool/vector_check.h"

namespace {

// The help, with the number of failing rows a report keeps put in at "%zu".
const char* gradeHelp =
    "usage: logicpad-tool grade --vectors VEC FILE... [--report OUT.json]\n"
    "                           [--junit OUT.xml] [-j N]\n"
    "Grades each circuit FILE on its own (the files are not appended to one\n"
    "another) against the test vectors in VEC, read as test reads them: each\n"
    "file is loaded, its switches and LEDs named and its rows settled exactly\n"
    "as test does. Prints one line per file, in the order given:\n"
    "  FILE: N passed, M failed          (counting VEC rows; then the likely\n"
    "                                     cause, as test names it)\n"
    "  FILE: not graded: REASON\n"
    "A file is not graded when it cannot be opened, when the loader passed\n"
    "over any of its records (the line is named), when it has no switches and\n"
    "no LEDs, or when it lacks a switch or LED that VEC names. Then\n"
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
    "  -j N               grade N files at a time, each in a process of its own\n"
    "                     (default: the number of processors available); the\n"
    "                     output is the same for every N\n"
    "Exit status: 0 when every circuit passed every row, 1 when any failed or\n"
    "was not graded (or a report could not be written), 2 for a mistake on\n"
    "the command line or a VEC that cannot be read.\n";

constexpr int maxJobs = 256;

bool readJobs(const std::string& text, int& jobs) { return readWholeNumberIn(text, 1, maxJobs, jobs); }

// The report files that the check below had to create: removed again when
// the command stops before grading, so that no empty report is left.
struct CreatedReports {
    std::vector<std::string> paths;
    bool keep = false;
    ~CreatedReports() {
        if (!keep)
            for (const std::string& path : paths) ::unlink(path.c_str());
    }
};

// A report is written once grading is done; that it can be written is made
// sure first, so that a mistyped folder does not cost the whole grading.
bool mayWrite(const std::string& path, CreatedReports& created, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        created.paths.push_back(path);
    else if (errno == EEXIST)
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

std::string lineFor(const GradeResult& r) {
    if (r.status == GradeResult::notGraded) return r.path + ": not graded: " + r.reason + "\n";
    return r.path + ": " + std::to_string(r.rowsPassed) + " passed, " + std::to_string(r.rowsFailed) + " failed" +
           (r.cause.empty() ? "" : " (" + r.cause + ")") + "\n";
}

// Writes the reports asked for; false after saying on standard error which
// could not be written.
bool writeReports(const CommandLine& line, const GradeRun& run) {
    bool ok = true;
    for (const char* option : {"--report", "--junit"}) {
        if (!line.has(option)) continue;
        const std::string& path = line.value(option);
        const std::string text = option[2] == 'r' ? jsonReport(run) : junitReport(run);
        if (writeFile(path, text)) continue;
        std::fprintf(stderr, "logicpad-tool grade: %s: cannot be written (%s)\n", path.c_str(), std::strerror(errno));
        ok = false;
    }
    return ok;
}

}  // namespace

int gradeCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{}, {"--vectors", "--report", "--junit", "-j"}}, line, error))
        return usageError("grade", error);
    if (line.help) {
        std::printf(gradeHelp, failuresKept);
        return 0;
    }
    if (!line.has("--vectors")) return usageError("grade", "--vectors VEC is required");
    if (line.files.empty()) return usageError("grade", "no circuit FILE given");
    int jobs = availableProcessors();
    if (line.has("-j") && !readJobs(line.value("-j"), jobs))
        return usageError("grade", "-j takes a whole number from 1 to " + std::to_string(maxJobs));
    CreatedReports created;
    for (const char* option : {"--report", "--junit"})
        if (line.has(option) && !mayWrite(line.value(option), created, error)) return usageError("grade", error);

    GradeRun run;
    run.vectorsPath = line.value("--vectors");
    std::string text;
    if (!readWhole(run.vectorsPath, text))
        return vectorFileError("grade", run.vectorsPath, std::string("cannot be read (") + std::strerror(errno) + ")");
    Vectors vectors;
    if (!parseVectorsForAnyCircuit(text, vectors, error)) return vectorFileError("grade", run.vectorsPath, error);
    if (!(error = vectorsTooWide(vectors)).empty()) return vectorFileError("grade", run.vectorsPath, error);
    run.vectors = &vectors;
    created.keep = true;

    bool written = true;
    gradeInWorkers(
        line.files, jobs,
        [&](const std::string& path) {
            return gradeCircuit(path, VectorSource{text, vectors});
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
