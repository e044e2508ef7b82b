/*
 * Prints a circuit's truth table, or its state table when it has flip-flops. After the shared
 * start-up and the refusals, the rows are worked out in blocks of up to 64, with one bit of a
 * 64-bit word for each row. Input words go to the evaluator, its result words are turned into text
 * in a buffer, and the buffer is written straight to the descriptor whenever it is full. The
 * header takes the way through stdio, so it must be flushed before the first of those direct
 * writes.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/evaluator.h"
#include "analysis/ports.h"
#include "analysis/reports.h"
#include "analysis/row_text.h"
#include "analysis/state_table.h"
#include "analysis/table_text.h"
#include "tool/commands.h"
#include "tool/output.h"
#include "tool/subcommand.h"

namespace {

const std::string tableHelp = std::string(
                                  "usage: logicpad-tool table FILE... [--csv] [--passes]\n"
                                  "Prints the truth table of the circuit that FILE... make together, loaded\n"
                                  "in order as the editor's Open loads them: a header \"S1 S2 ... | L1 L2 ...\"\n"
                                  "and one row per combination of switch states, counting up in binary with\n"
                                  "S1 the most significant. Switches S1, S2, ... and LEDs L1, L2, ... are\n"
                                  "numbered top to bottom, then left to right by their anchors; one named in\n"
                                  "the editor is shown by its name where that cannot be misread. A clock\n"
                                  "counts as a switch; a display as seven LEDs, its segments a to g, named\n"
                                  "Ha to Hg for a display named H. Each row is settled by the editor's\n"
                                  "evaluation passes from the state right after loading; an LED that keeps\n"
                                  "changing is shown as ~.\n"
                                  "  --csv      separate values by commas, with no |\n"
                                  "  --passes   make every evaluation pass even where the circuit has no\n"
                                  "             loop (slower; the rows are the same)\n") +
                              "At most " + std::to_string(maxTableSwitches) +
                              " switches (exit status 2 beyond that). A circuit with no\n"
                              "switches and no LEDs (an empty file, a text that is not a circuit) is\n"
                              "refused with exit status 1. The output is a vector file for test and\n"
                              "grade as it stands.\n"
                              "A circuit with flip-flops gets its state table instead: for every\n"
                              "combination of its switches (clocks aside) and of its present state,\n"
                              "each flip-flop's Q as FF1, FF2, ... in the order they were placed, the\n"
                              "next state (FF1+, ...) and the LEDs after one pulse of every clock, each\n"
                              "row from the state after loading with the present state put in. At most\n" +
                              std::to_string(maxStateTableColumns) + " switches and flip-flops together.\n";
// One row for each bit of the uint64_t words that carry inputs and results.
constexpr int blockRows = 64;
// Rows of text gathered before they are written: a sixteenth of the
// table, from a quarter of a megabyte to a megabyte, whole blocks of 64
// rows. Each write(2) is large and the buffer stays in the processor's
// cache; a small table does not pay for faulting in pages it never fills
// (measured: 256 KiB the fastest for 16 switches, 1 MiB for 20).
std::size_t bufferBytes(std::size_t tableBytes, std::size_t blockBytes) {
    // A table of 2 MiB would get 128 KiB and is raised to 256 KiB; one of 8 MiB gets 512 KiB; from
    // 16 MiB on it stays at 1 MiB.
    const std::size_t wanted = std::min(std::max(tableBytes / 16, std::size_t(1) << 18), std::size_t(1) << 20);
    // Rounded down to whole blocks, but at least one. With blocks of 640 bytes, 262144 becomes 409
    // blocks, or 261760 bytes.
    return std::max<std::size_t>(1, wanted / blockBytes) * blockBytes;
}

// All of it to standard output, however the system splits the writes.
bool writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        // A signal that came before anything was written is no error; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // A write of nothing counts as failure too, so the loop cannot turn for ever.
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Bit r of the word for the input `fromLowest` places above the lowest, in
// the 64 rows from `base` (a multiple of 64).
uint64_t inputWord(unsigned long base, std::size_t fromLowest) {
    // The lowest six inputs change within a block, as 2^6 is 64, and their pattern is the same in
    // every block.
    if (fromLowest < 6) return countingLanes(int(fromLowest));
    // Higher inputs hold one value for the whole block. With base 64, place 6 gives all ones and
    // place 7 gives zero.
    return (base >> fromLowest & 1) ? ~uint64_t(0) : 0;
}

// Returns the command's exit status: 2 when the table would be too wide, 1 when it could not be
// written.
int stateTable(Circuit& circuit, const Ports& ports, bool csv) {
    if (const std::string why = stateTableTooWide(ports); !why.empty()) {
        std::fprintf(stderr, "logicpad-tool table: %s\n", why.c_str());
        return 2;
    }
    if (!writeOut(stateTableText(circuit, ports, csv))) {
        std::fputs("logicpad-tool table: the table could not be written\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int tableCommand(const Args& args) {
    CommandLine line;
    Circuit circuit;
    int status =
        startSubcommand("table", tableHelp.c_str(), args, OptionTable{{"--csv", "--passes"}, {}}, line, circuit);
    // Zero counts as an end too, as after --help; only a negative status goes on.
    if (status >= 0) return status;
    const bool csv = line.has("--csv");
    Ports ports = namePorts(circuit);
    if ((status = refusePortless("table", line.files, ports)) >= 0) return status;
    // This comes before the check on the number of switches, because the state table has a limit
    // of its own.
    if (!ports.flipFlops.empty()) return stateTable(circuit, ports, csv);
    const std::size_t n = ports.inputs.size();
    if (n > maxTableSwitches) {
        std::fprintf(stderr, "logicpad-tool table: %s\n", tableRefusal(ports).c_str());
        return 2;
    }
    RowEvaluator evaluator(circuit, ports, line.has("--passes"));
    TableText blocks(n, ports.outputs.size(), csv);
    // The header through standard output's buffer, flushed, before the rows
    // go to the descriptor directly.
    bool written = writeOut(headerText(ports, csv) + "\n");
    // With no switches this is 1, so a circuit of LEDs alone still gets its single row. The check
    // on `n` above keeps the shift in bounds.
    const unsigned long total = 1ul << n;
    // Left uninitialised: every byte is written before it is sent.
    const std::size_t bufferSize = bufferBytes(total * blocks.lineLength(), blockRows * blocks.lineLength());
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    std::size_t filled = 0;
    std::vector<uint64_t> inputs(n), lit, swinging;
    for (unsigned long base = 0; base < total; base += blockRows) {
        // Only a table of fewer than 64 rows has a short block, since `total` is a power of two: 3
        // switches give one block of 8 rows, 7 switches two blocks of 64.
        const int rows = int(total - base < blockRows ? total - base : blockRows);
        // S1 is inputs[0] and the most significant, so it lies n - 1 places above the lowest.
        for (std::size_t i = 0; i < n; ++i) inputs[i] = inputWord(base, n - 1 - i);
        evaluator.rows(inputs, rows, lit, swinging);
        blocks.write(base, rows, lit, swinging, buffer.get() + filled);
        filled += std::size_t(rows) * blocks.lineLength();
        // Equality is enough, because the buffer holds a whole number of full blocks and `filled`
        // grows by one at a time.
        if (filled == bufferSize) {
            // After a failed write `written` stays false, and no later rows are sent.
            written = written && writeAll(buffer.get(), filled);
            filled = 0;
        }
    }
    // Sends what the last full buffer left over; with nothing left, writeAll succeeds without a
    // write.
    written = written && writeAll(buffer.get(), filled);
    if (!written) {
        std::fputs("logicpad-tool table: the table could not be written\n", stderr);
        return 1;
    }
    return 0;
}
