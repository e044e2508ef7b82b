#include <cerrno>
#include <cstdio>
#include <cstring>

#include "main/editor.h"
#include "tool/commands.h"
#include "tool/evaluator.h"
#include "tool/ports.h"
#include "tool/row_text.h"
#include "tool/subcommand.h"
#include "tool/vectors.h"

namespace {

const char* testHelp =
    "usage: logicpad-tool test FILE... --vectors VEC\n"
    "Checks the circuit against the test vectors in VEC: a header line naming\n"
    "inputs and outputs as table names them (any subset, any order, | between\n"
    "inputs and outputs), then one row per line of 0, 1 or x. An input x\n"
    "stands for both values, an output x is not checked; switches the header\n"
    "does not name stay off, as a loaded switch is. # starts a comment.\n"
    "Prints each failing row with the expected and found values, then\n"
    "\"N passed, M failed\" (counting VEC rows) on the last line.\n"
    "Exit status: 0 when none failed, 1 otherwise, 2 when VEC cannot be read.\n";

// An input x stands for both values; more than this many in one row would
// take too long to be what anyone meant.
constexpr std::size_t maxOpenInputs = 20;

bool readWhole(const std::string& path, std::string& text) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    const bool ok = !std::ferror(in);
    const int saved = errno;
    std::fclose(in);
    errno = saved;
    return ok;
}

class VectorCheck {
public:
    VectorCheck(const Editor& ed, const Ports& ports, const Vectors& vectors)
        : ports(ports), vectors(vectors), evaluator(ed, ports) {}

    // Checks one row, writing each failing combination to `report`.
    bool passes(const VectorRow& row, std::string& report) {
        std::vector<std::size_t> open;
        for (std::size_t c = 0; c < row.inputs.size(); ++c)
            if (row.inputs[c] == 'x') open.push_back(c);
        std::vector<char> inputs(ports.inputs.size(), 0), outputs;
        bool ok = true;
        for (unsigned long combo = 0; combo < (1ul << open.size()); ++combo) {
            std::string given = row.inputs;
            for (std::size_t k = 0; k < open.size(); ++k)
                given[open[k]] = char('0' + ((combo >> (open.size() - 1 - k)) & 1));
            for (std::size_t c = 0; c < given.size(); ++c) inputs[vectors.inputs[c]] = char(given[c] - '0');
            evaluator.row(inputs, outputs);
            if (matches(row.outputs, outputs)) continue;
            ok = false;
            report += failure(row, given, outputs);
        }
        return ok;
    }

private:
    bool matches(const std::string& expected, const std::vector<char>& found) const {
        for (std::size_t c = 0; c < expected.size(); ++c)
            if (expected[c] != 'x' && expected[c] != found[vectors.outputs[c]]) return false;
        return true;
    }

    std::string failure(const VectorRow& row, const std::string& given, const std::vector<char>& found) const {
        std::string s = "line " + std::to_string(row.line) + ":";
        for (std::size_t c = 0; c < given.size(); ++c) s += " " + inputName(vectors.inputs[c]) + "=" + given[c];
        s += " expected";
        for (std::size_t c = 0; c < row.outputs.size(); ++c)
            s += " " + outputName(vectors.outputs[c]) + "=" + row.outputs[c];
        s += " found";
        for (std::size_t c = 0; c < row.outputs.size(); ++c)
            s += " " + outputName(vectors.outputs[c]) + "=" + found[vectors.outputs[c]];
        return s + "\n";
    }

    const Ports& ports;
    const Vectors& vectors;
    RowEvaluator evaluator;
};

int vectorError(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "logicpad-tool test: %s: %s\n", path.c_str(), why.c_str());
    return 2;
}

}  // namespace

int testCommand(const Args& args) {
    CommandLine line;
    int status = startSubcommand("test", testHelp, args, OptionTable{{}, {"--vectors"}}, line);
    if (status >= 0) return status;
    if (!line.has("--vectors")) return usageError("test", "--vectors VEC is required");
    const std::string& path = line.value("--vectors");
    std::string text, error;
    if (!readWhole(path, text)) return vectorError(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    const Editor& ed = editor();
    Ports ports = namePorts(ed);
    Vectors vectors;
    if (!parseVectors(text, ports.inputs.size(), ports.outputs.size(), vectors, error)) return vectorError(path, error);
    for (const VectorRow& row : vectors.rows) {
        std::size_t open = 0;
        for (char c : row.inputs) open += c == 'x';
        if (open > maxOpenInputs)
            return vectorError(path, "line " + std::to_string(row.line) + ": more than " +
                                         std::to_string(maxOpenInputs) + " inputs are x");
    }
    VectorCheck check(ed, ports, vectors);
    std::string report;
    int passed = 0, failed = 0;
    for (const VectorRow& row : vectors.rows) (check.passes(row, report) ? passed : failed) += 1;
    report += std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n";
    if (!writeOut(report)) {
        std::fputs("logicpad-tool test: the report could not be written\n", stderr);
        return 1;
    }
    return failed ? 1 : 0;
}
