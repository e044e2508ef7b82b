/*
 * Makes each row of the state table as a separate run of one SequenceRunner: the row number is
 * split into switch levels and present state, the state is loaded, one row with every clock pulsed
 * is run, and the flip-flops are read back as the next state. The runner works on the circuit's
 * own elements, so their values are overwritten.
 */
#include "analysis/state_table.h"

#include "analysis/row_text.h"
#include "analysis/sequence.h"
#include "circuit/circuit.h"

namespace {

// The switches that are columns: every input but the clocks, which the
// table pulses.
std::vector<std::size_t> switchColumns(const Ports& ports) {
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < ports.inputs.size(); ++i)
        if (!ports.inputs[i]->kind().isClock()) columns.push_back(i);
    return columns;
}

}  // namespace

std::string stateTableTooWide(const Ports& ports) {
    const std::size_t columns = switchColumns(ports).size() + ports.flipFlops.size();
    if (columns <= maxStateTableColumns) return "";
    return "the circuit has " + std::to_string(columns) +
           " switches and flip-flops (clocks aside); a state table takes at most " +
           std::to_string(maxStateTableColumns);
}

std::string stateTableText(Circuit& circuit, const Ports& ports, bool csv) {
    const std::vector<std::size_t> columns = switchColumns(ports);
    const std::size_t states = ports.flipFlops.size(), width = columns.size() + states;
    std::vector<std::string> left, right;
    for (std::size_t i : columns) left.push_back(ports.inputLabels[i]);
    for (const std::string& q : ports.stateLabels) {
        left.push_back(q);
        right.push_back(q + "+");
    }
    right.insert(right.end(), ports.outputLabels.begin(), ports.outputLabels.end());
    std::string text = labelsLine(left, right, csv) + "\n";

    SequenceRunner runner(circuit, ports);
    // Every input starts as a pulse and only the switch columns are overwritten below, so the
    // clocks keep theirs in every row.
    std::string levels(ports.inputs.size(), pulseValue), present(states, '0');
    std::vector<char> values(width), next, outputs;
    for (unsigned long row = 0; row < (1ul << width); ++row) {
        // Column 0 takes the highest bit. With one switch and two flip-flops, row 5 is 101: switch
        // 1, FF1 0, FF2 1.
        for (std::size_t c = 0; c < width; ++c) values[c] = char(row >> (width - 1 - c) & 1);
        for (std::size_t c = 0; c < columns.size(); ++c) levels[columns[c]] = char('0' + values[c]);
        for (std::size_t q = 0; q < states; ++q) present[q] = char('0' + values[columns.size() + q]);
        // Loading the state must come before the row, since it clears what the previous row left
        // and settles with every input at 0.
        runner.restartAt(present);
        runner.row(levels, outputs);
        const std::string after = runner.state();
        next.assign(after.begin(), after.end());
        next.insert(next.end(), outputs.begin(), outputs.end());
        appendRow(text, values, next, csv);
    }
    return text;
}
