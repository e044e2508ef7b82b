/*
 * Looks for one simple slip that would explain the failing rows. Rather than rewiring the circuit,
 * it changes a copy of the vectors as the slip would, checks the circuit against the copy, and
 * reports the first change under which no row fails.
 */
#include "tool/likely_cause.h"

#include <utility>

#include "tool/vector_check.h"

namespace {

class Search {
public:
    Search(Circuit& circuit, const Ports& ports, const Vectors& vectors)
        : circuit(circuit), ports(ports), vectors(vectors) {}

    // The order decides which slip is named when several fit: output swaps, inverted outputs,
    // input swaps, an extra switch, an extra LED. With 4 inputs and 3 outputs that is up to 3 + 3
    // + 6 checks before the extra ports are tried.
    std::string run() {
        const std::size_t ins = vectors.inputs.size(), outs = vectors.outputs.size();
        for (std::size_t a = 0; a < outs; ++a)
            for (std::size_t b = a + 1; b < outs; ++b) {
                Vectors v = vectors;
                // Swaps which ports the columns name; the rows stay as they are. The words list
                // inputs first, hence ins + a in the message.
                std::swap(v.outputs[a], v.outputs[b]);
                if (passes(v)) return "with " + word(ins + a) + " and " + word(ins + b) + " swapped";
            }
        for (std::size_t a = 0; a < outs; ++a)
            if (passes(inverted(a))) return "with " + word(ins + a) + " inverted";
        for (std::size_t a = 0; a < ins; ++a)
            for (std::size_t b = a + 1; b < ins; ++b) {
                Vectors v = vectors;
                std::swap(v.inputs[a], v.inputs[b]);
                if (passes(v)) return "with " + word(a) + " and " + word(b) + " swapped";
            }
        std::string shift = extra(true);
        return shift.empty() ? extra(false) : shift;
    }

private:
    std::string word(std::size_t column) const { return vectors.words[column]; }

    bool passes(const Vectors& v) { return checkVectors(circuit, ports, v, 0).failed == 0; }

    Vectors inverted(std::size_t column) const {
        Vectors v = vectors;
        for (VectorRow& row : v.rows) {
            char& c = row.outputs[column];
            // Any other character, such as x, has no opposite and is kept.
            if (c == '0' || c == '1') c = c == '0' ? '1' : '0';
        }
        return v;
    }

    // The circuit's port at `position` taken as one too many: every column
    // on that side naming it or a later one names the next port instead.
    std::string extra(bool inputs) {
        // With 4 ports, columns naming 0, 1, 2 and position 1, the columns become 0, 2, 3.
        const std::size_t count = inputs ? ports.inputs.size() : ports.outputs.size();
        for (std::size_t position = 0; position < count; ++position) {
            Vectors v = vectors;
            bool fits = true, moved = false;
            for (std::size_t& index : inputs ? v.inputs : v.outputs) {
                if (index < position) continue;
                moved = true;
                fits = fits && ++index < count;
            }
            // A column pushed past the last port cannot be checked, and if none moved the vectors
            // are the unchanged ones.
            if (!fits || !moved || !passes(v)) continue;
            const std::string name = inputs ? inputName(position) : outputName(position);
            return "with the circuit's " + name + " left out as an extra " + (inputs ? "switch" : "LED");
        }
        return "";
    }

    Circuit& circuit;
    const Ports& ports;
    const Vectors& vectors;
};

}  // namespace

std::string likelyCause(Circuit& circuit, const Ports& ports, const Vectors& vectors, int failedRows) {
    // A single failing row is not searched for a cause.
    if (failedRows < 2) return "";
    const std::string how = Search(circuit, ports, vectors).run();
    return how.empty() ? "" : "they all pass " + how;
}
