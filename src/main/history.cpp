#include "main/history.h"

#include <cstdio>
#include <utility>

#include "main/circuit_text.h"

void History::start(const Circuit& circuit) {
    states.assign(1, circuitRecords(circuit));
    at = 0;
}

bool History::note(const Circuit& circuit) {
    std::string now = circuitRecords(circuit);
    if (now == states[at]) return false;
    states.resize(at + 1);
    states.push_back(std::move(now));
    if (states.size() > undoSteps + 1) states.pop_front();
    at = states.size() - 1;
    return true;
}

bool History::undo(Circuit& circuit) { return at > 0 && moveTo(at - 1, circuit); }

bool History::redo(Circuit& circuit) { return at + 1 < states.size() && moveTo(at + 1, circuit); }

bool History::moveTo(std::size_t to, Circuit& circuit) {
    Circuit earlier;
    if (!circuitFromRecords(states[to], earlier)) return false;
    circuit = std::move(earlier);
    at = to;
    return true;
}

std::size_t History::bytes() const {
    std::size_t n = 0;
    for (const std::string& s : states) n += s.capacity();
    return n;
}

bool circuitFromRecords(const std::string& records, Circuit& circuit) {
    circuit.release();
    if (records.empty()) return true;
    std::FILE* in = fmemopen(const_cast<char*>(records.data()), records.size(), "r");
    if (!in) return false;
    LoadReport report;
    readCircuit(in, circuit, report);
    std::fclose(in);
    return true;
}
