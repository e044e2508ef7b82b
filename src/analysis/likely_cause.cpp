#include "analysis/likely_cause.h"

#include <utility>

#include "analysis/vector_check.h"

namespace {

// The candidates change the columns of the vectors in place and put them
// back, or have the checker take an output the other way round, so nothing
// is copied, and all are checked by the checker that checked the rows.
class Search {
public:
    Search(VectorChecker& checker, const Ports& ports, Vectors& vectors, const std::vector<std::size_t>& failing)
        : ports(ports), v(vectors), checker(checker), failing(failing) {
        budget.left = causeSearchLimit;
    }

    bool stopped() const { return budget.ranOut; }

    std::string run() {
        const std::size_t ins = v.inputs.size(), outs = v.outputs.size();
        for (std::size_t a = 0; a < outs; ++a)
            for (std::size_t b = a + 1; b < outs; ++b)
                if (passesSwapped(v.outputs, a, b))
                    return "with " + word(ins + a) + " and " + word(ins + b) + " swapped";
        for (std::size_t a = 0; a < outs; ++a)
            if (passesInverted(a)) return "with " + word(ins + a) + " inverted";
        for (std::size_t a = 0; a < ins; ++a)
            for (std::size_t b = a + 1; b < ins; ++b)
                if (passesSwapped(v.inputs, a, b)) return "with " + word(a) + " and " + word(b) + " swapped";
        std::string shift = extra(true);
        return shift.empty() ? extra(false) : shift;
    }

private:
    std::string word(std::size_t column) const { return v.words[column]; }

    // The rows that failed first: most candidates fail one of them at once.
    // Once the budget is spent no candidate passes, so the search ends with
    // none named.
    bool passes() { return !budget.ranOut && checker.everyRowPasses(failing, budget); }

    bool passesSwapped(std::vector<std::size_t>& columns, std::size_t a, std::size_t b) {
        std::swap(columns[a], columns[b]);
        const bool ok = passes();
        std::swap(columns[a], columns[b]);
        return ok;
    }

    bool passesInverted(std::size_t column) {
        checker.invertOutput(column);
        const bool ok = passes();
        checker.invertOutput(column);
        return ok;
    }

    // The circuit's port at `position` taken as one too many: every column
    // on that side naming it or a later one names the next port instead.
    std::string extra(bool inputs) {
        const std::size_t count = inputs ? ports.inputs.size() : ports.outputs.size();
        std::vector<std::size_t>& columns = inputs ? v.inputs : v.outputs;
        const std::vector<std::size_t> kept = columns;
        for (std::size_t position = 0; position < count; ++position) {
            bool fits = true, moved = false;
            for (std::size_t& index : columns) {
                if (index < position) continue;
                moved = true;
                fits = fits && ++index < count;
            }
            const bool ok = fits && moved && passes();
            columns = kept;
            if (!ok) continue;
            const std::string name = inputs ? inputName(position) : outputName(position);
            return "with the circuit's " + name + " left out as an extra " + (inputs ? "switch" : "LED");
        }
        return "";
    }

    const Ports& ports;
    Vectors& v;
    VectorChecker& checker;
    const std::vector<std::size_t>& failing;
    CheckBudget budget;
};

}  // namespace

CauseSearch likelyCause(VectorChecker& checker, const Ports& ports, Vectors& vectors, const VectorOutcome& outcome) {
    CauseSearch result;
    if (outcome.failed < 2) return result;
    Search search(checker, ports, vectors, outcome.failing);
    const std::string how = search.run();
    result.stopped = search.stopped();
    if (!how.empty()) result.cause = "they all pass " + how;
    return result;
}

std::string causeNote(const std::string& cause, bool stopped) {
    if (!stopped) return cause;
    return "no likely cause: the search was stopped at its limit of " + std::to_string(causeSearchLimit) +
           " row checks";
}
