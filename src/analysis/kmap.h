// The Karnaugh map of a function as text: rows and columns in Gray-code
// order (00, 01, 11, 10) with the variables named on the edges, the row
// variables the first of the map's and the column variables the rest, and
// beneath it the groups of the minimal covers with the cells each takes.
// Five inputs are two maps of four side by side, one for each value of the
// first variable; six are four, for the first two in Gray-code order.
#pragma once

#include <string>

#include "analysis/minimise.h"

constexpr int minKmapInputs = 1;
constexpr int maxKmapInputs = 6;

// The map of `f` (minKmapInputs to maxKmapInputs inputs), then the groups
// of `ones`, a cover of its ones, and of `zeros`, a cover of its zeros.
std::string kmapText(const LogicFunction& f, const Cover& ones, const Cover& zeros);
