/*
 * Turns labels and row values into lines of text, and a string of digits back into input values.
 * The header and the rows both go through put, which is what keeps their separators and the bar in
 * the same order. What readBits yields is in the form appendRow takes for its inputs.
 */
#include "analysis/row_text.h"

#include "circuit/shown_name.h"

namespace {

// Puts the separator before every item but the line's first.
void put(std::string& out, bool& first, char sep, const std::string& item) {
    if (!first) out += sep;
    first = false;
    out += item;
}

void put(std::string& out, bool& first, char sep, char item) {
    if (!first) out += sep;
    first = false;
    out += item;
}

}  // namespace

std::string headerText(const Ports& ports, bool csv) { return labelsLine(ports.inputLabels, ports.outputLabels, csv); }

std::string labelsLine(const std::vector<std::string>& left, const std::vector<std::string>& right, bool csv) {
    std::string out;
    bool first = true;
    const char sep = csv ? ',' : ' ';
    for (const std::string& label : left) put(out, first, sep, label);
    // The bar is an item like any other, so it gets a separator on both sides: A, B and L1 give "A
    // B | L1", or "A,B,L1" with csv.
    if (!csv) put(out, first, sep, "|");
    for (const std::string& label : right) put(out, first, sep, label);
    return out;
}

void appendRow(std::string& out, const std::vector<char>& inputs, const std::vector<char>& outputs, bool csv) {
    bool first = true;
    const char sep = csv ? ',' : ' ';
    for (char v : inputs) put(out, first, sep, char('0' + v));
    if (!csv) put(out, first, sep, '|');
    for (char v : outputs) put(out, first, sep, v);
    out += '\n';
}

bool readBits(const std::string& bits, std::size_t switches, std::vector<char>& inputs, std::string& error) {
    // The length is checked first because the loop indexes bits by switch; on this failure inputs
    // is left untouched.
    if (bits.size() != switches) {
        error = "BITS " + quotedName(bits) + " has " + std::to_string(bits.size()) +
                (bits.size() == 1 ? " digit" : " digits") + " for " + std::to_string(switches) +
                (switches == 1 ? " switch" : " switches");
        return false;
    }
    // From here on a failure leaves inputs partly filled: "1a0" for three switches returns false
    // with 1, 0, 0.
    inputs.assign(switches, 0);
    for (std::size_t i = 0; i < switches; ++i) {
        if (bits[i] != '0' && bits[i] != '1') {
            error = "BITS " + quotedName(bits) + " may hold only 0 and 1";
            return false;
        }
        inputs[i] = char(bits[i] - '0');
    }
    return true;
}
