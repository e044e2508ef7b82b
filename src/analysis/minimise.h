// Minimal forms of a logic function: a sum of products covering its ones, or
// a product of sums, which is a sum of products covering its zeros read the
// other way round. "Minimal" is fewest terms, then fewest literals; the
// don't-cares may be covered or not, whichever makes the form smaller.
//
// Up to 12 inputs the form is exact: every prime implicant is found (on the
// table of all 3^n cubes), the essential ones are taken, and the rest is an
// exact search of covers, branch and bound with the usual reductions (a row
// that another row's columns include is dropped, a column that another no
// dearer column includes is dropped) and lower bounds from rows that share
// no column and, where those cannot cut a branch short, from a Lagrangian
// relaxation of the cover. Among forms that are equally small the search keeps the first
// it meets: it takes the essential primes, and at each choice (the cell
// left with the fewest primes to cover it, the first such) tries first the
// prime that covers the most cells still uncovered, then the one of fewer
// literals, then the one whose lowest cell comes first. The same function
// therefore always gets the same form.
//
// Above 12 inputs, or when the search runs out of work, the form is a
// cover made of primes with none of them left over, but not proven minimal.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "analysis/logic_function.h"

// A product of literals: the variables whose row bits are in `care`, each
// with its value in `value`. Read for the zeros of a function, the same cube
// is the sum of the opposite literals.
struct Cube {
    uint32_t care = 0;
    uint32_t value = 0;

    int literals() const { return std::popcount(care); }
    bool covers(uint32_t row) const { return (row & care) == value; }
    bool operator==(const Cube&) const = default;
};

// The order terms are printed in: by their lowest cell, then the shorter
// term first.
bool printedBefore(const Cube& a, const Cube& b);

struct Cover {
    std::vector<Cube> cubes;  // in printed order
    bool proven = true;       // shown to be minimal

    int literals() const;
};

struct SearchLimits {
    int exactInputs = 12;  // above this many inputs the form is not searched for exactly
    // How much the search may look at (the entries of its rows, each time
    // it reduces them) before it gives up proving: about a second's work.
    long work = 6000000;
};

// The cubes that lie wholly within the cells `of` and the don't-cares,
// cover at least one cell `of`, and lie in no larger such cube; in printed
// order. For functions of up to SearchLimits::exactInputs inputs.
std::vector<Cube> primeImplicants(const LogicFunction& f, Cell of);

// A smallest cover of the cells `of`: Cell::one for the sum of products,
// Cell::zero for the product of sums.
Cover minimalCover(const LogicFunction& f, Cell of, const SearchLimits& limits = {});
