// The texts of the truth table, the check and the vector test, made once
// for logicpad-tool, which prints them, and for the web page's exercise
// panel, which shows them: the panel's words are the tool's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/circuit_check.h"
#include "analysis/ports.h"
#include "analysis/waveform.h"
#include "circuit/circuit.h"

// The most switches a truth table takes: 2^20 rows, about 50 MB of text.
constexpr std::size_t maxTableSwitches = 20;

// Why the circuit gets no table (no switches and no LEDs, or more switches
// than a table takes, or for one with flip-flops more columns than its
// state table takes), or empty.
std::string tableRefusal(const Ports& ports);

// The whole table of a connected circuit as table prints it: the header,
// then a row per combination of switch states, counting up in binary with
// S1 the most significant; for a circuit with flip-flops its state table.
// The caller has checked tableRefusal.
std::string tableText(Circuit& circuit, const Ports& ports, bool csv);

// "(X, Y)": a place on the work area as the check names it.
std::string placeText(Point p);

// What check says of one file: a line "NAME: line N: ..." for each thing
// the loader passed over, then "NAME: (X, Y): what is there" for each
// finding, or "NAME: no warnings" when there is neither; NAME as a line
// shows a name (shownName), so that no byte of it moves the cursor.
std::string checkText(const std::string& name, const std::vector<std::string>& loader,
                      const std::vector<CheckWarning>& warnings);

// What test says of a connected circuit against the vector text: each
// failing row with what it expected and found, then "N passed, M failed",
// with the likely cause when one slip explains the failures.
struct TestReport {
    std::string error;  // why the vectors cannot be used ("line 3: ..."); nothing else is set then
    std::string text;
    int failed = 0;
};
// `sequential` as test --sequential has it (every row a step of one run);
// `waves`, when given, gets every step the check settles, and the vectors
// must then read as a sequence.
TestReport testReport(Circuit& circuit, const Ports& ports, const std::string& vectorText, bool sequential = false,
                      std::vector<WaveStep>* waves = nullptr);
