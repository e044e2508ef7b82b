#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/evaluator.h"
#include "analysis/ports.h"
#include "analysis/row_text.h"
#include "tool/commands.h"
#include "tool/subcommand.h"

namespace {

constexpr std::size_t maxTableSwitches = 20;

const std::string tableHelp = std::string(
                                  "usage: logicpad-tool table FILE... [--csv] [--passes]\n"
                                  "Prints the truth table of the circuit that FILE... make together, loaded\n"
                                  "in order as the editor's Open loads them: a header \"S1 S2 ... | L1 L2 ...\"\n"
                                  "and one row per combination of switch states, counting up in binary with\n"
                                  "S1 the most significant. Switches S1, S2, ... and LEDs L1, L2, ... are\n"
                                  "numbered top to bottom, then left to right by their anchors; one named in\n"
                                  "the editor is shown by its name where that cannot be misread. Each row is\n"
                                  "settled by the editor's evaluation passes from the state right after\n"
                                  "loading; an LED that keeps changing is shown as ~.\n"
                                  "  --csv      separate values by commas, with no |\n"
                                  "  --passes   make every evaluation pass even where the circuit has no\n"
                                  "             loop (slower; the rows are the same)\n") +
                              "At most " + std::to_string(maxTableSwitches) +
                              " switches (exit status 2 beyond that). A circuit with no\n"
                              "switches and no LEDs (an empty file, a text that is not a circuit) is\n"
                              "refused with exit status 1. The output is a vector file for test and\n"
                              "grade as it stands.\n";
// Rows of text gathered before they are written: enough to make each write
// large, few enough to stay in the processor's cache.
constexpr int rowsPerWrite = 4096;
constexpr int blockRows = 64;

// The table's lines, made 64 at a time. A block of 64 lines starting at a
// multiple of 64 differs from the one before only in its outputs and in the
// inputs above the lowest six, so the block is kept as a template: the
// lowest six inputs are set once, the higher ones as the count reaches
// them, and each block is copied out whole with its outputs filled in.
class BlockText {
public:
    BlockText(std::size_t inputs, std::size_t outputs, bool csv) : inputs(inputs) {
        std::vector<char> in(inputs, 0), out(outputs, '0');
        std::string one;
        appendRow(one, in, out, csv);
        length = one.size();
        const std::size_t firstOutput = 2 * (inputs + (csv ? 0 : 1));
        for (std::size_t j = 0; j < outputs; ++j) outputAt.push_back(firstOutput + 2 * j);
        for (int r = 0; r < blockRows; ++r) text += one;
        for (std::size_t i = 0; i < inputs; ++i)
            if (fromLowest(i) < 6)
                for (int r = 0; r < blockRows; ++r) text[r * length + 2 * i] = char('0' + (r >> fromLowest(i) & 1));
        high.assign(inputs, '0');
    }

    std::size_t lineLength() const { return length; }

    // Writes the `rows` lines from row `base` to `out`, which has room.
    void write(unsigned long base, int rows, const std::vector<uint64_t>& lit, const std::vector<uint64_t>& swinging,
               char* out) {
        for (std::size_t i = 0; i < inputs; ++i) {
            if (fromLowest(i) < 6) continue;
            const char v = char('0' + (base >> fromLowest(i) & 1));
            if (v == high[i]) continue;
            high[i] = v;
            for (int r = 0; r < blockRows; ++r) text[r * length + 2 * i] = v;
        }
        std::memcpy(out, text.data(), std::size_t(rows) * length);
        for (std::size_t j = 0; j < outputAt.size(); ++j) {
            char* at = out + outputAt[j];
            const uint64_t on = lit[j], odd = swinging[j];
            for (int r = 0; r < rows; ++r, at += length) *at = (odd >> r & 1) ? '~' : char('0' + (on >> r & 1));
        }
    }

private:
    std::size_t fromLowest(std::size_t i) const { return inputs - 1 - i; }

    std::size_t inputs, length = 0;
    std::string text;  // blockRows lines
    std::vector<std::size_t> outputAt;
    std::vector<char> high;  // the value now in the template per input
};

}  // namespace

int tableCommand(const Args& args) {
    CommandLine line;
    Circuit circuit;
    int status =
        startSubcommand("table", tableHelp.c_str(), args, OptionTable{{"--csv", "--passes"}, {}}, line, circuit);
    if (status >= 0) return status;
    const bool csv = line.has("--csv");
    Ports ports = namePorts(circuit);
    if ((status = refusePortless("table", line.files, ports)) >= 0) return status;
    const std::size_t n = ports.inputs.size();
    if (n > maxTableSwitches) {
        std::fprintf(stderr, "logicpad-tool table: the circuit has %zu switches; a table takes at most %zu\n", n,
                     maxTableSwitches);
        return 2;
    }
    RowEvaluator evaluator(circuit, ports, line.has("--passes"));
    BlockText blocks(n, ports.outputs.size(), csv);
    bool written = writeOut(headerText(ports, csv) + "\n");
    std::vector<char> buffer(std::size_t(rowsPerWrite) * blocks.lineLength());
    std::size_t filled = 0;
    std::vector<uint64_t> inputs(n), lit, swinging;
    const unsigned long total = 1ul << n;
    for (unsigned long base = 0; base < total; base += blockRows) {
        const int rows = int(total - base < blockRows ? total - base : blockRows);
        for (std::size_t i = 0; i < n; ++i) inputs[i] = countingInputWord(base, n - 1 - i);
        evaluator.rows(inputs, rows, lit, swinging);
        blocks.write(base, rows, lit, swinging, buffer.data() + filled);
        filled += std::size_t(rows) * blocks.lineLength();
        if (filled == buffer.size()) {
            written = writeOut(buffer.data(), filled) && written;
            filled = 0;
        }
    }
    written = writeOut(buffer.data(), filled) && written;
    if (!written) {
        std::fputs("logicpad-tool table: the table could not be written\n", stderr);
        return 1;
    }
    return 0;
}
