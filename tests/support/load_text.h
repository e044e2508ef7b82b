// Reading circuit text in a test: the program's own loader on a stream over
// the text, into a circuit the test owns.
#pragma once

#include <cstdio>
#include <string>

#include "circuit/circuit_text.h"

inline LoadReport loadText(std::string text, Circuit& circuit) {
    LoadReport report;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    readCircuit(in, circuit, report);
    std::fclose(in);
    return report;
}
