#include <cstdio>

#include "main/editor.h"

#include "tool/commands.h"
#include "tool/evaluator.h"
#include "tool/ports.h"
#include "tool/row_text.h"
#include "tool/subcommand.h"

namespace {

const char* tableHelp =
    "usage: logicpad-tool table FILE... [--csv] [--passes]\n"
    "Prints the truth table of the circuit that FILE... make together, loaded\n"
    "in order as the editor's Open loads them: a header \"S1 S2 ... | L1 L2 ...\"\n"
    "and one row per combination of switch states, counting up in binary with\n"
    "S1 the most significant. Switches S1, S2, ... and LEDs L1, L2, ... are\n"
    "numbered top to bottom, then left to right by their anchors. Each row is\n"
    "settled by the editor's evaluation passes from the state right after\n"
    "loading; an LED that keeps changing is shown as ~.\n"
    "  --csv      separate values by commas, with no |\n"
    "  --passes   make every evaluation pass even where the circuit has no\n"
    "             loop (slower; the rows are the same)\n"
    "At most 20 switches (exit status 2 beyond that).\n";

constexpr std::size_t maxTableSwitches = 20;
constexpr std::size_t flushAt = 1 << 20;

// One line of the table as a template whose value characters are filled in
// row by row.
class RowLine {
public:
    RowLine(std::size_t inputs, std::size_t outputs, bool csv) {
        std::vector<char> in(inputs, 0), out(outputs, '0');
        appendRow(text, in, out, csv);
        for (std::size_t i = 0; i < inputs; ++i) inputAt.push_back(2 * i);
        const std::size_t first = 2 * (inputs + (csv ? 0 : 1));
        for (std::size_t j = 0; j < outputs; ++j) outputAt.push_back(first + 2 * j);
    }

    void fill(unsigned long row, int bit, const std::vector<uint64_t>& lit, const std::vector<uint64_t>& swinging) {
        const std::size_t n = inputAt.size();
        for (std::size_t i = 0; i < n; ++i) text[inputAt[i]] = char('0' + ((row >> (n - 1 - i)) & 1));
        for (std::size_t j = 0; j < outputAt.size(); ++j)
            text[outputAt[j]] = (swinging[j] >> bit & 1) ? '~' : char('0' + (lit[j] >> bit & 1));
    }

    const std::string& line() const { return text; }

private:
    std::string text;
    std::vector<std::size_t> inputAt, outputAt;
};

// Bit r of the word for S(i+1) in the 64 rows from `base` (a multiple of 64).
uint64_t inputWord(unsigned long base, std::size_t fromLowest) {
    if (fromLowest >= 6) return (base >> fromLowest & 1) ? ~uint64_t(0) : 0;
    uint64_t w = 0;
    for (int r = 0; r < 64; ++r)
        if (r >> fromLowest & 1) w |= uint64_t(1) << r;
    return w;
}

}  // namespace

int tableCommand(const Args& args) {
    CommandLine line;
    int status = startSubcommand("table", tableHelp, args, OptionTable{{"--csv", "--passes"}, {}}, line);
    if (status >= 0) return status;
    const bool csv = line.has("--csv");
    const Editor& ed = editor();
    Ports ports = namePorts(ed);
    if ((status = refusePortless("table", line.files, ports)) >= 0) return status;
    const std::size_t n = ports.inputs.size();
    if (n > maxTableSwitches) {
        std::fprintf(stderr, "logicpad-tool table: the circuit has %zu switches; a table takes at most %zu\n", n,
                     maxTableSwitches);
        return 2;
    }
    RowEvaluator evaluator(ed, ports, line.has("--passes"));
    RowLine rowLine(n, ports.outputs.size(), csv);
    std::string out = headerText(ports, csv) + "\n";
    std::vector<uint64_t> inputs(n), lit, swinging;
    bool written = true;
    const unsigned long total = 1ul << n;
    for (unsigned long base = 0; base < total; base += 64) {
        const int rows = int(total - base < 64 ? total - base : 64);
        for (std::size_t i = 0; i < n; ++i) inputs[i] = inputWord(base, n - 1 - i);
        evaluator.rows(inputs, rows, lit, swinging);
        for (int r = 0; r < rows; ++r) {
            rowLine.fill(base + unsigned(r), r, lit, swinging);
            out += rowLine.line();
        }
        if (out.size() >= flushAt) {
            written = writeOut(out) && written;
            out.clear();
        }
    }
    written = writeOut(out) && written;
    if (!written) {
        std::fputs("logicpad-tool table: the table could not be written\n", stderr);
        return 1;
    }
    return 0;
}
