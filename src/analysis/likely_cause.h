// What simple slip explains every failing row of a circuit: two outputs
// swapped, an output inverted, two inputs swapped, or the ports shifted by
// an extra switch or LED. Each candidate is tried by checking the same
// rows again with the columns of the vectors changed to match it, so a
// cause is named only when every row then passes.
#pragma once

#include <string>

#include "analysis/ports.h"
#include "analysis/vector_check.h"
#include "analysis/vectors.h"

// The search makes at most this many row checks in all, over every
// candidate (a row with inputs x counts each combination it stands for,
// each time it is checked; see CheckBudget for rows settled by the
// evaluation passes): rows whose every input is x can otherwise keep it
// going for minutes per circuit.
constexpr unsigned long long causeSearchLimit = 1ull << 24;

struct CauseSearch {
    std::string cause;     // "they all pass with L1 and L2 swapped", or empty
    bool stopped = false;  // the search reached causeSearchLimit first
};

// What simple slip, if any, makes every row pass; `outcome` is what the
// checker, made for these vectors, found with them as they are. Nothing is
// named for fewer than two failing rows: any one wrong value is
// "explained" by inverting its output, and the row itself says more.
// The vectors' columns are changed while the candidates are tried, and put
// back.
CauseSearch likelyCause(VectorChecker& checker, const Ports& ports, Vectors& vectors, const VectorOutcome& outcome);

// What a result line says of the search, in parentheses after its counts:
// the cause, that the search was stopped, or nothing.
std::string causeNote(const std::string& cause, bool stopped);
