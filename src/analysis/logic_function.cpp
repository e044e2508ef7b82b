/*
 * Builds the truth table of each output, either by running a circuit over every combination of its
 * switches or from the rows of a vector file. Both number a cell with the first input as its
 * highest bit, so A=1 B=0 is cell 2, and both check their limits before allocating cells. A
 * refusal returns an empty list and leaves the reason in `refusal`. A circuit's cells start at
 * zero and become one where the LED is lit; a file's start as don't-care, by which VectorCells
 * knows a cell that no row has set.
 */
#include "analysis/logic_function.h"

#include "analysis/circuit_check.h"
#include "analysis/dependency_order.h"
#include "analysis/evaluator.h"

namespace {

// Why an LED's function is not a plain function of the switches, or empty.
std::string stateRefusal(const Ports& ports) {
    const DependencyOrder order = dependencyOrder(ports);
    if (order.loopElement)
        return "an LED depends on a feedback loop through " + describeElement(*order.loopElement) +
               ": its value depends on what came before, not on the switches alone";
    // A switch or a clock is an input like any other; a flip-flop is not.
    for (const Gate* g : order.elements)
        if (g->kind().role != Role::input && g->kind().computes == Computes::holdsState)
            return "an LED depends on " + describeElement(*g) +
                   ", which holds a state: its value depends on what came before, not on the switches alone";
    return "";
}

std::string tooManyInputs(std::size_t inputs, const char* what) {
    return std::string("the ") + what + " has " + std::to_string(inputs) + " inputs; at most " +
           std::to_string(maxFunctionInputs) + " are taken";
}

// The most rows that rows with inputs x may stand for together: past this a
// vector file is something else named by mistake.
constexpr uint64_t maxExpandedRows = uint64_t(1) << 24;
// The most cells the functions of one file hold together: sixteen inputs
// of 256 outputs.
constexpr std::size_t maxCells = std::size_t(1) << 24;

class VectorCells {
public:
    // Expects one function per output in `out`, its cells already sized and set to don't-care.
    VectorCells(const Vectors& v, std::vector<LogicFunction>& out) : vectors(v), functions(out) {}

    // Sets the cells of one row, every input x standing for both values.
    std::string row(const VectorRow& r) {
        const int n = int(r.inputs.size());
        // Masks over the cell number: `fixed` has the inputs that are 1, `free` those that are x,
        // and a 0 is in neither. Row 1x0 gives fixed = 4 and free = 2.
        uint32_t fixed = 0, free = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t bit = uint32_t(1) << (n - 1 - i);
            if (r.inputs[std::size_t(i)] == 'x') free |= bit;
            if (r.inputs[std::size_t(i)] == '1') fixed |= bit;
        }
        // Steps down through every subset of `free`, the mask clearing the bits that the
        // subtraction borrows through. For 1x0, s is 2 and then 0, which sets cells 6 and 4. It
        // has to end at s = 0, as the next step would wrap round to `free`; a row without x runs
        // once.
        for (uint32_t s = free;; s = (s - 1) & free) {
            const std::string why = cell(r, fixed | s);
            if (!why.empty() || s == 0) return why;
        }
    }

private:
    std::string cell(const VectorRow& r, uint32_t at) {
        for (std::size_t j = 0; j < functions.size(); ++j) {
            const char v = r.outputs[j];
            if (v == 'x') continue;
            const std::string& name = vectors.words[vectors.inputs.size() + j];
            if (v == '~') return "line " + std::to_string(r.line) + ": " + name + " is ~, which no expression gives";
            Cell& c = functions[j].cells[at];
            const Cell wanted = v == '1' ? Cell::one : Cell::zero;
            // Rows may overlap as long as they agree; only a cell that already holds the opposite
            // value is refused.
            if (c != Cell::dontCare && c != wanted)
                return "lines " + std::to_string(lineThatSet(j, at)) + " and " + std::to_string(r.line) + " give " +
                       name + " different values for " + inputsText(at);
            c = wanted;
        }
        return "";
    }

    // The first row that gave output j a value in the cell: looked for only
    // when two rows disagree, rather than kept for every cell.
    int lineThatSet(std::size_t j, uint32_t at) const {
        const int n = int(vectors.inputs.size());
        for (const VectorRow& r : vectors.rows) {
            // Rows giving x set nothing and are passed over. Those before the clash agree on the
            // cell, so the first that covers it with a 0 or 1 is the one that set it.
            bool holds = r.outputs[j] == '0' || r.outputs[j] == '1';
            for (int i = 0; i < n && holds; ++i) {
                const char v = r.inputs[std::size_t(i)];
                holds = v == 'x' || v - '0' == int(at >> (n - 1 - i) & 1);
            }
            if (holds) return r.line;
        }
        return 0;
    }

