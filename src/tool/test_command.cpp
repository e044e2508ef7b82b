/*
 * Runs one circuit against a vector file and turns the outcome into a printed report, optional
 * waveform files and an exit status. Control passes down a chain of steps, and each of them can
 * end the command early: the arguments fill the command line and the circuit, the circuit's ports
 * get their names, the vector text is read, and testReport does the checking. Recorded steps
 * travel from testReport to writeWaves, which runs before the report is printed. Messages about
 * trouble go to standard error, so standard output carries only the report.
 */
#include <cstdio>

#include "analysis/likely_cause.h"
#include "analysis/ports.h"
#include "analysis/reports.h"
#include "analysis/vector_check.h"
#include "analysis/vectors.h"
#include "analysis/waveform.h"
#include "circuit/shown_name.h"
#include "files/atomic_write.h"
#include "tool/args.h"
#include "tool/circuit_io.h"
#include "tool/commands.h"
#include "tool/output.h"
#include "tool/subcommand.h"
#include "tool/wave_picture.h"

namespace {

// Joined at run time rather than written as one literal, because three limits are inserted from
// their constants; changing a limit changes the help with it.
const std::string testHelp = std::string(
                                 "usage: logicpad-tool test FILE... --vectors VEC [--sequential] [--vcd OUT.vcd]\n"
                                 "                          [--wave OUT.png]\n"
                                 "Checks the circuit against the test vectors in VEC: a header line naming\n"
                                 "inputs and outputs as table names them, by position (S1, L1) or by the\n"
                                 "names given in the editor (any subset, any order, | between inputs and\n"
                                 "outputs), then one row per line of 0, 1 or x, and for an\n"
                                 "output also ~. An input x stands for both values, an output x is not\n"
                                 "checked, an output ~ matches only an LED that keeps changing; switches\n"
                                 "the header does not name stay off, as a loaded switch is. Values may be\n"
                                 "packed (000 | 01) and separated by commas, and a header without | takes\n"
                                 "its switches first, so the output of table and of table --csv are\n"
                                 "vectors as they stand. # starts a comment.\n"
                                 "A circuit with a flip-flop or a clock runs its rows in order, each from\n"
                                 "the state the row before left (every flip-flop 0 at the start);\n"
                                 "--sequential does so for any circuit (a latch of gates). In an input's\n"
                                 "column C is one pulse (0, 1, 0, each settled; the LEDs are checked\n"
                                 "after it), and a line \"reset\" puts the circuit back to its state after\n"
                                 "loading. An input x is refused in such rows, as it would branch the\n"
                                 "state.\n"
                                 "  --vcd OUT.vcd  also write the run as a waveform (a Value Change Dump):\n"
                                 "                 every switch, clock, flip-flop (FF1, ...) and LED, one\n"
                                 "                 time unit per settled step; the rows run one at a time,\n"
                                 "                 with the same verdicts, and may have no input x\n"
                                 "  --wave OUT.png also draw the same run as a picture of one screen\n"
                                 "                 (640 x 480), as many steps and signals as fit\n"
                                 "Prints each failing row with the expected and found values, then\n"
                                 "\"N passed, M failed\" (counting VEC rows) on the last line, followed by a\n"
                                 "likely cause when one simple slip explains two or more failing rows: two\n"
                                 "outputs or two inputs swapped, an output inverted, an extra switch or LED;\n"
                                 "the search for it stops after ") +
                             std::to_string(causeSearchLimit) + " row checks and says so.\nA row may have at most " +
                             std::to_string(maxOpenInputs) + " inputs x, and the rows may stand for at most\n" +
                             std::to_string(maxCombinations) +
                             " combinations of inputs in all (each x doubles its row's).\n"
                             "When rows failed, the first thing check finds in the circuit follows\n"
                             "(check: nothing drives input 2 of the AND at (150, 95)).\n"
                             "Exit status: 0 when none failed, 1 otherwise or when the circuit has no\n"
                             "switches and no LEDs, 2 when VEC cannot be read.\n";

// The run's waveform files that the command line asks for; false once one
// could not be written, after saying why.
bool writeWaves(const CommandLine& line, const Ports& ports, const std::vector<WaveStep>& steps) {
    // One string serves both files. The picture part below reads a non-empty error as a failure,
    // so it has to be still empty once the waveform has been written.
    std::string error;
    // The waveform comes first, and a failure here returns at once: with both options given, the
    // picture is then not attempted.
    if (line.has("--vcd")) {
        const std::string& path = line.value("--vcd");
        if (!writeOutputFile(path, vcdText(ports, steps, "logicpad-tool test"), error)) {
            std::fprintf(stderr, "logicpad-tool test: %s: %s\n", shownName(path).c_str(), error.c_str());
            return false;
        }
    }
    if (!line.has("--wave")) return true;
    const std::string& path = line.value("--wave");
    // png holds the image's bytes, and cut a note on how much of the run the picture shows, empty
    // when there is nothing to tell.
    std::string png, cut;
    if (!drawWaves(ports, steps, png, cut)) error = "the PNG library refused it";
    // The order of the tests matters. A failed drawing has already set error, so nothing is
    // written over the path; a failed write keeps its own reason, and the general text is used
    // only when it gave none.
    if (error.empty() && !writeOutputFile(path, png, error) && error.empty()) error = "cannot be written";
    if (!error.empty()) {
        std::fprintf(stderr, "logicpad-tool test: %s: %s\n", shownName(path).c_str(), error.c_str());
        return false;
    }
    // A picture that had to leave something out is still a success: the note is printed and the
    // result stays true.
    if (!cut.empty()) std::fprintf(stderr, "logicpad-tool test: %s shows %s\n", shownName(path).c_str(), cut.c_str());
    return true;
}

}  // namespace

