/*
 * Writes covers as text, with the signs taken from a Notation, so the same code serves textbook
 * and Verilog forms. Both forms go through literals and joined: a product of sums comes from the
 * cover of the zeros, with each literal inverted and the two separators swapped. The last
 * functions list rows and explain why a cover is not proven.
 */
#include "analysis/expression_text.h"

#include <algorithm>

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A letter and digits only: names of this form side by side read back as
// the names they were.
bool isShortName(const std::string& name) {
    return !name.empty() && isLetter(name[0]) && std::all_of(name.begin() + 1, name.end(), isDigit);
}

std::string literal(const std::string& name, bool complemented, const Notation& notation) {
    if (!complemented) return name;
    return notation.prime ? name + "'" : "~" + name;
}

// The literals of a cube, the first variable first; `inverted` for a sum,
// where a variable fixed at 1 stands complemented.
std::vector<std::string> literals(const Cube& c, const std::vector<std::string>& names, bool inverted,
                                  const Notation& notation) {
    std::vector<std::string> out;
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        const uint32_t bit = uint32_t(1) << (n - 1 - i);
        if (!(c.care & bit)) continue;
        const bool one = (c.value & bit) != 0;
        // For a cube with A at 1 and B at 0, a product gets A and B', a sum gets A' and B.
        out.push_back(literal(names[std::size_t(i)], one == inverted, notation));
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) out += (k ? between : "") + parts[k];
    return out;
}

}  // namespace

Notation textbookNotation(const std::vector<std::string>& names) {
    // One longer name puts blanks between all of them: A, B and Cin give A B Cin, since ABCin
    // would read back as one name.
    const bool sideBySide = std::all_of(names.begin(), names.end(), isShortName);
    return Notation{true, sideBySide ? "" : " ", " + ", "0", "1"};
}

Notation verilogNotation() { return Notation{false, " & ", " | ", "1'b0", "1'b1"}; }

std::string productText(const Cube& c, const std::vector<std::string>& names, const Notation& notation) {
    const std::vector<std::string> parts = literals(c, names, false, notation);
    // A cube without literals covers every row, so its product is the constant 1.
    return parts.empty() ? notation.one : joined(parts, notation.andBetween);
}

std::string sumText(const Cube& c, const std::vector<std::string>& names, const Notation& notation) {
    const std::vector<std::string> parts = literals(c, names, true, notation);
    // The same cube among the zeros makes the sum 0.
    return parts.empty() ? notation.zero : joined(parts, notation.orBetween);
}

std::string sumOfProducts(const Cover& ones, const std::vector<std::string>& names, const Notation& notation) {
    if (ones.cubes.empty()) return notation.zero;
    std::vector<std::string> terms;
    // Products need no brackets, as AND binds closer than OR.
    for (const Cube& c : ones.cubes) terms.push_back(productText(c, names, notation));
    return joined(terms, notation.orBetween);
}

std::string productOfSums(const Cover& zeros, const std::vector<std::string>& names, const Notation& notation) {
    if (zeros.cubes.empty()) return notation.one;
    std::vector<std::string> factors;
    // Over A, B, C, the cubes A=1, B=0 and C=0 of the zeros give (A' + B)C in textbook notation.
    for (const Cube& c : zeros.cubes) {
        const std::string sum = sumText(c, names, notation);
        // A lone sum needs no brackets, nor does a sum of one literal.
        factors.push_back(zeros.cubes.size() > 1 && c.literals() > 1 ? "(" + sum + ")" : sum);
    }
    return joined(factors, notation.andBetween);
}

std::vector<uint32_t> rowsWhere(const LogicFunction& f, Cell of) {
    std::vector<uint32_t> rows;
    for (uint32_t r = 0; r < f.rows(); ++r)
        if (f.cells[r] == of) rows.push_back(r);
    return rows;
}

std::string numberList(const std::vector<uint32_t>& rows) {
    std::string out;
    for (std::size_t k = 0; k < rows.size(); ++k) out += (k ? ", " : "") + std::to_string(rows[k]);
    return out;
}

// Empty when both covers are proven. Otherwise the number of inputs is tested first, against
// default limits, so the reason fits covers that were searched with those defaults.
std::string unprovenReason(const LogicFunction& f, const Cover& ones, const Cover& zeros) {
    if (ones.proven && zeros.proven) return "";
    const SearchLimits limits;
    if (f.inputs() > limits.exactInputs)
        return std::to_string(f.inputs()) + " inputs; the search is exact up to " + std::to_string(limits.exactInputs);
    return "the exact search gave up after about a second";
}