    std::string inputsText(uint32_t at) const {
        std::string out;
        const std::size_t n = vectors.inputs.size();
        for (std::size_t i = 0; i < n; ++i)
            out += (i ? " " : "") + vectors.words[i] + "=" + char('0' + (at >> (n - 1 - i) & 1));
        return out;
    }

    const Vectors& vectors;
    std::vector<LogicFunction>& functions;
};

}  // namespace

std::vector<LogicFunction> circuitFunctions(Circuit& circuit, const Ports& ports, std::string& refusal) {
    const std::size_t n = ports.inputs.size();
    refusal = ports.outputs.empty() ? "the circuit has no LEDs" : stateRefusal(ports);
    if (refusal.empty() && n > std::size_t(maxFunctionInputs)) refusal = tooManyInputs(n, "circuit");
    if (!refusal.empty()) return {};
    std::vector<LogicFunction> out(ports.outputs.size());
    for (std::size_t j = 0; j < out.size(); ++j) {
        out[j].inputNames = ports.inputLabels;
        out[j].name = ports.outputLabels[j];
        out[j].cells.assign(std::size_t(1) << n, Cell::zero);
    }
    RowEvaluator evaluator(circuit, ports);
    std::vector<uint64_t> inputs(n), lit, swinging;
    const unsigned long total = 1ul << n;
    for (unsigned long base = 0; base < total; base += 64) {
        // Rows go 64 at a time, one bit of a word for each; three inputs make a single batch of 8.
        const int rows = int(total - base < 64 ? total - base : 64);
        // The first input follows bit n - 1 of the row number, so that row base + r is also cell
        // base + r.
        for (std::size_t i = 0; i < n; ++i) inputs[i] = countingInputWord(base, n - 1 - i);
        evaluator.rows(inputs, rows, lit, swinging);
        for (std::size_t j = 0; j < out.size(); ++j)
            for (int r = 0; r < rows; ++r)
                if (lit[j] >> r & 1) out[j].cells[base + unsigned(r)] = Cell::one;
    }
    return out;
}

std::vector<LogicFunction> vectorFunctions(const Vectors& vectors, std::string& refusal) {
    const std::size_t n = vectors.inputs.size();
    // The order of the tests matters: the number of inputs is limited before the number of outputs
    // is shifted by it.
    refusal = "";
    if (vectors.sidesOpen)
        refusal = "the header does not say which ports are inputs: put | between the inputs and the outputs";
    else if (vectors.outputs.empty())
        refusal = "the header names no output";
    else if (n > std::size_t(maxFunctionInputs))
        refusal = tooManyInputs(n, "vector file");
    else if (vectors.outputs.size() << n > maxCells)
        refusal = "its " + std::to_string(vectors.outputs.size()) + " outputs of " + std::to_string(n) +
                  " inputs are more than " + std::to_string(maxCells) + " cells in all";
    if (!refusal.empty()) return {};
    // Each x doubles what a row stands for (1xx is 4 rows), so the work is totalled and limited
    // before any cell is set.
    uint64_t expanded = 0;
    for (const VectorRow& r : vectors.rows) {
        int free = 0;
        for (char c : r.inputs) free += c == 'x';
        expanded += uint64_t(1) << free;
    }
    if (expanded > maxExpandedRows) {
        refusal = "its rows with inputs x stand for " + std::to_string(expanded) + " rows; at most " +
                  std::to_string(maxExpandedRows) + " are taken";
        return {};
    }
    std::vector<LogicFunction> out(vectors.outputs.size());
    for (std::size_t j = 0; j < out.size(); ++j) {
        out[j].inputNames.assign(vectors.words.begin(), vectors.words.begin() + long(n));
        out[j].name = vectors.words[n + j];
        out[j].cells.assign(std::size_t(1) << n, Cell::dontCare);
    }
    VectorCells cells(vectors, out);
    // The first row refused ends the reading, and the cells filled so far are dropped with `out`.
    for (const VectorRow& r : vectors.rows)
        if (!(refusal = cells.row(r)).empty()) return {};
    return out;
}
