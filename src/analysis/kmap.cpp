/*
 * Draws a function as Karnaugh maps and lists the groups of two covers under them. kmapText writes
 * the signature, mapsText has mapLines build each map as a block of lines and joins the blocks
 * line by line, and groupsText follows once for the ones and once for the zeros. A cell's number
 * has the first input as its highest bit, so the variables that choose a map come first, then the
 * row's, then the column's.
 */
#include "analysis/kmap.h"

#include <algorithm>

#include "analysis/expression_text.h"

namespace {

// The variables of one map: four at most, the first half (rounded down)
// along the rows.
constexpr int mapVariablesAtMost = 4;
const std::string mapsApart = "    ";

// Highest bit first, matching the order of the names. No bits give an empty string, as on the row
// edge of a one-input map.
std::string bitsOf(uint32_t value, int bits) {
    std::string s;
    for (int b = bits - 1; b >= 0; --b) s += char('0' + (value >> b & 1));
    return s;
}

// 0, 1, 2, 3 become 0, 1, 3, 2 (00, 01, 11, 10): neighbours differ in one bit, so cells that
// combine can lie side by side.
uint32_t gray(uint32_t i) { return i ^ (i >> 1); }

std::string padLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string padRight(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

char cellText(Cell c) { return c == Cell::one ? '1' : c == Cell::zero ? '0' : 'x'; }

std::string namesText(const LogicFunction& f, int first, int count) {
    std::vector<std::string> names(f.inputNames.begin() + first, f.inputNames.begin() + first + count);
    std::string out;
    // Chosen from all the names, not just this slice, so the edges are spaced like the formulas
    // beneath the map.
    const std::string between = textbookNotation(f.inputNames).andBetween;
    for (std::size_t k = 0; k < names.size(); ++k) out += (k ? between : "") + names[k];
    return out;
}

// The lines of one map, all of one width: the map's variables are the last
// `vars` inputs, and the ones before them are fixed at `selector`.
std::vector<std::string> mapLines(const LogicFunction& f, uint32_t selector, int vars, const std::string& title) {
    const int first = f.inputs() - vars, rowVars = vars / 2, colVars = vars - rowVars;
    const std::string rowLabel = namesText(f, first, rowVars), colLabel = namesText(f, first + rowVars, colVars);
    const std::size_t rowWidth = std::max(rowLabel.size(), std::size_t(rowVars) + 2),
                      cellWidth = std::size_t(colVars) + 2;
    std::vector<std::string> lines;
    if (!title.empty()) lines.push_back(title);
    lines.push_back(std::string(rowWidth + cellWidth - std::size_t(colVars), ' ') + colLabel);
    std::string head = padRight(rowLabel, rowWidth);
    for (uint32_t c = 0; c < (uint32_t(1) << colVars); ++c) head += padLeft(bitsOf(gray(c), colVars), cellWidth);
    lines.push_back(head);
    for (uint32_t r = 0; r < (uint32_t(1) << rowVars); ++r) {
        std::string line = padLeft(bitsOf(gray(r), rowVars), rowWidth);
        for (uint32_t c = 0; c < (uint32_t(1) << colVars); ++c) {
            // With four variables, r = 2 and c = 3 have Gray codes 3 and 2, so the cell is 3 << 2
            // | 2 = 14; in the second map of five inputs, 16 more.
            const uint32_t cell = selector << vars | gray(r) << colVars | gray(c);
            line += padLeft(std::string(1, cellText(f.cells[cell])), cellWidth);
        }
        lines.push_back(line);
    }
    // Equal widths keep the next map's columns in line when the blocks are joined; mapsText trims
    // what is left blank at the line ends.
    std::size_t width = 0;
    for (const std::string& l : lines) width = std::max(width, l.size());
    for (std::string& l : lines) l = padRight(l, width);
    return lines;
}

// The maps side by side, one per value of the variables before the map's,
// those in Gray-code order too.
std::string mapsText(const LogicFunction& f) {
    const int vars = std::min(f.inputs(), mapVariablesAtMost), selectors = f.inputs() - vars;
    std::vector<std::vector<std::string>> maps;
    for (uint32_t s = 0; s < (uint32_t(1) << selectors); ++s) {
        const std::string title = selectors ? namesText(f, 0, selectors) + " = " + bitsOf(gray(s), selectors) : "";
        maps.push_back(mapLines(f, gray(s), vars, title));
    }
    std::string out;
    // The maps have equally many lines, as they share `vars` and either all have a title or none
    // has, so the first one's count serves for all.
    for (std::size_t line = 0; line < maps.front().size(); ++line) {
        std::string text;
        for (std::size_t m = 0; m < maps.size(); ++m) text += (m ? mapsApart : "") + maps[m][line];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out += "  " + text + "\n";
    }
    return out;
}

// "m0, m2, d8": the cells of a group, don't-cares marked apart.
std::string cellsOf(const LogicFunction& f, const Cube& c, char mark) {
    std::string out;
    for (uint32_t r = 0; r < f.rows(); ++r) {
        if (!c.covers(r)) continue;
        // The step from m to d also takes M to D, so a don't-care reads d8 in a group of ones and
        // D8 in a group of zeros.
        out += std::string(out.empty() ? "" : ", ") + (f.cells[r] == Cell::dontCare ? char(mark + 'd' - 'm') : mark) +
               std::to_string(r);
    }
    return out;
}

std::string groupsText(const LogicFunction& f, const Cover& cover, bool ones) {
    const Notation notation = textbookNotation(f.inputNames);
    const std::string form =
        ones ? sumOfProducts(cover, f.inputNames, notation) : productOfSums(cover, f.inputNames, notation);
    std::string out = std::string("groups of ") + (ones ? "1s" : "0s") + ": " + f.name + " = " + form + "\n";
    std::vector<std::string> labels;
    std::size_t width = 0;
    for (const Cube& c : cover.cubes) {
        labels.push_back(ones ? productText(c, f.inputNames, notation) : sumText(c, f.inputNames, notation));
        width = std::max(width, labels.back().size());
    }
    for (std::size_t k = 0; k < labels.size(); ++k)
        out += "  " + padRight(labels[k], width) + "  " + cellsOf(f, cover.cubes[k], ones ? 'm' : 'M') + "\n";
    return out;
}

}  // namespace

std::string kmapText(const LogicFunction& f, const Cover& ones, const Cover& zeros) {
    std::string signature = f.name + "(";
    for (std::size_t i = 0; i < f.inputNames.size(); ++i) signature += (i ? ", " : "") + f.inputNames[i];
    return signature + ")\n" + mapsText(f) + groupsText(f, ones, true) + groupsText(f, zeros, false);
}
