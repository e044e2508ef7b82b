// Minimal forms and cell lists as text: the textbook's notation
// (S = A'B + AB', S = (A + B)(A' + B'), Σm(1, 2), ΠM(0, 3)) and Verilog's
// (~A & B | A & ~B).
#pragma once

#include <string>
#include <vector>

#include "analysis/minimise.h"

struct Notation {
    // A complemented literal: "A'" with `prime`, else "~A".
    bool prime = true;
    std::string andBetween;  // between the literals of a product and the factors of a product of sums
    std::string orBetween;
    std::string zero, one;  // the constants
};

// The textbook's: literals side by side (AB') where every name is one
// letter, perhaps with digits after it, so that the text reads back the
// same way; otherwise a blank between them (Cin A').
Notation textbookNotation(const std::vector<std::string>& names);
// Verilog's operators, with 1'b0 and 1'b1; the names are given as Verilog
// writes them.
Notation verilogNotation();

// A cover of the ones as a sum of products ("A'B + AB'"), or "0" for none.
std::string sumOfProducts(const Cover& ones, const std::vector<std::string>& names, const Notation& notation);
// A cover of the zeros as a product of sums ("(A + B)(A' + B')"), or "1" for
// none.
std::string productOfSums(const Cover& zeros, const std::vector<std::string>& names, const Notation& notation);

// One cube as a product of its literals ("A'B"), or a sum ("A + B'") when
// it covers zeros; the constant for a cube with no literals.
std::string productText(const Cube& c, const std::vector<std::string>& names, const Notation& notation);
std::string sumText(const Cube& c, const std::vector<std::string>& names, const Notation& notation);

// The rows whose cells are `of`, ascending.
std::vector<uint32_t> rowsWhere(const LogicFunction& f, Cell of);

// "1, 2, 5": numbers separated by commas.
std::string numberList(const std::vector<uint32_t>& rows);

// Why the two covers of `f` are not both proven minimal ("13 inputs; the
// search is exact up to 12"), or "".
std::string unprovenReason(const LogicFunction& f, const Cover& ones, const Cover& zeros);