int testCommand(const Args& args) {
    CommandLine line;
    Circuit circuit;
    // A negative status means go on; zero or more is the exit status to return now. Options in the
    // first list are only tested for presence, those in the second carry a value.
    int status = startSubcommand("test", testHelp.c_str(), args,
                                 OptionTable{{"--sequential"}, {"--vectors", "--vcd", "--wave"}}, line, circuit);
    if (status >= 0) return status;
    // The option table cannot say that an option is required, so this is tested here, before
    // value() is asked for the path below.
    if (!line.has("--vectors")) return usageError("test", "--vectors VEC is required");
    Ports ports = namePorts(circuit);
    // The same convention as above: only a negative result lets the command continue.
    if ((status = refusePortless("test", line.files, ports)) >= 0) return status;
    const std::string& path = line.value("--vectors");
    std::string text, error;
    if (!readVectorFile(path, text, error)) return vectorFileError("test", path, error);
    // The steps are recorded only when a waveform file is wanted. Otherwise testReport gets a null
    // pointer, steps stays empty and writeWaves returns true without using it.
    const bool wave = line.has("--vcd") || line.has("--wave");
    std::vector<WaveStep> steps;
    const TestReport report = testReport(circuit, ports, text, line.has("--sequential"), wave ? &steps : nullptr);
    // Faults found in the text end the same way as a file that cannot be read. Testing this before
    // writeWaves keeps a faulty vector file from producing any waveform file.
    if (!report.error.empty()) return vectorFileError("test", path, report.error);
    // A waveform that cannot be written gives status 1 before the report is printed, even if the
    // rows passed.
    if (!writeWaves(line, ports, steps)) return 1;
    // A lost report must not look like a pass, so a failed write gives 1 whatever the verdicts
    // were.
    if (!writeOut(report.text)) {
        std::fputs("logicpad-tool test: the report could not be written\n", stderr);
        return 1;
    }
    // Reduced to 0 or 1 because POSIX systems keep only the low eight bits of an exit status: a
    // plain 256 would arrive as 0 and read as success.
    return report.failed ? 1 : 0;
}
